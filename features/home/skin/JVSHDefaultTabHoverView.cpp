/*
 * Shows the room names as a segmented control with a settings button on its right, and keeps a
 * fade and a hairline in step with scrolling. Room data flows in through refreshWithData, and a
 * selected tab flows out to the delegate and to an optional callback. The settings button opens a
 * menu built from stored settings, whose rows map by position to delegate events. getComponentView
 * must be used, or wire called after construction, for tabs and button to respond.
 */
#include "features/home/skin/JVSHDefaultTabHoverView.h"

#include "features/home/model/JVHITabHoverDataProvider.h"
#include "features/home/model/JVHomeListHandler.h"
#include "features/home/skin/JVPopOptionView.h"
#include "features/home/skin/JVSHCommonIViewCallback.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSHDefaultTabHoverView);

std::shared_ptr<UIView> JVSHDefaultTabHoverView::getComponentView()
{
    auto bar = std::make_shared<JVSHDefaultTabHoverView>(CGRectMake(0, 0, JV_ScreenWidth(), kHeight));
    // Can't be done in the constructor: wire needs a weak pointer to the bar, which exists only
    // once a shared pointer owns it.
    bar->wire();
    return bar;
}

CGSize JVSHDefaultTabHoverView::getViewSizeWithEntity(const JVTSViewDataPtr&, CGSize)
{
    return { JV_ScreenWidth(), kHeight };
}

JVSHDefaultTabHoverView::JVSHDefaultTabHoverView(const CGRect& frame)
    : UIView(frame)
    , m_segmentControl(std::make_shared<JVSegmentedControl>(CGRectMake(0, 0, frame.size.width - 48, kHeight)))
    , m_rightView(std::make_shared<UIView>())
    , m_lineView(std::make_shared<UIView>())
{
    setBackgroundColor(UIColor::clearColor());
    m_rightView->setAccessibilityIdentifier("homepage_roomedit");
    m_rightView->setAccessibilityLabel(jv_localized("jv_accessibility_room_settings"));
    auto gear = std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_hover_setting"));
    gear->setFrame(CGRectMake(7.5, 12, 27, 27));
    gear->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_rightView->addSubview(gear);
    addSubview(m_rightView);
    auto& segment = *m_segmentControl;
    segment.setTitles(m_titles);
    segment.setIndicatorVerticalOffset(-6);
    segment.indicatorStyle = 0;
    segment.indicatorWidth = JVSegmentLength(10.0);
    segment.itemSpacing = 14;
    segment.contentEdgeInsetLeft = JVSegmentLength(13.0);
    segment.contentEdgeInsetRight = JVSegmentLength(18.0);
    segment.titleFont = UIFont::systemFontOfSize(15);
    segment.titleSelectedFont = UIFont::systemFontOfSize(15);
    segment.titleLabelStrokeWidthEnabled = true;
    segment.titleColor = jv_colorWithHexString("#495054");
    segment.titleSelectedColor = jv_colorWithHexString("#22242C");
    segment.setBackgroundColor(UIColor::clearColor());
    addSubview(m_segmentControl);
    m_lineView->setBackgroundColor(UIColor::colorWithRed(229 / 255.0, 229 / 255.0, 229 / 255.0));
    m_lineView->setHidden(true);
    addSubview(m_lineView);
    m_gradeLayer = CAGradientLayer::layer();
    // The fade ends near the settings button: at a width of 375 it spans 265 to 329, while the
    // button starts at 327. The start and end points below make it run from left to right.
    m_gradeLayer->setFrame(CGRectMake(frame.size.width - 110, 1, 64, 48));
    m_gradeLayer->setLocations({ 0, 1 });
    m_gradeLayer->setStartPoint({ 0, 0 });
    m_gradeLayer->setEndPoint({ 1, 0 });
    applyFade(0);
    layer()->addSublayer(m_gradeLayer);
}

// Fades the strip out as percent goes from 0 to 1; the value is not clamped here. At 0 the right
// end is an opaque near-white (248 / 255), at 0.5 it is 251.5 / 255 with alpha 0.5, and at 1 it is
// pure white and fully transparent. The left end is transparent throughout, in the same shade.
void JVSHDefaultTabHoverView::applyFade(double percent)
{
    double white = (7 * percent + 248) / 255;
    m_gradeLayer->setColors({ UIColor::colorWithWhite(white, 0), UIColor::colorWithWhite(white, 1 - percent) });
}

