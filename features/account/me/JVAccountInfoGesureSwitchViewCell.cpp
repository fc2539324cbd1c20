/*
 * Builds the settings row that pairs a title with a switch for the gesture lock. The views are
 * made once in initView, placed by layoutSubviews and filled by cellWillAppear, which reads the
 * switch position from JVGesturePasswdService rather than keeping a copy here. A flip by the user
 * comes back through switchAction.
 */
#include "features/account/me/JVAccountInfoGesureSwitchViewCell.h"

#include "features/account/me/JVGesturePasswdService.h"
#include "features/account/me/JVGesturePasswordViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "modulekit/theme/JVTheme.h"

JV_REGISTER_CLASS(JVAccountInfoGesureSwitchViewCell);

namespace {

// Falls back to the given hex colour both when there is no current theme and when the theme
// returns null for this getter.
UIColorPtr lockRowColour(UIColorPtr (JVTheme::*getter)() const, std::uint32_t fallback)
{
    auto theme = JVTheme::theme();
    auto colour = theme ? ((*theme).*getter)() : nullptr;
    return colour ? colour : UIColor::colorWithHex(fallback);
}

} // namespace

void JVAccountInfoGesureSwitchViewCell::initView()
{
    setBackgroundColor(lockRowColour(&JVTheme::list_bg_color, 0xFFFFFF));
    contentView()->setBackgroundColor(UIColor::clearColor());
    auto selected = std::make_shared<UIView>();
    selected->setBackgroundColor(UIColor::colorWithHex(kSelectedBackground));
    setSelectedBackgroundView(selected);
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize(15));
    m_titleLabel->setTextColor(lockRowColour(&JVTheme::list_primary_color, 0x22242C));
    m_gestureSwitch = std::make_shared<UISwitch>();
    m_gestureSwitch->setAccessibilityIdentifier("gesture_password_open");
    // The cell owns the switch and the switch keeps this block, so a strong capture would form a
    // cycle and neither would be freed.
    std::weak_ptr<JVAccountInfoGesureSwitchViewCell> weak = weakFromThis<JVAccountInfoGesureSwitchViewCell>();
    m_gestureSwitch->addTarget(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->switchAction();
        },
        UIControlEventValueChanged);
    setAccessibilityIdentifier("center_gesture");
    contentView()->setAccessibilityIdentifier("center_gesture");
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_gestureSwitch);
}

void JVAccountInfoGesureSwitchViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    CGRect bounds = contentView()->bounds();
    // Offsets are fixed, not derived from the row height. At width 375 the title spans 15 to 290
    // and the switch 309 to 360, leaving 15 on the right.
    m_titleLabel->setFrame({ 15, 16, bounds.size.width - 100, 20 });
    m_gestureSwitch->setFrame({ bounds.size.width - 15 - 51, 9.5, 51, 31 });
}

void JVAccountInfoGesureSwitchViewCell::cellWillAppear()
{
    m_titleLabel->setText(jv_localized("jv_profile_gesture"));
    m_gestureSwitch->setOn(JVGesturePasswdService::enableGesturePasswd());
}

// Turning off stores nothing here: the switch stays visually off until cellWillAppear reads the
// service again.
void JVAccountInfoGesureSwitchViewCell::switchAction()
{
    if (m_gestureSwitch->isOn())
        JVGesturePasswdService::gesturePasswdIsEnable(true);
    else
        JVGesturePasswordViewController::pushWithType(JVGesturePasswordViewController::Mode::TurnOff);
}
