#include "sdk/device/Objects/JarvoSmartGroup.h"

#include <cstdio>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Objects/JVGroupPublishRoad.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVDeviceCacheService.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVDeviceService.h"
#include "sdk/device/Service/JVDpFilterService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVLanDeviceLink.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

std::int64_t idValue(const std::string& groupId)
{
    return jvsdk_toInt(Value(groupId));
}

NSError sdkError(long code, const char* key)
{
    return jvsdk_errorWithErrorCode(code, jvsdk_localizedStringForKey(key));
}

NSError groupRecordGone()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorNotExists, "the group is no longer in the home cache");
}

// The shared objects of the class operations (main queue only).
std::shared_ptr<JarvoSmartRequest>& sharedRequest()
{
    static std::shared_ptr<JarvoSmartRequest>& request = *new std::shared_ptr<JarvoSmartRequest>();
    if (!request)
        request = std::make_shared<JarvoSmartRequest>();
    return request;
}

std::shared_ptr<JVDeviceGroupService>& sharedGroupService()
{
    static std::shared_ptr<JVDeviceGroupService>& service = *new std::shared_ptr<JVDeviceGroupService>();
    return service;
}

std::shared_ptr<JVDeviceGroupService> classGroupService()
{
    auto& service = sharedGroupService();
    if (!service)
        service = std::make_shared<JVDeviceGroupService>();
    return service;
}

} // namespace

JarvoSmartGroup::JarvoSmartGroup(std::string groupId)
    : m_groupId(std::move(groupId))
{
}

JarvoSmartGroup::~JarvoSmartGroup()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

std::shared_ptr<JarvoSmartGroup> JarvoSmartGroup::groupWithGroupId(const std::string& groupId)
{
    if (groupId.empty() || !JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(idValue(groupId)))
        return nullptr;
    return std::make_shared<JarvoSmartGroup>(groupId);
}

std::shared_ptr<JarvoSmartGroupModel> JarvoSmartGroup::groupModel() const
{
    return JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(idValue(m_groupId));
}

std::shared_ptr<JVDeviceGroupService> JarvoSmartGroup::groupService()
{
    if (!m_groupService)
        m_groupService = std::make_shared<JVDeviceGroupService>();
    return m_groupService;
}

std::shared_ptr<JarvoSmartRequest> JarvoSmartGroup::request()
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    return m_request;
}

void JarvoSmartGroup::cancelRequest()
{
    m_groupService.reset();
    sharedGroupService().reset();
}

// ---- notifications -------------------------------------------------------

void JarvoSmartGroup::observe(const char* name, void (JarvoSmartGroup::*handler)(const NSNotification&))
{
    std::weak_ptr<JarvoSmartGroup> weak = weak_from_this();
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, name, [weak, handler](const NSNotification& n) {
        if (auto self = weak.lock())
            ((*self).*handler)(n);
    });
}

void JarvoSmartGroup::setDelegate(const std::shared_ptr<JarvoSmartGroupDelegate>& delegate)
{
    m_delegate = delegate;
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
    if (!delegate)
        return;
    observe(kNotificationGroupDpsUpdate, &JarvoSmartGroup::dpsUpdate);
    observe(kNotificationGroupUpdate, &JarvoSmartGroup::infoUpdate);
    observe(kNotificationGroupRemoved, &JarvoSmartGroup::removed);
    observe(kNotificationZigbeeLocalGroup, &JarvoSmartGroup::localGroupResult);
    observe(kNotificationGroupDpCodesUpdate, &JarvoSmartGroup::dpCodesUpdate);
}

namespace {

bool isRecordOf(const std::shared_ptr<JarvoSmartGroupModel>& record, const Value& o)
{
    return record && record->groupId() == jvsdk_toString(o["groupId"]).value_or("");
}

} // namespace

void JarvoSmartGroup::dpsUpdate(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    if (auto d = delegate(); d && isRecordOf(groupModel(), o))
        d->group_dpsUpdate(*this, o["dps"]);
}

void JarvoSmartGroup::dpCodesUpdate(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    if (auto d = delegate(); d && isRecordOf(groupModel(), o))
        d->group_dpCodesUpdate(*this, o["dpCodes"]);
}

