/*
 * Runs one alarm clip through a cloud manager and keeps the controls in step with it. The page's
 * own starts go through playFromSecond, and the manager's answers come back to onResponse and
 * onFinish on the main queue. Two flags decide what a tap does: m_finish means there is no clip to
 * resume, so the next start is from the beginning, and m_paused tells resuming from pausing.
 * m_play numbers the plays so that late answers are dropped, and frame reports move the slider
 * through showProgress.
 */
#include "features/camera/message/player/JVCameraMessageMediaViewController.h"

#include "features/camera/message/player/JVMessageClipReference.h"
#include "features/camera/panel/JVBaseCameraViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVCameraMessageMediaViewController);
JV_INSTANCE_VARIABLES(JVCameraMessageMediaViewController, m_statusView, m_slider, m_playButton, m_sign, m_music,
    m_videoArea, m_controlView, m_currentTime, m_totalTime)

namespace {
constexpr double kBarHeight = 44;
constexpr double kLabelWidth = 40;
} // namespace

// The only caller of removeNotifications, so the observers stay registered for the page's whole
// life, also while it is covered. The manager is null if the view never loaded.
JVCameraMessageMediaViewController::~JVCameraMessageMediaViewController()
{
    removeNotifications();
    if (m_cloudManager) {
        // The clip ends with the page; its blocks find no page.
        if (m_isVideo)
            m_cloudManager->stopPlayVideoMessage();
        else
            m_cloudManager->stopPlayAudioMessage();
        m_cloudManager->destroy();
    }
}

unsigned JVCameraMessageMediaViewController::supportedInterfaceOrientations() const
{
    return UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskLandscapeLeft
        | UIInterfaceOrientationMaskLandscapeRight;
}

// --- Screen ----------------------------------------------------------------------

void JVCameraMessageMediaViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setJv_topBarHidden(*this, true);
    // The kind is read here and in setUpUI, and the device id just below, so both have to be set
    // before the view loads. The url is read at each start instead.
    view()->setBackgroundColor(m_isVideo ? JV_HexAlphaColor(0x0F0F0F, 1) : jv_colorWithHexString(Value("#2E2E2E")));
    m_cloudManager = JarvoSmartCloudManager::initWithDeviceId(m_devId);
    if (m_cloudManager)
        m_cloudManager->setDelegate(weakFromThis<JVCameraMessageMediaViewController>());
    // Needs the manager, whose video view it embeds, and has to come before the observers, whose
    // handlers use the views built here.
    setUpUI();
    addNotifications();
}

void JVCameraMessageMediaViewController::setUpUI()
{
    double w = JV_ScreenWidth(), h = JV_ScreenHeight(), videoH = w * 9 / 16;
    CGRect area { 0, (h - videoH) / 2, w, videoH };
    m_videoArea = std::make_shared<UIView>(area);
    m_videoArea->setBackgroundColor(UIColor::blackColor());
    m_videoArea->setClipsToBounds(true);
    m_videoArea->setAccessibilityIdentifier("jarvo_ipc_message_video");
    view()->addSubview(m_videoArea);
    if (m_cloudManager)
        if (auto video = m_cloudManager->videoView()) {
            video->setScaleToFill(true);
            video->setFrame(m_videoArea->bounds());
            video->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            m_videoArea->addSubview(video);
        }
    // A sibling laid over the video area, not a child of it, which is why both orientation layouts
    // copy the area's frame to it.
    m_statusView = std::make_shared<JVCameraNewStatusView>(area);
    m_statusView->setHidden(true);
    m_statusView->setDelegate(weakFromThis<JVCameraMessageMediaViewController>());
    view()->addSubview(m_statusView);
    addControlView();
    addVideoSignButton();

    m_music = std::make_shared<UIImageView>(jv_ipc_panel_imageNamed("music"));
    m_music->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_music->setFrame({ (w - 60) / 2, (h - 60) / 2, 60, 60 });
    view()->addSubview(m_music);
    configViewHidden();
}

