#pragma once
// JVDeviceSyncDetailViewController: the pairs of one sync link: one card
// per offered point of the linked device (JVDeviceSyncDetailCell) with the
// main device's partner point, if any. A card's button opens the floating
// menu of the main device's unpaired points (and unlinking); "save" sends
// the whole pair map and goes back. An empty map is refused; a refused
// save keeps the page and the choices.
//
//   auto page = std::make_shared<JVDeviceSyncDetailViewController>();
//   page->setDevices(mainId, linkedId);
//   nav->pushViewController(page, true);
//
// Thread-safety: main thread; blocks hold the page weakly.

#include <memory>
#include <string>

#include "features/group/linkage/sync/JVDeviceSyncDetailSelectView.h"
#include "features/group/linkage/viewmodel/JVDeviceSyncDetailViewModel.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "uikit/base/JXBaseTableViewController.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVDeviceSyncDetailViewController : public JXBaseTableViewController, public JVDeviceSyncDetailSelectViewDelegate {
    JV_CLASS(JVDeviceSyncDetailViewController, JXBaseTableViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    void setDevices(const std::string& mainDevId, const std::string& linkedDevId)
    {
        m_mainDevId = mainDevId;
        m_linkedDevId = linkedDevId;
    }
    void viewDidLoad() override;
    void saveAction(JVNavigationBarItem&);

    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    long tableView_numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& path) override;
    void detailSelectView_didSelectedAtModel(JVDeviceSyncDetailSelectView& menu, const JarvoSmartSchemaModel& model) override;
    const std::shared_ptr<JVDeviceSyncDetailSelectView>& selectSyncView() const { return m_selectSyncView; }
    void viewDidLayoutSubviews() override;

    std::shared_ptr<JVDeviceSyncDetailViewModel> viewModel() const { return m_viewModel; }
    bool loaded() const { return m_loaded; }

private:
    std::string m_mainDevId, m_linkedDevId;
    std::shared_ptr<JVDeviceSyncDetailViewModel> m_viewModel;
    void touchCard(long row, CGPoint inCell, const std::weak_ptr<UITableViewCell>& cell);

    JVNavigationBarItemPtr m_saveItem;
    std::shared_ptr<JVDeviceSyncDetailSelectView> m_selectSyncView;
    bool m_loaded { false };
};
