/*
 * Keeps one MQTT session to the cloud's broker and carries subscriptions, publishes and inbound
 * messages between it and the app. Connecting and subscribing run on a serial queue, while answers
 * to callers and delegates arrive on the main thread. Session events come back through
 * handleEvent, which steers the reconnect timer and the choice between HTTP-DNS address and host
 * name. Inbound bytes are decoded with device data stored at subscription, checked for replays and
 * delivered in batches. m_lock guards configuration, session and app state, m_delegateLock the
 * listeners; neither is held while a session or delegate is called.
 */
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/base/core/JVCoreMQModel.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/log/JVSDKLog.h"

// Made by create() only: it needs its timer set up.
JV_REGISTER_ABSTRACT_CLASS(JarvoSmartMQTTChannel);

// A macro rather than a function, so that file, function and line are those of the place that
// logs.
#define MQTT_LOG(level, ...) JVSDKLog(level, JarvoSmartMQTTChannel::kLogModule, __FILE__, __func__, __LINE__, __VA_ARGS__)

namespace {

constexpr const char* kEventConnectStarted = "015103896e0fee9bf42518e87ecf43f5";
constexpr const char* kEventConnected = "f1b6fe85ba9f18c6e58ac3ec4a80623f";
constexpr const char* kEventConnectFailed = "7ff33bbc8ec019708cdb437ea12f9292";
constexpr const char* kEventDNSDegraded = "f0a87ea59c942aec028ed0a5c815eb96";
constexpr const char* kEventIdentitySent = "4b58e2524e457b98e472729ff4c65f86";
constexpr const char* kEventIdentityAcked = "00fb6ff4d33414d3e614ca5a813d3fbe";
// A data-point command to a device.
constexpr std::int64_t kCommandProtocol = 5;
// Messages of this protocol are reported to analytics when sent and again when acknowledged.
constexpr std::int64_t kIdentityProtocol = 302;

// Faults of the phone's own network, not of the address: they never
// degrade HTTP-DNS.
bool isLocalNetworkFault(const NSError& error)
{
    return error.domain() == "NSPOSIXErrorDomain" && (error.code() == ENOTCONN || error.code() == ENETDOWN);
}

// The address's host answered that nothing listens there (a broker
// restarting): the address is right.
bool isRefusedByHost(const NSError& error)
{
    return error.domain() == "NSPOSIXErrorDomain" && error.code() == ECONNREFUSED;
}

bool isLookupError(const NSError& error)
{
    // Error codes are unique only within their domain, so both are compared.
    return error.domain() == JVMosquittoClientSession::kErrorDomain
        && error.code() == JVMosquittoClientSession::kLookupErrorCode;
}

void onMain(std::function<void()> task)
{
    // On the main thread the task runs at once, so a caller there can get its failure block before
    // the method it called returns.
    if (DispatchQueue::isMainThread())
        task();
    else
        DispatchQueue::main()->async(std::move(task));
}

// Takes the same event numbers as handleEvent. The texts also go into the analytics record as
// "eventCode", so changing one changes the reported data.
const char* eventName(int event)
{
    switch (event) {
    case 0:
        return "connected";
    case 1:
        return "connection refused";
    case 2:
        return "connection closed";
    case 3:
        return "connection error";
    case 4:
        return "protocoll error";
    case 5:
        return "connection closed by broker";
    default:
        return "";
    }
}

std::string elapsedText(double start, double end)
{
    char text[32];
    // Seconds become whole milliseconds: from 10.0 to 10.25 gives "250".
    std::snprintf(text, sizeof text, "%.0f", (end - start) * 1000);
    return text;
}

bool hasPrefix(std::string_view text, std::string_view prefix)
{
    // substr shortens itself to the text's end, so a text shorter than the prefix compares unequal
    // without a length check.
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::shared_ptr<JarvoSmartMQTTChannel> JarvoSmartMQTTChannel::sharedInstance()
{
    // Not deleted at exit, so the destructor does not run among static objects that may already be
    // gone.
    static std::shared_ptr<JarvoSmartMQTTChannel>& instance = *new std::shared_ptr<JarvoSmartMQTTChannel>(create());
    return instance;
}

std::shared_ptr<JarvoSmartMQTTChannel> JarvoSmartMQTTChannel::create()
{
    auto channel = std::make_shared<JarvoSmartMQTTChannel>();
    // Kept out of the constructor because the timer's block needs a weak pointer to the channel,
    // which exists only once a shared pointer owns it.
    channel->setUp();
    return channel;
}

JarvoSmartMQTTChannel::JarvoSmartMQTTChannel()
    : m_internalQueue(DispatchQueue::serial("com.jarvosmart.mqtt.channel"))
{
}

JarvoSmartMQTTChannel::~JarvoSmartMQTTChannel()
{
    if (m_mqttSession) {
        // The delegate goes first, so closing reports nothing to a channel that is being
        // destroyed.
        m_mqttSession->setDelegate({});
        m_mqttSession->close();
    }
}

void JarvoSmartMQTTChannel::setUp()
{
    std::weak_ptr<JarvoSmartMQTTChannel> weak = weakFromThis<JarvoSmartMQTTChannel>();
    m_reconnectTimer = std::make_shared<JVReconnectTimer>(kRetryInterval, kMaxRetryInterval, DispatchQueue::main(),
        [weak] {
            // The channel owns the timer; a strong pointer in the timer's block would form a cycle
            // and neither would be freed.
            if (auto self = weak.lock())
                self->reconnect();
        });
    m_reconnectTimer->setJitter(kRetryJitter, [] {
        // One engine per thread needs no lock, and the random seed gives different phones
        // different delays.
        thread_local std::mt19937 engine { std::random_device {}() };
        return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    });
}

void JarvoSmartMQTTChannel::startConnectToHostWithMqttConfig(const JarvoSmartMQTTConfigModel& config)
{
    {
        std::lock_guard lock(m_lock);
        m_mqttConfig = config;
        // Stays true until the session's first event. Meanwhile didEnterForeground leaves the
        // connection attempt alone.
        m_isFirstStart = true;
    }
    std::weak_ptr<JarvoSmartMQTTChannel> weak = weakFromThis<JarvoSmartMQTTChannel>();
    m_internalQueue->async([weak] {
        if (auto self = weak.lock())
            self->connectToHost();
    });
    addNotification();
}

// Ends the connection and forgets what belonged to the login. Session and configuration are taken
// away first: a connect task that starts afterwards finds no configuration and returns, and
// handleEvent ignores the old session because it is no longer the current one.
void JarvoSmartMQTTChannel::close()
{
    std::shared_ptr<JVMQTTClientSession> session;
    {
        std::lock_guard lock(m_lock);
        // The login that configured this connection has ended: neither its
        // configuration nor the session holding its credentials stays.
        session = std::move(m_mqttSession);
        m_mqttConfig.reset();
    }
    // Stopped after the configuration is gone, since triggerDelayedReconnect arms no timer without
    // one.
    m_reconnectTimer->stop();
    if (session) {
        // Without its delegate the session closes silently: the app gets no state report for a
        // close it asked for.
        session->setDelegate({});
        session->close();
    }
    removeNotification();
    endBackgroundTask();
    m_devInfo.removeAllObjects();
    std::lock_guard lock(m_delegateLock);
    // Listeners do not outlast a close and have to be added again for the next connection.
    m_delegates.clear();
}

std::int64_t JarvoSmartMQTTChannel::connectState() const
{
    auto session = currentSession();
    // No session reads as 0.
    return session ? std::int64_t(session->status()) : 0;
}

bool JarvoSmartMQTTChannel::isConnected() const
{
    // 2 is also the state handleEvent gives to delegates once the link is up.
    return connectState() == 2;
}

void JarvoSmartMQTTChannel::addDelegate(const std::shared_ptr<JarvoSmartMQTTChannelDelegate>& delegate)
{
    if (!delegate)
        return;
    std::lock_guard lock(m_delegateLock);
    // Released listeners are swept out here and on removal, so the list does not keep growing.
    // Adding a listener twice has no effect.
    std::erase_if(m_delegates, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : m_delegates)
        if (weak.lock() == delegate)
            return;
    m_delegates.push_back(delegate);
}

void JarvoSmartMQTTChannel::removeDelegate(const std::shared_ptr<JarvoSmartMQTTChannelDelegate>& delegate)
{
    std::lock_guard lock(m_delegateLock);
    std::erase_if(m_delegates, [&](const auto& weak) {
        // An expired entry locks to null and is removed along with the one asked for.
        auto strong = weak.lock();
        return !strong || strong == delegate;
    });
}

std::size_t JarvoSmartMQTTChannel::delegateCount() const
{
    return delegatesSnapshot().size();
}

std::vector<std::weak_ptr<JarvoSmartMQTTChannelDelegate>> JarvoSmartMQTTChannel::delegatesSnapshot() const
{
    std::lock_guard lock(m_delegateLock);
    // Copied under the lock and used after it, so a delegate may add or remove listeners from
    // within its callback. The copies are weak and keep no listener alive.
    std::vector<std::weak_ptr<JarvoSmartMQTTChannelDelegate>> live;
    for (const auto& weak : m_delegates)
        if (!weak.expired())
            live.push_back(weak);
    return live;
}

std::shared_ptr<JVMQTTClientSession> JarvoSmartMQTTChannel::currentSession() const
{
    std::lock_guard lock(m_lock);
    return m_mqttSession;
}

NSError JarvoSmartMQTTChannel::systemError()
{
    // The one error for requests refused on the phone: no connection, no session, or a message
    // that could not be encoded.
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, jvsdk_localizedStringForKey("system_error"));
}

void JarvoSmartMQTTChannel::subscribeToTopic(const std::string& topic, const Value& devInfo, SuccessBlock success,
    FailureBlock failure)
{
    // Refused at once when offline, before anything is stored or queued. The session is looked up
    // again inside the task, because it may have been closed while the task waited.
    if (!isConnected()) {
        onMain([failure] {
            if (failure)
                failure(systemError());
        });
        return;
    }
    std::weak_ptr<JarvoSmartMQTTChannel> weak = weakFromThis<JarvoSmartMQTTChannel>();
    m_internalQueue->async([weak, topic, devInfo, success = std::move(success), failure = std::move(failure)] {
        auto self = weak.lock();
        if (!self)
            return;
        std::string gwId = devInfo["gwId"].stringValue();
        // Stored before subscribing, because the broker may send a retained message straight away
        // and decodeMessage needs the device's key for it. Without a "gwId" the stored data stays
        // as it is.
        if (!gwId.empty())
            self->m_devInfo.setObject_forKey(devInfo, gwId);
        auto session = self->currentSession();
        if (!session) {
            onMain([failure] {
                if (failure)
                    failure(systemError());
            });
            return;
        }
        session->subscribe(topic, 1, [weak, topic, success, failure](const std::optional<NSError>& error) {
            if (auto self = weak.lock()) {
                // The list serves as a set: its keys are the topics, and "1" is a mere
                // placeholder. reSubscribeTopic goes through these keys after a reconnect.
                if (error)
                    self->m_subscribeFailedList.setObject_forKey("1", topic);
                else
                    self->m_subscribeFailedList.removeObjectForKey(topic);
            }
            // The list above is updated on the session's callback even when the caller passed no
            // blocks; these alone wait for the main thread.
            onMain([error, success, failure] {
                if (error) {
                    if (failure)
                        failure(*error);
                } else if (success) {
                    success();
                }
            });
        });
    });
}

void JarvoSmartMQTTChannel::unsubscribeToTopic(const std::string& topic, SuccessBlock success, FailureBlock failure)
{
    if (!isConnected()) {
        onMain([failure] {
            if (failure)
                failure(systemError());
        });
        return;
    }
    std::weak_ptr<JarvoSmartMQTTChannel> weak = weakFromThis<JarvoSmartMQTTChannel>();
    m_internalQueue->async([weak, topic, success = std::move(success), failure = std::move(failure)] {
        auto self = weak.lock();
        // A released channel and a missing session end the same way, in the failure block.
        auto session = self ? self->currentSession() : nullptr;
        if (!session) {
            onMain([failure] {
                if (failure)
                    failure(systemError());
            });
            return;
        }
        session->unsubscribe(topic, [success, failure](const std::optional<NSError>& error) {
            onMain([error, success, failure] {
                if (error) {
                    if (failure)
                        failure(*error);
                } else if (success) {
                    success();
                }
            });
        });
    });
}

// Returns the message id, or 0 when nothing was handed to a session. The blocks answer later:
// success on the broker's acknowledgement, failure on an error or after kPublishAckTimeout.
std::uint16_t JarvoSmartMQTTChannel::publishMessage(const Bytes& message, const std::string& topic,
    SuccessBlock success, FailureBlock failure)
{
    auto session = currentSession();
    // Status and publish use the same session pointer, so a session swapped in between cannot be
    // checked in place of the one used.
    if (!session || session->status() != JVMQTTClientSession::Status::Connected) {
        onMain([failure] {
            if (failure)
                failure(systemError());
        });
        return 0;
    }
    // A broker that froze keeps the link open and never acknowledges: the
    // caller hears so after a while instead of never. Whichever comes
    // first, the acknowledgement or the time-out, answers; the other is
    // dropped.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // The blocks below hold the counter itself and not the channel, so they can still count down
    // after the channel is released.
    auto unanswered = m_unansweredPublishes;
    ++*unanswered;
    // Armed before publishing and given its own copy of failure, because the call below moves the
    // original away.
    DispatchQueue::main()->after(kPublishAckTimeout, [answered, unanswered, failure] {
        // exchange returns the earlier value: the first to arrive gets false and goes on, the
        // second gets true and stops. The counter thus drops once for one publish.
        if (answered->exchange(true))
            return;
        --*unanswered;
        if (failure)
            failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon,
                "The command was not delivered: the cloud's message broker did not take it in time"));
    });
    return session->publish(message, topic, 1, false,
        [answered, unanswered, success = std::move(success), failure = std::move(failure)](
            const std::optional<NSError>& error) {
            // The acknowledgement moves to the main thread, where the time-out runs too, so the
            // caller's blocks do not run at the same time.
            onMain([answered, unanswered, error, success, failure] {
                if (answered->exchange(true))
                    return;
                --*unanswered;
                if (error) {
                    if (failure)
                        failure(*error);
                } else if (success) {
                    success();
                }
            });
        });
}

