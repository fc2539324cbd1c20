/*
 * Wraps the cloud's device group calls and brings the home cache in line once the cloud has
 * agreed. Each operation builds its parameters, picks an API version and hands its blocks to
 * requestWithApiName; operations that change the cache do so inside the success block, before the
 * caller's own block runs. Both ways of creating a group meet in addCreatedGroup, which makes sure
 * the group's product is cached before the group is added. Reads, icon changes and data point
 * publishing leave the cache alone.
 */
#include "sdk/device/Service/JVDeviceGroupService.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/device/Service/JVDeviceService.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVHomeCacheService.h"

JV_REGISTER_CLASS(JVDeviceGroupService);

namespace {

std::shared_ptr<JVHomeCacheService> groupHomeCache()
{
    return JVHomeCacheService::sharedInstance();
}

// The cloud calls carry group ids as text while the home cache is keyed by number, so "123"
// becomes 123 here.
std::int64_t idValue(const std::string& groupId)
{
    return jvsdk_toInt(Value(groupId));
}

// Adapts a typed list callback to the raw reply block that requests expect. The callback may be
// empty, in which case the reply is dropped.
JarvoSmartRequest::Success devList(JVDeviceGroupService::DevListSuccess success)
{
    return [success = std::move(success)](const Value& result) {
        if (success)
            success(JarvoSmartGroupDevListModel::arrayFromJSON(result));
    };
}

} // namespace

JarvoSmartGroupDevListModel JarvoSmartGroupDevListModel::fromJSON(const Value& json)
{
    JarvoSmartGroupDevListModel m;
    m.devId = jv_recordText(json["devId"]);
    m.gwId = jv_recordText(json["gwId"]);
    m.iconUrl = jv_recordText(json["iconUrl"]);
    m.productId = jv_recordText(json["productId"]);
    m.checked = jvsdk_toBool(json["checked"]);
    // The display name comes from the gwName key, not from a key called name.
    m.name = jv_recordText(json["gwName"]);
    m.nodeId = jv_recordText(json["nodeId"]);
    // Both the device and its gateway must be online: devOnline true with gwOnline false gives
    // offline.
    m.online = jvsdk_toBool(json["devOnline"]) && jvsdk_toBool(json["gwOnline"]);
    return m;
}

std::vector<JarvoSmartGroupDevListModel> JarvoSmartGroupDevListModel::arrayFromJSON(const Value& list)
{
    std::vector<JarvoSmartGroupDevListModel> out;
    // Entries that are not dictionaries are skipped, so the result can be shorter than the reply;
    // the order is kept.
    for (const auto& item : list.arrayValue())
        if (item.isDictionary())
            out.push_back(fromJSON(item));
    return out;
}

Value JVDeviceGroupService::devIdArray(const std::vector<std::string>& devList)
{
    Value ids = Value::array();
    for (const auto& id : devList)
        ids.append(id);
    return ids;
}

std::shared_ptr<JVDeviceService> JVDeviceGroupService::deviceService()
{
    // Created on first use unless setDeviceService has supplied one. There is no lock, which is
    // one reason operations have to start on the main queue.
    if (!m_deviceService)
        m_deviceService = std::make_shared<JVDeviceService>();
    return m_deviceService;
}

void JVDeviceGroupService::getGroupAddDevList(const std::string& groupId, const std::string& productId,
    DevListSuccess success, Failure failure)
{
    // The four candidate list calls share one API name and differ in version and parameters. This
    // one asks for an existing group, and no home id is sent.
    requestWithApiName("s.m.dev.group.add.dev.list", Value::dict({ { "groupId", groupId }, { "productId", productId } }),
        "2.0", devList(success), failure);
}

void JVDeviceGroupService::getGroupAddDevListWithHomeId(std::int64_t homeId, const std::string& productId,
    DevListSuccess success, Failure failure)
{
    // With no group yet, the home narrows the choice; its id goes as gid in a dictionary of its
    // own, apart from the call's parameters.
    requestWithApiName("s.m.dev.group.add.dev.list", Value::dict({ { "productId", productId } }),
        Value::dict({ { "gid", homeId } }), "2.0", devList(success), failure);
}

