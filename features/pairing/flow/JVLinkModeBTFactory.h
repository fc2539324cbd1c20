#pragma once
// JVLinkModeBTFactory: the flow of the Bluetooth link mode (7). It pairs
// what the nearby search engine finds over Bluetooth: single-point devices
// (kind 4) and BLE+Wi-Fi devices (kinds 5 and 6, and the mesh gateway of
// kind 3), which get the Wi-Fi over Bluetooth. It never talks to the
// radio itself: it starts and stops the engine for mask 14 (Ble, BleMesh,
// SigMesh), lists what it finds, hands the chosen device back to the
// engine and drives the flow page's step views:
//
//   1 prepare (13 guide pages or 16 short prepare after a switch of mode
//     in the new interaction) --next, Bluetooth on--> 7 scan --found--> 8 list (2 s later)
//   8 --kind 4--> HUD, activated at once --result--> 3
//   8 --kind 2, 8--> 12 mesh activation --done--> home (or one page back)
//   8 --kind 3, 5, 6--> 4 Wi-Fi (15 with the new interaction; 14 when the
//     network and password are known) --> 2 progress (14) --result--> 3
//   Bluetooth off or not allowed: back to 1; turned on: 7.
//
// The EZ flow hands found Bluetooth devices over (JVActivatorVC::gotoStep):
// one device enters at 14, several at the list (8).
//
// Every run ends once: the result step, or the failure alert (the progress
// step's time-out, or an error without the new interaction). The kit's
// time-out (1512) is left to the progress step's own; refusals
// (DEVICE_ALREADY_BIND, APP_PRODUCT_UNSUPPORT) show as refusals on the
// result step. A row of mesh nodes (kinds 2, 8) goes to the mesh
// activation step (12, JVBTMeshActivationStep), which lists each node
// activated and ends with Done.
//
// Thread rule: main queue; the engine and the state manager report there.

#include <memory>

#include "features/pairing/flow/JVActivatorVC.h"
#include "features/pairing/flow/JVBTMeshActivationStep.h"
#include "features/pairing/flow/JVPairingBTStepViews.h"
#include "features/pairing/flow/JVAActivatorSimplePrepareView.h"
#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "sdk/activator/search/JVSearchActivatorService.h"
#include "sdk/ble/kit/JVBluetoothStateManager.h"
#include "uikit/permission/JVBleAlertTool.h"

