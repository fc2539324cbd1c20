/*
 * Ties a camera page to its device and to the way the phone is held. Appearing registers the
 * device observers anew, makes sure the orientation observer exists and checks the camera's P2P
 * type. Removal and shared-list events end in exitPanelViewController; a turn runs from turnTo
 * through a notification to applicationDidChangeStatusBarOrientation, which sets m_portrait and
 * calls a layout hook. m_removalTokens is a subset of m_deviceTokens, so the two lists must change
 * together.
 */
#include "features/camera/panel/JVBaseCameraViewController.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/UIViewControllerJVHelpers.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVBaseCameraViewController);

JVBaseCameraViewController::JVBaseCameraViewController() = default;

JVBaseCameraViewController::~JVBaseCameraViewController()
{
    auto& center = NSNotificationCenter::defaultCenter();
    for (auto token : m_deviceTokens)
        center.removeObserver(token);
    if (m_orientationToken)
        center.removeObserver(*m_orientationToken);
}

void JVBaseCameraViewController::setDevId(const std::string& devId)
{
    // The cached device belongs to the old id, so a changed id drops it and smartDevice() looks it
    // up again.
    if (devId != m_devId)
        m_smartDevice.reset();
    m_devId = devId;
}

std::shared_ptr<JarvoSmartDevice> JVBaseCameraViewController::smartDevice()
{
    // A failed lookup stays null and is tried again on the next call.
    if (!m_smartDevice && !m_devId.empty())
        m_smartDevice = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    return m_smartDevice;
}

void JVBaseCameraViewController::setStatusBarStyle(long style)
{
    JXBaseViewController::setStatusBarStyle(UIStatusBarStyle(style));
}

void JVBaseCameraViewController::addDeviceNotifications()
{
    // Registering twice would overwrite the token lists and leave the first observers with no
    // token to remove them by.
    if (!m_deviceTokens.empty())
        return;
    auto& center = NSNotificationCenter::defaultCenter();
    // Needs a page already owned by a shared_ptr, so this can't run in the constructor. The
    // handlers capture only the weak copy.
    auto self = sharedFromThis<JVBaseCameraViewController>();
    std::weak_ptr<JVBaseCameraViewController> weak = self;
    auto removed = [weak](const NSNotification& n) {
        if (auto page = weak.lock())
            page->deviceDidRemoved(JVNotificationPayload::valueOf(n));
    };
    auto gateway = center.addObserver(self, kNotificationGatewayRemoved, removed);
    auto group = center.addObserver(self, kNotificationGroupRemoved, removed);
    auto shared = center.addObserver(self, kNotificationSharedListUpdate, [weak](const NSNotification&) {
        if (auto page = weak.lock())
            page->sharedListUpdate();
    });
    auto info = center.addObserver(self, "kNotificationGroupInfoUpdate", [weak](const NSNotification&) {
        if (auto page = weak.lock())
            page->jsDeviceChange();
    });
    // The group-info token is left out, so removeObserverForDeviceRemove takes three of the four
    // observers and that one stays.
    m_removalTokens = { gateway, group, shared };
    m_deviceTokens = { gateway, group, shared, info };
}

void JVBaseCameraViewController::removeDeviceNotifications()
{
    auto& center = NSNotificationCenter::defaultCenter();
    for (auto token : m_deviceTokens)
        center.removeObserver(token);
    m_deviceTokens.clear();
    m_removalTokens.clear();
}

void JVBaseCameraViewController::removeObserverForDeviceRemove()
{
    auto& center = NSNotificationCenter::defaultCenter();
    for (auto token : m_removalTokens) {
        center.removeObserver(token);
        std::erase(m_deviceTokens, token);
    }
    m_removalTokens.clear();
}

void JVBaseCameraViewController::exitPanelViewController()
{
    jv_goBackToFirstPage(*this, false);
}

void JVBaseCameraViewController::fullscreenAction()
{
    // This only asks for the turn; m_portrait changes when the orientation notification is
    // handled.
    if (m_portrait)
        landscapAction();
    else
        portraitAction();
}

namespace {

// The phone turns when told the device's orientation; the interface's turn
// is what the pages hear.
void turnTo(long orientation)
{
    auto device = UIDevice::currentDevice();
    // Clearing to 0 first makes the next call a real change even when the device already holds the
    // wanted orientation.
    device->setOrientation(0);
    device->setOrientation(orientation);
    NSNotificationCenter::defaultCenter().post(kJVStatusBarOrientationNotification);
}

} // namespace

// Device orientation 3 is UIKit's landscape-left, which pairs with the interface's LandscapeRight,
// the side jv_preferredOrientationForWindowRotation names.
void JVBaseCameraViewController::landscapAction() { turnTo(3); }

void JVBaseCameraViewController::portraitAction() { turnTo(1); }

unsigned JVBaseCameraViewController::supportedInterfaceOrientations() const
{
    return UIInterfaceOrientationMaskAllButUpsideDown;
}

