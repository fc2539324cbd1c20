#include "features/pairing/flow/JVWifiFieldWidgets.h"

#include <algorithm>
#include <cmath>

#include "foundation/localization/JVLocalizedCount.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVUsageEvent.h"
#include "platform/foundation/Utf8.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

constexpr const char* kEyeOpen = "DURezadIviverirArovudeVir.bundle/jv_password_open";
constexpr const char* kEyeClosed = "Activator.bundle/jv_password_hidden";

} // namespace

std::shared_ptr<UIButton> jv_wifiPasswordEye(const std::shared_ptr<UITextField>& password, const std::string& identifier)
{
    auto eye = UIButton::buttonWithType(UIButtonType::Custom);
    eye->setImage(UIImage::imageNamed(kEyeOpen), UIControlStateNormal);
    eye->setAccessibilityIdentifier(identifier);
    std::weak_ptr<UITextField> field = password;
    eye->addTarget([field](UIControl& sender) {
        auto target = field.lock();
        if (!target)
            return;
        bool hide = !target->isSecureTextEntry();
        target->setSecureTextEntry(hide);
        static_cast<UIButton&>(sender).setImage(UIImage::imageNamed(hide ? kEyeClosed : kEyeOpen), UIControlStateNormal);
    }, UIControlEventTouchUpInside);
    return eye;
}

std::shared_ptr<UIButton> jv_wifiStepPasswordEye(const std::shared_ptr<UITextField>& password, const std::string& identifier)
{
    auto eye = jv_wifiPasswordEye(password, identifier);
    std::weak_ptr<UITextField> field = password;
    // After the toggle above: the field's mode is already the new one.
    eye->addTarget([field](UIControl&) {
        auto target = field.lock();
        if (!target)
            return;
        if (!target->isSecureTextEntry()) {
            jv_usageEvent(kJVWifiPasswordShownEvent);
            target->setFont(UIFont::systemFontOfSize(17));
            if (auto styled = std::dynamic_pointer_cast<JVActivatorTextField>(target))
                styled->setLabelAttributedPlaceholder(jv_localized("wifi_ssid_hint_password"));
            else
                target->setPlaceholder(jv_localized("wifi_ssid_hint_password"));
        }
        std::string text = target->text();
        target->setText(" ");
        target->setText(text);
    }, UIControlEventTouchUpInside);
    return eye;
}

void jv_wifiFieldIcons(JVActivatorTextField& ssid, JVActivatorTextField& password)
{
    ssid.setLeftIcon(ssid.text().empty() ? "Activator.bundle/jv_wifi_normal" : "Activator.bundle/jv_wifi_selected");
    password.setLeftIcon(password.text().empty() ? "Activator.bundle/jv_password_normal"
                                                 : "Activator.bundle/jv_password_selected");
}

double jv_wifiNameTipLayout(UIView& box, UILabel& label, double width, double passwordTop)
{
    if (box.isHidden())
        return passwordTop;
    double labelHeight = std::ceil(label.sizeThatFits({ std::max(0.0, width - 32 - 20), 1e6 }).height);
    double tipTop = passwordTop - 19 - labelHeight - 20;
    box.setFrame(CGRect::make(16, tipTop, std::max(0.0, width - 32), labelHeight + 20));
    label.setFrame(CGRect::make(10, 10, std::max(0.0, width - 52), labelHeight));
    return tipTop;
}

bool jv_wifiEditFits(const std::string& text, NSRange range, const std::string& replacement, std::size_t limit)
{
    if (replacement.empty())
        return true;
    std::size_t current = utf8CharacterCount(text);
    std::size_t removed = std::min<std::size_t>(range.length, current);
    return current - removed + utf8CharacterCount(replacement) <= limit;
}

void jv_showWifiPasswordLimit(std::size_t limit)
{
    auto count = std::int64_t(limit);
    JVAlertView::initWithTitle(jv_localizedCount("jv_config_dev_pwd_length_over_access", count),
        jv_localizedCount("jv_config_dev_pwd_length_reason", count), JVAlertViewStyle::Alert, { jv_localized("jv_confirm") },
        jv_localized("jv_cancel"), nullptr)
        ->show();
}
