#pragma once
// JVBLEMeshManager: the phone's one way into the proprietary mesh over
// Bluetooth. It scans for the current mesh's nodes, logs in to the first it
// finds (the logged-in node relays to the others), paces commands through
// it, turns on and receives the nodes' reports, answers group questions,
// hands a new gateway its Wi-Fi data, and pairs new nodes: a number from
// the cloud (or its own pool when the cloud has none) and registration
// through the current mesh object.
//
//   auto manager = JVBLEMeshManager::sharedInstance();
//   manager->startScanWithName(model->code(), model->password(), false, 0, 0);
//   manager->sendCommand(command);        // once logged in
//
// Commands leave at least 320 ms apart on the platform clock. Rescans run
// every 10 s within a 120 s window until a login. It installs itself as
// the JVBLEMeshLink of the mesh object and the hub.
//
// Thread-safety: use on the main queue; the transport and the clock call
// back there.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sdk/mesh/blemesh/JVBLEMeshLink.h"
#include "sdk/mesh/blemesh/JVBlueMeshService.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshActivator.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMeshSearch.h"

class JVBLEMeshManager;

class JVBLEMeshManagerDelegate {
public:
    virtual ~JVBLEMeshManagerDelegate() = default;
    virtual void centralManagerStatusChange(int /*state*/) { }
    virtual void activeDeviceSuccess(const std::string& /*name*/, const std::string& /*devId*/,
        const std::optional<NSError>& /*error*/) { }
    virtual void activeWifiDevice(const std::string& /*name*/, std::uint32_t /*address*/, std::uint32_t /*mac*/,
        const std::optional<NSError>& /*error*/) { }
    virtual void didFailToActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>&, const NSError&) { }
    // A plain node was paired and registered (after activeDeviceSuccess).
    virtual void didActiveSubDevice(const std::shared_ptr<JVBleMeshDeviceModel>&, const std::string& /*devId*/) { }
    virtual void didFinishToActiveDevList() { }
    virtual void didScanDevice(const std::shared_ptr<JVBleMeshDeviceModel>&) { }
    // A login while an upgrade target is set: the logged-in node's address.
    virtual void didLogin(std::uint32_t /*address*/) { }
    virtual void didDisconnect() { }
    virtual void deviceAddGroupAddress(std::uint32_t /*node*/, const std::optional<NSError>&) { }
    virtual void queryGroupAddress(std::uint32_t /*group*/, std::uint32_t /*node*/) { }
    virtual void firmwareVersion(const std::string&) { }
};

