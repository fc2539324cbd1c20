// The settings family's readers of outside input: the version check's
// answer, a user notice, a feedback thread's key (deep links carry it) and
// the store lookup's answer.

#include <string>

#include "features/settings/JVAPPStoreHelper.h"
#include "features/settings/JVAppVersion.h"
#include "features/settings/feedback/JVFeedbackKey.h"
#include "features/settings/privacy/JVUserNoticeEntity.h"
#include "platform/foundation/Value.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int settingsVersionAnswer(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto answer = Value::fromJSON(text);
    // Only a JSON dictionary has its version field read; any other input, such as 1.2.10 or [1],
    // is compared as raw text, so bytes that aren't JSON still reach the comparison.
    std::string offered = answer && answer->isDictionary() ? (*answer)["version"].stringValue() : text;
    // The first half of the offered text stands in for the installed version: 1.2.10 gives 1.2,
    // and a text of one byte or none gives an empty one.
    std::string own = offered.substr(0, offered.size() / 2);
    int forward = JVAppVersion::compare(offered, own);
    int backward = JVAppVersion::compare(own, offered);
    // Swapping the arguments must give the exact negative, not just the opposite sign.
    JV_FUZZ_CHECK(forward == -backward);
    JV_FUZZ_CHECK(JVAppVersion::compare(offered, offered) == 0);
    JV_FUZZ_CHECK(!JVAppVersion::isNewer(offered, offered));
    if (JVAppVersion::isNewer(offered, own))
        JV_FUZZ_CHECK(!JVAppVersion::isNewer(own, offered));
    return 0;
}

int settingsNotice(const std::uint8_t* data, std::size_t size)
{
    auto json = Value::fromJSON(std::string(reinterpret_cast<const char*>(data), size));
    // Text that isn't JSON goes in as a default Value, so the reader runs on that too.
    auto notice = JVUserNoticeEntity::fromResult(json ? *json : Value());
    // Even an empty dictionary counts as a notice.
    JV_FUZZ_CHECK(notice.hasUserNotice == (json && json->isDictionary()));
    if (notice.hasSafeContent()) {
        JV_FUZZ_CHECK(notice.content.size() > 8);
        // Read as unsigned, so UTF-8 bytes from 0x80 up pass; a signed char would make them
        // negative and fail the check.
        for (unsigned char c : notice.content)
            JV_FUZZ_CHECK(c > 0x20 && c != 0x7F);
    }
    return 0;
}

int settingsFeedbackKey(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto key = JVFeedbackKey::parse(text);
    // The first colon needs text before it: 12:3 is a key, :3 and 123 are not. The npos test
    // matters because npos is itself above 0.
    JV_FUZZ_CHECK(key.has_value() == (text.find(':') != std::string::npos && text.find(':') > 0));
    if (key) {
        JV_FUZZ_CHECK(!key->hdId.empty() && key->hdId.find(':') == std::string::npos);
        // A key made from a parsed one reads back to the same thread.
        auto again = JVFeedbackKey::parse(JVFeedbackKey::make(key->hdId, key->hdType));
        JV_FUZZ_CHECK(again && again->hdId == key->hdId && again->hdType == key->hdType);
    }
    (void)JVFeedbackKey::utf16Length(text);
    return 0;
}

int settingsStoreLookup(const std::uint8_t* data, std::size_t size)
{
    auto id = JVAPPStoreHelper::appIdFromLookupAnswer(std::string(reinterpret_cast<const char*>(data), size));
    // Finding no id is a valid outcome; an id of zero or below is not.
    if (id)
        JV_FUZZ_CHECK(*id > 0);
    return 0;
}

} // namespace jvfuzz
