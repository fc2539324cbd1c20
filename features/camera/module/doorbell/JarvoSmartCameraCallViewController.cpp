/*
 * Runs a full-screen doorbell call from ring to hang-up. show() presents the screen, viewDidLoad
 * builds it and starts the stream, and the first picture enables the accept button. Accepting
 * starts the talk, and only its success leads to onInCall, which tells the bell and swaps the
 * ringing controls for the in-call ones. Refusing, hanging up and running out of ring time all end
 * in hide(), which stops tone, timers and camera. m_isInCall marks a call not yet ended and
 * m_isAccepted one that was answered; late callbacks check them, and the callback is emptied
 * before it is called so that it runs once.
 */
#include "features/camera/module/doorbell/JarvoSmartCameraCallViewController.h"

#include <algorithm>

#include "features/camera/module/doorbell/JVDoorbellMessages.h"
#include "features/camera/module/doorbell/JVDoorbellRingTone.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"


namespace {

// One counter for every call screen: the next one goes on from where the
// last one stopped.
std::uint64_t g_waitingCounter = 0;

std::shared_ptr<UILabel> whiteLabel(double size, double alpha = 1)
{
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(UIColor::colorWithWhite(1, alpha));
    return label;
}

// A band from black at `from` to clear at `to` (unit points of the view).
std::shared_ptr<UIView> shade(CGPoint from, CGPoint to)
{
    auto band = std::make_shared<UIView>();
    band->setUserInteractionEnabled(false);
    auto gradient = CAGradientLayer::layer();
    gradient->setColors({ UIColor::colorWithWhite(0, 0.75), UIColor::colorWithWhite(0, 0.6), UIColor::colorWithWhite(0, 0) });
    // Dark over the first 65 % of the band, from 0.75 to 0.6 opacity, then fading to clear over
    // the last 35 %, so text lies on the dark part and the band has no hard edge.
    gradient->setLocations({ 0, 0.65, 1 });
    gradient->setStartPoint(from);
    gradient->setEndPoint(to);
    band->layer()->addSublayer(gradient);
    return band;
}

void fillWithShade(UIView& band, const CGRect& frame)
{
    band.setFrame(frame);
    // The gradient is a bare sublayer with a frame of its own, so it is resized here together with
    // its band.
    for (const auto& layer : band.layer()->sublayers())
        layer->setFrame({ 0, 0, frame.size.width, frame.size.height });
}

// A round dark backing, so the in-call buttons read over any picture.
void backRound(JVCameraCallButton& button)
{
    if (auto image = button.imageView()) {
        image->setBackgroundColor(UIColor::colorWithWhite(0, 0.45));
        image->layer()->setCornerRadius(32);
        image->setContentMode(UIViewContentMode::Center);
    }
}

} // namespace

// Whole seconds, rounded down: 75.9 gives "01:15" and 3725 gives "1:02:05". The hour appears from
// 3600 on, and zero or negative input gives "00:00".
std::string JarvoSmartCameraCallViewController::durationText(double seconds)
{
    auto whole = seconds > 0 ? std::int64_t(seconds) : 0;
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", (long long)(whole / 3600), (long long)(whole / 60 % 60),
            (long long)(whole % 60));
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", (long long)(whole / 60), (long long)(whole % 60));
    return text;
}

std::uint64_t JarvoSmartCameraCallViewController::waitingCounter() { return g_waitingCounter; }

JarvoSmartCameraCallViewController::JarvoSmartCameraCallViewController(std::string devId,
    std::function<void(bool taken)> callback)
    : m_devId(std::move(devId))
    , m_callback(std::move(callback))
{
    m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    auto& service = JarvoSmartCameraService::sharedService();
    // The camera's audio mode is read before two-way talk replaces it. The destructor puts it
    // back, so the change lasts as long as this object, not just until hide().
    m_lastMode = service.audioModeForCamera(m_devId);
    service.setAudioMode_forCamera(kTwoWayTalk, m_devId);
    m_warningSound = JVDoorbellRingTone::load();
    setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
}

