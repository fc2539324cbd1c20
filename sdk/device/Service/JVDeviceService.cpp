#include "sdk/device/Service/JVDeviceService.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/settings/JVSDKSettings.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"

JV_REGISTER_CLASS(JVDeviceService);

namespace {

NSError missingProduct()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, "the cloud's device record names no product");
}

// Product first, then the device: the device's own keys win.
Value merged(const Value& product, const Value& device)
{
    Value out = product.isDictionary() ? product : Value::dict();
    if (device.isDictionary())
        for (const auto& [key, value] : device.dictionaryValue())
            out.set(key, value);
    return out;
}

Value productIdsOf(const Value& list)
{
    Value ids = Value::array();
    std::vector<std::string> seen;
    if (!list.isArray())
        return ids;
    for (const auto& item : list.arrayValue()) {
        std::string id = jvsdk_toString(item["productId"]).value_or("");
        if (id.empty() || std::find(seen.begin(), seen.end(), id) != seen.end())
            continue;
        seen.push_back(id);
        ids.append(id);
    }
    return ids;
}

Value productQuery(const Value& ids)
{
    return Value::dict({ { "productIds", ids }, { "zigbeeGroup", true } });
}

std::shared_ptr<JVHomeCacheService> cache()
{
    return JVHomeCacheService::sharedInstance();
}

// Copies fresh data points onto the cached record of the same device; a
// point the device reported after the copy was asked for stays.
void copyDpsToCached(const JVDeviceService::DevicePtr& model, JVReportedDps::Mark askedAt)
{
    if (auto cached = cache()->getDeviceInfoWithDevId(model->devId()))
        JVReportedDps::shared().refresh(askedAt, *cached, *model);
}

void subscribe(const std::string& topic, const Value& devInfo)
{
    jvDeviceKitChannel()->subscribeToTopic(topic, devInfo, nullptr, nullptr);
}

} // namespace

bool JVDeviceService::versionGreater(const std::string& a, const std::string& b)
{
    auto parts = [](const std::string& v) {
        std::vector<long long> out;
        std::size_t start = 0;
        while (start <= v.size()) {
            auto end = v.find('.', start);
            if (end == std::string::npos)
                end = v.size();
            out.push_back(std::atoll(v.substr(start, end - start).c_str()));
            start = end + 1;
        }
        return out;
    };
    auto x = parts(a), y = parts(b);
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i)
        if (x[i] != y[i])
            return x[i] > y[i];
    return false;
}

void JVDeviceService::getHomeDetailsWithHomeId(std::int64_t homeId, Done success, Failure failure)
{
    auto self = sharedFromThis<JVDeviceService>();
    requestWithApiName("jarvo.m.location.get", Value::dict({ { "gid", homeId } }), "3.0",
        [self, homeId, success](const Value& result) {
            if (auto home = JarvoSmartHomeModel::fromJSON(result))
                cache()->addHomeInfo(home);
            if (result["rooms"].isArray()) {
                std::vector<std::shared_ptr<JarvoSmartRoomModel>> rooms;
                for (const auto& item : result["rooms"].arrayValue())
                    if (auto room = JarvoSmartRoomModel::fromJSON(item))
                        rooms.push_back(room);
                cache()->updateRoomList(rooms, homeId);
            }
            if (success)
                success();
        },
        failure);
}

void JVDeviceService::deviceFromReply(const Value& reply, JVReportedDps::Mark askedAt,
    std::function<void(const DevicePtr&)> done, Failure failure)
{
    std::string productId = jvsdk_toString(reply["productId"]).value_or("");
    if (!reply.isDictionary() || productId.empty()) {
        if (failure)
            failure(missingProduct());
        return;
    }
    for (const auto& device : cache()->getAllDeviceList()) {
        if (device->productId() != productId)
            continue;
        auto model = JarvoSmartDeviceModel::fromJSON(merged(device->originJson(), reply));
        copyDpsToCached(model, askedAt);
        done(model);
        return;
    }
    auto self = sharedFromThis<JVDeviceService>();
    requestWithApiName(kProductApi, productQuery(Value::array({ productId })), "4.0",
        [self, reply, askedAt, done](const Value& products) {
            Value product = products.isArray() && products.count() > 0 ? products[0] : Value();
            auto model = JarvoSmartDeviceModel::fromJSON(merged(product, reply));
            copyDpsToCached(model, askedAt);
            done(model);
        },
        failure);
}

