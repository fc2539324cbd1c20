#pragma once
// JVSubDeviceActivator: lets new sub-devices join a gateway the home
// already has (docs/protocols.md 30.9). It notes the gateway's sub-devices
// ("jarvo.m.device.sub.list" 1.1), orders the gateway over MQTT to accept
// joins for the run's time (protocol 30, {"gwId", "duration"}), then asks
// the cloud again 2 s after each answer and reports each sub-device that
// was not there before, once. At the end (time-out or stop) it orders the
// gateway to stop accepting ({"duration": 0}); at the time-out with no new
// sub-device it reports error 1512.
//
// The order waits for the device kit's MQTT link when the search starts
// while it is still coming up (at launch, after a home switch), for at
// most kLinkWait; only a link still down then fails the run.
//
//   auto run = JVSubDeviceActivator::start(gwId, 100, [](const Update& u) { ... });
//   run->stop();
//
// Thread rule: main queue; reports on the main queue. Waits on the
// platform clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/NSError.h"
#include "sdk/activator/JVPollDeviceService.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVSubDeviceActivator : public std::enable_shared_from_this<JVSubDeviceActivator> {
public:
    static constexpr std::int64_t kPermitJoinProtocol = 30;
    static constexpr const char* kListApi = "jarvo.m.device.sub.list";
    static constexpr double kLinkWait = 20;
    using Update = JVPollDeviceService::Update;
    using Handler = std::function<void(const Update&)>;

    static std::shared_ptr<JVSubDeviceActivator> start(const std::string& gwId, double timeout, Handler handler,
        std::shared_ptr<JarvoSmartRequest> request = nullptr);
    void stop();
    bool isRunning() const { return m_running; }
    const std::string& gatewayId() const { return m_gwId; }
    // The opening order is held until the MQTT link is up.
    bool waitsForLink() const { return m_linkWaiter != nullptr; }

private:
    JVSubDeviceActivator() = default;
    void askList(bool first);
    void takeList(const Value& list, bool first);
    void permitJoin(double seconds, bool reportFailure);
    void openWhenLinked();
    void linkUp();
    void linkWaitEnded(std::uint64_t wait);
    void finish(std::optional<Update> last);

    std::string m_gwId;
    double m_timeout { 100 };
    Handler m_handler;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::set<std::string> m_known;
    bool m_running { false };
    bool m_found { false };
    std::shared_ptr<class JarvoSmartMQTTChannelDelegate> m_linkWaiter;
    std::uint64_t m_linkWaits { 0 };
};