JarvoSmartCameraCallViewController::~JarvoSmartCameraCallViewController()
{
    stopTimers();
    // Released with the page that presented it (a window given a new root),
    // never closed: the call still ends, or the bell keeps it and its link.
    if (m_isInCall) {
        m_isInCall = false;
        if (m_warningSound)
            m_warningSound->stop();
        if (m_isAccepted)
            publish("stop");
        else if (auto callback = std::move(m_callback))
            callback(false);
        if (auto screen = viewIfLoaded())
            screen->removeFromSuperview();
    }
    NSNotificationCenter::defaultCenter().removeObserver(this);
    // hide() lets go of the camera, so one is left here only if the screen goes away without
    // having been hidden.
    if (m_camera) {
        m_camera->stopTalk();
        m_camera->stopPreview();
        m_camera->disConnect();
    }
    JarvoSmartCameraService::sharedService().setAudioMode_forCamera(m_lastMode, m_devId);
}

void JarvoSmartCameraCallViewController::stopTimers()
{
    // The list holds addresses, so reset() empties the members themselves. With copies the timers
    // would be invalidated but the members would stay set, and checks such as the one on
    // m_durationTimer would take them for running.
    for (auto* timer : { &m_timer, &m_heartTimer, &m_backgroundHangUp, &m_durationTimer })
        if (*timer) {
            (*timer)->invalidate();
            timer->reset();
        }
}

void JarvoSmartCameraCallViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::blackColor());
    std::weak_ptr<JarvoSmartCameraCallViewController> weak = sharedFromThis<JarvoSmartCameraCallViewController>();
    // Listens on the call protocol, over which device_didReceiveCustomMessage learns that another
    // phone took the call.
    if (m_device)
        m_device->addDelegate(sharedFromThis<JarvoSmartCameraCallViewController>(), JVDoorbellMessages::kCallProtocol);

    m_videoContainer = std::make_shared<UIScrollView>();
    m_videoContainer->setClipsToBounds(true);
    m_videoContainer->setBounces(false);
    m_videoContainer->setShowsHorizontalScrollIndicator(false);
    m_videoContainer->setShowsVerticalScrollIndicator(false);
    m_videoContainer->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    m_videoContainer->setMinimumZoomScale(1);
    m_videoContainer->setDelegate(weakFromThis<JarvoSmartCameraCallViewController>());
    // The handler holds the screen weakly: the screen owns the recognizer, and a strong capture
    // would keep both alive for good.
    m_doubleTap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->doubleTapAction();
    });
    m_doubleTap->setNumberOfTapsRequired(2);
    // Until the bell's picture runs there is nothing to zoom.
    m_doubleTap->setEnabled(false);
    m_videoContainer->addGestureRecognizer(m_doubleTap);
    view()->addSubview(m_videoContainer);
    m_topShade = shade({ 0.5, 0 }, { 0.5, 1 });
    m_bottomShade = shade({ 0.5, 1 }, { 0.5, 0 });
    view()->addSubview(m_topShade);
    view()->addSubview(m_bottomShade);
    m_titleLabel = whiteLabel(30);
    m_titleLabel->setText(jv_localized("ipc_video_call_doorbell_ringing"));
    // Which bell rings: a home may have more than one.
    auto model = m_device ? m_device->deviceModel() : nullptr;
    m_nameLabel = whiteLabel(20);
    m_nameLabel->setFont(UIFont::boldSystemFontOfSize(20));
    m_nameLabel->setText(model ? model->name() : std::string());
    m_nameLabel->setNumberOfLines(2);
    m_tipLabel = whiteLabel(17);
    m_tipLabel->setText(jv_localized("ipc_video_call_waiting") + "...");
    m_durationLabel = whiteLabel(17);
    m_durationLabel->setFont(UIFont::boldSystemFontOfSize(17));
    m_durationLabel->setTextAlignment(NSTextAlignment::Center);
    m_durationLabel->setHidden(true);
    m_errorLabel = whiteLabel(14, 0.6);
    m_errorLabel->setText(jv_localized("ipc_status_stream_failed"));
    m_errorLabel->setHidden(true);
    for (auto& label : { m_titleLabel, m_nameLabel, m_tipLabel, m_durationLabel, m_errorLabel })
        view()->addSubview(label);

    m_retryButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_retryButton->setTitle(jv_localized("ipc_video_call_retry"), UIControlStateNormal);
    m_retryButton->setTitleColor(JV_HexColor(0x516AED), UIControlStateNormal);
    m_retryButton->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    m_retryButton->setHidden(true);
    m_soundButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_soundButton->setTitle(jv_localized("ipc_video_call_audio_failed"), UIControlStateNormal);
    m_soundButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_soundButton->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    m_soundButton->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    m_soundButton->layer()->setCornerRadius(15);
    m_soundButton->setHidden(true);

    m_refuseButton = JVCameraCallButton::make("jv_camera_calloff", "ipc_doorbell_decline", 14);
    m_refuseButton->setAccessibilityIdentifier("call_refuse");
    m_acceptButton = JVCameraCallButton::make("jv_camera_callon", "ipc_doorbell_accept", 14);
    m_acceptButton->setAccessibilityIdentifier("call_accept");
    // Stays off until the preview runs: startStream enables it on the first picture, and
    // streamFailed turns it off again.
    m_acceptButton->setEnabled(false);
    m_hangUpButton = JVCameraCallButton::make("jv_camera_calloff", "ipc_video_call_hang_off", 14);
    m_hangUpButton->setAccessibilityIdentifier("call_hang_up");
    m_hangUpButton->setHidden(true);
    m_muteButton = JVCameraCallButton::make("jv_camera_tool_soundon_normal", "ipc_video_call_mute", 14);
    m_muteButton->setAccessibilityIdentifier("call_mute");
    m_talkButton = JVCameraCallButton::make("jv_camera_tool_mic", "ipc_panel_v3_end_talk", 14);
    m_talkButton->setAccessibilityIdentifier("call_talk");
    for (auto& button : { m_refuseButton, m_acceptButton, m_hangUpButton, m_muteButton, m_talkButton })
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    for (auto& button : { m_muteButton, m_talkButton }) {
        backRound(*button);
        button->setHidden(true);
    }
    for (const std::shared_ptr<UIButton>& button :
        { m_retryButton, m_soundButton, std::shared_ptr<UIButton>(m_refuseButton), std::shared_ptr<UIButton>(m_acceptButton),
            std::shared_ptr<UIButton>(m_hangUpButton), std::shared_ptr<UIButton>(m_muteButton),
            std::shared_ptr<UIButton>(m_talkButton) })
        view()->addSubview(button);

    // Turns a member function into a tap handler that does nothing once the screen is gone, so the
    // seven buttons below share one weak capture.
    auto on = [weak](void (JarvoSmartCameraCallViewController::*action)()) {
        return [weak, action](UIControl&) {
            if (auto self = weak.lock())
                (self.get()->*action)();
        };
    };
    m_acceptButton->addTarget(on(&JarvoSmartCameraCallViewController::acceptAction), UIControlEventTouchUpInside);
    m_refuseButton->addTarget(on(&JarvoSmartCameraCallViewController::refuseAction), UIControlEventTouchUpInside);
    m_hangUpButton->addTarget(on(&JarvoSmartCameraCallViewController::hangupAction), UIControlEventTouchUpInside);
    m_retryButton->addTarget(on(&JarvoSmartCameraCallViewController::retryAction), UIControlEventTouchUpInside);
    m_soundButton->addTarget(on(&JarvoSmartCameraCallViewController::soundAction), UIControlEventTouchUpInside);
    m_muteButton->addTarget(on(&JarvoSmartCameraCallViewController::muteAction), UIControlEventTouchUpInside);
    m_talkButton->addTarget(on(&JarvoSmartCameraCallViewController::talkAction), UIControlEventTouchUpInside);

    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JarvoSmartCameraCallViewController>();
    // The bell is told of the app's end only in an accepted call; while it still rings, nothing is
    // sent.
    center.addObserver(self, UIApplicationWillTerminateNotification, [weak](const NSNotification&) {
        if (auto me = weak.lock(); me && me->m_isAccepted)
            me->publish("stop");
    });
    // An accepted call is not ended at once in the background but gets a timer, which the next
    // observer cancels if the user comes back in time.
    center.addObserver(self, UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        if (auto me = weak.lock(); me && me->m_isAccepted)
            me->scheduleBackgroundHangUp();
    });
    center.addObserver(self, UIApplicationWillEnterForegroundNotification, [weak](const NSNotification&) {
        if (auto me = weak.lock(); me && me->m_backgroundHangUp) {
            me->m_backgroundHangUp->invalidate();
            me->m_backgroundHangUp.reset();
        }
    });

    // Made last, when the views that startStream and its callbacks touch already exist.
    m_camera = JarvoSmartCamera::initWithDeviceId(m_devId);
    m_camera->setPlayMode(JarvoSmartCamera::PlayModePreview);
    startStream();
}

