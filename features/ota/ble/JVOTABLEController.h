#pragma once
// JVOTABLEController: the upgrade screen of a Bluetooth device. It keeps
// the general screen's button, warning and signal check, and sends module
// (type 1) and MCU (type 9) firmware itself through JVOTABLEFlow: the file
// from the cloud's storage, digest checked, then the BLE or mesh sender.
// Other firmware types go the general (cloud) way, also when they still wait
// after the Bluetooth ones. It always opens in the
// offer layout: a Bluetooth upgrade never runs without this screen.
//
//   auto screen = std::make_shared<JVOTABLEController>();
//   screen->setUpgradeModels(list); screen->setDevice(device);
//
// While a checked file is with the device (sent, or waiting for a mesh
// node's login) going to the background leaves a local notification
// (kBackgroundNoticeId, one second later) telling the user to come back;
// a newer one replaces it.
//
// Tests hand in a transport double with setTransportMaker.
//
// Thread-safety: main thread.

#include <functional>
#include <memory>

#include "features/ota/ble/JVOTABLEFlow.h"
#include "features/ota/general/JVOTAGeneralController.h"

class JVOTABLEController : public JVOTAGeneralController, public JVOTABLEFlowListener {
    JV_CLASS(JVOTABLEController, JVOTAGeneralController)
public:
    using TransportMaker = std::function<std::shared_ptr<JVOTABLETransport>(const std::string& devId)>;
    static constexpr const char* kBackgroundNoticeId = "BLE_OTA_LocalNotiReqIdentifer";
    static constexpr double kBackgroundNoticeDelay = 1.0;
    // nullptr: the SDK's kits.
    static void setTransportMaker(TransportMaker maker);

    JVOTABLEController()
        : JVOTAGeneralController(0)
    {
    }

    void viewDidLoad() override;
    std::optional<JarvoSmartFirmwareUpgradeModel> isUpgrading() const override;
    void initUpgradingView() override;
    void startUpgrade() override;
    std::string beginUpgradeWarning() const override;
    void backButtonTapped() override;

    void progressChanged(std::optional<double> percent) override;
    void firmwareStarted() override;
    void firmwareSent() override;
    void cloudFirmwareWaits() override;
    void finished() override;
    void failed(const std::string& messageKey, const std::optional<NSError>& cause) override;
    void transferChanged(bool underway) override;
    void didEnterBackgroundWhenOta();

    std::shared_ptr<JVOTABLEFlow> flow() const { return m_flow; }
    bool isSending() const { return m_flow && m_flow->isUpgrading(); }

private:
    std::shared_ptr<JVOTABLEFlow> m_flow;
    std::shared_ptr<JVOTABLETransport> m_transport;
    // Owns the background observer while a transfer runs.
    std::shared_ptr<int> m_backgroundObserver;
};
