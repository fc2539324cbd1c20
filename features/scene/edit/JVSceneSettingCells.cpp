/*
 * Builds the setting bands of the scene editor: the name with its rename dialog, the home page
 * switch and the valid time. A shared base draws the translucent rounded band and its title, and
 * the rows add their own controls inside it and place them after the base has sized the band. The
 * name and switch rows show the manager's current scene model and write changes back through the
 * manager; the valid time row shows what its item carries. The name row also listens for a
 * notification that opens its dialog, and a saved name is announced by another.
 */
#include "features/scene/edit/JVSceneSettingCells.h"

#include <algorithm>
#include <cmath>

#include "features/scene/edit/JVSceneEditEvents.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewTextField.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneSettingBandCell);
JV_REGISTER_CLASS(JVSceneNameTableViewCell);
JV_REGISTER_CLASS(JVSceneSwitchTableViewCellItem);
JV_REGISTER_CLASS(JVSceneSwitchTableViewCell);
JV_REGISTER_CLASS(JVSceneValidTimeTableViewCellItem);
JV_REGISTER_CLASS(JVSceneValidTimeTableViewCell);

namespace {

// Looked up at each use, never kept. Without a current scene it is null, which the rows show as
// the name prompt or a switch that is off.
std::shared_ptr<JarvoSmartSceneModel> bandRule() { return JVSceneEditManager::sharedInstance()->currentSceneModel(); }

// The arrow takes the last 30 points of a band (22 + 8). Texts that stop 38 points before the edge
// therefore keep 8 points clear of it.
constexpr double kLeft = 20, kArrowInset = 22, kArrowWidth = 8, kArrowHeight = 13;

} // namespace

const std::shared_ptr<UIView>& JVSceneSettingBandCell::backView()
{
    if (!m_back) {
        m_back = std::make_shared<UIView>();
        m_back->setBackgroundColor(JV_HexAlphaColor(0xFFFFFF, 0.5));
        m_back->layer()->setCornerRadius(12);
        // Without clipping, content reaching the corners would show outside the rounded shape.
        m_back->setClipsToBounds(true);
    }
    return m_back;
}

const std::shared_ptr<UILabel>& JVSceneSettingBandCell::titleLabel()
{
    if (!m_title) {
        m_title = std::make_shared<UILabel>();
        m_title->setFont(UIFont::boldSystemFontOfSize(15));
        m_title->setTextColor(JV_HexColor(0x22242C));
    }
    return m_title;
}

void JVSceneSettingBandCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(backView());
    backView()->addSubview(titleLabel());
}

// Sizes the band alone. The rows call this first, then place the title and their own views from
// the band's bounds.
void JVSceneSettingBandCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    backView()->setFrame(contentView()->bounds());
}

// Gives a new view at each call, since a view can sit in one parent only; the rows keep theirs in
// a member.
std::shared_ptr<UIImageView> JVSceneSettingBandCell::makeIndicator()
{
    return std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
}

std::string JVSceneNameTableViewCell::shownName(const std::string& name)
{
    // A rule without a name asks for one.
    return name.empty() ? jv_localized("scene_please_enter_name") : name;
}

// Measures the name with a throwaway label, so the height is known without a cell. Font, line
// count and width must match nameLabel() and layoutSubviews(), or the name is cut or leaves a gap.
// On a 375-point screen the width is 285 (375 - 32 - 20 - 38).
double JVSceneNameTableViewCell::heightForName(const std::string& name)
{
    UILabel label;
    label.setNumberOfLines(0);
    label.setFont(UIFont::systemFontOfSize(15));
    label.setText(shownName(name));
    // The table's insets, the label's and the room kept for the arrow.
    const double width = JV_ScreenWidth() - 32 - kLeft - 38;
    // 38 points lie above the name, 16 below it and 4 are spare. A text 18 high gives 76, one of
    // 36 gives 94; the floor of 72 counts for texts under 14 high.
    return std::max(72.0, label.sizeThatFits({ width, 1e6 }).height + 38 + 4 + 16);
}

