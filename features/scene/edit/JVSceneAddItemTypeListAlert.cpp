/*
 * Shows a bottom panel listing the kinds of condition or action that can be added, and reports the
 * one tapped. An opening stores the list type and callback, asks the helper for the items, then
 * builds the panel in showOnKeyWindow and its rows in layoutRows; choose and hideAlert take it
 * down again. One shared instance serves both lists, so m_opening is counted up on every opening
 * and closing, and late callbacks compare it with the number they remember before touching what is
 * on screen. The panel's views belong to a single showing and are built anew for the next.
 */
#include "features/scene/edit/JVSceneAddItemTypeListAlert.h"

#include <algorithm>

#include "features/scene/condition/JVSelConditionViewController.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSceneAddItemTypeListAlert);

namespace {

// The editor also offers a place and the full condition menu (every
// weather kind), which the guide's list leaves out.
JVSceneEditManagerHelper::Items withEditorKinds(JVSceneEditManagerHelper::Items items)
{
    // The list arrives by value, so the two additions go into a copy. Each callback starts from
    // the helper's own list, and the extra kinds do not pile up when the list is refreshed.
    auto helper = JVSceneEditManagerHelper::sharedInstance();
    items.push_back(helper->entry(JVSceneItemTypeModel::Location));
    items.push_back(helper->entry(JVSceneItemTypeModel::MoreConditions));
    return items;
}

} // namespace

std::shared_ptr<JVSceneAddItemTypeListAlert> JVSceneAddItemTypeListAlert::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVSceneAddItemTypeListAlert>());
    return instance;
}

// Only the condition list (type 0) can be tall: 4 entries give kHeight, 5 give kTallHeight. As
// withEditorKinds adds two, three kinds from the helper are already enough for the tall panel.
double JVSceneAddItemTypeListAlert::alertHeightFor(int listType, std::size_t count, double screenHeight)
{
    // Four kinds fit; with more the fifth shows in part under the fade, so
    // that the list plainly scrolls.
    if (listType != 0 || count == 0)
        return kHeight;
    double height = count > 4 ? kTallHeight : kHeight;
    if (height > screenHeight)
        height = screenHeight - 20;
    // On a screen lower than the tall panel the height is cut to 20 points less than the screen,
    // but this keeps it from falling below kHeight.
    return std::max(height, kHeight);
}

double JVSceneAddItemTypeListAlert::alertHeight() const
{
    return alertHeightFor(m_listType, items().size(), JV_ScreenHeight());
}

// Each list has one kind that can be refused: tap-to-run among the conditions, when
// manualRefusal() reports something, and the notice among the actions, while a manual scene is
// being edited. The rest are available at all times.
bool JVSceneAddItemTypeListAlert::available(int listType, const JVSceneItemTypeModel& item)
{
    if (listType == 0)
        return item.itemType != JVSceneItemTypeModel::TapToRun || !JVSelConditionViewController::manualRefusal();
    return item.itemType != JVSceneItemTypeModel::NoticeAction || !JVSmartSceneUtil::editingManualScene();
}

void JVSceneAddItemTypeListAlert::showAddItemConditionAlert(Choose choose)
{
    m_listType = 0;
    m_choose = std::move(choose);
    // Remembers which opening asked for the list. If this is number 3 and the user closes the
    // panel, the count becomes 4, and a refresh that still carries 3 no longer lays out anything.
    std::uint64_t opening = ++m_opening;
    std::weak_ptr<JVSceneAddItemTypeListAlert> weak = sharedFromThis<JVSceneAddItemTypeListAlert>();
    // The first callback opens the panel with the list it is given. The second brings a list to
    // replace it: that is stored in any case, but the panel is laid out again only if the same
    // opening is still current and still shows conditions.
    JVSceneEditManagerHelper::sharedInstance()->getConditionDefaultArr(
        [weak](const JVSceneEditManagerHelper::Items& items) {
            if (auto self = weak.lock()) {
                self->m_conditions = withEditorKinds(items);
                self->showOnKeyWindow();
            }
        },
        [weak, opening](const JVSceneEditManagerHelper::Items& items) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_conditions = withEditorKinds(items);
            if (opening == self->m_opening && self->m_listType == 0)
                self->reloadAlert();
        },
        false);
}

