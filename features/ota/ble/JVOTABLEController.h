#pragma once
// JVOTABLEController: the upgrade screen of a Bluetooth device. It keeps
// the general screen's button, warning and signal check, and sends module
// (type 1) and MCU (type 9) firmware itself through JVOTABLEFlow: the file
// from the cloud's storage, digest checked, then the BLE or mesh sender.
// Other firmware types go the general (cloud) way. It always opens in the
// offer layout: a Bluetooth upgrade never runs without this screen.
//
//   auto screen = std::make_shared<JVOTABLEController>();
//   screen->setUpgradeModels(list); screen->setDevice(device);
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
    void finished() override;
    void failed(const std::string& messageKey, const std::optional<NSError>& cause) override;

    std::shared_ptr<JVOTABLEFlow> flow() const { return m_flow; }
    bool isSending() const { return m_flow && m_flow->isUpgrading(); }

private:
    std::shared_ptr<JVOTABLEFlow> m_flow;
    std::shared_ptr<JVOTABLETransport> m_transport;
};