void JVCameraMessageMediaViewController::addVideoSignButton()
{
    double w = JV_ScreenWidth(), videoH = w * 9 / 16;
    m_sign = UIButton::buttonWithType(UIButtonType::Custom);
    m_sign->setBackgroundImage(UIImage_jv_ipc_panel_imageNamed("jv_camera_message_video_sign"), UIControlStateNormal);
    // These are the video area's coordinates, not the screen's: with a width of 390 the sign's top
    // is (219.4 - 52) / 2 = 83.7. The flexible margins keep it in the middle when the area grows
    // for landscape.
    m_sign->setFrame({ (w - 52) / 2, (videoH - 52) / 2, 52, 52 });
    m_sign->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin
        | UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    m_sign->setAccessibilityIdentifier("jarvo_ipc_message_play_sign");
    m_sign->setHidden(true);
    m_sign->addTarget(sharedFromThis<JVCameraMessageMediaViewController>(),
        [](JVCameraMessageMediaViewController& page, UIControl&) { page.videoSignBtnClicked(); }, UIControlEventTouchUpInside);
    m_videoArea->addSubview(m_sign);
}

void JVCameraMessageMediaViewController::configViewHidden()
{
    // A sound has no picture: the note stands in the middle instead.
    m_music->setHidden(m_isVideo);
    // Hides the play sign too, since it is a child of this area: for a sound, showing the sign
    // later has no visible effect.
    m_videoArea->setHidden(!m_isVideo);
    m_statusView->setHidden(true);
}

