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
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"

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

// Payload flags come as Booleans, numbers or texts.
bool flagOf(const Value& value)
{
    if (value.isString())
        return value.stringValue() == "true" || std::strtoll(value.stringValue().c_str(), nullptr, 10) != 0;
    return value.boolValue();
}

// Text keys only where the model has a value.
void setTexts(Value& entry, std::initializer_list<std::pair<const char*, const std::string&>> texts)
{
    for (const auto& [key, text] : texts)
        if (!text.empty())
            entry.set(key, text);
}

Value sketchEntry(const JarvoSmartWeatherSketchModel& sketch)
{
    Value entry = Value::dict();
    setTexts(entry, { { "iconUrl", sketch.iconUrl }, { "condition", sketch.condition }, { "city", sketch.city },
                        { "mark", sketch.mark } });
    return entry;
}

Value weatherEntry(const JarvoSmartWeatherModel& item)
{
    Value entry = Value::dict({ { "objId", item.objId }, { "show", item.show } });
    setTexts(entry, { { "icon", item.icon }, { "name", item.name }, { "unit", item.unit }, { "value", item.value },
                        { "metaValue", item.metaValue }, { "fieldName", item.fieldName } });
    return entry;
}

Value sceneEntry(const JarvoSmartSceneModel& scene)
{
    auto listOf = [](const auto& models) {
        Value list = Value::array();
        for (const auto& m : models)
            if (m)
                list.append(m->toJSON());
        return list;
    };
    Value entry = Value::dict({ { "enabled", scene.enabled }, { "stickyOnTop", scene.stickyOnTop },
        { "matchType", std::int64_t(scene.matchType) }, { "preConditions", listOf(scene.preConditions) },
        { "conditions", listOf(scene.conditions) }, { "actions", listOf(scene.actions) } });
    setTexts(entry, { { "sceneId", scene.sceneId }, { "name", scene.name }, { "displayColor", scene.displayColor },
                        { "background", scene.background } });
    return entry;
}

// A signed-in action on the home the payload names; "wrong homeId" for none.
JVRCTReviewManager::Handler homeAction(
    std::function<void(const std::shared_ptr<JarvoSmartHome>& home, Resolve, Reject)> action)
{
    return signedIn([action](const Value& payload, Resolve resolve, Reject reject) {
        std::int64_t homeId = idOf(payload["homeId"]);
        auto home = homeId ? JarvoSmartHome::homeWithHomeId(homeId) : nullptr;
        if (!home)
            return inputError(reject, "wrong homeId");
        action(home, resolve, reject);
    });
}

// Runs an action on the main queue, where the scene kit lives.
JVRCTReviewManager::Handler onMain(std::function<void(const Value&, Resolve, Reject)> action)
{
    return [action](const Value& payload, Resolve resolve, Reject reject) {
        DispatchQueue::main()->async([action, payload, resolve, reject] { action(payload, resolve, reject); });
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

    // The weather at the home's place and its weather dashboard, through the home object.
    JVRCTReviewManager::addReceiverForTarget("home", "getWeatherSketch",
        homeAction([](const std::shared_ptr<JarvoSmartHome>& home, Resolve resolve, Reject reject) {
            home->getHomeWeatherSketchWithSuccess(
                [home, resolve](const JarvoSmartWeatherSketchModel& sketch) { resolve(sketchEntry(sketch)); },
                [home, reject](const NSError& error) { cloudError(reject, error); });
        }));
    JVRCTReviewManager::addReceiverForTarget("home", "getWeatherItems",
        homeAction([](const std::shared_ptr<JarvoSmartHome>& home, Resolve resolve, Reject reject) {
            home->getHomeWeatherDetailWithOption(JarvoSmartWeatherOptionModel {},
                [home, resolve](const std::vector<JarvoSmartWeatherModel>& items) {
                    Value list = Value::array();
                    for (const auto& item : items)
                        list.append(weatherEntry(item));
                    resolve(list);
                },
                [home, reject](const NSError& error) { cloudError(reject, error); });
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
    // No sign-in gate: the kit's calls fail on their own without a session.
    JVRCTReviewManager::addReceiverForTarget("scene", "getSceneList", onMain([](const Value& payload, Resolve resolve, Reject reject) {
        std::int64_t homeId = idOf(payload["homeId"]);
        if (homeId == 0)
            return inputError(reject, "wrong homeId");
        JarvoSmartSceneManager::sharedInstance()->getSceneListWithHomeId(homeId,
            [resolve](const JarvoSmartSceneManager::SceneList& scenes, bool) {
                Value list = Value::array();
                for (const auto& scene : scenes)
                    if (scene)
                        list.append(sceneEntry(*scene));
                resolve(list);
            },
            [reject](const NSError& error) { cloudError(reject, error); });
    }));
    for (const char* action : { "handleAutoStatus", "executeScene" }) {
        bool execute = std::string_view(action) == "executeScene";
        JVRCTReviewManager::addReceiverForTarget("scene", action,
            onMain([execute](const Value& payload, Resolve resolve, Reject reject) {
                std::string sceneId = payload["sceneId"].isString() ? payload["sceneId"].stringValue()
                    : payload["sceneId"].isInteger()                 ? std::to_string(payload["sceneId"].intValue())
                                                                     : std::string();
                auto model = std::make_shared<JarvoSmartSceneModel>();
                model->sceneId = sceneId;
                auto scene = sceneId.empty() ? nullptr : JarvoSmartScene::sceneWithSceneModel(model);
                if (!scene)
                    return inputError(reject, "wrong sceneId");
                auto done = [scene, resolve] { resolve(Value()); };
                auto failed = [scene, reject](const NSError& error) { cloudError(reject, error); };
                if (execute)
                    scene->executeSceneWithSuccess(done, failed);
                else if (flagOf(payload["enable"]))
                    scene->enableSceneWithSuccess(done, failed);
                else
                    scene->disableSceneWithSuccess(done, failed);
            }));
    }
}
