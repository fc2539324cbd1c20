/*
 * These views take their data through setters, which fill the labels, and compute their frames by
 * hand in layoutSubviews. User actions leave in two ways: the header calls its weakly held
 * delegate, and the on/off row posts a notification. Control handlers that need a weak reference
 * to their own view are attached during layout rather than in the constructor, behind a guard
 * because layout runs more than once.
 */
#include "features/group/linkage/bind/JVDeviceBindCells.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVDeviceBindTableViewHeader);
JV_REGISTER_CLASS(JVDeviceBindListCell);
JV_REGISTER_CLASS(JVDeviceBindEmptyActionCell);
JV_REGISTER_CLASS(JVDeviceBindSwitchCell);
JV_REGISTER_CLASS(JVDeviceBindTableFootView);

namespace {

// Counts UTF-8 code points by skipping continuation bytes, whose top two bits are 10. "Añ" is the
// bytes 41 C3 B1: 41 and C3 count, B1 does not, giving 2. A symbol made of several code points
// counts as several.
std::size_t nameCharacters(const std::string& s)
{
    return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::shared_ptr<UILabel> bindLabel(double size, std::uint32_t colour, bool bold = false)
{
    auto l = std::make_shared<UILabel>();
    l->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    l->setTextColor(UIColor::colorWithHex(colour));
    return l;
}

} // namespace

// Header.

JVDeviceBindTableViewHeader::JVDeviceBindTableViewHeader(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(8);
    // Rounds the top two corners; JVDeviceBindTableFootView rounds the bottom two with the same
    // radius, so header, rows and foot look like one card.
    layer()->setMaskedCorners(kCALayerMinXMinYCorner | kCALayerMaxXMinYCorner);
    layer()->setMasksToBounds(true);
    m_groupNameLabel = bindLabel(14, 0x22242C, true);
    m_groupNameLabel->setAccessibilityIdentifier("device_bind_group_name");
    addSubview(m_groupNameLabel);
}

void JVDeviceBindTableViewHeader::build()
{
    // layoutSubviews calls this on every pass; without the guard each pass would add another pair
    // of buttons.
    if (m_editGroupNameBtn)
        return;
    // The buttons belong to this view and hold these handlers, so a strong reference here would
    // form a cycle and keep the view alive. sharedFromThis also needs a view already owned by a
    // shared_ptr, which is not so inside the constructor.
    std::weak_ptr<JVDeviceBindTableViewHeader> weak = sharedFromThis<JVDeviceBindTableViewHeader>();
    m_editGroupNameBtn = std::make_shared<JVDeviceBindButton>();
    m_editGroupNameBtn->setImage(UIImage::imageNamed("JVDeviceSyncModule.bundle/jv_device_bind_edit"), UIControlStateNormal);
    m_editGroupNameBtn->setAccessibilityIdentifier("device_bind_rename");
    m_editGroupNameBtn->setAccessibilityLabel(jv_localized("rename"));
    m_editGroupNameBtn->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->editBtnAction(); }, UIControlEventTouchUpInside);
    addSubview(m_editGroupNameBtn);
    m_addDeviceAssociateBtn = std::make_shared<JVDeviceBindButton>();
    m_addDeviceAssociateBtn->setImage(UIImage::imageNamed("JVDeviceSyncModule.bundle/jv_device_bind_add"), UIControlStateNormal);
    m_addDeviceAssociateBtn->setAccessibilityIdentifier("device_bind_add");
    m_addDeviceAssociateBtn->setAccessibilityLabel(jv_localized("add"));
    m_addDeviceAssociateBtn->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->addBtnAction(); }, UIControlEventTouchUpInside);
    addSubview(m_addDeviceAssociateBtn);
}

void JVDeviceBindTableViewHeader::setGroupName(const std::string& name)
{
    // The bare name is kept apart from the label's text, which has a localized prefix, so that the
    // rename field and groupName() give the name without it.
    m_groupName = name;
    m_groupNameLabel->setText(jv_localized("jv_device_bind_multi_control") + name);
    setNeedsLayout();
}

