#pragma once
// JVBLEPlusService: the app's road to single devices of the plus family.
// It connects a peripheral with the cloud's auth key and random, registers
// its write/notify service (type 3), asks the device's information, pairs
// (the device random and the login key make the keys, the pair request
// must be answered exactly 00), moves a paired device to the active list
// and tells the cloud its versions, forwards commands and data points, and
// disconnects. docs/protocols.md 54.
//
//   auto plus = JVBLEPlusService::sharedInstance();
//   plus->connectPeripheral(uuid, pid, authKey, serverRand, [] { ... }, [](const NSError& e) { ... });
//   bool paired = plus->activeBLE(uuid, devId, pwd);   // never on the main queue
//
// Blocks run on the main queue, each call ending in exactly one of them;
// pair and activeBLE block their (background) thread until the device
// answers, at most 15 s a command. Nothing of a key reaches a log line.
//
// Thread-safety: calls from any thread.

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/ble/codec/JVBLEAdvModel.h"
#include "sdk/ble/codec/JVBLEPlusFrame.h"
#include "sdk/ble/transport/JVBLEWriteNotifyService.h"

class JVBLEPlusService : public JVBLEAgentDelegate, public std::enable_shared_from_this<JVBLEPlusService> {
public:
    using Failure = std::function<void(const NSError&)>;
    using Answer = std::function<void(const Bytes&)>;
    static constexpr double kConnectTimeout = 10;
    static constexpr double kPairWaitSeconds = 15;
    static constexpr double kReadySeconds = 0.5;

    static std::shared_ptr<JVBLEPlusService> sharedInstance();
    // Drops the shared instance with its agent (tests).
    static void resetShared();
    std::shared_ptr<JVBLEAgent> agent();

    // The advertising unpaired peripheral of the uuid, with the cloud's
    // keys: 121 none, 101 connection, 102 no service, 103 no write or
    // notify characteristic.
    void connectPeripheral(const std::string& uuid, const std::string& productKey, const std::string& authKey,
        const std::string& serverRand, std::function<void()> success, Failure failure);
    void disconnectDevice(const std::string& uuid);
    // A bound device of this account's that advertises again: connected
    // and paired again under its login key (one run per device at a time).
    void reconnectOwn(const std::shared_ptr<JVBLEPeripheral>& p, const std::string& uuid, const std::string& productKey);
    // A device that advertises a binding no home of this account holds:
    // only when the cloud reports it free and hands out its keys, the app
    // connects under them and sends the reset sealed under the pair key
    // (proof that it holds the cloud's key); the device then advertises
    // unbound and comes through the scan to be paired. One run per device;
    // the run ends with the link let go.
    void unbundWithItem(const JVBLEAdvModel& adv, const std::shared_ptr<JVBLEPeripheral>& p);
    // The scan saw the device unbound: a reset of it is over.
    void forgetForeign(const std::string& uuid);

    // Command 0 answers are read into the device's session; 1501 for an
    // answer of another length.
    void getDevInfo(const std::string& uuid, std::function<void(const JVBLEPlusDevInfo&)> success, Failure failure);
    // The device random as hex, from the session when known.
    void getRandom(const std::string& uuid, std::function<void(const std::string&)> success, Failure failure);
    void publishCommand(const std::string& uuid, std::uint8_t type, const Bytes& data, Answer success, Failure failure);
    void publishDps(const std::string& uuid, const Value& dps, std::function<void()> success, Failure failure);

    // Blocking; false on the main queue, for an empty uuid or password, or
    // when the device does not answer the pair request with 00. A failure
    // names its step in `failedStep` by the activation's codes (104 the
    // device's information, 105 the pair request), for a reconnect's record.
    bool pair(const std::string& uuid, const std::string& pwd, long* failedStep = nullptr);
    bool activeBLE(const std::string& uuid, const std::string& devId, const std::string& pwd,
        long* failedStep = nullptr);

    void onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& p) override;

private:
    std::shared_ptr<JVBLEWriteNotifyService> plusService(const std::string& uuid) const;
    void connectWith(const std::shared_ptr<JVBLEPeripheral>& p, const std::string& uuid, const std::string& productKey,
        const std::string& authKey, const std::string& serverRand, std::function<void()> success, Failure failure);
    void foreignReset(const JVBLEAdvModel& adv, const std::shared_ptr<JVBLEPeripheral>& p, const std::string& authKey,
        const std::string& serverRand);
    std::set<std::string> m_reconnecting;
    std::set<std::string> m_resetting;
    mutable std::mutex m_lock;
    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<JarvoSmartRequest> m_request;
};