void JarvoSmartCameraCallViewController::viewDidLayoutSubviews()
{
    JXBaseViewController::viewDidLayoutSubviews();
    CGRect b = view()->bounds();
    double w = b.size.width, h = b.size.height;
    m_videoContainer->setFrame(b);
    layoutVideo();
    m_titleLabel->sizeToFit();
    m_titleLabel->setFrame({ 30, 55, m_titleLabel->frame().size.width, m_titleLabel->frame().size.height });
    // Name and tip are stacked from the title's real height. An empty name gets height 0, so the
    // tip moves up to 8 below the title instead of leaving a blank line.
    double nameTop = m_titleLabel->frame().origin.y + m_titleLabel->frame().size.height + 4;
    CGSize name = m_nameLabel->sizeThatFits({ w - 60, 60 });
    m_nameLabel->setFrame({ 30, nameTop, w - 60, m_nameLabel->text().empty() ? 0 : name.height });
    m_tipLabel->sizeToFit();
    m_tipLabel->setFrame({ 30, m_nameLabel->frame().origin.y + m_nameLabel->frame().size.height + 4,
        m_tipLabel->frame().size.width, m_tipLabel->frame().size.height });
    // Shares the title's top of 55: onInCall hides the title when it shows the duration.
    m_durationLabel->setFrame({ 30, 55, w - 60, 24 });
    fillWithShade(*m_topShade, { 0, 0, w, m_tipLabel->frame().origin.y + m_tipLabel->frame().size.height + 60 });
    // Reaches 60 above the buttons: they start at h - 158, the band at h - 218.
    fillWithShade(*m_bottomShade, { 0, h - 48 - 110 - 60, w, 48 + 110 + 60 });
    // The space beside two 70-wide buttons, in quarters: with w = 390 side is 62.5, so refuse
    // spans 62.5 to 132.5 and accept 257.5 to 327.5. The 90-wide mute and talk buttons extend 20
    // further outwards, to 42.5 from either edge, which leaves the middle, 160 to 230, to the
    // hang-up button.
    double side = (w - 140) / 4;
    m_refuseButton->setFrame({ side, h - 48 - 110, 70, 110 });
    m_acceptButton->setFrame({ w - side - 70, h - 48 - 110, 70, 110 });
    m_hangUpButton->setFrame({ (w - 70) / 2, h - 48 - 110, 70, 110 });
    m_muteButton->setFrame({ side - 20, h - 48 - 110, 90, 110 });
    m_talkButton->setFrame({ w - side - 70, h - 48 - 110, 90, 110 });
    m_errorLabel->sizeToFit();
    CGSize e = m_errorLabel->frame().size;
    // The message ends at mid-height and the retry button starts there, so the two meet whatever
    // the text's length.
    m_errorLabel->setFrame({ (w - e.width) / 2, h / 2 - e.height, e.width, e.height });
    m_retryButton->sizeToFit();
    CGSize r = m_retryButton->frame().size;
    m_retryButton->setFrame({ (w - r.width) / 2, h / 2, r.width, r.height });
    m_soundButton->titleLabel()->sizeToFit();
    double sw = m_soundButton->titleLabel()->frame().size.width + 40;
    m_soundButton->setFrame({ (w - sw) / 2, m_hangUpButton->frame().origin.y - 20 - 30, sw, 30 });
}

void JarvoSmartCameraCallViewController::viewDidDisappear(bool animated)
{
    JXBaseViewController::viewDidDisappear(animated);
    // Closed by another screen (a page leaving to the first page takes
    // every presented screen with it): the call ends here as a hang-up or
    // a refusal, or the bell would be kept in a call nobody sees and every
    // later ring turned away as "in a call".
    if (isBeingDismissed())
        endCall();
}

void JarvoSmartCameraCallViewController::endCall()
{
    if (!m_isInCall)
        return;
    if (m_isAccepted)
        hangupAction();
    else
        refuseAction();
}

