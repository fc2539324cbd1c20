/*
 * Holds the built-in cloud endpoints as compile-time rows and picks one by environment, then by
 * region. Callers get a copy of a row whose views point at string literals, so they stay valid for
 * the life of the process.
 */
#include "sdk/base/env/JVEndpointTable.h"

namespace {

// The daily speech endpoint is the prepare one of "AY", as the cloud runs a
// single speech test service.
constexpr JVEndpointTable::Row kDaily {
    "https://a1-daily.kalvorsmart.com/api.json",
    "https://voice-cn-pre.kalvorsmart.com",
    "m1-daily.kalvorsmart.com",
    "m1-daily.kalvorsmart.com",
    "",
};

// Rows are initialised by position: API URL, speech URL, app broker, gateway broker, media broker.
// Reordering the fields of Row would silently swap hosts here, since they all share one type.
constexpr JVEndpointTable::Row kPrepareAY { "https://a1-cn-pre.kalvorsmart.com/api.json",
    "https://voice-cn-pre.kalvorsmart.com", "m1-cn-pre.kalvorsmart.com", "mq-cn-pre.kalvorsmart.com", "" };
constexpr JVEndpointTable::Row kPrepareAZ { "https://a1-us-pre.kalvorsmart.com/api.json",
    "https://voice-us-pre.kalvorsmart.com", "m1-us-pre.kalvorsmart.com", "mq-us-pre.kalvorsmart.com", "" };
constexpr JVEndpointTable::Row kPrepareEU { "https://a1-eu-pre.kalvorsmart.com/api.json",
    "https://voice-eu-pre.kalvorsmart.com", "m1-eu-pre.kalvorsmart.com", "mq-eu-pre.kalvorsmart.com", "" };

constexpr JVEndpointTable::Row kReleaseAY { "https://a1-cn.kalvorsmart.com/api.json", "https://voice-cn.kalvorsmart.com",
    "m1-cn.kalvorsmart.com", "mq-cn.kalvorsmart.com", "mqd-cn.kalvorsmart.com" };
constexpr JVEndpointTable::Row kReleaseAZ { "https://a1-us.kalvorsmart.com/api.json", "https://voice-us.kalvorsmart.com",
    "m1-us.kalvorsmart.com", "mq-us.kalvorsmart.com", "mqd-us.kalvorsmart.com" };
constexpr JVEndpointTable::Row kReleaseEU { "https://a1-eu.kalvorsmart.com/api.json", "https://voice-eu.kalvorsmart.com",
    "m1-eu.kalvorsmart.com", "mq-eu.kalvorsmart.com", "mqd-eu.kalvorsmart.com" };

} // namespace

std::optional<JVEndpointTable::Row> JVEndpointTable::row(Environment environment, std::string_view regionCode)
{
    // Answered before the region is looked at, so callers may pass an empty region for daily and
    // rely on getting a row.
    if (environment == Environment::Daily)
        return kDaily;
    const bool release = environment == Environment::Release;
    // The match is exact and case-sensitive: "EU" finds a row, while "eu" or an empty region falls
    // through to nullopt.
    if (regionCode == "AY")
        return release ? kReleaseAY : kPrepareAY;
    if (regionCode == "AZ")
        return release ? kReleaseAZ : kPrepareAZ;
    if (regionCode == "EU")
        return release ? kReleaseEU : kPrepareEU;
    return std::nullopt;
}

std::string_view JVEndpointTable::defaultSpeechUrl()
{
    return kReleaseAY.speechUrl;
}