void JVDeviceService::updateGatewayDataFromCloud(const std::string& devId, DeviceSuccess success, Failure failure)
{
    updateGatewayDataFromCloud(devId, Value(), std::move(success), std::move(failure));
}

void JVDeviceService::updateGatewayDataFromCloud(const std::string& devId, const Value& userInfo,
    DeviceSuccess success, Failure failure)
{
    auto self = sharedFromThis<JVDeviceService>();
    JVReportedDps::Mark askedAt = JVReportedDps::shared().mark();
    auto onReply = [self, askedAt, success, failure](const Value& result) {
        self->deviceFromReply(result, askedAt, [success](const DevicePtr& model) { if (success) success(model); },
            failure);
    };
    Value post = Value::dict({ { "devId", devId } });
    if (userInfo.isDictionary())
        requestWithApiName("jarvo.m.device.get", post, userInfo, "3.1", onReply, failure);
    else
        requestWithApiName("jarvo.m.device.get", post, "3.1", onReply, failure);
}

void JVDeviceService::getGatewaySubDeviceListWithGwId(const std::string& gwId, DevicesSuccess success,
    Failure failure)
{
    auto self = sharedFromThis<JVDeviceService>();
    requestWithApiName("jarvo.m.device.sub.list", Value::dict({ { "meshId", gwId } }), "1.1",
        [self, gwId, success, failure](const Value& subs) {
            self->requestWithApiName(kProductApi, productQuery(productIdsOf(subs)), "4.0",
                [gwId, subs, success](const Value& products) {
                    auto gateway = cache()->getDeviceInfoWithDevId(gwId);
                    std::int64_t homeId = gateway ? gateway->homeId() : 0;
                    std::vector<DevicePtr> models;
                    for (const auto& sub : subs.arrayValue()) {
                        for (const auto& product : products.arrayValue()) {
                            if (jvsdk_toString(sub["productId"]) != jvsdk_toString(product["id"]))
                                continue;
                            Value json = merged(product, sub);
                            json.set("parentId", gwId);
                            auto model = JarvoSmartDeviceModel::fromJSON(json);
                            model->setHomeId(homeId);
                            if (model->deviceType() == 12)
                                if (auto cached = cache()->getDeviceInfoWithDevId(model->devId())) {
                                    model->setDps(cached->dps());
                                    model->setIsMeshBleOnline(cached->isMeshBleOnline());
                                }
                            models.push_back(model);
                        }
                    }
                    cache()->addDeviceModelList(models, homeId);
                    if (success)
                        success(models);
                },
                failure);
        },
        failure);
}

void JVDeviceService::getGatewaySubDeviceInfoWithGwId(const std::string& gwId, const std::string& devId,
    DeviceSuccess success, Failure failure)
{
    auto self = sharedFromThis<JVDeviceService>();
    JVReportedDps::Mark askedAt = JVReportedDps::shared().mark();
    requestWithApiName("jarvo.m.device.sub.get", Value::dict({ { "meshId", gwId }, { "devId", devId } }), "1.1",
        [self, gwId, devId, askedAt, success, failure](const Value& result) {
            self->deviceFromReply(result, askedAt,
                [gwId, devId, success](const DevicePtr& model) {
                    model->setParentId(gwId);
                    std::int64_t homeId = 0;
                    if (!model->nodeId().empty()) {
                        if (auto gateway = cache()->getDeviceInfoWithDevId(gwId))
                            homeId = std::max<std::int64_t>(gateway->homeId(), 0);
                        else if (auto mesh = cache()->getMeshModelWithMeshId(gwId))
                            homeId = mesh->homeId();
                    }
                    if (model->deviceType() == 6 || model->deviceType() == 12)
                        if (auto cached = cache()->getDeviceInfoWithDevId(devId))
                            model->setIsMeshBleOnline(cached->isMeshBleOnline());
                    cache()->addDeviceModel(model, homeId);
                    if (success)
                        success(model);
                },
                failure);
        },
        failure);
}

