/*
 * Keeps the cloud's own MQTT connection to the broker: messages go out through a bounded queue,
 * and device reports come in through one subscription. start() prepares the client completely
 * before any network loop runs, and publish() may be called at any time, since messages wait until
 * onConnect flushes them. The library's callbacks get the publisher back through their `self`
 * pointer. m_lock guards the queue, the waiting commands, the unconfirmed ids and the stop flag.
 * stop() ends the connector thread before the loop, and is final.
 */
#include "tools/cloud/CloudPublisher.h"

#include <arpa/inet.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "platform/foundation/Hex.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudErrorDomain.h"
#include "tools/mqttpeer/MqttPeerLoop.h"

namespace {

constexpr int kKeepAliveSeconds = 5;
// "+" matches exactly one level: "smart/mb/in/abc" arrives, "smart/mb/in/abc/x" does not.
constexpr const char* kReportTopics = "smart/mb/in/+";

// The library's set-up is global to the process, so publishers that start on different threads
// must share one call.
void initMosquittoOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

std::unexpected<NSError> mosquittoFailure(int rc, const std::string& what)
{
    return makeError(kLocalCloudErrorDomain, 40, what + ": " + mosquitto_strerror(rc));
}

} // namespace

// The random part keeps client ids apart: a broker drops the older connection when a second client
// arrives with the same id.
CloudPublisher::CloudPublisher(CloudStore& store, CloudPublisherOptions options)
    : m_store(store)
    , m_options(std::move(options))
    , m_clientId(kClientIdPrefix + hexEncode(CloudCrypto::randomBytes(6)))
{
}

CloudPublisher::~CloudPublisher()
{
    stop();
    // The loop works on m_mosq, so it has to be gone before the client is destroyed.
    m_loop.reset();
    if (m_mosq)
        mosquitto_destroy(m_mosq);
}

Status CloudPublisher::start()
{
    if (m_started)
        return makeError(kLocalCloudErrorDomain, 41, "the publisher starts once");
    initMosquittoOnce();
    // `true` asks for a clean session: the broker forgets the subscription on a disconnect, which
    // is why onConnect subscribes every time.
    m_mosq = mosquitto_new(m_clientId.c_str(), true, this);
    if (!m_mosq)
        return makeError(kLocalCloudErrorDomain, 40, "no MQTT client");
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // An acknowledgement and the next publish must not wait for a delayed ACK.
    mosquitto_int_option(m_mosq, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_username_pw_set(m_mosq, m_options.userName.c_str(), m_options.password.c_str());
    if (int rc = mosquitto_tls_set(m_mosq, m_options.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
        rc != MOSQ_ERR_SUCCESS)
        return mosquittoFailure(rc, "TLS set-up");
    // Set before the loop starts, so that the first connect already finds its callback.
    mosquitto_connect_callback_set(m_mosq, onConnect);
    mosquitto_disconnect_callback_set(m_mosq, onDisconnect);
    mosquitto_subscribe_callback_set(m_mosq, onSubscribe);
    mosquitto_message_callback_set(m_mosq, onMessage);
    mosquitto_publish_callback_set(m_mosq, onPublish);
    m_loop = std::make_unique<MqttPeerLoop>(m_mosq,
        MqttPeerLoop::Options { .host = m_options.address, .port = m_options.port, .keepAlive = kKeepAliveSeconds });
    m_started = true;
    if (brokerListens()) {
        m_loop->start();
        m_looping = true;
        return {};
    }
    // The broker starts after the cloud in most worlds: the first connect
    // waits until it listens, without the loop's growing delay; later
    // losses the loop tries again itself.
    m_connector = std::thread([this] {
        // The lock is let go during the probe, so a slow connect holds up neither publish() nor
        // stop().
        std::unique_lock lock(m_lock);
        while (!m_stopped) {
            lock.unlock();
            bool listens = brokerListens();
            lock.lock();
            // stop() may have run during the probe; without this second look at m_stopped the loop
            // would start after it.
            if (listens && !m_stopped) {
                beginConnection();
                return;
            }
            // The predicate ends the wait as soon as stop() sets the flag; otherwise the next
            // probe follows after 50 ms.
            m_stopping.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopped; });
        }
    });
    return {};
}

// Called with the lock held.
void CloudPublisher::beginConnection()
{
    m_loop->start();
    m_looping = true;
}

bool CloudPublisher::brokerListens() const
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_options.port);
    bool listens = inet_pton(AF_INET, m_options.address.c_str(), &address.sin_addr) == 1
        && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return listens;
}