class JVLinkModeBTFactory : public JVLinkModeFactory,
                            public JVSearchActivatorDelegate,
                            public JVBluetoothStateManagerDelegate {
    JV_CLASS(JVLinkModeBTFactory, JVLinkModeFactory)
public:
    // The failure alert's content: the failure picture over "config_failure_title".
    static std::shared_ptr<UIView> bluetoothFailureContentView();
    static constexpr const char* kFailureIcon = "Activator.bundle/jv_adddevice_failure";
    static constexpr std::int64_t kSearchMask = JVASActivatorBle | JVASActivatorBleMesh | JVASActivatorSigMesh;
    static constexpr double kListDelay = 2.0;
    static constexpr double kResultDelay = 1.0;

    ~JVLinkModeBTFactory() override;
    int linkMode() const override { return JVLinkModeBT; }
    void start() override;
    void stop() override;
    void startAtStep(int step) override;

    // Builds and shows a step's view and does what entering it does.
    void startWorkToProcessStep(int step);
    // The prepare step's Next: the Bluetooth gate.
    void nextAction();
    void stateManager_didChangeState(JVBluetoothStateManager& manager, std::int64_t state) override;
    // The scan step's time-out.
    void timerStop();
    void scanAddDeviceView_didSelect(std::size_t row, const JVActivatorDeviceModelPtr& model, std::uint64_t kind);
    void activatorWifiNextAction(const std::string& ssid, const std::string& password);
    // The progress step's time-out.
    void searchDeviceFailure();

    // The engine's reports.
    bool respondsTo(JVSearchActivatorOp op) const override;
    void deviceUpdate(const JVActivatorDeviceModelPtr& entry) override;
    void activatorAction_deviceModels(std::uint64_t action, const JVActivatorDeviceModels& entries) override;
    void searchActivator_didReceiveDevice_error(JVDeviceActivatorProtocol* service, const JVActivatorDeviceModelPtr& entry,
        const std::optional<NSError>& error) override;
    void searchActivator_didReceiveDevices_error(JVDeviceActivatorProtocol* service,
        const JVActivatorDeviceModels& entries, const std::optional<NSError>& error) override;

    // The engine, made on first use with the flow as its delegate; tests
    // hand in their own before.
    std::shared_ptr<JVSearchActivatorService> activatorService();
    void setActivatorService(std::shared_ptr<JVSearchActivatorService> engine) { m_engine = std::move(engine); }
    std::shared_ptr<JVBluetoothStateManager> bleManager();
    std::shared_ptr<JVBleAlertTool> alertTool();

    JVActivatorDeviceModelPtr chosenDevice() const { return m_device; }
    std::shared_ptr<JVAActivatorPrepareView> prepareView() const { return m_prepareView; }
    std::shared_ptr<JVAActivatorScanDeviceView> scanDeviceView() const { return m_scanDeviceView; }
    std::shared_ptr<JVAActivatorScanAddDeviceView> scanAddDView() const { return m_scanAddDView; }
    std::shared_ptr<JVAActivatorWiFiPasswordView> wifiView() const { return m_wifiView; }
    std::shared_ptr<JVAActivatorSearchDeviceView> searchView() const { return m_searchView; }
    std::shared_ptr<JVAActivatorNewWiFiPdView> newWifiView() const { return m_newWifiView; }
    std::shared_ptr<JVAActivatorNewSearchDeviceView> nSearchView() const { return m_nSearchView; }
    std::shared_ptr<JVAActivatorAddDeviceResultView> successView() const { return m_successView; }
    std::shared_ptr<JVBTMeshActivationStep> meshStep() const { return m_meshStep; }
    // How many runs ended at the result step or the failure alert.
    int endings() const { return m_endings; }

    std::shared_ptr<JVAActivatorDetailPrepareView> detailPrepareView() const { return m_detailView; }
    std::shared_ptr<JVAActivatorSimplePrepareView> simplePrepareView() const { return m_simpleView; }
private:
    void observeReturns();
    void showDetailPrepare();
    void showSimplePrepare();
    void bringUpList();
    void showScanTimeoutAlert();
    void searchStart();
    void stopEngine();
    void enterMeshActivation();
    void meshNodeResult(const JVActivatorDeviceModelPtr& entry, const std::optional<NSError>& error);
    void showResult(const JVActivatorDeviceModelPtr& entry, const std::optional<NSError>& error);
    void gotoAddDeviceFailure(const std::optional<NSError>& error);
    void buildResultView();
    void showView(int step, const std::shared_ptr<UIView>& view);

    std::shared_ptr<JVSearchActivatorService> m_engine;
    std::shared_ptr<JVBluetoothStateManager> m_bleManager;
    std::shared_ptr<JVBleAlertTool> m_alertTool;
    std::shared_ptr<JVAActivatorPrepareView> m_prepareView;
    std::shared_ptr<JVAActivatorDetailPrepareView> m_detailView;
    std::shared_ptr<JVAActivatorSimplePrepareView> m_simpleView;
    std::shared_ptr<JVAActivatorScanDeviceView> m_scanDeviceView;
    std::shared_ptr<JVAActivatorScanAddDeviceView> m_scanAddDView;
    std::shared_ptr<JVAActivatorWiFiPasswordView> m_wifiView;
    std::shared_ptr<JVAActivatorSearchDeviceView> m_searchView;
    std::shared_ptr<JVAActivatorNewWiFiPdView> m_newWifiView;
    std::shared_ptr<JVAActivatorNewSearchDeviceView> m_nSearchView;
    std::shared_ptr<JVAActivatorAddDeviceResultView> m_successView;
    std::shared_ptr<JVBTMeshActivationStep> m_meshStep;
    JVActivatorDeviceModelPtr m_device;
    JVActivatorDeviceModels m_handOver;
    std::shared_ptr<int> m_observer { std::make_shared<int>(0) };
    bool m_engineRunning { false };
    bool m_runOpen { false };
    bool m_hudShown { false };
    int m_endings { 0 };
};