class JVBLEMeshManager : public JVBLEMeshLink,
                         public JarvoSmartBleMeshSearchDelegate,
                         public JarvoSmartBleMeshActivatorDelegate,
                         public JarvoSmartBleMeshChannelDelegate,
                         public JVBLEAgentDelegate,
                         public std::enable_shared_from_this<JVBLEMeshManager> {
public:
    static constexpr double kCommandSpacing = 0.32;
    // After the end packet: the node's restart, then at most this long for the login to it.
    static constexpr double kOtaRestartWait = 5.0;
    static constexpr double kOtaLoginWait = 10.0;
    static constexpr double kOtaReadyWait = 0.06;
    static constexpr double kOtaFifthPause = 0.02;

    static std::shared_ptr<JVBLEMeshManager> sharedInstance();
    // Installs the shared manager as the mesh's link; once.
    static void start();
    // Back to idle: no scan, no link, no pairing, nothing queued, no names
    // kept (sign-out, tests).
    void reset();

    void setDelegate(std::weak_ptr<JVBLEMeshManagerDelegate> delegate) { m_delegate = std::move(delegate); }
    // Who holds the role now, so a screen that borrowed it can give it back.
    std::weak_ptr<JVBLEMeshManagerDelegate> currentDelegate() const { return m_delegate; }

    // JVBLEMeshLink.
    bool isLogin() const override { return m_isLogin; }
    void sendCommand(const JVBLEMeshCommand& command) override;

    void startScanWithName(const std::string& name, const std::string& password, bool active,
        std::uint32_t wifiAddress, std::uint32_t otaAddress);
    void stopScan();
    void stopConnect();
    // Ends a pairing run: the link to the selected node, then the search.
    void stopActiveDevice()
    {
        stopConnect();
        stopScan();
    }
    bool isConnected() const;
    bool isActive() const { return m_isActive; }
    // The search for nodes runs (a pairing or a login scan).
    bool isScanning() const;
    // A pairing run has the radio: its scan runs or waits for the radio,
    // or a node is being paired. A plain scan (a home shown) waits for it.
    bool pairingHoldsTheRadio() const;
    // Commands waiting for their turn on the link.
    std::size_t queuedCount() const { return m_queue.size(); }
    std::shared_ptr<JVBleMeshDeviceModel> selectedPeripheral() const { return m_selected; }
    std::vector<std::shared_ptr<JVBleMeshDeviceModel>> foundNodes() const;
    std::shared_ptr<JarvoSmartBleMeshActivator> activator() { return m_activator; }

    // Pairing.
    void activeMeshDeviceIncludeGateway(bool gateway);
    void activeMeshDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node);
    // A free node number of the current mesh from the phone's own pool; -1
    // when none is left.
    std::int64_t getMeshAddressFromLocal();

    // Commands.
    void setNotifyOpenPro();
    void getLightAllStatus() { setNotifyOpenPro(); }
    void handleGroup(std::uint32_t node, const std::string& pcc, std::uint32_t group, bool add);
    // The commands of a group change and of the question who holds a group,
    // as the link sends them; raw() of each is what the mesh's gateway takes.
    static JVBLEMeshCommand handleGroupCommand(std::uint32_t node, const std::string& pcc, std::uint32_t group, bool add);
    static JVBLEMeshCommand devicesAddressWithGroupAddressCommand(std::uint32_t group, const std::string& pcc);
    void deleteGroupAddress(std::uint32_t group, const std::string& pcc);
    // The command every node hears to forget a group address; over the
    // link, or as raw data through the mesh's gateway.
    static JVBLEMeshCommand deleteGroupAddressCommand(std::uint32_t group, const std::string& pcc);
    void getGroupAddress(std::uint32_t node, const std::string& pcc);
    void getDevicesAddressWithGroupAddress(std::uint32_t group, const std::string& pcc);
    void kickoutLightWithAddress(std::uint32_t node, const std::string& pcc);
    void getDeviceStatusAll(std::uint32_t node, const std::string& pcc);
    // Light mode (180) to a node or a group, with the caller's parameters.
    void setLightModel(std::uint32_t address, const std::string& pcc, bool isGroup, std::vector<std::string> params);
    // A sensor's points (186): "10", then each point id as two hex digits.
    void getSensorState(std::uint32_t node, const std::vector<int>& dpIds, const std::string& pcc);
    // The switch countdown (183).
    void getDeviceCountdown(std::uint32_t node, const std::string& pcc);
    static JVBLEMeshCommand lightModelCommand(std::uint32_t address, const std::string& pcc, bool isGroup,
        std::vector<std::string> params);
    static JVBLEMeshCommand sensorStateCommand(std::uint32_t node, const std::vector<int>& dpIds, const std::string& pcc);
    static JVBLEMeshCommand countdownCommand(std::uint32_t node, const std::string& pcc);
    static JVBLEMeshCommand statusAllCommand(std::uint32_t node, const std::string& pcc);
    static JVBLEMeshCommand kickoutCommand(std::uint32_t node, const std::string& pcc);

    // Gateway forms of the cloud road: the command's bytes as one run of
    // lower-case hex digits (node 0x0100 out: "0100e3010800"); nothing is sent. The
    // members question keeps the gateway's spaced text form.
    static std::string rawDataDeleteGroupAddress(std::uint32_t group, const std::string& pcc);
    static std::string rawDataDeleteDeviceAddress(std::uint32_t node, std::uint32_t group, const std::string& pcc);
    static std::string rawDataAddDeviceAddress(std::uint32_t node, std::uint32_t group, const std::string& pcc);
    static std::string rawDataKickoutLight(std::uint32_t node, const std::string& pcc);
    static std::string rawDataGetStatusAll(std::uint32_t node, const std::string& pcc);
    static std::string rawDataCountDown(std::uint32_t node, const std::string& pcc);
    static std::string rawDataGetDevicesAddressWithGroupAddress(std::uint32_t group, const std::string& pcc);

    // A product's name, asked of the cloud once for the process; nothing
    // when the cloud has none (then asked again next time). One answer,
    // on the main queue.
    void getProductNameByProductId(const std::string& productId,
        std::function<void(const std::optional<std::string>&)> completion);

    void readFirmwareFeature();

    // Firmware: the image in packets of 16 bytes, [index low][index high]
    // [bytes][CRC-16/MODBUS of what precedes, low first], then an end packet
    // without bytes; each written to the logged-in node once its link can
    // take a write without response (at most 60 ms of waiting on the
    // platform clock), every fifth 20 ms later. Progress goes out as
    // kNotificationBLEUpgradeProgress (index * 100 / packets, every 60th). The node then restarts: 5 s after the end the app
    // logs in to that node again (unless still logged in to it), waits at
    // most 10 s for the login and reads its version: success when it is
    // `version`. A login lost before the end fails at once; every upgrade
    // ends in exactly one block.
    static std::uint16_t crc16(const Bytes& data);
    static std::vector<Bytes> otaPackets(const Bytes& image);
    void sendOTAPack(const std::string& version, const Bytes& image, std::function<void()> success,
        std::function<void(const NSError&)> failure);
    // Packets of the running upgrade written so far.
    std::size_t otaPacketsSent() const { return m_otaNext; }

    // Gateway Wi-Fi: the chunks of SSID, password and token (at most 96
    // bytes together; nullopt beyond), sent 0.5 s apart to the gateway just
    // paired.
    static std::optional<std::vector<Bytes>> wifiChunks(const std::string& ssid, const std::string& password,
        const std::string& token);
    bool startConfigWiFi(const std::string& ssid, const std::string& password, const std::string& token);
    // What the next login to the gateway of MAC wifiMac() hands it (a
    // gateway Wi-Fi run); kept until the next run replaces it.
    void setWifiData(const std::string& ssid, const std::string& password, const std::string& token);
    // The gateway of the Wi-Fi run: the last gateway paired, or the one set.
    std::uint32_t wifiMac() const { return m_wifiMac; }
    void setWifiMac(std::uint32_t mac) { m_wifiMac = mac; }
    // A Wi-Fi run ended: scans look for any node of the mesh again.
    void endWifiRun();

    // What the logged-in node relays, after the channel opened it.
    void channelDidReceiveData(const Bytes& frame) override;
    // A raw report the gateway sent through the cloud (15 bytes).
    void rawReport(const Bytes& raw);

    // Delegates of the search, activator, channel and agent.
    void didDiscoverDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node) override;
    void activatorDidReceiveMessage(unsigned message) override;
    void activatorDidActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node) override;
    void activatorDidFailToActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node, const NSError& error) override;
    void activatorDidFinishList() override;
    bool fetchNodeId(AddressCompletion completion) override;
    bool registerSubDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node, const std::string& authKey,
        ErrorCompletion completion) override;
    void channelDidConnect(const std::shared_ptr<JVBleMeshDeviceModel>& node) override;
    void channelDidFailToConnect(const std::shared_ptr<JVBleMeshDeviceModel>& node, const NSError& error) override;
    void channelDidDisconnect(const std::shared_ptr<JVBleMeshDeviceModel>& node) override;
    void onCentralDidUpdateState(bool poweredOn) override;

