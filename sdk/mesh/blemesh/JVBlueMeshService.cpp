#include "sdk/mesh/blemesh/JVBlueMeshService.h"

#include <algorithm>
#include <cstdio>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/entry/JarvoSmartSDK.h"

JV_REGISTER_CLASS(JVBlueMeshService);

namespace {

Value gidOf(std::int64_t homeId)
{
    return Value::dict({ { "gid", homeId } });
}

NSError unexpectedAnswer()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error"));
}

std::string fixed(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", value);
    return buf;
}

} // namespace

void JVBlueMeshService::createSIGMeshWithHomeId(std::int64_t homeId, ValueSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.device.sig.mesh.create", Value::dict(), gidOf(homeId), "1.0", std::move(success),
        std::move(failure));
}

void JVBlueMeshService::createBlueMeshWithMeshName(const std::string& meshName, std::int64_t homeId,
    ValueSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.device.ble.mesh.create", Value::dict({ { "meshName", meshName }, { "code", meshName } }),
        gidOf(homeId), "1.0", std::move(success), std::move(failure));
}

void JVBlueMeshService::updateMeshNameWithMeshId(const std::string& meshId, const std::string& meshName,
    VoidSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.device.ble.mesh.name.update", Value::dict({ { "meshId", meshId }, { "name", meshName } }),
        "1.0", [success](const Value&) { if (success) success(); }, std::move(failure));
}

void JVBlueMeshService::removeMeshWithMeshId(const std::string& meshId, VoidSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.device.ble.mesh.dismiss", Value::dict({ { "meshId", meshId } }), "1.0",
        [success](const Value&) { if (success) success(); }, std::move(failure));
}

void JVBlueMeshService::join(const std::string& version, Value params, std::int64_t homeId, ValueSuccess success,
    Failure failure)
{
    std::weak_ptr<JVBlueMeshService> weak = std::static_pointer_cast<JVBlueMeshService>(shared_from_this());
    requestWithApiName("jarvo.m.device.ble.mesh.join", params, gidOf(homeId), version,
        [weak, success](const Value& result) {
            if (auto self = weak.lock())
                self->updateLocationWithDevId(jvsdk_toString(result["devId"]).value_or(""));
            if (success)
                success(result);
        },
        std::move(failure));
}

void JVBlueMeshService::addSIGMeshSubDevice(const std::string& meshId, std::int64_t homeId, const std::string& uuid,
    const std::string& devKey, const std::string& nodeId, const std::string& productKey, const std::string& ver,
    const std::string& mac, const std::string& companyId, const std::string& venderId, bool isFK,
    ValueSuccess success, Failure failure)
{
    Value options = Value::dict({ { "isFK", isFK } });
    options.set("vendorId", venderId.empty() ? Value() : Value(venderId));
    options.set("companyId", companyId.empty() ? Value() : Value(companyId));
    join("3.0",
        Value::dict({ { "meshId", meshId }, { "devKey", devKey }, { "uuid", uuid }, { "nodeId", nodeId },
            { "productKey", productKey }, { "ver", ver }, { "mac", mac }, { "options", options } }),
        homeId, std::move(success), std::move(failure));
}

void JVBlueMeshService::addSubDevice(const std::string& meshId, std::int64_t homeId, const std::string& uuid,
    const std::string& authKey, const std::string& nodeId, const std::string& productKey, const std::string& ver,
    ValueSuccess success, Failure failure)
{
    join("2.0",
        Value::dict({ { "meshId", meshId }, { "uuid", uuid }, { "nodeId", nodeId }, { "productKey", productKey },
            { "ver", ver }, { "encryptedAuthKey", authKey } }),
        homeId, std::move(success), std::move(failure));
}

void JVBlueMeshService::intCall(const std::string& api, const std::string& version, Value params,
    IntSuccess success, Failure failure)
{
    requestWithApiName(api, params, version,
        [success](const Value& result) {
            if (success)
                success(jvsdk_toInt(result));
        },
        std::move(failure));
}

void JVBlueMeshService::getSIGMeshAddressFromServerByMeshId(const std::string& meshId, IntSuccess success,
    Failure failure)
{
    intCall("jarvo.m.device.ble.mesh.node.alloc", "2.0", Value::dict({ { "meshId", meshId }, { "type", 1 } }),
        std::move(success), std::move(failure));
}

void JVBlueMeshService::getSIGMeshAddressIdNumber(std::int64_t num, const std::string& meshId, ValueSuccess success,
    Failure failure)
{
    requestWithApiName("jarvo.m.device.sig.mesh.node.alloc.batch", Value::dict({ { "meshId", meshId }, { "num", num } }),
        "1.0",
        [success, failure](const Value& result) {
            // Anything but an array would leave the caller waiting.
            if (!result.isArray()) {
                if (failure)
                    failure(unexpectedAnswer());
                return;
            }
            if (success)
                success(result);
        },
        failure);
}

