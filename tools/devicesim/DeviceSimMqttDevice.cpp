/*
 * Plays a device at an MQTT broker: it subscribes to its command topic, opens each sealed command,
 * changes the points held in m_profile and publishes sealed reports and answers. The library's
 * callbacks run on the peer loop's thread and lead to handleCommand, which gives a command to an
 * installed handler first and to the built-in behaviour otherwise. Points, handlers and recorded
 * commands are shared with the caller's threads under m_lock, which is released before anything is
 * published. Firmware downloads are answered on a separate serial queue that devices share, so
 * destruction has to wait for that queue before the client goes.
 */
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "tools/devicesim/DeviceSimCommandExpiry.h"
#include "tools/devicesim/DeviceSimErrorDomain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <fstream>
#include <mosquitto.h>
#include <sys/socket.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSessionConfiguration.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/Hex.h"
#include "foundation/crypto/MessageDigest.h"

namespace {

constexpr int kKeepAlive = 30;
// The points to set come in "dps"; a "cid" beside it names a sub-device instead of the device
// itself.
constexpr std::int64_t kCommandProtocol = 5;
constexpr std::int64_t kReportProtocol = 4;
// A question from the app ({"reqType": "sigQry"}) and the device's answer.
constexpr std::int64_t kQueryProtocol = 22;
// Acted on only with a "cid" and a node query handler; otherwise the command is just recorded.
constexpr std::int64_t kNodeQueryProtocol = 31;
// Answers the signal query. The local groups and local scenes have constants of the same name with
// other numbers (203 and 205), so those are written with their class.
constexpr std::int64_t kAnswerProtocol = 23;
// An order to install firmware, the install's progress and its state.
constexpr std::int64_t kUpgradeOrderProtocol = 15;
// Sent in steps of 20, from 20 up to 100.
constexpr std::int64_t kUpgradeProgressProtocol = 16;
// "status" is 2 when the order is taken, 3 when the install is done (with the new version) and 4
// when it failed or the file was refused.
constexpr std::int64_t kUpgradeStateProtocol = 9;
// Carries {"online": bool}: in the last will, after a subscription and when an upgrade play ends
// offline.
constexpr std::int64_t kOnlineProtocol = 1;
// Carries the node ids as one comma-separated text, not as a list.
constexpr std::int64_t kReachedNodesProtocol = 54;
// The app hands everything on a data channel to its listeners, whatever the protocol.
constexpr std::int64_t kDataChannelProtocol = 0;

void initLibraryOnce()
{
    // mosquitto_lib_init must come before other library calls and is not thread-safe, while
    // several devices may start on different threads.
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

std::unexpected<NSError> libraryFailure(int rc, const std::string& what)
{
    // The library's code is moved up by 30: rc 4 (MOSQ_ERR_NO_CONN) becomes 34. The text names the
    // step that failed and adds the library's own words.
    return makeError(kDeviceSimErrorDomain, 30 + rc, what + ": " + mosquitto_strerror(rc));
}

} // namespace

DeviceSimMqttDevice::DeviceSimMqttDevice(DeviceSimProfile profile, Options options)
    : m_profile(std::move(profile))
    , m_options(std::move(options))
{
    // Gives "sim_gw1" for the gateway "gw1". A broker closes the older connection when the same
    // client id connects again, so two devices on one broker need different ids.
    if (m_options.clientId.empty())
        m_options.clientId = "sim_" + m_profile.gwId;
}

namespace {

// Fetched files are answered here, one at a time.
const std::shared_ptr<DispatchQueue>& firmwareQueue()
{
    // One queue for the whole process. Because it is serial, an empty task run with sync returns
    // only after the answers queued before it have finished, which the destructor relies on.
    static auto queue = DispatchQueue::serial("devicesim.firmware");
    return queue;
}

} // namespace

DeviceSimMqttDevice::~DeviceSimMqttDevice()
{
    // A fetch answered later finds the device gone; one being answered now
    // ends before the device does.
    m_alive.reset();
    firmwareQueue()->sync([] {});
    // Comes after the wait, because an upgrade answer still running publishes through m_mosq,
    // which this destroys.
    stop();
}

Status DeviceSimMqttDevice::start()
{
    // A second start without a stop between reports success and keeps the running client.
    if (m_started)
        return {};
    initLibraryOnce();
    // True asks for a clean session: the broker keeps no subscriptions between connections, so
    // onConnect subscribes each time. The last argument comes back to the callbacks as self.
    m_mosq = mosquitto_new(m_options.clientId.c_str(), true, this);
    if (!m_mosq)
        return makeError(kDeviceSimErrorDomain, 30, "no MQTT client");
    mosquitto_int_option(m_mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // The report follows the command's acknowledgement at once: without
    // this it would wait for the broker's delayed ACK.
    mosquitto_int_option(m_mosq, MOSQ_OPT_TCP_NODELAY, 1);
    // A burst of reports goes out at once, as a gateway's would, rather
    // than twenty at a time behind their acknowledgements.
    mosquitto_max_inflight_messages_set(m_mosq, 0);
    if (!m_options.userName.empty())
        mosquitto_username_pw_set(m_mosq, m_options.userName.c_str(), m_options.password.c_str());
    if (!m_options.caFile.empty()) {
        // Only the CA file is given: the broker's certificate is checked against it, and the
        // device presents no certificate of its own.
        int rc = mosquitto_tls_set(m_mosq, m_options.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            return libraryFailure(rc, "TLS set-up");
    }
    // Set before the loop starts, so the first connection's events already find them.
    mosquitto_connect_callback_set(m_mosq, onConnect);
    mosquitto_subscribe_callback_set(m_mosq, onSubscribe);
    mosquitto_message_callback_set(m_mosq, onMessage);
    mosquitto_publish_callback_set(m_mosq, onPublish);
    // A device comes back by itself after its broker went away.
    // The first will is sealed here, each later one before its reconnect.
    armLastWill();
    // beforeConnect keeps its own flag: the first call only turns it to false, since the will
    // sealed above is still unused, and each later call seals a new one.
    m_loop = std::make_unique<MqttPeerLoop>(m_mosq,
        MqttPeerLoop::Options { .host = m_options.host, .port = m_options.port, .keepAlive = kKeepAlive,
            .beforeConnect = [this, first = true]() mutable {
                if (!std::exchange(first, false))
                    armLastWill();
            } });
    m_loop->start();
    m_started = true;
    return {};
}

// What the broker says for the device when it goes away without a word,
// sealed anew for every connection: an app drops the same bytes seen
// twice as a replay, so a will sealed once would be heard only the first
// time the device went away.
void DeviceSimMqttDevice::armLastWill()
{
    // The will is sealed with the local key, so a device without one leaves none.
    if (!m_options.lastWill || m_profile.localKey.empty())
        return;
    std::string topic = "smart/mb/in/" + m_profile.gwId;
    auto will = JVCoreMQModel::seal(toAppEnvelope(kOnlineProtocol, Value::dict({ { "online", false } })),
        JVCoreMQModel::channelOfTopic(topic), m_profile.localKey);
    // A will travels in the CONNECT packet, so one set here counts from the next connection on. It
    // goes out with QoS 1 and is not retained. If sealing failed, a will set earlier stays in
    // place.
    if (will)
        mosquitto_will_set(m_mosq, topic.c_str(), int(will->size()), will->data(), 1, false);
}

void DeviceSimMqttDevice::stop()
{
    // Nothing was started, or it was stopped already: the destructor's call after an explicit stop
    // ends here.
    if (!m_mosq)
        return;
    // Stopped before it goes: a callback on its thread still reaches it.
    if (m_loop)
        m_loop->stop();
    m_loop.reset();
    // The loop works on this client, so the loop has to be gone first. With m_mosq null and
    // m_started false, a later start() builds a new client; the counters and recorded commands
    // carry on.
    mosquitto_destroy(m_mosq);
    m_mosq = nullptr;
    m_started = false;
    m_ready = false;
}

void DeviceSimMqttDevice::onConnect(mosquitto* mosq, void* self, int rc)
{
    auto* device = static_cast<DeviceSimMqttDevice*>(self);
    // The broker answered but refused the connection, for example for a wrong password. Nothing is
    // subscribed, so the device does not become ready through this attempt.
    if (rc != 0) {
        ++device->m_refused;
        return;
    }
    ++device->m_connects;
    device->m_loop->noteConnected();
    // The topics are named from the cloud's side: commands for the device arrive on "out", and
    // what it says itself goes to "in".
    std::string topic = "smart/mb/out/" + device->m_profile.gwId;
    mosquitto_subscribe(mosq, nullptr, topic.c_str(), 1);
    // Decided anew at each connection. The wake topic has a subscribe of its own and therefore an
    // acknowledgement of its own, so onSubscribe runs once for each topic.
    if (device->m_wakeHandler) {
        std::string wake = "m/w/" + device->m_profile.gwId;
        mosquitto_subscribe(mosq, nullptr, wake.c_str(), 1);
    }
}

void DeviceSimMqttDevice::setWakeHandler(std::function<void(const Bytes& payload)> handler)
{
    // To be set before start(): it is stored without the lock, and a handler set after the
    // connection came up has no wake subscription until the next one.
    m_wakeHandler = std::move(handler);
}

void DeviceSimMqttDevice::onSubscribe(mosquitto*, void* self, int, int count, const int* granted)
{
    auto* device = static_cast<DeviceSimMqttDevice*>(self);
    // Each subscribe here names a single topic, so the first entry is the whole answer. 0 to 2 is
    // the QoS the broker granted; 0x80 is 128 and falls into the refusal.
    if (count <= 0 || granted[0] > 2) {
        // Refused (0x80): no command could reach it, so it does not say
        // it is there.
        ++device->m_refusedSubscriptions;
        return;
    }
    // A device that leaves a will says it is there, or a will left by an
    // earlier run would keep it offline; only once its command topic is
    // held, so a command sent on the word reaches it. Ready only after
    // that word is queued: a message its owner sends on ready comes after
    // it, and is not overtaken by it.
    if (device->m_options.lastWill && !device->m_profile.localKey.empty())
        (void)device->publishOnline(true);
    device->m_ready = true;
    ++device->m_subscribed;
}

void DeviceSimMqttDevice::onPublish(mosquitto*, void* self, int)
{
    // Messages go out with QoS 1, for which the library calls this when the broker's
    // acknowledgement arrives. It counts what the broker took, not what an app received.
    ++static_cast<DeviceSimMqttDevice*>(self)->m_acknowledged;
}

void DeviceSimMqttDevice::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    const auto* bytes = static_cast<const std::uint8_t*>(message->payload);
    auto* device = static_cast<DeviceSimMqttDevice*>(self);
    if (device->m_wakeHandler && message->topic && std::string_view(message->topic).starts_with("m/w/")) {
        // The handler gets the payload as it came, with no opening and no expiry check, on the
        // loop's thread. An empty message gives empty Bytes, since the length then is 0.
        device->m_wakeHandler(Bytes(bytes, bytes + std::max(0, message->payloadlen)));
        return;
    }
    static_cast<DeviceSimMqttDevice*>(self)->handleCommand(Bytes(bytes, bytes + std::max(0, message->payloadlen)));
}

JVCoreMQModel::Envelope DeviceSimMqttDevice::answerEnvelope(const Value& body, std::int64_t protocol) const
{
    // The version goes out as text with one decimal: 2.2 gives "2.2" and 3 gives "3.0".
    char pv[16];
    std::snprintf(pv, sizeof pv, "%.1f", m_profile.pv);
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    // Has no "s": only point reports take a number from the send counter.
    envelope.meta = Value::dict({ { "devId", m_profile.gwId }, { "protocol", protocol },
        { "pv", pv }, { "t", std::int64_t(Clock::current().wallNow()) } });
    envelope.body = body;
    return envelope;
}

void DeviceSimMqttDevice::handleCommand(const Bytes& payload)
{
    // Opened with the device's own key. What does not open, is addressed to the app or is of
    // another kind than an envelope counts as rejected and is not recorded in m_commands.
    auto envelope = JVCoreMQModel::open(payload, m_profile.gwId, m_profile.localKey);
    if (!envelope || envelope->direction != JVCoreMQModel::Direction::ToDevice
        || envelope->kind != JVCoreMQModel::Kind::Envelope) {
        ++m_rejected;
        return;
    }
    // The sender stopped waiting at "expire" and told its user the command
    // failed; carried out now it would do what they were told did not
    // happen (a broker that hung, or this device stopped, held it until
    // then).
    if (DeviceSimCommandExpiry::hasExpired(envelope->meta["t"], envelope->meta["expire"],
            DeviceSimCommandExpiry::deviceNow())) {
        // Counted apart from the rejected ones and left before the recording, so commands() does
        // not show it.
        ++m_expired;
        std::fprintf(stderr, "devicesim: %s dropped an MQTT command that came after its expiry\n",
            m_profile.gwId.c_str());
        return;
    }
    Command command;
    command.protocol = envelope->meta["protocol"].intValue();
    command.meta = envelope->meta;
    command.body = envelope->body;
    std::function<NodeReports(const Value&)> nodeHandler;
    std::function<std::optional<Value>(const Value&)> orderHandler;
    std::function<NodeReports(const Value&)> queryHandler;
    std::function<std::optional<Value>(const Value&)> protocolHandler;
    {
        // The handlers are copied under the lock and called after it is released, so one that asks
        // the device for its points or commands does not wait for a lock its own thread holds.
        std::lock_guard lock(m_lock);
        nodeHandler = m_nodeCommandHandler;
        orderHandler = m_orderHandler;
        queryHandler = m_nodeQueryHandler;
        if (auto found = m_protocolHandlers.find(command.protocol); found != m_protocolHandlers.end())
            protocolHandler = found->second;
    }
    // A handler for the protocol number comes before the built-in behaviour, also for numbers
    // handled below. With one set for 5, for example, commands no longer change m_profile by
    // themselves.
    if (protocolHandler) {
        {
            std::lock_guard lock(m_lock);
            m_commands.push_back(command);
        }
        // The answer goes back under the command's own protocol number; nullopt sends nothing.
        if (auto answer = protocolHandler(command.body))
            (void)publishToApp(command.protocol, *answer);
        return;
    }
    if (queryHandler && command.protocol == kNodeQueryProtocol && command.body.contains("cid")) {
        {
            std::lock_guard lock(m_lock);
            m_commands.push_back(command);
        }
        for (const auto& [node, points] : queryHandler(command.body))
            (void)publishSubDeviceReport(node, points);
        return;
    }
    // With this handler set, a command naming a node bypasses m_profile.subDevices: the points it
    // returns are reported but not stored here.
    if (nodeHandler && command.protocol == kCommandProtocol && command.body.contains("cid")) {
        {
            std::lock_guard lock(m_lock);
            m_commands.push_back(command);
        }
        for (const auto& [node, changed] : nodeHandler(command.body))
            (void)publishSubDeviceReport(node, changed);
        return;
    }
    // Takes the order before the built-in groups see it, so m_localGroups neither changes nor
    // counts it.
    if (orderHandler && command.protocol == DeviceSimLocalGroups::kOrderProtocol) {
        {
            std::lock_guard lock(m_lock);
            m_commands.push_back(command);
        }
        if (auto answer = orderHandler(command.body))
            (void)publishEnvelope("smart/mb/in/" + m_profile.gwId, answerEnvelope(*answer), m_profile.localKey);
        return;
    }
    if (command.protocol == DeviceSimLocalScenes::kStartProtocol && command.body.contains("sceneId")) {
        {
            std::lock_guard lock(m_lock);
            m_commands.push_back(command);
        }
        (void)runLocalScene(DeviceSimLocalScenes::startedId(command.body));
        return;
    }
    if (command.protocol == DeviceSimLocalScenes::kCommandProtocol) {
        {
            std::lock_guard lock(m_lock);
            m_commands.push_back(command);
        }
        // Returns a copy of the node's points, so the scene keeps the state of this moment
        // whatever the node does later. nullopt for an unknown node becomes result 5. It takes
        // m_lock itself and must be called without it.
        auto points = [this](const std::string& node) -> std::optional<Value> {
            std::lock_guard lock(m_lock);
            for (const auto& sub : m_profile.subDevices)
                if (sub.nodeId == node)
                    return sub.dps;
            return std::nullopt;
        };
        // Silent plays and malformed commands give nullopt and no answer, though the command is
        // already recorded.
        if (auto answer = m_localScenes.command(command.body, points))
            (void)publishEnvelope("smart/mb/in/" + m_profile.gwId,
                answerEnvelope(*answer, DeviceSimLocalScenes::kAnswerProtocol), m_profile.localKey);
        return;
    }
    Value changed = Value::dict();
    // A command with "cid" is for the sub-device of that node id (a text,
    // or a list of one).
    const Value& cid = command.body["cid"];
    std::string nodeId = cid.isArray() ? cid[0].stringValue() : cid.stringValue();
    bool known = true;
    {
        // Recording and applying share one lock: once commands() shows this command, dps() and
        // subDeviceDps() show its effect too.
        std::lock_guard lock(m_lock);
        m_commands.push_back(command);
        Value* target = &m_profile.dps;
        if (command.body.contains("cid")) {
            auto sub = std::find_if(m_profile.subDevices.begin(), m_profile.subDevices.end(),
                [&](const DeviceSimProfile::SubDevice& d) { return d.nodeId == nodeId; });
            // For an unknown node the target is null, so no point changes and the command is
            // counted as rejected below. It stays in the recorded commands.
            known = sub != m_profile.subDevices.end();
            target = known ? &sub->dps : nullptr;
        }
        if (target && command.protocol == kCommandProtocol && command.body["dps"].isDictionary()) {
            // A gateway's own all-keys points; a sub-device has none.
            Value dps = command.body.contains("cid") ? command.body["dps"] : m_profile.expandedCommand(command.body["dps"]);
            for (const auto& [id, value] : dps.dictionaryValue()) {
                // A stuck point keeps its old value but is still reported. If "1" holds false and
                // the command sets true, the report says {"1": false}. The list holds for
                // sub-devices' points as well.
                bool stuck = std::find(m_profile.stuckPoints.begin(), m_profile.stuckPoints.end(), id)
                    != m_profile.stuckPoints.end();
                std::optional<Value> answered;
                // Asked only about the device's own points, and while m_lock is held, unlike the
                // handlers above.
                if (m_pointAnswerer && !command.body.contains("cid"))
                    answered = m_pointAnswerer(id, value);
                // Three outcomes: nullopt takes the commanded value, a nil Value leaves the point
                // out of both the store and the report, and another value replaces the commanded
                // one. Asked for 9 and answered 5, the device stores and reports 5.
                if (answered && answered->isNil())
                    continue;
                if (!stuck)
                    target->set(id, answered ? *answered : value);
                // Read back from the store, so the report tells what the device holds rather than
                // what was asked.
                changed.set(id, (*target)[id]);
            }
        }
    }
    if (!known)
        ++m_rejected;
    // The node ids are copied out first, so m_lock is not held while the groups take their own
    // lock.
    if (command.protocol == DeviceSimLocalGroups::kOrderProtocol) {
        std::vector<std::string> nodeIds;
        {
            std::lock_guard lock(m_lock);
            for (const auto& sub : m_profile.subDevices)
                nodeIds.push_back(sub.nodeId);
        }
        if (auto answer = m_localGroups.order(command.body, nodeIds))
            (void)publishEnvelope("smart/mb/in/" + m_profile.gwId, answerEnvelope(*answer), m_profile.localKey);
        return;
    }
    if (command.protocol == kUpgradeOrderProtocol) {
        playUpgrade(command.body);
        return;
    }
    // A device with no signal set leaves the question unanswered.
    if (command.protocol == kQueryProtocol && command.body["reqType"].stringValue() == "sigQry") {
        std::optional<int> signal;
        {
            std::lock_guard lock(m_lock);
            signal = m_profile.signal;
        }
        if (signal)
            publishSignal(*signal);
        return;
    }
    // Only command protocol 5 fills this, so other protocols end here, as do commands for an
    // unknown node or whose points were each left out.
    if (changed.isEmpty())
        return;
    // A sub-device's change is reported with its "cid" and does not reach the command observer.
    if (command.body.contains("cid")) {
        publishSubDeviceReport(nodeId, changed);
        return;
    }
    publishReport(changed);
    std::function<void(const Value&)> observer;
    {
        std::lock_guard lock(m_lock);
        observer = m_commandObserver;
    }
    // Runs after the report was handed to the client and without the lock, on the thread that
    // delivered the command.
    if (observer)
        observer(changed);
}

std::size_t DeviceSimMqttDevice::runLocalScene(const std::string& sid)
{
    // A copy, so the scenes' lock is free again before m_lock is taken. An unknown or empty scene
    // gives no members and the result 0.
    auto members = m_localScenes.start(sid);
    for (const auto& [node, stored] : members) {
        {
            std::lock_guard lock(m_lock);
            // Only the stored points are written; others the sub-device has gained since keep
            // their values. A member that is no longer a sub-device changes nothing here, yet is
            // still reported and counted.
            for (auto& sub : m_profile.subDevices)
                if (sub.nodeId == node)
                    for (const auto& [id, value] : stored.dictionaryValue())
                        sub.dps.set(id, value);
        }
        (void)publishSubDeviceReport(node, stored);
    }
    return members.size();
}

void DeviceSimMqttDevice::setNodeCommandHandler(std::function<NodeReports(const Value& body)> handler)
{
    // As with the other setters, a command that has already copied the old handler still finishes
    // with it. An empty function brings the built-in behaviour back.
    std::lock_guard lock(m_lock);
    m_nodeCommandHandler = std::move(handler);
}

void DeviceSimMqttDevice::setNodeQueryHandler(std::function<NodeReports(const Value& body)> handler)
{
    std::lock_guard lock(m_lock);
    m_nodeQueryHandler = std::move(handler);
}

void DeviceSimMqttDevice::setPointAnswerer(
    std::function<std::optional<Value>(const std::string& dp, const Value& value)> answerer)
{
    std::lock_guard lock(m_lock);
    m_pointAnswerer = std::move(answerer);
}

void DeviceSimMqttDevice::setProtocolHandler(std::int64_t protocol,
    std::function<std::optional<Value>(const Value& body)> handler)
{
    std::lock_guard lock(m_lock);
    // One handler for each protocol number; setting another replaces it. An empty function stays
    // in the map but tests as unset, so the built-in behaviour applies again.
    m_protocolHandlers[protocol] = std::move(handler);
}

void DeviceSimMqttDevice::setOrderHandler(std::function<std::optional<Value>(const Value& body)> handler)
{
    std::lock_guard lock(m_lock);
    m_orderHandler = std::move(handler);
}

void DeviceSimMqttDevice::setCommandObserver(std::function<void(const Value& changed)> observer)
{
    std::lock_guard lock(m_lock);
    m_commandObserver = std::move(observer);
}

Result<Bytes> DeviceSimMqttDevice::publishSubDeviceReport(const std::string& nodeId, const Value& dps)
{
    char pv[16];
    std::snprintf(pv, sizeof pv, "%.1f", m_profile.pv);
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    // The counter rises before it is read, so a counter at 0 gives the first report "s" 1.
    // Sub-device reports and the device's own draw from the same counter, so their numbers do not
    // repeat each other.
    envelope.meta = Value::dict({ { "devId", m_profile.gwId }, { "protocol", kReportProtocol }, { "pv", pv },
        { "t", std::int64_t(Clock::current().wallNow()) }, { "s", std::int64_t(++*m_sendCounter) } });
    // "devId" stays the gateway's; "cid" alone tells which node the points belong to.
    envelope.body = Value::dict({ { "devId", m_profile.gwId }, { "cid", nodeId }, { "dps", dps } });
    return publishEnvelope("smart/mb/in/" + m_profile.gwId, envelope, m_profile.localKey);
}

JVCoreMQModel::Envelope DeviceSimMqttDevice::toAppEnvelope(std::int64_t protocol, const Value& body) const
{
    char pv[16];
    std::snprintf(pv, sizeof pv, "%.1f", m_profile.pv);
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", m_profile.gwId }, { "protocol", protocol }, { "pv", pv },
        { "t", std::int64_t(Clock::current().wallNow()) } });
    envelope.body = body;
    return envelope;
}