void JVSceneAddItemTypeListAlert::showAddItemActionAlert(Choose choose)
{
    m_listType = 1;
    m_choose = std::move(choose);
    // Makes a condition refresh that is still under way stale, so it cannot lay out the panel now
    // that it shows actions.
    ++m_opening;
    std::weak_ptr<JVSceneAddItemTypeListAlert> weak = sharedFromThis<JVSceneAddItemTypeListAlert>();
    JVSceneEditManagerHelper::sharedInstance()->getTaskArr([weak](const JVSceneEditManagerHelper::Items& items) {
        if (auto self = weak.lock()) {
            self->m_actions = items;
            self->showOnKeyWindow();
        }
    });
}

void JVSceneAddItemTypeListAlert::showOnKeyWindow()
{
    // The sheet may still be up from an earlier showing or in the middle of its closing slide.
    // Taking it down first gives the new panel an empty sheet.
    if (isShowing())
        uncover();
    if (!cover())
        return;
    double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    std::weak_ptr<JVSceneAddItemTypeListAlert> weak = sharedFromThis<JVSceneAddItemTypeListAlert>();
    // The dimmed area closes the panel.
    auto dim = std::dynamic_pointer_cast<UIControl>(subviews().empty() ? nullptr : subviews().front());
    // The dim is expected to be the sheet's first subview after cover(). If there is none, or it
    // is not a control, the panel opens without it.
    if (dim) {
        dim->setAccessibilityIdentifier("scene_add_item_dim");
        // The view owns the control and the control owns this closure, so a strong reference to
        // the view would form a cycle and keep both alive.
        dim->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->hideAlert();
        },
            UIControlEventTouchUpInside);
    }
    m_panel = std::make_shared<UIView>();
    m_panel->setBackgroundColor(UIColor::whiteColor());
    m_panel->layer()->setCornerRadius(16);
    m_panel->layer()->setMasksToBounds(true);
    addSubview(m_panel);
    // The title bar closes it too.
    auto titleBar = std::make_shared<UIControl>();
    titleBar->setAccessibilityIdentifier("scene_add_item_title");
    titleBar->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->hideAlert();
    },
        UIControlEventTouchUpInside);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(14));
    m_title->setTextColor(JV_HexColor(0x81828B));
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_title->setText(jv_localized(m_listType == 0 ? "satisfy_following_conditions" : "add_execute_action"));
    titleBar->addSubview(m_title);
    m_panel->addSubview(titleBar);
    m_list = std::make_shared<UIScrollView>();
    m_list->setShowsVerticalScrollIndicator(false);
    m_list->setBackgroundColor(UIColor::whiteColor());
    m_panel->addSubview(m_list);
    double panelWidth = width - 30, panelHeight = alertHeight();
    // Starts just below the screen's edge; the animation then lifts it. On a 375 by 812 screen
    // with a panel 300 high, the top goes from 812 to 812 - 300 - 15 = 497, with 15 points free on
    // each side.
    m_panel->setFrame(CGRect::make(15, height, panelWidth, panelHeight));
    titleBar->setFrame(CGRect::make(0, 0, panelWidth, kTitleHeight));
    m_title->setFrame(CGRect::make(0, (kTitleHeight - 20) / 2, panelWidth, 20));
    // Needs m_panel and m_list to exist, and runs before the slide so that the panel comes up
    // already filled.
    layoutRows();
    std::weak_ptr<UIView> panel = m_panel;
    std::weak_ptr<UIView> dimmed = dim;
    if (dim)
        dim->setAlpha(0);
    UIView::animateWithDuration_animations(0.25, [panel, dimmed, width, height, panelHeight] {
        if (auto p = panel.lock())
            p->setFrame(CGRect::make(15, height - panelHeight - 15, width - 30, panelHeight));
        if (auto d = dimmed.lock())
            d->setAlpha(1);
    });
}

// Moves the panel to the resting place for its new height and rebuilds the rows. hideAlert empties
// m_panel at once, so a refresh arriving during the closing slide stops here and cannot pull the
// panel back up.
void JVSceneAddItemTypeListAlert::reloadAlert()
{
    if (!isShowing() || !m_panel)
        return;
    double width = JV_ScreenWidth(), height = JV_ScreenHeight(), panelHeight = alertHeight();
    std::weak_ptr<UIView> panel = m_panel;
    UIView::animateWithDuration_animations(0.1, [panel, width, height, panelHeight] {
        if (auto p = panel.lock())
            p->setFrame(CGRect::make(15, height - panelHeight - 15, width - 30, panelHeight));
    });
    layoutRows();
}

