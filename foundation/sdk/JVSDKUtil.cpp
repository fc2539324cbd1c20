/*
 * A set of independent, stateless helpers: text and byte conversions, the kind of running program,
 * and network and country lookups. The program-kind checks all derive from the extension
 * identifier in the main bundle's info dictionary, and the Wi-Fi getters each fetch the network
 * information anew and pick one field from it.
 */
#include "foundation/sdk/JVSDKUtil.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "foundation/helpers/JVTextScan.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/WifiInfo.h"

namespace {

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty part. The
// parts are views into the text, which must outlive them.
std::vector<std::string_view> splitAtDots(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

} // namespace

std::uint32_t JVSDKUtil::jvsdk_getIntValueByHex(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    // The prefix counts only when a hex digit follows it. "0x1F" skips two characters and gives
    // 31, while "0xZ" is read from its "0", stops at the "x" and gives 0. The length test comes
    // first so that text[i + 2] stays in range.
    const bool prefixed = i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
    if (prefixed && jvtext::hexDigitValue(text[i + 2]) >= 0)
        i += 2;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = jvtext::hexDigitValue(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + std::uint64_t(digit);
        // Checking after each digit keeps the value within 32 bits before the next multiplication,
        // so the 64-bit sum itself can't overflow however long the text is.
        if (value > std::numeric_limits<std::uint32_t>::max())
            return std::numeric_limits<std::uint32_t>::max();
    }
    return std::uint32_t(value);
}

Bytes& JVSDKUtil::jvsdk_xorEncodeData(Bytes& data, const Bytes& keyData)
{
    // Running this twice with the same key restores the data, since XOR undoes itself.
    const std::size_t n = std::min(data.size(), keyData.size());
    for (std::size_t i = 0; i < n; ++i)
        data[i] ^= keyData[i];
    return data;
}

bool JVSDKUtil::jvsdk_compareVesionWithDeviceVersion(std::optional<std::string_view> deviceVersion,
    std::optional<std::string_view> appVersion)
{
    if (!deviceVersion || deviceVersion->empty() || !appVersion)
        return false;
    const auto device = splitAtDots(*deviceVersion);
    const auto reference = splitAtDots(*appVersion);
    const std::size_t n = std::min(device.size(), reference.size());
    // The first differing part decides, compared as numbers: "1.10" against "1.9.9" passes 1 = 1,
    // then 10 > 9 gives true. Extra parts don't count, so "1.2.1" against "1.2" ends the loop
    // undecided and returns false.
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t d = jvtext::leadingInt64(device[i]);
        const std::int64_t r = jvtext::leadingInt64(reference[i]);
        if (d != r)
            return r < d;
    }
    return false;
}

std::string JVSDKUtil::jvsdk_currentExtensionString()
{
    const auto main = NSBundle::mainBundle();
    if (!main)
        return {};
    const Value& extension = main->infoDictionary()["NSExtension"];
    if (const auto* identifier = extension["NSExtensionPointIdentifier"].asString())
        return *identifier;
    return {};
}

// A missing main bundle or a missing identifier also counts as the host app.
bool JVSDKUtil::jvsdk_isHostApp()
{
    return jvsdk_currentExtensionString().empty();
}

bool JVSDKUtil::jvsdk_isWatchKitExtension()
{
    return jvsdk_currentExtensionString() == "com.apple.watchkit";
}

// Defined as whatever the other two checks leave over, so for a given identifier exactly one of
// the three is true.
bool JVSDKUtil::jvsdk_isAppExtension()
{
    return !jvsdk_isHostApp() && !jvsdk_isWatchKitExtension();
}

Value JVSDKUtil::fetchSSIDInfo()
{
    return WifiInfo::currentNetworkInfo();
}

std::optional<std::string> JVSDKUtil::jvsdk_currentWifiSSID()
{
    const Value info = fetchSSIDInfo();
    const std::string* ssid = info["SSID"].asString();
    const std::string* bssid = info["BSSID"].asString();
    // An all-zero BSSID discards the name too, but a missing BSSID does not.
    if (!ssid || (bssid && *bssid == "00:00:00:00:00:00"))
        return std::nullopt;
    return *ssid;
}

std::optional<std::string> JVSDKUtil::jvsdk_currentWifiBSSID()
{
    const Value info = fetchSSIDInfo();
    if (const std::string* bssid = info["BSSID"].asString())
        return *bssid;
    return std::nullopt;
}

std::optional<std::string> JVSDKUtil::jvsdk_getISOcountryCode()
{
    return JV_ISOCountryCode();
}