void JVDeviceGroupService::getZigbeeGroupAddDevListWithHomeId(std::int64_t homeId, const std::string& gwId,
    const std::string& productId, DevListSuccess success, Failure failure)
{
    // The Zigbee forms use version 3.0 and send the gateway's id under the key meshId.
    requestWithApiName("s.m.dev.group.add.dev.list", Value::dict({ { "productId", productId }, { "meshId", gwId } }),
        Value::dict({ { "gid", homeId } }), "3.0", devList(success), failure);
}

void JVDeviceGroupService::getZigbeeGroupAddDevListWithGroupId(const std::string& groupId, const std::string& gwId,
    std::int64_t homeId, const std::string& productId, DevListSuccess success, Failure failure)
{
    requestWithApiName("s.m.dev.group.add.dev.list",
        Value::dict({ { "productId", productId }, { "meshId", gwId }, { "groupId", groupId } }),
        Value::dict({ { "gid", homeId } }), "3.0", devList(success), failure);
}

void JVDeviceGroupService::updateGroupNameToCloud(const std::string& groupId, const std::string& name, Done success,
    Failure failure)
{
    requestWithApiName("s.m.dev.group.update", Value::dict({ { "groupId", groupId }, { "name", name } }), "1.0",
        [groupId, name, success](const Value&) {
            // Looked up when the reply arrives, not before the request, so a group that has left
            // the cache meanwhile is simply not renamed. The update is announced in either case.
            if (auto group = groupHomeCache()->getGroupInfoWithGroupId(idValue(groupId)))
                group->setName(name);
            JVDeviceUtils::groupUpdate(groupId);
            if (success)
                success();
        },
        failure);
}

void JVDeviceGroupService::dismissGroup(const std::string& groupId, Done success, Failure failure)
{
    requestWithApiName("s.m.dev.group.dismiss", Value::dict({ { "groupId", groupId } }), "1.0",
        [groupId, success](const Value&) {
            // Removed before the caller's block runs, so a caller that reads the cache there no
            // longer finds the group.
            groupHomeCache()->removeGroupWithGroupId(idValue(groupId));
            if (success)
                success();
        },
        failure);
}

void JVDeviceGroupService::saveGroupRelations(const std::string& groupId, const std::vector<std::string>& list,
    Done success, Failure failure)
{
    auto group = groupHomeCache()->getGroupInfoWithGroupId(idValue(groupId));
    // Decided once and captured, so the API version and the flag given to the cache agree even if
    // the record changes while the request is under way. A type 2 group uses version 3.0 and
    // passes false; other groups, and one the cache does not know, use 2.0 and pass true.
    bool local = group && group->type() == 2;
    requestWithApiName("s.m.dev.group.relations.save", Value::dict({ { "groupId", groupId }, { "devIds", devIdArray(list) } }),
        local ? "3.0" : "2.0",
        [groupId, list, local, success](const Value&) {
            groupHomeCache()->updateDeviceGroupRelationWithDeviceList(list, idValue(groupId), !local);
            if (success)
                success();
        },
        failure);
}