Result<Bytes> DeviceSimMqttDevice::publishToApp(std::int64_t protocol, const Value& body)
{
    return publishEnvelope("smart/mb/in/" + m_profile.gwId, toAppEnvelope(protocol, body), m_profile.localKey);
}

Status DeviceSimMqttDevice::dropConnection()
{
    if (!m_mosq || !m_started)
        return makeError(kDeviceSimErrorDomain, 32, "not started");
    // The library gives -1 while there is no connection. The socket is shut down but not closed,
    // because the descriptor belongs to the library. m_started stays true, so the loop can connect
    // again.
    int fd = mosquitto_socket(m_mosq);
    if (fd < 0)
        return makeError(kDeviceSimErrorDomain, 33, "not connected");
    // No DISCONNECT: to the broker the device just went away.
    ::shutdown(fd, SHUT_RDWR);
    return {};
}

Result<Bytes> DeviceSimMqttDevice::publishSignal(int signal)
{
    return publishToApp(kAnswerProtocol,
        Value::dict({ { "reqType", "sigQry" }, { "data", Value::dict({ { "signal", signal } }) } }));
}

Result<Bytes> DeviceSimMqttDevice::publishReachedNodes(const std::vector<std::string>& nodeIds)
{
    std::string cids;
    // The comma goes before each id but the first: "1a" and "1b" give "1a,1b", and an empty list
    // gives an empty text.
    for (const auto& id : nodeIds)
        cids += (cids.empty() ? "" : ",") + id;
    return publishToApp(kReachedNodesProtocol, Value::dict({ { "cids", cids } }));
}