void JarvoSmartMQTTChannel::publishMessageWithMessageModel(const JarvoSmartPublishMessageModel& model,
    const std::string& topic, SuccessBlock success, FailureBlock failure)
{
    // A command the app will have called failed (no acknowledgement in
    // time) must not be carried out when a hung broker hands it on later.
    double expire = model.protocol() == kCommandProtocol && model.time() > 0 ? model.time() + kPublishAckTimeout : 0;
    // For a command with a time set, expire is that time plus kPublishAckTimeout: stamped 1000, it
    // ends that many seconds after 1000. Other protocols and commands without a time pass 0.
    auto bytes = JVCoreMQModel::encode(model.devId(), model.body(), model.localKey(), model.protocol(),
        model.publishS(), model.publishR(), model.pv(), model.time(), expire);
    // Nothing was sent, so no time-out is armed and the caller hears of the failure directly.
    if (!bytes) {
        onMain([failure] {
            if (failure)
                failure(systemError());
        });
        return;
    }
    bool identity = model.protocol() == kIdentityProtocol;
    // Read now, because close() may have dropped the configuration by the time the acknowledgement
    // arrives.
    std::string clientId;
    if (auto config = mqttConfig())
        clientId = config->clientId();
    // The message id is known only once the client has it; the
    // acknowledgement may not come sooner than that.
    auto mid = std::make_shared<std::atomic<std::uint16_t>>(0);
    std::uint16_t sent = publishMessage(*bytes, topic,
        [identity, clientId, mid, success = std::move(success)] {
            if (identity) {
                JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventIdentityAcked,
                    Value::dict({ { "identity", clientId + "_" + std::to_string(mid->load()) } }));
            }
            MQTT_LOG(1, "mqtt message send success");
            if (success)
                success();
        },
        std::move(failure));
    *mid = sent;
    // A refused publish returned 0 and has already reported its failure, so it does not count as
    // sent.
    if (identity && sent != 0 && isConnected()) {
        JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventIdentitySent,
            Value::dict({ { "identity", clientId + "_" + std::to_string(sent) } }));
    }
}