void JVSceneAddItemTypeListAlert::layoutRows()
{
    if (!m_panel || !m_list)
        return;
    // The rows are rebuilt from scratch each time. m_rows also holds the empty area below them, so
    // that goes in the same sweep.
    for (const auto& r : m_rows)
        r->removeFromSuperview();
    m_rows.clear();
    double width = JV_ScreenWidth() - 30, panelHeight = alertHeight();
    m_list->setFrame(CGRect::make(0, kTitleHeight, width, panelHeight - kTitleHeight));
    std::weak_ptr<JVSceneAddItemTypeListAlert> weak = sharedFromThis<JVSceneAddItemTypeListAlert>();
    const auto& list = items();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& it = list[i];
        // Availability changes only the look: a refused kind is dimmed and gets the warning icon,
        // but its tap is still passed on to the callback.
        bool ok = available(m_listType, it);
        auto row = std::make_shared<UIControl>();
        row->setFrame(CGRect::make(0, double(i) * kRowHeight, width, kRowHeight));
        row->setBackgroundColor(UIColor::whiteColor());
        row->setAccessibilityIdentifier("scene_add_item_" + std::to_string(it.itemType));
        auto icon = std::make_shared<UIImageView>(CGRect::make(16, (kRowHeight - 36) / 2, 36, 36));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Anything not starting with "http" is taken as the name of a bundled image.
        if (it.iconUrl.rfind("http", 0) == 0)
            jv_setImageWithURL(icon, it.iconUrl, UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_condition_device_icon"));
        else
            icon->setImage(UIImage::imageNamed(it.iconUrl));
        row->addSubview(icon);
        // A long kind's name takes a second line rather than being cut.
        auto text = std::make_shared<UILabel>();
        text->setText(it.entityName);
        text->setFont(UIFont::systemFontOfSize(16));
        text->setNumberOfLines(2);
        // Leaves 64 points for the icon and 40 for the arrow. On a 375 wide screen the row is 345
        // wide, the text runs from 64 to 305 and the arrow starts at 313.
        double textWidth = width - 64 - 40;
        // Measured with practically unlimited height, then held between 20 points and the row's
        // height less 8, so that the centred text stays inside its row.
        double textHeight = std::min(kRowHeight - 8, std::max(20.0, text->sizeThatFits({ textWidth, 1e6 }).height));
        text->setFrame(CGRect::make(64, (kRowHeight - textHeight) / 2, textWidth, textHeight));
        text->setTextColor(JV_HexColor(0x02242C));
        row->addSubview(text);
        auto arrow = std::make_shared<UIImageView>(CGRect::make(width - 32, (kRowHeight - 16) / 2, 16, 16));
        arrow->setImage(UIImage::imageNamed(ok ? "DURezadIviverirArovudeVir.bundle/cell_view_arrow"
                                               : "JVSmartSceneModule.bundle/images/jv_scene_list_warn_icon"));
        row->addSubview(arrow);
        for (const auto& v : std::vector<std::shared_ptr<UIView>> { icon, text, arrow })
            v->setAlpha(ok ? 1.0 : 0.4);
        // The index is captured by value because the loop variable is gone by the time of the tap.
        row->addTarget([weak, i](UIControl&) {
            if (auto self = weak.lock())
                self->choose(i);
        },
            UIControlEventTouchUpInside);
        // A touched row greys a little until it is let go.
        auto shade = [](bool touched) {
            return [touched](UIControl& control) {
                std::weak_ptr<UIView> row = control.weakFromThis<UIView>();
                UIView::animateWithDuration_animations(kHighlightSeconds, [row, touched] {
                    if (auto r = row.lock())
                        r->setBackgroundColor(touched ? JV_HexColor(0xF8F8F8) : UIColor::whiteColor());
                });
            };
        };
        row->addTarget(shade(true), UIControlEventTouchDown | UIControlEventTouchDragEnter);
        // Lists every way a touch can end or leave the row; with one of them left out, the row
        // could stay grey.
        row->addTarget(shade(false),
            UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel | UIControlEventTouchDragExit);
        m_list->addSubview(row);
        m_rows.push_back(row);
    }
    // The extra 40 points let the last row be scrolled further up from the panel's foot, where the
    // fade lies over it.
    m_list->setContentSize({ width, double(list.size()) * kRowHeight + 40 });
    // The list's empty part below the rows closes the panel, as the dim does.
    double rowsEnd = double(list.size()) * kRowHeight;
    auto empty = std::make_shared<UIControl>();
    // When the rows more than fill the list, the remaining height is negative and kFadeHeight is
    // used instead, so the area never gets a negative size.
    empty->setFrame(CGRect::make(0, rowsEnd, width, std::max(kFadeHeight, panelHeight - kTitleHeight - rowsEnd)));
    empty->setAccessibilityIdentifier("scene_add_item_empty");
    empty->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->hideAlert();
    },
        UIControlEventTouchUpInside);
    m_list->addSubview(empty);
    m_rows.push_back(empty);
    // The list fades out into white at the panel's foot.
    if (m_fade)
        m_fade->removeFromSuperview();
    m_fade = std::make_shared<UIView>();
    // The fade lies over the list, so it has to let touches through to the rows beneath it.
    m_fade->setUserInteractionEnabled(false);
    m_fade->setFrame(CGRect::make(0, panelHeight - kFadeHeight, width, kFadeHeight));
    auto gradient = std::make_shared<CAGradientLayer>();
    gradient->setFrame(CGRect::make(0, 0, width, kFadeHeight));
    gradient->setStartPoint({ 0.5, 0 });
    gradient->setEndPoint({ 0.5, 1 });
    // Both ends are white and differ only in alpha, so the blend stays white all the way without a
    // grey tint.
    gradient->setColors({ UIColor::colorWithRed(1, 1, 1, 0), UIColor::colorWithRed(1, 1, 1, 1) });
    gradient->setLocations({ 0, 1 });
    m_fade->layer()->addSublayer(gradient);
    m_fade->setAccessibilityIdentifier("scene_add_item_fade");
    m_panel->addSubview(m_fade);
}

