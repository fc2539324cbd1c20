#pragma once
// JVSocketService: the app's LAN links to the user's devices and gateways.
//
// It hears the devices' UDP broadcasts, opens a TCP link (through the LAN
// channel, port 6668) to each broadcasting gateway the home cache holds,
// keeps the links alive with heartbeats on the platform clock, closes a
// link that stayed silent too long, sends data-point commands in the body
// form of each device's local protocol version, and feeds the reports that
// come back into the device cache after the same report checks as MQTT
// reports. It keeps the cached device record's LAN state (local online,
// lpv) and posts the device kit's change notifications.
//
//   auto lan = JVSocketService::sharedInstance();
//   lan->loginAction();                                  // at kNotificationLoginSuccess
//   if (lan->isLinked(devId))
//       lan->publishDps(devId, dps, [](std::optional<NSError> error) { ... });
//
// Promises:
// - A broadcast never lowers the protocol version a device is known with,
//   nor turns its encryption off: such a broadcast opens and changes
//   nothing (a device that really went back is re-paired through the
//   cloud).
// - Every command and query ends in exactly one of its blocks; a command
//   to a gateway without a ready link (its key negotiation failed, it went
//   silent, it never linked) fails with an NSError, never success.
//
// Thread-safety: the service runs on the main thread (channel callbacks,
// timers, notifications); its maps sit behind one lock, so the readers
// (hasTcp, isLinked, protocolVersion, gwList) are safe from any thread. No
// block runs while the lock is held.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/base/lan/JarvoSmartSocketChannel.h"
#include "sdk/base/lan/JarvoSmartSocketChannelDelegate.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

inline constexpr const char* kNotificationFindGatewayDevice = "kNotificationFindGatewayDevice";

class JVSocketService : public JarvoSmartSocketChannelDelegate, public std::enable_shared_from_this<JVSocketService> {
public:
    using SuccessBlock = std::function<void(const Value& body)>;
    using FailureBlock = std::function<void(const NSError& error)>;
    using Completion = std::function<void(std::optional<NSError> error)>;

    static constexpr TimeInterval kHeartbeatInterval = 10;
    static constexpr TimeInterval kLinkCheckInterval = 30;
    // A link whose last heartbeat answer is older than this is closed.
    static constexpr double kLinkSilenceLimit = 30;
    static constexpr TimeInterval kUdpRestartDelay = 2;
    static constexpr int kMaxUdpRestarts = 30;
    static constexpr std::uint16_t kBroadcastPort = 6666;
    static constexpr std::uint16_t kEncryptedBroadcastPort = 6667;

    // What the service needs of the application: whether it is active and
    // its background tasks. The app installs the real one; without it the
    // app counts as active and background tasks are not available.
    struct AppState {
        std::function<bool()> isActive;
        std::function<unsigned long(std::function<void()> expiration)> beginBackgroundTask;
        std::function<void(unsigned long)> endBackgroundTask;
    };

    static std::shared_ptr<JVSocketService> sharedInstance();
    // Registers the shared service for login, logout and the app's
    // background and active notifications.
    static void registerForLogin();

    // The channel it runs on (the shared one unless set; tests set their own).
    void setChannel(std::shared_ptr<JarvoSmartSocketChannel> channel);
    std::shared_ptr<JarvoSmartSocketChannel> channel() const;
    // The UDP ports it listens on (6666 and 6667 unless set).
    void setUdpPorts(std::vector<std::uint16_t> ports);
    void setAppState(AppState state);
    // Runs for every link that opened to a cached device, after its query
    // went out: the device objects send the phone's location from here.
    void setLinkOpenedHook(std::function<void(const std::string& devId)> hook);
    std::function<void(const std::string& devId)> linkOpenedHook() const;

    void loginAction();
    void logoutAction();
    void startListening();
    void stopListening();
    void enterBackground();
    void didBecomeActive();

    bool hasTcp(const std::string& gwId) const;
    void deviceDpPublish(const std::string& gwId, const std::string& devId, const Value& dps, SuccessBlock success,
        FailureBlock failure);
    void tcpRequest(const std::string& gwId, std::int32_t type, const Value& body, SuccessBlock success,
        FailureBlock failure);
    void heartbeat(const std::string& gwId, SuccessBlock success, FailureBlock failure);
    void queryDevInfo(const std::string& devId, SuccessBlock success, FailureBlock failure);
    void report(const std::string& gwId, const Value& dict);
    // The gateway's broadcast "version" without a leading "v"; empty when
    // none was heard.
    std::string getLpvFromGwId(const std::string& gwId) const;

    // The device objects' local road: the gateway of a device is its parent
    // when it has one.
    bool isLinked(const std::string& devId) const;
    double protocolVersion(const std::string& devId) const;
    void publishDps(const std::string& devId, const Value& dps, Completion completion);

    // Gateway id -> latest broadcast body; and those with an open link.
    Value gwList() const;
    Value gatewayList() const;
    int udpRestartCount() const;

    // Channel callbacks (main queue).
    bool respondsTo_socketDidTcpConnected() const override { return true; }
    void socketDidTcpConnected(JarvoSmartSocketChannel& channel, const std::string& devId) override;
    bool respondsTo_socket_didReceiveTcpData_tag_devId() const override { return true; }
    void socket_didReceiveTcpData_tag_devId(JarvoSmartSocketChannel& channel, const JarvoSmartSocketReadModel& record,
        long tag, const std::string& devId) override;
    bool respondsTo_socketDidTcpDisconnect() const override { return true; }
    void socketDidTcpDisconnect(JarvoSmartSocketChannel& channel, const std::string& devId,
        const std::optional<NSError>& error) override;
    bool respondsTo_socket_didReceiveUdpData() const override { return true; }
    void socket_didReceiveUdpData(JarvoSmartSocketChannel& channel, const JarvoSmartSocketReadModel& record) override;
    bool respondsTo_socketDidUdpClose() const override { return true; }
    void socketDidUdpClose(JarvoSmartSocketChannel& channel, const std::optional<NSError>& error) override;

    ~JVSocketService() override;

private:
    // The highest version and encryption a device was seen with.
    struct Known {
        double lpv { 0 };
        bool encrypt { false };
        // What the log last said of its announcement ("active@ip"): the
        // same one every few seconds goes to the debug level only.
        std::string announced;
    };

    void publishWithRecord(const std::string& gwId, const std::string& devId,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const Value& dps, SuccessBlock success,
        FailureBlock failure);
    bool admitBroadcast(const std::string& gwId, const Value& body);
    void startTcpConnecting(const Value& body);
    void removeGateway(const std::string& gwId);
    void setLocalState(const std::string& gwId, bool online, double lpv);
    void startHeartbeat();
    void startCheckTcpClient();
    void cancelDelayedCalls();
    void closeUdpServers();
    bool isActive() const;
    std::string gatewayOf(const std::string& devId) const;

    mutable std::mutex m_lock;
    std::shared_ptr<JarvoSmartSocketChannel> m_channel;
    std::vector<std::uint16_t> m_udpPorts { kBroadcastPort, kEncryptedBroadcastPort };
    AppState m_appState;
    std::function<void(const std::string&)> m_linkOpenedHook;
    Value m_gwList = Value::dict();
    Value m_gatewayList = Value::dict();
    std::map<std::string, double> m_lastTimeList;
    std::map<std::string, Known> m_known;
    std::vector<std::shared_ptr<NSTimer>> m_timers;
    std::shared_ptr<int> m_removalOwner;
    unsigned long m_backgroundTaskId { 0 };
    int m_udpRestartCount { 0 };
};