bool JarvoSmartMQTTChannel::isDeviceTopic(std::string_view topic)
{
    return hasPrefix(topic, "smart/mb/in/") || hasPrefix(topic, "smart/mb/out/");
}

bool JarvoSmartMQTTChannel::isGroupTopic(std::string_view topic)
{
    return hasPrefix(topic, "m/dg/");
}

bool JarvoSmartMQTTChannel::isDataChannelTopic(std::string_view topic)
{
    return hasPrefix(topic, "m/m/i/");
}

bool JarvoSmartMQTTChannel::isValidIP(std::string_view text)
{
    int octets = 0;
    std::size_t at = 0;
    while (true) {
        std::size_t end = text.find('.', at);
        std::string_view part = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // The limit of three characters also keeps value at 999 or less, so the sum below cannot
        // overflow.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0'))
            return false;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255 || (octets == 0 && value == 0))
            return false;
        ++octets;
        if (end == std::string_view::npos)
            break;
        // After a trailing dot this equals the text's length, which substr still allows; the empty
        // part is then rejected above.
        at = end + 1;
    }
    return octets == 4;
}

// Replaces the current session with a new one from the stored configuration. Runs on the internal
// queue from both of its callers, so two connects do not overlap.
void JarvoSmartMQTTChannel::connectToHost()
{
    std::shared_ptr<JVMQTTClientSession> previous;
    std::optional<JarvoSmartMQTTConfigModel> config;
    std::optional<HostResolver> resolver;
    std::pair<std::string, std::string> named;
    {
        // Read together under one lock so that they belong together, and copied so that the calls
        // below run without it.
        std::lock_guard lock(m_lock);
        previous = m_mqttSession;
        config = m_mqttConfig;
        resolver = m_hostResolver;
        named = m_brokerAddress;
    }
    // One connection per client id: the broker would drop one of two.
    if (previous && previous->status() != JVMQTTClientSession::Status::Closed
        && previous->status() != JVMQTTClientSession::Status::Error) {
        // The old session is still the current one at this point, so its closing event would pass
        // handleEvent's check and be reported to the delegates.
        previous->setDelegate({});
        previous->close();
    }
    if (!config)
        return;
    std::optional<std::string> address;
    // The address set by setBrokerAddress wins if its host is the configured one, then the
    // resolver, then HTTP-DNS. A resolver without addressForHost gives no address, and HTTP-DNS is
    // not asked in its place.
    if (!named.first.empty() && named.first == config->mbHost())
        address = named.second;
    else if (resolver && resolver->addressForHost)
        address = resolver->addressForHost(config->mbHost());
    else if (!resolver)
        address = JarvoSmartHTTPDNS::sharedInstance()->getIpWithHost(config->mbHost());
    // Without an address the host name itself is used, which leaves the lookup to the session.
    std::string host = address && !address->empty() ? *address : config->mbHost();
    MQTT_LOG(1, "connect to host : %s", host.c_str());
    connectWithHost(host, *config);
}