// Finishes a creation from the cloud's reply. A null list means the call named no members, so
// relations are not touched; an empty list is still written as a relation with no devices.
void JVDeviceGroupService::addCreatedGroup(const Value& reply, std::int64_t homeId,
    const std::vector<std::string>* list, IdSuccess success, Failure failure)
{
    auto group = JarvoSmartGroupModel::fromJSON(reply);
    if (!group || group->groupId().empty()) {
        if (failure)
            failure(jvsdk_errorWithErrorCode(JVSDKErrorNetwork, jvsdk_localizedStringForKey("network_error")));
        return;
    }
    // Copied because list points into the reply block of the caller, while finish may run later,
    // after the product has been fetched.
    std::optional<std::vector<std::string>> members;
    if (list)
        members = *list;
    // The order matters: the group enters the cache first, then its members are tied to it by id,
    // and only then does the caller learn the new id.
    auto finish = [group, homeId, members, success] {
        groupHomeCache()->addGroupModel(group, homeId);
        if (members)
            groupHomeCache()->updateDeviceGroupRelationWithDeviceList(*members, group->groupIdValue());
        if (success)
            success(group->groupId());
    };
    std::string productId = group->productId();
    // A group without a product id, or whose product is already cached, is finished at once.
    // Otherwise the product is fetched first, and if that fails the caller's failure block runs in
    // place of finish.
    if (productId.empty() || !groupHomeCache()->getGroupProductWithProductId(productId).isNil()) {
        finish();
        return;
    }
    // Holds this service, and with it the device service it owns, until the product fetch has
    // answered.
    auto self = sharedFromThis<JVDeviceGroupService>();
    deviceService()->getGroupProductInfoWithProductId(productId, [self, finish] { finish(); }, failure);
}

void JVDeviceGroupService::addDevGroup(const std::string& name, const std::string& productId, std::int64_t homeId,
    const std::vector<std::string>& list, IdSuccess success, Failure failure)
{
    auto self = sharedFromThis<JVDeviceGroupService>();
    requestWithApiName("s.m.dev.group.add",
        Value::dict({ { "name", name }, { "productId", productId }, { "devIds", devIdArray(list) } }),
        Value::dict({ { "gid", homeId } }), "2.1",
        [self, homeId, list, success, failure](const Value& reply) {
            // The address is that of the block's own copy of the list, valid only while this block
            // runs.
            self->addCreatedGroup(reply, homeId, &list, success, failure);
        },
        failure);
}

void JVDeviceGroupService::createZigbeeGroup(const std::string& name, std::int64_t homeId, const std::string& gwId,
    const std::string& productId, IdSuccess success, Failure failure)
{
    auto self = sharedFromThis<JVDeviceGroupService>();
    requestWithApiName("jarvo.m.device.group.add.zigbee",
        Value::dict({ { "name", name }, { "parentId", gwId }, { "parentType", 3 }, { "productId", productId } }),
        Value::dict({ { "gid", homeId } }), "1.1",
        [self, homeId, success, failure](const Value& reply) {
            // The request sends no device ids, hence the null list.
            self->addCreatedGroup(reply, homeId, nullptr, success, failure);
        },
        failure);
}

void JVDeviceGroupService::batchUpdateDeviceDpsToCloud(const std::string& groupId, const Value& dps, Done success,
    Failure failure)
{
    // The data points travel as JSON text inside the parameters, not as a nested dictionary. The
    // cached group is not changed by the success.
    requestWithApiName("s.m.dev.group.dp.publish", Value::dict({ { "groupId", groupId }, { "dps", dps.toJSON() } }),
        "1.0",
        [success](const Value&) {
            if (success)
                success();
        },
        failure);
}

void JVDeviceGroupService::getGroupInfoWithGroupId(const std::string& groupId, Success success, Failure failure)
{
    // Here the key is id, where the other group calls use groupId. The reply is passed on as it
    // came.
    requestWithApiName("jarvo.m.device.group.get", Value::dict({ { "id", groupId } }), "1.1", success, failure);
}

void JVDeviceGroupService::updateGroupIcon(const std::string& icon, const std::string& groupId, Success success,
    Failure failure)
{
    Value post = Value::dict({ { "groupId", groupId } });
    // An empty icon leaves the key out of the request instead of sending empty text.
    if (!icon.empty())
        post.set("icon", icon);
    requestWithApiName("jarvo.m.device.group.icon.update", post, "1.0", success, failure);
}

void JVDeviceGroupService::uploadSign(const std::string& fileName, const std::string& biz, const std::string& type,
    Success success, Failure failure)
{
    // The method is fixed, so the signature is requested for an upload by PUT.
    requestWithApiName("jarvo.m.storage.upload.sign",
        Value::dict({ { "uploadFileName", fileName }, { "type", type }, { "method", "PUT" }, { "biz", biz } }), "3.0",
        success, failure);
}
