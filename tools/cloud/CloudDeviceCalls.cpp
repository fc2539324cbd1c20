/*
 * Answers the app's calls about single devices: reading, renaming, resetting, commanding,
 * reporting, and setting place and icon. Each handler looks the device up as the caller sees it,
 * changes its own copy and writes that back, either as the device record through the store or as
 * the separate extras value through the home store. Commands go through publish(), which picks
 * between a mesh node, the broker and a direct write. Changes to a device's name, place, icon or
 * existence first pass managed(), while reading, commanding and reporting need only a device the
 * caller can see.
 */
#include "tools/cloud/CloudDeviceCalls.h"

#include "tools/cloud/CloudHomeCalls.h"

#include "tools/cloud/CloudGroupState.h"
#include "tools/cloud/CloudHomeCallSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudMeshNodeCalls.h"
#include "tools/cloud/CloudPublisherChanges.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;

// One answer for a missing device and for one the caller may not see, so the reply does not tell
// the two apart.
CloudReply deviceNotExists()
{
    return CloudReply::error("NOT_EXISTS", "no such device");
}

// A device read at a call's start can be removed before its write (a
// report racing the user's removal): it stays removed.
CloudReply refusedWrite(const NSError& error)
{
    // Only the device-gone code becomes NOT_EXISTS; other store errors keep their own road through
    // cloudStoreFailed().
    return error.code() == CloudStore::kDeviceGoneCode ? deviceNotExists() : cloudStoreFailed(error);
}

// A device the caller manages: owner or admin of its home.
std::optional<CloudDevice> managed(CloudHomeStore& homes, const std::string& devId, const std::string& uid,
    CloudReply& refusal)
{
    // Being visible is not enough: a device can be visible through a share while the caller has no
    // role in its home, and then the refusal is the managers-only one. On nullopt the refusal has
    // been filled in and the caller returns it as it stands.
    auto device = homes.visibleDevice(devId, uid);
    if (!device) {
        refusal = deviceNotExists();
        return std::nullopt;
    }
    // Relies on the Role values being ordered by rising rights, with Owner not below Admin; a new
    // role has to be placed with this comparison in mind.
    if (homes.roleOf(device->homeId, uid) < Role::Admin) {
        refusal = cloudManagersOnly();
        return std::nullopt;
    }
    return device;
}

// "dps" as a dictionary or as its JSON text.
std::optional<Value> dpsParam(const Value& dps)
{
    // A dictionary {"1": true} and the text "{\"1\":true}" give the same result. Text that does
    // not parse, or that parses to something else such as "[1]", gives nullopt.
    if (dps.isDictionary())
        return dps;
    if (dps.isString())
        if (auto parsed = Value::fromJSON(dps.stringValue()); parsed && parsed->isDictionary())
            return *parsed;
    return std::nullopt;
}

// NB-IoT devices have no MQTT road in this world; the cloud stands in for them.
enum class PublishRoad { Mqtt, StandIn };

// The checks run from the request to the device: bad points are refused first, then an unseen
// device, then an offline one, so nothing is sent or stored for a refused command. No role is
// asked for, so someone the device is shared with can switch it as well.
CloudReply publish(CloudCallContext& call, CloudHomeStore& homes, const std::string& devId, const Value& rawDps,
    PublishRoad road)
{
    auto dps = dpsParam(rawDps);
    if (!dps || dps->isEmpty())
        return cloudParamError("\"dps\" must be a non-empty dictionary");
    auto device = homes.visibleDevice(devId, cloudUidOf(call));
    if (!device)
        return deviceNotExists();
    if (!device->online)
        return CloudReply::error("GW_OFFLINE", "the device is offline");
    if (auto meshed = CloudMeshNodeCalls::publishToNode(call, homes, *device, *dps); meshed && road == PublishRoad::Mqtt)
        return *meshed;
    // With a broker the command goes to the device, and its report (which
    // the publisher stores) is the answer.
    if (auto* publisher = call.cloud.publisher(); publisher && road == PublishRoad::Mqtt) {
        // The protocol version comes from the device's own JSON; a device that states none is
        // addressed as "2.2".
        std::string pv = homes.deviceJSON(*device)["moduleMap"]["wifi"]["pv"].stringValue();
        // Nothing is written to the store here: the publisher stores what the device reports, and
        // a failed command returns the publisher's own code and message.
        auto reported = publisher->sendCommand(*device, *dps, pv.empty() ? "2.2" : pv);
        if (!reported)
            return CloudReply::error(reported.error().code, reported.error().message);
        return CloudReply::ok(true);
    }
    // Without one there is no road to the device: the cloud stands in for it.
    for (const auto& [id, value] : dps->dictionaryValue())
        device->dps.set(id, value);
    if (auto status = call.cloud.store().updateDevice(*device); !status)
        return refusedWrite(status.error());
    // Runs after the store has accepted the write, and gets just the points of this command, not
    // the device's whole state.
    CloudGroupState::followMember(call.cloud, device->devId, *dps);
    return CloudReply::ok(true);
}