Result<Bytes> DeviceSimMqttDevice::publishOnline(bool online)
{
    return publishToApp(kOnlineProtocol, Value::dict({ { "online", online } }));
}

void DeviceSimMqttDevice::playUpgrade(const Value& order)
{
    DeviceSimProfile::UpgradePlay play;
    {
        std::lock_guard lock(m_lock);
        // Copied once, so a play set while the download runs affects the next order, not this one.
        play = m_profile.upgrade;
    }
    // Not even the first status goes out, and the file is not fetched.
    if (play.mode == "silent")
        return;
    std::int64_t type = order["firmwareType"].intValue();
    (void)publishToApp(kUpgradeStateProtocol, Value::dict({ { "devId", m_profile.gwId }, { "firmwareType", type }, { "status", 2 } }));
    // Like firmware, it installs only a file it fetched whole and whose
    // size and digest are the order's.
    fetchFirmware(order, [this, order, play, type, alive = std::weak_ptr<bool>(m_alive)](std::optional<std::string> refusal) {
        // The download can outlast the device, and this lambda holds a bare pointer to it. The
        // weak reference is checked before that pointer is used.
        if (!alive.lock())
            return;
        auto send = [&](std::int64_t protocol, const Value& body) { (void)publishToApp(protocol, body); };
        if (refusal) {
            std::fprintf(stderr, "devicesim: %s refuses the firmware: %s\n", m_profile.gwId.c_str(), refusal->c_str());
            // A refused file ends in status 4 whatever the play says, so "succeed" still needs a
            // file that matches its order.
            send(kUpgradeStateProtocol, Value::dict({ { "devId", m_profile.gwId }, { "firmwareType", type }, { "status", 4 } }));
            return;
        }
        bool whole = play.mode == "succeed";
        // "succeed" sends 20, 40, 60, 80 and 100. Other modes stop at play.at: with 50 they send
        // 20 and 40, because 60 is already beyond it.
        for (int progress = 20; progress <= 100 && (whole || progress <= play.at); progress += 20)
            send(kUpgradeProgressProtocol, Value::dict({ { "devId", m_profile.gwId }, { "firmwareType", type }, { "progress", progress } }));
        if (whole) {
            std::string running;
            {
                std::lock_guard lock(m_lock);
                // Stored before status 3 goes out, so whoever reacts to that status already reads
                // the new version from firmwareVersion().
                m_firmwareVersions[type] = order["version"].stringValue();
                running = m_firmwareVersions[type];
            }
            // The cloud learns the version from the device, not from its offer.
            send(kUpgradeStateProtocol,
                Value::dict({ { "devId", m_profile.gwId }, { "firmwareType", type }, { "status", 3 }, { "version", running } }));
        } else if (play.mode == "fail") {
            send(kUpgradeStateProtocol, Value::dict({ { "devId", m_profile.gwId }, { "firmwareType", type }, { "status", 4 } }));
        } else if (play.mode == "offline") {
            // Only the word is sent: the MQTT connection stays up and no final upgrade status
            // follows.
            send(kOnlineProtocol, Value::dict({ { "online", false } }));
        }
    });
}

