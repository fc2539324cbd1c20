/*
 * Packs the fields of an analytics event into a dictionary and posts it as a notification, so
 * callers never touch the listener. Plain events share one notification name, while the steps of a
 * timed event get a name chosen by their track type. Event ids are made separately: the caller
 * creates one and passes it along with each step it wants tied together.
 */
#include "foundation/sdk/JVSDKLogUtils.h"

#include <openssl/rand.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/sdk/JVSDKNotification.h"
#include "platform/foundation/Dispatch.h"

namespace {

constexpr std::string_view kIdentifierCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::uint32_t secureRandom32()
{
    std::uint32_t value = 0;
    // RAND_bytes reports success only as 1, so 0 and -1 both fall through to the other generator.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) == 1)
        return value;
    // The kernel's generator, should OpenSSL's ever fail to seed.
    return std::random_device {}();
}

// The characters of a UTF-8 text, each as its own UTF-8 run.
std::vector<std::string_view> characters(std::string_view text)
{
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80. For
        // "é" (C3 A9), A9 joins C3 in one run of two bytes. Because n starts at 1, even a stray
        // continuation byte forms a run and the loop moves on.
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

void post(const char* name, Value userInfo)
{
    JVSDKNotification::jvsdk_postNotificationName_object_userInfo(name, nullptr, std::move(userInfo));
}

} // namespace

void JVSDKLogUtils::jvsdk_eventWithType_attribute(const std::string& eventType, const Value& attributes)
{
    post(JarvoSmartAPMEventNotification, Value::dict({ { "event", eventType }, { "attributes", attributes } }));
}

void JVSDKLogUtils::jvsdk_eventWithType_attribute_identifier(const std::string& eventType, const Value& attributes,
    const Value& identifier)
{
    // The id travels under "eventId" here, whereas timed steps carry theirs under "identifier"; a
    // listener has to read the key that belongs to the notification.
    post(JarvoSmartAPMEventNotification,
        Value::dict({ { "event", eventType }, { "attributes", attributes }, { "eventId", identifier } }));
}

void JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier(const std::string& eventType,
    const Value& attributes, const Value& infos, std::string_view trackType, const Value& identifier)
{
    const char* name = nullptr;
    if (trackType == "begin")
        name = JarvoSmartAPMBeginEventNotification;
    else if (trackType == "track")
        name = JarvoSmartAPMTrackEventNotification;
    else if (trackType == "end")
        name = JarvoSmartAPMEndEventNotification;
    if (!name)
        return;
    post(name, Value::dict({ { "event", eventType }, { "attributes", attributes }, { "infos", infos },
                   { "identifier", identifier } }));
}

std::string JVSDKLogUtils::jvsdk_eventIdentifiter()
{
    // Reads the installed clock and drops the fraction: 1700000000.9 gives "eid-1700000000-" plus
    // four characters.
    const auto seconds = static_cast<unsigned long>(std::floor(Clock::current().wallNow()));
    return "eid-" + std::to_string(seconds) + "-" + jv_randomStringWithSet(kIdentifierCharacters, 4);
}

std::string JVSDKLogUtils::jv_randomStringWithSet(std::string_view characterSet, std::size_t length)
{
    const auto set = characters(characterSet);
    std::string out;
    // Returning early also keeps the modulo below from dividing by zero.
    if (set.empty())
        return out;
    // Counts characters, not bytes: three draws from the set "é" give six bytes.
    for (std::size_t i = 0; i < length; ++i)
        out += set[secureRandom32() % set.size()];
    return out;
}
