/*
 * Runs one check from request to answer. checkFirmwareUpgrade records the device, mode and theme,
 * then asks for the firmware list; the reply goes through handleList, which stores the list and
 * its type, and handleUpgradeType, which picks what the user sees. Later steps, such as a tap in
 * the alert, read those stored members instead of receiving arguments. While the service lives,
 * each outcome passes through end(), which fires the one-shot finished handler. The callbacks hold
 * the service weakly, so it can be dropped while a reply is pending.
 */
#include "features/ota/service/JVOTAGeneralService.h"

#include "features/ota/general/JVOTAGeneralController.h"
#include "features/ota/general/JVOTAGeneralRequest.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// The constant exists for the call in its initialiser: load() runs during static set-up, with no
// caller needed.
[[maybe_unused]] const bool kGeneralServiceRegistered = (JVOTAGeneralService::load(), true);

bool isDualMode(const JarvoSmartDeviceModel& model)
{
    return model.capabilityIsSupport(0) && model.capabilityIsSupport(10);
}

} // namespace

JVOTAGeneralService::~JVOTAGeneralService() = default;

void JVOTAGeneralService::load()
{
    // A function-local static runs its initialiser once, however often load() is called. The
    // registry does not filter duplicates, so a plain call would list the class again each time.
    static const bool registered = [] {
        JVRegisterOTA({ "JVOTAGeneralService", &JVOTAGeneralService::supportDeviceModel,
            [] { return std::make_shared<JVOTAGeneralService>(); } });
        return true;
    }();
    (void)registered;
}

bool JVOTAGeneralService::supportDeviceModel(const JarvoSmartDeviceModel& model)
{
    // Dual mode is tested first because it overrides the kind: a device of kind 6 with bits 0 and
    // 10 is accepted, one of kind 6 without them is refused, and kind 3 is accepted either way.
    if (isDualMode(model))
        return true;
    auto kind = model.deviceType();
    return kind != 1 && kind != 6 && kind != 12;
}

bool JVOTAGeneralService::isReachable(const JarvoSmartDeviceModel& model)
{
    if (isDualMode(model))
        return JVBLEOnlineStatus::sharedInstance()->isBLECloudOnline(model.devId());
    return model.isOnline();
}

void JVOTAGeneralService::checkFirmwareUpgrade(const std::shared_ptr<JarvoSmartDeviceModel>& model, bool isManual,
    unsigned theme)
{
    m_theme = theme;
    m_isManual = isManual;
    m_devId = model ? model->devId() : std::string();
    m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    if (!m_device) {
        // Not in the home cache: nothing can be asked of it.
        if (isManual)
            JXProgressUtils::showError(jv_localized("firmware_check_failed"));
        return end();
    }
    // shared_from_this() throws unless a shared_ptr already owns the service, so it must be made
    // with make_shared and not on the stack.
    m_device->setDelegate(shared_from_this());
    if (!deviceIsSupportOTA(m_device, isManual))
        return end();
    if (isManual)
        JXProgressUtils::showMessag("", nullptr);
    // Set before the request goes out, so that a callback running at once would clear the flag and
    // not have its result overwritten.
    m_waiting = true;
    if (!m_request)
        m_request = std::make_shared<JVOTAGeneralRequest>();
    std::weak_ptr<JVOTAGeneralService> weak = shared_from_this();
    // The indicator and the error do not need the service: a replaced
    // manual check still takes its indicator away.
    m_request->getSortFirmwareUpgradeInfoWithDevice(m_devId,
        [weak, isManual](const std::vector<JarvoSmartFirmwareUpgradeModel>& list) {
            if (isManual)
                JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            if (self && self->m_superseded) {
                // This branch bypasses handleList, so the flag has to be cleared here; the list is
                // dropped unread.
                self->m_waiting = false;
                self->end();
            } else if (self) {
                self->handleList(list);
            }
        },
        [weak, isManual](const NSError& error) {
            auto self = weak.lock();
            // An automatic check fails in silence. A manual one shows its error even when the
            // service is gone, and holds it back only when a newer check has taken over.
            if (isManual) {
                JVProgressHUD::hideHUDForKeyWindow();
                // The newer check speaks for the device.
                if (!self || !self->m_superseded)
                    JXProgressUtils::showError(error);
            }
            if (self) {
                self->m_waiting = false;
                self->end();
            }
        });
}

// The default lets each device through. An override that returns false ends the check before the
// indicator appears or a request is sent.
bool JVOTAGeneralService::deviceIsSupportOTA(const std::shared_ptr<JarvoSmartDevice>&, bool)
{
    return true;
}

