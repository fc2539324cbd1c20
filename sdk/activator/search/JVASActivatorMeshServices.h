#pragma once
// The search's mesh technologies: bit 4 finds nodes of the proprietary
// mesh that are in no mesh yet (they advertise "out_of_mesh"), bit 8
// unprovisioned SIG mesh nodes; both put the chosen nodes into the current
// home's mesh of their kind (found, or made first) and report each node's
// result.
//
// Found nodes are entries of kind 2 (plain proprietary node), 3 (a
// proprietary gateway: type 0x0108, or bit 3 of the vendor information's
// first byte) or 8 (SIG node), one per Bluetooth peripheral, named from
// the cloud's product information ("Sig Mesh" for a SIG product without
// a name). With the built-in UI the service shows the mesh activation
// card and is its delegate; a caller that draws its own UI (isCustomUI)
// hears each node's result instead. A failed proprietary node may be
// retried when its code is one of a login, auth-key time-out or node-id
// reset step (status 2), otherwise it is offered help (status 3); a SIG
// node that failed is offered help. Finishing a run with a node added
// reports the whole result list once; without one, every scanned node
// not yet in the results is kept as a retryable row for the next time
// the card opens.
//
// A chosen proprietary gateway, once the caller gave it Wi-Fi credentials,
// is paired into the current mesh over Bluetooth; with its node number the
// cloud gives a pairing token for that mesh node, and the gateway takes
// the network's name, password and token over the mesh link, joins the
// network and activates with the cloud, which the kit's poll by the token
// hears (100 s). The gateway that came online is reported once.
//
// Mended against the plain reading: a gateway run that fails (activation,
// token, Wi-Fi data or the 100 s) reports its entry failed with the error
// instead of ending in silence, so the caller's progress ends too.
//
// Thread rule: main queue; the mesh managers call back there.

#include <map>
#include <string>

#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/activator/search/JVASActivatorAutoService.h"
#include "sdk/activator/search/JVMeshActivateViewing.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"

// What the two mesh services share: the result list, the card and the
// finish of a run.
class JVASActivatorMeshRunService : public JVASActivatorAutoService, public JVASBleMeshActivateViewDelegate {
    JV_CLASS(JVASActivatorMeshRunService, JVASActivatorAutoService)
public:
    void startConfig(const JVActivatorDeviceModels& entries) override;
    void finishAction() override;

    bool hasActivated() const { return m_hasActivated; }
    const JVActivatorDeviceModels& scannedEntries() const { return m_scanned; }
    const JVActivatorDeviceModels& finishedEntries() const { return m_finished; }
    // The card (made on first use through the search environment).
    std::shared_ptr<JVMeshActivateViewing> meshActivatorView();

    // The product-information cache: product id (SIG: product id and the
    // node's MAC) to the product's name and icon.
    const std::map<std::string, JVDeviceConfigInfo>& meshInfo() const { return m_meshInfo; }

    // Where product names come from: the cloud's product information by
    // default; `done` hears nothing when the lookup failed.
    using ProductLookup = std::function<void(const std::string& productId, const std::string& mac,
        std::function<void(const std::optional<JVDeviceConfigInfo>&)> done)>;
    void setProductLookup(ProductLookup lookup) { m_productLookup = std::move(lookup); }

    // Status of a failed proprietary node by its error code: 2 retry, 3 help.
    static std::uint64_t retryStatusOfCode(long code);

protected:
    virtual std::uint64_t nodeKind() const = 0;
    virtual void startBatch(const JVActivatorDeviceModels& nodes) = 0;
    virtual void stopRun() = 0;
    // The cloud's answer for one product, as each family asks it.
    using ProductDone = std::function<void(const std::optional<JVDeviceConfigInfo>&)>;
    virtual void askProductInfo(const std::string& productId, const std::string& mac, ProductDone done) = 0;

    // Algorithm of one node's result, shared by both families.
    void nodeAdded(const JVActivatorDeviceModelPtr& node, const std::string& devId);
    void nodeFailed(const JVActivatorDeviceModelPtr& node, const NSError& error, std::uint64_t status);
    // The found node, listed once per peripheral; false for a repeat.
    bool listScanned(const JVActivatorDeviceModelPtr& entry);
    void reportNodeResult(const JVActivatorDeviceModelPtr& entry, const std::optional<NSError>& error);
    void stopConfigRun();
    void lookUpProduct(const std::string& productId, const std::string& mac,
        std::function<void(const std::optional<JVDeviceConfigInfo>&)> done);

    JVActivatorDeviceModels m_scanned;
    JVActivatorDeviceModels m_finished;
    std::map<std::string, JVDeviceConfigInfo> m_meshInfo;
    bool m_hasActivated { false };

private:
    std::shared_ptr<JVMeshActivateViewing> m_view;
    bool m_viewMade { false };
    ProductLookup m_productLookup;
};

