#include "features/panel/review/JVRCTReviewHomeManager.h"

#include "features/home/JVJXHomeDataMappingService.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/review/JVRCTReviewManager.h"
#include "modulekit/JVModule.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"

namespace {

using Resolve = JVRCTReviewManager::Resolve;
using Reject = JVRCTReviewManager::Reject;

void inputError(const Reject& reject, const std::string& message)
{
    reject("", message, NSError());
}

void cloudError(const Reject& reject, const NSError& error)
{
    reject("", "", error);
}

// Payload numbers come as numbers or digit strings.
std::int64_t idOf(const Value& value)
{
    return value.isString() ? std::strtoll(value.stringValue().c_str(), nullptr, 10) : value.intValue();
}

Value deviceEntry(const JarvoSmartDeviceModel& device)
{
    return Value::dict({ { "devId", device.devId() }, { "name", device.name() }, { "iconUrl", device.iconUrl() } });
}

Value homeDetail(std::int64_t homeId)
{
    Value all = Value::array();
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    if (home)
        for (const auto& device : home->deviceList()) {
            Value entry = deviceEntry(*device);
            if (device->isOnline()) {
                std::string dp = std::to_string(JVJXHomeDataMappingService::switchDp(*device));
                entry.set("isOpen", device->dps()[dp].boolValue());
            }
            all.append(entry);
        }
    Value rooms = Value::array();
    if (home)
        for (const auto& room : home->roomList()) {
            Value entry = Value::dict({ { "id", room->roomId() }, { "roomId", room->roomId() }, { "name", room->name() },
                { "displayOrder", room->displayOrder() } });
            Value devices = Value::array();
            if (auto object = JarvoSmartRoom::roomWithRoomId(room->roomId(), homeId))
                for (const auto& device : object->deviceList())
                    devices.append(deviceEntry(*device));
            entry.set("devices", devices);
            rooms.append(entry);
        }
    return Value::dict({ { "allDevices", all }, { "rooms", rooms } });
}

// Runs a home action on the main queue once the user is signed in.
JVRCTReviewManager::Handler signedIn(std::function<void(const Value&, Resolve, Reject)> action)
{
    return [action](const Value& payload, Resolve resolve, Reject reject) {
        DispatchQueue::main()->async([action, payload, resolve, reject] {
            if (!JarvoUser::isLogin() || JarvoUser::sharedInstance()->uid().empty())
                return reject("-1", "please login", NSError());
            action(payload, resolve, reject);
        });
    };
}

} // namespace

void JVRCTReviewHomeManager::setup()
{
    JVRCTReviewManager::addReceiverForTarget("home", "getHomeList", signedIn([](const Value&, Resolve resolve, Reject reject) {
        auto manager = std::make_shared<JarvoSmartHomeManager>();
        manager->getHomeListWithSuccess(
            [manager, resolve](const std::vector<std::shared_ptr<JarvoSmartHomeModel>>& homes) {
                Value list = Value::array();
                for (const auto& home : homes)
                    list.append(Value::dict({ { "homeId", home->homeId() }, { "name", home->name() },
                        { "geoName", home->geoName() }, { "latitude", home->latitude() }, { "longitude", home->longitude() } }));
                resolve(list);
            },
            [manager, reject](const NSError& error) { cloudError(reject, error); });
    }));

    // The home's weather needs the weather service, which this app lacks.
    for (const char* action : { "getWeatherSketch", "getWeatherItems" })
        JVRCTReviewManager::addReceiverForTarget("home", action, signedIn([](const Value& payload, Resolve, Reject reject) {
            if (idOf(payload["homeId"]) == 0)
                return inputError(reject, "wrong homeId");
            inputError(reject, "not available");
        }));

    JVRCTReviewManager::addReceiverForTarget("home", "getCurrentHomeDevices",
        signedIn([](const Value& payload, Resolve resolve, Reject reject) {
            std::int64_t homeId = idOf(payload["homeId"]);
            auto home = homeId ? JarvoSmartHome::homeWithHomeId(homeId) : nullptr;
            if (!home)
                return inputError(reject, "wrong homeId");
            home->getHomeDetailWithSuccess(
                [home, homeId, resolve](const std::shared_ptr<JarvoSmartHomeModel>&) {
                    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
                    resolve(homeDetail(homeId));
                },
                [home, reject](const NSError& error) { cloudError(reject, error); });
        }));

    JVRCTReviewManager::addReceiverForTarget("home", "pushGetDefaultHomePage",
        signedIn([](const Value&, Resolve resolve, Reject reject) {
            auto routes = JVModule::routeService();
            if (routes && routes->openRoute("jv_empty_home", Value::dict()))
                return resolve(Value());
            inputError(reject, "not available");
        }));

    JVRCTReviewManager::addReceiverForTarget("home", "switchDevice", signedIn([](const Value& payload, Resolve resolve, Reject reject) {
        std::string devId = payload["devId"].stringValue();
        auto device = devId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(devId);
        if (!device)
            return inputError(reject, "devId is nil");
        Value dps = Value::dict();
        if (auto model = device->deviceModel())
            if (auto dp = JVJXHomeDataMappingService::switchDp(*model))
                dps.set(std::to_string(dp), payload["switch"].boolValue());
        // The script hears how it went, not only that it was asked.
        device->publishDps(dps, [device, resolve] { resolve(Value()); },
            [device, reject](const NSError& error) { cloudError(reject, error); });
    }));

    // The add-device pages, through the pairing module's route; the
    // script hears "not available" when no module opened them.
    JVRCTReviewManager::addReceiverForTarget("home", "goCategroy",
        signedIn([](const Value&, Resolve resolve, Reject reject) {
            auto routes = JVModule::routeService();
            if (routes && routes->openRoute("smartCategory", Value::dict()))
                return resolve(Value());
            inputError(reject, "not available");
        }));
}

void JVRCTReviewSceneManager::setup()
{
    for (const char* action : { "getSceneList", "handleAutoStatus", "executeScene" })
        JVRCTReviewManager::addReceiverForTarget("scene", action,
            [](const Value&, Resolve, Reject reject) { inputError(reject, "not available"); });
}