void JarvoSmartGroup::infoUpdate(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    if (auto d = delegate(); d && isRecordOf(groupModel(), o))
        d->groupInfoUpdate(*this);
}

void JarvoSmartGroup::removed(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    if (auto d = delegate(); d && jvsdk_toString(o["groupId"]).value_or("") == m_groupId)
        d->groupRemove(m_groupId);
}

void JarvoSmartGroup::localGroupResult(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    auto record = groupModel();
    auto d = delegate();
    if (!d || !record || record->localId() != jvsdk_toString(o["gid"]).value_or(""))
        return;
    if (jvsdk_toBool(o["action"]))
        d->group_removeResponseCode(*this, o["rets"]);
    else
        d->group_addResponseCode(*this, o["rets"]);
}

// ---- class operations -------------------------------------------------------

void JarvoSmartGroup::createGroupWithName(const std::string& name, const std::string& productId, std::int64_t homeId,
    const std::vector<std::string>& devIdList, GroupSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::shared_ptr<JarvoSmartGroup>&>(success, failure);
    classGroupService()->addDevGroup(name, productId, homeId, devIdList,
        [done](const std::string& groupId) { done(groupWithGroupId(groupId)); }, failed);
}

void JarvoSmartGroup::createGroupWithName(const std::string& name, std::int64_t homeId, const std::string& gwId,
    const std::string& productId, GroupSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::shared_ptr<JarvoSmartGroup>&>(success, failure);
    classGroupService()->createZigbeeGroup(name, homeId, gwId, productId,
        [done](const std::string& groupId) { done(groupWithGroupId(groupId)); }, failed);
}

void JarvoSmartGroup::createDpCodeGroupWithName(const std::string& name, std::int64_t homeId,
    const std::string& categoryCode, const std::vector<std::string>& devIdList, GroupSuccess success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::shared_ptr<JarvoSmartGroup>&>(success, failure);
    auto request = sharedRequest();
    request->requestWithApiName("jarvo.m.device.group.standard.add",
        Value::dict({ { "name", name }, { "devIds", JVDeviceGroupService::devIdArray(devIdList) },
            { "categoryCode", categoryCode } }),
        Value::dict({ { "gid", homeId } }), "1.0",
        [request, homeId, devIdList, done, failed](const Value& reply) {
            auto group = JarvoSmartGroupModel::fromJSON(reply);
            // A reply without a group id would otherwise leave the caller
            // waiting.
            if (!group || group->groupId().empty())
                return failed(sdkError(JVSDKErrorNetwork, "network_error"));
            auto finish = [group, homeId, devIdList, done] {
                JVHomeCacheService::sharedInstance()->addGroupModel(group, homeId);
                JVHomeCacheService::sharedInstance()->updateDeviceGroupRelationWithDeviceList(devIdList, group->groupIdValue());
                done(groupWithGroupId(group->groupId()));
            };
            std::string productId = group->productId();
            if (productId.empty() || !JVHomeCacheService::sharedInstance()->getGroupProductWithProductId(productId).isNil())
                return finish();
            request->requestWithApiName(JVDeviceService::kProductApi,
                Value::dict({ { "productIds", Value::array({ productId }) }, { "zigbeeGroup", true } }), "4.0",
                [finish](const Value& products) {
                    JVHomeCacheService::sharedInstance()->updateGroupProductList(products);
                    finish();
                },
                failed);
        },
        failed);
}

void JarvoSmartGroup::getDevList(const std::string& productId, std::int64_t homeId, DevListSuccess success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::vector<JarvoSmartGroupDevListModel>&>(success, failure);
    classGroupService()->getGroupAddDevListWithHomeId(homeId, productId, done, failed);
}

void JarvoSmartGroup::getDevListWithProductId(const std::string& productId, const std::string& gwId,
    std::int64_t homeId, DevListSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::vector<JarvoSmartGroupDevListModel>&>(success, failure);
    classGroupService()->getZigbeeGroupAddDevListWithHomeId(homeId, gwId, productId, done, failed);
}

