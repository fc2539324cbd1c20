/*
 * Ties the camera features to the app's routes, login notifies, MQTT rings and foreground changes.
 * The framework's request for services or routes runs start(), which hooks up the observers once;
 * from then on events arrive through them and through handleRouteWithScheme. A ring from a message
 * or from the video call route ends in one of two call screens, the overlay held strongly by the
 * module and the full-screen one only weakly. Two one-shot timers carry state between events: one
 * ends an unanswered full-screen ring, the other marks the sockets for a reset at the next return
 * to the foreground.
 */
#include "features/camera/module/JVCameraPanelModuleImpl.h"

#include "features/camera/module/JVCameraPanelProtocolImpl.h"
#include "features/camera/module/JVCameraTopNavigation.h"
#include "features/camera/module/doorbell/JVCameraCallView.h"
#include "features/camera/module/doorbell/JVDoorbellMessages.h"
#include "features/camera/module/doorbell/JarvoSmartCameraCallViewController.h"
#include "features/camera/module/media/JVMessageMediaPlayerViewController.h"
#include "features/camera/module/responder/JarvoSmartCameraPanelResponder.h"
#include "features/camera/module/routes/JVCameraRouteParams.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/camera/panel/JVCameraPageSetters.h"
#include "features/panel/JVPanelMediator.h"
#include "features/panel/JVPanelProtocol.h"
#include "foundation/log/JVLogger.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraFactory.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraPanelModuleImpl);
// Both kinds of sign-in share one handler and both kinds of sign-out another. These four names are
// the ones registRespondsNotifies hands to the framework, so the two lists have to be changed
// together.
JV_REGISTER_SELECTOR(JVCameraPanelModuleImpl, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
    &JVCameraPanelModuleImpl::userDidLogin);
JV_REGISTER_SELECTOR(JVCameraPanelModuleImpl, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess,
    &JVCameraPanelModuleImpl::userDidLogin);
JV_REGISTER_SELECTOR(JVCameraPanelModuleImpl, JVModuleLoginNotifyProtocol::kUserDidLogOut,
    &JVCameraPanelModuleImpl::userDidLogout);
JV_REGISTER_SELECTOR(JVCameraPanelModuleImpl, JVModuleLoginNotifyProtocol::kUserDidForcedLogOut,
    &JVCameraPanelModuleImpl::userDidLogout);

namespace {

constexpr const char* kClearCacheNotification = "kNotificationClearCache";

} // namespace

JVCameraPanelModuleImpl::~JVCameraPanelModuleImpl()
{
    // The observers were added under this object, so they are removed under it as well. The timers
    // are stopped for the same reason: neither should stay scheduled for a module that is gone.
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (m_acTimeOut)
        m_acTimeOut->invalidate();
    if (m_resetTimer)
        m_resetTimer->invalidate();
}

// Returns a reference to one function shared by the whole process, so assigning to the result
// replaces the reset for every later call.
std::function<void()>& JVCameraPanelModuleImpl::socketResetter()
{
    static std::function<void()> reset = [] { JarvoSmartCameraFactory::resetSocket(); };
    return reset;
}

std::string JVCameraPanelModuleImpl::analyticsIdOf(const std::string& event)
{
    if (event == "ipc_buy_now")
        return JV_EVENT_10000286;
    if (event == "error")
        return JV_EVENT_CAMERA_FUNCTION_ERROR;
    // A name without an id of its own passes through unchanged, so new kit events still reach
    // analytics under their plain name.
    return event;
}

