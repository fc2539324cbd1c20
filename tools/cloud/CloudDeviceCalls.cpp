#include "tools/cloud/CloudDeviceCalls.h"

#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

using Role = CloudHomeStore::Role;

CloudReply notExists()
{
    return CloudReply::error("NOT_EXISTS", "no such device");
}

CloudReply denied()
{
    return CloudReply::error("PERMISSION_DENIED", "only the home's owner or an admin may do this");
}

CloudReply paramError(const std::string& what)
{
    return CloudReply::error("PARAM_ERROR", what);
}

CloudReply storeFailed(const NSError& error)
{
    return CloudReply::error("JARVO_COMMON_ERROR", error.message());
}

const std::string& uidOf(const CloudCallContext& call)
{
    return call.session->uid;
}

// Registers a call that needs a session.
void add(LocalCloud& cloud, const char* name, std::vector<std::string> versions,
    std::function<CloudReply(CloudCallContext&, CloudHomeStore&)> handler)
{
    cloud.registerApi(name, CloudApiEntry { std::move(versions), true, [handler](CloudCallContext& call) {
        CloudHomeStore homes(call.cloud.store());
        return handler(call, homes);
    } });
}

// A device the caller manages: owner or admin of its home.
std::optional<CloudDevice> managed(CloudHomeStore& homes, const std::string& devId, const std::string& uid,
    CloudReply& refusal)
{
    auto device = homes.visibleDevice(devId, uid);
    if (!device) {
        refusal = notExists();
        return std::nullopt;
    }
    if (homes.roleOf(device->homeId, uid) < Role::Admin) {
        refusal = denied();
        return std::nullopt;
    }
    return device;
}

// "dps" as a dictionary or as its JSON text.
std::optional<Value> dpsParam(const Value& dps)
{
    if (dps.isDictionary())
        return dps;
    if (dps.isString())
        if (auto parsed = Value::fromJSON(dps.stringValue()); parsed && parsed->isDictionary())
            return *parsed;
    return std::nullopt;
}

CloudReply publish(CloudCallContext& call, CloudHomeStore& homes, const std::string& devId, const Value& rawDps)
{
    auto dps = dpsParam(rawDps);
    if (!dps || dps->isEmpty())
        return paramError("\"dps\" must be a non-empty dictionary");
    auto device = homes.visibleDevice(devId, uidOf(call));
    if (!device)
        return notExists();
    if (!device->online)
        return CloudReply::error("GW_OFFLINE", "the device is offline");
    for (const auto& [id, value] : dps->dictionaryValue())
        device->dps.set(id, value);
    if (auto status = call.cloud.store().putDevice(*device); !status)
        return storeFailed(status.error());
    return CloudReply::ok(true);
}

Value subDevicesOf(CloudCallContext& call, CloudHomeStore& homes, const CloudDevice& gateway)
{
    Value list = Value::array();
    for (const auto& device : call.cloud.store().devices(gateway.homeId))
        if (homes.deviceExtras(device.devId)["parentId"].stringValue() == gateway.devId)
            list.append(homes.deviceJSON(device));
    return list;
}

} // namespace