void JVSHDefaultTabHoverView::fitWithOffsetPercent(double percent)
{
    // Compared in single precision, so 0.98 itself keeps the line.
    m_lineView->setHidden(static_cast<float>(percent) > 0.98f);
    applyFade(percent);
}

void JVSHDefaultTabHoverView::wire()
{
    m_segmentControl->setDelegate(weakFromThis<JVSHDefaultTabHoverView>());
    std::weak_ptr<JVSHDefaultTabHoverView> weak = weakFromThis<JVSHDefaultTabHoverView>();
    // The recognizer sits on a view the bar owns, so the bar is captured weakly to avoid a cycle.
    m_rightView->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->settingAction();
    }));
}

void JVSHDefaultTabHoverView::layoutSubviews()
{
    CGFloat width = bounds().size.width;
    m_rightView->setFrame(CGRectMake(width - 48, 0, 48, kHeight));
    m_segmentControl->setFrame(CGRectMake(0, 0, width - 48, kHeight));
    // One physical pixel thick: a third of a point on a screen of scale 3.
    m_lineView->setFrame(CGRectMake(20, 0, JV_ScreenWidth() - 40, 1 / UIScreen::mainScreen()->scale()));
    // Repeats the constructor's numbers with the current width, since the layer doesn't follow the
    // view's size by itself. Change both together.
    m_gradeLayer->setFrame(CGRectMake(width - 110, 1, 64, 48));
}

void JVSHDefaultTabHoverView::refreshWithData(const JVTSViewDataPtr& data)
{
    auto rooms = std::dynamic_pointer_cast<JVHITabHoverDataProvider>(data);
    if (!rooms)
        return;
    // The titles go first because segmentIndex checks the index against them, and the selection
    // goes last so that it applies to the reloaded tabs. Data of another type leaves the bar as it
    // was.
    updateTitles(rooms->roomList);
    m_segmentControl->indicatorColor = rooms->tabIndicatorColor();
    m_segmentControl->reloadData();
    segmentIndex(rooms->currentRoomIndex);
}

void JVSHDefaultTabHoverView::updateTitles(const std::vector<std::string>& titles)
{
    // An empty room list becomes one blank tab, so the control has a title and index 0 stays
    // valid.
    m_titles = titles.empty() ? std::vector<std::string> { " " } : titles;
    m_segmentControl->setTitles(m_titles);
}

void JVSHDefaultTabHoverView::segmentIndex(std::size_t index)
{
    // An index past the end is ignored and the selection stays: with 3 titles, 2 is accepted and 3
    // is not.
    if (index < m_titles.size())
        m_segmentControl->selectAtIndex(long(index));
}

void JVSHDefaultTabHoverView::setContentScrollView(const std::shared_ptr<UIScrollView>& scrollView)
{
    m_segmentControl->setContentScrollView(scrollView);
}

void JVSHDefaultTabHoverView::segmentedControl_didSelectAtIndex(JVSegmentedControl&, long index)
{
    // Must precede the casts below, which would turn -1 into a huge unsigned index.
    if (index < 0)
        return;
    if (auto callback = JVTSCallbackAs<JVSHCommonIViewCallback>(m_eventDelegate))
        callback->tabHoverTabDidChange_tabIndex(*this, std::size_t(index));
    // Runs after the delegate, and also when there is no delegate.
    if (m_tabDidChangeCallback)
        m_tabDidChangeCallback(std::size_t(index));
}

