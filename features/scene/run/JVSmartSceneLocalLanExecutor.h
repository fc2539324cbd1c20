#pragma once
// JVSmartSceneLocalLanExecutor: runs a tap-to-run scene action by action
// on the local network instead of asking the cloud to trigger it. A scene
// goes this way when every action reaches its device locally, or when MQTT
// is down while the phone is on Wi-Fi and some device of the scene is
// online. Device actions take the kit's local-first road (mode 2), groups
// go to their mesh or to each member, infrared codes go to their gateway
// as LAN type 7 (docs/protocols.md, 27.3).
//
//   auto facts = JVSmartSceneLocalLanExecutor::kitFacts();
//   if (JVSmartSceneLocalLanExecutor::shouldExecuteSceneInLocalLan(*scene, facts))
//       JVSmartSceneLocalLanExecutor::executeSceneInLocalLan(*scene);
//
// The decisions are pure over the facts, so their table is tested without
// a network. Sends do not report back: a failed local send is not shown
// and does not fall back to the cloud; the run card's device reports say
// what happened.
//
// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVSmartSceneLocalLanExecutor {
public:
    static constexpr int kLanInfraredType = 7;
    static constexpr unsigned kLocalFirstMode = 2;

    // What the device kit knows of one cached device.
    struct Device {
        std::uint64_t deviceType { 0 };
        bool online { false };
        bool cloudOnline { false };
        bool localOnline { false };
        bool meshBleOnline { false };
        // 0 local TCP link (its own or its gateway's), 1 cloud, 2 offline.
        unsigned onlineMode { 2 };
    };
    struct Facts {
        // nullopt for a device the cache does not hold.
        std::function<std::optional<Device>(const std::string& devId)> device;
        // The member device ids of a cached group; empty when none.
        std::function<std::vector<std::string>(const std::string& groupId)> groupMembers;
        bool mqttConnected { true };
        bool onWifi { false };
    };
    static Facts kitFacts();

    static bool isSupportedActionExecutor(const std::string& executor);
    // Whether one device is reached without the cloud.
    static bool deviceIsLocal(const std::optional<Device>& device);
    static bool isAllActionLocalOnLine(const JarvoSmartSceneModel& scene, const Facts& facts);
    static bool hasLocalOnlineDeviceInScene(const JarvoSmartSceneModel& scene, const Facts& facts);
    static bool shouldExecuteSceneInLocalLan(const JarvoSmartSceneModel& scene, const Facts& facts);

    // Sends every local action in order; delays, notices and rule switches
    // are skipped.
    // Told, on the main queue, for each action the phone could not send
    // (its device or group unknown, or the send refused).
    using SendFailure = std::function<void(const std::string& entityId, const NSError& error)>;
    static void executeSceneInLocalLan(const JarvoSmartSceneModel& scene, SendFailure failed = nullptr);
    static void executeAction(const JarvoSmartSceneActionModel& action, SendFailure failed = nullptr);
    // The type-7 body of an infrared action for its gateway.
    static Value infraredBody(const std::string& gatewayId, const Value& dps, std::int64_t now, const std::string& uid);
};
