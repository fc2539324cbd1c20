/*
 * Runs a screen of three message lists under a strip of tabs, keeping strip, pager and lists on
 * the same tab. viewDidLoad builds them and asks for the red points, whose answer picks the first
 * tab unless the user was quicker. Later changes come in through the strip's or the pager's
 * delegate call; both store m_selectedIndex first and then run segmentIndexChanged, which loads
 * the page, announces the tab and moves the pager. The stored index is what stops the two from
 * answering each other endlessly.
 */
#include "features/messages/center/JVMessageCenterViewController.h"

#include "features/messages/center/JVMessageEvents.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/device/Message/JarvoSmartMessage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVMessageCenterViewController);
JV_INSTANCE_VARIABLES(JVMessageCenterViewController, m_segment, m_paging)

namespace {

// Indexed by tab, so the order has to follow that of the pages: alarms, home messages, notices.
constexpr const char* kTabEvents[] = { JV_EVENT_10000278, JV_EVENT_10000279, JV_EVENT_10000280 };

void recordTab(int tab)
{
    if (tab >= 0 && tab <= 2)
        jv_usageEvent(kTabEvents[tab]);
}

} // namespace

JVMessageCenterViewController::JVMessageCenterViewController(int category)
    : m_type(category)
{
    setHidesBottomBarWhenPushed(true);
}

// Tells the app the user has left, once the page is destroyed and not merely covered by another. A
// callback that held the page strongly would delay this, one more reason for the weak pointers
// throughout.
JVMessageCenterViewController::~JVMessageCenterViewController()
{
    NSNotificationCenter::defaultCenter().post(kJVNotificationDidBackFromMessageCenter);
}

// A valid category wins whatever the points say. For -1 and the points {false, true, true} the
// answer is 1, the first tab with news; with no points at all it is 0.
int JVMessageCenterViewController::firstTab(int category, const RedPoints& points)
{
    if (category >= 0 && category <= 2)
        return category;
    for (int i = 0; i < 3; ++i)
        if (points[std::size_t(i)])
            return i;
    return 0;
}

// The keys stand in tab order. An answer that is not a dictionary gives three false values, so the
// strip shows no points.
JVMessageCenterViewController::RedPoints JVMessageCenterViewController::redPointsOf(const Value& answer)
{
    RedPoints points {};
    const char* keys[] = { "alarm", "family", "notification" };
    for (std::size_t i = 0; i < 3; ++i)
        points[i] = answer.isDictionary() && answer[keys[i]].boolValue();
    return points;
}

void JVMessageCenterViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    auto theme = JVTheme::theme();
    view()->setBackgroundColor(theme ? theme->list_bg_color() : JV_HexColor(0xF5F6F8));
    auto self = sharedFromThis<JVMessageCenterViewController>();
    // The page owns the lists and the lists own these callbacks; a strong pointer here would close
    // a cycle and keep them all alive.
    std::weak_ptr<JVMessageCenterViewController> weak = self;
    for (int type = 0; type < 3; ++type) {
        auto page = std::make_shared<JVMessageCenterContentViewController>(type);
        page->setEditOptionCallback([weak](bool editing, long count) {
            if (auto s = weak.lock())
                s->pageEditChanged(editing, count);
        });
        // Only the list now selected may turn the page, so a late stroke from another list is
        // dropped. On tab 1 a step of 1 asks for tab 2; on tab 2 it asks for 3, which selectTab
        // refuses.
        page->setSwipeCallback([weak, type](int step) {
            if (auto s = weak.lock(); s && s->m_selectedIndex == type)
                s->selectTab(type + step);
        });
        m_pages.push_back(page);
    }

    m_paging = std::make_shared<JVTabPagingContainer>(view()->bounds(), self);
    m_paging->setHoverViewPositionYOnCurrentItemScrollView(0);
    m_paging->setDelegate(std::static_pointer_cast<JVTabPagingContainerDelegate>(self));
    m_paging->setDatasource(std::static_pointer_cast<JVTabPagingContainerDataSource>(self));
    m_paging->scrollView()->setBounces(true);
    // The lists' own sideways strokes turn the pages: the pager's drag
    // would take the same stroke and snap back between two pages.
    m_paging->scrollView()->setScrollEnabled(false);
    m_paging->setBackgroundColor(JV_HexColor(0xF8F8F8));
    m_paging->setAccessibilityIdentifier("message_pages");
    view()->addSubview(m_paging);
    // The pager fetches its items from the data source, so m_pages and the data source have to be
    // in place by now.
    m_paging->reloadData();
    // The order matters: the strip needs the pager's scroll view, and the navigation bar takes the
    // strip as its centre item.
    makeSegment();
    configNavigation();

    refreshRedPoints(
        [weak] {
            // A tab picked while the points were on their way stays, its
            // list already asked for.
            if (auto s = weak.lock(); s && !s->m_tabPicked) {
                int tab = firstTab(s->m_type, s->m_redPoints);
                if (s->m_type < 0 || s->m_type > 2)
                    recordTab(tab);
                // Stored before the strip is told: should the strip report the selection back, the
                // equal index makes segmentedControl_didSelectAtIndex return, and m_tabPicked
                // stays false because the user chose nothing.
                s->m_selectedIndex = tab;
                s->m_segment->selectAtIndex(tab);
                s->segmentIndexChanged(tab);
            }
        },
        [weak](const NSError& error) {
            JXProgressUtils::showError(error);
            // The list is still worth showing without its points.
            if (auto s = weak.lock(); s && !s->m_tabPicked)
                s->segmentIndexChanged(s->m_selectedIndex);
        });
}