void JarvoSmartCameraCallViewController::layoutVideo()
{
    // Fits a 16:9 picture to the width. On a 390 x 844 screen it is 219.375 high, so the largest
    // zoom is 844 / 219.375, about 3.85. The lower bound of 1 keeps the maximum from falling below
    // the minimum on a screen wider than 16:9.
    CGRect b = view()->bounds();
    double w = b.size.width, h = b.size.height, videoHeight = w * 9 / 16;
    // At the largest zoom the picture fills the screen's height.
    if (videoHeight > 0)
        m_videoContainer->setMaximumZoomScale(std::max(1.0, h / videoHeight));
    auto video = m_camera ? m_camera->videoView() : nullptr;
    // Until startStream has put the picture into the container there is nothing to size, and the
    // content is just the screen.
    if (!video || video->superview() != m_videoContainer) {
        m_videoContainer->setContentSize(b.size);
        return;
    }
    // Layout passes that change nothing stop here and leave the user's zoom alone. The width is
    // checked as well, so a picture that does not have its size yet is still laid out. It is read
    // from the bounds, since zooming changes the frame.
    if (m_videoLaidOutFor == b.size && video->bounds().size.width == w)
        return;
    m_videoLaidOutFor = b.size;
    // The picture's own size is unzoomed; the scroll view scales it.
    video->setBounds({ 0, 0, w, videoHeight });
    for (const auto& renderer : video->subviews())
        renderer->setFrame(video->bounds());
    m_videoContainer->setZoomScale(m_videoContainer->zoomScale());
    // Called by hand, so that content size and centre follow the new bounds even if the scale
    // stayed the same.
    scrollViewDidZoom(*m_videoContainer);
}

std::shared_ptr<UIView> JarvoSmartCameraCallViewController::viewForZoomingInScrollView(UIScrollView&)
{
    auto video = m_camera ? m_camera->videoView() : nullptr;
    // Null until the picture sits in the container, which also makes scrollViewDidZoom do nothing
    // before then.
    return video && video->superview() == m_videoContainer ? video : nullptr;
}

void JarvoSmartCameraCallViewController::scrollViewDidZoom(UIScrollView& scrollView)
{
    auto video = viewForZoomingInScrollView(scrollView);
    if (!video)
        return;
    // Held at the screen's middle however far it is zoomed; sideways the
    // zoomed picture scrolls.
    CGSize size = scrollView.bounds().size;
    CGRect zoomed = video->frame();
    // On a 390 x 844 screen at scale 2 the picture is 780 wide: the content becomes 780 x 844 and
    // the centre (390, 422). At scale 1 the content is as wide as the screen and the centre is
    // (195, 422). The content height is fixed, so there is no vertical scrolling.
    scrollView.setContentSize({ std::max(size.width, zoomed.size.width), size.height });
    video->setCenter({ std::max(size.width, zoomed.size.width) / 2, size.height / 2 });
}

void JarvoSmartCameraCallViewController::show()
{
    // Set before presenting, because the completion checks it: a call that ended during the
    // animation must neither start the tone nor leave a timer running.
    m_isInCall = true;
    auto top = JV_TopViewController();
    if (!top)
        return;
    std::weak_ptr<JarvoSmartCameraCallViewController> weak = sharedFromThis<JarvoSmartCameraCallViewController>();
    top->presentViewController(sharedFromThis<JarvoSmartCameraCallViewController>(), true, [weak] {
        auto self = weak.lock();
        if (!self || !self->m_isInCall)
            return;
        if (self->m_warningSound)
            self->m_warningSound->play();
        self->m_timer = NSTimer::scheduledTimer(0.5, true, [weak] {
            if (auto me = weak.lock())
                me->tick();
        });
    });
}

void JarvoSmartCameraCallViewController::tick()
{
    static const char* dots[] = { ".", "..", "..." };
    // The counter picks the number of dots: 3 gives ".", 4 gives ".." and 5 gives "...". Each text
    // has its own width, hence the sizeToFit afterwards.
    m_tipLabel->setText(jv_localized("ipc_video_call_waiting") + dots[g_waitingCounter % 3]);
    ++g_waitingCounter;
    m_tipLabel->sizeToFit();
}

void JarvoSmartCameraCallViewController::hide()
{
    // Dismissing may drop the last outside reference, so the screen holds itself until the end of
    // this method.
    auto keep = sharedFromThis<JarvoSmartCameraCallViewController>();
    if (m_warningSound)
        m_warningSound->stop();
    stopTimers();
    if (m_camera) {
        m_camera->stopTalk();
        m_camera->stopPreview();
        m_camera->disConnect();
        m_camera.reset();
    }
    // Dropped without being called: whoever must report an outcome does so before hide(). Both
    // this and the flag are cleared ahead of the dismissal, whose viewDidDisappear would otherwise
    // enter endCall() and end the call a second time.
    m_callback = nullptr;
    m_isInCall = false;
    if (presentingViewController())
        dismissViewControllerAnimated(false);
}

