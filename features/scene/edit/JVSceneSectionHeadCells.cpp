/*
 * Builds the head rows of the scene editor's condition and action cards on one shared base. The
 * base makes the title, add button and line and lays them out; the two heads fill them in from the
 * current scene model and their item's customData whenever they appear. Taps go to the shared
 * JVSceneAddActionUtil, with the request put together at that moment. A scene run by a tap changes
 * the condition head's look, layout and taps alike, and all three ask hasManualCondition().
 * initView() must run before the condition head appears, is laid out or has its match type
 * enabled, since it creates the touch areas they use.
 */
#include "features/scene/edit/JVSceneSectionHeadCells.h"

#include <algorithm>

#include "features/scene/edit/JVSceneAddActionUtil.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/table/JVTableViewCellItem.h"

JV_REGISTER_CLASS(JVSceneSectionHeadCell);
JV_REGISTER_CLASS(JVSceneAddConditionTableViewCell);
JV_REGISTER_CLASS(JVSceneAddActionTableViewCell);

namespace {

// Fetched from the manager at each use and not kept, so the heads follow a change of scene. It may
// be null, and the callers check for that.
std::shared_ptr<JarvoSmartSceneModel> headRule() { return JVSceneEditManager::sharedInstance()->currentSceneModel(); }

// The add flow's item, from a head's or placeholder's customData.
JVSceneAddActionUtil::Item addItem(const JVTableViewCellItem* item)
{
    const Value data = item ? item->customData() : Value();
    return { data["type"].stringValue(), data["parentId"], data["allowAllDevice"].boolValue() };
}

} // namespace

const std::shared_ptr<UILabel>& JVSceneSectionHeadCell::titleLabel()
{
    if (!m_title) {
        m_title = std::make_shared<UILabel>();
        m_title->setFont(UIFont::boldSystemFontOfSize(20));
        m_title->setTextColor(JV_HexColor(0x22242C));
    }
    return m_title;
}

// Made on first use. The target calls the virtual clickAddButton(), so one button built here
// serves both heads.
const std::shared_ptr<UIButton>& JVSceneSectionHeadCell::addButton()
{
    if (!m_add) {
        m_add = std::make_shared<UIButton>();
        auto plus = UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_add_action");
        // Template rendering drops the picture's own colours and draws its shape in the tint set
        // below. A missing picture leaves the button without an image but still working.
        m_add->setImage(plus ? plus->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr, UIControlStateNormal);
        if (auto theme = JVTheme::theme())
            m_add->setTintColor(theme->primary_button_bg_color());
        // The row owns the button, which holds this target: the row outlives it.
        m_add->addTarget([this](UIControl&) { clickAddButton(); }, UIControlEventTouchUpInside);
    }
    return m_add;
}

// Not attached in initView(): the heads add or remove it when they appear, depending on whether
// the card has entries. layoutSubviews() gives it a frame either way.
const std::shared_ptr<UIView>& JVSceneSectionHeadCell::bottomLine()
{
    if (!m_line) {
        m_line = std::make_shared<UIView>();
        m_line->setBackgroundColor(JV_HexColor(0xE5E5E5));
    }
    return m_line;
}

void JVSceneSectionHeadCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(JV_HexColor(0xFFFFFF));
    contentView()->setBackgroundColor(UIColor::clearColor());
    setClipsToBounds(true);
    contentView()->addSubview(addButton());
    contentView()->addSubview(titleLabel());
}

void JVSceneSectionHeadCell::setCornerRadius()
{
    // The card's two top corners.
    layer()->setCornerRadius(12);
    layer()->setMaskedCorners(kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);
}

// In a 343-point row the button starts at 296 (343 - 7 - 40), the title may reach 290, 6 points
// before it, and so is 270 wide from its left edge at 20. The button must be placed before the
// title, whose right limit is read from the button's frame.
void JVSceneSectionHeadCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    addButton()->setFrame(CGRect::make(b.size.width - kButtonInset - kButtonSide, (b.size.height - kButtonSide) / 2,
        kButtonSide, kButtonSide));
    bottomLine()->setFrame(CGRect::make(16, b.size.height - 0.5, std::max(0.0, b.size.width - 32), 0.5));
    const double titleRight = addButton()->frame().origin.x - 6;
    titleLabel()->setFrame(CGRect::make(kTitleLeft, (b.size.height - 24) / 2, std::max(0.0, titleRight - kTitleLeft), 24));
}

