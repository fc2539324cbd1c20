#pragma once
// JVSceneLogListViewController: the execution log of the current home: one
// header per day (day, month, weekday) and one row per run on the day's
// timeline, from the log manager (JVSceneLogManager). Scrolling to the end
// asks for the next page until a short page ends the list; a pull down
// starts again from the first page. A failed run's message opens the
// pop-up with what the cloud says each action did; a run opens its rule's
// editor, or warns when the rule is gone.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "features/scene/log/JVSceneLogManager.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVRefreshAutoFooter;
class JVSceneLogDetailView;
class JVSmartRefreshHeader;
class UIImageView;
class UILabel;

// Days are the table's sections, pinned while their runs scroll under them.
class JVSceneLogListViewController : public JXBaseViewController, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVSceneLogListViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    JVSceneLogListViewController();

    void viewDidLoad() override;
    std::optional<std::string> titleForEmptyView() override;
    // The empty log's picture, above its text.
    std::shared_ptr<UIImageView> emptyImageView() const;

    void loadData();
    void loadMoreData();
    // The pop-up of one run's actions (the manager's).
    void showDetail(const std::string& eventId, const std::string& title);
    // Opens the run's rule, or warns when it is gone.
    void selectRun(const JarvoSmartSceneLogData& run);

    const std::shared_ptr<JVSceneLogManager>& loader() const { return m_loader; }
    const JVSceneLogManager::Days& days() const { return m_days; }
    bool ended() const { return m_ended; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    // The pop-up of a run's actions.
    const std::shared_ptr<JVSceneLogDetailView>& detailView() const;

    // The pull-to-refresh header above the runs and the load-more footer below them.
    const std::shared_ptr<JVSmartRefreshHeader>& refreshHeader() const { return m_refresh; }
    const std::shared_ptr<JVRefreshAutoFooter>& loadMoreFooter() const { return m_footer; }

    long numberOfSectionsInTableView(UITableView& tableView) override;
    long tableView_numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& tableView, long section) override;
    void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
    void reload();
    void endRefresh(bool failed);
    const JarvoSmartSceneLogData* runAt(const NSIndexPath& indexPath) const;

    std::shared_ptr<JVSceneLogManager> m_loader;
    JVSceneLogManager::Days m_days;
    bool m_ended { false };
    bool m_loadingMore { false };
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<JVSmartRefreshHeader> m_refresh;
    std::shared_ptr<JVRefreshAutoFooter> m_footer;
};