void JVCameraMessageMediaViewController::addControlView()
{
    double w = JV_ScreenWidth(), h = JV_ScreenHeight(), safe = JV_ScreenSafeBottom();
    // Measured up from the safe bottom to clear the play button: with a height of 844 and a safe
    // bottom of 34 the bar spans 689 to 733, and the button starts at 751.
    m_controlView = std::make_shared<UIView>(CGRect { 0, h - safe - 77 - kBarHeight, w, kBarHeight });
    m_controlView->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(m_controlView);
    auto label = [&](double x, const char* identifier) {
        auto l = std::make_shared<UILabel>(CGRect { x, 0, kLabelWidth, kBarHeight });
        l->setText("0:00");
        l->setNumberOfLines(1);
        l->setTextColor(JV_HexColor(0xB0B0B0));
        l->setFont(UIFont::systemFontOfSize(12));
        l->setAccessibilityIdentifier(identifier);
        m_controlView->addSubview(l);
        return l;
    };
    m_currentTime = label(20, "jarvo_ipc_message_elapsed");
    m_totalTime = label(w - 20 - kLabelWidth, "jarvo_ipc_message_total");
    m_totalTime->setTextAlignment(NSTextAlignment::Right);
    m_totalTime->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    // Margin 20, label 40 and gap 12 make 72, taken off both sides: a width of 390 leaves a slider
    // of 246 that ends at 318, 12 before the total's label.
    double sliderX = 20 + kLabelWidth + 12;
    m_slider = std::make_shared<UISlider>(CGRect { sliderX, (kBarHeight - 10) / 2, w - 2 * sliderX, 10 });
    m_slider->setMinimumValue(0);
    // Stands only until the first progress report, when showProgress sets the range to the clip's
    // length.
    m_slider->setMaximumValue(6);
    m_slider->setValue(0);
    m_slider->setThumbImage(jv_ipc_panel_imageNamed("jv_camera_message_video_progress"));
    m_slider->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    m_slider->setAccessibilityIdentifier("jarvo_ipc_message_slider");
    auto self = sharedFromThis<JVCameraMessageMediaViewController>();
    m_slider->addTarget(self, [](JVCameraMessageMediaViewController& page, UIControl&) { page.sliderValueWillChanged(); },
        UIControlEventValueChanged);
    // Both kinds of release count: the slider is only 10 high, and without the outside one a
    // finger that slid off it would leave the clip paused by the drag.
    m_slider->addTarget(self, [](JVCameraMessageMediaViewController& page, UIControl&) { page.sliderValueChanged(); },
        UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
    m_controlView->addSubview(m_slider);

    m_playButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_playButton->setFrame({ (w - 44) / 2, h - safe - 15 - 44, 44, 44 });
    m_playButton->setAccessibilityIdentifier("jarvo_ipc_message_play");
    m_playButton->setImage(jv_ipc_panel_imageNamed("pause"), UIControlStateSelected);
    setButtonImage("play");
    m_playButton->addTarget(self, [](JVCameraMessageMediaViewController& page, UIControl&) { page.playOrPauseBtnClicked(); },
        UIControlEventTouchUpInside);
    view()->addSubview(m_playButton);
}

// Needs m_playButton, so addControlView calls it only after creating the button. The name is kept
// for buttonImageName.
void JVCameraMessageMediaViewController::setButtonImage(const char* name)
{
    m_buttonImage = name;
    m_playButton->setImage(UIImage_jv_ipc_panel_imageNamed(name), UIControlStateNormal);
}

void JVCameraMessageMediaViewController::layoutForLandscap()
{
    CGRect b = view()->bounds();
    m_videoArea->setFrame(b);
    m_controlView->setFrame({ b.origin.x, b.size.height - kBarHeight, b.size.width, kBarHeight });
    m_statusView->setFrame(m_videoArea->frame());
}

void JVCameraMessageMediaViewController::layoutForPortrait()
{
    // The bar goes directly under the picture: 390 by 844 gives a picture from 312.3 to 531.7, and
    // the bar starts there.
    double w = JV_ScreenWidth(), h = JV_ScreenHeight(), videoH = w * 9 / 16;
    m_videoArea->setFrame({ 0, (h - videoH) / 2, w, videoH });
    m_controlView->setFrame({ 0, (h - videoH) / 2 + videoH, w, kBarHeight });
    m_statusView->setFrame(m_videoArea->frame());
}

void JVCameraMessageMediaViewController::statusBarOrientationDidChange()
{
    auto o = UIDevice::currentDevice()->interfaceOrientation();
    m_portrait = o == UIInterfaceOrientation::Portrait || o == UIInterfaceOrientation::PortraitUpsideDown;
    if (m_portrait)
        layoutForPortrait();
    else
        layoutForLandscap();
}

// --- Life ------------------------------------------------------------------------

void JVCameraMessageMediaViewController::addNotifications()
{
    auto self = sharedFromThis<JVCameraMessageMediaViewController>();
    // The blocks hold the page weakly: a strong capture would let the notification center keep the
    // page alive, and the destructor, which removes the observers, would never run.
    std::weak_ptr<JVCameraMessageMediaViewController> weak = self;
    m_lifecycle.observe(self, [weak] {
        if (auto page = weak.lock())
            page->didEnterBackground();
    }, [weak] {
        if (auto page = weak.lock())
            page->willEnterForeground();
    });
    auto& center = NSNotificationCenter::defaultCenter();
    m_tokens.push_back(center.addObserver(self, kJVStatusBarOrientationNotification, [weak](const NSNotification&) {
        if (auto page = weak.lock())
            page->statusBarOrientationDidChange();
    }));
    m_tokens.push_back(center.addObserver(self, UIApplicationWillResignActiveNotification, [weak](const NSNotification&) {
        if (auto page = weak.lock())
            page->willResignActive();
    }));
    m_tokens.push_back(center.addObserver(self, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto page = weak.lock())
            page->didBecomeActive();
    }));
    m_tokens.push_back(center.addObserver(self, kNotificationMQTTMessageNotification, [weak](const NSNotification& n) {
        if (auto page = weak.lock())
            page->mqttMessage(JVNotificationPayload::valueOf(n));
    }));
}