void JVDeviceBindTableViewHeader::layoutSubviews()
{
    UIView::layoutSubviews();
    build();
    const double width = bounds().size.width;
    // The 87 points taken off leave room for the margin and both buttons. At width 343 the name
    // gets at most 256: the edit button then spans 277 to 297 and the add button starts at 303. A
    // shorter name of 100 draws the edit button in to 121, right behind the text.
    CGSize fit = m_groupNameLabel->sizeThatFits({ width - 16 - 46 - 25, 20 });
    const double nameWidth = std::min(fit.width, width - 16 - 46 - 25);
    m_groupNameLabel->setFrame(CGRect::make(16, 16, nameWidth, 20));
    const double midY = 26;
    m_editGroupNameBtn->setFrame(CGRect::make(16 + nameWidth + 5, midY - 12.5, 20, 25));
    m_addDeviceAssociateBtn->setFrame(CGRect::make(width - 16 - 24, midY - 12, 24, 24));
}

// The limit is in characters, not bytes, so fifteen Chinese characters fit although they take 45
// bytes. An empty name is refused.
bool JVDeviceBindTableViewHeader::nameFits(const std::string& text)
{
    const std::size_t n = nameCharacters(text);
    return n >= 1 && n <= kNameLimit;
}

void JVDeviceBindTableViewHeader::addBtnAction()
{
    if (auto delegate = m_delegate.lock())
        delegate->addAction();
}

void JVDeviceBindTableViewHeader::editBtnAction()
{
    auto delegate = m_delegate.lock();
    // A missing delegate is treated like a missing group: the tip is shown and no alert is built.
    if (!delegate || !delegate->mcGroupExitDevice()) {
        JXProgressUtils::showError(jv_localized("jv_device_add_link_device_tip"));
        return;
    }
    auto alert = UIAlertController::alertControllerWithTitle(jv_localized("jv_device_bind_multi_control_group_name"), std::nullopt,
        UIAlertControllerStyle::Alert);
    std::weak_ptr<JVDeviceBindTableViewHeader> weak = sharedFromThis<JVDeviceBindTableViewHeader>();
    const std::string current = m_groupName;
    // The name is copied into the handler, so the field starts with the name as it was when the
    // button was tapped.
    alert->addTextFieldWithConfigurationHandler([weak, current](UITextField& field) {
        field.setPlaceholder(jv_localized("jv_device_mutil_name_limit"));
        field.setText(current);
        field.setAccessibilityIdentifier("device_bind_name_field");
        field.addTarget([weak](UIControl& control) {
            auto self = weak.lock();
            auto* text = dynamic_cast<UITextField*>(&control);
            // m_saveAction is looked up at each edit, not when the field is configured, because
            // the action is created further down. Each edit switches Save on or off: 15 characters
            // leave it enabled, a 16th or an emptied field disables it.
            if (self && text && self->m_saveAction)
                self->m_saveAction->setEnabled(nameFits(text->text()));
        }, UIControlEventEditingChanged);
    });
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("cancel"), UIAlertActionStyle::Cancel, nullptr));
    // The alert owns the action and the action owns its handler, so a strong reference to the
    // alert in the handler would keep all of them alive.
    std::weak_ptr<UIAlertController> weakAlert = alert;
    m_saveAction = UIAlertAction::actionWithTitle(jv_localized("save"), UIAlertActionStyle::Default, [weak, weakAlert](UIAlertAction&) {
        auto self = weak.lock();
        auto shown = weakAlert.lock();
        if (!self || !shown || shown->textFields().empty())
            return;
        // The header drops its hold on the action once it has been used; after Cancel the action
        // stays held until the next rename replaces it.
        self->m_saveAction.reset();
        // The new name is stored and shown before the delegate is called, so a delegate that reads
        // groupName() gets the new one. The header itself saves it nowhere else.
        self->setGroupName(shown->textFields().front()->text());
        if (auto delegate = self->m_delegate.lock())
            delegate->changeMultiControlGroupNameComplete();
    });
    alert->addAction(m_saveAction);
    if (auto top = JV_TopViewController())
        top->presentViewController(alert, true);
}