std::vector<JVPopOptionItemModel> JVSHDefaultTabHoverView::settingItems(std::int64_t sortType, bool customUser, bool isSimpleCell)
{
    std::vector<JVPopOptionItemModel> items;
    // Type 2 shows the grid row, type 1 the list row, and type 0 follows isSimpleCell; other
    // values drop the row. So type 0 with simple cells and no custom user gives grid, sort and
    // room manager, while type 5 with a custom user gives the room manager alone.
    if (sortType == 1 || sortType == 2 || sortType == 0) {
        bool grid = sortType == 2 || (sortType == 0 && isSimpleCell);
        items.push_back({ grid ? "jv_home_device_grid_icon" : "jv_home_device_list_icon",
            jv_localized(grid ? "nv_homepage_grid_sort" : "nv_homepage_list_sort"), "" });
    }
    if (!customUser)
        items.push_back({ "DURezadIviverirArovudeVir.bundle/jv_home_device_sort_icon", jv_localized("nv_homepage_client_order"),
            "homepage_devicesort" });
    items.push_back({ "DURezadIviverirArovudeVir.bundle/jv_home_home_manage_icon", jv_localized("nv_homepage_room_manager"),
        "homepage_roommanage" });
    return items;
}

void JVSHDefaultTabHoverView::settingAction()
{
    if (m_frozen)
        return;
    // Both settings are read at the tap, so the menu reflects what is stored then.
    std::int64_t sortType = JVSLKVOperator::integerValueForKey(JVHomeListHandler::kSortTypeKey).intValue();
    bool customUser = JVSLKVOperator::integerValueForKey(JVHomeListHandler::kCustomUserKey).intValue() != 0;
    // Without room data isSimpleCell counts as false, so type 0 shows the list row.
    auto rooms = std::dynamic_pointer_cast<JVHITabHoverDataProvider>(m_data);
    auto items = settingItems(sortType, customUser, rooms && rooms->isSimpleCell);
    // Each row's event, in the rows' order: the layout row only when shown.
    std::vector<void (JVSHCommonIViewCallback::*)(UIView&)> events;
    // These conditions must mirror those in settingItems, because a row's index picks its event.
    // With type 5 and no custom user the rows are sort and room manager, so row 1 must reach the
    // all-rooms event.
    if (sortType == 1 || sortType == 2 || sortType == 0)
        events.push_back(&JVSHCommonIViewCallback::viewComponentTriggerSortTypeDeviceAction);
    if (!customUser)
        events.push_back(&JVSHCommonIViewCallback::viewComponentTriggerSortDeviceGroupAction);
    events.push_back(&JVSHCommonIViewCallback::viewComponentTriggerAllRoomsAction);

    auto appearance = std::make_shared<JVPopOptionAppearance>();
    appearance->cellHeight = 49;
    appearance->width = 0;
    // The menu is as wide as its widest title needs.
    for (const auto& item : items)
        appearance->width = std::max(appearance->width, JVPopOptionAppearance::widthToFitWithTitle(item.title));
    CGRect button = m_rightView->frame();
    // Just left of the button's centre and 17 above its bottom edge: in a bar 375 wide, x is 327 +
    // 24 - 3.5 = 347.5.
    CGPoint anchor { button.origin.x + button.size.width / 2 - 3.5, button.origin.y + button.size.height - 17 };
    // A null target view means window coordinates, as in UIKit.
    anchor = convertPoint_toView(anchor, nullptr);

    // Sent before the menu opens, so the delegate hears of the opening before any choice.
    if (auto callback = JVTSCallbackAs<JVSHCommonIViewCallback>(m_eventDelegate))
        callback->viewComponentTriggerShowMoreOptionAction(*this);
    std::weak_ptr<JVSHDefaultTabHoverView> weak = weakFromThis<JVSHDefaultTabHoverView>();
    // The events are copied into the closure because it outlives this method. The bar is held
    // weakly and the delegate is looked up when a row is chosen.
    auto menu = JVPopOptionView::showWithItems(std::move(items), anchor, appearance, [weak, events](std::size_t row) {
        auto self = weak.lock();
        auto callback = self ? JVTSCallbackAs<JVSHCommonIViewCallback>(self->m_eventDelegate) : nullptr;
        // The calls are virtual, so a pointer to the base operation still reaches the delegate's
        // override.
        if (callback && row < events.size())
            (callback.get()->*events[row])(*self);
    });
    menu->setDismissCallback([weak] {
        auto self = weak.lock();
        auto callback = self ? JVTSCallbackAs<JVSHCommonIViewCallback>(self->m_eventDelegate) : nullptr;
        if (callback)
            callback->viewComponentTriggerMoreOptionDismissDeviceAction(*self);
    });
}
