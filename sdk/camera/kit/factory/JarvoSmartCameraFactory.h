#pragma once
// JarvoSmartCameraFactory: the camera makers and the choice among them. A
// camera object asks for an implementation by the device's P2P type; the
// first maker that serves the type makes it.
//
//   auto config = JarvoSmartCameraFactory::ipcConfigWithUid(uid, localKey, result);
//   auto impl = JarvoSmartCameraFactory::cameraWithP2PType(type, config, self);   // nullptr: no maker
//
// Thread-safety: the maker list takes a lock.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/camera/kit/factory/JarvoSmartCameraType.h"

class JarvoSmartCameraFactory {
public:
    static void registerCameraMaker(std::shared_ptr<JarvoSmartCameraMaker> maker);
    static std::vector<std::shared_ptr<JarvoSmartCameraMaker>> cameraMakers();
    static std::shared_ptr<JarvoSmartCameraType> cameraWithP2PType(const std::optional<std::int64_t>& type,
        const JarvoSmartCameraConfig& config, std::weak_ptr<JarvoSmartCameraDelegate> delegate);
    // From the result of "jarvo.m.ipc.config.get".
    static JarvoSmartCameraConfig ipcConfigWithUid(const std::string& uid, const std::string& localKey,
        const Value& configData);
    static void resetSocket();
    static void initSDKs() { }
    static std::string jarvoSmartCameraVersion() { return "3.13.3"; }
    // Whether any maker serves the type (the camera object fails at once otherwise).
    static bool servesP2PType(const std::optional<std::int64_t>& type);
};
