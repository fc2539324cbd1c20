#pragma once
// JVSceneSortViewController: the ordering page of one of the tab's pages
// (tap-to-run scenes, or automations with setEditAutomations(true)): the
// home's rules of that kind in a list in editing mode, each row with a
// drag handle that moves it and a delete control. A delete is sent at
// once (after its confirmation, gateways' own copies first); the order
// waits for "done", which sends it once and closes the page; a refused
// order is shown and the page stays, keeping the user's order. With no
// rule of the kind the page shows its empty view and no "done". The page
// leaves through "done"; while there is none (loading, a failed load,
// nothing left) "cancel" on the left closes it.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "modulekit/navigation/JVNavigationBarItem.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"

class JarvoSmartSceneModel;
class JVDelLocalSceneService;
class JVEmptyView;
class UILabel;

// A row of the page: the rule's name.
class JVSceneSortTableViewCell : public UITableViewCell {
    JV_CLASS(JVSceneSortTableViewCell, UITableViewCell)
public:
    JVSceneSortTableViewCell();
    JVSceneSortTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier);
    const std::shared_ptr<UILabel>& titleLabel() const { return m_title; }
    void setRule(const JarvoSmartSceneModel& rule);
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> m_title;
};

class JVSceneSortViewController : public JXBaseViewController, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVSceneSortViewController, JXBaseViewController)
public:
    static constexpr double kRowHeight = 56;
    // Counted each time the user drags a row to a new place.
    static constexpr const char* kEventRowMoved = "JV_EVENT_10000097";

    void setEditAutomations(bool automations) { m_automations = automations; }
    bool editsAutomations() const { return m_automations; }

    void viewDidLoad() override;
    void loadData();
    // Moves a row as its handle does; indexes past the end do nothing.
    void move(std::size_t from, std::size_t to);
    // Deletes a row's rule after the user confirms.
    void deleteScene(std::size_t row);
    void save();
    std::vector<std::string> order() const;
    bool saving() const { return m_saving; }
    const std::shared_ptr<UITableView>& tableView() const { return m_table; }
    // Whether "done" is on the bar.
    bool showsDone() const { return m_doneShown; }

    std::optional<std::string> titleForEmptyView() override;

    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<bool> tableView_canMoveRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    bool respondsToMoveRow() const override { return true; }
    void tableView_moveRowAtIndexPath_toIndexPath(UITableView& tableView, const NSIndexPath& from, const NSIndexPath& to) override;
    std::optional<bool> tableView_canEditRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    void tableView_commitEditingStyle_forRowAtIndexPath(UITableView& tableView, UITableViewCellEditingStyle style,
        const NSIndexPath& indexPath) override;

private:
    void saveItemAction(JVNavigationBarItem& item);
    void cancelItemAction(JVNavigationBarItem& item);
    void setRightButtonWithShow(bool show);
    void showRules(std::vector<std::shared_ptr<JarvoSmartSceneModel>> rules);
    void moveRule(std::size_t from, std::size_t to);

    bool m_automations { false };
    bool m_saving { false };
    bool m_doneShown { false };
    std::vector<std::shared_ptr<JarvoSmartSceneModel>> m_rules;
    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<JVEmptyView> m_empty;
    std::shared_ptr<JVDelLocalSceneService> m_delete;
    JVNavigationBarItemPtr m_save;
    JVNavigationBarItemPtr m_cancel;
};