void JVMessageCenterViewController::makeSegment()
{
    auto theme = JVTheme::theme();
    // The strip leaves 140 points of the screen's width free: 235 on a screen of 375, and never
    // less than 0.
    m_segment = std::make_shared<JVSegmentedControl>(CGRect { 0, 0, std::max(0.0, JV_ScreenWidth() - 140), 44 });
    m_segment->setSegmentType(1);
    m_segment->setImageNames({ "jv_message_alarm_icon_normal", "jv_message_family_icon_normal", "jv_message_notify_icon_normal" });
    m_segment->setItemAccessibilityIdentifiers({ "message_tab_0", "message_tab_1", "message_tab_2" });
    m_segment->setItemAccessibilityLabels({ jv_localized("jv_accessibility_message_alarms"),
        jv_localized("jv_accessibility_message_home"), jv_localized("jv_accessibility_message_notices") });
    m_segment->imageSize = { 24, 24 };
    m_segment->itemWidthIncrement = 20;
    m_segment->contentAlignment = 1;
    m_segment->itemSpacing = 6;
    m_segment->setDefaultSelectedIndex(m_selectedIndex);
    m_segment->titleColor = JV_HexColor(0xC2C3C9);
    m_segment->titleFont = UIFont::systemFontOfSize(16);
    m_segment->titleSelectedFont = UIFont::systemFontOfSize(16);
    m_segment->titleSelectedColor = theme ? theme->primary_button_bg_color() : JV_HexColor(0x097FFF);
    m_segment->indicatorColor = m_segment->titleSelectedColor;
    m_segment->titleLabelStrokeWidthEnabled = true;
    m_segment->indicatorStyle = 1;
    m_segment->indicatorWidth = 10.0;
    m_segment->setIndicatorVerticalOffset(-5);
    m_segment->setDelegate(std::static_pointer_cast<JVSegmentControlDelegate>(sharedFromThis<JVMessageCenterViewController>()));
    m_segment->setContentScrollView(m_paging->scrollView());
    m_segment->setAccessibilityIdentifier("message_tabs");
    // Comes last so that the strip is built with all the settings above.
    m_segment->reloadData();
}

// Runs at load and again whenever editing ends, to put the normal items back. makeSegment has to
// have run before.
void JVMessageCenterViewController::configNavigation()
{
    setJv_topBarCenterItems(*this, { JVNavigationBarItem::itemWithCustomView(m_segment) });
    setJv_topBarSeparatorAlpha(*this, 0);
    std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
    auto settings = JVNavigationBarItem::itemWithImage(UIImage::imageNamed("JVMessageCenterModule.bundle/image/jv_message_setting"));
    settings->setAccessibilityIdentifier("news_setting");
    // An icon alone: a screen reader names it by the page it opens.
    settings->setAccessibilityLabel(jv_localized("message_settings"));
    settings->setTarget(shared_from_this());
    // The page keeps the bar item, so the action must not keep the page.
    settings->setAction([weak](NSObject&, JVNavigationBarItem&) {
        if (auto s = weak.lock())
            s->rightItemTapped();
    });
    setJv_topBarRightItems(*this, { settings });
    // Its read label stays the kit's.
    if (auto back = jv_topBarBackItem(*this)) {
        back->setAccessibilityIdentifier("news_back");
        back->setAlpha(1);
    }
}

// Brings the points up to date on each return to the screen, for instance after messages were
// read. No callbacks are passed, so the selected tab stays as it is.
void JVMessageCenterViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    if (m_segment)
        refreshRedPoints();
}

void JVMessageCenterViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect bounds = view()->bounds();
    m_paging->setFrame(bounds);
    // Asking an unloaded page for its view would load it too early, so those are skipped. Only the
    // size changes; the origin is kept, as it is the page's place within the pager.
    for (const auto& page : m_pages)
        if (page->isViewLoaded())
            page->view()->setFrame({ page->view()->frame().origin, bounds.size });
}

