/*
 * Turns each incoming MQTT message into cache updates, cloud refreshes and notifications.
 * handleMessage sorts out data channel, undecoded and misaddressed messages first, then switches
 * on the protocol number; reports of data points and group changes have their own methods. The
 * last part of the topic serves as device, mesh, home or group id, depending on the protocol. Most
 * work is done on the spot, but cloud refreshes finish later in blocks that hold the cloud weakly.
 * Unless a branch clears the fallback flag, the whole message is also posted as a general MQTT
 * notification at the end.
 */
#include "sdk/device/Service/JVMessageHandleService.h"

#include <cstdio>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/device/Service/JVAntiReplayService.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVCommandFilterService.h"
#include "sdk/device/Service/JVDeviceCacheService.h"
#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVHomeCacheTopics.h"
#include "sdk/device/Service/JVNotificationObject.h"

namespace {

constexpr std::string_view kDevicePrefix = "smart/mb/in/";

std::string topicIdOf(std::string_view topic)
{
    // "smart/mb/in/abc" gives "abc"; a topic without a slash is returned whole.
    auto slash = topic.rfind('/');
    return std::string(slash == std::string_view::npos ? topic : topic.substr(slash + 1));
}

void post(const char* name, Value payload)
{
    JVSDKNotification::jvsdk_postNotificationName_object(name, JVNotificationPayload::make(std::move(payload)));
}

// A copy of the body with `key` set to `value` (when missing, if asked).
Value withKey(const Value& body, const char* key, const std::string& value, bool onlyWhenMissing)
{
    Value copy = body;
    if (!onlyWhenMissing || !copy.contains(key))
        copy.set(key, value);
    return copy;
}

std::shared_ptr<JVHomeCacheService> cache()
{
    return JVHomeCacheService::sharedInstance();
}

// The first online child of a gateway with the reported node id.
std::string childWithNodeId(const std::string& cid, const std::string& gwId)
{
    // An offline child is passed over. With no match the result is empty, and callers then keep
    // the id they already had.
    for (const auto& device : cache()->getAllDeviceList())
        if (device->nodeId() == cid && device->isOnline() && device->parentId() == gwId)
            return device->devId();
    return {};
}

} // namespace

std::shared_ptr<JVMessageHandleService> JVMessageHandleService::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVMessageHandleService>());
    return instance;
}

void JVMessageHandleService::setCloud(std::shared_ptr<JVMessageHandleCloud> cloud)
{
    std::lock_guard l(m_lock);
    m_cloud = std::move(cloud);
}

std::shared_ptr<JVMessageHandleCloud> JVMessageHandleService::cloud() const
{
    // The caller gets its own strong reference, so the cloud survives the call even if setCloud
    // replaces it meanwhile.
    std::lock_guard l(m_lock);
    return m_cloud;
}

void JVMessageHandleService::setTcpProbe(TcpProbe probe)
{
    std::lock_guard l(m_lock);
    m_tcpProbe = std::move(probe);
}

bool JVMessageHandleService::isDataChannelTopic(std::string_view topic)
{
    return topic.starts_with("m/m/i/");
}

bool JVMessageHandleService::isOwnUserTopic(std::string_view topic)
{
    std::string own = JVHomeCacheTopics::userTopic();
    // With no user topic known, nothing matches, not even an empty topic.
    return !own.empty() && topic == own;
}

bool JVMessageHandleService::isUserTopic(std::string_view topic)
{
    // Decided by exclusion: whatever starts with none of these four prefixes counts as a user
    // topic. Data channel topics would pass too, but handleMessage has returned for them before it
    // asks.
    for (std::string_view prefix : { "smart/mb/in/", "smart/mb/out/", "m/ug/", "m/dg/" })
        if (topic.starts_with(prefix))
            return false;
    return true;
}

std::shared_ptr<JarvoSmartDeviceModel> JVMessageHandleService::deviceFromRefresh(const Value& json)
{
    auto device = JarvoSmartDeviceModel::fromJSON(json);
    if (!device || device->devId().empty())
        return nullptr;
    // An answer may come without a local key. The cached key is carried over then, so that putting
    // the new model in the cache doesn't lose it.
    if (device->localKey().empty())
        if (auto cached = cache()->getDeviceInfoWithDevId(device->devId()))
            device->setLocalKey(cached->localKey());
    return device;
}