void CloudPublisher::stop()
{
    std::vector<std::shared_ptr<PendingCommand>> waiting;
    {
        std::lock_guard guard(m_lock);
        if (m_stopped)
            return;
        m_stopped = true;
        // Taken out under the lock but finished after it is released, so finishCommand runs
        // without m_lock held.
        waiting.swap(m_waiting);
        m_unconfirmed.clear();
    }
    m_stopping.notify_all();
    // Once the connector is joined, nothing in it can start the loop that is stopped further down.
    if (m_connector.joinable())
        m_connector.join();
    m_confirmed.notify_all();
    for (auto& command : waiting)
        finishCommand(*command, std::unexpected(CloudCommandError { "JARVO_COMMON_ERROR", "the cloud is stopping" }));
    // The loop's thread ends once a callback under way has: cancelled, it
    // could leave a report's store write holding the database's lock.
    if (m_loop)
        m_loop->stop();
    m_connected = false;
}

std::size_t CloudPublisher::queuedCount() const
{
    std::lock_guard guard(m_lock);
    return m_queue.size();
}

void CloudPublisher::publish(const std::string& topic, Bytes payload)
{
    {
        std::lock_guard guard(m_lock);
        if (m_stopped)
            return;
        // A full queue loses its oldest message, so after a long outage the newest kQueueLimit
        // messages are the ones sent.
        if (m_queue.size() >= kQueueLimit)
            m_queue.pop_front();
        m_queue.push_back({ topic, std::move(payload) });
    }
    flushQueue();
}

// Hands the queue to the library in order while the connection is up; a
// message it does not take stays first in line for the next connect.
void CloudPublisher::flushQueue()
{
    // Held for the whole loop, so publish() and onConnect flushing at the same time cannot send a
    // message twice or out of order.
    std::lock_guard guard(m_lock);
    while (m_connected && !m_queue.empty()) {
        const Outgoing& next = m_queue.front();
        // Sent with QoS 1 and not retained. The library copies the payload, so the entry can be
        // popped at once; the null pointer means the message id is not kept.
        int rc = mosquitto_publish(m_mosq, nullptr, next.topic.c_str(), int(next.payload.size()), next.payload.data(),
            1, false);
        if (rc != MOSQ_ERR_SUCCESS)
            return;
        m_queue.pop_front();
    }
}

void CloudPublisher::onConnect(mosquitto* mosq, void* self, int rc)
{
    auto* publisher = static_cast<CloudPublisher*>(self);
    if (rc != 0)
        return;
    // Reports count as heard only after onSubscribe confirms. The subscription is requested before
    // the queue is flushed, so it goes out ahead of any message a device might answer.
    publisher->m_hearing = false;
    mosquitto_subscribe(mosq, nullptr, kReportTopics, 1);
    publisher->m_connected = true;
    ++publisher->m_connects;
    publisher->m_loop->noteConnected();
    publisher->flushQueue();
}

void CloudPublisher::onPublish(mosquitto*, void* self, int mid)
{
    auto* publisher = static_cast<CloudPublisher*>(self);
    std::lock_guard guard(publisher->m_lock);
    // Messages from the queue have no id on record here, so their acknowledgements erase nothing
    // and wake nobody.
    if (publisher->m_unconfirmed.erase(mid))
        publisher->m_confirmed.notify_all();
    publisher->commandTaken(mid);
}

void CloudPublisher::onDisconnect(mosquitto*, void* self, int)
{
    // From here publish() only queues, until the next onConnect.
    static_cast<CloudPublisher*>(self)->m_connected = false;
    static_cast<CloudPublisher*>(self)->m_hearing = false;
}

void CloudPublisher::onSubscribe(mosquitto*, void* self, int, int count, const int* granted)
{
    // 0x80: refused.
    static_cast<CloudPublisher*>(self)->m_hearing = count > 0 && granted[0] != 0x80;
}

void CloudPublisher::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    std::string topic = message->topic ? message->topic : "";
    std::string prefix = "smart/mb/in/";
    if (!topic.starts_with(prefix) || message->payloadlen <= 0)
        return;
    // The bytes belong to the library and last only for this callback, hence the copy. Topic
    // "smart/mb/in/abc" hands on "abc".
    const auto* bytes = static_cast<const std::uint8_t*>(message->payload);
    static_cast<CloudPublisher*>(self)->handleDeviceMessage(topic.substr(prefix.size()),
        Bytes(bytes, bytes + message->payloadlen));
}

double CloudPublisher::now() const
{
    // Without a clock in the options the time is 0, not the system's.
    return m_options.now ? m_options.now() : 0;
}