private:
    void setUp();
    void connect(const std::shared_ptr<JVBleMeshDeviceModel>& node, unsigned type);
    void linkLost(const std::shared_ptr<JVBleMeshDeviceModel>& node);
    void pump();
    void write(const Bytes& frame);
    void startBackgroundScan();
    void sendNextOtaPacket(std::uint64_t upgrade);
    void writeOtaPacket(std::uint64_t upgrade);
    bool takeOtaReady();
    void signalOtaReady();
    bool otaTargetLoggedIn() const;
    void waitForOtaLogin(std::uint64_t upgrade, double waited);
    void endOta(std::optional<NSError> error);
    // False when it declined to scan.
    bool rescan();
    std::shared_ptr<JVBLEMeshManagerDelegate> delegate() const { return m_delegate.lock(); }
    JarvoSmartBleMeshActivatorModel modelFor(bool pairing) const;
    bool hasMeshDeviceInCurrentHome() const;

    std::weak_ptr<JVBLEMeshManagerDelegate> m_delegate;
    std::shared_ptr<JarvoSmartBleMeshSearch> m_search;
    std::shared_ptr<JarvoSmartBleMeshActivator> m_activator;
    std::shared_ptr<JVBlueMeshService> m_meshService;
    bool m_isLogin { false };
    bool m_isActive { false };
    // A pairing scan asked for (or cut) while the radio was off.
    bool m_pairingPending { false };
    bool m_isWifiDevice { false };
    std::uint32_t m_wifiAddress { 0 };
    std::uint32_t m_wifiMac { 0 };
    std::uint32_t m_otaAddress { 0 };
    std::string m_userName, m_userPassword, m_currentMeshId;
    std::string m_ssid, m_wifiPassword, m_token;
    std::shared_ptr<JVBleMeshDeviceModel> m_selected;
    std::map<std::string, std::shared_ptr<JVBleMeshDeviceModel>> m_found;
    std::map<std::string, std::set<std::int64_t>> m_meshAddresses;
    std::deque<Bytes> m_queue;
    bool m_pumping { false };
    std::uint64_t m_generation { 0 };
    std::uint64_t m_scanWindow { 0 };
    bool m_windowOpen { false };
    std::uint8_t m_wifiCounter { 0 };
    std::vector<Bytes> m_otaPackets;
    std::size_t m_otaNext { 0 };
    std::uint64_t m_otaRun { 0 };
    std::string m_otaVersion;
    std::uint32_t m_otaTarget { 0 };
    bool m_otaRestarting { false };
    std::function<void()> m_otaSuccess;
    std::function<void(const NSError&)> m_otaFailure;
    std::string m_firmwareVersion;
    // Writes the link can take now (the ready signal comes from the radio's queue).
    std::mutex m_otaReadyLock;
    int m_otaReady { 0 };
    bool m_otaWaiting { false };
    std::map<std::string, std::string> m_productNames;
};