void JarvoSmartMQTTChannel::connectWithHost(const std::string& host, const JarvoSmartMQTTConfigModel& config)
{
    JVMQTTClientSession::Options options;
    options.host = host;
    options.port = config.port();
    options.useTLS = config.useSSL();
    // The configured name goes along even when host is an IP address, because a broker's
    // certificate is normally issued for a name.
    options.serverName = config.mbHost();
    options.clientId = config.clientId();
    options.userName = config.userName();
    options.password = config.password();
    options.keepAlive = kKeepAlive;
    // With a clean session the broker forgets the client's subscriptions when the link ends.
    options.cleanSession = true;
    SessionFactory factory;
    {
        std::lock_guard lock(m_lock);
        options.extraTrustedCertificatesPEM = m_trustedCertificatesPEM;
        factory = m_sessionFactory;
    }
    // A factory set through setSessionFactory takes the place of the built-in client.
    std::shared_ptr<JVMQTTClientSession> session = factory
        ? factory(std::move(options), m_internalQueue)
        : JVMosquittoClientSession::create(std::move(options), m_internalQueue);
    // Set before connect(), so that the first event already has a receiver.
    session->setDelegate(std::static_pointer_cast<JVMQTTClientSessionDelegate>(sharedFromThis<JarvoSmartMQTTChannel>()));
    std::shared_ptr<JVMQTTClientSession> dropped;
    {
        std::lock_guard lock(m_lock);
        // Made current before connect(), because handleEvent drops events of any other session and
        // an early failure would be lost, its retry with it. The replaced session is released
        // after the lock.
        dropped = std::exchange(m_mqttSession, session);
        m_sessionWasConnected = false;
        // handleEvent measures the elapsed time from here.
        m_startDate = Clock::current().wallNow();
    }
    session->connect();
    MQTT_LOG(1, "mqtt connect");
    JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventConnectStarted, Value::dict());
}

