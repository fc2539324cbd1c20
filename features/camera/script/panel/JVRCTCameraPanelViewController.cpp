/*
 * Ties the life of a script panel to its camera link. Loading publishes the camera and this screen
 * in the shared context before the base class does its own loading; appearing and disappearing
 * then add and remove the observers of app state. Going to the background and an audio
 * interruption share one path, which starts a disconnect timer, and coming back cancels it.
 * Destroying the screen stops the video and closes the link.
 */
#include "features/camera/script/panel/JVRCTCameraPanelViewController.h"

#include "features/camera/script/panel/JVRCTCameraPanelContext.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "platform/audio/JVAudioInterruption.h"
#include "features/panel/JVOTAGeneralProtocol.h"
#include "features/panel/JVPanelMediator.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVRCTCameraPanelViewController);

JVRCTCameraPanelViewController::~JVRCTCameraPanelViewController()
{
    // This works on m_camera directly rather than through camera(), so closing a panel that never
    // used its camera does not create one.
    stopPreview();
    m_camera.reset();
    if (m_disconnectTimer)
        m_disconnectTimer->invalidate();
    // Observers are registered under a small token object instead of the screen, and removing by
    // that token drops all of them at once.
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

// The device model's id comes first, then the screen's own devId(). With both empty the result is
// null and nothing is stored, so a later call tries again once an id is known.
const std::shared_ptr<JarvoSmartCamera>& JVRCTCameraPanelViewController::camera()
{
    if (!m_camera) {
        std::string id = device() ? device()->devId() : devId();
        if (!id.empty())
            m_camera = JarvoSmartCamera::initWithDeviceId(id);
    }
    return m_camera;
}

void JVRCTCameraPanelViewController::viewDidLoad()
{
    // The camera is in the context before the bundle's first script turn.
    auto& context = JVRCTCameraPanelContext::sharedInstance();
    // The context outlives each panel, so a landscape flag left by an earlier one would otherwise
    // turn this screen on opening.
    context.setIsLandscape(false);
    context.setCamera(camera());
    context.setRootVC(sharedFromThis<UIViewController>());
    JVRCTPanelViewController::viewDidLoad();
    m_isFirstLoad = true;
    setJv_topBarPopGestureType(*this, 0);
    view()->setBackgroundColor(JV_HexColor(0xFF5500));
    if (auto root = rootView())
        root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

void JVRCTCameraPanelViewController::viewWillAppear(bool animated)
{
    JVRCTPanelViewController::viewWillAppear(animated);
    // The idle timer belongs to the whole app, so viewWillDisappear has to turn it back on or the
    // device would stay awake on other screens.
    UIApplication::sharedApplication()->setIdleTimerDisabled(true);
}

void JVRCTCameraPanelViewController::viewDidAppear(bool animated)
{
    JVRCTPanelViewController::viewDidAppear(animated);
    addNotifications();
    // The navigation controller is shared with other screens, so the swipe-back switched off here
    // is restored in viewDidDisappear.
    if (auto nav = navigationController())
        if (auto pop = nav->interactivePopGestureRecognizer())
            pop->setEnabled(false);
    NSNotificationCenter::defaultCenter().postOnMain(kNotificationEnterCameraPreviewView);
    // The first appearance sends no event, as the bundle has only just started. Later ones answer
    // the "enterBackgroundEvent" that viewDidDisappear sent.
    if (m_isFirstLoad)
        m_isFirstLoad = false;
    else
        sendAppEvent("enterForegroundEvent");
    // The flag is cleared once reported, so one visit to a web page gives one event and not one at
    // every later appearance.
    if (auto context = panelContext(); context && context->isInHybrid()) {
        sendAppEvent("backFromActivityBrowser");
        context->setIsInHybrid(false);
    }
    checkTransport();
    keepOnlyThisCameraPanel();
}

void JVRCTCameraPanelViewController::viewWillDisappear(bool animated)
{
    JVRCTPanelViewController::viewWillDisappear(animated);
    UIApplication::sharedApplication()->setIdleTimerDisabled(false);
}

void JVRCTCameraPanelViewController::viewDidDisappear(bool animated)
{
    JVRCTPanelViewController::viewDidDisappear(animated);
    // From here on changes of app state no longer reach this screen; it is told of them again
    // after its next viewDidAppear.
    removeNotificaitons();
    if (auto nav = navigationController())
        if (auto pop = nav->interactivePopGestureRecognizer())
            pop->setEnabled(true);
    sendAppEvent("enterBackgroundEvent");
}

void JVRCTCameraPanelViewController::addNotifications()
{
    // Guards against a second registration when the screen appears twice without disappearing,
    // which would deliver each notification twice.
    if (m_observing)
        return;
    m_observing = true;
    auto& center = NSNotificationCenter::defaultCenter();
    auto weak = weakFromThis<JVRCTCameraPanelViewController>();
    center.addObserver(m_observerOwner, UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->didEnterBackground();
    });
    center.addObserver(m_observerOwner, UIApplicationWillEnterForegroundNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->willEnterForeground();
    });
    // The type is optional: a notification without a readable one is ignored rather than taken for
    // a begin or an end.
    center.addObserver(m_observerOwner, kJVAudioSessionInterruptionNotificationName, [weak](const NSNotification& note) {
        auto type = jv_audioInterruptionType(note.userInfo);
        if (auto self = weak.lock(); self && type)
            self->handleInterruption(*type);
    });
}

