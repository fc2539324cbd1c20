#pragma once
// JVActivatorSearchResultVC: the product search page, without a top bar:
// its search bar (JVActivatorSearchBar) where the bar would be, the
// products found in a table of JVActivatorSearchCell rows (ten a page, the
// next when the list is scrolled to its end), or the text that nothing was
// found. A product opens its pairing
// flow and its pick is counted by the cloud.
//
// Thread rule: main queue.

#include <memory>
#include <vector>

#include "features/pairing/search/JVActivatorSearchCell.h"
#include "features/pairing/search/JVActivatorSearchModel.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVActivatorSearchBar;

class JVActivatorSearchResultVC : public JXBaseViewController, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVActivatorSearchResultVC, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    static constexpr const char* kSearchEvent = "fe20e9c93cfc73a9c14e0e3245924d47";
    static constexpr const char* kRowPlaceholder = JVActivatorSearchCell::kPlaceholder;
    static constexpr const char* kRowArrow = JVActivatorSearchCell::kArrow;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    const std::shared_ptr<JVActivatorSearchBar>& searchBar() const { return m_searchBar; }
    JVActivatorSearchModel& model() { return *m_model; }
    // "No device found" and the text in straight double quotes.
    static std::string noResultText(const std::string& searchText);
    const std::shared_ptr<UITableView>& tableView() const { return m_list; }
    // YES: the empty-result text for the search instead of the list.
    void setTableViewHidden(bool hidden);

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    void rebuild();
    void searchClick();
    void pick(const JVDeviceCategoryModel& product);
    // A hidden filler for a row past the products.
    std::shared_ptr<UITableViewCell> creatEmptyCell(UITableView& tableView);

    std::shared_ptr<JVActivatorSearchModel> m_model;
    std::shared_ptr<JVActivatorSearchBar> m_searchBar;
    std::shared_ptr<UITableView> m_list;
    std::shared_ptr<UILabel> m_empty;
    // A new search shows its first page from the list's top.
    bool m_toTopOnAnswer { false };
};