std::optional<std::vector<JVModuleServiceInfo>> JVCameraPanelModuleImpl::registModuleServices()
{
    start();
    std::vector<JVModuleServiceInfo> services;
    // If no service info can be made, the answer is an empty list, not a missing one.
    if (auto info = JVModuleServiceInfoMake(JVCameraProtocol::kProtocolName, JVCameraPanelProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}

std::optional<std::vector<std::string>> JVCameraPanelModuleImpl::registModuleRoutes()
{
    // Repeated here so that listening begins whichever list is asked for first; the second call
    // returns at once on m_started.
    start();
    return std::vector<std::string> { JV_URL_CAMERAPANEL_VIDEOCALL, JV_URL_CAMERAPANEL_JV_MULTI_CAMERA_PANEL,
        JV_URL_CAMERAPANEL_MSG_MEDIA_PLAY };
}

std::optional<std::vector<std::string>> JVCameraPanelModuleImpl::registRespondsNotifies()
{
    return std::vector<std::string> { JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
        JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess, JVModuleLoginNotifyProtocol::kUserDidLogOut,
        JVModuleLoginNotifyProtocol::kUserDidForcedLogOut };
}

void JVCameraPanelModuleImpl::start()
{
    if (m_started)
        return;
    m_started = true;
    JarvoSmartCameraPanelResponder::install();
    auto& center = NSNotificationCenter::defaultCenter();
    // The module must already be owned by a shared pointer here, so start() cannot be called from
    // a constructor. The callbacks hold it weakly and do nothing once it is gone.
    auto self = sharedFromThis<JVCameraPanelModuleImpl>();
    std::weak_ptr<JVCameraPanelModuleImpl> weak = self;
    center.addObserver(self, UIApplicationWillEnterForegroundNotification, [weak](const NSNotification&) {
        if (auto module = weak.lock())
            module->applicationWillEnterForeground();
    });
    center.addObserver(self, UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        if (auto module = weak.lock())
            module->applicationDidEnterBackground();
    });
    center.addObserver(self, kNotificationMQTTMessageNotification, [weak](const NSNotification& n) {
        if (auto module = weak.lock())
            module->mqttMessage(JVNotificationPayload::valueOf(n));
    });
    // Captures nothing, because the caches belong to the shared service and not to the module.
    center.addObserver(self, kClearCacheNotification,
        [](const NSNotification&) { JarvoSmartCameraService::sharedService().clearCaches(); });
    // The kit reports from any thread; the lookup and hand-over touch no
    // state of the module.
    JarvoSmartCameraService::sharedService().setLogCallback([](const std::string& event, const Value& info) {
        // Looked up anew for each event: without the service the event is dropped, and a service
        // that appears later gets the events from then on.
        if (auto apm = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
                JVPanelMediator::sharedInstance().serviceOf("JarvoSmartAPMEventProtocol")))
            apm->event(analyticsIdOf(event), info);
    });
}

void JVCameraPanelModuleImpl::userDidLogin()
{
    JarvoSmartCameraPanelResponder::sharedResponder()->loadCloudServerDomain();
}

void JVCameraPanelModuleImpl::userDidLogout()
{
    JarvoSmartCameraPanelResponder::sharedResponder()->userDidLogout();
    // No call outlives its account: a taken one hangs up, a ringing one is
    // refused, before the window's new root can strand the screen.
    if (auto screen = acCallView())
        screen->endCall();
    m_acCallView.reset();
    // Checked afresh after the call has ended, because the screen's callback clears this same
    // timer. Stopping it keeps the old account's ring from timing out a screen shown later.
    if (m_acTimeOut) {
        m_acTimeOut->invalidate();
        m_acTimeOut.reset();
    }
}

std::optional<bool> JVCameraPanelModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    auto user = JarvoSmartUser::sharedInstance();
    // Comes before the host is looked at, so while signed out even an unknown host is answered NO.
    if (!user || !user->isLogin())
        return false;
    if (host == JV_URL_CAMERAPANEL_VIDEOCALL)
        return handleVideoCall(params);
    if (host == JV_URL_CAMERAPANEL_JV_MULTI_CAMERA_PANEL)
        return handleMultiCameraPanel(params);
    if (host == JV_URL_CAMERAPANEL_MSG_MEDIA_PLAY)
        return handleMsgMediaPlay(params);
    return true;
}

bool JVCameraPanelModuleImpl::handleVideoCall(const Value& params)
{
    auto call = JVCameraRouteParams::videoCall(params);
    if (!call)
        return false;
    // The addition is capped: a time within 25 s of the largest 64-bit value becomes that value
    // instead of overflowing. An ordinary time of 1000 gives an end of 1025.
    ac_showCallViewWithDeviceId_outTime(call->devId,
        call->time > INT64_MAX - JVDoorbellMessages::kRingSeconds ? INT64_MAX : call->time + JVDoorbellMessages::kRingSeconds);
    // YES means the parameters were good. The call may still not appear, since the method above
    // ignores a ring that is over or that comes during a call.
    return true;
}