void JVDeviceService::getSharedDeviceList(Done success, Failure failure)
{
    auto self = sharedFromThis<JVDeviceService>();
    requestWithApiName("jarvo.m.my.shared.device.list", Value::dict(), "1.0",
        [self, success, failure](const Value& devices) {
            Value ids = productIdsOf(devices);
            if (ids.count() == 0) {
                cache()->updateSharedDeviceList({});
                if (success)
                    success();
                return;
            }
            self->requestWithApiName(kProductApi, productQuery(ids), "4.0",
                [devices, success](const Value& products) {
                    std::vector<DevicePtr> models;
                    for (const auto& device : devices.arrayValue())
                        for (const auto& product : products.arrayValue()) {
                            if (jvsdk_toString(device["productId"]) != jvsdk_toString(product["id"]))
                                continue;
                            Value json = merged(product, device);
                            json.set("isShare", true);
                            models.push_back(JarvoSmartDeviceModel::fromJSON(json));
                        }
                    cache()->updateSharedDeviceList(models);
                    for (const auto& model : models)
                        subscribe("smart/mb/in/" + model->devId(),
                            Value::dict({ { "gwId", model->devId() }, { "localKey", model->localKey() },
                                { "pv", model->pv() } }));
                    if (success)
                        success();
                },
                failure);
        },
        failure);
}

void JVDeviceService::getSharedGroupList(Done success, Failure failure)
{
    auto self = sharedFromThis<JVDeviceService>();
    requestWithApiName("jarvo.m.my.shared.device.group.list", Value::dict(), "1.0",
        [self, success, failure](const Value& list) {
            std::vector<std::shared_ptr<JarvoSmartGroupModel>> groups;
            Value ids = Value::array();
            for (const auto& item : list.arrayValue()) {
                auto group = JarvoSmartGroupModel::fromJSON(item);
                if (!group)
                    continue;
                groups.push_back(group);
                subscribe("m/dg/" + group->groupId(), Value::dict({ { "gwId", group->groupId() },
                                                          { "localKey", group->localKey() }, { "pv", group->pv() } }));
                bool known = false;
                for (const auto& id : ids.arrayValue())
                    known = known || id.stringValue() == group->productId();
                if (!known && !group->productId().empty())
                    ids.append(group->productId());
            }
            cache()->updateSharedGroupList(groups);
            if (ids.count() == 0) {
                if (success)
                    success();
                return;
            }
            self->requestWithApiName(kProductApi, productQuery(ids), "4.0",
                [success](const Value& products) {
                    cache()->updateGroupProductList(products);
                    if (success)
                        success();
                },
                failure);
        },
        failure);
}

namespace {

// A call whose success changes the cache and answers with nothing.
JarvoSmartRequest::Success then(std::function<void()> change, JVDeviceService::Done success)
{
    return [change = std::move(change), success = std::move(success)](const Value&) {
        change();
        if (success)
            success();
    };
}

} // namespace

void JVDeviceService::removeSubDeviceWithGatewayId(const std::string& gwId, const std::string& devId, Done success,
    Failure failure)
{
    requestWithApiName("jarvo.m.device.sub.unbind", Value::dict({ { "meshId", gwId }, { "devId", devId } }), "1.0",
        then([devId] { cache()->removeDeviceWithDevId(devId); }, success), failure);
}

void JVDeviceService::resetGateway(const std::string& gwId, const std::string& token, Done success, Failure failure)
{
    Value post = Value::dict({ { "gwId", gwId } });
    if (!token.empty())
        post.set("token", token);
    requestWithApiName("s.m.gw.reset", post, "1.0", then([gwId] { cache()->removeDeviceWithDevId(gwId); }, success),
        failure);
}

void JVDeviceService::resetFactory(const std::string& gwId, Done success, Failure failure)
{
    requestWithApiName("s.m.gw.factory.reset", Value::dict({ { "gwId", gwId } }), "1.0",
        then([gwId] { cache()->removeDeviceWithDevId(gwId); }, success), failure);
}

namespace {

void renameCached(const std::string& devId, const std::string& name)
{
    if (auto device = cache()->getDeviceInfoWithDevId(devId)) {
        device->setName(name);
        JVDeviceUtils::gatewayInfoUpdate(devId);
    }
}

} // namespace