void CloudDeviceCalls::registerInto(LocalCloud& cloud)
{
    add(cloud, "jarvo.m.device.get", { "3.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto device = homes.visibleDevice(call.params["devId"].stringValue(), uidOf(call));
        if (!device)
            return notExists();
        Value json = homes.deviceJSON(*device);
        if (homes.isDeviceSharedTo(device->devId, uidOf(call)) && homes.roleOf(device->homeId, uidOf(call)) == Role::None)
            json.set("isShare", true);
        return CloudReply::ok(json);
    });

    add(cloud, "jarvo.m.device.ref.info.list", { "4.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        if (!call.params["productIds"].isArray())
            return paramError("\"productIds\" must be an array");
        Value list = Value::array();
        for (const auto& id : call.params["productIds"].arrayValue())
            if (auto product = homes.product(id.stringValue()))
                list.append(*product);
        return CloudReply::ok(list);
    });

    add(cloud, "s.m.gw.name.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string name = call.params["name"].stringValue();
        if (name.empty())
            return paramError("a name is needed");
        CloudReply refusal;
        auto device = managed(homes, call.params["gwId"].stringValue(), uidOf(call), refusal);
        if (!device)
            return refusal;
        device->name = name;
        if (auto status = call.cloud.store().putDevice(*device); !status)
            return storeFailed(status.error());
        return CloudReply::ok(true);
    });

    add(cloud, "jarvo.m.device.sub.name.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        std::string name = call.params["name"].stringValue();
        if (name.empty())
            return paramError("a name is needed");
        CloudReply refusal;
        auto device = managed(homes, call.params["devId"].stringValue(), uidOf(call), refusal);
        if (!device)
            return refusal;
        if (homes.deviceExtras(device->devId)["parentId"].stringValue() != call.params["meshId"].stringValue())
            return notExists();
        device->name = name;
        if (auto status = call.cloud.store().putDevice(*device); !status)
            return storeFailed(status.error());
        return CloudReply::ok(true);
    });

    for (const char* name : { "s.m.gw.reset", "s.m.gw.factory.reset" })
        add(cloud, name, { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
            CloudReply refusal;
            auto device = managed(homes, call.params["gwId"].stringValue(), uidOf(call), refusal);
            if (!device)
                return refusal;
            Value subs = subDevicesOf(call, homes, *device);
            for (const auto& sub : subs.arrayValue())
                if (auto status = homes.removeDevice(sub["devId"].stringValue()); !status)
                    return storeFailed(status.error());
            if (auto status = homes.removeDevice(device->devId); !status)
                return storeFailed(status.error());
            return CloudReply::ok(true);
        });

    add(cloud, "jarvo.m.device.sub.unbind", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto device = managed(homes, call.params["devId"].stringValue(), uidOf(call), refusal);
        if (!device)
            return refusal;
        if (homes.deviceExtras(device->devId)["parentId"].stringValue() != call.params["meshId"].stringValue())
            return notExists();
        if (auto status = homes.removeDevice(device->devId); !status)
            return storeFailed(status.error());
        return CloudReply::ok(true);
    });

    add(cloud, "jarvo.m.device.sub.list", { "1.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto gateway = homes.visibleDevice(call.params["meshId"].stringValue(), uidOf(call));
        if (!gateway)
            return notExists();
        return CloudReply::ok(subDevicesOf(call, homes, *gateway));
    });

    add(cloud, "jarvo.m.device.sub.get", { "1.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto device = homes.visibleDevice(call.params["devId"].stringValue(), uidOf(call));
        if (!device || homes.deviceExtras(device->devId)["parentId"].stringValue() != call.params["meshId"].stringValue())
            return notExists();
        return CloudReply::ok(homes.deviceJSON(*device));
    });

    add(cloud, "jarvo.m.device.dp.publish", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return publish(call, homes, call.params["devId"].stringValue(), call.params["dps"]);
    });

    add(cloud, "jarvo.m.nb.device.dp.publish", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        return publish(call, homes, call.params["devId"].stringValue(), call.params["dps"]);
    });

    add(cloud, "jarvo.m.device.dp.report", { "2.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        auto device = homes.visibleDevice(call.params["devId"].stringValue(), uidOf(call));
        auto dps = dpsParam(call.params["dps"]);
        if (!device)
            return notExists();
        if (!dps)
            return paramError("\"dps\" must be a dictionary");
        for (const auto& [id, value] : dps->dictionaryValue())
            device->dps.set(id, value);
        if (auto status = call.cloud.store().putDevice(*device); !status)
            return storeFailed(status.error());
        return CloudReply::ok(true);
    });

    add(cloud, "s.m.gw.location.update", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto device = managed(homes, call.params["gwId"].stringValue(), uidOf(call), refusal);
        if (!device)
            return refusal;
        std::string lat = call.params["lat"].stringValue(), lon = call.params["lon"].stringValue();
        if (lat.empty() || lon.empty())
            return paramError("\"lat\" and \"lon\" are needed");
        Value extras = homes.deviceExtras(device->devId);
        extras.set("lat", lat);
        extras.set("lon", lon);
        if (auto status = homes.putDeviceExtras(device->devId, extras); !status)
            return storeFailed(status.error());
        return CloudReply::ok(true);
    });

    add(cloud, "jarvo.m.device.update", { "1.1" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        CloudReply refusal;
        auto device = managed(homes, call.params["devId"].stringValue(), uidOf(call), refusal);
        if (!device)
            return refusal;
        std::string url;
        if (call.params.contains("icon")) {
            std::string key = "DEVICE_ICON/" + call.params["icon"].stringValue();
            if (call.params["icon"].stringValue().empty() || key.find("..") != std::string::npos
                || !call.cloud.storedObject(key))
                return paramError("no uploaded icon of that name");
            url = call.cloud.url("/storage/" + key);
            Value extras = homes.deviceExtras(device->devId);
            extras.set("iconUrl", url);
            if (auto status = homes.putDeviceExtras(device->devId, extras); !status)
                return storeFailed(status.error());
        }
        if (std::string name = call.params["name"].stringValue(); !name.empty()) {
            device->name = name;
            if (auto status = call.cloud.store().putDevice(*device); !status)
                return storeFailed(status.error());
        }
        return CloudReply::ok(url);
    });

    add(cloud, "jarvo.m.my.shared.device.list", { "1.0" }, [](CloudCallContext& call, CloudHomeStore& homes) {
        Value list = Value::array();
        for (const auto& device : homes.devicesSharedTo(uidOf(call)))
            list.append(homes.deviceJSON(device));
        return CloudReply::ok(list);
    });


}
