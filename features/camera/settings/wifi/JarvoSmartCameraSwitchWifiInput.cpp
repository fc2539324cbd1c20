#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiInput.h"

std::size_t JarvoSmartCameraSwitchWifiInput::utf16Length(const std::string& text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

JarvoSmartCameraSwitchWifiInput::Check JarvoSmartCameraSwitchWifiInput::check(const std::string& ssid,
    const std::string& password, bool emptyConfirmed)
{
    if (ssid.empty())
        return Check::NameMissing;
    if (password.empty() && !emptyConfirmed)
        return Check::PasswordEmpty;
    if (!password.empty()) {
        std::size_t length = utf16Length(password);
        if (length < kPasswordMin)
            return Check::PasswordShort;
        if (length > kPasswordMax)
            return Check::PasswordLong;
    }
    // A name the camera cannot store is refused on every road.
    if (utf16Length(ssid) > kNameMax)
        return Check::NameLong;
    return Check::Ok;
}

std::string JarvoSmartCameraSwitchWifiInput::signalText(std::int64_t signal)
{
    return std::to_string(signal) + (signal >= 1 ? "%" : "db");
}

std::string JarvoSmartCameraSwitchWifiInput::signalIcon(std::int64_t signal, std::uint64_t theme)
{
    std::string name = signal >= 0 && signal < 40 ? "ipc_wifi_singal_low"
        : signal >= 40 && signal < 80            ? "ipc_wifi_singal_middle"
                                                 : "ipc_wifi_singal_high";
    return theme == 1 ? name : name + "_white";
}