bool JVCameraPanelModuleImpl::handleMultiCameraPanel(const Value& params)
{
    auto homeId = JVCameraRouteParams::multiCameraHomeId(params);
    if (!homeId)
        return false;
    // Created by name through the registry, so this code needs no header of the grid; an app
    // without that class gets null here.
    auto grid = ClassRegistry::shared().createAs<UIViewController>("JVMultiCameraViewController");
    if (!grid) {
        // Saying YES would tell the caller a grid opened.
        JVLOG(2, "Camera", "the multi-camera grid is not built into this app");
        return false;
    }
    // The home is set before the grid is put on a navigation controller and presented, so it is
    // known by the time the page appears.
    if (auto setters = std::dynamic_pointer_cast<JVCameraPageSetters>(grid))
        setters->setHomeId(*homeId);
    auto top = JV_TopViewController();
    auto tabs = top ? top->tabBarController() : nullptr;
    if (!tabs)
        return true;
    auto nav = std::make_shared<JVNavigationController>();
    nav->pushViewController(grid, false);
    nav->setModalPresentationStyle(UIModalPresentationStyle::OverCurrentContext);
    tabs->presentViewController(nav, true);
    return true;
}

bool JVCameraPanelModuleImpl::handleMsgMediaPlay(const Value& params)
{
    auto media = JVCameraRouteParams::mediaPlay(params);
    if (!media)
        return false;
    // The parameters are checked first and the navigation controller second; failing either
    // answers NO and no viewer is made.
    auto nav = jv_cameraTopNavigation();
    if (!nav)
        return false;
    // The viewer takes a list of media addresses; a route carries one, so the list has a single
    // entry.
    auto viewer = std::make_shared<JVMessageMediaPlayerViewController>(long(media->type),
        std::vector<std::string> { media->mediaUrl }, media->msgId, media->msgTitle, media->msgTime);
    viewer->setDevId(media->devId);
    // The route says whether to show the button and the viewer whether to hide it, hence the
    // negation.
    viewer->setHideDeleteBtn(!media->showDelete);
    nav->pushViewController(viewer, true);
    return true;
}

void JVCameraPanelModuleImpl::mqttMessage(const Value& payload)
{
    auto app = UIApplication::sharedApplication();
    // A ring that comes while the app is not active is dropped here, not kept for later.
    if (!app || app->applicationState() != UIApplicationState::Active)
        return;
    auto ring = JVDoorbellMessages::ringOf(payload);
    if (!ring)
        return;
    // The overlay gets no end time and starts no timer; the full-screen call gets the ring's end
    // as seconds since 1970.
    if (ring->kind == JVDoorbellMessages::Ring::Kind::Overlay)
        showCallViewWithDeviceId(ring->devId);
    else
        ac_showCallViewWithDeviceId_outTime(ring->devId, ring->outTime);
}

bool JVCameraPanelModuleImpl::hasPanelPage()
{
    auto nav = jv_cameraTopNavigation();
    if (!nav)
        return false;
    // The whole stack is searched, so a panel covered by another page still counts, as do
    // subclasses of the two panel classes.
    for (const auto& screen : nav->viewControllers())
        if (screen && (screen->isKindOfClass("JVBasePanelViewController") || screen->isKindOfClass(JVBaseCameraViewController::kClassName)))
            return true;
    return false;
}

