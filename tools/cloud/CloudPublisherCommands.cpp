// The publisher's device side: data-point commands and what devices send
// on their report topics.

#include "tools/cloud/CloudPublisher.h"

#include <mosquitto.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <optional>

#include "platform/foundation/Dispatch.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisherEnvelope.h"
#include "tools/cloud/CloudStore.h"

namespace {

constexpr std::int64_t kOnlineProtocol = 1;
constexpr std::int64_t kReportProtocol = 4;
constexpr std::int64_t kCommandProtocol = 5;

// Where a device's commands go: a sub-device's (a parent and a node id) to
// its gateway, naming the node; its reports come back the same way.
struct CommandRoute {
    CloudDevice target;
    Value body;
};

std::optional<CommandRoute> routeOf(CloudStore& store, const CloudDevice& device, const Value& dps)
{
    Value extras = CloudHomeStore(store).deviceExtras(device.devId);
    std::string parentId = extras["parentId"].stringValue();
    std::string nodeId = extras["nodeId"].stringValue();
    if (parentId.empty() || nodeId.empty())
        return CommandRoute { device, Value::dict({ { "devId", device.devId }, { "dps", dps } }) };
    auto gateway = store.device(parentId);
    if (!gateway)
        return std::nullopt;
    return CommandRoute { *gateway, Value::dict({ { "cid", nodeId }, { "ctype", 0 }, { "dps", dps } }) };
}

// The sub-device of the gateway with that node id.
std::optional<CloudDevice> subDeviceOf(CloudStore& store, const CloudDevice& gateway, const std::string& nodeId)
{
    CloudHomeStore homes(store);
    for (auto& device : store.devices(gateway.homeId)) {
        Value extras = homes.deviceExtras(device.devId);
        if (extras["parentId"].stringValue() == gateway.devId && extras["nodeId"].stringValue() == nodeId)
            return device;
    }
    return std::nullopt;
}

// A reported point answers its command with the commanded value, or, where
// that is JSON text of an object, with text of an object holding each of
// its members as commanded: a device that reports what it took with what
// it made of it (a robot's divided room, with the cuts it took so far).
bool answersCommand(const Value& reported, const Value& commanded)
{
    if (reported == commanded)
        return true;
    if (!reported.isString() || !commanded.isString())
        return false;
    auto asked = Value::fromJSON(commanded.stringValue());
    auto took = Value::fromJSON(reported.stringValue());
    if (!asked || !took || !asked->isDictionary() || !took->isDictionary() || asked->isEmpty())
        return false;
    for (const auto& [key, value] : asked->dictionaryValue())
        if (!took->contains(key) || (*took)[key] != value)
            return false;
    return true;
}

} // namespace

struct CloudPublisher::PendingCommand {
    std::string devId;
    Value dps;
    // The commanded points reported with the commanded value so far.
    Value confirmed { Value::Dictionary {} };
    std::mutex lock;
    std::condition_variable done;
    std::optional<std::expected<Value, CloudCommandError>> outcome;
    std::atomic<bool> brokerTook { false };
    int mid { 0 };
};

namespace {

constexpr const char* kSilentDevice = "The device did not answer in time: it may be switched off or out of Wi-Fi range";
constexpr const char* kBrokerAway = "The device could not be reached: the cloud's message broker did not take the "
                                    "command in time";

} // namespace

// Straight to the library while the link is up and nothing waits before
// it, so the broker's acknowledgement tells a silent device from a broker
// that never took the command; else it waits in the queue.
void CloudPublisher::publishCommand(const std::shared_ptr<PendingCommand>& command, const std::string& topic,
    Bytes payload)
{
    {
        std::lock_guard guard(m_lock);
        int mid = 0;
        if (!m_stopped && m_connected && m_queue.empty()
            && mosquitto_publish(m_mosq, &mid, topic.c_str(), int(payload.size()), payload.data(), 1, false)
                == MOSQ_ERR_SUCCESS) {
            command->mid = mid;
            m_commandsInFlight[mid] = command;
            return;
        }
    }
    publish(topic, std::move(payload));
}

void CloudPublisher::finishCommand(PendingCommand& command, std::expected<Value, CloudCommandError> outcome)
{
    {
        std::lock_guard guard(command.lock);
        if (command.outcome)
            return;
        command.outcome = std::move(outcome);
    }
    command.done.notify_all();
}

void CloudPublisher::commandTaken(int mid)
{
    auto found = m_commandsInFlight.find(mid);
    if (found == m_commandsInFlight.end())
        return;
    if (auto command = found->second.lock())
        command->brokerTook = true;
    m_commandsInFlight.erase(found);
}

std::size_t CloudPublisher::waitingCommandCount() const
{
    std::lock_guard guard(m_lock);
    return m_waiting.size();
}

std::size_t CloudPublisher::waitingCommandCount(const std::string& devId) const
{
    std::lock_guard guard(m_lock);
    return std::size_t(std::count_if(m_waiting.begin(), m_waiting.end(),
        [&](const auto& command) { return command->devId == devId; }));
}

