#pragma once
// JarvoSmartCameraSwitchWifiInput: what the Wi-Fi switch pages check and
// show: the network name and password rules (lengths in UTF-16 code units:
// a password of 8 to 58, a name of at most 32; an empty password only
// after the user confirmed it, and then nothing else is checked), the
// signal as text and its icon.
//
// Thread-safety: stateless.

#include <cstdint>
#include <string>

class JarvoSmartCameraSwitchWifiInput {
public:
    enum class Check {
        Ok,
        NameMissing,
        // Ask the user whether to join without a password.
        PasswordEmpty,
        PasswordShort,
        PasswordLong,
        NameLong,
    };
    static constexpr std::size_t kPasswordMin = 8;
    static constexpr std::size_t kPasswordMax = 58;
    static constexpr std::size_t kNameMax = 32;

    // `emptyConfirmed`: the user chose to join without a password.
    static Check check(const std::string& ssid, const std::string& password, bool emptyConfirmed = false);
    static std::size_t utf16Length(const std::string& text);
    // "88%" for 1 and above, "-60db" for 0 and below.
    static std::string signalText(std::int64_t signal);
    // The icon name by strength and theme (1 light; the "_white" icons on dark).
    static std::string signalIcon(std::int64_t signal, std::uint64_t theme);
};
