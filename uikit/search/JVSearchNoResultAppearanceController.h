#pragma once
// JVSearchNoResultAppearanceController: the default maker and data source
// of a search screen's table. It hands every data-source question to the
// screen and, when a search finds nothing in section 0, shows the
// localised "no_search_result" text with the search text in quotes and
// stops the table from scrolling.
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UILabel.h"
#include "uikit/search/JVSearchProtocols.h"

class JVSearchNoResultAppearanceController : public NSObject, public JVSearchTableCustomProtocol, public UITableViewDataSource {
    JV_CLASS(JVSearchNoResultAppearanceController, NSObject)
public:
    JVSearchNoResultAppearanceController() = default;
    ~JVSearchNoResultAppearanceController() override;

    std::shared_ptr<JVSearchController> searchController() const { return m_controller.lock(); }
    void setSearchController(std::weak_ptr<JVSearchController> c) override { m_controller = std::move(c); }
    std::shared_ptr<UITableView> tableView() const { return m_tableView; }
    std::shared_ptr<UIView> emptyView();
    std::shared_ptr<UILabel> emptyLabel();

    std::shared_ptr<UITableView> tableViewWithFrame_style(const CGRect& frame, UITableViewStyle style) override;
    bool respondsToStatusDidChanged() const override { return true; }
    void searchControllerStatusDidChanged(JVSearchController& controller) override;
    void showEmptyView(const std::string& text);
    void dismissEmptyView();

    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& ip) override;
    std::optional<std::string> tableView_titleForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<std::string> tableView_titleForFooterInSection(UITableView& tableView, long section) override;
    std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(UITableView& tableView) override;
    std::optional<long> tableView_sectionForSectionIndexTitle_atIndex(UITableView& tableView, const std::string& title, long index) override;

    void keyboardWillShow(const Value& userInfo);
    void keyboardWillHide();

private:
    void observeKeyboard();

    std::weak_ptr<JVSearchController> m_controller;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIView> m_emptyView;
    std::shared_ptr<UILabel> m_emptyLabel;
    std::shared_ptr<NSLayoutConstraint> m_emptyHeight;
    bool m_observing { false };
};
