/*
 * Shows a camera's live picture above a steering pad, so that a position can be found and saved as
 * a preset point. On appearing, startStream checks that the device is online and awake, connect
 * opens the connection, and setConnectState(Connected) leads to startLive, which starts the
 * preview and then runs the preset point's action. m_connectState decides whether a later attempt
 * has to connect or only restart the preview. Sleep, steering and zoom all go through the one
 * manager from steering(). The asynchronous answers come back through weakly, so they are dropped
 * once the page is gone.
 */
#include "features/camera/settings/presets/JarvoSmartPresetPointConfigViewController.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPVocabulary.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVLabel.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JarvoSmartPresetPointConfigViewController);
JV_INSTANCE_VARIABLES(JarvoSmartPresetPointConfigViewController, m_statusView, m_ptzControlView, m_descriptionLabel)

template<class F> auto JarvoSmartPresetPointConfigViewController::weakly(F f)
{
    // Wraps a handler so that it holds the page weakly and gets it as its first argument. A camera
    // or device answer that arrives after the page is destroyed does nothing, and a pending one
    // doesn't keep the page alive. The return type is deduced from this body, so the definition
    // has to stand above its first use.
    std::weak_ptr<JarvoSmartPresetPointConfigViewController> weak
        = weakFromThis<JarvoSmartPresetPointConfigViewController>();
    return [weak, f](auto&&... args) {
        if (auto self = weak.lock())
            f(*self, std::forward<decltype(args)>(args)...);
    };
}

JarvoSmartPresetPointConfigViewController::~JarvoSmartPresetPointConfigViewController()
{
    removeNotifications();
    cancelBackgroundDisconnect();
    // The members are tested directly and not through steering(), which would create a manager
    // just to clear it.
    if (m_steering)
        m_steering->removeAllRequest();
    if (m_camera)
        m_camera->disConnect();
}

void JarvoSmartPresetPointConfigViewController::viewDidLoad()
{
    JarvoSmartCameraBaseSettingViewController::viewDidLoad();
    // The camera is made before the views are built and before viewWillAppear, which registers
    // this page as its observer.
    m_camera = JarvoSmartCamera::initWithDeviceId(devId());
    setJv_topBarPopGestureType(*this, 0);
    setPageTitle(jv_naviTitle());
    createUI();
}

