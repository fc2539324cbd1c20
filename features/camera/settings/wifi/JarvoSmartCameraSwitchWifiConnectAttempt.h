#pragma once
// JarvoSmartCameraSwitchWifiConnectAttempt: one "wifiConnect" waited on,
// from the request to its outcome, as the connection page shows it:
//
//   Waiting --result 0--------------------------> Waiting (the wait runs on)
//   Waiting --result 1--------------------------> Succeeded
//   Waiting --result 2, or the publish failed---> Failed
//   Waiting --another code, or 120 s------------> TimedOut
//   TimedOut --a later result-------------------> as from Waiting
//
// Results count only for the network being joined or the one being left;
// others leave the state alone. The 120 s run on the platform clock and
// stop at the first result other than 0.
//
//   auto attempt = JarvoSmartCameraSwitchWifiConnectAttempt::make("Office", "Home", [](auto state) { ... });
//   attempt->start();
//   attempt->handleResult(result);          // from the helper's delegate
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "features/camera/settings/wifi/JarvoSmartCameraWifiModels.h"
#include "platform/foundation/Dispatch.h"

class JarvoSmartCameraSwitchWifiConnectAttempt
    : public std::enable_shared_from_this<JarvoSmartCameraSwitchWifiConnectAttempt> {
public:
    static constexpr TimeInterval kTimeout = 120.0;
    enum class State { Waiting, Succeeded, Failed, TimedOut };
    using StateChange = std::function<void(State)>;

    static std::shared_ptr<JarvoSmartCameraSwitchWifiConnectAttempt> make(std::string connectingSsid,
        std::string originSsid, StateChange onChange);

    void start();
    void handleResult(const JarvoSmartCameraWifiConnectResultModel& result);
    // The request never left: nothing will answer it.
    void publishFailed();
    void cancel();
    State state() const { return m_state; }
    bool isWaiting() const { return m_timer && m_timer->isValid(); }

    JarvoSmartCameraSwitchWifiConnectAttempt(std::string connectingSsid, std::string originSsid, StateChange onChange);
    ~JarvoSmartCameraSwitchWifiConnectAttempt();

private:
    void moveTo(State state);

    std::string m_connectingSsid;
    std::string m_originSsid;
    StateChange m_onChange;
    State m_state { State::Waiting };
    std::shared_ptr<NSTimer> m_timer;
};