void JarvoSmartGroup::getDpCodeDevListWithHomeId(std::int64_t homeId, const std::string& categoryCode,
    DevListSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::vector<JarvoSmartGroupDevListModel>&>(success, failure);
    sharedRequest()->requestWithApiName("jarvo.m.device.group.standard.dev.list",
        Value::dict({ { "categoryCode", categoryCode } }), Value::dict({ { "gid", homeId } }), "1.0",
        [done](const Value& list) { done(JarvoSmartGroupDevListModel::arrayFromJSON(list)); }, failed);
}

// ---- operations on this group ---------------------------------------------

void JarvoSmartGroup::getDevList(const std::string& productId, DevListSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::vector<JarvoSmartGroupDevListModel>&>(success, failure);
    auto record = groupModel();
    if (!record)
        return failed(groupRecordGone());
    if (record->type() == 2)
        groupService()->getZigbeeGroupAddDevListWithGroupId(m_groupId, record->meshId(), record->homeId(),
            record->productId(), done, failed);
    else
        groupService()->getGroupAddDevList(m_groupId, productId, done, failed);
}

void JarvoSmartGroup::getDpCodeDevListWithSuccess(DevListSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::vector<JarvoSmartGroupDevListModel>&>(success, failure);
    request()->requestWithApiName("jarvo.m.device.group.standard.dev.list", Value::dict({ { "groupId", m_groupId } }),
        "1.0", [done](const Value& list) { done(JarvoSmartGroupDevListModel::arrayFromJSON(list)); }, failed);
}

void JarvoSmartGroup::updateGroupName(const std::string& name, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    groupService()->updateGroupNameToCloud(m_groupId, name, done, failed);
}

void JarvoSmartGroup::updateGroupRelations(const std::vector<std::string>& devList, SuccessBlock success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    groupService()->saveGroupRelations(m_groupId, devList, done, failed);
}

void JarvoSmartGroup::updateDpCodeGroupRelationsWithDevList(const std::vector<std::string>& devList,
    SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    std::string groupId = m_groupId;
    request()->requestWithApiName("jarvo.m.device.group.standard.relation.save",
        Value::dict({ { "devIds", JVDeviceGroupService::devIdArray(devList) }, { "groupId", groupId } }), "1.0",
        [groupId, devList, done](const Value&) {
            JVHomeCacheService::sharedInstance()->updateDeviceGroupRelationWithDeviceList(devList, idValue(groupId), true);
            done();
        },
        failed);
}

void JarvoSmartGroup::dismissGroup(SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = groupModel();
    if (record && record->type() == 2) {
        std::vector<std::string> nodes;
        for (const auto& device : JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(record->groupIdValue()))
            if (!device->nodeId().empty())
                nodes.push_back(device->nodeId());
        removeZigbeeDeviceWithNodeList(nodes, nullptr, nullptr);
    }
    groupService()->dismissGroup(m_groupId, done, failed);
}

void JarvoSmartGroup::updateIcon(const Bytes& png, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    char fileName[64];
    std::snprintf(fileName, sizeof fileName, "%f.png", Clock::current().wallNow());
    auto service = groupService();
    std::string groupId = m_groupId;
    uploadToServe(fileName, "DEVICE_GROUP_ICON", "image", png,
        [service, groupId, done, failed](const std::string& cloudKey) {
            service->updateGroupIcon(cloudKey, groupId,
                [groupId, done](const Value& result) {
                    std::string url = result.isString() ? result.stringValue() : result["iconUrl"].stringValue();
                    if (auto group = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(idValue(groupId)))
                        group->setIconUrl(url);
                    done();
                },
                failed);
        },
        failed);
}

void JarvoSmartGroup::nodeMessage(int action, const std::vector<std::string>& nodeIds, SuccessBlock success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = groupModel();
    if (!record)
        return failed(groupRecordGone());
    Value cids = JVDeviceGroupService::devIdArray(nodeIds);
    JVMessageHandleService::sharedInstance()->publishMessage(
        Value::dict({ { "action", action }, { "gid", record->localId() }, { "cids", cids } }), record->meshId(), 202,
        done, failed);
}

void JarvoSmartGroup::addZigbeeDeviceWithNodeList(const std::vector<std::string>& nodeIds, SuccessBlock success,
    FailureBlock failure)
{
    nodeMessage(0, nodeIds, std::move(success), std::move(failure));
}