void JarvoSmartPresetPointConfigViewController::createUI()
{
    // The base class brings a settings table, which this page covers with its own views and so
    // hides.
    if (tableView())
        tableView()->setHidden(true);
    view()->setBackgroundColor(UIColor::blackColor());
    double w = JV_ScreenWidth(), h = JV_ScreenHeight(), top = JV_NaviBarHeight();
    // 0.0625 * 9 is 9/16, the height of a 16:9 picture: a width of 375 gives 210.9375.
    double videoHeight = w * 0.0625 * 9;
    m_videoFrame = { 0, top, w, videoHeight };
    if (auto video = videoView()) {
        view()->addSubview(video);
        resetVideoView();
    }

    // The status view has the same frame as the video and is added after it, so its messages cover
    // the picture. It stays hidden until a status is shown.
    m_statusView = std::make_shared<JVCameraNewStatusView>(m_videoFrame);
    m_statusView->setBackgroundColor(UIColor::blackColor());
    m_statusView->setHidden(true);
    m_statusView->setDelegate(weakFromThis<JarvoSmartPresetPointConfigViewController>());
    view()->addSubview(m_statusView);

    // The pad gets what is left under the video. With a height of 812, a top of 88, a width of 375
    // and a notch, that is 812 - 88 - 44 - 210.9375 - 34 = 435.0625.
    double padHeight = h - top - 44 - videoHeight - (JV_IsNotchScreen() ? 34 : 0);
    m_ptzControlView = std::make_shared<JVCameraPTZNewControlView>(CGRect { 0, top + videoHeight, w, padHeight });
    // The delegate is set before the fetch, so whatever the pad asks of it while fetching,
    // configPTZControl for one, reaches this page.
    m_ptzControlView->setDelegate(weakFromThis<JarvoSmartPresetPointConfigViewController>());
    m_ptzControlView->fetchPTZConfig();
    if (auto add = m_ptzControlView->addButton())
        add->setHidden(true);
    // Wires a hold-to-zoom button: pressing starts the movement and lifting stops it, also when
    // the finger has slid off the button. Without the outside event the stop would not be sent in
    // that case. A button that isn't supported is hidden and gets no handlers.
    auto wireZoom = [&](const std::shared_ptr<UIButton>& button, bool shown, void (JarvoSmartPresetPointConfigViewController::*press)()) {
        if (!button)
            return;
        button->setHidden(!shown);
        if (!shown)
            return;
        button->addTarget(weakly([press](JarvoSmartPresetPointConfigViewController& self, UIControl&) { (self.*press)(); }),
            UIControlEventTouchDown);
        button->addTarget(weakly([](JarvoSmartPresetPointConfigViewController& self, UIControl&) { self.stopZoomAction(); }),
            UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
    };
    wireZoom(m_ptzControlView->zoomInButton(), isSupportZoomIn(), &JarvoSmartPresetPointConfigViewController::zoomInAction);
    wireZoom(m_ptzControlView->zoomOutButton(), isSupportZoomOut(), &JarvoSmartPresetPointConfigViewController::zoomOutAction);
    view()->addSubview(m_ptzControlView);

    double bottomInset = UIScreen::mainScreen()->safeAreaInsets().bottom;
    // Added after the pad, so the guide text is drawn over the pad's lower part where the two
    // overlap.
    m_descriptionLabel = std::make_shared<JVLabel>(CGRect { 15, h - 80 - bottomInset, w - 30, 80 });
    m_descriptionLabel->setTextAlignment(NSTextAlignment::Center);
    m_descriptionLabel->setNumberOfLines(0);
    m_descriptionLabel->setFont(UIFont::systemFontOfSize(14));
    m_descriptionLabel->setTextColor(UIColor::colorWithWhite(1, 0.8));
    m_descriptionLabel->setJv_lineSpace(5);
    m_descriptionLabel->setText(jv_localized("ipc_settings_preset_guide2"));
    view()->addSubview(m_descriptionLabel);

    auto save = JVNavigationBarItem::itemWithTitle(jv_rightNaviItemTitle());
    save->setAccessibilityIdentifier("jarvo_ipc_preset_save");
    save->setNormalTintColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->textColor());
    save->setTarget(sharedFromThis<JarvoSmartPresetPointConfigViewController>());
    save->setAction([](NSObject& target, JVNavigationBarItem&) {
        // The cast holds because the target set just above is this page.
        static_cast<JarvoSmartPresetPointConfigViewController&>(target).presetPointSet();
    });
    setJv_topBarRightItems(*this, { save });
}

std::shared_ptr<JarvoSmartCameraDPManager> JarvoSmartPresetPointConfigViewController::steering()
{
    // Created on first use and then shared by the support checks, the sleep state and the writes,
    // so the destructor has one place to cancel requests.
    if (!m_steering)
        m_steering = JarvoSmartCameraDPManager::initWithDeviceId(devId());
    return m_steering;
}

void JarvoSmartPresetPointConfigViewController::viewWillAppear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillAppear(animated);
    // Clearing the old tokens first keeps one pair of observers if the page appears twice without
    // a disappearance between; otherwise one notification would run its handler twice.
    removeNotifications();
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JarvoSmartPresetPointConfigViewController>();
    m_tokens.push_back(center.addObserver(self, UIApplicationDidEnterBackgroundNotification,
        weakly([](JarvoSmartPresetPointConfigViewController& page, const NSNotification&) { page.didEnterBackground(); })));
    m_tokens.push_back(center.addObserver(self, UIApplicationWillEnterForegroundNotification,
        weakly([](JarvoSmartPresetPointConfigViewController& page, const NSNotification&) { page.willEnterForeground(); })));
    if (m_camera)
        m_camera->addObserver(self);
    if (m_connectState != Connected)
        startStream();
}

void JarvoSmartPresetPointConfigViewController::viewWillDisappear(bool animated)
{
    JarvoSmartCameraBaseSettingViewController::viewWillDisappear(animated);
    removeNotifications();
    if (auto video = videoView())
        video->removeFromSuperview();
    // Removing the observer needs a shared pointer to the page, which can no longer be had in the
    // destructor, so it is done here.
    if (m_camera)
        m_camera->removeObserver(sharedFromThis<JarvoSmartPresetPointConfigViewController>());
}

void JarvoSmartPresetPointConfigViewController::removeNotifications()
{
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
    m_tokens.clear();
}

bool JarvoSmartPresetPointConfigViewController::isSleep()
{
    auto dp = steering();
    // A camera without this data point counts as awake. The support test comes first, so the value
    // is read only where the point exists.
    return dp->isSupportDP(JarvoSmartCameraBasicPrivateDPName) && jv_bool(dp->valueForDP(JarvoSmartCameraBasicPrivateDPName));
}

