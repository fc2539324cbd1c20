/*
 * Two API calls read and replace the partner list kept for a gateway's sub-device. Both begin in
 * zigbeeLocalDeviceOf, which checks home, device, caller and gateway and yields either the device
 * with its gateway id or the refusal to send back. The list call then marks the gateway's devices
 * against the kept ids. The save call checks the whole new list and writes one document under the
 * subject's id, so the partners' own documents stay as they were.
 */
#include "tools/cloud/CloudZigbeeLocalGroupCalls.h"

#include <algorithm>
#include <optional>

#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;

struct ZigbeeLocalDevice {
    CloudDevice device;
    std::string gatewayId;
};

// The call's device when it is a sub-device of a gateway in the call's home
// ("gid") that the caller belongs to; else the refusal.
std::optional<ZigbeeLocalDevice> zigbeeLocalDeviceOf(CloudCallContext& call, CloudHomeStore& homes, Role least,
    CloudReply& refusal)
{
    // An unknown home, an unknown device and a device of another home get the same answer.
    const std::int64_t homeId = call.common["gid"].intValue();
    auto device = call.cloud.store().device(call.params["devId"].stringValue());
    if (!call.cloud.store().home(homeId) || !device || device->homeId != homeId) {
        refusal = CloudReply::error("NOT_EXISTS", "no such device in the home");
        return std::nullopt;
    }
    // Roles are compared by order. The list asks for Member, and a caller below that hears the
    // same NOT_EXISTS as for a missing device; the save asks for Admin and answers with the
    // managers-only refusal.
    if (homes.roleOf(homeId, call.session->uid) < least) {
        refusal = least >= Role::Admin ? cloudManagersOnly() : CloudReply::error("NOT_EXISTS", "no such device in the home");
        return std::nullopt;
    }
    std::string gateway = homes.deviceExtras(device->devId)["parentId"].stringValue();
    if (gateway.empty()) {
        refusal = cloudParamError("the device is not behind a gateway");
        return std::nullopt;
    }
    return ZigbeeLocalDevice { *device, gateway };
}

std::vector<std::string> zigbeePartnersOf(CloudStore& store, const std::string& devId)
{
    std::vector<std::string> ids;
    // No document yet reads as no partners, not as an error.
    if (auto kept = store.document(CloudZigbeeLocalGroupCalls::kKind, devId))
        for (const auto& id : (*kept)["devIds"].arrayValue())
            ids.push_back(id.stringValue());
    return ids;
}

std::string zigbeeCategoryOf(CloudHomeStore& homes, const CloudDevice& device)
{
    auto product = homes.product(device.productId);
    return product ? (*product)["categoryCode"].stringValue() : std::string();
}

} // namespace

void CloudZigbeeLocalGroupCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.device.group.dev.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto subject = zigbeeLocalDeviceOf(call, homes, Role::Member, refusal);
        if (!subject)
            return refusal;
        // A meshId may be left out, but one that is sent has to match the subject's own gateway.
        const std::string gateway = call.params["meshId"].isNil() ? subject->gatewayId : call.params["meshId"].stringValue();
        if (gateway != subject->gatewayId)
            return cloudParamError("meshId is not the device's gateway");
        const std::string category = call.params["categoryCode"].stringValue();
        const auto partners = zigbeePartnersOf(call.cloud.store(), subject->device.devId);
        Value list = Value::array();
        for (const auto& device : homes.devicesSeenIn(subject->device.homeId, call.session->uid)) {
            Value extras = homes.deviceExtras(device.devId);
            if (extras["parentId"].stringValue() != gateway)
                continue;
            // An empty category filters nothing. A device whose product is unknown has the
            // category "" and drops out once a category is asked for.
            if (!category.empty() && zigbeeCategoryOf(homes, device) != category)
                continue;
            // The subject is not skipped: a saved list holds its own id, so it shows as checked.
            bool checked = std::find(partners.begin(), partners.end(), device.devId) != partners.end();
            list.append(Value::dict({ { "devId", device.devId }, { "gwId", gateway }, { "gwName", device.name },
                { "productId", device.productId }, { "iconUrl", homes.deviceJSON(device)["iconUrl"] },
                { "nodeId", extras["nodeId"] }, { "devOnline", device.online }, { "checked", checked } }));
        }
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.group.relations.save", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto subject = zigbeeLocalDeviceOf(call, homes, Role::Admin, refusal);
        if (!subject)
            return refusal;
        Value ids = call.params["devIds"];
        // The ids may come as an array or as a string holding one in JSON; text that doesn't parse
        // turns into nil and is refused below.
        if (ids.isString())
            ids = Value::fromJSON(ids.stringValue()).value_or(Value());
        if (!ids.isArray())
            return cloudParamError("devIds must be a list of devices");
        Value kept = Value::array();
        bool holdsItself = false;
        // One bad id refuses the call before anything is written, so the old list stays.
        for (const auto& id : ids.arrayValue()) {
            auto device = call.cloud.store().device(id.stringValue());
            if (!device || device->homeId != subject->device.homeId
                || homes.deviceExtras(device->devId)["parentId"].stringValue() != subject->gatewayId)
                return cloudParamError("every partner must be a device of the home behind the same gateway");
            holdsItself = holdsItself || device->devId == subject->device.devId;
            // A repeated id is kept at its first place: a, b, a is stored as a, b.
            bool twice = std::any_of(kept.arrayValue().begin(), kept.arrayValue().end(),
                [&](const Value& k) { return k.stringValue() == device->devId; });
            if (!twice)
                kept.append(device->devId);
        }
        // An empty list fails here too, so saving [] can't clear a group.
        if (!holdsItself)
            return cloudParamError("the device itself belongs to its local group");
        if (auto put = call.cloud.store().putDocument(CloudZigbeeLocalGroupCalls::kKind, subject->device.devId,
                Value::dict({ { "devIds", kept } }));
            !put)
            return cloudStoreFailed(put.error());
        return CloudReply::ok(true);
    });
}
