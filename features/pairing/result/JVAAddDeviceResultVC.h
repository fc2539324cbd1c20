#pragma once
// JVAAddDeviceResultVC: the result page of a pairing that ran outside a
// flow page (a Bluetooth device the cloud says is already bound, a bound
// scanned code). It lists each device with its outcome, lets the user
// rename a good device (sent at once) and choose its room; Done stops any
// Wi-Fi pairing, moves the devices into their rooms, counts the moves the
// cloud refused in one alert, then ends the pairing: the panel of the one
// device added cleanly, else back to the root.
//
//   auto page = std::make_shared<JVAAddDeviceResultVC>();
//   page->addDevice(record, error);
//   nav->pushViewController(page, true);
//
// Thread rule: main queue.

#include <memory>
#include <optional>
#include <vector>

#include "features/pairing/model/JVPairingModels.h"
#include "platform/foundation/NSError.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/base/JXBaseViewController.h"

class JVAActivatorAddDeviceResultView;

class JVAAddDeviceResultVC : public JXBaseViewController {
    JV_CLASS(JVAAddDeviceResultVC, JXBaseViewController)
public:
    // Before the page loads. A record whose cloud JSON carries an
    // "errorCode" is listed among the failures with the cloud's message.
    void addDevice(const JarvoSmartDeviceModel& device, std::optional<NSError> error = std::nullopt);
    const std::vector<JVAddDeviceResultModel>& results() const { return m_results; }
    std::shared_ptr<JVAActivatorAddDeviceResultView> resultView() const { return m_resultView; }
    // Room assignments that failed in the last Done.
    std::int64_t failureDeviceCount() const { return m_failureDeviceCount; }

    // A device record's result row; an "errorCode" in its JSON is its error.
    static JVAddDeviceResultModel resultModel(const JarvoSmartDeviceModel& device, std::optional<NSError> error);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void done();
    void modifyDeviceName(const std::string& devId);
    void finishAndDismiss();
    void refreshDataAndGoPanelIfNeed();

    std::vector<JVAddDeviceResultModel> m_results;
    std::shared_ptr<JVAActivatorAddDeviceResultView> m_resultView;
    std::int64_t m_failureDeviceCount { 0 };
    bool m_finishing { false };
};