// Both callbacks are optional, and neither runs once the page is gone. A failure leaves the old
// points standing.
void JVMessageCenterViewController::refreshRedPoints(std::function<void()> done, std::function<void(const NSError&)> failed)
{
    std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
    JarvoSmartMessage messages;
    messages.getLatestMessageWithSuccess(
        [weak, done](const Value& answer) {
            auto self = weak.lock();
            if (!self)
                return;
            // The points are stored before done runs, because the callback from viewDidLoad picks
            // the first tab from them.
            self->m_redPoints = redPointsOf(answer);
            self->showRedPoints();
            if (done)
                done();
        },
        [weak, failed](const NSError& error) {
            if (weak.lock() && failed)
                failed(error);
        });
}

// Sets or hides the point on each tab, so one that has been read loses its point too. It needs the
// strip, hence the check in viewWillAppear.
void JVMessageCenterViewController::showRedPoints()
{
    for (long i = 0; i < 3; ++i) {
        if (m_redPoints[std::size_t(i)])
            m_segment->showRedPointAtIndex(i);
        else
            m_segment->hideRedPointAtIndex(i);
    }
}

// Turns the page as a tap on the strip would. m_selectedIndex is left alone here: were it set
// already, segmentedControl_didSelectAtIndex would take the tab for the current one and do
// nothing. While editing, the tab stays put.
void JVMessageCenterViewController::selectTab(int tab)
{
    if (!m_segment || tab < 0 || tab > 2 || tab == m_selectedIndex || isEditing())
        return;
    m_segment->clickSelectItemAtIndex(tab);
}

// Callers store m_selectedIndex before calling. When the pager then reports the page it was moved
// to, the index is the same and no second round starts.
void JVMessageCenterViewController::segmentIndexChanged(int index)
{
    if (index < 0 || std::size_t(index) >= m_pages.size())
        return;
    // A page observes the tab changes once its view is loaded.
    m_pages[std::size_t(index)]->view();
    // The notification goes out to all observers, so it carries the index by which a list can tell
    // whether it is meant.
    NSNotificationCenter::defaultCenter().post(kNotificationMessageViewDidChange, nullptr, Value::dict({ { "index", index } }));
    recordTab(index);
    m_paging->jumpToItemWithIndex_animated(std::size_t(index), true);
}

void JVMessageCenterViewController::segmentedControl_didSelectAtIndex(JVSegmentedControl&, long index)
{
    // A second tap on the current tab neither announces nor records anything.
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = int(index);
    // From here on a late answer to the first red point request no longer moves the tab.
    m_tabPicked = true;
    segmentIndexChanged(int(index));
}

std::optional<std::size_t> JVMessageCenterViewController::numOfitemForPagingContainer(JVTabPagingContainer&)
{
    return m_pages.size();
}

// An index past the last page gives null, which the two delegate methods below check for.
std::shared_ptr<NSObject> JVMessageCenterViewController::itemForPagingContainer_atIndex(JVTabPagingContainer&, std::size_t index)
{
    return index < m_pages.size() ? m_pages[index] : nullptr;
}

void JVMessageCenterViewController::tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
    const std::shared_ptr<NSObject>& item, std::size_t)
{
    if (item)
        container.setHoverViewPositionYOnCurrentItemScrollView(0);
}

void JVMessageCenterViewController::tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer&,
    const std::shared_ptr<NSObject>& item, std::size_t index)
{
    if (!item || !m_segment || index >= m_pages.size())
        return;
    // After a tap the index is already stored, so changed is false and only the points are
    // refreshed. If the pager settles on 1 while 0 is stored, the strip and the list still have to
    // follow.
    const bool changed = int(index) != m_selectedIndex;
    m_selectedIndex = int(index);
    if (changed) {
        m_tabPicked = true;
        // A swipe: the strip follows and the page loads as a tap would have it.
        m_segment->scrollSelectItemAtIndex(long(index));
        segmentIndexChanged(int(index));
    }
    refreshRedPoints([] { }, [](const NSError&) { });
}

// Called by a list when its editing starts or ends, with the number of selected messages. Each
// call while editing hands the new count to the edit bar.
void JVMessageCenterViewController::pageEditChanged(bool editing, long selectedCount)
{
    if (editing) {
        std::weak_ptr<JVMessageCenterViewController> weak = weakFromThis<JVMessageCenterViewController>();
        JVMessageCenterContentViewController::showEditBar(*this, selectedCount, [weak] {
            if (auto s = weak.lock())
                s->rightItemTapped();
        });
        return;
    }
    // The normal items return when editing ends, and the points are asked for again since the edit
    // may have deleted or read messages.
    configNavigation();
    refreshRedPoints();
}

// Serves the settings item and the edit bar's action alike; the current list receives the tap and
// handles it.
void JVMessageCenterViewController::rightItemTapped()
{
    jv_usageEvent(JV_EVENT_10000281);
    currentPage()->containerNaviRightItemAction(*this);
}
