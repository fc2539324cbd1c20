/*
 * Runs a firmware upgrade over Bluetooth on top of the general upgrade screen. startUpgrade builds
 * the transport and the flow on the first try and keeps them for later ones; the flow then reports
 * back through the listener methods, which update texts, progress and the firmware list. Firmware
 * the flow leaves to the cloud goes to the base class's startUpgrade. While a transfer is under
 * way, going back is refused and a move to the background schedules a notice.
 */
#include "features/ota/ble/JVOTABLEController.h"

#include "features/ota/ble/JVOTABLEKitTransport.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVOTABLEController);

namespace {

// A function-local static exists from its first use, so a maker can be set during static
// initialisation of another file. It starts empty, which selects the real Bluetooth transport.
JVOTABLEController::TransportMaker& bleTransportMaker()
{
    static JVOTABLEController::TransportMaker maker;
    return maker;
}

std::string bleFormatted(const std::string& a, const std::string& sep, const std::string& b)
{
    return a + sep + b;
}

} // namespace

// Has to be called before a controller's first startUpgrade, since a transport already made is
// kept. An empty maker brings the default back.
void JVOTABLEController::setTransportMaker(TransportMaker maker)
{
    bleTransportMaker() = std::move(maker);
}

void JVOTABLEController::viewDidLoad()
{
    // The base class sets up first, so the subtitle set below is the one that stays.
    JVOTAGeneralController::viewDidLoad();
    setContentSubTitle(jv_localized("jv_ota_ble_content"));
    setJv_topBarPopGestureType(*this, 0);
}

// Tells the base class of no running upgrade, whatever the device; progress on this screen comes
// from the flow's callbacks.
std::optional<JarvoSmartFirmwareUpgradeModel> JVOTABLEController::isUpgrading() const
{
    return std::nullopt;
}

// The base class fills in its texts first, and they stand when there is no current firmware or the
// device does not pass the test below. Runs again for each firmware that starts, so the texts
// follow the one being sent.
void JVOTABLEController::initUpgradingView()
{
    JVOTAGeneralController::initUpgradingView();
    if (!m_flow || !m_flow->current())
        return;
    auto model = m_device ? m_device->deviceModel() : nullptr;
    if (!model || model->deviceType() != 1 || model->capabilityIsSupport(0) || model->capabilityIsSupport(1))
        return;
    // A single-point device sends MCU firmware first: describe what is sent.
    const auto& sent = *m_flow->current();
    // The separator carries the "V": a label "Upgrading to" and version "1.2" read "Upgrading to:
    // V1.2".
    setContentTitle(bleFormatted(jv_localized("ota_upgrading_to"), ": V", sent.version));
    setFirmwareDesc(sent.typeDesc + " " + jv_localized("ota_new_version") + ": \n" + sent.desc);
    setContentSubTitle(sent.upgradingDesc);
}

std::string JVOTABLEController::beginUpgradeWarning() const
{
    return jv_localized("ota_ble_update_warning_text");
}

// The order matters: the flow must exist and hold the latest list before it can say whether the
// cloud is needed. Bluetooth is checked only after that, so a cloud upgrade is not held up by a
// radio that is off. A call during a transfer does nothing.
void JVOTABLEController::startUpgrade()
{
    if (isSending())
        return;
    if (!m_flow) {
        std::string devId = m_device ? m_device->devId() : std::string();
        auto model = m_device ? m_device->deviceModel() : nullptr;
        // The maker is given only the device id, while the default transport also needs the
        // model's uuid, which is empty when there is no model.
        if (auto& maker = bleTransportMaker())
            m_transport = maker(devId);
        else
            m_transport = JVOTABLEKitTransport::make(devId, model ? model->uuid() : std::string());
        m_flow = JVOTABLEFlow::make(devId, m_upgradeModels, m_transport,
            std::dynamic_pointer_cast<JVOTABLEFlowListener>(shared_from_this()));
        // Flow and transport refer to each other, so the link back can be made only once the flow
        // exists. A transport from the maker that is of another type skips this step.
        if (auto kit = std::dynamic_pointer_cast<JVOTABLEKitTransport>(m_transport))
            kit->setFlow(m_flow);
    } else {
        // The list may have been renewed since the last try.
        m_flow->setFirmware(m_upgradeModels);
    }
    if (m_flow->needsCloudFlow())
        return JVOTAGeneralController::startUpgrade();
    if (!m_transport->isPoweredOn()) {
        JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
            jv_localized("bluemesh_please_open_bluetooth"), "", nullptr, JVAlertViewStyle::Alert, {},
            jv_localized("jv_alert_confirm"), nullptr);
        return;
    }
    m_flow->start();
}

