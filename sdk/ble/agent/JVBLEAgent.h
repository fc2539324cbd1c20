#pragma once
// JVBLEAgentHub hands out agents; agents with one key share one central
// (JVBLECentralManager, over the platform's central on the main queue). An
// agent scans with a filter, connects and discovers with a time-out on the
// platform clock, turns notifications on and off, reads, writes and
// disconnects; every call with a completion ends in exactly one call of it.
// Errors: "CoreBLEErrorDomain" 399 no platform peripheral or no Bluetooth,
// 401 not connected, 403 a failed write, 404 no such characteristic, 408 a
// time-out.
//
//   auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_SIGEL_BLE);
//   agent->addDelegate(self);
//   agent->connectPeripheral(p, "", "", 10, [](auto p, auto error) { ... });
//
// Thread-safety: calls from any thread; completions and listener calls come
// on the main queue.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/bluetooth/CBCentralManager.h"
#include "sdk/ble/agent/JVBLEPeripheral.h"

inline constexpr const char* JV_BLE_AGENT_SIGEL_BLE = "BLE_SIGEL";
inline constexpr const char* JV_BLE_AGENT_SIG_MESH = "SIG_MESH";

class JVBLEAgentDelegate {
public:
    virtual ~JVBLEAgentDelegate() = default;
    virtual void onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>&) {}
    virtual void onCentralDidUpdateState(bool poweredOn) { (void)poweredOn; }
    // The raw platform state.
    virtual void onBLECentralDidUpdateState(int state) { (void)state; }
    // An advertiser left (out of range, silent, gone from the radio).
    virtual void onCentralDidLosePeripheral(const std::shared_ptr<JVBLEPeripheral>&) {}
};

class JVBLEAgent;

// One platform central and what it knows of its peripherals.
class JVBLECentralManager : public CBCentralManagerDelegate, public std::enable_shared_from_this<JVBLECentralManager> {
public:
    static std::shared_ptr<JVBLECentralManager> create();
    CBManagerState state() const { return m_central->state(); }
    const std::shared_ptr<CBCentralManager>& central() const { return m_central; }
    std::shared_ptr<JVBLEPeripheral> peripheralFor(const std::shared_ptr<CBPeripheral>& p);
    std::shared_ptr<JVBLEPeripheral> peripheralWithUUID(const std::string& uuid);
    void attach(const std::shared_ptr<JVBLEAgent>& agent);
    void scanChanged();

    void centralManagerDidUpdateState(CBCentralManager&) override;
    void centralManager_didDiscoverPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&,
        const Value& advertisementData, int rssi) override;
    void centralManager_didLosePeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&) override;
    void centralManager_didConnectPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&) override;
    void centralManager_didFailToConnectPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&,
        const NSError&) override;
    void centralManager_didDisconnectPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&,
        const std::optional<NSError>&) override;

private:
    std::vector<std::shared_ptr<JVBLEAgent>> agents();
    std::shared_ptr<CBCentralManager> m_central;
    std::mutex m_lock;
    std::map<std::string, std::shared_ptr<JVBLEPeripheral>> m_peripherals;
    std::vector<std::weak_ptr<JVBLEAgent>> m_agents;
};

class JVBLEAgent : public std::enable_shared_from_this<JVBLEAgent> {
public:
    using ConnectCompletion = std::function<void(const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>&)>;
    using ScanFilter = std::function<bool(const Value& advertisementData, int rssi)>;
    using ScanCompletion = std::function<void(const std::shared_ptr<JVBLEPeripheral>&)>;
    using ValueCompletion = std::function<void(const Bytes&, const std::optional<NSError>&)>;
    using ErrorCompletion = std::function<void(const std::optional<NSError>&)>;

    explicit JVBLEAgent(std::shared_ptr<JVBLECentralManager> central) : m_central(std::move(central)) {}

    void addDelegate(const std::shared_ptr<JVBLEAgentDelegate>& delegate);
    void removeDelegate(const JVBLEAgentDelegate* delegate);
    bool isPoweredOn() const;
    CBManagerState state() const { return m_central->state(); }
    const std::shared_ptr<JVBLECentralManager>& centralManager() const { return m_central; }

    void discoverServiceUUID(const std::vector<std::string>& services, ScanFilter filter, ScanCompletion completion);
    void stopDiscovering();
    bool isDiscovering() const;

    // 0 or less: no connect time-out.
    void connectPeripheral(const std::shared_ptr<JVBLEPeripheral>& peripheral, const std::string& charactUUID,
        const std::string& serviceUUID, double timeout, ConnectCompletion completion);
    void disconnectPeripheral(const std::shared_ptr<JVBLEPeripheral>& peripheral);
    void disconnectPeripheral(const std::shared_ptr<JVBLEPeripheral>& peripheral, ConnectCompletion completion,
        double timeout);
    void notifyData(bool enable, const std::shared_ptr<JVBLEPeripheral>& peripheral, const std::string& charactUUID,
        const std::string& serviceUUID, ValueCompletion completion);
    void writeData(const Bytes& data, const std::shared_ptr<JVBLEPeripheral>& peripheral, const std::string& charactUUID,
        const std::string& serviceUUID, ErrorCompletion completion);
    void readDataFromPeriphreral(const std::shared_ptr<JVBLEPeripheral>& peripheral, const std::string& charactUUID,
        const std::string& serviceUUID, ValueCompletion completion);

private:
    friend class JVBLECentralManager;
    struct Waiter {
        ConnectCompletion completion;
        std::uint64_t token { 0 };
    };
    // Main queue, from the central.
    void didDiscover(const std::shared_ptr<JVBLEPeripheral>& p, const Value& adv, int rssi);
    void didLose(const std::shared_ptr<JVBLEPeripheral>& p);
    void didConnect(const std::shared_ptr<JVBLEPeripheral>& p);
    void didFailToConnect(const std::shared_ptr<JVBLEPeripheral>& p, const NSError& error);
    void didDisconnect(const std::shared_ptr<JVBLEPeripheral>& p);
    void didUpdateState(CBManagerState state);
    void finishConnect(const std::string& uuid, const std::shared_ptr<JVBLEPeripheral>& p, std::optional<NSError> error);
    void finishDisconnect(const std::string& uuid, const std::shared_ptr<JVBLEPeripheral>& p, std::optional<NSError> error);
    // Takes `uuid`'s waiter out of `waiters` (under the lock) and calls it
    // once; nothing when none waits.
    void finishWaiter(std::map<std::string, Waiter>& waiters, const std::string& uuid,
        const std::shared_ptr<JVBLEPeripheral>& p, std::optional<NSError> error);
    std::vector<std::shared_ptr<JVBLEAgentDelegate>> delegates();

    std::shared_ptr<JVBLECentralManager> m_central;
    mutable std::mutex m_lock;
    std::vector<std::weak_ptr<JVBLEAgentDelegate>> m_delegates;
    bool m_discovering { false };
    ScanFilter m_filter;
    ScanCompletion m_scanCompletion;
    std::map<std::string, Waiter> m_connecting;
    std::map<std::string, Waiter> m_disconnecting;
    std::uint64_t m_nextToken { 1 };
};

class JVBLEAgentHub {
public:
    // nullptr for an empty key.
    static std::shared_ptr<JVBLEAgent> getAgentWithAgentKey(const std::string& key);
    // The central kept under the key, made on first use.
    static std::shared_ptr<JVBLECentralManager> centralForKey(const std::string& key);
    // Forgets every central (tests, between radios).
    static void reset();
};