void JVDeviceService::updateGatewayNameToCloud(const std::string& gwId, const std::string& name, Done success,
    Failure failure)
{
    requestWithApiName("s.m.gw.name.update", Value::dict({ { "gwId", gwId }, { "name", name } }), "1.0",
        then([gwId, name] { renameCached(gwId, name); }, success), failure);
}

void JVDeviceService::updateGatewayWithGatewayId(const std::string& meshId, const std::string& name, Done success,
    Failure failure)
{
    requestWithApiName("jarvo.m.device.ble.mesh.name.update", Value::dict({ { "meshId", meshId }, { "name", name } }),
        "1.0", then([meshId, name] { renameCached(meshId, name); }, success), failure);
}

void JVDeviceService::updateSubDeviceNameWithGatewayId(const std::string& gwId, const std::string& devId,
    const std::string& name, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.device.sub.name.update",
        Value::dict({ { "meshId", gwId }, { "devId", devId }, { "name", name } }), "1.0",
        then([devId, name] { renameCached(devId, name); }, success), failure);
}

JVDeviceService::CloudPublish JVDeviceService::cloudPublishFor(const JarvoSmartDeviceModel& device,
    const JarvoSmartDeviceModel* gateway, bool mqttConnected, const Value& dps)
{
    bool isSub = !device.nodeId().empty() && !device.parentId().empty();
    const JarvoSmartDeviceModel* target = isSub ? gateway : &device;
    CloudPublish out;
    out.targetId = isSub ? (gateway ? gateway->devId() : std::string()) : device.devId();
    out.overMqtt = target && target->pv() >= 2.0 && mqttConnected && target->cloudId().empty();
    if (!out.overMqtt) {
        out.body = Value::dict({ { "gwId", out.targetId }, { "devId", device.devId() }, { "dps", dps.toJSON() } });
        return out;
    }
    if (isSub) {
        out.body = device.deviceType() == 8
            ? Value::dict({ { "devId", out.targetId }, { "dps", dps } })
            : Value::dict({ { "cid", device.nodeId() }, { "ctype", 0 }, { "dps", dps } });
        return out;
    }
    auto modules = device.moduleMap();
    std::string cadv = modules.wifi ? modules.wifi->cadv : std::string();
    if (versionGreater(cadv, "1.0.0") && device.deviceType() == 0)
        out.body = Value::dict({ { "dps", dps } });
    else if (device.pv() == 2.0)
        out.body = Value::dict({ { "gwId", device.devId() }, { "devId", device.devId() }, { "dps", dps } });
    else
        out.body = Value::dict({ { "devId", device.devId() }, { "dps", dps } });
    return out;
}

void JVDeviceService::updateDeviceDpsToCloudWithDevId(const std::string& devId, const Value& dps, Done success,
    Failure failure)
{
    auto device = cache()->getDeviceInfoWithDevId(devId);
    if (!device) {
        DispatchQueue::main()->async([failure] {
            if (failure)
                failure(jvsdk_errorWithErrorCode(JVSDKErrorNotExists, "the device is not in the home cache"));
        });
        return;
    }
    std::shared_ptr<JarvoSmartDeviceModel> gateway;
    if (!device->parentId().empty())
        gateway = cache()->getDeviceInfoWithDevId(device->parentId());
    bool connected = jvDeviceKitChannel()->connectState() == 2;
    CloudPublish road = cloudPublishFor(*device, gateway.get(), connected, dps);
    if (road.overMqtt) {
        JVMessageHandleService::sharedInstance()->publishMessage(road.body, road.targetId, 5,
            [success] { DispatchQueue::main()->async([success] { if (success) success(); }); },
            [failure](const NSError& e) { DispatchQueue::main()->async([failure, e] { if (failure) failure(e); }); });
        return;
    }
    JV_DEVICE_LOG_INFO("publish dps from http devId: " + devId + " dps : " + dps.toJSON());
    auto self = sharedFromThis<JVDeviceService>();
    requestWithApiName("jarvo.m.device.dp.publish", road.body, "1.0",
        [self, devId, connected, success](const Value&) {
            if (success)
                success();
            if (!connected)
                self->getDeviceDpsWithDevId(devId);
        },
        failure);
}