// Reached from the reconnect timer, the return to the foreground and a network change. It renews
// an existing session that is not connected; before the first start and after close() there is
// none, so it does nothing.
void JarvoSmartMQTTChannel::reconnect()
{
    auto session = currentSession();
    if (!session || session->status() == JVMQTTClientSession::Status::Connected)
        return;
    {
        std::lock_guard lock(m_lock);
        if (!m_mqttConfig)
            return;
        // Where jvsdk_isHostApp() holds, no connection is made in the background.
        // didEnterForeground sets m_appActive and calls here again.
        if (JVSDKUtil::jvsdk_isHostApp() && !m_appActive)
            return;
    }
    MQTT_LOG(2, "mqtt reconnect");
    std::weak_ptr<JarvoSmartMQTTChannel> weak = weakFromThis<JarvoSmartMQTTChannel>();
    m_internalQueue->async([weak] {
        if (auto self = weak.lock()) {
            self->connectToHost();
            self->reSubscribeTopic();
        }
    });
}

void JarvoSmartMQTTChannel::reSubscribeTopic()
{
    // The empty device data leaves the stored entry untouched. A topic leaves the list when a
    // subscription to it succeeds.
    for (const auto& topic : m_subscribeFailedList.allKeys())
        subscribeToTopic(topic, Value::dict(), nullptr, nullptr);
}

void JarvoSmartMQTTChannel::triggerDelayedReconnect()
{
    {
        std::lock_guard lock(m_lock);
        // A failure that arrives after close() must not bring the connection back.
        if (!m_mqttConfig)
            return;
    }
    // Replaces a pending timer, so several failures in a row still lead to one attempt.
    m_reconnectTimer->schedule();
}

// Tells the address source that the IP address it gave for the broker did not work. If the host
// was a name, no looked-up address was in use and there is nothing to report.
void JarvoSmartMQTTChannel::degradeHttpDNSWithHost(const std::string& host, const std::optional<NSError>& error)
{
    if (!error || !isValidIP(host) || isLocalNetworkFault(*error) || isRefusedByHost(*error))
        return;
    std::optional<JarvoSmartMQTTConfigModel> config;
    std::optional<HostResolver> resolver;
    {
        std::lock_guard lock(m_lock);
        config = m_mqttConfig;
        resolver = m_hostResolver;
    }
    if (!config)
        return;
    JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventDNSDegraded,
        Value::dict({ { "host", host }, { "domain", config->mbHost() }, { "port", config->port() },
            { "ssl", config->useSSL() }, { "error", error->localizedDescription() }, { "errorCode", error->code() },
            { "clinetId", config->clientId() } }));
    // Follows the choice in connectToHost: once a resolver is set, HTTP-DNS is left alone, even if
    // the resolver has no degradeHost.
    if (resolver && resolver->degradeHost)
        resolver->degradeHost(config->mbHost());
    else if (!resolver)
        JarvoSmartHTTPDNS::sharedInstance()->setDegradationWithHost(config->mbHost(), true);
}

// The way back from degradeHttpDNSWithHost, for a host name that does not resolve. One failure
// cannot trigger both, because one requires an IP address and the other refuses it.
void JarvoSmartMQTTChannel::restoreHttpDNSAfterLookupError(const std::string& host,
    const std::optional<NSError>& error)
{
    if (!error || isValidIP(host) || !isLookupError(*error))
        return;
    std::optional<JarvoSmartMQTTConfigModel> config;
    std::optional<HostResolver> resolver;
    {
        std::lock_guard lock(m_lock);
        config = m_mqttConfig;
        resolver = m_hostResolver;
    }
    // The failed name must still be the configured one; a new start may have changed the broker
    // meanwhile.
    if (!config || host != config->mbHost())
        return;
    MQTT_LOG(2, "%s does not resolve; HTTP-DNS's address is used again", host.c_str());
    if (resolver && resolver->restoreHost)
        resolver->restoreHost(config->mbHost());
    else if (!resolver)
        JarvoSmartHTTPDNS::sharedInstance()->setDegradationWithHost(config->mbHost(), false);
}