std::size_t CloudPublisher::waitingTakenCommandCount(const std::string& devId) const
{
    std::lock_guard guard(m_lock);
    return std::size_t(std::count_if(m_waiting.begin(), m_waiting.end(),
        [&](const auto& command) { return command->devId == devId && command->brokerTook; }));
}

std::expected<Value, CloudCommandError> CloudPublisher::sendCommand(const CloudDevice& device, const Value& dps,
    const std::string& pv)
{
    auto command = std::make_shared<PendingCommand>();
    command->devId = device.devId;
    command->dps = dps;
    // The time-out runs on the platform clock, so a test's manual clock
    // decides it; stop() ends the wait should that clock go away first. It
    // counts from before the command is known to wait.
    std::weak_ptr<PendingCommand> weak = command;
    double sent = now();
    DispatchQueue::global()->after(m_options.commandTimeout, [weak] {
        if (auto pending = weak.lock()) {
            bool took = pending->brokerTook;
            finishCommand(*pending,
                std::unexpected(CloudCommandError { "DEVICE_NO_RESPONSE", took ? kSilentDevice : kBrokerAway, !took }));
        }
    });
    std::int64_t s = 0, r = 0;
    {
        std::lock_guard guard(m_lock);
        if (m_stopped)
            return std::unexpected(CloudCommandError { "JARVO_COMMON_ERROR", "the cloud is stopping" });
        if (m_commandR == 0) {
            Bytes random = CloudCrypto::randomBytes(4);
            std::uint32_t drawn = std::uint32_t(random[0]) << 24 | std::uint32_t(random[1]) << 16
                | std::uint32_t(random[2]) << 8 | random[3];
            m_commandR = 1000 + std::int64_t(drawn % (100000000 - 1000 + 1));
        }
        s = ++m_commandCounter;
        r = m_commandR;
        m_waiting.push_back(command);
    }
    auto route = routeOf(m_store, device, dps);
    std::optional<Bytes> sealed;
    if (route && !route->target.localKey.empty()) {
        CloudPublisherEnvelope::Message message;
        message.direction = CloudPublisherEnvelope::Direction::ToDevice;
        // The moment the call answers DEVICE_NO_RESPONSE: a broker that
        // held the command hands it on later, and the device drops it
        // rather than do what the caller was told did not happen.
        message.meta = Value::dict({ { "devId", route->target.devId }, { "protocol", kCommandProtocol }, { "pv", pv },
            { "t", std::int64_t(sent) }, { "s", s }, { "r", r },
            { "expire", std::int64_t(sent + m_options.commandTimeout) } });
        message.body = route->body;
        sealed = CloudPublisherEnvelope::seal(message, route->target.devId,
            CloudPublisherEnvelope::Key::localKey(route->target.localKey));
    }
    if (!sealed)
        finishCommand(*command, std::unexpected(CloudCommandError { "JARVO_COMMON_ERROR", "the device has no key to command it with" }));
    else
        publishCommand(command, "smart/mb/out/" + route->target.devId, std::move(*sealed));

    std::unique_lock wait(command->lock);
    command->done.wait(wait, [&] { return command->outcome.has_value(); });
    auto outcome = std::move(*command->outcome);
    wait.unlock();
    std::lock_guard guard(m_lock);
    std::erase(m_waiting, command);
    if (command->mid != 0)
        m_commandsInFlight.erase(command->mid);
    return outcome;
}

std::optional<Bytes> CloudPublisher::sealForDevice(const CloudDevice& device, std::int64_t protocol, const Value& body,
    const std::string& pv) const
{
    if (device.localKey.empty())
        return std::nullopt;
    CloudPublisherEnvelope::Message message;
    message.direction = CloudPublisherEnvelope::Direction::ToDevice;
    auto sent = std::int64_t(now());
    message.meta = Value::dict({ { "devId", device.devId }, { "protocol", protocol }, { "pv", pv }, { "t", sent } });
    // A command handed on without waiting (a mesh node's, through its
    // gateway) expires as a waited one does: its caller waits for the
    // report no longer than that.
    if (protocol == kCommandProtocol)
        message.meta.set("expire", sent + std::int64_t(m_options.commandTimeout));
    message.body = body;
    auto sealed = CloudPublisherEnvelope::seal(message, device.devId, CloudPublisherEnvelope::Key::localKey(device.localKey));
    if (!sealed)
        return std::nullopt;
    return std::move(*sealed);
}

bool CloudPublisher::publishToDevice(const CloudDevice& device, std::int64_t protocol, const Value& body,
    const std::string& pv)
{
    auto sealed = sealForDevice(device, protocol, body, pv);
    if (!sealed)
        return false;
    publish("smart/mb/out/" + device.devId, std::move(*sealed));
    return true;
}