void JVSceneAddItemTypeListAlert::choose(std::size_t row)
{
    if (row >= items().size())
        return;
    // The item and the callback are copied before hideAlert, which clears m_choose. Closing comes
    // first so that the callback is free to open another panel, even this one, without having it
    // closed right after.
    JVSceneItemTypeModel item = items()[row];
    auto choose = m_choose;
    hideAlert();
    if (choose)
        choose(item);
}

void JVSceneAddItemTypeListAlert::hideAlert()
{
    // Counting up here also outdates any list refresh still on its way and the completion of an
    // earlier close.
    std::uint64_t closing = ++m_opening;
    m_choose = nullptr;
    // The members are emptied at once, while the local pointer keeps the panel alive for its
    // slide. From here on the object counts as having no panel, even though one is still visible.
    auto panel = std::move(m_panel);
    m_rows.clear();
    m_list.reset();
    m_title.reset();
    m_fade.reset();
    // Also reached when a second call comes during the slide, for instance by a tap on the dim:
    // the panel has already been given up, so the sheet is removed at once.
    if (!panel || !isShowing()) {
        uncover();
        return;
    }
    // The panel slides back below the screen's edge while the dim fades;
    // only then is the sheet taken off the window. Nothing is chosen from
    // a panel on its way out.
    panel->setUserInteractionEnabled(false);
    double width = JV_ScreenWidth(), height = JV_ScreenHeight();
    std::weak_ptr<JVSceneAddItemTypeListAlert> weak = sharedFromThis<JVSceneAddItemTypeListAlert>();
    auto dim = subviews().empty() ? nullptr : subviews().front();
    // The animation holds the panel itself, as no member does any more. If this close is number 5
    // and a new opening makes the count 6 before the slide ends, the completion finds 6 instead of
    // 5 and leaves the sheet to the new panel.
    UIView::animateWithDuration_animations_completion(kCloseSeconds,
        [panel, dim, width, height] {
            CGRect frame = panel->frame();
            panel->setFrame(CGRect::make(15, height, width - 30, frame.size.height));
            if (dim)
                dim->setAlpha(0);
        },
        [weak, closing](bool) {
            // A new opening meanwhile has its own panel on the sheet.
            if (auto self = weak.lock(); self && self->m_opening == closing)
                self->uncover();
        });
}
