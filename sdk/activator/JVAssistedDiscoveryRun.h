#pragma once
// JVAssistedDiscoveryRun: one run of discovery through devices the home
// already has (helpers, 30.12; routers, 30.13 in docs/protocols.md). Each
// assisting device is ordered over MQTT, in its own envelope, to pass the
// discovery token on for the run's length; the token is polled
// (JVPollDeviceService) and each device it brought reaches the handler
// once; at the time-out with no device the handler hears 1512 once. A
// stop orders every assisting device to end ({"duration": 0}).
//
//   auto run = std::make_shared<JVAssistedDiscoveryRun>(32, Value::dict({ { "type", 0 } }));
//   run->start(ids, registerString, 120, request, onUpdate, [](std::optional<NSError> e) { ... });
//   run->stop();
//
// `done` runs once: without error when every device took the order, else
// with the first refusal, after which the run has stopped itself. Nothing
// reaches the handler after stop().
//
// Thread rule: main queue; the handler and done run on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/activator/JVPollDeviceService.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVAssistedDiscoveryRun : public std::enable_shared_from_this<JVAssistedDiscoveryRun> {
public:
    using Done = std::function<void(std::optional<NSError>)>;

    // The order's MQTT protocol and what it carries beside "token" and
    // "duration".
    JVAssistedDiscoveryRun(std::int64_t protocol, Value extra) : m_protocol(protocol), m_extra(std::move(extra)) {}
    ~JVAssistedDiscoveryRun();

    void start(const std::vector<std::string>& devIds, const std::string& registerString, double seconds,
        std::shared_ptr<JarvoSmartRequest> request, JVPollDeviceService::Handler handler, Done done);
    void stop();
    bool isRunning() const { return m_poll != nullptr; }

private:
    void order(const std::vector<std::string>& devIds, const std::string& token, double seconds, Done done);

    std::int64_t m_protocol;
    Value m_extra;
    std::shared_ptr<JVPollDeviceService> m_poll;
    std::vector<std::string> m_devices;
};