bool CloudPublisher::orderDevice(const CloudDevice& device, std::int64_t protocol, const Value& body,
    const std::string& pv)
{
    auto sealed = sealForDevice(device, protocol, body, pv);
    if (!sealed)
        return false;
    std::string topic = "smart/mb/out/" + device.devId;
    std::unique_lock guard(m_lock);
    if (m_stopped || !m_connected || !m_queue.empty()) {
        guard.unlock();
        // Not confirmable now; it still goes out with the queue.
        publish(topic, std::move(*sealed));
        return false;
    }
    int mid = 0;
    if (mosquitto_publish(m_mosq, &mid, topic.c_str(), int(sealed->size()), sealed->data(), 1, false) != MOSQ_ERR_SUCCESS)
        return false;
    m_unconfirmed.insert(mid);
    bool taken = m_confirmed.wait_for(guard, std::chrono::duration<double>(kOrderConfirmSeconds),
        [&] { return m_stopped || !m_unconfirmed.contains(mid); });
    bool confirmed = taken && !m_stopped;
    m_unconfirmed.erase(mid);
    return confirmed;
}

void CloudPublisher::addDeviceMessageListener(DeviceMessageListener listener)
{
    std::lock_guard guard(m_lock);
    m_listeners.push_back(std::move(listener));
}

void CloudPublisher::addOnlineListener(OnlineListener listener)
{
    std::lock_guard guard(m_lock);
    m_onlineListeners.push_back(std::move(listener));
}

void CloudPublisher::handleDeviceMessage(const std::string& devId, const Bytes& payload)
{
    auto device = m_store.device(devId);
    if (!device || device->localKey.empty())
        return;
    auto message = CloudPublisherEnvelope::open(payload, devId, CloudPublisherEnvelope::Key::localKey(device->localKey));
    // One device's key never speaks for another, as in the app.
    if (!message || message->direction != CloudPublisherEnvelope::Direction::ToApp
        || message->meta["devId"].stringValue() != devId || !message->body.isDictionary())
        return;
    std::int64_t protocol = message->meta["protocol"].intValue();
    const Value& body = message->body;
    if (protocol == kOnlineProtocol && body["online"].isBool()) {
        bool online = body["online"].boolValue();
        bool changed = device->online != online;
        device->online = online;
        if (m_store.updateDevice(*device) && changed) {
            std::vector<OnlineListener> hearers;
            {
                std::lock_guard guard(m_lock);
                hearers = m_onlineListeners;
            }
            for (const auto& hearer : hearers)
                hearer(*device, online);
        }
    }
    if (protocol != kReportProtocol) {
        std::vector<DeviceMessageListener> listeners;
        {
            std::lock_guard guard(m_lock);
            listeners = m_listeners;
        }
        for (const auto& listener : listeners)
            listener(devId, protocol, body);
        return;
    }
    if (!body["dps"].isDictionary() || body["dps"].isEmpty())
        return;
    // A gateway reports for its sub-devices with their node id.
    if (body.contains("cid")) {
        const Value& cid = body["cid"];
        device = subDeviceOf(m_store, *device, cid.isString() ? cid.stringValue() : std::to_string(cid.intValue()));
        if (!device)
            return;
    }
    for (const auto& [id, value] : body["dps"].dictionaryValue())
        device->dps.set(id, value);
    (void)m_store.updateDevice(*device);
    answerCommands(device->devId, body["dps"]);
    ReportListener listener;
    std::vector<std::pair<std::size_t, ReportListener>> extra;
    {
        std::lock_guard guard(m_lock);
        listener = m_reportListener;
        extra = m_extraReportListeners;
    }
    if (listener)
        listener(device->devId, body["dps"]);
    for (const auto& [id, hearer] : extra)
        hearer(device->devId, body["dps"]);
}

std::size_t CloudPublisher::addReportListener(ReportListener listener)
{
    std::lock_guard guard(m_lock);
    std::size_t id = m_nextReportListener++;
    m_extraReportListeners.emplace_back(id, std::move(listener));
    return id;
}

void CloudPublisher::removeReportListener(std::size_t id)
{
    std::lock_guard guard(m_lock);
    std::erase_if(m_extraReportListeners, [id](const auto& entry) { return entry.first == id; });
}

void CloudPublisher::setReportListener(ReportListener listener)
{
    std::lock_guard guard(m_lock);
    m_reportListener = std::move(listener);
}

// A command is answered once the device's reports (one or several) have
// carried every commanded point with the commanded value (answersCommand);
// a report of another value (a device that kept its old state) answers
// nothing, and the command ends at its time-out.
void CloudPublisher::answerCommands(const std::string& devId, const Value& dps)
{
    std::vector<std::pair<std::shared_ptr<PendingCommand>, Value>> answered;
    {
        std::lock_guard guard(m_lock);
        for (const auto& command : m_waiting) {
            if (command->devId != devId)
                continue;
            bool all = true;
            for (const auto& [id, value] : command->dps.dictionaryValue()) {
                if (dps.contains(id) && answersCommand(dps[id], value))
                    command->confirmed.set(id, value);
                all = all && command->confirmed.contains(id);
            }
            if (all)
                answered.emplace_back(command, command->confirmed);
        }
    }
    for (const auto& [command, points] : answered)
        finishCommand(*command, points);
}