void JVMessageHandleService::mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&,
    JarvoSmartResponseMessageModel& message, const std::string& topic)
{
    handleMessage(message, topic);
}

void JVMessageHandleService::handleMessage(const JarvoSmartResponseMessageModel& message, const std::string& topic)
{
    const Value& body = message.message();
    char head[160];
    // Cut to 159 characters by the buffer size, so a long topic can push the counters out of the
    // log line.
    std::snprintf(head, sizeof head, "newMessage from MQTT topic:%s protocol:%lld type:%s s:%lld r:%lld",
        topic.c_str(), static_cast<long long>(message.protocol()), message.type().c_str(),
        static_cast<long long>(message.responseS()), static_cast<long long>(message.responseR()));
    JV_DEVICE_LOG_INFO(std::string(head));

    std::string topicId = topicIdOf(topic);
    // Tested before the body is looked at, because this channel hands on its body in whatever form
    // it came. No general notification follows.
    if (isDataChannelTopic(topic)) {
        JV_DEVICE_LOG_INFO("mqtt data channel");
        post(kNotificationMQTTDataChannel, Value::dict({ { "gwId", topicId }, { "data", body } }));
        return;
    }
    // A body that is still raw data or nil was not decoded into anything the cases below can read,
    // so not even the general notification is posted.
    if (body.isData() || body.isNil()) {
        JV_DEVICE_LOG_ERROR("mqtt data analysic error");
        return;
    }
    // On a device topic the message may name only the topic's own device: one on "smart/mb/in/gw1"
    // that names "dev2" is dropped. A message that names no device passes. Children of a gateway
    // are addressed by "cid" in the body instead.
    if (topic.starts_with(kDevicePrefix) && !message.devId().empty() && message.devId() != topicId) {
        JV_DEVICE_LOG_WARN("mqtt message on " + topic + " names device " + message.devId() + ", dropped");
        return;
    }

    auto topicMesh = cache()->getMeshModelWithMeshId(topicId);
    auto topicDevice = cache()->getDeviceInfoWithDevId(topicId);
    const std::string& devId = message.devId();
    const std::string& type = message.type();
    bool isDict = body.isDictionary();
    // The mesh is asked before the device; 0 means that neither is cached.
    auto homeOfTopic = [&]() -> std::int64_t {
        if (topicMesh)
            return topicMesh->homeId();
        return topicDevice ? topicDevice->homeId() : 0;
    };
    // Stays true for protocols without a case of their own, so listeners of the general
    // notification still get them.
    bool fallback = true;

    switch (message.protocol()) {
    case 0: {
        if (isUserTopic(topic)) {
            if (auto c = cloud()) {
                std::weak_ptr<JVMessageHandleCloud> weakCloud = c;
                // The two lists are fetched one after the other, and the notification goes out
                // only when both have succeeded.
                c->getSharedDeviceList([weakCloud] {
                    if (auto c2 = weakCloud.lock())
                        c2->getSharedGroupList([] { JVSDKNotification::jvsdk_postNotificationName(kNotificationSharedListUpdate); });
                });
            }
            break;
        }
        // Here the topic ends in the home id, so a topic ending in "/123" concerns home 123.
        std::int64_t homeId = jvsdk_toInt(Value(topicId));
        if (type == "add") {
            refreshDeviceIntoHome(devId, homeId, true);
        } else if (type == "del") {
            // Looked up before the removal below, since the device type decides what becomes of
            // the children. Those of a type 11 device move to the home's mesh; those of another
            // device are removed along with it.
            auto removed = cache()->getDeviceInfoWithDevId(devId);
            if (removed && removed->deviceType() == 11) {
                reparentToSigMesh(homeId, devId);
            } else {
                for (const auto& d : cache()->getDeviceListWithHomeId(homeId))
                    if (d->parentId() == devId)
                        cache()->removeDeviceWithDevId(d->devId());
            }
            cache()->removeDeviceWithDevId(devId);
        }
        break;
    }
    case 1:
    case 3: {
        fallback = false;
        if (!isDict)
            break;
        // The first matching branch wins: a body with both "online" and "name" changes only the
        // online state. Only a body with neither, which starts a record refresh, is also passed on
        // as a general notification.
        if (body.contains("online")) {
            JVDeviceCacheService::sharedInstance()->updateGatewayOnline(devId, jvsdk_toBool(body["online"]));
        } else if (!jv_recordText(body["name"]).empty() || !jv_recordText(body["iconUrl"]).empty()) {
            JVDeviceCacheService::sharedInstance()->updateDeviceNameIconWithDevId(devId, jv_recordText(body["name"]),
                jv_recordText(body["iconUrl"]));
        } else {
            fallback = true;
            if (!topicMesh)
                refreshDeviceIntoHome(devId, topicDevice ? topicDevice->homeId() : 0, false);
        }
        break;
    }
    case 4:
        handleReport(message, topicId, fallback);
        break;
    case 9:
        post(kNotificationFirmwareUpgrade, withKey(body, "gwId", topicId, true));
        break;
    case 16: {
        Value copy = body;
        if (body.contains("cid")) {
            // With a "cid" the progress belongs to the child, so "gwId" is overwritten with the
            // child's id, or with the message's device id when no online child matches. Without a
            // "cid" a "gwId" already in the body is kept, and the topic id only fills a gap.
            std::string working = devId;
            if (std::string child = childWithNodeId(jv_recordText(body["cid"]), topicId); !child.empty())
                working = child;
            if (!working.empty())
                copy.set("gwId", working);
        } else if (!copy.contains("gwId")) {
            copy.set("gwId", topicId);
        }
        post(kNotificationFirmwareUpgradeProgress, copy);
        break;
    }
    case 23:
        JVSDKNotification::jvsdk_postNotificationName_object_userInfo(kNotificationCustomMessage,
            JVNotificationPayload::make(body), Value::dict({ { "devId", devId } }));
        break;
    case 25:
        JVDeviceCacheService::sharedInstance()->updateSubDeviceOnlineInfo(body, homeOfTopic());
        break;
    case 29:
        if (topicMesh)
            post(kNotificationMeshDeviceRawData, Value::dict({ { "meshId", topicMesh->meshId() }, { "data", body } }));
        break;
    case 30:
        JVDeviceCacheService::sharedInstance()->updateSubDeviceDpsList(body, homeOfTopic());
        break;
    case 33: {
        std::string subId = jv_recordText(body["devId"]);
        if (type == "add") {
            if (auto c = cloud()) {
                std::weak_ptr<JVMessageHandleCloud> weakCloud = c;
                // The notification waits for two answers. The first must show a record with both a
                // parent and a node id; the content of the second is not used.
                c->getGatewaySubDeviceInfoWithGwId(topicId, subId, [weakCloud, topicId, subId, body](const Value& json) {
                    auto record = JarvoSmartDeviceModel::fromJSON(json);
                    auto c2 = weakCloud.lock();
                    if (!record || record->parentId().empty() || record->nodeId().empty() || !c2)
                        return;
                    c2->getGatewaySubDeviceInfoWithGwId(topicId, subId, [topicId, body](const Value&) {
                        post(kNotificationZigbeeAddDevice, withKey(body, "gwId", topicId, false));
                    });
                });
            }
        } else if (type == "del") {
            auto removed = cache()->getDeviceInfoWithDevId(subId);
            if (topicMesh && removed && removed->deviceType() == 11)
                reparentToSigMesh(removed->homeId(), devId);
            cache()->removeDeviceWithDevId(subId);
        } else if (type == "bat_add") {
            if (auto c = cloud())
                c->getGatewaySubDeviceListWithGwId(topicId, [](const Value&) {});
        }
        break;
    }
    case 34: {
        std::string subId = jv_recordText(body["devId"]);
        std::string name = jv_recordText(body["name"]);
        if (type == "update" && !subId.empty() && !name.empty())
            JVDeviceCacheService::sharedInstance()->updateDeviceNameIconWithDevId(subId, name, "");
        break;
    }
    case 37:
        handleGroupChange(message, topicId, fallback);
        break;
    case 39:
        if (isDict && body.contains("id")) {
            if (type == "add") {
                if (auto c = cloud())
                    c->getHomeDetailsWithHomeId(jvsdk_toInt(body["id"]));
            } else if (type == "del") {
                cache()->removeHome(jvsdk_toInt(body["id"]));
            }
        }
        break;
    case 40:
        if (type == "update" && isDict && body.contains("name")) {
            if (auto home = cache()->getHomeInfoWithHomeId(jvsdk_toInt(body["id"]))) {
                home->setName(jv_recordText(body["name"]));
                cache()->updateHomeInfo(home);
            }
            post(kNotificationHomeInfoUpdate, Value::dict({ { "homeId", body["id"] } }));
        }
        break;
    case 43:
        if (!isDict) {
            fallback = false;
            break;
        }
        post(kNotificationMQTTMessageNotification, withKey(body, "devId", topicId, false));
        break;
    case 44:
        if (topicDevice)
            refreshDeviceIntoHome(topicDevice->devId(), topicDevice->homeId(), false);
        break;
    case 47:
        if (!isDict) {
            fallback = false;
            break;
        }
        // Both maps may come in one message. They are applied one after the other, and an empty
        // one is skipped.
        if (!body["dps"].dictionaryValue().empty())
            JVDeviceCacheService::sharedInstance()->updateGroupDpsWithGroupId_dps(jvsdk_toInt(Value(topicId)), body["dps"]);
        if (!body["dpCodes"].dictionaryValue().empty())
            JVDeviceCacheService::sharedInstance()->updateGroupDpsWithGroupId_dpsCode(jvsdk_toInt(Value(topicId)),
                body["dpCodes"]);
        break;
    case 50:
        if (!isDict) {
            fallback = false;
            break;
        }
        if (jv_recordText(body["eventType"]) == "DP_NAME_UPDATE") {
            std::string target = jv_recordText(body["devId"]);
            if (auto device = cache()->getDeviceInfoWithDevId(target)) {
                // The names are copied, one is changed and the set is written back, so the names
                // of the other points stay. The update below is announced even if the device is
                // not cached.
                Value names = device->dpName();
                names.set(jv_recordText(body["dpId"]), jv_recordText(body["name"]));
                device->setDpName(std::move(names));
            }
            JVDeviceUtils::gatewayInfoUpdate(target);
        }
        break;
    case 52:
        if (!isDict) {
            fallback = false;
            break;
        }
        post(kNotificationMessagePush, body);
        break;
    case 53:
        if (!isDict) {
            fallback = false;
            break;
        }
        {
            std::string gid = jv_recordText(body["gid"]);
            if (auto group = cache()->getGroupInfoWithGroupId(jvsdk_toInt(Value(gid)))) {
                Value names = group->dpName();
                names.set(jv_recordText(body["dpId"]), jv_recordText(body["name"]));
                group->setDpName(std::move(names));
            }
            JVDeviceUtils::groupUpdate(gid);
        }
        break;
    case 54:
        if (!isDict || !body.contains("cids")) {
            fallback = false;
            break;
        }
        {
            std::string cids = jv_recordText(body["cids"]);
            auto devices = cache()->getAllDeviceList();
            std::size_t start = 0;
            // Walks the comma-separated node ids. For "a1,b2" the first pass takes "a1" and sets
            // start to 3; the second finds no comma, takes "b2" up to the end and leaves the loop.
            while (start <= cids.size()) {
                std::size_t comma = cids.find(',', start);
                std::string nodeId = cids.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                for (const auto& d : devices) {
                    if (d->nodeId() == nodeId) {
                        // The gateway whose topic carried the message becomes the parent, and the
                        // first device with that node id is the one moved.
                        d->setParentId(topicId);
                        JVDeviceUtils::gatewayInfoUpdate(d->devId());
                        break;
                    }
                }
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        }
        break;
    case 56:
        if (!isDict) {
            fallback = false;
            break;
        }
        post(kNotificationProductWarning, body);
        break;
    case 66:
        // Only the cloud speaks on the account's own topic; a device or a
        // home topic must not be able to sign the user out.
        if (!isOwnUserTopic(topic)) {
            JV_DEVICE_LOG_WARN("session message outside the account's topic, dropped");
            fallback = false;
            break;
        }
        // Two different types are compared: the message's own must be "update", while the one
        // inside the body names the kind of session end. The user is cleared before the post, so
        // listeners already find the account signed out.
        if (type == "update"
            && (jv_recordText(body["type"]) == "sessionInvalidAll" || jv_recordText(body["type"]) == "sessionInvalidOther")) {
            JarvoUser::clearUserInfo();
            post(JarvoSmartUserNotificationUserSessionInvalid, body);
        }
        break;
    case 203:
        post(kNotificationZigbeeLocalGroup, body);
        break;
    case 401:
        if (type == "update")
            post(kNotificationAutoSceneUpdate, body);
        break;
    case 501:
        if (!isDict) {
            fallback = false;
            break;
        }
        post(kNotificationSpeakerMqttEvent, withKey(body, "devId", topicId, false));
        break;
    case 802:
        if (jv_recordText(body["bizType"]) == "securityMsg")
            post(kNotificationSecurityMessageCenter, body);
        break;
    default:
        break;
    }
    // Comes after the switch, so listeners see the cache changes made above. Refreshes asked of
    // the cloud may still be under way.
    if (fallback)
        JVSDKNotification::jvsdk_postNotificationName_object(kNotificationMQTTMessage,
            std::make_shared<JVMQTTMessageObject>(message));
}

// Decides whether reported data points reach the cache, and for which device. In order it handles
// reports without a counter, mesh topics, group reports, and then single devices, where the
// protocol version picks the duplicate or the replay check. The fallback flag starts false and is
// raised only on some paths, so a report without points, or one refused for a type 1 device, ends
// silently.
void JVMessageHandleService::handleReport(const JarvoSmartResponseMessageModel& message, const std::string& topicId,
    bool& fallback)
{
    const Value& body = message.message();
    fallback = false;
    if (!body.isDictionary() || body["dps"].dictionaryValue().empty())
        return;
    std::string working = message.devId();
    auto device = cache()->getDeviceInfoWithDevId(working);
    if (device && device->deviceType() == 1) {
        // A type 1 device takes points from here only if it supports capability 0 and is currently
        // marked cloud online.
        if (!device->capabilityIsSupport(0) || !JVBLEOnlineStatus::sharedInstance()->isBLECloudOnline(working))
            return;
    }
    auto merge = [&](const std::string& id) {
        JVDeviceCacheService::sharedInstance()->updateDeviceDpsToLocal(id, id, body["dps"], true);
    };
    // A negative S means the message carries no counter. The general notification goes out in this
    // case even when the points are not merged.
    if (message.responseS() < 0) {
        fallback = true;
        TcpProbe probe;
        {
            std::lock_guard l(m_lock);
            // Copied under the lock and called outside it, so the probe may take its time or call
            // back into this service without a deadlock.
            probe = m_tcpProbe;
        }
        // When the probe answers true for this device, the report is left out of the cache.
        if (probe && probe(working))
            return;
        // No counter to tell a second delivery apart: the duplicate filter
        // judges it by its content.
        if (JVCommandFilterService::sharedInstance()->isDuplicateContent(body["dps"].toJSON(), working)) {
            JV_DEVICE_LOG_INFO("filter dps from mqtt");
            return;
        }
        merge(working);
        return;
    }
    if (auto mesh = cache()->getMeshModelWithMeshId(topicId)) {
        fallback = true;
        post(kNotificationMeshDeviceDpsUpdate, Value::dict({ { "meshId", mesh->meshId() }, { "dps", body } }));
        // The whole body is wrapped as a list of one, because this call takes a list of sub-device
        // reports, as in protocol 30. The counter checks further down are not applied to mesh
        // topics.
        JVDeviceCacheService::sharedInstance()->updateSubDeviceDpsList(Value::array({ body }), mesh->homeId());
        return;
    }
    // A report for a whole group: it is matched by the group's local id together with its mesh id,
    // which must equal the topic id. It ends here even if no group matches, and is not passed on
    // as a general notification.
    if (body.contains("cid") && jvsdk_toInt(body["ctype"]) == 2) {
        std::string mbid = jv_recordText(body["mbid"]);
        for (const auto& group : cache()->getAllGroupList()) {
            if (group->localId() == mbid && group->meshId() == topicId) {
                if (!group->groupId().empty())
                    JVDeviceCacheService::sharedInstance()->updateGroupDpsWithGroupId_dps(group->groupIdValue(),
                        body["dps"]);
                break;
            }
        }
        return;
    }
    fallback = true;
    // From here on the checks and the merge use the child's id, so the counter is judged for the
    // child and not for its gateway.
    if (body.contains("cid"))
        if (std::string child = childWithNodeId(jv_recordText(body["cid"]), topicId); !child.empty())
            working = child;
    auto topicDevice = cache()->getDeviceInfoWithDevId(topicId);
    // The version is that of the topic's device, thus the gateway's for a child. An unknown device
    // counts as 0 and takes the duplicate check.
    double pv = topicDevice ? topicDevice->pv() : 0;
    if (pv < 2.2) {
        if (JVCommandFilterService::sharedInstance()->isDuplicate(message.responseS(), working)) {
            JV_DEVICE_LOG_INFO("filter dps from mqtt");
            return;
        }
        merge(working);
        return;
    }
    auto workingDevice = cache()->getDeviceInfoWithDevId(working);
    // A type 0 device with attribute 12 is merged without asking the replay service.
    if (workingDevice && workingDevice->attributeIsSupport(12) && workingDevice->deviceType() == 0) {
        merge(working);
        return;
    }
    // Both counters are judged per device. A refused report changes nothing in the cache, but the
    // general notification is still posted.
    if (JVAntiReplayService::sharedInstance()->isNormalReplayReport(message.responseS(), message.responseR(), working))
        merge(working);
    else
        JV_DEVICE_LOG_INFO("AntiReplay is no normal report -- mqtt");
}

// Applies a group's removal, addition or update to the cache. Removal needs no cloud, addition
// can't work without one, and an update does what the cached group allows. A product that is not
// cached yet is fetched first, so that what follows can rely on it.
void JVMessageHandleService::handleGroupChange(const JarvoSmartResponseMessageModel& message,
    const std::string& topicId, bool& fallback)
{
    const Value& body = message.message();
    std::int64_t groupId = jvsdk_toInt(body["id"]);
    std::string groupKey = std::to_string(groupId);
    const std::string& type = message.type();
    if (type == "del") {
        cache()->removeGroupWithGroupId(groupId);
        return;
    }
    auto c = cloud();
    if (type == "add") {
        if (!c)
            return;
        std::int64_t homeId = jvsdk_toInt(Value(topicId));
        std::weak_ptr<JVMessageHandleCloud> weakCloud = c;
        c->getGroupInfoWithGroupId(groupKey, [weakCloud, groupKey, homeId](const Value& json) {
            auto group = JarvoSmartGroupModel::fromJSON(json);
            if (!group)
                return;
            // An answer without a group id takes the one from the message.
            if (group->groupId().empty())
                group->setGroupId(groupKey);
            std::string productId = group->productId();
            auto c2 = weakCloud.lock();
            // With the product missing, the group is added only once the product has arrived, so
            // no listener meets a group whose product is unknown. Otherwise it is added at once.
            if (c2 && !productId.empty() && cache()->getGroupProductWithProductId(productId).isEmpty())
                c2->getGroupProductInfoWithProductId(productId, [group, homeId] { cache()->addGroupModel(group, homeId); });
            else
                cache()->addGroupModel(group, homeId);
        });
        return;
    }
    if (type != "update")
        return;
    auto group = cache()->getGroupInfoWithGroupId(groupId);
    if (!group)
        return;
    std::string productId = jv_recordText(body["productId"]);
    // Has to be computed before setProductId below; afterwards the two ids would be equal and a
    // changed panel would go unnoticed.
    bool sameProduct = productId == group->productId();
    group->setName(jv_recordText(body["name"]));
    // The points arrive as JSON text inside the JSON body. Text that does not parse, or parses to
    // an empty dictionary, leaves the present points alone.
    if (auto dps = Value::fromJSON(jv_recordText(body["dps"])); dps && dps->isDictionary() && !dps->isEmpty())
        group->setDps(*dps);
    if (std::string icon = jv_recordText(body["iconUrl"]); !icon.empty())
        group->setIconUrl(icon);
    if (group->type() == 3 || group->type() == 1) {
        fallback = false;
        // A mesh group is made empty and takes its product with its first
        // member: without it the tile and panel know none of the points.
        if (productId.empty() || sameProduct) {
            JVDeviceUtils::groupUpdate(groupKey);
            return;
        }
        group->setProductId(productId);
        // The panel change is announced when the product is there. Without a cloud there is
        // nothing to wait for, so it is announced at once.
        if (cache()->getGroupProductWithProductId(productId).isEmpty() && c) {
            c->getGroupProductInfoWithProductId(productId,
                [groupKey] { JVDeviceUtils::groupUpdate_panelChanged(groupKey, true); });
            return;
        }
        JVDeviceUtils::groupUpdate_panelChanged(groupKey, true);
        return;
    }
    // No product named means the product is unchanged, and only the members are read again.
    if (productId.empty()) {
        updateGroupRelationWithGroupId(groupKey, false);
        return;
    }
    group->setProductId(productId);
    if (cache()->getGroupProductWithProductId(productId).isEmpty() && c) {
        // Held weakly so that a pending fetch doesn't keep the service alive. This needs the
        // service to be owned by a shared pointer, as sharedInstance() makes it.
        std::weak_ptr<JVMessageHandleService> weak = weak_from_this();
        c->getGroupProductInfoWithProductId(productId, [weak, groupKey, sameProduct] {
            if (auto self = weak.lock())
                self->updateGroupRelationWithGroupId(groupKey, !sameProduct);
        });
    } else {
        updateGroupRelationWithGroupId(groupKey, !sameProduct);
    }
}

// Reads the group's candidate devices from the cloud and stores those marked "checked" as its
// members. Does nothing when the group is not cached or no cloud is installed.
void JVMessageHandleService::updateGroupRelationWithGroupId(const std::string& groupId, bool panelChanged)
{
    auto group = cache()->getGroupInfoWithGroupId(jvsdk_toInt(Value(groupId)));
    auto c = cloud();
    if (!group || !c)
        return;
    // Taken out now so that the block needs no hold on the group model.
    bool kindTwo = group->type() == 2;
    std::int64_t id = group->groupIdValue();
    c->getGroupDevList(
        groupId, group->standard(), group->productId(),
        [groupId, panelChanged, kindTwo, id](const Value& list) {
            std::vector<std::string> members;
            for (const Value& d : list.arrayValue())
                if (jvsdk_toBool(d["checked"]))
                    members.push_back(jv_recordText(d["devId"]));
            if (kindTwo)
                JVDeviceUtils::groupUpdate_panelChanged(groupId, panelChanged);
            cache()->updateDeviceGroupRelationWithDeviceList(std::move(members), id);
        },
        [groupId, panelChanged] { JVDeviceUtils::groupUpdate_panelChanged(groupId, panelChanged); });
}

// Fetches a device's record and puts it in the given home. Without a cloud or a device id it does
// nothing.
void JVMessageHandleService::refreshDeviceIntoHome(const std::string& devId, std::int64_t homeId, bool fetchSubDevices)
{
    auto c = cloud();
    if (!c || devId.empty())
        return;
    std::weak_ptr<JVMessageHandleCloud> weakCloud = c;
    c->updateGatewayDataFromCloud(devId, [weakCloud, devId, homeId, fetchSubDevices](const Value& json) {
        auto device = deviceFromRefresh(json);
        // The answer must be about the device that was asked for, or a different one would be put
        // in this home.
        if (!device || device->devId() != devId)
            return;
        cache()->addDeviceModel(device, homeId);
        auto kind = device->deviceType();
        // Devices of types 4, 7 and 9 also have their sub-device list requested, after the parent
        // itself is in the cache.
        if (fetchSubDevices && (kind == 4 || kind == 7 || kind == 9))
            if (auto c2 = weakCloud.lock())
                c2->getGatewaySubDeviceListWithGwId(devId, [](const Value&) {});
    });
}

// Moves the children of a parent that is going away to the home's SIG mesh and announces each one.
// If the home has no such mesh, their parent id becomes empty.
void JVMessageHandleService::reparentToSigMesh(std::int64_t homeId, const std::string& parentId)
{
    auto mesh = cache()->getMeshModelWithHomeId_isSigMesh(homeId, true);
    std::string meshId = mesh ? mesh->meshId() : std::string();
    for (const auto& d : cache()->getDeviceListWithHomeId(homeId)) {
        if (d->parentId() != parentId)
            continue;
        d->setParentId(meshId);
        JVDeviceUtils::gatewayInfoUpdate(d->devId());
    }
}