// Member row.

JVDeviceBindListCell::JVDeviceBindListCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_icon = std::make_shared<UIImageView>();
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_icon->layer()->setCornerRadius(6);
    m_icon->layer()->setMasksToBounds(true);
    // Stands in as the picture until setListModel asks for the one at the model's URL.
    m_icon->setImage(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_empty_item"));
    contentView()->addSubview(m_icon);
    m_title = bindLabel(16, 0x22242C);
    contentView()->addSubview(m_title);
    m_room = bindLabel(13, 0xA2A3AA);
    contentView()->addSubview(m_room);
    m_key = bindLabel(16, 0x81828B);
    m_key->setTextAlignment(NSTextAlignment::Right);
    contentView()->addSubview(m_key);
}

void JVDeviceBindListCell::setListModel(const JVDeviceBindListModel& model)
{
    // The model is kept because layoutSubviews needs to know whether there is a room name. Since
    // cells are reused, both outcomes of alpha and hidden are written each time; setting just one
    // would leave the former row's look behind.
    m_model = model;
    contentView()->setAlpha(model.isMainDev ? 0.5 : 1.0);
    jv_setImageWithURL(m_icon, model.iconURL);
    m_title->setText(model.deviceName);
    m_room->setHidden(model.roomName.empty());
    m_room->setText(model.roomName);
    m_key->setText(JVDeviceBindKeys::shortened(model.dpName, 6));
    setNeedsLayout();
}

void JVDeviceBindListCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double mid = b.size.height / 2;
    // With a room name, title and room move 10 points up and down from the middle; without one the
    // title is centred. In a row 72 high the title spans 15 to 37 and the room 37 to 55; alone,
    // the title spans 25 to 47.
    const double v = m_model.roomName.empty() ? 0 : 10;
    m_icon->setFrame(CGRect::make(16, mid - 24, 48, 48));
    CGSize keySize = m_key->sizeThatFits({ b.size.width, 22 });
    m_key->setFrame(CGRect::make(b.size.width - 16 - keySize.width, mid - 11, keySize.width, 22));
    const double left = 16 + 48 + 12;
    // The key is measured first and the title gets what is left, with an 18 point gap. At width
    // 375 and a key 40 wide that is 375 - 16 - 40 - 18 - 76 = 225. The lower bound of 0 keeps a
    // narrow cell, or one not yet sized, from giving a negative width.
    const double titleWidth = std::max(0.0, b.size.width - 16 - keySize.width - 18 - left);
    m_title->setFrame(CGRect::make(left, mid - v - 11, titleWidth, 22));
    m_room->setFrame(CGRect::make(left, mid + v - 9, titleWidth, 18));
}

// Empty action row.

JVDeviceBindEmptyActionCell::JVDeviceBindEmptyActionCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::whiteColor());
    m_background = std::make_shared<UIImageView>();
    m_background->setContentMode(UIViewContentMode::ScaleAspectFit);
    const double width = JV_ScreenWidth();
    // One picture serves a screen exactly 375 wide, another the narrower ones such as 320, a third
    // the wider ones such as 414. The choice is made once, at construction, and does not follow a
    // later change of width.
    m_background->setImage(UIImage::imageNamed(width < 375 ? "JVSmartSceneModule.bundle/scene/jv_scene_action_empty_small"
            : width > 375                                  ? "JVSmartSceneModule.bundle/scene/jv_scene_action_empty_plus"
                                                           : "JVSmartSceneModule.bundle/images/jv_scene_action_empty"));
    contentView()->addSubview(m_background);
    m_centerLabel = bindLabel(13, 0xA2A3AA);
    m_centerLabel->setTextAlignment(NSTextAlignment::Center);
    m_centerLabel->setNumberOfLines(2);
    m_centerLabel->setText(jv_localized("jv_device_bind_add_associated"));
    contentView()->addSubview(m_centerLabel);
    setAccessibilityIdentifier("device_bind_add_associated");
}

void JVDeviceBindEmptyActionCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    m_background->setFrame(CGRect::make(16, 0, std::max(0.0, b.size.width - 32), b.size.height));
    // The label's centre sits 3 points below the middle of the row.
    m_centerLabel->setFrame(CGRect::make(20, b.size.height / 2 + 3 - 10, std::max(0.0, b.size.width - 40), 20));
}

// On/off row.

JVDeviceBindSwitchCell::JVDeviceBindSwitchCell()
    : UITableViewCell(UITableViewCellStyle::Default, kIdentifier)
{
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_back = std::make_shared<UIView>();
    m_back->setBackgroundColor(UIColor::whiteColor());
    m_back->layer()->setCornerRadius(8);
    contentView()->addSubview(m_back);
    m_title = bindLabel(14, 0x22242C, true);
    m_title->setText(jv_localized("jv_device_bind_open_associated"));
    m_back->addSubview(m_title);
    m_switch = std::make_shared<UISwitch>();
    m_switch->setOnTintColor(UIColor::colorWithHex(0xFFB100));
    m_switch->setOn(true);
    m_switch->setAccessibilityIdentifier("setscene_homepage");
    // The switch is drawn at three quarters of its size, which is why the layout places it by its
    // centre: in UIKit a view's frame must not be relied on while its transform is not the
    // identity.
    m_switch->setTransform(CGAffineTransform::makeScale(0.75, 0.75));
    m_back->addSubview(m_switch);
}

void JVDeviceBindSwitchCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    m_back->setFrame(b);
    m_title->setFrame(CGRect::make(16, b.size.height / 2 - 10, std::max(0.0, b.size.width - 86), 20));
    // 51 is the unscaled switch width, so the drawn one is 38.25 wide and its right edge lies 12
    // from the row's. At width 343 the centre is 343 - 12 - 19.125 = 311.875.
    m_switch->setCenter({ b.size.width - 12 - 51 * 0.75 / 2, b.size.height / 2 });
    // The handler is attached once, at the first layout; attached on every pass, one flip would
    // post several notifications.
    if (!m_targetSet) {
        m_targetSet = true;
        std::weak_ptr<JVDeviceBindSwitchCell> weak = sharedFromThis<JVDeviceBindSwitchCell>();
        m_switch->addTarget([weak](UIControl&) { if (auto self = weak.lock()) self->switchAction(); }, UIControlEventValueChanged);
    }
}

void JVDeviceBindSwitchCell::setIsEnable(bool enable)
{
    m_switch->setOn(enable);
}

void JVDeviceBindSwitchCell::switchAction()
{
    if (!m_exists) {
        JXProgressUtils::showError(jv_localized("jv_device_add_link_device_tip"));
        return;
    }
    // The switch has already flipped when this runs, so isOn() is the state the user asks for. The
    // row changes no group itself; that is left to whoever observes the notification.
    NSNotificationCenter::defaultCenter().post(kNotificationMultiControlGroupStatusChanged,
        JVNotificationPayload::make(Value::dict({ { "enable", m_switch->isOn() } })));
}

JVDeviceBindTableFootView::JVDeviceBindTableFootView()
{
    setBackgroundColor(UIColor::whiteColor());
    layer()->setCornerRadius(8);
    layer()->setMaskedCorners(kCALayerMinXMaxYCorner | kCALayerMaxXMaxYCorner);
    layer()->setMasksToBounds(true);
}
