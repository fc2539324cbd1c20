#pragma once
// JVActivatorRootViewController: the first page of adding a device. Two
// pages side by side in a horizontal paging container, their titles in a
// segmented control in the bar's centre: 0 the category browser, 1 the
// nearby radar (only the browser, under "Add device", where the brand
// turns device scanning off). The radar searches exactly while it is the
// page shown and this page is on screen; the discovery dialog may show
// only while the browser is shown. Back stops the radar with its cache
// cleared and lets the devices it still lists go before leaving; with
// devices found on the radar it asks first, as the radar's own back does.
// Once, when it is first loaded, the page asks whether the internet is
// reachable (off the main queue) and says so with one alert when it is not.
//
//   auto page = std::make_shared<JVActivatorRootViewController>();
//   page->selectSection(1);          // open on the radar
//   nav->pushViewController(page, true);
//
// Thread rule: main queue.

#include <memory>
#include <string>
#include <vector>

#include "features/pairing/browser/JVActivatorManualViewController.h"
#include "features/pairing/discovery/JVNearbyDeviceRadarViewController.h"
#include "modulekit/navigation/JVNavigationBarScreenProtocol.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "uikit/base/JXBaseViewController.h"
#include "uikit/segment/JVSegmentedControl.h"
#include "platform/uikit/view/UIInstanceNames.h"

class JVActivatorRootViewController : public JXBaseViewController,
                                      public JVNavigationBarScreenProtocol,
                                      public JVNearbyDeviceRadarViewControllerDelegate,
                                      public JVSegmentControlDelegate,
                                      public JVTabPagingContainerDataSource,
                                      public JVTabPagingContainerDelegate {
    JV_CLASS(JVActivatorRootViewController, JXBaseViewController)
public:
    // Its parts, named for UI tests after these members.
    JV_INSTANCE_VARIABLES_DECLARE;
    // Before the page loads: a parent product for its category browser.
    void setParentPid(std::string pid) { m_parentPid = std::move(pid); }
    const std::string& parentPid() const { return m_parentPid; }
    // Shows the page at `index`; before the page is built the index is
    // kept and the page opens on it. An index without a page is ignored.
    void selectSection(long index);
    long selectedIndex() const { return m_selectedIndex; }
    bool readyToStart() const { return m_readyToStart; }

    std::shared_ptr<JVActivatorManualViewController> manualPage() const { return m_manual; }
    std::shared_ptr<JVNearbyDeviceRadarViewController> searchPage() const { return m_search; }
    std::shared_ptr<JVSegmentedControl> segment() const { return m_segment; }
    std::shared_ptr<JVTabPagingContainer> pagingView() const { return m_paging; }
    std::size_t pageCount() const { return m_pages.size(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void jv_naviBackItemAction(const JVNavigationBarItemPtr& item) override;
    // The QR scanner (brands with one), through the panel service.
    void scanItemAction(JVNavigationBarItem& item);

    void gotoManualAddDeviceMode(long index) override;
    void segmentedControl_didSelectAtIndex(JVSegmentedControl& control, long index) override;
    std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer& container) override;
    std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index) override;
    void tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;
    void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer& container,
        const std::shared_ptr<NSObject>& item, std::size_t index) override;
    // The radar searches on page 1 and rests on page 0.
    void segmentIndexChanged(long index);

private:
    void checkNetwork();
    void leave();

    std::string m_parentPid;
    long m_selectedIndex { 0 };
    bool m_readyToStart { false };
    std::shared_ptr<JVActivatorManualViewController> m_manual;
    std::shared_ptr<JVNearbyDeviceRadarViewController> m_search;
    std::vector<std::shared_ptr<UIViewController>> m_pages;
    std::shared_ptr<JVSegmentedControl> m_segment;
    std::shared_ptr<JVTabPagingContainer> m_paging;
};
