#pragma once
// CloudPublisher: the local cloud's one client of its own broker. Every
// cloud feature that must reach a device or a signed-in app goes through
// it: data-point commands, and the home, group, member and share changes
// of docs/protocols.md, section 13.7.
//
// One connection (its own login, CloudBrokerAccess::cloudLogin), one queue:
// what is published while the broker is away waits (oldest dropped past
// kQueueLimit) and goes out in order at the next connect; it reconnects on
// its own with a growing delay (tools/mqttpeer). It hears every device's report topic
// ("smart/mb/in/+"): reports keep the stored points, online messages the
// stored state, and a waiting command gets its answer.
//
//   auto* publisher = cloud.publisher();           // nil without a broker
//   publisher->publishToHome(homeId, 40, "update", Value::dict({{"id", homeId}, {"name", "Flat"}}));
//   Result<Value> reported = publisher->sendCommand(device, dps, "2.2");   // blocks
//
// Thread-safety: every method may be called from any thread. sendCommand
// blocks its caller until the device reports, the time-out on the cloud's
// clock passes, or stop() runs; each command ends exactly once.

#include <atomic>
#include <condition_variable>
#include <thread>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudRecords.h"

class CloudStore;
class MqttPeerLoop;
struct mosquitto;
struct mosquitto_message;

struct CloudPublisherOptions {
    std::string address { "127.0.0.1" };
    std::uint16_t port { 8883 };
    // The broker's certificate authority, a PEM file.
    std::string caFile;
    std::string userName;
    std::string password;
    // A device that has not reported by then fails the command.
    double commandTimeout { 8.0 };
    // The cloud's time, seconds since 1970.
    std::function<double()> now;
};

// The errors a command ends in (docs/protocols.md, 15.3).
struct CloudCommandError {
    std::string code;
    std::string message;
    // The broker never took the command (away, or hung): the device was
    // not reached, whatever state it is in.
    bool unreached { false };
};

class CloudPublisher {
public:
    static constexpr std::size_t kQueueLimit = 1000;
    static constexpr const char* kClientIdPrefix = "kalvorcloud_";

    CloudPublisher(CloudStore& store, CloudPublisherOptions options);
    ~CloudPublisher();
    CloudPublisher(const CloudPublisher&) = delete;
    CloudPublisher& operator=(const CloudPublisher&) = delete;

    // Connects in the background; a broker that is not up yet is tried
    // again until it is.
    Status start();
    // Ends every waiting command with "JARVO_COMMON_ERROR" and disconnects.
    void stop();

    const CloudPublisherOptions& options() const { return m_options; }
    // Connected, and hearing the devices' reports: the broker granted their
    // subscription (a report sent before that reaches no one).
    bool isConnected() const { return m_connected && m_hearing; }
    std::size_t connectCount() const { return m_connects; }
    std::size_t queuedCount() const;
    std::size_t waitingCommandCount() const;
    // Commands to one device still waiting for its answer.
    std::size_t waitingCommandCount(const std::string& devId) const;
    // Of those, the ones the broker took: only the device's silence can
    // end them now.
    std::size_t waitingTakenCommandCount(const std::string& devId) const;

    // QoS 1, not retained; queued while the broker is away.
    void publish(const std::string& topic, Bytes payload);

    // A message for the apps signed in to the accounts that joined the home,
    // on "m/ug/<homeId>", sealed once for each app key among their sessions
    // (key mode 0). `devId` goes into the meta.
    void publishToHome(std::int64_t homeId, std::int64_t protocol, const std::string& type, const Value& body,
        const std::string& devId = {});
    // A message on the group's own topic "m/dg/<groupId>" (the group's
    // reports, 47), sealed under the group's local key (key mode 1), meta
    // devId the group id; nothing for a group without a key.
    void publishToGroup(const std::string& groupId, std::int64_t protocol, const Value& body);
    // A message on the account's user topics ("smart/mb/<uid>" and, with a
    // partner identity, "<partnerIdentity>/mb/<uid>"), sealed for each app
    // key among the account's sessions.
    void publishToAccount(const std::string& uid, std::int64_t protocol, const std::string& type, const Value& body);
    // The accounts that joined the home (owner and accepted members): ask
    // before a change that ends their rights to the home's topic.
    std::vector<std::string> accountsOfHome(std::int64_t homeId) const;

    // Sends the points as protocol 5 on "smart/mb/out/<devId>" (a
    // sub-device's to its gateway, with its node id) and waits for the
    // device's protocol-4 report that carries any of them: the reported
    // points, or the error the command ended in.
    std::expected<Value, CloudCommandError> sendCommand(const CloudDevice& device, const Value& dps,
        const std::string& pv);