// Turns a session event into log lines, analytics, a retry where needed and a state for the
// delegates. State 2 means connected, 4 closed and 5 failed; an unknown event reports 0.
void JarvoSmartMQTTChannel::handleEvent(JVMQTTClientSession& session, int event, const std::optional<NSError>& error)
{
    std::optional<JarvoSmartMQTTConfigModel> config;
    double startDate = 0;
    double endDate = Clock::current().wallNow();
    bool wasConnected = false;
    {
        std::lock_guard lock(m_lock);
        // A session that was replaced speaks for nobody.
        if (&session != m_mqttSession.get())
            return;
        config = m_mqttConfig;
        // From the first event on, returning to the foreground may reconnect.
        m_isFirstStart = false;
        startDate = m_startDate;
        m_endDate = endDate;
        // Yields the flag as it was before this event. Event 0 returns false and sets it; a later
        // event 3 then returns true, so the loss of a working link is not blamed on the address.
        wasConnected = std::exchange(m_sessionWasConnected, m_sessionWasConnected || event == 0);
    }
    const std::string& host = session.options().host;
    std::int64_t state = 0;
    bool failed = false;
    switch (event) {
    case 0:
        // The next failure starts again from the shortest delay.
        m_reconnectTimer->resetRetryInterval();
        state = 2;
        break;
    case 1:
    case 3:
    case 4:
        failed = true;
        state = 5;
        break;
    // Closed by the broker: reported as closed like event 2, but retried like a failure.
    case 5:
        failed = true;
        state = 4;
        break;
    // An ordinary close arms no reconnect.
    case 2:
        state = 4;
        break;
    default:
        break;
    }
    if (failed) {
        // A link that was up and ended says nothing of the address.
        if (!wasConnected && event != 5)
            degradeHttpDNSWithHost(host, error);
        // Both address checks come before the timer is armed, so the next attempt already sees
        // their result.
        restoreHttpDNSAfterLookupError(host, error);
        triggerDelayedReconnect();
    }
    std::string errorText = error ? error->description() : "(null)";
    MQTT_LOG(1, "MQTT connect state : %s (%ld) %s", eventName(event), long(event), errorText.c_str());
    std::string elapsed = elapsedText(startDate, endDate);
    if (error) {
        MQTT_LOG(3, "MQTT connect failure time consuming : %s", elapsed.c_str());
        // A failure record needs both an error and a failing event; an ordinary close that carries
        // an error is logged but not recorded.
        if (failed && config) {
            JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventConnectFailed,
                Value::dict({ { "host", host }, { "port", config->port() }, { "ssl", config->useSSL() },
                    { "error", error->localizedDescription() }, { "errorCode", error->code() }, { "timer", elapsed },
                    { "clinetId", config->clientId() }, { "useIP", isValidIP(host) },
                    { "eventCode", eventName(event) } }));
        }
    } else if (state == 2) {
        MQTT_LOG(1, "MQTT connected time consuming : %s", elapsed.c_str());
        if (config) {
            JVSDKLogUtils::jvsdk_eventWithType_attribute(kEventConnected,
                Value::dict({ { "host", host }, { "port", config->port() }, { "ssl", config->useSSL() },
                    { "timer", elapsed }, { "useIP", isValidIP(host) } }));
        }
    }
    // The listeners are fixed now: one added before the main queue gets to this event does not
    // receive it.
    auto delegates = delegatesSnapshot();
    std::weak_ptr<JarvoSmartMQTTChannel> weak = weakFromThis<JarvoSmartMQTTChannel>();
    DispatchQueue::main()->async([weak, delegates = std::move(delegates), state, error] {
        auto self = weak.lock();
        if (!self)
            return;
        for (const auto& weakDelegate : delegates) {
            auto delegate = weakDelegate.lock();
            if (delegate && delegate->respondsTo_mqttChannel_connectState_error())
                delegate->mqttChannel_connectState_error(*self, state, error);
        }
    });
}

void JarvoSmartMQTTChannel::newMessage(JVMQTTClientSession& session, const Bytes& data, const std::string& topic,
    int qos, bool retained, std::uint16_t mid)
{
    // Wrapped as a batch of one, so single messages and batches share the same checks and
    // delivery.
    std::vector<JVMQTTInboundMessage> batch(1);
    batch[0] = JVMQTTInboundMessage { data, topic, qos, retained, mid };
    newMessages(session, batch);
}