void JVCameraMessageMediaViewController::removeNotifications()
{
    m_lifecycle.stop();
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
    m_tokens.clear();
}

// Holds rotation while the app is inactive; shouldAutorotate returns this flag.
void JVCameraMessageMediaViewController::willResignActive() { m_canRotate = false; }

void JVCameraMessageMediaViewController::didBecomeActive() { m_canRotate = true; }

void JVCameraMessageMediaViewController::mqttMessage(const Value& payload)
{
    auto app = UIApplication::sharedApplication();
    if (!app || app->applicationState() != UIApplicationState::Active)
        return;
    std::string etype = payload["etype"].stringValue();
    if (etype == "doorbell" || etype == "ac_doorbell")
        stopPlayMedia();
}

void JVCameraMessageMediaViewController::viewWillAppear(bool animated)
{
    JXBaseViewController::viewWillAppear(animated);
    // m_finish is still false on the first appearance, so willEnterForeground would return without
    // playing; the flag sends that one appearance straight to startStream.
    if (m_isFirstAppear) {
        m_isFirstAppear = false;
        startStream();
    } else {
        willEnterForeground();
    }
}

void JVCameraMessageMediaViewController::viewWillDisappear(bool animated)
{
    JXBaseViewController::viewWillDisappear(animated);
    didEnterBackground();
}

void JVCameraMessageMediaViewController::didEnterBackground()
{
    // Covering the page and leaving the app both lead here; the second call finds m_finish set and
    // does nothing.
    if (!m_finish)
        stopPlayMedia();
}

void JVCameraMessageMediaViewController::willEnterForeground()
{
    // m_finish is true after a stop and also after a clip that ran to its end, so coming back
    // replays either from 0. A clip still under way is left alone.
    if (!m_finish)
        return;
    m_sign->setHidden(true);
    startStream();
}

// --- Playing ---------------------------------------------------------------------

void JVCameraMessageMediaViewController::startStream()
{
    playFromSecond(0);
}

void JVCameraMessageMediaViewController::playFromSecond(std::int32_t startSeconds)
{
    auto ref = JVMessageClipReference::split(m_url);
    // Cleared before the play is asked for, so that a tap while the clip loads is not taken as
    // another start.
    m_finish = false;
    if (m_isVideo)
        playVideoTrigerActionStartTime_url_encryptKey(startSeconds, ref.url, ref.key);
    else
        playAudioTrigerActionStartTime_url_encryptKey(startSeconds, ref.url, ref.key);
}

JVCameraMessageMediaViewController::JVCloudPlayBlocks JVCameraMessageMediaViewController::blocksForNewPlay()
{
    // A new number retires the blocks of earlier plays. A seek during play 1 goes to 2 in
    // stopPlayMessageAction and to 3 here, so a late finish of play 1 compares 1 with 3 and is
    // dropped.
    std::uint64_t play = ++m_play;
    std::weak_ptr<JVCameraMessageMediaViewController> weak = weakFromThis<JVCameraMessageMediaViewController>();
    // The blocks come on the player's thread; a replaced play's blocks
    // (its "stopped" among them) change nothing.
    auto onMain = [weak, play](void (JVCameraMessageMediaViewController::*handler)(int)) {
        return [weak, play, handler](int code) {
            // The lock and the number check both wait for the main queue. That way a play replaced
            // while this block was queued is still caught, and a last reference to the page is not
            // released on the player's thread.
            DispatchQueue::main()->async([weak, play, handler, code] {
                if (auto page = weak.lock(); page && page->m_play == play)
                    ((*page).*handler)(code);
            });
        };
    };
    return { onMain(&JVCameraMessageMediaViewController::onResponse), onMain(&JVCameraMessageMediaViewController::onFinish) };
}