double JVSceneNameTableViewCell::cellHeight()
{
    auto rule = bandRule();
    return heightForName(rule ? rule->name : std::string());
}

const std::shared_ptr<UILabel>& JVSceneNameTableViewCell::nameLabel()
{
    if (!m_name) {
        m_name = std::make_shared<UILabel>();
        m_name->setNumberOfLines(0);
        m_name->setFont(UIFont::systemFontOfSize(15));
        m_name->setTextColor(JV_HexColor(0x6D7278));
        m_name->setText(jv_localized("scene_please_enter_name"));
    }
    return m_name;
}

const std::shared_ptr<UIImageView>& JVSceneNameTableViewCell::indicator()
{
    if (!m_indicator)
        m_indicator = makeIndicator();
    return m_indicator;
}

// The observer is a separate object and exists only once initView() has run, hence the check.
JVSceneNameTableViewCell::~JVSceneNameTableViewCell()
{
    if (m_observer)
        NSNotificationCenter::defaultCenter().removeObserver(m_observer.get());
}

void JVSceneNameTableViewCell::initView()
{
    JVSceneSettingBandCell::initView();
    titleLabel()->setText(jv_localized("scene_name"));
    backView()->addSubview(nameLabel());
    backView()->addSubview(indicator());
    // A save that finds no name asks the name row for one.
    std::weak_ptr<JVSceneNameTableViewCell> weak = weakFromThis<JVSceneNameTableViewCell>();
    // A plain object stands as the observer in place of the cell, and the block holds the cell
    // weakly. The registration thus does not keep the row alive, and a notification that arrives
    // after the row is gone does nothing.
    m_observer = std::make_shared<NSObject>();
    NSNotificationCenter::defaultCenter().addObserver(m_observer, kNotificationSceneEditName,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->didSelectRow();
        },
        nullptr, DispatchQueue::main());
}

// A tap and the notification both come through here, so they open the same dialog.
void JVSceneNameTableViewCell::didSelectRow() { showRenameDialog(); }

// Refreshes the text but not the row's height: after a rename to a longer name the table has to
// ask cellHeight() again.
void JVSceneNameTableViewCell::cellWillAppear()
{
    auto rule = bandRule();
    nameLabel()->setText(shownName(rule ? rule->name : std::string()));
    setNeedsLayout();
}

// The name's box is the row's height less 54 (38 + 16). For a measured text of 18 the row is 76
// and the box 22, which holds the text and the 4 spare points.
void JVSceneNameTableViewCell::layoutSubviews()
{
    JVSceneSettingBandCell::layoutSubviews();
    const CGRect b = backView()->bounds();
    titleLabel()->setFrame(CGRect::make(kLeft, 16, std::max(0.0, b.size.width - kLeft - 38), 18));
    // The name wraps under its title as the row's height was measured.
    nameLabel()->setFrame(CGRect::make(kLeft, 38, std::max(0.0, b.size.width - kLeft - 38), std::max(0.0, b.size.height - 38 - 16)));
    indicator()->setFrame(CGRect::make(b.size.width - kArrowInset - kArrowWidth, (b.size.height - kArrowHeight) / 2, kArrowWidth,
        kArrowHeight));
}

