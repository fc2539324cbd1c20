// The publisher's app side: what the cloud tells signed-in apps about
// their homes and their account, sealed for each app that listens.

#include "tools/cloud/CloudPublisher.h"

#include <set>

#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisherEnvelope.h"
#include "tools/cloud/CloudStore.h"

namespace {

constexpr const char* kMakerUserTopicPrefix = "smart";

// Owner or a member whose invitation was accepted, as the broker's rights.
bool hasJoined(const CloudHomeStore& homes, std::int64_t homeId, const std::string& uid)
{
    if (homes.roleOf(homeId, uid) == CloudHomeStore::Role::None)
        return false;
    auto member = homes.memberRecord(homeId, uid);
    return !member || (*member)["dealStatus"].intValue() == 2;
}

} // namespace

std::vector<std::pair<std::string, Bytes>> CloudPublisher::sealForApps(const std::string& channel,
    std::int64_t protocol, const std::string& type, const Value& body, const std::string& devId,
    const std::function<bool(const CloudSession&)>& wanted) const
{
    std::set<std::string> appKeys;
    for (const auto& session : m_store.liveSessions())
        if (wanted(session))
            appKeys.insert(session.appKey);
    CloudPublisherEnvelope::Message message;
    message.direction = CloudPublisherEnvelope::Direction::ToApp;
    message.meta = Value::dict({ { "devId", devId }, { "protocol", protocol }, { "pv", "2.2" },
        { "t", std::int64_t(now()) } });
    if (!type.empty())
        message.meta.set("type", type);
    message.body = body;
    std::vector<std::pair<std::string, Bytes>> sealed;
    for (const auto& appKey : appKeys) {
        auto app = m_store.app(appKey);
        if (!app)
            continue;
        Bytes kApp = CloudCrypto::appKeyMaterial(app->appSecret, app->imageSecret, app->appKey, app->bundleId);
        if (auto bytes = CloudPublisherEnvelope::seal(message, channel, CloudPublisherEnvelope::Key::appMaterial(kApp)))
            sealed.emplace_back(appKey, std::move(*bytes));
    }
    return sealed;
}

std::vector<std::string> CloudPublisher::accountsOfHome(std::int64_t homeId) const
{
    CloudHomeStore homes(m_store);
    std::set<std::string> uids;
    for (const auto& session : m_store.liveSessions())
        if (hasJoined(homes, homeId, session.uid))
            uids.insert(session.uid);
    return { uids.begin(), uids.end() };
}

void CloudPublisher::publishToHome(std::int64_t homeId, std::int64_t protocol, const std::string& type,
    const Value& body, const std::string& devId)
{
    CloudHomeStore homes(m_store);
    std::string channel = std::to_string(homeId);
    auto sealed = sealForApps(channel, protocol, type, body, devId,
        [&](const CloudSession& session) { return hasJoined(homes, homeId, session.uid); });
    for (auto& [appKey, bytes] : sealed)
        publish("m/ug/" + channel, std::move(bytes));
}

void CloudPublisher::publishToGroup(const std::string& groupId, std::int64_t protocol, const Value& body)
{
    // Sealed once, under the group's own key, as the app subscribes the
    // topic; the broker lets only those who may see the group read it.
    auto group = CloudHomeStore(m_store).group(groupId);
    std::string key = group ? (*group)["localKey"].stringValue() : std::string();
    if (key.empty())
        return;
    CloudPublisherEnvelope::Message message;
    message.direction = CloudPublisherEnvelope::Direction::ToApp;
    message.meta = Value::dict({ { "devId", groupId }, { "protocol", protocol }, { "pv", "2.2" },
        { "t", std::int64_t(now()) } });
    message.body = body;
    if (auto bytes = CloudPublisherEnvelope::seal(message, groupId, CloudPublisherEnvelope::Key::localKey(key)))
        publish("m/dg/" + groupId, std::move(*bytes));
}

void CloudPublisher::publishToAccount(const std::string& uid, std::int64_t protocol, const std::string& type,
    const Value& body)
{
    auto account = m_store.account(uid);
    if (!account)
        return;
    // The app listens on one of the two: its maker's prefix or the account's
    // partner identity, which may be empty ("/mb/<uid>", docs/protocols.md
    // 13.1).
    std::vector<std::string> prefixes { kMakerUserTopicPrefix };
    if (account->partnerIdentity != kMakerUserTopicPrefix)
        prefixes.push_back(account->partnerIdentity);
    auto sealed = sealForApps(uid, protocol, type, body, {},
        [&](const CloudSession& session) { return session.uid == uid; });
    for (const auto& prefix : prefixes)
        for (const auto& [appKey, bytes] : sealed)
            publish(prefix + "/mb/" + uid, bytes);
}
