#include "features/settings/feedback/JVFeedbackKey.h"

#include <algorithm>
#include <limits>

#include "foundation/sdk/NSErrorJVSDK.h"

std::optional<JVFeedbackKey> JVFeedbackKey::parse(std::string_view key)
{
    std::size_t colon = key.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    std::string_view rest = key.substr(colon + 1);
    std::string_view type = rest.substr(0, rest.find(':'));
    std::size_t at = 0;
    while (at < type.size() && (type[at] == ' ' || type[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < type.size() && (type[at] == '-' || type[at] == '+'))
        negative = type[at++] == '-';
    std::int64_t number = 0;
    for (; at < type.size() && type[at] >= '0' && type[at] <= '9'; ++at) {
        number = number * 10 + (type[at] - '0');
        if (number > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            break;
    }
    if (negative)
        number = -number;
    number = std::clamp<std::int64_t>(number, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return JVFeedbackKey { std::string(key.substr(0, colon)), std::int32_t(number) };
}

NSError JVFeedbackKey::invalidKeyError(std::string_view key)
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon,
        "\"" + std::string(key.substr(0, 64)) + "\" names no feedback thread: a key is the subject, \":\" and the topic");
}

std::string JVFeedbackKey::make(const std::string& hdId, std::int64_t hdType) { return hdId + ":" + std::to_string(hdType); }

std::size_t JVFeedbackKey::utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}