void JarvoSmartPresetPointConfigViewController::showStatus(std::uint64_t status, const char* key)
{
    // A null key passes no text at all, which is what the hidden status uses. The view is tested
    // because it doesn't exist before createUI.
    if (m_statusView)
        m_statusView->setStatus_text(status, key ? std::optional<std::string>(jv_localized(key)) : std::nullopt);
}

void JarvoSmartPresetPointConfigViewController::warn(const std::string& text)
{
    JVProgressHUD::showWarningMessage(text, view(), nullptr);
}

void JarvoSmartPresetPointConfigViewController::startStream()
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId());
    // The order of the checks decides the message: an offline device is reported as offline even
    // if its last known state was asleep. Both early returns leave the connection untouched.
    if (!device || !device->deviceModel() || !device->deviceModel()->isOnline()) {
        showStatus(JVCameraStatusViewStatusError, "title_device_offline");
        return;
    }
    if (isSleep()) {
        showStatus(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
        return;
    }
    // A page that is still connected, for example after a short stay in the background or a failed
    // preview, only restarts the preview.
    if (m_connectState == Connected)
        startLive();
    else
        connect();
}

void JarvoSmartPresetPointConfigViewController::connect()
{
    // A second request during a running attempt is dropped; the callbacks of the first one will
    // move the state on.
    if (!m_camera || m_camera->isConnecting())
        return;
    // The state is set before the call, so a callback that runs at once isn't overwritten by
    // Connecting.
    setConnectState(Connecting);
    m_camera->connect(weakly([](JarvoSmartPresetPointConfigViewController& self) { self.setConnectState(Connected); }),
        weakly([](JarvoSmartPresetPointConfigViewController& self, const NSError&) { self.setConnectState(ConnectFailed); }));
}