void DeviceSimMqttDevice::fetchFirmware(const Value& order, std::function<void(std::optional<std::string>)> done)
{
    std::string url = order["url"].stringValue();
    // Each way through this method calls done once. This refusal comes at once on the caller's
    // thread; the others come through the firmware queue.
    if (!url.starts_with("https://"))
        return done("the order names no https address");
    std::string md5 = order["md5"].stringValue();
    // The size may come as a number or a text; both become text, so 1024 and "1024" match the same
    // file.
    std::string sizeText = order["fileSize"].isString() ? order["fileSize"].stringValue() : std::to_string(order["fileSize"].intValue());
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    config.setTimeoutIntervalForRequest(30);
    if (!m_options.caFile.empty()) {
        // The CA that vouches for the broker is added for the download too, so a test cloud with
        // its own CA can serve the file.
        std::ifstream in(m_options.caFile, std::ios::binary);
        config.setAdditionalTrustedCertificatesPEM(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    if (!m_options.cloudAddress.empty()) {
        std::string host = url.substr(8, url.find_first_of(":/", 8) - 8);
        config.setHostAddressOverrides({ { host, m_options.cloudAddress } });
    }
    auto session = NSURLSession::sessionWithConfiguration_delegate_delegateQueue(config, {}, firmwareQueue());
    session
        ->dataTaskWithRequest_completionHandler(NSMutableURLRequest::requestWithURL(url),
            [done, md5, sizeText](const Bytes& data, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                // Checked before the response, which may be missing when the download failed.
                if (error)
                    return done("the download failed: " + error->message());
                // A response that is not HTTP is reported as 0.
                if (!http || http->statusCode() != 200)
                    return done("the download was answered " + std::to_string(http ? http->statusCode() : 0));
                // The cheap comparison comes first and catches a file cut short before its digest
                // is computed.
                if (std::to_string(data.size()) != sizeText)
                    return done("the file has " + std::to_string(data.size()) + " bytes, the order says " + sizeText);
                // Compared as text, so the letter case of the order's digest counts.
                if (hexEncode(MessageDigest::digest(MessageDigest::Algorithm::MD5, data)) != md5)
                    return done("the file's digest is not the order's");
                done(std::nullopt);
            })
        ->resume();
}

void DeviceSimMqttDevice::setUpgradePlay(DeviceSimProfile::UpgradePlay play)
{
    std::lock_guard lock(m_lock);
    m_profile.upgrade = std::move(play);
}

std::string DeviceSimMqttDevice::firmwareVersion(std::int64_t type) const
{
    std::lock_guard lock(m_lock);
    // Empty until an upgrade of this firmware type has succeeded here; the versions are kept by
    // the order's "firmwareType".
    auto it = m_firmwareVersions.find(type);
    return it == m_firmwareVersions.end() ? std::string() : it->second;
}

void DeviceSimMqttDevice::setSignal(std::optional<int> signal)
{
    std::lock_guard lock(m_lock);
    // Only changes what the next query is answered; publishSignal() sends a value unasked. nullopt
    // makes the device ignore such queries.
    m_profile.signal = signal;
}

Result<Bytes> DeviceSimMqttDevice::publishReport(const Value& dps)
{
    char pv[16];
    std::snprintf(pv, sizeof pv, "%.1f", m_profile.pv);
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", m_profile.gwId }, { "protocol", kReportProtocol }, { "pv", pv },
        { "t", std::int64_t(Clock::current().wallNow()) }, { "s", std::int64_t(++*m_sendCounter) } });
    // The points are sent as given and not stored: dps() does not change through a report.
    envelope.body = Value::dict({ { "devId", m_profile.gwId }, { "dps", dps } });
    return publishEnvelope("smart/mb/in/" + m_profile.gwId, envelope, m_profile.localKey);
}