const std::shared_ptr<UILabel>& JVSceneAddConditionTableViewCell::matchTypeLabel()
{
    if (!m_matchType) {
        m_matchType = std::make_shared<UILabel>();
        m_matchType->setFont(UIFont::boldSystemFontOfSize(13));
        m_matchType->setTextColor(JV_HexColor(0x22242C));
    }
    return m_matchType;
}

const std::shared_ptr<UIImageView>& JVSceneAddConditionTableViewCell::arrowImage()
{
    if (!m_arrow) {
        m_arrow = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_switch"));
        m_arrow->setAccessibilityIdentifier("setauto_changecondition_arrow");
    }
    return m_arrow;
}

// Exactly one condition is required: a tap together with another condition counts as an ordinary
// rule. No rule, no conditions or a null first entry also give false.
bool JVSceneAddConditionTableViewCell::hasManualCondition()
{
    auto rule = headRule();
    return rule && rule->conditions.size() == 1 && rule->conditions.front()
        && rule->conditions.front()->entityType == JarvoSmartSceneConditionModel::kTapToRun;
}

void JVSceneAddConditionTableViewCell::initView()
{
    // The base attaches the button and title first; the lines below add to them.
    JVSceneSectionHeadCell::initView();
    titleLabel()->setText(jv_localized("scene_condition"));
    addButton()->setAccessibilityIdentifier("setauto_addcondition");
    // An icon: a screen reader names the list it adds to.
    addButton()->setAccessibilityLabel(jv_localized("jv_accessibility_add_condition"));
    contentView()->addSubview(matchTypeLabel());
    contentView()->addSubview(arrowImage());
    // The text takes touches 10 points above, below and after it; the small
    // arrow, 15 above and below and 10 to each side.
    m_matchTypeArea = std::make_shared<UIControl>();
    setJv_hitExtend(*m_matchTypeArea, { 10, 0, 10, 10 });
    m_matchTypeArea->setAccessibilityIdentifier("setauto_changecondition");
    m_arrowArea = std::make_shared<UIControl>();
    // The arrow is drawn at 6 by 5 points, too small to hit; with these margins it answers in an
    // area of 26 by 35.
    setJv_hitExtend(*m_arrowArea, { 15, 10, 15, 10 });
    m_arrowArea->setAccessibilityIdentifier("setauto_changecondition_arrow_area");
    // Both areas lead to the same choice, so the text and its arrow act as one control.
    for (const auto& area : { m_matchTypeArea, m_arrowArea }) {
        // The row owns the areas, which hold this target: the row outlives them.
        area->addTarget([this](UIControl&) { clickSwithType(); }, UIControlEventTouchUpInside);
        contentView()->addSubview(area);
    }
}

void JVSceneAddConditionTableViewCell::cellWillAppear()
{
    matchTypeLabel()->setText(item() ? item()->customData()["add_title"].stringValue() : std::string());
    // The labels are copied from the text just set, so this must follow the line that sets it.
    m_matchTypeArea->setAccessibilityLabel(matchTypeLabel()->text());
    m_arrowArea->setAccessibilityLabel(matchTypeLabel()->text());
    auto rule = headRule();
    // Decided anew at each appearance, so the line goes once the last condition has been removed.
    if (rule && !rule->conditions.empty())
        contentView()->addSubview(bottomLine());
    else
        bottomLine()->removeFromSuperview();
    setCornerRadius();
    const bool manual = hasManualCondition();
    // The button is dimmed but not disabled: the tap must still reach clickAddButton(), which
    // tells the user why nothing can be added.
    addButton()->setAlpha(manual ? 0.4 : 1.0);
    for (UIView* view : { static_cast<UIView*>(matchTypeLabel().get()), static_cast<UIView*>(arrowImage().get()),
             static_cast<UIView*>(m_matchTypeArea.get()), static_cast<UIView*>(m_arrowArea.get()) })
        view->setHidden(manual);
    // The title's height in the row and the arrow's place depend on the state and text just read.
    setNeedsLayout();
}