void JarvoSmartMQTTChannel::newMessages(JVMQTTClientSession& session, std::vector<JVMQTTInboundMessage>& batch)
{
    // Messages from a replaced session are dropped, like its events.
    if (&session != currentSession().get())
        return;
    std::vector<Decoded> decoded;
    decoded.reserve(batch.size());
    // A message that cannot be decoded or is a replay is left out, and the rest keep their order.
    for (const auto& inbound : batch)
        if (auto message = decodeMessage(inbound.data, inbound.topic))
            decoded.push_back({ std::move(message), inbound.topic });
    if (decoded.empty())
        return;
    // One main-queue turn for the whole batch, in arrival order, so one
    // device's reports never pass each other.
    auto delegates = delegatesSnapshot();
    std::weak_ptr<JarvoSmartMQTTChannel> weak = weakFromThis<JarvoSmartMQTTChannel>();
    DispatchQueue::main()->async([weak, delegates = std::move(delegates), decoded = std::move(decoded)] {
        auto self = weak.lock();
        if (!self)
            return;
        for (const auto& [message, topic] : decoded) {
            // Held weakly while the message waited, and locked only at each
            // one's turn: a listener released meanwhile, even by an earlier
            // listener, gets nothing.
            for (std::size_t i = 0; i < delegates.size(); ++i) {
                auto delegate = delegates[i].lock();
                if (!delegate || !delegate->respondsTo_mqttChannel_didReceiveMessage_topic())
                    continue;
                // Delegates get a model they may change, so the others receive copies: with three
                // listeners, two copies are made and the third gets the original.
                if (i + 1 == delegates.size()) {
                    delegate->mqttChannel_didReceiveMessage_topic(*self, *message, topic);
                } else {
                    JarvoSmartResponseMessageModel own = *message;
                    delegate->mqttChannel_didReceiveMessage_topic(*self, own, topic);
                }
            }
        }
    });
}

std::shared_ptr<JarvoSmartResponseMessageModel> JarvoSmartMQTTChannel::decodeMessage(const Bytes& data,
    const std::string& topic)
{
    // The key has to equal the "gwId" under which subscribeToTopic stored the device data.
    std::string key = JVCoreMQModel::channelOfTopic(topic);
    Value info = m_devInfo.objectForKey(key);
    std::optional<JVCoreMQMessage> decoded;
    // The kind of topic decides the decoder: device and group topics use the local key and "pv",
    // data channel topics the local key alone, and other topics no device data.
    if (isDeviceTopic(topic) || isGroupTopic(topic))
        decoded = JVCoreMQModel::decode(data, topic, info["localKey"].stringValue(), info["pv"].doubleValue());
    else if (isDataChannelTopic(topic))
        decoded = JVCoreMQModel::decodeDataChannel(data, topic, info["localKey"].stringValue());
    else
        decoded = JVCoreMQModel::decode(data, topic, "", 0);
    if (!decoded) {
        MQTT_LOG(3, "no mqtt message");
        return nullptr;
    }
    // Checked after decoding, so bytes that do not decode take no place in the guard and push no
    // real message out of it.
    if (!m_replayGuard.accept(topic, data)) {
        MQTT_LOG(2, "mqtt message replayed on %s, dropped", topic.c_str());
        return nullptr;
    }
    // Decoded and parsed once; each listener still gets a model of its own,
    // copied from this one, and the last takes this one.
    auto message = std::make_shared<JarvoSmartResponseMessageModel>();
    message->setDevId(std::move(decoded->gwId));
    message->setMessage(std::move(decoded->data));
    message->setProtocol(decoded->protocol);
    message->setResponseR(decoded->r);
    message->setResponseS(decoded->s);
    message->setType(std::move(decoded->type));
    return message;
}

void JarvoSmartMQTTChannel::didEnterForeground()
{
    bool firstStart = false;
    {
        std::lock_guard lock(m_lock);
        // Set before reconnect(), which may refuse to run while the app counts as inactive.
        m_appActive = true;
        firstStart = m_isFirstStart;
    }
    m_reconnectTimer->resetRetryInterval();
    // On a first start no event has come yet; reconnecting now would cut off the attempt under
    // way.
    if (!firstStart)
        reconnect();
}

void JarvoSmartMQTTChannel::networkDidChange()
{
    std::shared_ptr<Reachability> monitor;
    {
        std::lock_guard lock(m_lock);
        // A copy of its own keeps the monitor alive if removeNotification lets go of it meanwhile.
        monitor = m_reachability;
    }
    // Losing the network also notifies here, and an attempt without a network would be pointless.
    if (!monitor || !monitor->isReachable())
        return;
    // A new way out: the broker may be reachable again now, not in 48 s.
    m_reconnectTimer->resetRetryInterval();
    reconnect();
}

// Lets the connection run on for m_backgroundTimeAllowance and then closes it. The inactive mark
// is set at once, which already holds back reconnects in the host app.
void JarvoSmartMQTTChannel::didEnterBackground()
{
    std::weak_ptr<JarvoSmartMQTTChannel> weak = weakFromThis<JarvoSmartMQTTChannel>();
    std::lock_guard lock(m_lock);
    m_appActive = false;
    // An allowance that is already running goes on counting; a second trip to the background does
    // not extend it.
    if (m_backgroundTask)
        return;
    // Runs to its end even if the app comes back first, as the system's
    // background task would.
    m_backgroundTask = NSTimer::scheduledTimer(m_backgroundTimeAllowance, false, DispatchQueue::main(), [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        MQTT_LOG(1, "mqtt expiration handler -- ");
        // The session is closed but stays stored with its configuration, because reconnect() needs
        // both to start a new one when the app returns.
        if (auto session = self->currentSession())
            session->close();
        // Clears the stored timer, so that the next trip to the background gets an allowance of
        // its own.
        self->endBackgroundTask();
    });
}

