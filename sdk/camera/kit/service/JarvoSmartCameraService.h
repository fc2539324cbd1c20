#pragma once
// JarvoSmartCameraService: per-camera preferences that outlive a launch
// (talk mode, whether it may be switched, the live definition, the outline
// overlay) and the relay of the camera framework's log events. Each
// preference is one dictionary keyed by the MD5 of the device id, kept
// whole in the app's key-value store (read from the standard user defaults
// when the store has none, as older versions kept it).
//
//   auto& service = JarvoSmartCameraService::sharedService();
//   service.setDefinition_forCamera(4, devId);
//
// Thread-safety: every call from any thread; the dictionaries are guarded
// by one lock, and the store is written outside it.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Value.h"

class JarvoSmartCameraService {
public:
    using LogCallback = std::function<void(const std::string& event, const Value& info)>;
    static constexpr const char* kTalkModeKey = "kDefaultCameraTwoWayTalk";
    static constexpr const char* kCouldChangeKey = "kDefaultCameraCouldChangeTalkMode";
    static constexpr const char* kDefinitionKey = "kDefaultCameraDefinition";
    static constexpr const char* kOutlineKey = "kDefaultCameraOutlineEnable";

    static JarvoSmartCameraService& sharedService();
    // Reads the store again (a relaunch, for tests).
    void reload();

    std::int64_t audioModeForCamera(const std::string& devId);
    void setAudioMode_forCamera(std::int64_t mode, const std::string& devId);
    bool couldChangeAudioMode(const std::string& devId);
    void setCouldChangedAudioMode_forCamera(bool could, const std::string& devId);
    std::int64_t definitionForCamera(const std::string& devId);
    void setDefinition_forCamera(std::int64_t definition, const std::string& devId);
    bool stateOutLineOfMode(const std::string& devId);
    void setStateOutLineOfMode_forCamera(bool on, const std::string& devId);
    void clearCaches();

    void setLogCallback(LogCallback callback);
    // The callback set last (empty when none), for a caller that chains one.
    LogCallback logCallback();
    void putLogWithEvent(const std::string& event, const Value& info);
    // The observer of kJVCameraAPMLogNotification: {"event", "info"}.
    void cameraAPMLog(const Value& userInfo);

    static std::string cameraKey(const std::string& devId);

private:
    JarvoSmartCameraService();
    Value read(const char* storeKey, const std::string& devId);
    void write(const char* storeKey, Value value, const std::string& devId);
    Value& table(const char* storeKey);

    std::mutex m_lock;
    Value m_talkMode, m_couldChange, m_definition, m_outline;
    LogCallback m_logCallback;
    std::shared_ptr<char> m_observerOwner;
};
