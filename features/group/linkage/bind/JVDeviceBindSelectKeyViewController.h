#pragma once
// The multi-control key list of one chosen device: its free switch keys,
// which can join the group being edited, then the groups and automations
// that already use its keys, for information. Tapping a free key returns
// to the group page with the device and key (JVDeviceBindUtil).
//
//   auto keys = std::make_shared<JVDeviceBindSelectKeyViewController>();
//   keys->setDevId(devId);
//   nav->pushViewController(keys, true);
//
// The page asks the cloud each time it shows; only the first load shows
// the loading indicator. A failed load shows the error and keeps the last
// sections. Each load ends in exactly one completion on the main queue.
//
// Thread-safety: main thread; blocks hold the page weakly.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/group/linkage/model/JVDeviceBindKeys.h"
#include "features/group/linkage/service/JVDeviceBindService.h"
#include "uikit/base/JXBaseTableViewController.h"

class JVDeviceBindKeyListViewModel : public NSObject {
    JV_CLASS(JVDeviceBindKeyListViewModel, NSObject)
public:
    void getDeviceBindMultiDatapoint(const std::string& devId, std::function<void()> completion);
    const std::vector<JVDeviceBindKeyListSectionModel>& sectionList() const { return m_sectionList; }
    bool isEmpty() const { return m_isEmpty; }
    bool needLoading() const { return m_needLoading; }
    const std::string& devId() const { return m_devId; }
    std::shared_ptr<JVDeviceBindService> bindService();

private:
    std::vector<JVDeviceBindKeyListSectionModel> m_sectionList;
    bool m_isEmpty { true };
    bool m_needLoading { true };
    std::string m_devId;
    std::shared_ptr<JVDeviceBindService> m_service;
};

class JVDeviceBindSelectKeyViewController : public JXBaseTableViewController {
    JV_CLASS(JVDeviceBindSelectKeyViewController, JXBaseTableViewController)
public:
    JVDeviceBindSelectKeyViewController();
    void setDevId(const std::string& devId) { m_devId = devId; }
    const std::string& devId() const { return m_devId; }
    std::shared_ptr<JVDeviceBindKeyListViewModel> viewModel();
    int loadsDone() const { return m_loadsDone; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    long numberOfSectionsInTableView(UITableView&) override;
    long tableView_numberOfRowsInSection(UITableView&, long section) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView&, long section) override;
    std::optional<double> tableView_heightForFooterInSection(UITableView&, long) override { return 0.01; }
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;

    // The detail text of a group or automation row: the row device's own
    // names of the listed keys, else the cloud's, joined by spaces.
    static std::string detailText(const JVDeviceBindKeyListModel& row);

private:
    const JVDeviceBindKeyListModel* rowAt(const NSIndexPath& path) const;

    std::string m_devId;
    std::shared_ptr<JVDeviceBindKeyListViewModel> m_viewModel;
    int m_loadsDone { 0 };
};
