#pragma once
// CBCentralManager: the app's side of Bluetooth LE, a stand-in for the
// platform's central manager. It reaches the radio through the air process
// (tools/bleair) on the loopback port CBRadioSettings gives; with none, or
// when the air does not answer, it reads as unsupported. The switch and the
// permission of CBRadioSettings make it powered off or unauthorised; going
// off ends every connection. docs/protocols.md 26.8.
//
//   auto central = CBCentralManager::create(self, DispatchQueue::main());
//   ... centralManagerDidUpdateState: central->scanForPeripheralsWithServices({"1910"});
//   ... didDiscoverPeripheral: central->connectPeripheral(p);
//
// Beyond the platform's calls, the delegate hears when an advertiser is gone
// (left range, stopped advertising, left the air): didLosePeripheral.
//
// Thread-safety: every call is safe from any thread; delegates are held
// weakly and called on the central's queue.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/bluetooth/CBPeripheral.h"
#include "platform/bluetooth/CBRadioSettings.h"
#include "platform/bluetooth/JVAirLink.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PeerActivity.h"
#include "platform/foundation/Value.h"

enum class CBManagerState : int {
    Unknown = 0,
    Resetting = 1,
    Unsupported = 2,
    Unauthorized = 3,
    PoweredOff = 4,
    PoweredOn = 5,
};

class CBCentralManagerDelegate {
public:
    virtual ~CBCentralManagerDelegate() = default;
    virtual void centralManagerDidUpdateState(CBCentralManager&) {}
    virtual void centralManager_didDiscoverPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&,
        const Value& /*advertisementData*/, int /*rssi*/) {}
    virtual void centralManager_didLosePeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&) {}
    virtual void centralManager_didConnectPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&) {}
    virtual void centralManager_didFailToConnectPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&,
        const NSError&) {}
    virtual void centralManager_didDisconnectPeripheral(CBCentralManager&, const std::shared_ptr<CBPeripheral>&,
        const std::optional<NSError>&) {}
};

class CBAirConnection;

class CBCentralManager : public std::enable_shared_from_this<CBCentralManager> {
public:
    static std::shared_ptr<CBCentralManager> create(std::weak_ptr<CBCentralManagerDelegate> delegate,
        std::shared_ptr<DispatchQueue> queue);
    ~CBCentralManager();

    CBManagerState state() const;
    CBManagerAuthorization authorization() const { return CBRadioSettings::authorization(); }
    const std::shared_ptr<DispatchQueue>& queue() const { return m_queue; }
    void setDelegate(std::weak_ptr<CBCentralManagerDelegate> delegate);

    // Empty `services`: every advertiser; else those that list one of them.
    void scanForPeripheralsWithServices(const std::vector<std::string>& services);
    void stopScan();
    bool isScanning() const;
    void connectPeripheral(const std::shared_ptr<CBPeripheral>& peripheral);
    void cancelPeripheralConnection(const std::shared_ptr<CBPeripheral>& peripheral);
    // The peripheral object of a radio address (made when not seen yet).
    std::shared_ptr<CBPeripheral> retrievePeripheral(const std::string& identifier);
    // This central's own radio address.
    const std::string& address() const { return m_address; }

    // The advertisement dictionary of advertising data (AD structures):
    // kCBAdvDataLocalName, kCBAdvDataServiceUUIDs, kCBAdvDataManufacturerData.
    // Structures cut short end the reading; what came before stays.
    static Value parseAdvertisingData(const Bytes& data);

private:
    friend class CBPeripheral;
    friend class CBAirConnection;
    struct PendingOp {
        JVAirType type;
        std::weak_ptr<CBPeripheral> peripheral;
        std::weak_ptr<CBCharacteristic> characteristic;
    };

    CBCentralManager(std::shared_ptr<DispatchQueue> queue);
    void start();
    // Queue only.
    void linkUp();
    void linkDown();
    void receive(const JVAirLinkMessage& m);
    void stateMayHaveChanged();
    void endAll(long code, const std::string& message);
    void send(JVAirLinkMessage m);
    // Behind each frame a sync to its node (or to the air): until every sync
    // has come back the air is held (PeerActivity), so a test's clock waits
    // while a node still works on what it was sent, and only then.
    void syncBehind(const std::string& peer);
    void flushSyncs();
    void syncAnswered(std::uint32_t id);
    void syncHeld(std::uint32_t id, long long dueMs);
    static long long clockMs();
    void dropSyncs(const std::string& peer);
    std::uint32_t nextId();
    bool usable() const;
    void gattFailed(const PendingOp& op, const NSError& error);
    std::shared_ptr<CBCentralManagerDelegate> delegate() const;
    std::shared_ptr<CBCharacteristic> findCharacteristic(CBPeripheral& p, const std::string& service,
        const std::string& characteristic) const;
    void setTable(CBPeripheral& p, const std::string& table);

    std::shared_ptr<DispatchQueue> m_queue;
    std::string m_address;
    mutable std::mutex m_lock;
    std::weak_ptr<CBCentralManagerDelegate> m_delegate;
    bool m_linkUp { false };
    bool m_linkFailed { false };
    bool m_scanning { false };
    std::vector<std::string> m_scanServices;
    CBManagerState m_lastState { CBManagerState::Unknown };
    std::map<std::string, std::shared_ptr<CBPeripheral>> m_peripherals;
    std::map<std::uint32_t, PendingOp> m_pending;
    std::uint32_t m_nextId { 1 };
    int m_settingsToken { 0 };
    std::shared_ptr<CBAirConnection> m_connection;
    // Queue only: syncs on their way (id -> node, empty for the air), the
    // ends a sync is still to be sent to at the end of this turn.
    std::map<std::uint32_t, std::string> m_syncs;
    std::set<std::string> m_syncsDue;
    std::optional<PeerActivity::Hold> m_airHold;
};