std::shared_ptr<JVOTAGeneralController> JVOTAGeneralService::OTAControllerWithUpgradeModels(
    const std::vector<JarvoSmartFirmwareUpgradeModel>& models, bool isUpgradeForce, bool isUpgradingControl,
    const std::shared_ptr<JarvoSmartDevice>& device)
{
    auto screen = std::make_shared<JVOTAGeneralController>(m_theme);
    screen->setUpgradeModels(models);
    screen->setIsUpgradeForce(isUpgradeForce);
    screen->setIsUpgradingControl(isUpgradingControl);
    screen->setDevice(device);
    return screen;
}

void JVOTAGeneralService::handleList(const std::vector<JarvoSmartFirmwareUpgradeModel>& list)
{
    // Cleared before the result is shown, so an alert on screen no longer counts as waiting. The
    // type must be worked out before handleUpgradeType, which branches on it.
    m_waiting = false;
    m_upgradeModels = list;
    m_type = JVOTAUpgradeType::of(list);
    handleUpgradeType();
    end();
}

void JVOTAGeneralService::handleUpgradeType()
{
    // A manual check goes straight to the upgrade screen for any type but Nothing, without asking
    // whether the device is reachable.
    if (m_isManual) {
        if (m_type == JVOTAUpgradeType::Nothing)
            showNoNewVersionAlert();
        else
            showOTAViewController();
        return;
    }
    // A device without a model counts as unreachable.
    auto model = m_device ? m_device->deviceModel() : nullptr;
    bool reachable = model && isReachable(*model);
    switch (JVOTAUpgradeType::automaticAction(m_upgradeModels, reachable)) {
    case JVOTAUpgradeType::Action::OfferAlert:
        showUpgradeAlert();
        break;
    case JVOTAUpgradeType::Action::UpgradeScreen:
        showOTAViewController();
        break;
    case JVOTAUpgradeType::Action::None:
        break;
    }
}

void JVOTAGeneralService::showUpgradeAlert()
{
    // The service holds the alert, so a shared capture in the handler could keep the two alive
    // through each other.
    std::weak_ptr<JVOTAGeneralService> weak = shared_from_this();
    m_alertView = JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("firmware_has_upgrade_title"), JVOTAUpgradeType::offerMessage(m_upgradeModels), nullptr,
        JVAlertViewStyle::Alert, { jv_localized("firmware_upgrade_now") }, jv_localized("cancel"),
        [weak](const JVAlertView::Ptr&, long index) {
            auto self = weak.lock();
            if (!self)
                return;
            // Index 1 is the upgrade button. Any other index turns the offer down, which has a
            // consequence only for a Forced type.
            if (index == 1) {
                self->showOTAViewController();
            } else if (self->m_type == JVOTAUpgradeType::Forced) {
                // A forced upgrade turned down: the user leaves the device.
                if (auto top = JV_TopViewController())
                    if (auto nav = top->navigationController())
                        nav->popToRootViewControllerAnimated(true);
            }
        });
}

void JVOTAGeneralService::showOTAViewController()
{
    // Looked up again by id, since a tap in the alert can come long after the check filled
    // m_device.
    auto device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    auto screen = OTAControllerWithUpgradeModels(m_upgradeModels, JVOTAUpgradeType::hasForceUpgrade(m_upgradeModels),
        JVOTAUpgradeType::deviceControlType(m_upgradeModels), device);
    auto top = JV_TopViewController();
    // If the top controller has no navigation of its own, it may itself be the navigation
    // controller, hence the cast. With neither, nothing is pushed.
    auto nav = top ? (top->navigationController() ? top->navigationController()
                                                  : std::dynamic_pointer_cast<UINavigationController>(top))
                   : nullptr;
    if (screen && nav)
        nav->pushViewController(screen, true);
}

void JVOTAGeneralService::showNoNewVersionAlert()
{
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("update_no_new_version"), JVOTAUpgradeType::noNewVersionMessage(m_upgradeModels), nullptr,
        JVAlertViewStyle::Alert, {}, jv_localized("Confirm"), nullptr);
}

void JVOTAGeneralService::deviceFirmwareUpgradeSuccess_type(JarvoSmartDevice&, std::int64_t)
{
    // The offer is out of date once an upgrade has succeeded, whatever its type.
    if (m_alertView)
        m_alertView->dismiss();
}

// Marks the end of the check, not of the upgrade: the alert or screen it opened may still be
// showing. The handler may release the owner's reference to this service; in the request callbacks
// the locked self keeps the object alive until this returns.
void JVOTAGeneralService::end()
{
    if (auto finished = std::move(m_finished)) {
        // A moved-from std::function has an unspecified state, so it is emptied explicitly. Doing
        // so before the call also preserves a handler that the finished one might install.
        m_finished = nullptr;
        finished();
    }
}