void JVDeviceService::getDeviceDpsWithDevId(const std::string& devId)
{
    auto self = sharedFromThis<JVDeviceService>();
    DispatchQueue::main()->after(1.0, [self, devId] {
        self->updateGatewayDataFromCloud(devId,
            [devId](const DevicePtr&) {
                if (auto cached = cache()->getDeviceInfoWithDevId(devId))
                    JVDeviceUtils::deviceDpsUpdate(devId, devId, cached->dps());
            },
            nullptr);
    });
}

namespace {

// A position on its way to the cloud, by device: the same position asked
// for again meanwhile (a second link opening) waits for that call instead
// of sending another. Main thread only; an entry goes when its call ends.
struct LocationSend {
    std::string lat, lon;
    std::vector<std::pair<JVDeviceService::Done, JVDeviceService::Failure>> callers;
};

std::map<std::string, std::shared_ptr<LocationSend>>& locationSends()
{
    static auto* sends = new std::map<std::string, std::shared_ptr<LocationSend>>();
    return *sends;
}

} // namespace

void JVDeviceService::reportLocationWithDeviceId(const std::string& devId, Done success, Failure failure)
{
    auto settings = JVSDKSettings::sharedInstance();
    char lat[64], lon[64];
    std::snprintf(lat, sizeof lat, "%f", settings->latitude());
    std::snprintf(lon, sizeof lon, "%f", settings->longitude());
    auto device = cache()->getDeviceInfoWithDevId(devId);
    // Nothing to send: the position is unknown, the device is gone or the
    // cloud already has this position. The caller still hears once.
    if (settings->latitude() == 0 || settings->longitude() == 0 || !device
        || (device->latitude() == lat && device->longitude() == lon)) {
        DispatchQueue::main()->async([success] { if (success) success(); });
        return;
    }
    std::string latText = lat, lonText = lon;
    auto& sends = locationSends();
    if (auto on = sends.find(devId); on != sends.end() && on->second->lat == latText && on->second->lon == lonText) {
        on->second->callers.emplace_back(std::move(success), std::move(failure));
        return;
    }
    auto send = std::make_shared<LocationSend>();
    send->lat = latText;
    send->lon = lonText;
    send->callers.emplace_back(std::move(success), std::move(failure));
    sends[devId] = send;
    auto ended = [devId, send] {
        auto& all = locationSends();
        if (auto on = all.find(devId); on != all.end() && on->second == send)
            all.erase(on);
        return std::exchange(send->callers, {});
    };
    requestWithApiName("s.m.gw.location.update", Value::dict({ { "lat", latText }, { "lon", lonText }, { "gwId", devId } }),
        "1.0",
        [device, latText, lonText, ended](const Value&) {
            device->setLatitude(latText);
            device->setLongitude(lonText);
            for (auto& [done, failed] : ended())
                if (done)
                    done();
        },
        [ended](const NSError& error) {
            for (auto& [done, failed] : ended())
                if (failed)
                    failed(error);
        });
}

void JVDeviceService::getGroupProductInfoWithProductId(const std::string& productId, Done success, Failure failure)
{
    requestWithApiName(kProductApi, productQuery(Value::array({ productId })), "4.0",
        [success](const Value& products) {
            cache()->updateGroupProductList(products);
            if (success)
                success();
        },
        failure);
}

void JVDeviceService::reportDeviceDpsWithGwId(const std::string& gwId, const std::string& devId, const Value& dps,
    Done success, Failure failure)
{
    requestWithApiName("jarvo.m.device.dp.report", Value::dict({ { "gwId", gwId }, { "devId", devId }, { "dps", dps } }),
        "2.0", then([] { }, success), failure);
}

void JVDeviceService::updateDeviceIcon(const std::string& iconPath, const std::string& devId, const std::string& name,
    Success success, Failure failure)
{
    Value post = Value::dict({ { "devId", devId }, { "name", name } });
    if (!iconPath.empty())
        post.set("icon", iconPath.substr(iconPath.rfind('/') == std::string::npos ? 0 : iconPath.rfind('/') + 1));
    requestWithApiName("jarvo.m.device.update", post, "1.1", success, failure);
}

void JVDeviceService::uploadSign(const std::string& fileName, const std::string& biz, const std::string& type,
    Success success, Failure failure)
{
    requestWithApiName("jarvo.m.storage.upload.sign",
        Value::dict({ { "uploadFileName", fileName }, { "type", type }, { "method", "PUT" }, { "biz", biz } }), "2.0",
        success, failure);
}