void JVSceneAddConditionTableViewCell::layoutSubviews()
{
    // The base runs first because the button's frame is read below. The title frame it sets is
    // then replaced, as this head keeps room for a second line of text.
    JVSceneSectionHeadCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double titleRight = addButton()->frame().origin.x - 6;
    // Lower in a scene run by a tap, which shows no match type under it.
    titleLabel()->setFrame(CGRect::make(kTitleLeft, hasManualCondition() ? 24 : 16, std::max(0.0, titleRight - kTitleLeft), 24));
    // The arrow after the match type keeps 6 points before the add button.
    CGRect text = CGRect::make(kTitleLeft, b.size.height - 15 - 15, std::max(0.0, titleRight - kTitleLeft - 5 - 6), 15);
    matchTypeLabel()->setFrame(text);
    // The measured width is capped at the room available, so a long text cannot push the arrow
    // under the button. In a 343-point row the room is 259 (290 - 20 - 5 - 6); a text 100 wide
    // puts the arrow at 125, and a text filling the room ends the arrow at 290.
    const double textWidth = std::min(matchTypeLabel()->sizeThatFits({ text.size.width, text.size.height }).width, text.size.width);
    arrowImage()->setFrame(CGRect::make(text.origin.x + textWidth + 5, text.midY() - 2.5, 6, 5));
    m_matchTypeArea->setFrame(CGRect::make(text.origin.x, text.origin.y, textWidth, text.size.height));
    // The touch areas take the frames of what is drawn; their extra reach comes from the margins
    // set in initView().
    m_arrowArea->setFrame(arrowImage()->frame());
}

void JVSceneAddConditionTableViewCell::clickAddButton()
{
    // A scene run by a tap takes no other condition: it only says so.
    if (hasManualCondition()) {
        // Returns before the add flow, so the rule stays as it is.
        JVProgressHUD::showSimpleMessage(jv_localized("scene_maunal_execute_not_add_condition"), nullptr);
        return;
    }
    JVSceneAddActionUtil::sharedInstance()->autoConditionWithItem(addItem(item().get()));
}

// The condition is checked again at the tap, although cellWillAppear() hides the areas for such a
// scene: the rule may have changed since then.
void JVSceneAddConditionTableViewCell::clickSwithType()
{
    if (!hasManualCondition())
        JVSceneAddActionUtil::sharedInstance()->conditionSwitch();
}

// Switches both areas together, as either alone would still open the choice. Neither the look nor
// the add button changes.
void JVSceneAddConditionTableViewCell::setMatchTypeEnabled(bool enabled)
{
    m_matchTypeArea->setUserInteractionEnabled(enabled);
    m_arrowArea->setUserInteractionEnabled(enabled);
}

// The title is left to cellWillAppear(), because its words depend on the type of the scene.
void JVSceneAddActionTableViewCell::initView()
{
    JVSceneSectionHeadCell::initView();
    addButton()->setAccessibilityIdentifier("setscene_adddevice");
    addButton()->setAccessibilityLabel(jv_localized("jv_accessibility_add_action"));
}

void JVSceneAddActionTableViewCell::cellWillAppear()
{
    auto rule = headRule();
    // The same rule as in the condition head, here for the actions: no rule or no actions means no
    // line.
    if (rule && !rule->actions.empty())
        contentView()->addSubview(bottomLine());
    else
        bottomLine()->removeFromSuperview();
    setCornerRadius();
    // A panel-bound local scene only runs at a tap: its head says so.
    titleLabel()->setText(
        jv_localized(JVSceneEditManager::sharedInstance()->sceneType() == 1 ? "scene_one_click_execute_actions" : "scene_task"));
    setNeedsLayout();
}

// Passes the item's request on without a check of the rule, unlike the condition head.
void JVSceneAddActionTableViewCell::clickAddButton()
{
    JVSceneAddActionUtil::sharedInstance()->addActionWithItem(addItem(item().get()));
}
