/*
 * Runs the picker screen, keeping a strip of titles and a pager of device pages in step. Loading
 * the view creates the data source from the values set beforehand and starts one fetch; its
 * success builds the pager and fills the titles. From then on a chosen tab moves the pager, and a
 * page change in the pager selects the tab. Pages get their rows by asking this controller for the
 * data source they share.
 */
#include "features/scene/action/JVSceneSelectDeviceViewController.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneSelectDeviceViewController);
JV_INSTANCE_VARIABLES(JVSceneSelectDeviceViewController, m_segment, m_paging)

namespace {
constexpr const char* kPageIdentifier = "JVSceneSegmentContentViewController";
}

const std::shared_ptr<JVSegmentedControl>& JVSceneSelectDeviceViewController::segment()
{
    if (!m_segment) {
        // Leaves 50 on both sides of the strip, and never goes below zero width on a narrow
        // screen.
        m_segment = std::make_shared<JVSegmentedControl>(CGRect::make(50, 0, std::max(0.0, JV_ScreenWidth() - 100), 44));
        // The first call comes from viewDidLoad before the source exists, so the strip starts
        // without titles and updatePages fills it later.
        m_segment->setTitles(m_source ? m_source->roomsShowArray() : std::vector<std::string> {});
        m_segment->setDefaultSelectedIndex(0);
        m_segment->contentEdgeInsetLeft = 18.0;
        m_segment->contentEdgeInsetRight = 18.0;
        m_segment->titleColor = JV_HexColor(0x444444);
        m_segment->titleSelectedColor = JV_HexColor(0x22242C);
        m_segment->titleFont = UIFont::systemFontOfSize(16);
        m_segment->titleSelectedFont = UIFont::systemFontOfSize(16);
        m_segment->titleLabelZoomEnabled = true;
        m_segment->titleLabelStrokeWidthEnabled = true;
        auto theme = JVTheme::theme();
        m_segment->indicatorColor = theme ? theme->primary_button_bg_color() : JV_HexColor(0x097FFF);
        m_segment->indicatorWidth = 10.0;
        m_segment->setIndicatorVerticalOffset(-5);
        m_segment->setBackgroundColor(UIColor::whiteColor());
        m_segment->setAccessibilityIdentifier("setaction_devicelist_tabs");
        // sharedFromThis needs the controller to be owned by a shared_ptr already, so this must
        // not be reached from a constructor.
        m_segment->setDelegate(std::static_pointer_cast<JVSegmentControlDelegate>(sharedFromThis<JVSceneSelectDeviceViewController>()));
        // Covers a strip made after the pager. In the usual order the pager comes later and
        // updatePages makes this link.
        if (m_paging)
            m_segment->setContentScrollView(m_paging->scrollView());
    }
    return m_segment;
}

void JVSceneSelectDeviceViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithCustomView(segment()));
    m_source = std::make_shared<JVSceneSelectDeviceDataSource>();
    // The type, extra info and sub-ids are read here once, so their setters must be called before
    // the view loads. They have to reach the source before the fetch below starts.
    m_source->setDeviceType(m_deviceType);
    m_source->setSceneExtraInfo(m_extra);
    m_source->setEntitySubIds(m_subIds);
    m_source->setHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
    showLoadingView();
    // The fetch may outlast the screen; a weak pointer lets the screen go and turns a late success
    // into nothing.
    std::weak_ptr<JVSceneSelectDeviceViewController> weak = weakFromThis<JVSceneSelectDeviceViewController>();
    m_source->updateDeviceComplete(
        [weak] {
            if (auto self = weak.lock()) {
                self->hideLoadingView();
                self->updatePages();
            }
        },
        [](const NSError& error) { JXProgressUtils::showError(error); });
}

void JVSceneSelectDeviceViewController::updatePages()
{
    // The pager is built once. Further calls only refresh titles and pages.
    if (!m_paging) {
        auto self = sharedFromThis<JVSceneSelectDeviceViewController>();
        const double top = JV_NaviBarHeight();
        m_paging = std::make_shared<JVTabPagingContainer>(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top), self);
        // The strip is tied to the pager's scroll view before either is reloaded.
        segment()->setContentScrollView(m_paging->scrollView());
        m_paging->setDelegate(std::static_pointer_cast<JVTabPagingContainerDelegate>(self));
        m_paging->setDatasource(std::static_pointer_cast<JVTabPagingContainerDataSource>(self));
        m_paging->scrollView()->setBounces(true);
        m_paging->setBackgroundColor(JV_HexColor(0xF8F8F8));
        m_paging->setAccessibilityIdentifier("setaction_devicelist_pages");
        view()->addSubview(m_paging);
        // Registered before the first reload, because itemForPagingContainer_atIndex dequeues
        // pages under this identifier.
        m_paging->registerClass_forItemWithReuseIdentifier("JVSceneSelectDeviceSegmentViewController", kPageIdentifier);
    }
    // The titles go first, since the pager takes its page count from them; reloading it earlier
    // would use the old count.
    segment()->setTitles(m_source->roomsShowArray());
    segment()->reloadData();
    m_paging->reloadData();
}

void JVSceneSelectDeviceViewController::segmentedControl_didSelectAtIndex(JVSegmentedControl&, long index)
{
    // A tab may be chosen before the lists have loaded, when there is no pager. The index is
    // signed, so negatives are dropped before the cast.
    if (m_paging && index >= 0)
        m_paging->jumpToItemWithIndex_animated(std::size_t(index), false);
}

std::optional<std::size_t> JVSceneSelectDeviceViewController::numOfitemForPagingContainer(JVTabPagingContainer&)
{
    // Counting the strip's titles rather than the source's rooms keeps tabs and pages equal in
    // number.
    return segment()->titles().size();
}

std::shared_ptr<NSObject> JVSceneSelectDeviceViewController::itemForPagingContainer_atIndex(JVTabPagingContainer& container,
    std::size_t index)
{
    auto page = std::dynamic_pointer_cast<JVSceneSelectDeviceSegmentViewController>(
        container.dequeueReusableItemWithReuseIdentifier(kPageIdentifier));
    // Null is returned when nothing was dequeued or the item is of another class.
    if (!page)
        return nullptr;
    // The delegate must be set before the index, because updateItemIndex fetches its rows through
    // it at once. A reused page is given both again.
    page->setDelegate(std::static_pointer_cast<JVSceneSelectDeviceSegmentViewControllerDelegate>(
        sharedFromThis<JVSceneSelectDeviceViewController>()));
    page->updateItemIndex(index);
    return page;
}

void JVSceneSelectDeviceViewController::tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer&,
    const std::shared_ptr<NSObject>& item, std::size_t index)
{
    // Moves the strip to the page now showing. A change reported without an item leaves the tab
    // alone.
    if (item)
        segment()->selectAtIndex(long(index));
}