Result<Bytes> DeviceSimMqttDevice::publishReportWithCounters(const Value& dps, std::int64_t s, std::int64_t r)
{
    char pv[16];
    std::snprintf(pv, sizeof pv, "%.1f", m_profile.pv);
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", m_profile.gwId }, { "protocol", kReportProtocol }, { "pv", pv },
        { "t", std::int64_t(Clock::current().wallNow()) } });
    // A negative number leaves the field out, while 0 is sent. The shared counter is not touched,
    // so a caller can repeat an old "s" or skip ahead without disturbing later reports.
    if (s >= 0)
        envelope.meta.set("s", s);
    if (r >= 0)
        envelope.meta.set("r", r);
    envelope.body = Value::dict({ { "devId", m_profile.gwId }, { "dps", dps } });
    return publishEnvelope("smart/mb/in/" + m_profile.gwId, envelope, m_profile.localKey);
}

Result<Bytes> DeviceSimMqttDevice::publishDataChannel(const Bytes& data)
{
    char pv[16];
    std::snprintf(pv, sizeof pv, "%.1f", m_profile.pv);
    JVCoreMQModel::Envelope envelope;
    // The kind differs from the other messages and the body is plain bytes instead of a
    // dictionary, on a topic of its own.
    envelope.kind = JVCoreMQModel::Kind::DataChannel;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", m_profile.gwId }, { "protocol", kDataChannelProtocol }, { "pv", pv },
        { "t", std::int64_t(Clock::current().wallNow()) } });
    envelope.body = data;
    return publishEnvelope("m/m/i/" + m_profile.gwId, envelope, m_profile.localKey);
}