// The gateway's sub-devices the caller sees.
Value subDevicesOf(CloudCallContext& call, CloudHomeStore& homes, const CloudDevice& gateway)
{
    // The parent link lives in the extras under "parentId", so the children are found by scanning
    // the gateway's home. A child recorded in another home would not be listed, nor is one the
    // caller does not see.
    Value list = Value::array();
    for (const auto& device : call.cloud.store().devices(gateway.homeId))
        if (homes.deviceExtras(device.devId)["parentId"].stringValue() == gateway.devId
            && homes.seesDevice(device, cloudUidOf(call)))
            list.append(homes.deviceJSONFor(device, cloudUidOf(call)));
    return list;
}

} // namespace

// The handlers capture nothing: the cloud, the parameters and the caller come from the call
// context each time, so no state is kept here between calls.
void CloudDeviceCalls::registerInto(LocalCloud& cloud)
{
    registerHomeStoreApi(cloud, "jarvo.m.device.get", { "3.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto device = homes.visibleDevice(call.params["devId"].stringValue(), cloudUidOf(call));
        if (!device)
            return deviceNotExists();
        Value json = homes.deviceJSONFor(*device, cloudUidOf(call));
        // Marked as shared only when the share is the caller's sole way to the device. Someone who
        // holds a share and is also a member of its home gets it as an ordinary home device.
        if (homes.isDeviceSharedTo(device->devId, cloudUidOf(call)) && homes.roleOf(device->homeId, cloudUidOf(call)) == Role::None)
            json.set("isShare", true);
        // Its place in the home, so a device the app first hears of here
        // (one just paired) stands where the home's order puts it.
        Value place = CloudHomeCalls::placeOfDevice(call, homes, device->devId, device->homeId);
        for (const char* key : { "displayOrder", "homeDisplayOrder" })
            if (place.contains(key))
                json.set(key, place[key]);
        return CloudReply::ok(json);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.ref.info.list", { "4.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (!call.params["productIds"].isArray())
            return cloudParamError("\"productIds\" must be an array");
        Value list = Value::array();
        // Ids without a product for the app are skipped, so the answer can be shorter than the
        // request and must not be matched to it by position.
        for (const auto& id : call.params["productIds"].arrayValue())
            if (auto product = homes.productForApp(id.stringValue()))
                list.append(*product);
        return CloudReply::ok(list);
    });

    registerHomeStoreApi(cloud, "s.m.gw.name.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        // The name is judged before the device is looked up, so an unfit name gets its own refusal
        // whichever device was meant.
        std::string name = cloudTypedName(call.params["name"]);
        if (auto refusal = cloudDeviceNameRefusal(name))
            return *refusal;
        CloudReply refusal;
        auto device = managed(homes, call.params["gwId"].stringValue(), cloudUidOf(call), refusal);
        if (!device)
            return refusal;
        device->name = name;
        if (auto status = call.cloud.store().updateDevice(*device); !status)
            return refusedWrite(status.error());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.sub.name.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string name = cloudTypedName(call.params["name"]);
        if (auto refusal = cloudDeviceNameRefusal(name))
            return *refusal;
        CloudReply refusal;
        auto device = managed(homes, call.params["devId"].stringValue(), cloudUidOf(call), refusal);
        if (!device)
            return refusal;
        // The device must hang under the gateway the caller named; one under another gateway is
        // answered like a missing one.
        if (homes.deviceExtras(device->devId)["parentId"].stringValue() != call.params["meshId"].stringValue())
            return deviceNotExists();
        device->name = name;
        if (auto status = call.cloud.store().updateDevice(*device); !status)
            return refusedWrite(status.error());
        return CloudReply::ok(true);
    });

    // Both names run the same handler: here a plain reset and a factory reset remove the same
    // records.
    for (const char* name : { "s.m.gw.reset", "s.m.gw.factory.reset" })
        registerHomeStoreApi(cloud, name, { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
            CloudReply refusal;
            auto device = managed(homes, call.params["gwId"].stringValue(), cloudUidOf(call), refusal);
            if (!device)
                return refusal;
            // Children go before their gateway. If removing one fails, the call ends with the
            // gateway still in place, so its remaining children keep their parent and the call can
            // be repeated.
            Value subs = subDevicesOf(call, homes, *device);
            for (const auto& sub : subs.arrayValue())
                if (auto status = homes.removeDevice(sub["devId"].stringValue()); !status)
                    return cloudStoreFailed(status.error());
            // Told while the device's record still exists; the removal notice below follows only
            // once the record is gone. Both work from the local copy, which outlives the removal.
            CloudPublisherChanges::deviceReset(call.cloud, *device);
            if (auto status = homes.removeDevice(device->devId); !status)
                return cloudStoreFailed(status.error());
            CloudPublisherChanges::deviceRemoved(call.cloud, device->homeId, device->devId);
            return CloudReply::ok(true);
        });

    // jarvo.m.device.sub.unbind is the panels' call (CloudPanelCalls).

    registerHomeStoreApi(cloud, "jarvo.m.device.sub.list", { "1.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto gateway = homes.visibleDevice(call.params["meshId"].stringValue(), cloudUidOf(call));
        if (!gateway) {
            // An id that is no visible device may still name a mesh, whose nodes are then the
            // answer; when neither fits, the reply is NOT_EXISTS.
            if (auto nodes = CloudMeshNodeCalls::nodesOf(call, homes, call.params["meshId"].stringValue()))
                return CloudReply::ok(*nodes);
            return deviceNotExists();
        }
        return CloudReply::ok(subDevicesOf(call, homes, *gateway));
    });

    // 1.0 is what a panel reads (and may pass through to its script), so it
    // answers the plain record without keys; both check the parent.
    registerHomeStoreApi(cloud, "jarvo.m.device.sub.get", { "1.0", "1.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto device = homes.visibleDevice(call.params["devId"].stringValue(), cloudUidOf(call));
        if (!device || homes.deviceExtras(device->devId)["parentId"].stringValue() != call.params["meshId"].stringValue())
            return deviceNotExists();
        Value full = homes.deviceJSONFor(*device, cloudUidOf(call));
        if (call.version != "1.0")
            return CloudReply::ok(full);
        // Built up from named fields rather than by deleting keys from the full JSON, so a field
        // added to the full JSON later does not slip into this answer.
        Value record = Value::dict({ { "devId", device->devId }, { "gwId", device->devId }, { "meshId", call.params["meshId"] } });
        for (const char* key : { "name", "productId", "homeId", "isOnline", "dps" })
            record.set(key, full[key]);
        return CloudReply::ok(record);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.dp.publish", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return publish(call, homes, call.params["devId"].stringValue(), call.params["dps"], PublishRoad::Mqtt);
    });

    registerHomeStoreApi(cloud, "jarvo.m.nb.device.dp.publish", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return publish(call, homes, call.params["devId"].stringValue(), call.params["dps"], PublishRoad::StandIn);
    });

    // 1.0 is what the app forwards for a Bluetooth device, with the
    // device's own time of the report when it gave one.
    registerHomeStoreApi(cloud, "jarvo.m.device.dp.report", { "1.0", "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto device = homes.visibleDevice(call.params["devId"].stringValue(), cloudUidOf(call));
        auto dps = dpsParam(call.params["dps"]);
        if (!device)
            return deviceNotExists();
        if (!dps)
            return cloudParamError("\"dps\" must be a dictionary");
        // Only 1.0 checks the time. A number passes, and so does the text "1700000000"; "12.5" or
        // "-5" is refused because each character must be a digit.
        if (call.version == "1.0" && call.params.contains("dpsTime") && !call.params["dpsTime"].isNumber()
            && call.params["dpsTime"].stringValue().find_first_not_of("0123456789") != std::string::npos)
            return cloudParamError("\"dpsTime\" must be seconds since 1970");
        // Reported points are merged into the stored ones. Unlike a command, a report is taken
        // from a device marked offline, and an empty dictionary is accepted and changes no point.
        for (const auto& [id, value] : dps->dictionaryValue())
            device->dps.set(id, value);
        if (auto status = call.cloud.store().updateDevice(*device); !status)
            return refusedWrite(status.error());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "s.m.gw.location.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto device = managed(homes, call.params["gwId"].stringValue(), cloudUidOf(call), refusal);
        if (!device)
            return refusal;
        std::string lat = call.params["lat"].stringValue(), lon = call.params["lon"].stringValue();
        if (lat.empty() || lon.empty())
            return cloudParamError("\"lat\" and \"lon\" are needed");
        // Read whole, changed and put back whole, so the other extras, such as the parent link and
        // the icon, stay in the value that is written.
        Value extras = homes.deviceExtras(device->devId);
        extras.set("lat", lat);
        extras.set("lon", lon);
        if (auto status = homes.putDeviceExtras(device->devId, extras); !status)
            return cloudStoreFailed(status.error());
        return CloudReply::ok(true);
    });

    registerHomeStoreApi(cloud, "jarvo.m.device.update", { "1.0", "1.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto device = managed(homes, call.params["devId"].stringValue(), cloudUidOf(call), refusal);
        if (!device)
            return refusal;
        if (call.version == "1.0") {
            // A Bluetooth device's versions, as the app read them from it.
            Value extras = homes.deviceExtras(device->devId);
            // A field that is missing, empty or not text keeps the version recorded before, so the
            // app may send just the ones it read.
            for (const char* field : { "softVer", "protocolVer", "mcuVer" })
                if (call.params[field].isString() && !call.params[field].stringValue().empty())
                    extras.set(field, call.params[field]);
            if (auto status = homes.putDeviceExtras(device->devId, extras); !status)
                return cloudStoreFailed(status.error());
            return CloudReply::ok(true);
        }
        // Checked before anything changes: a refused name leaves the icon too.
        // No name leaves the name; one of bidi controls alone is blank.
        const bool renames = !call.params["name"].stringValue().empty();
        const std::string name = cloudTypedName(call.params["name"]);
        if (renames)
            if (auto refusal = cloudDeviceNameRefusal(name))
                return *refusal;
        // Stays empty when no icon was sent, so a call that only renames answers with an empty
        // text.
        std::string url;
        if (call.params.contains("icon")) {
            // The icon has to be uploaded already: "a.bmp" is looked up as "DEVICE_ICON/a.bmp" and
            // its address is built from "/storage/DEVICE_ICON/a.bmp". Two dots in a row are
            // refused anywhere in the name, so "a..bmp" fails too.
            std::string key = "DEVICE_ICON/" + call.params["icon"].stringValue();
            if (call.params["icon"].stringValue().empty() || key.find("..") != std::string::npos
                || !call.cloud.storedObject(key))
                return cloudParamError("no uploaded icon of that name");
            url = call.cloud.url("/storage/" + key);
            Value extras = homes.deviceExtras(device->devId);
            extras.set("iconUrl", url);
            if (auto status = homes.putDeviceExtras(device->devId, extras); !status)
                return cloudStoreFailed(status.error());
        }
        // The icon is in the extras and the name in the device record, so these are two writes,
        // and the icon's has already been made when this one runs.
        if (renames) {
            device->name = name;
            if (auto status = call.cloud.store().updateDevice(*device); !status)
                return refusedWrite(status.error());
        }
        return CloudReply::ok(url);
    });

    registerHomeStoreApi(cloud, "jarvo.m.my.shared.device.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        // Inside a home's detail batch it answers, as every entry, only a member.
        if (call.common.contains("gid") && homes.roleOf(call.common["gid"].intValue(), cloudUidOf(call)) == Role::None)
            return CloudReply::error("NOT_EXISTS", "no such home");
        // The home id decides only whether the caller gets an answer. The list itself is not
        // narrowed by it and holds the devices shared to the caller from whichever home.
        Value list = Value::array();
        for (const auto& device : homes.devicesSharedTo(cloudUidOf(call)))
            list.append(homes.deviceJSONFor(device, cloudUidOf(call)));
        return CloudReply::ok(list);
    });


}
