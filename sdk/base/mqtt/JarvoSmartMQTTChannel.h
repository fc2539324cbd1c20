#pragma once
// JarvoSmartMQTTChannel: the app's one MQTT connection to the cloud broker.
//
// It connects with the signed-in user's configuration (TLS, the server
// certificate checked against `mbHost` even when HTTP-DNS or the launch's
// cloud gave an address),
// reconnects after failures with a back-off of 3, 6, 12, 24, then every 48
// seconds on the platform clock, each wait lengthened by a random quarter at
// most so that a broker back from a restart is not met by every phone in
// the same second; coming to the foreground or a change of network tries at
// once. It subscribes and publishes at QoS 1, and
// decodes every incoming payload by its topic's family before handing it to
// the delegates. What to subscribe and what a message means is the MQTT
// dispatcher's and the home cache's business.
//
//   auto channel = JarvoSmartMQTTChannel::sharedInstance();
//   channel->addDelegate(dispatcher);
//   channel->startConnectToHostWithMqttConfig(config);      // at sign-in
//   channel->subscribeToTopic("smart/mb/in/" + devId, Value::dict({{"gwId", devId},
//       {"localKey", key}, {"pv", 2.2}}), onSubscribed, onFailed);
//   channel->close();                                        // at sign-out
//
// close() also stops any pending reconnect and forgets the configuration,
// so nothing connects again with a login that has ended.
//
// Envelopes that do not decode, and envelopes seen before (a replay on the
// broker), are dropped before any delegate sees them.
//
// Thread-safety: every call is safe from any thread. The client session and
// incoming messages are handled on the channel's serial internal queue;
// delegates, completions and the reconnect timer run on the main queue.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/containers/JVSDKSafeMutableDictionary.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "platform/net/JVMQTTClientSession.h"
#include "sdk/base/mqtt/JVMQTTReplayGuard.h"
#include "sdk/base/mqtt/JVReconnectTimer.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannelDelegate.h"
#include "sdk/base/mqtt/JarvoSmartMQTTConfigModel.h"
#include "sdk/base/mqtt/JarvoSmartPublishMessageModel.h"

class JarvoSmartMQTTChannel : public NSObject, public JVMQTTClientSessionDelegate {
    JV_CLASS(JarvoSmartMQTTChannel, NSObject)
public:
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError& error)>;
    using SessionFactory = std::function<std::shared_ptr<JVMQTTClientSession>(JVMQTTClientSession::Options options,
        std::shared_ptr<DispatchQueue> callbackQueue)>;
    // Where a broker name goes: an address, or nullopt to use the name. A
    // connection to an address that never came up, for a reason that may be
    // the address's (not refused by the host, not the phone's own network),
    // marks the name degraded; a link that was up and closed is no such
    // reason. When the name itself then does not resolve, the address is
    // restored: it is the only way left to the broker.
    struct HostResolver {
        std::function<std::optional<std::string>(const std::string& host)> addressForHost;
        std::function<void(const std::string& host)> degradeHost;
        std::function<void(const std::string& host)> restoreHost;
    };

    static constexpr TimeInterval kRetryInterval = 3.0;
    static constexpr TimeInterval kMaxRetryInterval = 48.0;
    // The most each reconnect wait is lengthened by, as a fraction of it.
    static constexpr double kRetryJitter = 0.25;
    static constexpr int kKeepAlive = 60;
    // How long a publish waits for the broker's acknowledgement before it
    // is answered as failed.
    static constexpr TimeInterval kPublishAckTimeout = 10.0;
    static constexpr const char* kLogModule = "JarvoSmartMQTTChannelKit";
    static constexpr const char* kDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
    static constexpr const char* kDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";

    static std::shared_ptr<JarvoSmartMQTTChannel> sharedInstance();
    // A channel of its own, apart from the shared one (tests and tools).
    static std::shared_ptr<JarvoSmartMQTTChannel> create();
    static bool enbaleExtensionMQTTChannel() { return true; }

    void startConnectToHostWithMqttConfig(const JarvoSmartMQTTConfigModel& config);
    void close();

    // 0 no session, 1 connecting, 2 connected, 3 disconnecting, 4 closed,
    // 5 error.
    std::int64_t connectState() const;
    bool isConnected() const;

    void addDelegate(const std::shared_ptr<JarvoSmartMQTTChannelDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<JarvoSmartMQTTChannelDelegate>& delegate);

    // `devInfo` {"gwId", "localKey", "pv"} is kept under its "gwId" for
    // decoding that topic's messages; an empty one keeps nothing.
    void subscribeToTopic(const std::string& topic, const Value& devInfo, SuccessBlock success, FailureBlock failure);
    void unsubscribeToTopic(const std::string& topic, SuccessBlock success, FailureBlock failure);
    // The message id, 0 when nothing was sent. Answers once: the broker's
    // acknowledgement, its refusal, or a failure after kPublishAckTimeout.
    std::uint16_t publishMessage(const Bytes& message, const std::string& topic, SuccessBlock success,
        FailureBlock failure);
    void publishMessageWithMessageModel(const JarvoSmartPublishMessageModel& model, const std::string& topic,
        SuccessBlock success, FailureBlock failure);
    // Publishes sent and not yet answered either way (read by diagnostics,
    // and by tests that hold the clock and must not outrun an answer).
    std::size_t unansweredPublishCount() const { return m_unansweredPublishes->load(); }

    static bool isDeviceTopic(std::string_view topic);
    static bool isGroupTopic(std::string_view topic);
    static bool isDataChannelTopic(std::string_view topic);
    // A dotted IPv4 address without leading zeros, first octet 1-255.
    static bool isValidIP(std::string_view text);

    // Run by the reconnect timer and the application notifications.
    void reconnect();
    void didEnterForeground();
    void didEnterBackground();
    void networkDidChange();

    // Certificates to trust besides the system's (the local cloud's CA).
    void setTrustedCertificatesPEM(std::string pem);
    std::string trustedCertificatesPEM() const;
    // HTTP-DNS unless set.
    void setHostResolver(HostResolver resolver);
    // The address a broker name is reached at, ahead of any resolver: a
    // launch's cloud names its broker's (the local world has no name
    // service for it). TLS still checks the name. An empty host forgets it.
    void setBrokerAddress(std::string host, std::string address);
    // libmosquitto sessions unless set.
    void setSessionFactory(SessionFactory factory);
    // How long the connection may live on in the background.
    void setBackgroundTimeAllowance(TimeInterval seconds);

    bool isFirstStart() const;
    std::optional<JarvoSmartMQTTConfigModel> mqttConfig() const;
    const std::shared_ptr<JVReconnectTimer>& reconnectTimer() const { return m_reconnectTimer; }
    // The device info kept for a topic's last part, nil when none.
    Value devInfoForKey(const std::string& key) const;
    std::vector<std::string> subscribeFailedTopics() const;
    bool isBackgroundTaskRunning() const;
    std::size_t delegateCount() const;

    // JVMQTTClientSessionDelegate, on the internal queue.
    void handleEvent(JVMQTTClientSession& session, int event, const std::optional<NSError>& error) override;
    void newMessage(JVMQTTClientSession& session, const Bytes& data, const std::string& topic, int qos, bool retained,
        std::uint16_t mid) override;
    // A batch is decoded here and handed to the delegates in one main-queue
    // turn, in the order it came.
    void newMessages(JVMQTTClientSession& session, std::vector<JVMQTTInboundMessage>& batch) override;

    // Use create() or sharedInstance(): the channel must be owned by a
    // std::shared_ptr.
    JarvoSmartMQTTChannel();
    ~JarvoSmartMQTTChannel() override;