void JVSceneNameTableViewCell::showRenameDialog()
{
    // A shared box for the field: the setup block fills it and the save action reads it later. The
    // pointer inside is weak, so the action does not keep the field alive.
    auto field = std::make_shared<std::weak_ptr<JVAlertViewTextField>>();
    auto model = JVSceneEditManager::sharedInstance()->currentSceneModel();
    // Copied now, so the dialog opens with this name even if the model changes meanwhile.
    std::string current = model ? model->name : std::string();
    auto dialog = JVAlertView::initWithTextFieldAndTitle(jv_localized("jv_update_name"), "", 1,
        [field, current](const std::shared_ptr<JVAlertViewTextField>& textField, std::size_t) {
            textField->setAccessibilityIdentifier("scene_name");
            textField->setFont(UIFont::systemFontOfSize(14));
            textField->setClearButtonMode(UITextFieldViewMode::Never);
            textField->setPlaceholder(jv_localized("jv_input_name"));
            textField->setText(current);
            // A made-up name is replaced by the first key, not typed onto.
            textField->setSelectsAllOnBeginEditing(true);
            *field = textField;
        },
        {}, "", [](const JVAlertView::Ptr&, long) {});
    if (!dialog)
        return;
    // The dialog is given the two actions below; a strong pointer to it inside them would form a
    // cycle and keep it alive.
    std::weak_ptr<JVAlertView> weakDialog = dialog;
    auto cancel = JVAlertAction::actionWithTitle_alertAciton(jv_localized("cancel"), [weakDialog] {
        if (auto alert = weakDialog.lock())
            alert->dismissAnimated();
    });
    cancel->setAccessibilityIdentifier("dialog_cancel");
    auto save = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("save"), JV_HexColor(0x000000),
        UIFont::systemFontOfSize_weight(16, UIFontWeight::Semibold), [field, weakDialog] {
            auto textField = field->lock();
            if (!textField)
                return;
            // A name over the limit is said and stays in the field to be mended, not cut.
            if (JVSceneEditManager::isNameTooLong(textField->text())) {
                // Returns before the dismissal, so the dialog stays open with the text as typed.
                JXProgressUtils::showError(jv_localized("jv_scene_name_length_limit"));
                return;
            }
            // The dialog closes before the check for blanks: a name of three spaces shuts it like
            // a cancel, and the old name stays.
            if (auto alert = weakDialog.lock())
                alert->dismissAnimated();
            // Blanks alone would leave the rule without its name.
            if (JVSceneEditManager::boundedName(textField->text()).empty())
                return;
            JVSceneEditManager::sharedInstance()->setName(textField->text());
            // Posted after setName(), so that whoever checks whether the scene can be saved finds
            // the new name.
            NSNotificationCenter::defaultCenter().post(kNotificationSceneCheckCanAutoSave);
        });
    save->setAccessibilityIdentifier("dialog_confirm");
    dialog->addAlertAction(cancel);
    dialog->addAlertAction(save);
    // Save stays off while the field is empty: an empty name is never taken.
    dialog->setDisableButtonIfNoText(true);
    // The dialog must not close by itself, or a name that is too long could not be corrected. Both
    // actions therefore dismiss it themselves.
    dialog->setDismissOnAction(false);
    dialog->show();
    // Counted as the dialog opens, whatever the user then does.
    jv_usageEvent(JVSceneEditManager::sharedInstance()->sceneType() != 0 ? JVSceneEditEvents::kRenameScene : JVSceneEditEvents::kRenameAutomation);
}

// Pairs the row with its cell class and a fixed height; unlike the name row, it has no text that
// wraps.
JVSceneSwitchTableViewCellItem::JVSceneSwitchTableViewCellItem()
{
    setCellClass(JVSceneSwitchTableViewCell::kClassName);
    setHeight(74);
}

const std::shared_ptr<UISwitch>& JVSceneSwitchTableViewCell::swicth()
{
    if (!m_switch) {
        m_switch = std::make_shared<UISwitch>();
        m_switch->setTintColor(JV_HexColor(0xDCDCDC));
        m_switch->setOnTintColor(JV_HexColor(0x00CC99));
        // The white follows the switch's rounded shape.
        m_switch->setBackgroundColor(JV_HexColor(0xFFFFFF));
        // Half of the switch's 31-point height, which makes the ends of the white backing round.
        m_switch->layer()->setCornerRadius(15.5);
        m_switch->setClipsToBounds(true);
        m_switch->setTransform(CGAffineTransform::makeScale(0.75, 0.75));
        m_switch->setAccessibilityIdentifier("setscene_homepage");
        // The row owns the switch, which holds this target: the row outlives it.
        m_switch->addTarget([this](UIControl&) { switchAction(); }, UIControlEventValueChanged);
    }
    return m_switch;
}

void JVSceneSwitchTableViewCell::initView()
{
    JVSceneSettingBandCell::initView();
    titleLabel()->setText(jv_localized("show_first_page"));
    backView()->addSubview(swicth());
}