void JVCameraMessageMediaViewController::playVideoTrigerActionStartTime_url_encryptKey(std::int32_t startTime,
    const std::string& url, const std::string& encryptKey)
{
    if (!m_cloudManager)
        return;
    m_sign->setHidden(true);
    m_statusView->setStatus_text(JVCameraStatusViewStatusLoading, jv_localized("jv_loading"));
    auto blocks = blocksForNewPlay();
    m_cloudManager->playVideoMessageWithUrl(url, startTime, encryptKey, std::move(blocks.response), std::move(blocks.finish));
}

void JVCameraMessageMediaViewController::playAudioTrigerActionStartTime_url_encryptKey(std::int32_t startTime,
    const std::string& url, const std::string& encryptKey)
{
    if (!m_cloudManager)
        return;
    auto blocks = blocksForNewPlay();
    m_cloudManager->playAudioMessageWithUrl(url, startTime, encryptKey, std::move(blocks.response), std::move(blocks.finish));
}

// Code 0 means the clip has started. The manager needs no null check here, because this runs only
// as the answer to a play that was handed to it.
void JVCameraMessageMediaViewController::onResponse(int code)
{
    if (code != 0) {
        if (m_isVideo)
            m_statusView->setStatus_text(JVCameraStatusViewStatusFailed, jv_localized("ipc_status_stream_failed"));
        return;
    }
    if (m_isVideo)
        m_statusView->setStatus_text(JVCameraStatusViewStatusHidden, std::nullopt);
    setButtonImage("jv_camera_message_video_pause");
    // stopPlayMedia leaves m_paused as it was, so a clip paused, stopped by leaving and started
    // again still carries the old pause up to this line.
    m_paused = false;
    m_cloudManager->enableMute(false, nullptr, nullptr);
}

void JVCameraMessageMediaViewController::onFinish(int code)
{
    if (code != 0) {
        if (m_isVideo)
            m_statusView->setStatus_text(JVCameraStatusViewStatusFailed, jv_localized("ipc_status_stream_failed"));
        return;
    }
    if (auto video = m_cloudManager->videoView())
        video->jarvo_clear();
    m_sign->setHidden(false);
    setButtonImage("jv_camera_message_video_play");
    m_finish = true;
}

int JVCameraMessageMediaViewController::pausePlayMessageAction()
{
    // Callers take only 0 as success, so a missing manager counts as a refusal.
    if (!m_cloudManager)
        return -1;
    return m_isVideo ? m_cloudManager->pausePlayVideoMessage() : m_cloudManager->pausePlayAudioMessage();
}

int JVCameraMessageMediaViewController::resumePlayMessageAction()
{
    if (!m_cloudManager)
        return -1;
    return m_isVideo ? m_cloudManager->resumePlayVideoMessage() : m_cloudManager->resumePlayAudioMessage();
}

void JVCameraMessageMediaViewController::stopPlayMessageAction()
{
    if (!m_cloudManager)
        return;
    // The stopped play's own "stopped" answer is not this page's business.
    ++m_play;
    if (m_isVideo)
        m_cloudManager->stopPlayVideoMessage();
    else
        m_cloudManager->stopPlayAudioMessage();
}

void JVCameraMessageMediaViewController::pausePlayMedia()
{
    // The button and the sign change only once the manager has accepted, so a refused pause leaves
    // the controls as they were.
    if (pausePlayMessageAction() != 0)
        return;
    m_paused = true;
    setButtonImage("jv_camera_message_video_play");
    m_sign->setHidden(false);
}

void JVCameraMessageMediaViewController::resumePlayMedia()
{
    if (resumePlayMessageAction() != 0)
        return;
    m_paused = false;
    setButtonImage("jv_camera_message_video_pause");
    m_sign->setHidden(true);
}

void JVCameraMessageMediaViewController::stopPlayMedia()
{
    stopPlayMessageAction();
    // Set here because the stopped play's own finish answer is dropped by its number, so onFinish
    // will not do it. The flag therefore also covers a clip stopped early, and makes the next tap
    // start at 0.
    m_finish = true;
}