void JarvoSmartMQTTChannel::endBackgroundTask()
{
    std::shared_ptr<NSTimer> task;
    {
        std::lock_guard lock(m_lock);
        // Moved out under the lock and invalidated after it, so the timer is not called with the
        // lock held. A second call finds null and does nothing.
        task = std::move(m_backgroundTask);
    }
    if (task)
        task->invalidate();
}

bool JarvoSmartMQTTChannel::isBackgroundTaskRunning() const
{
    std::lock_guard lock(m_lock);
    return m_backgroundTask != nullptr;
}

void JarvoSmartMQTTChannel::addNotification()
{
    {
        std::lock_guard lock(m_lock);
        // Repeated starts without a close in between come here again; the flag keeps the observers
        // from being registered twice.
        if (m_observing)
            return;
        m_observing = true;
    }
    // The blocks hold the channel weakly, so a registration does not keep it alive.
    std::weak_ptr<JarvoSmartMQTTChannel> weak = weakFromThis<JarvoSmartMQTTChannel>();
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JarvoSmartMQTTChannel>();
    center.addObserver(self, kDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->didEnterForeground();
    });
    center.addObserver(self, kDidEnterBackgroundNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->didEnterBackground();
    });
    auto monitor = Reachability::reachabilityForInternetConnection();
    {
        std::lock_guard lock(m_lock);
        // Stored before startNotifier(), because networkDidChange returns without acting when it
        // finds no monitor.
        m_reachability = monitor;
    }
    // Passing the monitor limits this observer to its notifications and ignores those of other
    // monitors.
    center.addObserver(
        self, Reachability::kReachabilityChangedNotification,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->networkDidChange();
        },
        monitor);
    monitor->startNotifier();
}

void JarvoSmartMQTTChannel::removeNotification()
{
    {
        std::lock_guard lock(m_lock);
        if (!m_observing)
            return;
        m_observing = false;
    }
    auto& center = NSNotificationCenter::defaultCenter();
    // The names must match those in addNotification; one added there needs its removal here.
    center.removeObserver(this, kDidBecomeActiveNotification);
    center.removeObserver(this, kDidEnterBackgroundNotification);
    center.removeObserver(this, Reachability::kReachabilityChangedNotification);
    std::shared_ptr<Reachability> monitor;
    {
        std::lock_guard lock(m_lock);
        // Once moved out, a network notification still on its way finds no monitor and is ignored.
        monitor = std::move(m_reachability);
    }
    if (monitor)
        monitor->stopNotifier();
}

std::string JarvoSmartMQTTChannel::trustedCertificatesPEM() const
{
    std::lock_guard lock(m_lock);
    return m_trustedCertificatesPEM;
}

void JarvoSmartMQTTChannel::setTrustedCertificatesPEM(std::string pem)
{
    std::lock_guard lock(m_lock);
    // Read when a session is made, so a running connection keeps the certificates it started with.
    m_trustedCertificatesPEM = std::move(pem);
}

void JarvoSmartMQTTChannel::setBrokerAddress(std::string host, std::string address)
{
    std::lock_guard lock(m_lock);
    // An empty host clears the pair, and connectToHost goes back to the resolver or HTTP-DNS. The
    // address takes effect at the next connect.
    m_brokerAddress = host.empty() ? std::pair<std::string, std::string> {} : std::pair { std::move(host), std::move(address) };
}

void JarvoSmartMQTTChannel::setHostResolver(HostResolver resolver)
{
    std::lock_guard lock(m_lock);
    // Once set, the resolver stands in for HTTP-DNS as a whole, including any function it leaves
    // empty.
    m_hostResolver = std::move(resolver);
}

void JarvoSmartMQTTChannel::setSessionFactory(SessionFactory factory)
{
    std::lock_guard lock(m_lock);
    // An empty factory brings the built-in client back at the next connect.
    m_sessionFactory = std::move(factory);
}

void JarvoSmartMQTTChannel::setBackgroundTimeAllowance(TimeInterval seconds)
{
    std::lock_guard lock(m_lock);
    // An allowance that is already running keeps its old length.
    m_backgroundTimeAllowance = seconds;
}

bool JarvoSmartMQTTChannel::isFirstStart() const
{
    std::lock_guard lock(m_lock);
    return m_isFirstStart;
}

std::optional<JarvoSmartMQTTConfigModel> JarvoSmartMQTTChannel::mqttConfig() const
{
    std::lock_guard lock(m_lock);
    // Returns a copy, which stays usable after close() drops the original.
    return m_mqttConfig;
}

Value JarvoSmartMQTTChannel::devInfoForKey(const std::string& key) const
{
    return m_devInfo.objectForKey(key);
}

std::vector<std::string> JarvoSmartMQTTChannel::subscribeFailedTopics() const
{
    // Holds topics whose latest answer from the session was an error. Requests refused for lack of
    // a connection are not recorded.
    return m_subscribeFailedList.allKeys();
}