// Connects first and starts the preview from the success callback. Used for the first try and by
// the retry button, so it begins by clearing the signs of an earlier failure. A failure of either
// step ends in streamFailed().
void JarvoSmartCameraCallViewController::startStream()
{
    m_retryButton->setHidden(true);
    m_errorLabel->setHidden(true);
    if (!m_camera)
        return;
    std::weak_ptr<JarvoSmartCameraCallViewController> weak = sharedFromThis<JarvoSmartCameraCallViewController>();
    m_camera->connect(
        [weak] {
            auto self = weak.lock();
            // hide() resets the camera, so a connection that completes after the call has ended
            // stops here.
            if (!self || !self->m_camera)
                return;
            if (auto video = self->m_camera->videoView()) {
                self->m_videoContainer->addSubview(video);
                self->layoutVideo();
            }
            self->m_camera->startPreview(
                [weak] {
                    auto me = weak.lock();
                    if (!me)
                        return;
                    me->m_acceptButton->setEnabled(true);
                    // Answer works from here on: a screen reader, like an
                    // eye, learns it from the bell's picture arriving.
                    me->m_videoContainer->setAccessibilityLabel(jv_localized("jv_accessibility_call_live_picture"));
                    if (auto video = me->m_camera ? me->m_camera->videoView() : nullptr; video && !video->superview())
                        me->m_videoContainer->addSubview(video);
                    // Comes before the zoom, as it works out the maximum scale used two lines
                    // below. The call then opens with the picture filling the height, which
                    // m_enlarged records for the next double tap.
                    me->layoutVideo();
                    me->m_doubleTap->setEnabled(true);
                    me->m_videoContainer->setZoomScale(me->m_videoContainer->maximumZoomScale(), true);
                    me->m_enlarged = true;
                },
                [weak](const NSError&) {
                    if (auto me = weak.lock())
                        me->streamFailed();
                });
        },
        [weak](const NSError&) {
            if (auto self = weak.lock())
                self->streamFailed();
        });
}

// Without a picture the call can't be answered, but it can still be refused or retried. A later
// successful preview turns the accept button and the double tap on again.
void JarvoSmartCameraCallViewController::streamFailed()
{
    m_acceptButton->setEnabled(false);
    m_doubleTap->setEnabled(false);
    m_videoContainer->setAccessibilityLabel("");
    m_errorLabel->setHidden(false);
    m_retryButton->setHidden(false);
}

void JarvoSmartCameraCallViewController::doubleTapAction()
{
    if (!m_doubleTap->isEnabled())
        return;
    // Switches between the whole picture at scale 1 and the one that fills the height.
    m_videoContainer->setZoomScale(m_enlarged ? 1 : m_videoContainer->maximumZoomScale(), true);
    m_enlarged = !m_enlarged;
}

void JarvoSmartCameraCallViewController::acceptAction()
{
    // The second check covers an answer already under way: the button is still enabled then but
    // takes no touches, and a direct call of this method must not start a second talk.
    if (!m_acceptButton->isEnabled() || !m_acceptButton->isUserInteractionEnabled())
        return;
    if (m_warningSound)
        m_warningSound->stop();
    std::weak_ptr<JarvoSmartCameraCallViewController> weak = sharedFromThis<JarvoSmartCameraCallViewController>();
    if (m_isAcceptByOther) {
        // The notice lets taps through; one is enough, and the call closes with it.
        m_acceptButton->setUserInteractionEnabled(false);
        JXProgressUtils::show(jv_localized("ipc_video_call_accepted_warning"), "", view(), 2, [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            // The callback hears false, because the call was not taken on this phone.
            auto callback = std::move(self->m_callback);
            self->m_callback = nullptr;
            if (callback)
                callback(false);
            self->hide();
        });
        return;
    }
    // Blocks further taps while the talk starts. Only the failure callback gives them back, since
    // on success the button gets hidden.
    m_acceptButton->setUserInteractionEnabled(false);
    if (!m_camera)
        return;
    // Lets ringTimedOut() tell a pending answer from an unanswered ring. If the ring ends now, the
    // screen stays: a success goes on to onInCall(), a failure finds m_ringOver set and hides.
    m_answering = true;
    m_camera->startTalk(
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_answering = false;
            // Declined, or closed otherwise, before the bell answered.
            if (self->m_isInCall)
                self->onInCall();
        },
        [weak](const NSError&) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_answering = false;
            if (!self->m_isInCall)
                return;
            self->m_acceptButton->setUserInteractionEnabled(true);
            JXProgressUtils::show(jv_localized("ipc_video_call_intercom_failed"), "", nullptr, 2, nullptr);
            // Its ring ran out while the talk started: nothing left to answer.
            if (self->m_ringOver)
                self->hide();
        });
}