void JVCameraMessageMediaViewController::playOrPauseBtnClicked()
{
    // Tested before m_paused, which may still be true after a stop: pause, then a doorbell ring,
    // then a tap must start the clip anew, as there is nothing left to resume.
    if (m_finish) {
        m_sign->setHidden(true);
        startStream();
    } else if (m_paused) {
        resumePlayMedia();
    } else {
        pausePlayMedia();
    }
}

void JVCameraMessageMediaViewController::videoSignBtnClicked()
{
    // The sign is revealed only by a pause or by the clip's end, so a tap on it starts or resumes
    // and has no pausing case.
    if (m_finish) {
        m_sign->setHidden(true);
        startStream();
    } else {
        resumePlayMedia();
    }
}

// Runs on each value change of a drag, so the manager may be asked to pause repeatedly. m_paused
// and the button stay untouched, because letting go starts a new play.
void JVCameraMessageMediaViewController::sliderValueWillChanged() { (void)pausePlayMessageAction(); }

void JVCameraMessageMediaViewController::sliderValueChanged()
{
    (void)pausePlayMessageAction();
    if (m_cloudManager)
        if (auto video = m_cloudManager->videoView())
            video->jarvo_clear();
    // Retires the old play before the new one starts, so that its finish answer cannot mark the
    // new one as ended.
    stopPlayMessageAction();
    // The slider runs in ms; a clip starts at a whole second.
    auto startSeconds = std::int32_t(m_slider->value() / 1000);
    // The cast above cuts off the fraction: 12900 ms starts at second 12, and 999 ms at 0. Letting
    // go plays even if the clip was paused before the drag.
    m_paused = false;
    playFromSecond(startSeconds);
}

// --- Progress --------------------------------------------------------------------

void JVCameraMessageMediaViewController::showProgress(std::uint64_t durationMs, std::uint64_t positionMs)
{
    m_totalTime->setText(JVMessageClipReference::timeText(durationMs));
    m_currentTime->setText(JVMessageClipReference::timeText(positionMs));
    // The range comes before the value, because a slider keeps its value within its range: a first
    // report of 3000 in 15000 would otherwise be held at the starting maximum of 6. A float is
    // exact for whole ms up to 16777216, about 4 h 39 min.
    m_slider->setMinimumValue(0);
    m_slider->setMaximumValue(float(durationMs));
    m_slider->setValue(float(positionMs), true);
}

void JVCameraMessageMediaViewController::cloudManager_didReceivedFrame_videoFrameInfo(JarvoSmartCloudManager&,
    const SampleBufferRef&, const JarvoSmartVideoFrameInfo& info)
{
    if (!m_isVideo)
        return;
    // timeMs serves as the clip's whole length and frameNumber as the position, both taken as ms.
    // They are copied out because info is a reference that need not outlast this call.
    std::uint64_t duration = info.timeMs, position = info.frameNumber;
    std::weak_ptr<JVCameraMessageMediaViewController> weak = weakFromThis<JVCameraMessageMediaViewController>();
    DispatchQueue::main()->async([weak, duration, position] {
        if (auto page = weak.lock())
            page->showProgress(duration, position);
    });
}

void JVCameraMessageMediaViewController::cloudManager_didReceivedAudioFrameInfo(JarvoSmartCloudManager&,
    const JarvoSmartAudioFrameInfo& info)
{
    // Sound reports are ignored for a video, so that only one kind of report moves the slider.
    if (m_isVideo)
        return;
    // For a sound, packetNumber takes the place of frameNumber as the position in ms.
    std::uint64_t duration = info.timeMs, position = info.packetNumber;
    std::weak_ptr<JVCameraMessageMediaViewController> weak = weakFromThis<JVCameraMessageMediaViewController>();
    DispatchQueue::main()->async([weak, duration, position] {
        if (auto page = weak.lock())
            page->showProgress(duration, position);
    });
}