// The texts are rebuilt before the line under the progress is set, so that line is not overwritten
// by the rebuild.
void JVOTABLEController::firmwareStarted()
{
    initUpgradingView();
    setProgressSubDesc(jv_localized("bluetooth_firmware_upgrade"));
}

void JVOTABLEController::firmwareSent()
{
    // The next firmware follows at once; the user hears of each one.
    if (m_flow)
        m_upgradeModels = m_flow->firmware();
    setProgress(100.0, true);
    JXProgressUtils::showSuccess_toView(jv_localized("firmware_upgrade_success"), nullptr);
}

// The progress() test has to come before setProgress, which would hide that this is the first
// report. A first 0 sets up the upgrading view, a later 0 only renews the line of text, and
// nullopt is passed on as no known progress.
void JVOTABLEController::progressChanged(std::optional<double> percent)
{
    if (percent && *percent == 0 && !progress())
        initUpgradingView();
    setProgress(percent, true);
    if (percent && *percent == 0)
        setProgressSubDesc(jv_localized("bluetooth_firmware_upgrade"));
}

// By now m_flow exists, so this call takes the branch that gives it the list again and then asks
// it whether the cloud is needed.
void JVOTABLEController::cloudFirmwareWaits()
{
    // The list is renewed already; what waits now is the general flow's.
    startUpgrade();
}

void JVOTABLEController::finished()
{
    if (m_flow)
        m_upgradeModels = m_flow->firmware();
    setProgress(100.0, true);
    JXProgressUtils::showSuccess_toView(jv_localized("firmware_upgrade_success"), nullptr);
    // The block holds the controller strongly, so it still exists when the second is over.
    auto self = sharedFromThis<JVOTABLEController>();
    DispatchQueue::main()->after(1.0, [self] {
        if (auto nav = self->navigationController())
            if (nav->topViewController() == self)
                nav->popViewControllerAnimated(true);
    });
}

void JVOTABLEController::failed(const std::string& messageKey, const std::optional<NSError>&)
{
    // What was sent before the failure stays done for the next try.
    if (m_flow)
        m_upgradeModels = m_flow->firmware();
    // The beat stops before progress is cleared, and the spinner is hidden before a message
    // appears. Bluetooth being off gets an alert that has to be confirmed; other failures get a
    // passing error text.
    stopBeat();
    setProgress(std::nullopt);
    JXProgressUtils::hideHUDForView(nullptr, true);
    if (messageKey == "bluemesh_please_open_bluetooth") {
        JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
            jv_localized(messageKey), "", nullptr, JVAlertViewStyle::Alert, {}, jv_localized("jv_alert_confirm"),
            nullptr);
        return;
    }
    JXProgressUtils::showError(jv_localized(messageKey));
}

// During a transfer the page stays and only explains why, since leaving is allowed only when
// nothing is being sent.
void JVOTABLEController::backButtonTapped()
{
    if (isSending()) {
        JVAlertView::showSimpleAlertViewWithTitle("", jv_localized("jv_ota_ble_back_tip"), JVAlertViewStyle::Alert,
            jv_localized("cancel_tip"));
        return;
    }
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void JVOTABLEController::transferChanged(bool underway)
{
    // The old token goes first in either case, so two reports of true in a row do not leave two
    // tokens held.
    m_backgroundObserver.reset();
    if (!underway)
        return;
    m_backgroundObserver = std::make_shared<int>(0);
    // Weak, so the notification centre's block does not keep a closed screen alive.
    std::weak_ptr<JVOTABLEController> weak = weakFromThis<JVOTABLEController>();
    NSNotificationCenter::defaultCenter().addObserver(m_backgroundObserver, UIApplicationDidEnterBackgroundNotification,
        [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->didEnterBackgroundWhenOta();
        });
}

void JVOTABLEController::didEnterBackgroundWhenOta()
{
    // A transfer stops when the phone leaves the device's range; the user
    // is asked back. The request stands on its own, like a system trigger.
    UNNotificationRequest request { kBackgroundNoticeId,
        UNNotificationContent { jv_localized("jv_ota_ble_push_title"), jv_localized("jv_ota_ble_push_content"), "default",
            Value::dict() } };
    // The block copies the request and not the controller, so the wait does not prolong the
    // screen's life.
    DispatchQueue::main()->after(kBackgroundNoticeDelay, [request] {
        UNUserNotificationCenter::currentNotificationCenter()->addNotificationRequest(request, nullptr);
    });
}
