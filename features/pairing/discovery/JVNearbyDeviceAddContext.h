#pragma once
// JVNearbyDeviceAddContext: turns the found entries the user chose into
// added devices. It owns the search engine and is its delegate, passes
// found devices on (mesh nodes folded into one group entry per batch),
// starts each add with the technology that found the entries, puts up the
// found-device mask where a technology needs the user (Wi-Fi first) or
// shows progress, collects the results, drops the added entries from the
// caller's groups and reports them, and keeps a record of everything
// added through it.
//
//   auto context = std::make_shared<JVNearbyDeviceAddContext>();
//   context->setDelegate(page);
//   context->activatorService()->startActivatorService(mask, config);
//   context->setDeviceArray(groups);
//   context->addDevices(group.deviceModels, group.type);
//   ... updateDevices_successArr_currentType_hasAdd(remaining, added, kind, more)
//
// Mended: a refused device (DEVICE_ALREADY_BIND, APP_PRODUCT_UNSUPPORT)
// reaches the add page as a refusal, never as added; a mask replaces the
// one before it; an add whose technology fails ends with its error shown.
//
// Thread rule: main queue.

#include <memory>
#include <vector>

#include "features/pairing/discovery/JVNearbyMaskView.h"
#include "sdk/activator/search/JVSearchActivatorService.h"

class JVNearbyDeviceAddContextDelegate {
public:
    virtual ~JVNearbyDeviceAddContextDelegate() = default;
    virtual void updateDevices_successArr_currentType_hasAdd(const std::vector<JVSearchActivatorDeviceListModel>& remaining,
        const JVActivatorDeviceModels& added, std::uint64_t kind, bool hasAdd)
        = 0;
    virtual void contextDeviceUpdate(const JVActivatorDeviceModelPtr& entry) = 0;
};

class JVNearbyDeviceAddContext : public JVSearchActivatorDelegate,
                                 public JVNearbyMaskViewDelegate,
                                 public std::enable_shared_from_this<JVNearbyDeviceAddContext> {
public:
    void setDelegate(std::weak_ptr<JVNearbyDeviceAddContextDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JVNearbyDeviceAddContextDelegate> delegate() const { return m_delegate.lock(); }
    void setDeviceArray(std::vector<JVSearchActivatorDeviceListModel> groups) { m_deviceArray = std::move(groups); }
    const std::vector<JVSearchActivatorDeviceListModel>& deviceArray() const { return m_deviceArray; }
    void setActivatorConfig(JVSearchActivatorConfig config) { m_config = std::move(config); }
    const JVSearchActivatorConfig& activatorConfig() const { return m_config; }
    const std::vector<JVSearchActivatorDeviceListModel>& allSuccessDevices() const { return m_allSuccess; }
    std::shared_ptr<JVNearbyMaskView> currentMaskView() const { return m_mask; }

    // The engine, made on first use with this context as its delegate.
    std::shared_ptr<JVSearchActivatorService> activatorService();
    // Tests hand in an engine of their own before first use.
    void setActivatorService(std::shared_ptr<JVSearchActivatorService> engine);

    void addDevices(const JVActivatorDeviceModels& entries, std::uint64_t kind);
    // The found groups that still hold entries the record does not (what
    // the engine should reset); changes `found` in place.
    static std::vector<JVSearchActivatorDeviceListModel> getResetArr(
        const std::vector<JVSearchActivatorDeviceListModel>& record, std::vector<JVSearchActivatorDeviceListModel>& found);

    // The engine's reports.
    bool respondsTo(JVSearchActivatorOp op) const override;
    void deviceUpdate(const JVActivatorDeviceModelPtr& entry) override;
    void activatorAction_deviceModel(std::uint64_t action, const JVActivatorDeviceModelPtr& entry) override;
    void activatorAction_deviceModels(std::uint64_t action, const JVActivatorDeviceModels& entries) override;
    void searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol* service,
        const JVActivatorDeviceModels& entries, const std::optional<NSError>& error) override;

    // The mask's.
    void activeAction(const JVActivatorDeviceModelPtr& entry) override;
    void wifipasswordCancle(const JVActivatorDeviceModelPtr& entry) override;

private:
    void showMask(const JVActivatorDeviceModelPtr& entry, unsigned type);
    void getResultDeviceModels(const JVActivatorDeviceModels& added);
    void handleData(const JVActivatorDeviceModelPtr& added);
    void report(const JVActivatorDeviceModels& added, const std::vector<JVSearchActivatorDeviceListModel>& groups,
        std::uint64_t kind);

    std::weak_ptr<JVNearbyDeviceAddContextDelegate> m_delegate;
    std::vector<JVSearchActivatorDeviceListModel> m_deviceArray;
    std::vector<JVSearchActivatorDeviceListModel> m_allSuccess;
    bool m_recordMade { false };
    JVSearchActivatorConfig m_config;
    std::shared_ptr<JVSearchActivatorService> m_engine;
    std::uint64_t m_currentDeviceType { 0 };
    std::shared_ptr<JVNearbyMaskView> m_mask;
    JVActivatorDeviceModels m_successDevices;
    bool m_firstBleMesh { true };
    bool m_firstSigMesh { true };
    JVSearchMeshDeviceManager m_meshManager;
    JVSearchMeshDeviceManager m_sigMeshManager;
};