void JarvoSmartCameraCallViewController::scheduleBackgroundHangUp()
{
    // Replaces a timer already set, so two background entries can't leave two hang-ups pending.
    if (m_backgroundHangUp)
        m_backgroundHangUp->invalidate();
    std::weak_ptr<JarvoSmartCameraCallViewController> weak = sharedFromThis<JarvoSmartCameraCallViewController>();
    m_backgroundHangUp = NSTimer::scheduledTimer(kBackgroundHangUp, false, [weak] {
        if (auto self = weak.lock(); self && self->m_isAccepted)
            self->hangupAction();
    });
}

void JarvoSmartCameraCallViewController::ringTimedOut()
{
    // Does nothing for a call that has ended or been accepted, so a late time-out can't cut off a
    // conversation.
    if (!m_isInCall || m_isAccepted)
        return;
    m_ringOver = true;
    // The user answered in time: the bell's answer to the talk decides.
    if (m_answering)
        return;
    hide();
}

// Runs once the talk has started. Tells the bell, turns the ringing screen into the call screen,
// reports true to the callback and starts the duration and heartbeat timers.
void JarvoSmartCameraCallViewController::onInCall()
{
    soundAction();
    // Set before updateCallControls() below, which keeps the mute and talk buttons hidden as long
    // as it is false.
    m_isAccepted = true;
    publish("accept");
    if (m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
    m_titleLabel->setHidden(true);
    m_tipLabel->setHidden(true);
    m_talking = true;
    // A monotonic clock, so a change of the phone's time during the call does not alter the
    // duration. updateDuration() is called right away because the timer first fires after a
    // second.
    m_callStart = Clock::current().monotonicNow();
    m_durationLabel->setHidden(false);
    updateDuration();
    if (!m_durationTimer) {
        std::weak_ptr<JarvoSmartCameraCallViewController> weak = sharedFromThis<JarvoSmartCameraCallViewController>();
        m_durationTimer = NSTimer::scheduledTimer(1, true, [weak] {
            if (auto self = weak.lock())
                self->updateDuration();
        });
    }
    // Taken out before the call, so that a callback which closes the screen can't be run again
    // from there.
    auto callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback)
        callback(true);
    m_acceptButton->setHidden(true);
    m_refuseButton->setHidden(true);
    m_hangUpButton->setHidden(false);
    updateCallControls();
    if (!m_heartTimer) {
        std::weak_ptr<JarvoSmartCameraCallViewController> weak = sharedFromThis<JarvoSmartCameraCallViewController>();
        // Repeats for as long as the call lasts; stopTimers() ends it from hide() or the
        // destructor.
        m_heartTimer = NSTimer::scheduledTimer(kHeartbeat, true, [weak] {
            if (auto self = weak.lock())
                self->publish("heartbeat");
        });
    }
    // The bell answered once the user had left the app: the call goes as
    // one left running there does, or it would run on unseen.
    auto app = UIApplication::sharedApplication();
    if (app && app->applicationState() == UIApplicationState::Background)
        scheduleBackgroundHangUp();
}

void JarvoSmartCameraCallViewController::soundAction()
{
    m_soundButton->setHidden(true);
    if (!m_camera)
        return;
    std::weak_ptr<JarvoSmartCameraCallViewController> weak = sharedFromThis<JarvoSmartCameraCallViewController>();
    // Turns the bell's sound on. If that fails, the call goes on without it and the sound button
    // appears, whose tap runs this method again.
    m_camera->enableMute(
        false,
        [weak] {
            if (auto self = weak.lock())
                self->updateCallControls();
        },
        [weak](const NSError&) {
            if (auto self = weak.lock()) {
                self->m_soundButton->setHidden(false);
                self->updateCallControls();
            }
        });
}

