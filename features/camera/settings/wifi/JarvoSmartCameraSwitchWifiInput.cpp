/*
 * Stateless rules that turn a typed name and password into one verdict, and a signal number into
 * its text and icon name.
 */
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiInput.h"

#include "foundation/helpers/JVTextScan.h"

// Counts code units, not bytes: an emoji outside the basic plane is 4 bytes in UTF-8 but counts as
// 2 here.
std::size_t JarvoSmartCameraSwitchWifiInput::utf16Length(const std::string& text)
{
    return jvtext::toUTF16(text).size();
}

// The first broken rule wins, so a 5-unit password with a 40-unit name gives PasswordShort, and
// NameLong appears only once the password fits.
JarvoSmartCameraSwitchWifiInput::Check JarvoSmartCameraSwitchWifiInput::check(const std::string& ssid,
    const std::string& password, bool emptyConfirmed)
{
    if (ssid.empty())
        return Check::NameMissing;
    // Joining an open network was confirmed by the user: no length counts.
    if (password.empty())
        return emptyConfirmed ? Check::Ok : Check::PasswordEmpty;
    std::size_t length = utf16Length(password);
    if (length < kPasswordMin)
        return Check::PasswordShort;
    if (length > kPasswordMax)
        return Check::PasswordLong;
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
