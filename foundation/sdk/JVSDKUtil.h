#pragma once
// Facts and small conversions the device SDK needs: the current Wi-Fi
// network (for pairing), the country code (for the region), which kind of
// program is running, version comparison, hex numbers and XOR.
//
//   if (auto ssid = JVSDKUtil::jvsdk_currentWifiSSID()) showNetwork(*ssid);
//   JVSDKUtil::jvsdk_compareVesionWithDeviceVersion("1.10", "1.9.9");   // true
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

class JVSDKUtil {
public:
    // The current Wi-Fi network's information ("SSID", "BSSID"), or nil.
    static Value fetchSSIDInfo();
    // nullopt without a network, and when the BSSID reads all zeroes.
    static std::optional<std::string> jvsdk_currentWifiSSID();
    static std::optional<std::string> jvsdk_currentWifiBSSID();

    // A hex number from the start of the text: leading white space and an
    // optional 0x are skipped, scanning stops at the first non-hex
    // character, overflow gives 0xFFFFFFFF, no digits give 0.
    static std::uint32_t jvsdk_getIntValueByHex(std::string_view text);

    // The SIM carrier's country, else the current locale's; upper-case.
    static std::optional<std::string> jvsdk_getISOcountryCode();

    // XORs `data` in place with `keyData`, byte by byte; the key is not
    // repeated, so data bytes past the key's end stay as they are.
    static Bytes& jvsdk_xorEncodeData(Bytes& data, const Bytes& keyData);

    // True when the device version is higher than the reference, comparing
    // the leading integers of the dot-separated parts they both have.
    static bool jvsdk_compareVesionWithDeviceVersion(std::optional<std::string_view> deviceVersion,
        std::optional<std::string_view> appVersion);

    // The extension point identifier of the running program, or "".
    static std::string jvsdk_currentExtensionString();
    static bool jvsdk_isHostApp();
    static bool jvsdk_isWatchKitExtension();
    static bool jvsdk_isAppExtension();
};