void JarvoSmartCameraCallViewController::updateDuration()
{
    m_durationLabel->setText(durationText(Clock::current().monotonicNow() - m_callStart));
}

void JarvoSmartCameraCallViewController::updateCallControls()
{
    bool inCall = m_isAccepted;
    m_muteButton->setHidden(!inCall);
    m_talkButton->setHidden(!inCall);
    if (!inCall)
        return;
    // Read from the camera, so the button follows what it reports and not what was last asked for.
    // The title names what a tap will do, the image shows the present state: a muted call reads
    // "unmute" beside the sound-off picture.
    bool muted = m_camera && m_camera->isMuted();
    m_muteButton->setTitle(jv_localized(muted ? "ipc_video_call_unmute" : "ipc_video_call_mute"), UIControlStateNormal);
    m_muteButton->setImage(jv_ipc_panel_imageNamed(muted ? "jv_camera_tool_soundoff_normal" : "jv_camera_tool_soundon_normal"),
        UIControlStateNormal);
    m_talkButton->setTitle(jv_localized(m_talking ? "ipc_panel_v3_end_talk" : "ipc_panel_button_speak"), UIControlStateNormal);
    m_talkButton->setAlpha(m_talking ? 1 : 0.6);
    m_muteButton->setNeedsLayout();
    m_talkButton->setNeedsLayout();
}

void JarvoSmartCameraCallViewController::muteAction()
{
    if (!m_camera || !m_isAccepted)
        return;
    std::weak_ptr<JarvoSmartCameraCallViewController> weak = sharedFromThis<JarvoSmartCameraCallViewController>();
    // Asks for the opposite of the present state. The button changes only in the callbacks, so a
    // failed request leaves it showing what the camera reports.
    m_camera->enableMute(!m_camera->isMuted(),
        [weak] {
            if (auto self = weak.lock())
                self->updateCallControls();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                self->updateCallControls();
                JXProgressUtils::showError(error);
            }
        });
}

void JarvoSmartCameraCallViewController::talkAction()
{
    if (!m_camera || !m_isAccepted)
        return;
    // Stopping takes effect at once, but starting waits for the bell. The button therefore takes
    // no touches until one of the two callbacks arrives, and m_talking turns true only on success.
    if (m_talking) {
        m_camera->stopTalk();
        m_talking = false;
        updateCallControls();
        return;
    }
    m_talkButton->setUserInteractionEnabled(false);
    std::weak_ptr<JarvoSmartCameraCallViewController> weak = sharedFromThis<JarvoSmartCameraCallViewController>();
    m_camera->startTalk(
        [weak] {
            if (auto self = weak.lock()) {
                self->m_talkButton->setUserInteractionEnabled(true);
                self->m_talking = true;
                self->updateCallControls();
            }
        },
        [weak](const NSError&) {
            if (auto self = weak.lock()) {
                self->m_talkButton->setUserInteractionEnabled(true);
                JXProgressUtils::show(jv_localized("ipc_video_call_intercom_failed"), "", nullptr, 2, nullptr);
            }
        });
}

// Nothing is published to the bell here: only the callback learns of the refusal.
void JarvoSmartCameraCallViewController::refuseAction()
{
    auto callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback)
        callback(false);
    hide();
}

void JarvoSmartCameraCallViewController::hangupAction()
{
    // Cleared first, so that neither the terminate observer nor the destructor sends a second
    // "stop". The message goes out before hide() takes the call down.
    m_isAccepted = false;
    publish("stop");
    hide();
}

void JarvoSmartCameraCallViewController::publish(const std::string& event)
{
    // A device the home cache does not hold is not told anything.
    if (m_device)
        m_device->publishCustomMessageWithData(JVDoorbellMessages::callEvent(event, m_devId),
            JVDoorbellMessages::kCallProtocol, nullptr, nullptr);
}

void JarvoSmartCameraCallViewController::device_didReceiveCustomMessage(JarvoSmartDevice&,
    const JarvoSmartMQTTMessageModel& message)
{
    // Only noted: the screen goes on ringing, and acceptAction() shows a notice instead of
    // starting the talk.
    if (JVDoorbellMessages::isAcceptedElsewhere(message.data))
        m_isAcceptByOther = true;
}