void JarvoSmartPresetPointConfigViewController::setConnectState(unsigned state)
{
    // The state is stored before the switch, because startLive and the code it triggers may read
    // it. Each state then shows its own status, and Connected goes straight on to the preview;
    // Idle changes nothing on screen.
    m_connectState = state;
    switch (state) {
    case Connecting: showStatus(JVCameraStatusViewStatusLoading, "ipc_errmsg_stream_connect"); break;
    case ConnectFailed:
    case Disconnected:
        // A lost connection on a sleeping camera is shown as closed and not as failed, so that the
        // status button wakes the camera instead of trying to connect again.
        if (isSleep())
            showStatus(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
        else
            showStatus(JVCameraStatusViewStatusFailed, "ipc_errmsg_stream_connectfail");
        break;
    case Connected: startLive(); break;
    default: break;
    }
}

void JarvoSmartPresetPointConfigViewController::resetVideoView()
{
    auto video = videoView();
    if (!video)
        return;
    // Puts the video back when it is in another view or in none, as after viewWillDisappear. It
    // goes to the back so that the status view and the pad stay above it.
    if (video->superview().get() != view().get()) {
        video->removeFromSuperview();
        view()->addSubview(video);
        view()->sendSubviewToBack(video.get());
    }
    video->setUserInteractionEnabled(false);
    video->setFrame(m_videoFrame);
    // The renderers inside the video use its own coordinates, so their frame starts at 0, 0 and
    // not at m_videoFrame's origin.
    CGRect inner { 0, 0, m_videoFrame.size.width, m_videoFrame.size.height };
    for (const auto& sub : video->subviews()) {
        sub->setFrame(inner);
        if (auto* renderer = dynamic_cast<JarvoSmartEAGLView*>(sub.get()))
            renderer->setScaleToFill(true);
    }
}

void JarvoSmartPresetPointConfigViewController::clearVideo()
{
    if (auto video = videoView())
        for (const auto& sub : video->subviews())
            if (auto* renderer = dynamic_cast<JarvoSmartEAGLView*>(sub.get()))
                renderer->jarvo_clear();
}

void JarvoSmartPresetPointConfigViewController::startLive()
{
    if (!m_camera)
        return;
    resetVideoView();
    showStatus(JVCameraStatusViewStatusLoading, "ipc_status_stream");
    // Wipes the frame left from an earlier stream, so it isn't taken for the current picture.
    clearVideo();
    m_camera->startPreview(
        weakly([](JarvoSmartPresetPointConfigViewController& self) {
            // The renderer may have come with the connection.
            self.resetVideoView();
            self.showStatus(JVCameraStatusViewStatusHidden, nullptr);
            self.presetPointAction();
        }),
        weakly([](JarvoSmartPresetPointConfigViewController& self, const NSError&) {
            // The connection state stays Connected here, so a tap on the failed status goes
            // through startStream to startLive without connecting again.
            self.showStatus(JVCameraStatusViewStatusFailed, "ipc_status_stream_failed");
        }));
}

void JarvoSmartPresetPointConfigViewController::presetPointAction()
{
    // Runs after each successful preview start, so also after a return from the background. Both
    // callbacks are null: the outcome isn't shown.
    if (m_dpHelper)
        m_dpHelper->actionForPresetPoint(m_dpHelper->pointNumString(), nullptr, nullptr);
}

void JarvoSmartPresetPointConfigViewController::presetPointSet()
{
    // Without a helper nothing can be saved, and the user sees the same message as for a failed
    // save.
    if (!m_dpHelper) {
        warn(jv_localized("jv_watch_scene_execute_failure"));
        return;
    }
    m_dpHelper->savePositionForPersetPoint(m_dpHelper->pointNumString(),
        weakly([](JarvoSmartPresetPointConfigViewController& self, const Value&) {
            JVProgressHUD::showSuccessMessage(jv_localized("save_success"), self.view(), nullptr);
        }),
        weakly([](JarvoSmartPresetPointConfigViewController& self, const NSError&) {
            self.warn(jv_localized("jv_watch_scene_execute_failure"));
        }));
}

void JarvoSmartPresetPointConfigViewController::activeAction()
{
    enableSleep(false, [](JarvoSmartPresetPointConfigViewController& self) {
        // After a real wake-up the state is Idle, so the stream starts. If the camera was already
        // awake and connected, nothing needs to be done.
        if (self.m_connectState != Connected)
            self.startStream();
    });
}

void JarvoSmartPresetPointConfigViewController::enableSleep(bool sleep,
    std::function<void(JarvoSmartPresetPointConfigViewController&)> complete)
{
    auto dp = steering();
    // Three cases end before a write. Without the data point the call returns silently, and on a
    // shared device it shows an error; neither runs complete. If the camera is already in the
    // wanted state, complete runs at once.
    if (!dp->isSupportDP(JarvoSmartCameraBasicPrivateDPName))
        return;
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId());
    if (device && device->deviceModel() && device->deviceModel()->isShare()) {
        JXProgressUtils::showError(jv_localized("ipc_errmsg_awaken_without_permission"));
        return;
    }
    if (isSleep() == sleep) {
        if (complete)
            complete(*this);
        return;
    }
    showStatus(JVCameraStatusViewStatusLoading, "ipc_status_awake");
    // Leaving Connected makes activeAction start the stream again after the write succeeds.
    m_connectState = Idle;
    dp->setValue_forDP(Value(sleep), JarvoSmartCameraBasicPrivateDPName,
        weakly([complete](JarvoSmartPresetPointConfigViewController& self, const Value&) {
            if (complete)
                complete(self);
        }),
        weakly([](JarvoSmartPresetPointConfigViewController& self, const NSError& error) {
            // Going back to the closed status takes the loading message away and gives the user
            // the button to try again.
            self.showStatus(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
            self.warn(error.localizedDescription());
        }));
}

void JarvoSmartPresetPointConfigViewController::statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status)
{
    // Only closed and failed react to the button; a tap during loading or on an offline device
    // does nothing.
    if (status == JVCameraStatusViewStatusClosed)
        activeAction();
    else if (status == JVCameraStatusViewStatusFailed)
        startStream();
}

void JarvoSmartPresetPointConfigViewController::cameraDidDisconnected(JarvoSmartCamera&)
{
    // The last frame is cleared first, so no frozen picture stays behind the failure message. The
    // page doesn't reconnect by itself; the status button does that.
    clearVideo();
    setConnectState(Disconnected);
}

std::optional<std::vector<std::string>> JarvoSmartPresetPointConfigViewController::configPTZControl(JVCameraPTZNewControlView&)
{
    // Without a helper the pad gets no list of directions, which differs from an empty list.
    return m_dpHelper ? m_dpHelper->fetchRangeOfDevicePTZConfig() : std::nullopt;
}

bool JarvoSmartPresetPointConfigViewController::isSupportPTZ()
{
    return steering()->isSupportDP(JarvoSmartCameraPTZControlDPName);
}

bool JarvoSmartPresetPointConfigViewController::isSupportZoomIn()
{
    return steering()->isSupportDP(JarvoSmartCameraZoomControlDPName);
}

bool JarvoSmartPresetPointConfigViewController::isSupportZoomOut()
{
    return steering()->isSupportDP(JarvoSmartCameraZoomStopDPName);
}