Result<Bytes> DeviceSimMqttDevice::publishHomeChange(std::int64_t homeId, std::int64_t protocol,
    const std::string& type, const Value& body, const std::string& devId)
{
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    // Addressed to a home rather than to this device: "devId" is the caller's, the version text is
    // fixed instead of taken from the profile, and "type" stands in the meta, not in the body.
    envelope.meta = Value::dict({ { "devId", devId }, { "protocol", protocol }, { "pv", "2.2" },
        { "t", std::int64_t(Clock::current().wallNow()) }, { "type", type } });
    envelope.body = body;
    return publishEnvelope("m/ug/" + std::to_string(homeId), envelope, "");
}

Result<Bytes> DeviceSimMqttDevice::publishGroupChange(const std::string& groupId, const std::string& groupKey,
    std::int64_t protocol, const Value& body)
{
    JVCoreMQModel::Envelope envelope;
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    // The group's id takes the place of the device id, and the envelope is sealed with the group's
    // key instead of the local key.
    envelope.meta = Value::dict({ { "devId", groupId }, { "protocol", protocol }, { "pv", "2.2" },
        { "t", std::int64_t(Clock::current().wallNow()) } });
    envelope.body = body;
    return publishEnvelope("m/dg/" + groupId, envelope, groupKey);
}