void JarvoSmartGroup::removeZigbeeDeviceWithNodeList(const std::vector<std::string>& nodeIds, SuccessBlock success,
    FailureBlock failure)
{
    nodeMessage(1, nodeIds, std::move(success), std::move(failure));
}

// ---- data points -------------------------------------------------------------

void JarvoSmartGroup::publishDps(const Value& dps, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto record = groupModel();
    if (!record)
        return failed(groupRecordGone());
    Value values = dps;
    auto schema = record->schemaArray();
    if (!schema.empty()) {
        std::optional<NSError> error;
        values = JVDpFilterService::filter(dps, m_groupId, schema, true, &error);
        if (error) {
            JV_DEVICE_LOG_ERROR("publish dps filter error, groupId: " + m_groupId + " dps: " + values.toJSON());
            return failed(*error);
        }
    }
    auto members = JVHomeCacheService::sharedInstance()->getDeviceListWithGroupId(record->groupIdValue());
    JVGroupPublishRoad::Inputs in;
    in.type = record->type();
    in.hasDps = values.isDictionary() && !values.isEmpty();
    in.hasMembers = !members.empty();
    in.lanLinked = JVLanDeviceLink::current()->isLinked(record->meshId());
    in.mqttConnected = jvDeviceKitChannel()->connectState() == 2;
    JVGroupRoad road = JVGroupPublishRoad::choose(in);
    bool refresh = JVGroupPublishRoad::refreshesAfter(road, in);
    std::weak_ptr<JarvoSmartGroup> weak = weak_from_this();
    std::int64_t homeId = record->homeId();
    std::string groupId = m_groupId;

    if (road == JVGroupRoad::Cloud) {
        groupService()->batchUpdateDeviceDpsToCloud(m_groupId, values,
            [weak, refresh, homeId, groupId, values, done] {
                done();
                if (auto self = weak.lock(); self && refresh)
                    self->getDevListWithHomeId(homeId, groupId, values);
            },
            failed);
        return;
    }
    if (road == JVGroupRoad::NothingToSend)
        return failed(sdkError(JVSDKErrorCommon, "system_error"));
    if (road == JVGroupRoad::NoMembers)
        return failed(sdkError(1521, "group_no_device"));

    // The member whose data points match the group's in number speaks for
    // the group; else the first.
    auto chosen = members.front();
    std::size_t groupCount = record->dps().count();
    for (const auto& member : members)
        if (member->dps().count() == groupCount) {
            chosen = member;
            break;
        }
    Value body = Value::dict({ { "cid", chosen->nodeId() }, { "ctype", 2 }, { "dps", values }, { "mbid", record->localId() } });
    if (road == JVGroupRoad::Lan) {
        JVLanDeviceLink::current()->request(record->meshId(), 13, body, [done](const Value&) { done(); },
            [failed](const NSError&) { failed(sdkError(JVSDKErrorCommon, "system_error")); });
        return;
    }
    JVMessageHandleService::sharedInstance()->publishMessage(body, record->meshId(), 5, done, failed);
}

void JarvoSmartGroup::publishDpCodes(const Value& dpCodes, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    request()->requestWithApiName("jarvo.m.device.group.standard.dp.publish",
        Value::dict({ { "dps", dpCodes.toJSON() }, { "groupId", m_groupId } }), "1.0", [done](const Value&) { done(); },
        failed);
}

void JarvoSmartGroup::getDevListWithHomeId(std::int64_t homeId, const std::string& groupId, const Value& dps)
{
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    m_home = home;
    std::weak_ptr<JarvoSmartGroup> weak = weak_from_this();
    auto release = [weak, home] {
        if (auto self = weak.lock(); self && self->m_home == home)
            self->m_home = nullptr;
    };
    home->getHomeDetailWithSuccess(
        [groupId, dps, release](const std::shared_ptr<JarvoSmartHomeModel>&) {
            JVDeviceCacheService::sharedInstance()->updateGroupDpsWithGroupId_dps(idValue(groupId), dps);
            release();
        },
        [release](const NSError&) { release(); });
}