void JVCameraPanelModuleImpl::showCallViewWithDeviceId(const std::string& devId)
{
    auto call = acCallView();
    // The overlay gives way to an overlay already up, to a full-screen call in progress and to an
    // open panel.
    if (m_callView || (call && call->isInCall()) || hasPanelPage())
        return;
    auto window = UIWindow::keyWindow();
    CGRect frame = window ? window->frame() : CGRect {};
    // The module owns the view and the view is given this callback; a strong capture could make
    // the two keep each other alive.
    std::weak_ptr<JVCameraPanelModuleImpl> weak = sharedFromThis<JVCameraPanelModuleImpl>();
    m_callView = std::make_shared<JVCameraCallView>(frame, devId, [weak, devId](bool accepted) {
        auto self = weak.lock();
        if (!self)
            return;
        if (accepted) {
            auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
            auto model = device ? device->deviceModel() : nullptr;
            // The panel opens only when both the panel service and the device's model are found.
            // The overlay is taken down below in either case, and also when the ring is refused.
            if (auto panels = JVPanelMediator::serviceOfProtocol<JVPanelProtocol>(); panels && model)
                panels->gotoPanelViewControllerWithDevice(model, nullptr, Value(), Value::dict({ { "type", "doorbell" } }));
        }
        self->removeCallView();
    });
    m_callView->show();
}

void JVCameraPanelModuleImpl::removeCallView()
{
    if (m_callView)
        m_callView->removeFromSuperview();
    // Clearing the pointer is what lets the next ring through: showCallViewWithDeviceId returns
    // early for as long as it is set.
    m_callView.reset();
}

void JVCameraPanelModuleImpl::ac_showCallViewWithDeviceId_outTime(const std::string& devId, std::int64_t outTime)
{
    auto current = acCallView();
    if (current && current->isInCall())
        return;
    // Whole seconds left, with the fraction cut off: an end of 1025 at 1000.4 leaves 24.6, so the
    // timer runs 24 s. With 0.9 s left the result is 0 and the ring is ignored, as is one whose
    // end has passed.
    double delay = std::trunc(double(outTime) - NSDate::now().timeIntervalSince1970());
    if (delay < 1)
        return;
    // The earlier ring's timer must go first, or it would fire into acCallTimeOut and end the new
    // ring too soon.
    if (m_acTimeOut)
        m_acTimeOut->invalidate();
    std::weak_ptr<JVCameraPanelModuleImpl> weak = sharedFromThis<JVCameraPanelModuleImpl>();
    m_acTimeOut = NSTimer::scheduledTimer(delay, false, [weak] {
        if (auto self = weak.lock())
            self->acCallTimeOut();
    });
    auto screen = std::make_shared<JarvoSmartCameraCallViewController>(devId, [weak](bool) {
        // Taken or refused: the ring's time-out no longer applies.
        if (auto self = weak.lock(); self && self->m_acTimeOut) {
            self->m_acTimeOut->invalidate();
            self->m_acTimeOut.reset();
        }
    });
    screen->show();
    // Held weakly: the module does not keep the screen alive, and acCallView() gives null once the
    // screen is gone.
    m_acCallView = screen;
}

void JVCameraPanelModuleImpl::acCallTimeOut()
{
    // The timer has fired and is of no more use; the screen is told only if it still exists.
    m_acTimeOut.reset();
    if (auto screen = acCallView())
        screen->ringTimedOut();
}

void JVCameraPanelModuleImpl::applicationDidEnterBackground()
{
    // Replaces a timer still waiting, so at most one is pending.
    if (m_resetTimer)
        m_resetTimer->invalidate();
    std::weak_ptr<JVCameraPanelModuleImpl> weak = sharedFromThis<JVCameraPanelModuleImpl>();
    // The timer only sets a flag; the reset itself waits for the return. After 12 s away the timer
    // is cancelled unfired and the sockets stay; after 40 s it has fired at 30 and they are reset.
    m_resetTimer = NSTimer::scheduledTimer(kSocketResetAfter, false, [weak] {
        if (auto self = weak.lock())
            self->m_needResetSocket = true;
    });
}

void JVCameraPanelModuleImpl::applicationWillEnterForeground()
{
    if (m_resetTimer) {
        m_resetTimer->invalidate();
        m_resetTimer.reset();
    }
    if (m_needResetSocket) {
        // Cleared before the reset runs, so one long absence causes one reset. An empty function
        // in socketResetter() means nothing is called, yet the flag is still used up.
        m_needResetSocket = false;
        if (auto& reset = socketResetter())
            reset();
    }
    // Posted after the reset, so observers that start a camera on this notification do so with the
    // reset already requested.
    NSNotificationCenter::defaultCenter().post(JarvoSmartCameraCouldStartNotification);
}