UIInterfaceOrientation JVBaseCameraViewController::jv_preferredOrientationForWindowRotation() const
{
    return m_portrait ? UIInterfaceOrientation::Portrait : UIInterfaceOrientation::LandscapeRight;
}

void JVBaseCameraViewController::applicationDidChangeStatusBarOrientation()
{
    auto orientation = UIDevice::currentDevice()->interfaceOrientation();
    // Whatever is not one of the two landscapes counts as portrait, upside down included. The flag
    // is set before the hook runs, so a layout can rely on isPortrait().
    m_portrait = orientation != UIInterfaceOrientation::LandscapeRight && orientation != UIInterfaceOrientation::LandscapeLeft;
    if (m_portrait)
        layoutForPortrait();
    else
        layoutForLandscap();
}

void JVBaseCameraViewController::observeOrientation()
{
    // Runs on each appearance; a second registration would overwrite the token and leave the first
    // observer in place.
    if (m_orientationToken)
        return;
    std::weak_ptr<JVBaseCameraViewController> weak = sharedFromThis<JVBaseCameraViewController>();
    m_orientationToken = NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<JVBaseCameraViewController>(),
        kJVStatusBarOrientationNotification, [weak](const NSNotification&) {
            if (auto page = weak.lock())
                page->applicationDidChangeStatusBarOrientation();
        });
}

void JVBaseCameraViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    m_hasDisappeared = false;
}

void JVBaseCameraViewController::viewDidAppear(bool animated)
{
    JXBaseViewController::viewDidAppear(animated);
    // Removing first matters after removeObserverForDeviceRemove: the leftover group-info token
    // would make addDeviceNotifications return early, and the removal observers would not come
    // back.
    removeDeviceNotifications();
    addDeviceNotifications();
    observeOrientation();
    checkTransport();
}

void JVBaseCameraViewController::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    m_hasDisappeared = true;
}

void JVBaseCameraViewController::jv_naviWillPushViewController(const std::shared_ptr<UIViewController>& pushed)
{
    // Under a page that is not a camera page this one goes on listening for removals. The
    // orientation observer goes on any push, and viewDidAppear restores it.
    if (pushed && pushed->isKindOfClass(kClassName))
        removeDeviceNotifications();
    if (m_orientationToken) {
        NSNotificationCenter::defaultCenter().removeObserver(*m_orientationToken);
        m_orientationToken.reset();
    }
}

void JVBaseCameraViewController::checkTransport()
{
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    // A missing device or model passes like any type other than 1, so a camera not yet in the
    // cache is not refused.
    if (!model || jv_int(model->skills()["p2pType"]) != 1)
        return;
    if (ClassRegistry::shared().hasClass(kSecondTransportClass))
        return;
    refuseUnsupportedTransport();
}

void JVBaseCameraViewController::refuseUnsupportedTransport()
{
    // checkTransport runs on each appearance, so the flag keeps a second alert from stacking on
    // the first.
    if (m_transportAlertShown)
        return;
    m_transportAlertShown = true;
    std::weak_ptr<JVBaseCameraViewController> weak = sharedFromThis<JVBaseCameraViewController>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_tutk_not_support"), "", nullptr, JVAlertViewStyle::Alert, {}, jv_localized("jv_alert_confirm"),
        [weak](const JVAlertView::Ptr&, long) {
            auto page = weak.lock();
            if (!page)
                return;
            page->m_transportAlertShown = false;
            if (auto nav = page->navigationController())
                nav->popViewControllerAnimated(true);
        });
}

void JVBaseCameraViewController::deviceDidRemoved(const Value& payload)
{
    const Value& gwId = payload["gwId"];
    // An empty m_gwId never matches, so a page given no gateway id stays open whatever the payload
    // says.
    if (gwId.isString() && !m_gwId.empty() && gwId.stringValue() == m_gwId)
        exitPanelViewController();
}

void JVBaseCameraViewController::sharedListUpdate()
{
    std::string devId;
    if (auto device = smartDevice())
        if (auto model = device->deviceModel())
            devId = model->devId();
    if (devId.empty())
        devId = m_devId;
    std::int64_t homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    // When the current home is not found the device counts as gone, just as when neither list
    // holds it.
    if (auto home = JarvoSmartHome::homeWithHomeId(homeId)) {
        auto has = [&](const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& list) {
            return std::any_of(list.begin(), list.end(), [&](const auto& d) { return d && d->devId() == devId; });
        };
        if (has(home->sharedDeviceList()) || has(home->deviceList()))
            return;
    }
    // The observers go before the alert and the exit, so another list update can't raise a second
    // alert while the page leaves. The alert has no handler: leaving does not wait for its button.
    removeObserverForDeviceRemove();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("device_has_unbinded"), "", nullptr, JVAlertViewStyle::Alert, {}, jv_localized("jv_alert_confirm"),
        nullptr);
    exitPanelViewController();
}