void JVSceneSwitchTableViewCell::cellWillAppear()
{
    auto rule = bandRule();
    // Set without animation, so a row coming into view does not seem to be switched at that
    // moment. Without a rule the switch is off.
    swicth()->setOn(rule && rule->stickyOnTop, false);
    setNeedsLayout();
}

void JVSceneSwitchTableViewCell::layoutSubviews()
{
    JVSceneSettingBandCell::layoutSubviews();
    const CGRect b = backView()->bounds();
    titleLabel()->setFrame(CGRect::make(kLeft, 0, std::max(0.0, b.size.width - kLeft - 70), b.size.height));
    // Scaled about its centre: its right edge 12 points in.
    swicth()->setFrame(CGRect::make(b.size.width - 12 - 51 + 51 * 0.125, (b.size.height - 31) / 2, 51, 31));
}

// Both directions are stored through the manager, but only switching on is counted as a usage
// event.
void JVSceneSwitchTableViewCell::switchAction()
{
    const bool on = swicth()->isOn();
    JVSceneEditManager::sharedInstance()->setStickyOnTop(on);
    if (on)
        jv_usageEvent(JVSceneEditEvents::kShowOnHomePage);
}

JVSceneValidTimeTableViewCellItem::JVSceneValidTimeTableViewCellItem()
{
    setCellClass(JVSceneValidTimeTableViewCell::kClassName);
    setHeight(74);
}

const std::shared_ptr<UILabel>& JVSceneValidTimeTableViewCell::detailLabel()
{
    if (!m_detail) {
        m_detail = std::make_shared<UILabel>();
        m_detail->setFont(UIFont::systemFontOfSize(14));
        m_detail->setTextColor(UIColor::grayColor());
        m_detail->setTextAlignment(NSTextAlignment::Right);
    }
    return m_detail;
}

const std::shared_ptr<UIImageView>& JVSceneValidTimeTableViewCell::indicator()
{
    if (!m_indicator)
        m_indicator = makeIndicator();
    return m_indicator;
}

// The title is a point smaller than in the other bands. Its words come from the item, so none are
// set here.
void JVSceneValidTimeTableViewCell::initView()
{
    JVSceneSettingBandCell::initView();
    titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    backView()->addSubview(detailLabel());
    backView()->addSubview(indicator());
}

void JVSceneValidTimeTableViewCell::cellWillAppear()
{
    // Both texts come ready from the item and not from the rule, so a changed period shows once
    // the item's data is updated and the row appears again.
    const Value data = item() ? item()->customData() : Value();
    titleLabel()->setText(data["title"].stringValue());
    detailLabel()->setText(data["detail"].stringValue());
    setAccessibilityIdentifier("auto_set_time_period");
    setNeedsLayout();
}

// Places from right to left: the arrow, then the title at its natural width, then the period in
// what is left. In a 343-point band the arrow starts at 313 and the texts end at 309; a title
// measured at 80.2 gets 81, and the period gets 208 from 101 on.
void JVSceneValidTimeTableViewCell::layoutSubviews()
{
    JVSceneSettingBandCell::layoutSubviews();
    const CGRect b = backView()->bounds();
    indicator()->setFrame(CGRect::make(b.size.width - kArrowInset - kArrowWidth, (b.size.height - kArrowHeight) / 2, kArrowWidth,
        kArrowHeight));
    // The period gives way before the title and the arrow do.
    const double detailRight = indicator()->frame().origin.x - 4;
    // Rounded up, because a box a fraction narrower than the text would cut it. The cap stops a
    // long title before the arrow, and the period's width then falls to zero.
    const double titleWidth = std::min(std::ceil(titleLabel()->sizeThatFits({ b.size.width, b.size.height }).width),
        std::max(0.0, detailRight - kLeft));
    titleLabel()->setFrame(CGRect::make(kLeft, 0, titleWidth, b.size.height));
    detailLabel()->setFrame(CGRect::make(kLeft + titleWidth, 0, std::max(0.0, detailRight - kLeft - titleWidth), b.size.height));
}
