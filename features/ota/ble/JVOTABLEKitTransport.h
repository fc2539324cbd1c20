#pragma once
// JVOTABLEKitTransport: the Bluetooth upgrade's transport over the SDK's
// own kits: JarvoSmartBLEManager::sendOTAPack for single-point devices,
// the proprietary mesh manager (login to the node's address, then its
// sender) and the SIG mesh manager. The SIG mesh kit has no firmware
// sender yet, so that road fails with the kit's "not available" error.
//
//   auto transport = JVOTABLEKitTransport::make(devId, uuid);
//   transport->setFlow(flow);   // hears logins and the device's progress
//
// Progress of the BLE sender (kNotificationBLEUpgradeProgress) counts only
// when it names this device's uuid. The mesh manager's delegate role is
// taken between the scan and the login, as the manager has one delegate.
//
// Thread-safety: main thread.

#include <memory>
#include <string>

#include "features/ota/ble/JVOTABLETransport.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"

class JVOTABLEFlow;

class JVOTABLEKitTransport : public JVOTABLETransport,
                             public JVBLEMeshManagerDelegate,
                             public std::enable_shared_from_this<JVOTABLEKitTransport> {
public:
    static std::shared_ptr<JVOTABLEKitTransport> make(const std::string& devId, const std::string& uuid);
    ~JVOTABLEKitTransport() override;
    void setFlow(std::weak_ptr<JVOTABLEFlow> flow) { m_flow = std::move(flow); }

    bool isPoweredOn() const override;
    bool meshIsLogin() const override;
    bool sigMeshIsLogin() const override;
    void sendOTAPack(const std::string& uuid, const std::string& productId, const Bytes& image, unsigned otaType,
        const std::string& version, Done success, Failure failure) override;
    void startMeshScan(std::uint32_t otaAddress) override;
    void sendMeshOTAPack(std::int64_t address, const std::string& version, const Bytes& image, Done success,
        Failure failure) override;
    void prepareSigMeshOTA(const std::string& nodeId) override;
    void sendSigMeshOTAPack(const Bytes& image, const std::string& version, Done success, Failure failure) override;

    void didLogin(std::uint32_t address) override;

private:
    std::string m_devId, m_uuid;
    std::weak_ptr<JVOTABLEFlow> m_flow;
    std::shared_ptr<int> m_observer { std::make_shared<int>(0) };
};