Result<Bytes> DeviceSimMqttDevice::publishEnvelope(const std::string& topic, const JVCoreMQModel::Envelope& envelope,
    const std::string& key)
{
    // The topic decides the channel the envelope is sealed for, so the two must belong together.
    auto sealed = JVCoreMQModel::seal(envelope, JVCoreMQModel::channelOfTopic(topic), key);
    if (!sealed)
        return makeError(kDeviceSimErrorDomain, 31, "the envelope cannot be sealed");
    JV_TRY_STATUS(publishRaw(topic, *sealed));
    // The sealed bytes go back to the caller, who can send exactly the same ones again with
    // publishRaw(), for instance to play a repeated message.
    return *sealed;
}

Status DeviceSimMqttDevice::publishRaw(const std::string& topic, const Bytes& payload)
{
    if (!m_mosq)
        return makeError(kDeviceSimErrorDomain, 32, "not started");
    // QoS 1 and not retained. The library copies the payload, so the caller's buffer may go at
    // once. Success means the message was accepted for sending; the broker's acknowledgement is
    // counted later in onPublish.
    int rc = mosquitto_publish(m_mosq, nullptr, topic.c_str(), int(payload.size()), payload.data(), 1, false);
    if (rc != MOSQ_ERR_SUCCESS)
        return libraryFailure(rc, "publish");
    return {};
}

std::vector<DeviceSimMqttDevice::Command> DeviceSimMqttDevice::commands() const
{
    std::lock_guard lock(m_lock);
    // A copy in order of arrival. Wake messages, expired commands and payloads that did not open
    // are not in it.
    return m_commands;
}

Value DeviceSimMqttDevice::dps() const
{
    std::lock_guard lock(m_lock);
    return m_profile.dps;
}

Value DeviceSimMqttDevice::subDeviceDps(const std::string& nodeId) const
{
    std::lock_guard lock(m_lock);
    // Only the profile's own sub-devices are searched; nodes played by a node command handler are
    // not known here and give the default Value.
    for (const auto& sub : m_profile.subDevices)
        if (sub.nodeId == nodeId)
            return sub.dps;
    return Value();
}
