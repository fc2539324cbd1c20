/*
 * Builds the two-page entry to pairing and keeps four things in step: the paging container, the
 * title segment, the radar's search and the discovery dialog's permission. viewDidLoad creates
 * both child pages and fills m_pages, which the container reads back through its data source
 * calls. Title taps and selectSection only ask the container to jump; its current-item callback
 * then moves the segment and starts or stops the radar. m_selectedIndex is the shared state, and
 * the appear and disappear methods use it to resume or pause the search.
 */
#include "features/pairing/browser/JVActivatorRootViewController.h"

#include "features/pairing/discovery/JVADiscoveryManager.h"
#include "features/panel/JVPanelProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVActivatorRootViewController);
JV_INSTANCE_VARIABLES(JVActivatorRootViewController, m_segment, m_paging)

namespace {

// Without a brand configuration this is false, so the radar page is offered by default.
bool scanningClosed()
{
    auto brand = JVCustomConfig::sharedInstance();
    return brand && brand->scanDeviceClose();
}

} // namespace

void JVActivatorRootViewController::selectSection(long index)
{
    // m_paging doubles as the sign that the page is built. Until then the index is stored
    // unchecked, and viewDidLoad validates it once the number of pages is known.
    if (!m_paging) {
        m_selectedIndex = index;
        return;
    }
    if (index < 0 || std::size_t(index) >= m_pages.size())
        return;
    // m_selectedIndex is left alone here; it changes when the container reports the new current
    // item.
    m_paging->jumpToItemWithIndex_animated(std::size_t(index), true);
}

void JVActivatorRootViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // The page must already be owned by a shared_ptr, since the delegates below are all cast from
    // this one.
    auto self = sharedFromThis<JVActivatorRootViewController>();
    // A brand with the scanner: a device's code scanned here pairs it
    // through the app's own handling of the code (its routes).
    if (auto brand = JVCustomConfig::sharedInstance(); brand && brand->needQRCode()) {
        auto scan = JVNavigationBarItem::itemWithImage(UIImage::imageNamed("Activator.bundle/jv_adddevice_navitem_scan"));
        scan->setAccessibilityIdentifier("activator_scan");
        scan->setTargetAction(self, &JVActivatorRootViewController::scanItemAction);
        setJv_topBarRightItems(*this, { scan });
    }
    double top = JV_NaviBarHeight();
    double width = JV_ScreenWidth();
    // On a screen 800 high with a bar of 88, the container is 712 high. The browser view stays 800
    // high and so reaches 88 below it, the same 88 it was given as its bottom offset.
    double height = std::max(0.0, JV_ScreenHeight() - top);
    m_manual = std::make_shared<JVActivatorManualViewController>();
    m_manual->setParentPid(m_parentPid);
    m_manual->setBottomOffset(top);
    m_search = std::make_shared<JVNearbyDeviceRadarViewController>();
    m_search->setDelegate(std::static_pointer_cast<JVNearbyDeviceRadarViewControllerDelegate>(self));
    JVADiscoveryManager::sharedInstance()->setRootVCShowDialog(true);
    // Read once, so that the page list and the titles further down agree on the number of pages.
    bool closed = scanningClosed();
    m_pages = { m_manual };
    if (!closed)
        m_pages.push_back(m_search);
    // Both pages are children even when only one is shown, so the radar
    // finds its navigation controller through this page. The browser is
    // as tall as the screen and keeps its bottom offset free; the radar
    // fills the container.
    addChildViewController(m_manual);
    m_manual->view()->setFrame(CGRect::make(0, 0, width, JV_ScreenHeight()));
    addChildViewController(m_search);
    m_search->view()->setFrame(CGRect::make(0, 0, width, height));
    // An index stored early may have no page: selectSection(1) with scanning closed leaves one
    // page, so 1 >= 1 and the browser opens instead.
    if (m_selectedIndex < 0 || std::size_t(m_selectedIndex) >= m_pages.size())
        m_selectedIndex = 0;

    m_paging = std::make_shared<JVTabPagingContainer>(CGRect::make(0, top, width, height), self);
    m_paging->setHoverViewPositionYOnCurrentItemScrollView(0);
    m_paging->setDelegate(std::static_pointer_cast<JVTabPagingContainerDelegate>(self));
    m_paging->setDatasource(std::static_pointer_cast<JVTabPagingContainerDataSource>(self));
    m_paging->scrollView()->setBounces(false);
    m_paging->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_paging->setAccessibilityIdentifier("activator_pages");
    view()->addSubview(m_paging);
    // m_pages has to be filled before this call, because the container asks this object for its
    // count and items. Page changes reported during these reloads are dropped while m_readyToStart
    // is false, so they can't overwrite the requested index.
    m_paging->reloadData();
    if (m_selectedIndex != 0)
        m_paging->reloadDataWithPageAtIndex(std::size_t(m_selectedIndex));

    m_segment = std::make_shared<JVSegmentedControl>(CGRect::make(0, 0, width - 140, 44));
    std::vector<std::string> titles = closed ? std::vector<std::string> { jv_localized("home_add_device") }
                                             : std::vector<std::string> { jv_localized("manual_add_device_mode"),
                                                   jv_localized("auto_discover_device") };
    // Titles must match m_pages in number and order, as a segment index is used directly as a page
    // index.
    m_segment->setTitles(titles);
    m_segment->indicatorStyle = titles.size() == 1 ? 1 : 0;
    m_segment->contentAlignment = 1;
    m_segment->itemSpacing = 10;
    m_segment->setDefaultSelectedIndex(m_selectedIndex);
    m_segment->titleColor = JV_HexColor(0x495054);
    m_segment->titleFont = UIFont::systemFontOfSize(16);
    m_segment->titleSelectedColor = JV_HexColor(0x22242C);
    m_segment->titleSelectedFont = UIFont::systemFontOfSize(16);
    m_segment->titleLabelStrokeWidthEnabled = true;
    auto theme = JVTheme::theme();
    m_segment->indicatorColor = theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
    m_segment->indicatorWidth = 10.0;
    m_segment->setIndicatorVerticalOffset(-5);
    m_segment->setDelegate(std::static_pointer_cast<JVSegmentControlDelegate>(self));
    m_segment->setContentScrollView(m_paging->scrollView());
    m_segment->setAccessibilityIdentifier("activator_segment");
    m_segment->reloadData();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithCustomView(m_segment));

    checkNetwork();
    // From here on the container's page changes are acted on; the segment and both pages exist by
    // now.
    m_readyToStart = true;
    // As after a change to the first page; the search itself starts when
    // the page appears.
    m_search->setIsShow(m_selectedIndex == 1);
    JVADiscoveryManager::sharedInstance()->setRootVCShowDialog(m_selectedIndex == 0);
}

