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
// The room tabs stand in the title bar; the pages side by side below it
// are swiped (the tab follows) or chosen by their tab. The chooser asks
// the cloud once, when it loads; a failed ask leaves it without pages.
//
// Thread-safety: main thread; blocks hold the page weakly.

#include <memory>
#include <vector>

#include "features/group/linkage/model/JVDeviceBindChooserPages.h"
#include "features/group/linkage/service/JVDeviceBindService.h"
#include "features/group/linkage/viewmodel/JVDeviceBindListViewModel.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "platform/uikit/lists/UITableView.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/segment/JVSegmentedControl.h"

class JVDeviceBindSegmentContentViewControllerDelegate {
public:
    virtual ~JVDeviceBindSegmentContentViewControllerDelegate() = default;
    // The chooser's pages; null before they are loaded.
    virtual const JVDeviceBindChooserPages::Pages* externalDataSource() const = 0;
    virtual void selectedDeviceAtRoomIndex_tableIndexPath(std::size_t roomIndex, const NSIndexPath& path) = 0;
};

// One room's page of the chooser: its devices, or the "no devices" row.
class JVDeviceBindSegmentContentViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
    JV_CLASS(JVDeviceBindSegmentContentViewController, UIViewController)
public:
    static double deviceCellHeight() { return 72; }
    static double emptyViewHeight();

    void setDelegate(std::weak_ptr<JVDeviceBindSegmentContentViewControllerDelegate> d) { m_delegate = std::move(d); }
    void updateItemIndex(std::size_t index);
    std::size_t roomIndex() const { return m_roomIndex; }
    const std::vector<JVDeviceBindDataMappingModel>& datas() const { return m_datas; }
    std::shared_ptr<UITableView> tableView();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    long tableView_numberOfRowsInSection(UITableView&, long) override;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
    void tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path) override;

private:
    std::weak_ptr<JVDeviceBindSegmentContentViewControllerDelegate> m_delegate;
    std::vector<JVDeviceBindDataMappingModel> m_datas;
    std::size_t m_roomIndex { 0 };
    std::shared_ptr<UITableView> m_tableView;
};

class JVDeviceBindSelectListViewController : public JXBaseViewController,
                                             public JVDeviceBindSegmentContentViewControllerDelegate,
                                             public JVSegmentControlDelegate,
                                             public JVTabPagingContainerDataSource,
                                             public JVTabPagingContainerDelegate {
    JV_CLASS(JVDeviceBindSelectListViewController, JXBaseViewController)
public:
    void setSelectedDevices(std::vector<JVDeviceBindListModel> devices) { m_selectedDevices = std::move(devices); }
    void viewDidLoad() override;

    bool loaded() const { return m_loaded; }
    const JVDeviceBindChooserPages::Pages& pages() const { return m_pages; }
    std::size_t pageIndex() const { return m_page; }
    // Jumps to a page as its tab does.
    void showPage(std::size_t index);
    // The table of the page shown; null before the pages are made.
    std::shared_ptr<UITableView> tableView() const;
    std::shared_ptr<JVSegmentedControl> segment() const { return m_segment; }
    std::shared_ptr<JVTabPagingContainer> pagingView() const { return m_pagingView; }

    const JVDeviceBindChooserPages::Pages* externalDataSource() const override { return m_loaded ? &m_pages : nullptr; }
    void selectedDeviceAtRoomIndex_tableIndexPath(std::size_t roomIndex, const NSIndexPath& path) override;
    void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) override;
    std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer& container) override;
    std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index) override;
    void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;

private:
    void loadEnded();

    std::vector<JVDeviceBindListModel> m_selectedDevices;
    JVDeviceBindChooserPages::Pages m_pages;
    std::size_t m_page { 0 };
    bool m_loaded { false };
    std::shared_ptr<JVSegmentedControl> m_segment;
    std::shared_ptr<JVTabPagingContainer> m_pagingView;
    std::shared_ptr<JVDeviceBindService> m_service;
};
