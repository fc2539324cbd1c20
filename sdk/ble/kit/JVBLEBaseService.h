#pragma once
// JVBLEBaseService: the base family over the single-device agent. While
// listening (120 s from each start) it keeps the advertising unpaired
// devices in the registry and posts the list on every change, and it
// connects the paired devices of the account it hears (posting
// kNotificationBLEDeviceConnecting first); a connected paired device is
// reachable (JVBLEOnlineStatus) and its reports update the device cache.
// It connects unpaired devices for pairing, asks their device information,
// sends commands and data points, and pairs with the blocking activeBLE.
// docs/protocols.md 26.
//
//   auto base = JVBLEBaseService::sharedInstance();
//   base->startListening(true);
//   base->publishDps(devId, dps, success, failure);
//
// Every call with blocks ends in exactly one of them, on the main queue.
//
// Thread-safety: calls from any thread, activeBLE never on the main queue
// (it answers NO there at once).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/ble/codec/JVBLEDevInfoInterpreter.h"
#include "sdk/ble/kit/JVBLEStatusService.h"

class JVBLEBaseService : public JVBLEAgentDelegate, public std::enable_shared_from_this<JVBLEBaseService> {
public:
    using Failure = std::function<void(const NSError&)>;
    static constexpr double kListenSeconds = 120;
    static constexpr double kConnectTimeout = 10;
    static constexpr double kActiveWaitSeconds = 15;

    static std::shared_ptr<JVBLEBaseService> sharedInstance();
    // Drops the shared instance's agent, lists and listening (tests).
    static void resetShared();

    void startListening(bool clear);
    void stopListening(bool clear);
    bool isListening() const;
    std::shared_ptr<JVBLEAgent> agent();

    void connectPeripheral(const std::string& uuid, const std::string& productKey, std::function<void()> success,
        Failure failure);
    void getDevInfo(const std::string& uuid, std::function<void(const JVBLEDevInfo&)> success, Failure failure);
    void publishCommand(const std::string& uuid, std::uint8_t type, const Bytes& data,
        std::function<void(const Bytes&)> success, Failure failure);
    // Blocks until the device answers the password (at most 15 s).
    bool activeBLE(const std::string& uuid, const std::string& devId, const std::string& pwd, bool needAllDP)
    {
        return pairBLE(uuid, devId, pwd, needAllDP) == PairOutcome::Accepted;
    }
    // The same, telling a refusal from a password command that failed
    // (not written, or no answer in time).
    enum class PairOutcome { Accepted, Refused, Unanswered };
    PairOutcome pairBLE(const std::string& uuid, const std::string& devId, const std::string& pwd, bool needAllDP);
    void disconnectDevice(const std::string& uuid);
    // A paired device's data points; an unreachable one starts listening
    // and fails at once.
    void publishDps(const std::string& devId, const Value& dps, std::function<void()> success, Failure failure);
    bool isDeviceConnected(const std::string& devId) const;

    void onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p) override;
    void onCentralDidLosePeripheral(const std::shared_ptr<JVBLEPeripheral>& p) override;
    void onBLECentralDidUpdateState(int state) override;

private:
    void discovered(const std::shared_ptr<JVBLEPeripheral>& p);
    void connectPaired(const std::shared_ptr<JVBLEPeripheral>& p, const JVBLEAdvModel& adv);
    void attachService(const std::shared_ptr<JVBLEPeripheral>& p, const std::string& uuid, const std::string& devId,
        std::function<void(std::shared_ptr<JVBLEWriteNotifyService>, const std::optional<NSError>&)> done);
    void postUnactiveList();
    void stopAfter(std::uint64_t generation);

    std::shared_ptr<JVBLEAgent> m_agent;
    mutable std::mutex m_lock;
    bool m_listening { false };
    std::uint64_t m_listenGeneration { 0 };
    std::set<std::string> m_connecting;
    std::vector<JVBLEAdvModel> m_postedList;
};
