#include "features/pairing/flow/JVWifiFieldWidgets.h"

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

void jv_wifiFieldIcons(JVActivatorTextField& ssid, JVActivatorTextField& password)
{
    ssid.setLeftIcon(ssid.text().empty() ? "Activator.bundle/jv_wifi_normal" : "Activator.bundle/jv_wifi_selected");
    password.setLeftIcon(password.text().empty() ? "Activator.bundle/jv_password_normal"
                                                 : "Activator.bundle/jv_password_selected");
}