private:
    void setUp();
    void connectToHost();
    void connectWithHost(const std::string& host, const JarvoSmartMQTTConfigModel& config);
    void reSubscribeTopic();
    void triggerDelayedReconnect();
    void degradeHttpDNSWithHost(const std::string& host, const std::optional<NSError>& error);
    void restoreHttpDNSAfterLookupError(const std::string& host, const std::optional<NSError>& error);
    void addNotification();
    void removeNotification();
    void endBackgroundTask();
    std::shared_ptr<JVMQTTClientSession> currentSession() const;
    struct Decoded {
        std::shared_ptr<JarvoSmartResponseMessageModel> message;
        std::string topic;
    };
    // The message a payload opens to, or nullptr for one that does not
    // decode or was seen before (dropped, and said so in the log).
    std::shared_ptr<JarvoSmartResponseMessageModel> decodeMessage(const Bytes& data, const std::string& topic);
    // The listeners alive now, held weakly while a callback waits for the
    // main queue.
    std::vector<std::weak_ptr<JarvoSmartMQTTChannelDelegate>> delegatesSnapshot() const;
    static NSError systemError();

    mutable std::mutex m_lock;
    bool m_isFirstStart { false };
    std::shared_ptr<JVMQTTClientSession> m_mqttSession;
    // Whether m_mqttSession reported its connection.
    bool m_sessionWasConnected { false };
    std::shared_ptr<DispatchQueue> m_internalQueue;
    JVSDKSafeMutableDictionary<std::string, std::string> m_subscribeFailedList;
    JVSDKSafeMutableDictionary<std::string, Value> m_devInfo;
    std::shared_ptr<NSTimer> m_backgroundTask;
    std::optional<JarvoSmartMQTTConfigModel> m_mqttConfig;
    std::shared_ptr<JVReconnectTimer> m_reconnectTimer;
    double m_startDate { 0 };
    double m_endDate { 0 };
    bool m_appActive { true };
    bool m_observing { false };
    std::shared_ptr<class Reachability> m_reachability;
    std::string m_trustedCertificatesPEM;
    std::optional<HostResolver> m_hostResolver;
    // Host name, address.
    std::pair<std::string, std::string> m_brokerAddress;
    SessionFactory m_sessionFactory;
    std::shared_ptr<std::atomic<std::size_t>> m_unansweredPublishes { std::make_shared<std::atomic<std::size_t>>(0) };
    TimeInterval m_backgroundTimeAllowance { 180.0 };
    JVMQTTReplayGuard m_replayGuard;

    mutable std::mutex m_delegateLock;
    std::vector<std::weak_ptr<JarvoSmartMQTTChannelDelegate>> m_delegates;
};