class JVASActivatorBleMeshService : public JVASActivatorMeshRunService,
                                    public JVBLEMeshManagerDelegate,
                                    public JarvoSmartActivatorDelegate {
    JV_CLASS(JVASActivatorBleMeshService, JVASActivatorMeshRunService)
public:
    static constexpr std::uint32_t kGatewayType = 0x0108;

    JVASActivatorBleMeshService() { m_activatorType = JVASActivatorBleMesh; }
    void startSearchDevice() override;
    void activeDevice(const JVActivatorDeviceModelPtr& entry) override;
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache) override;
    void configDeivce(const JVActivatorDeviceModelPtr& entry) override;

    // The gateway test of a scanned node.
    static bool isGateway(const JVBleMeshDeviceModel& node);
    const JVActivatorDeviceModels& meshGatewayLists() const { return m_gateways; }

    void didScanDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node) override;
    void didActiveSubDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node, const std::string& devId) override;
    void didFailToActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node, const NSError& error) override;

    // The gateway road: pair the gateway into the mesh, then its Wi-Fi.
    // The one way in for every caller (the nearby page and the Bluetooth
    // flow alike) is the engine's activeDevice with the chosen kind-3
    // entry, its ssid and password filled; the result comes back once as
    // searchActivator_didReceiveDevices_error (online, or failed).
    void activeMeshGateWay(const JVActivatorDeviceModelPtr& entry);
    void activeWifiDevice(const std::string& name, std::uint32_t address, std::uint32_t mac,
        const std::optional<NSError>& error) override;
    // Hands the gateway its Wi-Fi credentials and token.
    void startConfigBleMesh();
    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator& activator,
        const std::shared_ptr<JarvoSmartDeviceModel>& device, const std::optional<NSError>& error) override;
    const JVActivatorDeviceModelPtr& gatewayInConfig() const { return m_gatewayEntry; }
    // The node number as the token asks it: lower-case hex, two digits at least.
    static std::string nodeIdText(std::uint32_t address);

protected:
    std::uint64_t nodeKind() const override { return JVActivatorKindBleMesh; }
    void startBatch(const JVActivatorDeviceModels& nodes) override;
    void stopRun() override;
    // Through infoViewModel, by product id alone.
    void askProductInfo(const std::string& productId, const std::string& mac, ProductDone done) override;

private:
    void scanInMesh(const std::shared_ptr<JarvoSmartBleMeshModel>& mesh);
    void describe(const JVActivatorDeviceModelPtr& entry);
    void list(const JVActivatorDeviceModelPtr& entry);
    JVActivatorDeviceModelPtr nodeEntry(const std::shared_ptr<JVBleMeshDeviceModel>& node) const;

    void gatewayFailed(const NSError& error);
    void endGatewayRun();

    JVActivatorDeviceModels m_gateways;
    JVActivatorDeviceModelPtr m_gatewayEntry;
    std::vector<std::string> m_gatewaysOnline;
    std::uint64_t m_gatewayRun { 0 };
};

class JVASActivatorSigMeshService : public JVASActivatorMeshRunService, public JarvoSmartSIGMeshManagerDelegate {
    JV_CLASS(JVASActivatorSigMeshService, JVASActivatorMeshRunService)
public:
    static constexpr const char* kUnnamedNode = "Sig Mesh";

    JVASActivatorSigMeshService() { m_activatorType = JVASActivatorSigMesh; }
    void startSearchDevice() override;
    void activeDevice(const JVActivatorDeviceModelPtr& entry) override;
    void stopConfig(std::int64_t mask, const JVSearchActivatorConfig& config, bool clearCache) override;
    void configDeivce(const JVActivatorDeviceModelPtr& entry) override;

    // The home network the scan runs in; empty before it starts.
    const std::shared_ptr<JarvoSmartBleMeshModel>& scanningMesh() const { return m_mesh; }

    void sigMeshManager_didScanedDevice(JarvoSmartSIGMeshManager&, const JarvoSmartSIGMeshDiscoverDeviceInfo& info) override;
    void sigMeshManager_didActiveSubDevice(JarvoSmartSIGMeshManager&, const JarvoSmartSIGMeshDiscoverDeviceInfo& info,
        const std::string& devId) override;
    void sigMeshManager_didFailToActiveDevice(JarvoSmartSIGMeshManager&, const JarvoSmartSIGMeshDiscoverDeviceInfo& info,
        const NSError& error) override;

protected:
    std::uint64_t nodeKind() const override { return JVActivatorKindSigMesh; }
    void startBatch(const JVActivatorDeviceModels& nodes) override;
    void stopRun() override;
    // Through addService, by product id and the node's MAC.
    void askProductInfo(const std::string& productId, const std::string& mac, ProductDone done) override;

private:
    void scanInMesh(const std::shared_ptr<JarvoSmartBleMeshModel>& mesh);
    JVActivatorDeviceModelPtr nodeEntry(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) const;
    const std::shared_ptr<JVAddDeviceService>& addService();
    std::shared_ptr<JVAddDeviceService> m_addService;
    std::shared_ptr<JarvoSmartBleMeshModel> m_mesh;
};
