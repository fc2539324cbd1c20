#pragma once
// JVOTABLEKitTransport: the Bluetooth upgrade's transport over the SDK's
// own kits: JarvoSmartBLEManager::sendOTAPack for single-point devices,
// the proprietary mesh manager (login to the node's address, then its
// sender) and the SIG mesh manager (the node made the proxy, then its
// upgrade run). A SIG node the manager cannot prepare (no device key) is
// announced at once and its send fails with the manager's error, so the
// flow does not wait out its login time.
//
//   auto transport = JVOTABLEKitTransport::make(devId, uuid);
//   transport->setFlow(flow);   // hears logins and the device's progress
//
// Progress of the BLE sender (kNotificationBLEUpgradeProgress) counts only
// when it names this device's uuid. The mesh managers' delegate roles are
// taken between the scan and the login (the SIG one until its send ends),
// as each manager has one delegate.
//
// Thread-safety: main thread.

#include <memory>
#include <optional>
#include <string>

#include "features/ota/ble/JVOTABLETransport.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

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
    // Hears the SIG mesh manager's logins for the flow.
    class SigLogins : public JarvoSmartSIGMeshManagerDelegate {
    public:
        explicit SigLogins(std::weak_ptr<JVOTABLEFlow> flow) : m_flow(std::move(flow)) {}
        void notifySIGLoginSuccess() override;

    private:
        std::weak_ptr<JVOTABLEFlow> m_flow;
    };
    void giveSigDelegateBack();

    std::string m_devId, m_uuid;
    std::shared_ptr<SigLogins> m_sigLogins;
    std::weak_ptr<JarvoSmartSIGMeshManagerDelegate> m_sigPrevious;
    std::optional<NSError> m_sigPrepareError;
    std::weak_ptr<JVOTABLEFlow> m_flow;
    std::shared_ptr<int> m_observer { std::make_shared<int>(0) };
};
