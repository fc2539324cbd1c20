#pragma once
// JVPollDeviceService: asks the cloud which devices a pairing token has
// brought ("jarvo.m.device.list.token" 3.0), the first time 2 s after the
// start and again 2 s after each answer, until the time-out or a stop.
// Each device is reported once, as it came or, for a device the cloud
// refused (e.g. DEVICE_ALREADY_BIND), with the cloud's error; at the
// time-out, when no device came, one report carries error 1512 and no
// device. Reports go to the handler and out as the notification
// "kNotificationPollDeviceStateUpdate" ({"deviceModel": the device's JSON,
// "error": {"code", "message", "errorCode"}, "token"}).
//
//   auto poll = JVPollDeviceService::create();
//   poll->setHandler([](const JVPollDeviceService::Update& u) { ... });
//   poll->startDiscoverWithRegisterString(registerString, 100);
//   poll->stopConfigWiFi();
//
// Thread rule: main queue only; every report comes on the main queue.
// Waits run on the platform clock. A test may give the service its own
// request object (setRequest).

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVPollDeviceService : public std::enable_shared_from_this<JVPollDeviceService> {
public:
    static constexpr const char* kNotificationName = "kNotificationPollDeviceStateUpdate";
    static constexpr const char* kApiName = "jarvo.m.device.list.token";
    static constexpr double kInterval = 2.0;

    struct Update {
        // Nil for the time-out.
        std::shared_ptr<JarvoSmartDeviceModel> device;
        std::optional<NSError> error;
        std::string token;
    };
    using Handler = std::function<void(const Update&)>;

    static std::shared_ptr<JVPollDeviceService> create();

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void setRequest(std::shared_ptr<JarvoSmartRequest> request) { m_request = std::move(request); }

    // A running poll starts over. A time-out of 0 or less means 100 s.
    void startDiscoverWithRegisterString(const std::string& registerString, double timeout);
    void stopConfigWiFi();
    bool isRunning() const { return m_running; }
    const std::string& token() const { return m_token; }
    // How many cloud rounds this run has asked so far.
    int rounds() const { return m_rounds; }

private:
    JVPollDeviceService() = default;
    void scheduleRound(double delay);
    void round();
    void takeAnswer(const Value& list);
    void timeoutAction();
    void report(Update update);

    Handler m_handler;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::string m_token;
    bool m_running { false };
    bool m_succeeded { false };
    int m_rounds { 0 };
    // Bumped by every start and stop, so stale rounds and time-outs drop.
    unsigned m_generation { 0 };
    std::set<std::string> m_seen;
};