    // Hears every data-point report after it is stored (a sub-device's
    // under its own id), on the library's thread; the scene engine's road
    // to automations. Empty removes it.
    using ReportListener = std::function<void(const std::string& devId, const Value& dps)>;
    void setReportListener(ReportListener listener);
    // Further hearers of the same reports (the linkage runner beside the
    // scene engine); the id removes one again.
    std::size_t addReportListener(ReportListener listener);
    void removeReportListener(std::size_t id);
    // A message to the device itself on "smart/mb/out/<devId>" under its
    // local key (an upgrade order, 23.2); false when it has no key.
    bool publishToDevice(const CloudDevice& device, std::int64_t protocol, const Value& body, const std::string& pv);
    // The same, for an order that must reach the device before its rights
    // to its topic end (a reset before its record goes): returns once the
    // broker took it, so it is queued to the device already. False when it
    // has no key, the broker is away or does not take it within
    // kOrderConfirmSeconds (real time: the broker's own answer).
    bool orderDevice(const CloudDevice& device, std::int64_t protocol, const Value& body, const std::string& pv);
    static constexpr double kOrderConfirmSeconds = 2.0;

    // Hears what devices say beyond reports and online states (firmware
    // progress 16, upgrade state 9, ...): the device, the protocol and the
    // opened body. Called on the library's thread.
    using DeviceMessageListener = std::function<void(const std::string& devId, std::int64_t protocol, const Value& body)>;
    void addDeviceMessageListener(DeviceMessageListener listener);
    // Hears a device's online state change as its protocol-1 message set
    // it (a repeat of the state kept is no change), after it is stored; on
    // the library's thread.
    using OnlineListener = std::function<void(const CloudDevice& device, bool online)>;
    void addOnlineListener(OnlineListener listener);

private:
    struct PendingCommand;
    struct Outgoing {
        std::string topic;
        Bytes payload;
    };

    static void onConnect(mosquitto* mosq, void* self, int rc);
    static void onDisconnect(mosquitto* mosq, void* self, int rc);
    static void onSubscribe(mosquitto* mosq, void* self, int mid, int count, const int* granted);
    static void onMessage(mosquitto* mosq, void* self, const mosquitto_message* message);
    static void onPublish(mosquitto* mosq, void* self, int mid);
    void flushQueue();
    std::optional<Bytes> sealForDevice(const CloudDevice& device, std::int64_t protocol, const Value& body,
        const std::string& pv) const;
    void handleDeviceMessage(const std::string& devId, const Bytes& payload);
    void answerCommands(const std::string& devId, const Value& dps);
    static void finishCommand(PendingCommand& command, std::expected<Value, CloudCommandError> outcome);
    double now() const;
    // Seals for every app key of the sessions `wanted` accepts.
    std::vector<std::pair<std::string, Bytes>> sealForApps(const std::string& channel, std::int64_t protocol,
        const std::string& type, const Value& body, const std::string& devId,
        const std::function<bool(const CloudSession&)>& wanted) const;

    CloudStore& m_store;
    CloudPublisherOptions m_options;
    std::string m_clientId;
    mosquitto* m_mosq { nullptr };
    std::unique_ptr<MqttPeerLoop> m_loop;
    mutable std::mutex m_lock;
    std::deque<Outgoing> m_queue;
    // Orders whose broker answer someone waits for, by message id.
    std::set<int> m_unconfirmed;
    std::condition_variable m_confirmed;
    std::vector<std::shared_ptr<PendingCommand>> m_waiting;
    // Commands handed to the library, by message id, until the broker
    // acknowledges them.
    std::map<int, std::weak_ptr<PendingCommand>> m_commandsInFlight;
    void publishCommand(const std::shared_ptr<PendingCommand>& command, const std::string& topic, Bytes payload);
    // The broker acknowledged message `mid`; called with the lock held.
    void commandTaken(int mid);
    std::vector<DeviceMessageListener> m_listeners;
    std::vector<OnlineListener> m_onlineListeners;
    std::int64_t m_commandCounter { 0 };
    // Drawn once per run, as a device's app draws its own.
    std::int64_t m_commandR { 0 };
    std::atomic<bool> m_connected { false };
    std::atomic<bool> m_hearing { false };
    std::atomic<std::size_t> m_connects { 0 };
    ReportListener m_reportListener;
    std::vector<std::pair<std::size_t, ReportListener>> m_extraReportListeners;
    std::size_t m_nextReportListener { 1 };
    bool m_started { false };
    bool m_stopped { false };
    // Until the broker listens: the library's first try with TLS on a
    // refused port spins its loop until the keepalive has passed.
    std::thread m_connector;
    std::condition_variable m_stopping;
    bool m_looping { false };
    bool brokerListens() const;
    void beginConnection();
};
