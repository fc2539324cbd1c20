#pragma once
// The multi-control device chooser: the current home's devices that the
// cloud allows in multi-control groups, one page per tab: "all devices",
// then one per room. The group's present members are dimmed and take no
// tap; the main device is not listed. Tapping a device opens its key list.
//
//   auto chooser = std::make_shared<JVDeviceBindSelectListViewController>();
//   chooser->setSelectedDevices(groupRows);
//   nav->pushViewController(chooser, true);
//
// The tab strip stands under the title bar; a tab shows its page. The chooser
// asks the cloud once, when it loads; a failed ask leaves it without pages.
//
// Thread-safety: main thread; blocks hold the page weakly.

#include <memory>
#include <vector>

#include "features/group/linkage/model/JVDeviceBindChooserPages.h"
#include "features/group/linkage/service/JVDeviceBindService.h"
#include "features/group/linkage/viewmodel/JVDeviceBindListViewModel.h"
#include "uikit/base/JXBaseTableViewController.h"

class UIButton;
class UIScrollView;

class JVDeviceBindSelectListViewController : public JXBaseTableViewController {
    JV_CLASS(JVDeviceBindSelectListViewController, JXBaseTableViewController)
public:
    void setSelectedDevices(std::vector<JVDeviceBindListModel> devices) { m_selectedDevices = std::move(devices); }
    void viewDidLoad() override;

    bool loaded() const { return m_loaded; }
    const JVDeviceBindChooserPages::Pages& pages() const { return m_pages; }
    std::size_t pageIndex() const { return m_page; }
    void showPage(std::size_t index);
    bool showPullToRefresh() override { return false; }
    bool showInfinite() override { return false; }
    long tableView_numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;

private:
    std::vector<JVDeviceBindListModel> m_selectedDevices;
    JVDeviceBindChooserPages::Pages m_pages;
    std::size_t m_page { 0 };
    bool m_loaded { false };
    void buildTabs();

    std::shared_ptr<UIScrollView> m_strip;
    std::vector<std::shared_ptr<UIButton>> m_tabs;
    std::shared_ptr<JVDeviceBindService> m_service;
};