// Also runs when a screen that covered this one goes away, which is how the radar resumes after
// viewWillDisappear paused it.
void JVActivatorRootViewController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    JVADiscoveryManager::sharedInstance()->setRootVCShowDialog(m_selectedIndex == 0);
    if (m_selectedIndex == 1) {
        m_search->setIsShow(true);
        m_search->searchStart();
    }
}

void JVActivatorRootViewController::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    // Only the radar page has a search to pause. m_selectedIndex is kept, so viewDidAppear knows
    // to start it again.
    if (m_selectedIndex == 1) {
        m_search->setIsShow(false);
        m_search->searchStop(false);
    }
}

void JVActivatorRootViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    // No question here: leave() hands the found devices back to the search
    // engine, so nothing is lost.
    leave();
}

void JVActivatorRootViewController::leave()
{
    // m_search is null when the page is left before its view was loaded; navigation back still
    // happens.
    if (m_search) {
        m_search->setIsShow(false);
        // Stopping comes before resetDevice, so the search is no longer running while its devices
        // are let go. Passing true sets this apart from the pauses elsewhere, which pass false.
        m_search->searchStop(true);
        m_search->resetDevice();
    }
    jv_naviDefaultBackItemAction(*this);
}

void JVActivatorRootViewController::scanItemAction(JVNavigationBarItem&)
{
    if (auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>())
        (void)panels->gotoQRCodeViewController(nullptr);
}

void JVActivatorRootViewController::gotoManualAddDeviceMode(long index)
{
    selectSection(index);
}

void JVActivatorRootViewController::segmentedControl_didSelectAtIndex(JVSegmentedControl&, long index)
{
    // Choosing the title already selected does nothing. As the index is recorded before the jump,
    // a second tap on the same title during the animation is ignored too.
    if (index == m_selectedIndex || index < 0 || std::size_t(index) >= m_pages.size())
        return;
    m_selectedIndex = index;
    // The radar isn't touched here; it follows when the container reports the page change.
    m_paging->jumpToItemWithIndex_animated(std::size_t(index), true);
}

std::optional<std::size_t> JVActivatorRootViewController::numOfitemForPagingContainer(JVTabPagingContainer&)
{
    return m_pages.size();
}

std::shared_ptr<NSObject> JVActivatorRootViewController::itemForPagingContainer_atIndex(JVTabPagingContainer&, std::size_t index)
{
    // An index past the end gives null rather than reading outside m_pages.
    return index < m_pages.size() ? m_pages[index] : nullptr;
}

void JVActivatorRootViewController::tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
    const std::shared_ptr<NSObject>& item, std::size_t)
{
    if (item)
        container.setHoverViewPositionYOnCurrentItemScrollView(0);
}

void JVActivatorRootViewController::tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer&,
    const std::shared_ptr<NSObject>& item, std::size_t index)
{
    // Swipes, title taps and selectSection all end up here. A report without an item, or one made
    // before viewDidLoad has finished, leaves the selection and the radar as they were.
    if (!item || !m_readyToStart)
        return;
    m_selectedIndex = long(index);
    // Needed for swipes and selectSection, where the segment hasn't moved by itself.
    if (m_segment)
        m_segment->scrollSelectItemAtIndex(long(index));
    segmentIndexChanged(long(index));
}

// Needs the pages from viewDidLoad, as m_search is used without a null check. Any index other than
// 0 counts as the radar, and the dialog's permission is the reverse of the radar's visibility.
void JVActivatorRootViewController::segmentIndexChanged(long index)
{
    auto discovery = JVADiscoveryManager::sharedInstance();
    if (index != 0) {
        m_search->setIsShow(true);
        m_search->searchStart();
        discovery->setRootVCShowDialog(false);
        return;
    }
    m_search->setIsShow(false);
    m_search->searchStop(false);
    discovery->setRootVCShowDialog(true);
}

// The check runs on a global queue so that it can't hold up the main queue, and the alert returns
// to main for UIKit. Only a weak reference is captured: the check doesn't keep the page alive, and
// a page gone by then shows no alert.
void JVActivatorRootViewController::checkNetwork()
{
    std::weak_ptr<JVActivatorRootViewController> weak = weakFromThis<JVActivatorRootViewController>();
    DispatchQueue::global()->async([weak] {
        bool reachable = Reachability::reachabilityForInternetConnection()->isReachable();
        if (reachable)
            return;
        DispatchQueue::main()->async([weak] {
            if (weak.lock())
                JVAlertView::showSimpleAlertViewWithTitle(jv_localized("network_error"), "", JVAlertViewStyle::Alert,
                    jv_localized("jv_alert_confirm"));
        });
    });
}
