#pragma once
// JVCameraSDKManager: counts the users of the camera framework's
// process-wide modules (the two P2P modules, cloud playback, media) and runs
// the caller's set-up block at a module's first user and its release block
// after its last, so a module is up exactly while someone holds it.
//
//   auto& sdk = JVCameraSDKManager::sharedInstance();
//   sdk.increaseMediaCountWithInitializeBlock([] { JVCameraSdk::initJvmedia(); });
//   ...
//   sdk.decreaseMediaCountWithDeinitializeBlock([] { JVCameraSdk::deinitJvmedia(); });
//
// It also keeps the server string the first P2P module was set up with and
// relays the camera code's log events as kJVCameraAPMLogNotification.
//
// Thread-safety: every call from any thread. All counts and flags change
// under one recursive lock, and the blocks run under it on the caller's
// thread: a block may call back into the manager (the first P2P module's
// set-up records its server string), but must not wait on another thread
// that uses it.

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// Its name text is its own name; userInfo {"event": name, "info": dictionary}.
extern const char* const kJVCameraAPMLogNotification;

class JVCameraSDKManager {
public:
    using Block = std::function<void()>;

    static JVCameraSDKManager& sharedInstance();

    // P2P type 2.
    void increasePpcsCountWithInitializeBlock(const Block& initialize);
    void decreasePpcsCountWithDeinitializeBlock(const Block& deinitialize);
    // P2P type 4.
    void increaseJarvoCountWithInitializeBlock(const Block& initialize);
    void decreaseJarvoCountWithDeinitializeBlock(const Block& deinitialize);
    void increaseCloudCountWithInitializeBlock(const Block& initialize);
    void decreaseCloudCountWithDeinitializeBlock(const Block& deinitialize);
    void increaseMediaCountWithInitializeBlock(const Block& initialize);
    void decreaseMediaCountWithDeinitializeBlock(const Block& deinitialize);

    void setServerString(const std::string& serverString);
    // False for no string or before any server string was recorded;
    // otherwise whether the recorded one differs.
    bool isPpcsServerChanged(const std::optional<std::string>& serverString);

    // Posts kJVCameraAPMLogNotification on the calling thread when both
    // the event and the info are present.
    void putLogWithEvent(const std::optional<std::string>& event, const Value& info);

    // Plain readers and setters.
    bool ppcsInitialized() const;
    bool jarvoInitialized() const;
    bool cloudInitialized() const;
    bool mediaInitialized() const;
    int ppcsInstanceCount() const;
    int jarvoInstanceCount() const;
    int cloudInstanceCount() const;
    int mediaInstanceCount() const;
    std::optional<std::string> ppcsServerString() const;
    void setPpcsInitialized(bool value);
    void setJarvoInitialized(bool value);
    void setCloudInitialized(bool value);
    void setMediaInitialized(bool value);
    void setPpcsInstanceCount(int value);
    void setJarvoInstanceCount(int value);
    void setCloudInstanceCount(int value);
    void setMediaInstanceCount(int value);
    void setPpcsServerString(const std::optional<std::string>& value);

    JVCameraSDKManager(const JVCameraSDKManager&) = delete;
    JVCameraSDKManager& operator=(const JVCameraSDKManager&) = delete;

private:
    JVCameraSDKManager() = default;

    struct Module {
        bool initialized { false };
        int count { 0 };
    };
    void increase(Module& module, const Block& initialize);
    void decrease(Module& module, const Block& deinitialize);

    Module m_ppcs;
    Module m_jarvo;
    Module m_cloud;
    Module m_media;
    std::optional<std::string> m_ppcsServerString;
    mutable std::recursive_mutex m_lock;
};