std::string JarvoSmartPresetPointConfigViewController::jv_naviTitle() const
{
    return m_naviTitle;
}

std::string JarvoSmartPresetPointConfigViewController::jv_rightNaviItemTitle() const
{
    return jv_localized("save");
}

void JarvoSmartPresetPointConfigViewController::startPTZWithDirection(unsigned tag)
{
    if (!isSupportPTZ())
        return;
    auto dp = steering();
    dp->setValue_forDP(Value(JarvoSmartPresetPointMQTTHelper::directionForTag(tag)), JarvoSmartCameraPTZControlDPName,
        weakly([](JarvoSmartPresetPointConfigViewController& self, const Value& reported) {
            // A successful write can still report that the camera didn't simply move: 8 and 9 each
            // bring a warning, and other codes are passed over in silence.
            auto code = jv_uInt(reported);
            if (code == 8)
                self.warn(jv_localized("ipc_gambal_toast_limit"));
            else if (code == 9)
                self.warn(jv_localized("ipc_gambal_toast_calibrating"));
        }),
        weakly([](JarvoSmartPresetPointConfigViewController& self, const NSError& error) {
            self.warn(error.localizedDescription());
        }));
}

void JarvoSmartPresetPointConfigViewController::stopPTZ()
{
    // A camera without the stop point would only time the write out.
    auto dp = steering();
    if (dp->isSupportDP(JarvoSmartCameraPTZStopDPName))
        dp->setValue_forDP(Value(true), JarvoSmartCameraPTZStopDPName, nullptr, nullptr);
}

void JarvoSmartPresetPointConfigViewController::zoomInAction()
{
    // Both zoom directions write to the same data point and differ only in the mode. The write is
    // sent once, on touch down; stopZoomAction is sent when the finger lifts.
    steering()->setValue_forDP(Value(JarvoSmartCameraZoomControlModeZoomIn), JarvoSmartCameraZoomControlDPName, nullptr,
        weakly([](JarvoSmartPresetPointConfigViewController& self, const NSError& error) { self.warn(error.localizedDescription()); }));
}

void JarvoSmartPresetPointConfigViewController::zoomOutAction()
{
    steering()->setValue_forDP(Value(JarvoSmartCameraZoomControlModeZoomOut), JarvoSmartCameraZoomControlDPName, nullptr,
        weakly([](JarvoSmartPresetPointConfigViewController& self, const NSError& error) { self.warn(error.localizedDescription()); }));
}

void JarvoSmartPresetPointConfigViewController::stopZoomAction()
{
    steering()->setValue_forDP(Value(true), JarvoSmartCameraZoomStopDPName, nullptr,
        weakly([](JarvoSmartPresetPointConfigViewController& self, const NSError& error) { self.warn(error.localizedDescription()); }));
}

void JarvoSmartPresetPointConfigViewController::didEnterBackground()
{
    // The preview stops at once, but the connection is kept for kBackgroundDisconnectDelay, so a
    // quick return needs no new connection.
    if (m_camera)
        m_camera->stopPreview();
    // An earlier timer is cancelled first; if it were only replaced, it could still fire and cut
    // the connection too soon.
    cancelBackgroundDisconnect();
    std::weak_ptr<JarvoSmartPresetPointConfigViewController> weak = weakFromThis<JarvoSmartPresetPointConfigViewController>();
    m_backgroundTimer = NSTimer::scheduledTimer(kBackgroundDisconnectDelay, false, [weak] {
        if (auto self = weak.lock())
            self->disConnectInBackground();
    });
}

void JarvoSmartPresetPointConfigViewController::willEnterForeground()
{
    // Cancelled before the stream starts, so the timer can't end the connection that startStream
    // is about to use. If it has already fired, the state is Disconnected and startStream connects
    // again.
    cancelBackgroundDisconnect();
    startStream();
}

void JarvoSmartPresetPointConfigViewController::disConnectInBackground()
{
    m_backgroundTimer.reset();
    if (m_camera)
        m_camera->disConnect();
    // Set here directly, without waiting for the camera's own disconnect message, so the return to
    // the foreground finds the right state.
    setConnectState(Disconnected);
}

void JarvoSmartPresetPointConfigViewController::cancelBackgroundDisconnect()
{
    // Invalidating is what stops the timer; the reset only lets go of this page's pointer. Calling
    // this with no timer pending is harmless.
    if (m_backgroundTimer)
        m_backgroundTimer->invalidate();
    m_backgroundTimer.reset();
}