void JVBlueMeshService::getSIGMeshSourceAddressFromServerByMeshId(const std::string& meshId, IntSuccess success,
    Failure failure)
{
    intCall("jarvo.m.sig.mesh.source.id.alloc", "1.0", Value::dict({ { "meshId", meshId } }), std::move(success),
        std::move(failure));
}

void JVBlueMeshService::getMeshAddressFromServerByMeshId(const std::string& meshId, IntSuccess success,
    Failure failure)
{
    Value params = Value::dict();
    if (!meshId.empty())
        params.set("meshId", meshId);
    intCall("jarvo.m.device.ble.mesh.node.alloc", "1.0", params, std::move(success), std::move(failure));
}

std::vector<Value> JVBlueMeshService::mergeDevices(const Value& devices, const Value& products)
{
    std::vector<Value> out;
    for (const Value& device : devices.arrayValue()) {
        std::string productId = jvsdk_toString(device["productId"]).value_or("");
        for (const Value& product : products.arrayValue()) {
            if (!product.isDictionary() || jvsdk_toString(product["id"]).value_or("") != productId)
                continue;
            Value merged = product;
            for (const auto& [key, value] : device.dictionaryValue())
                merged.set(key, value);
            out.push_back(std::move(merged));
        }
    }
    return out;
}

void JVBlueMeshService::getMeshSubDeviceListFromCloudWithMeshId(const std::string& meshId, DevicesSuccess success,
    Failure failure)
{
    std::weak_ptr<JVBlueMeshService> weak = std::static_pointer_cast<JVBlueMeshService>(shared_from_this());
    requestWithApiName("jarvo.m.device.sub.list", Value::dict({ { "meshId", meshId } }), "1.1",
        [weak, success, failure](const Value& devices) {
            auto self = weak.lock();
            if (!self) {
                if (failure)
                    failure(unexpectedAnswer());
                return;
            }
            Value productIds = Value::array();
            std::vector<std::string> seen;
            for (const Value& device : devices.arrayValue()) {
                if (!device["productId"].isString())
                    continue;
                std::string id = device["productId"].stringValue();
                if (std::find(seen.begin(), seen.end(), id) != seen.end())
                    continue;
                seen.push_back(id);
                productIds.append(id);
            }
            self->requestWithApiName("jarvo.m.device.ref.info.list",
                Value::dict({ { "productIds", productIds }, { "zigbeeGroup", true } }), "4.0",
                [devices, success](const Value& products) {
                    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> models;
                    for (const Value& merged : mergeDevices(devices, products))
                        if (auto model = JarvoSmartDeviceModel::fromJSON(merged))
                            models.push_back(model);
                    if (success)
                        success(models);
                },
                failure);
        },
        failure);
}

void JVBlueMeshService::renameMeshSubDeviceWithMeshId(const std::string& meshId, const std::string& devId,
    const std::string& name, VoidSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.device.sub.name.update",
        Value::dict({ { "meshId", meshId }, { "devId", devId }, { "name", name } }), "1.0",
        [success](const Value&) { if (success) success(); }, std::move(failure));
}

void JVBlueMeshService::removeMeshSubDeviceWithMeshId(const std::string& meshId, const std::string& devId,
    VoidSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.device.ble.mesh.leave", Value::dict({ { "meshId", meshId }, { "devId", devId } }), "1.0",
        [success](const Value&) { if (success) success(); }, std::move(failure));
}

void JVBlueMeshService::removeMeshSubDeviceWithGatewayId(const std::string& gatewayId, const std::string& devId,
    VoidSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.device.sub.unbind", Value::dict({ { "meshId", gatewayId }, { "devId", devId } }), "1.0",
        [success](const Value&) { if (success) success(); }, std::move(failure));
}

void JVBlueMeshService::getMeshGroupRoomWithMeshId(const std::string& meshId, ValueSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.device.relation.entity.list", Value::dict({ { "parentId", meshId }, { "parentType", 3 } }),
        "1.0", std::move(success), std::move(failure));
}

void JVBlueMeshService::getProductNameByProductId(const std::string& productId, ValueSuccess success,
    Failure failure)
{
    requestWithApiName("jarvo.m.product.name.get", Value::dict({ { "productId", productId } }), "1.0",
        std::move(success), std::move(failure));
}

void JVBlueMeshService::updateLocationWithDevId(const std::string& devId)
{
    auto sdk = JarvoSmartSDK::sharedInstance();
    double lat = sdk->latitude(), lon = sdk->longitude();
    // (0, 0) is the SDK's "no position given": sending it would place the
    // device in the Gulf of Guinea.
    if (devId.empty() || (lat == 0 && lon == 0))
        return;
    requestWithApiName("s.m.gw.location.update",
        Value::dict({ { "lat", fixed(lat) }, { "lon", fixed(lon) }, { "gwId", devId } }), "1.0", nullptr, nullptr);
}