void JVRCTCameraPanelViewController::removeNotificaitons()
{
    m_observing = false;
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

void JVRCTCameraPanelViewController::didEnterBackground()
{
    // A running timer is replaced, so the wait counts from the latest call. An interruption at 0 s
    // followed by the background at 10 s disconnects at 25 s, not at 15 s.
    if (m_disconnectTimer)
        m_disconnectTimer->invalidate();
    auto weak = weakFromThis<JVRCTCameraPanelViewController>();
    m_disconnectTimer = NSTimer::scheduledTimer(kBackgroundDisconnectSeconds, false, [weak] {
        if (auto self = weak.lock())
            self->disConnectInBackground();
    });
    sendAppEvent("enterBackgroundEvent");
}

void JVRCTCameraPanelViewController::willEnterForeground()
{
    // If the timer has already fired there is nothing to cancel and the link is down. This method
    // does not reconnect; it only sends the bundle its foreground event.
    if (m_disconnectTimer) {
        m_disconnectTimer->invalidate();
        m_disconnectTimer.reset();
    }
    sendAppEvent("enterForegroundEvent");
}

// Values other than 0 and 1 are ignored. An interruption that lasts the full wait therefore
// disconnects the camera just as the background does.
void JVRCTCameraPanelViewController::handleInterruption(std::int64_t type)
{
    if (type == 1)
        didEnterBackground();
    else if (type == 0)
        willEnterForeground();
}

void JVRCTCameraPanelViewController::disConnectInBackground()
{
    // The finished timer is dropped first, so disconnectPending() is false from here on.
    m_disconnectTimer.reset();
    if (m_camera)
        m_camera->disConnect();
}

void JVRCTCameraPanelViewController::stopPreview()
{
    if (!m_camera)
        return;
    // Live video and SD playback are both stopped, whichever was running, before the link they use
    // is closed.
    m_camera->stopPreview();
    m_camera->stopPlayback();
    m_camera->disConnect();
}

void JVRCTCameraPanelViewController::upgradeFirmwareCheckAuto()
{
    auto model = device();
    if (!model || model->isShare() || !model->isOnline())
        return;
    std::shared_ptr<JVOTAGeneralProtocol> ota;
    try {
        // The lookup may throw; that is treated like a missing service, and the upgrade check is
        // skipped without disturbing the panel.
        ota = JVPanelMediator::serviceOfProtocol<JVOTAGeneralProtocol>();
    } catch (const std::exception&) {
        return;
    }
    if (!ota)
        return;
    // The upgrade service is given the reverse of the panel's theme: theme 0 is passed as 1, and
    // any other value as 0.
    long theme = JarvoSmartCameraSettingManager::sharedManager()->panelThemeForDevice(*model) == 0 ? 1 : 0;
    ota->checkFirmwareUpgrade(model, false, theme);
}

// Only a push of another camera panel resets the flag, so that panel opens in portrait; pushing
// any other kind of screen leaves the orientation alone.
void JVRCTCameraPanelViewController::jv_naviWillPushViewController(const std::shared_ptr<UIViewController>& pushed)
{
    if (pushed && pushed->isKindOfClass(kClassName))
        JVRCTCameraPanelContext::sharedInstance().setIsLandscape(false);
}

// The flag is read at each query, so a change made through the context takes effect the next time
// the platform asks.
unsigned JVRCTCameraPanelViewController::supportedInterfaceOrientations() const
{
    return JVRCTCameraPanelContext::sharedInstance().isLandscape() ? UIInterfaceOrientationMaskLandscapeRight
                                                                   : UIInterfaceOrientationMaskPortrait;
}

// Events go to whichever panel context is current, and are dropped when there is none.
void JVRCTCameraPanelViewController::sendAppEvent(const char* name)
{
    if (auto context = JVRCTPanelContext::currentPanelContext())
        context->eventDispatcher(name);
}

void JVRCTCameraPanelViewController::checkTransport()
{
    auto model = device();
    // The alert is shown only when the type is 1 and the class for that transport is not
    // registered. Looking the class up by name lets this file build without it.
    if (!model || jv_int(model->skills()["p2pType"]) != 1 || ClassRegistry::shared().hasClass(kSecondTransportClass))
        return;
    auto weak = weakFromThis<JVRCTCameraPanelViewController>();
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_tutk_not_support"), "", nullptr, JVAlertViewStyle::Alert, {}, jv_localized("jv_alert_confirm"),
        [weak](const JVAlertView::Ptr&, long) {
            // The alert may outlive the screen, hence the weak reference. Its only button leaves
            // the panel.
            if (auto self = weak.lock())
                if (auto nav = self->navigationController())
                    nav->popViewControllerAnimated(true);
        });
}

// Removes other camera panels and keeps the order of the rest: home, panel A, settings, this panel
// becomes home, settings, this panel. Removed panels can then be destroyed, which closes their
// camera links.
void JVRCTCameraPanelViewController::keepOnlyThisCameraPanel()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto stack = nav->viewControllers();
    std::vector<std::shared_ptr<UIViewController>> kept;
    for (auto& screen : stack)
        if (screen.get() == this || !screen->isKindOfClass(kClassName))
            kept.push_back(screen);
    // The stack is set only when something was removed, which avoids a needless navigation update
    // at each appearance.
    if (kept.size() != stack.size())
        nav->setViewControllers(kept, false);
}
