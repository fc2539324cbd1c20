// The quick devices' version text as the cloud records it.

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshActivator.h"

#define QUICK_RUN_LOG(level, ...) JVSDKLog((level), "JarvoSmartHomeKit", __FILE__, __func__, __LINE__, __VA_ARGS__)

std::string JarvoSmartSIGMeshActivator::quickVersionText(const std::string& hexText)
{
    auto bytes = hexDecode(hexText);
    if (!bytes || bytes->empty())
        return hexText;
    std::string text;
    // Each byte stands for one digit, so "3132" becomes "1.2". A byte outside '0' to '9' discards
    // whatever was built so far and hands back the input unchanged, as happens for text that does
    // not decode.
    for (std::uint8_t b : *bytes) {
        if (b < '0' || b > '9')
            return hexText;
        if (!text.empty())
            text.push_back('.');
        text.push_back(char(b));
    }
    return text;
}

