#include "uikit/video/JVVideoPlayerView.h"

#include "uikit/video/JVPlayableAddress.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

#include <cmath>
#include <numbers>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/video/JVPlayableAddress.h"
#include "uikit/video/JVPlayerControlView.h"

JV_REGISTER_CLASS(JVVideoPlayerView);

namespace {

int statusBarOrientation() { return int(UIDevice::currentDevice()->interfaceOrientation()); }

} // namespace

JVVideoPlayerView::JVVideoPlayerView() : JVVideoPlayerView(UIScreen::mainScreen()->bounds()) { }

JVVideoPlayerView::JVVideoPlayerView(const CGRect& frame) : UIView(frame) { }

JVVideoPlayerView::~JVVideoPlayerView()
{
    if (m_timeObserver)
        m_timeObserver->invalidate();
    if (m_loadWatch)
        m_loadWatch->invalidate();
    if (m_player) {
        m_player->onFrame = nullptr;
        m_player->onReady = nullptr;
        m_player->onError = nullptr;
        m_player->onEnd = nullptr;
        m_player->onLoadedTimeRanges = nullptr;
        m_player->stop();
    }
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<JVVideoPlayerView> JVVideoPlayerView::jv_viewWithFrame(const CGRect& frame)
{
    auto view = std::make_shared<JVVideoPlayerView>(CGRect::make(0, 0, 0, 0));
    view->build(frame);
    view->m_startMuted = true;
    // A page's video takes a tap of its own on the overlay, which does nothing more.
    view->m_pageTap = std::make_shared<UITapGestureRecognizer>();
    view->m_pageTap->addTarget([](UIGestureRecognizer&) { });
    view->m_control->addGestureRecognizer(view->m_pageTap);
    return view;
}

void JVVideoPlayerView::build(const CGRect& playerFrame)
{
    if (m_built)
        return;
    m_built = true;
    setBackgroundColor(UIColor::blackColor());
    setClipsToBounds(true);
    m_playerView = std::make_shared<UIView>(playerFrame);
    m_playerView->setBackgroundColor(UIColor::blackColor());
    m_picture = std::make_shared<UIImageView>();
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_picture->setFrame(m_playerView->bounds());
    m_playerView->addSubview(m_picture);
    addSubview(m_playerView);
    m_control = JVPlayerControlView::create(playerFrame);
    m_control->setShowing(true);
    addSubview(m_control);

    auto self = sharedFromThis<JVVideoPlayerView>();
    m_control->addTarget(self, "controlEventRepeat", &JVVideoPlayerView::controlEventRepeat, JVPlayerControlEventRepeat);
    m_control->addTarget(self, "controlEventPause:", &JVVideoPlayerView::controlEventPause,
        JVPlayerControlEventPlay | JVPlayerControlEventPause);
    m_control->addTarget(self, "controlEventSeek:", &JVVideoPlayerView::controlEventSeek, JVPlayerControlEventSeek);
    m_control->addTarget(self, "controlEventScreenZoom:", &JVVideoPlayerView::controlEventScreenZoom,
        JVPlayerControlEventFull | JVPlayerControlEventShrink);
    m_control->addTarget(self, "controlEventBack", &JVVideoPlayerView::controlEventBack, JVPlayerControlEventBack);

    std::weak_ptr<JVVideoPlayerView> weak = self;
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(self, UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        if (auto view = weak.lock())
            view->enteredBackground();
    });
    center.addObserver(self, UIApplicationWillEnterForegroundNotification, [weak](const NSNotification&) {
        if (auto view = weak.lock())
            view->enteringForeground();
    });
    center.addObserver(self, UIDeviceOrientationDidChangeNotification, [weak](const NSNotification&) {
        if (auto view = weak.lock())
            view->deviceTurned();
    });
}

void JVVideoPlayerView::setVideoUrl(const std::string& url)
{
    build(UIScreen::mainScreen()->bounds());
    m_url = url;
    if (m_autoPlay)
        play();
}

void JVVideoPlayerView::setTitle(const std::string& title)
{
    build(UIScreen::mainScreen()->bounds());
    m_title = title;
    m_control->setTitle(title);
}

void JVVideoPlayerView::showInView(const std::shared_ptr<UIView>& view)
{
    if (!view)
        return;
    build(UIScreen::mainScreen()->bounds());
    view->addSubview(sharedFromThis<UIView>());
    setFrame(view->bounds());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setNeedsLayout();
}

void JVVideoPlayerView::hide()
{
    stop();
    removeFromSuperview();
}

void JVVideoPlayerView::run(bool on)
{
    m_running = on;
    if (!m_player)
        return;
    if (on)
        m_player->play();
    else
        m_player->pause();
}

void JVVideoPlayerView::play()
{
    build(UIScreen::mainScreen()->bounds());
    if (m_playing)
        stop();
    m_playing = true;
    m_control->setFinished(false);
    m_control->startLoading();
    if (m_player) {
        m_player->onFrame = nullptr;
        m_player->stop();
    }
    m_player.reset();
    m_picture->setImage(nullptr);
    // No address, no item: the framework is never handed one without, nor
    // one from outside that is not the cloud's or the album's.
    if (m_url.empty() || !JVPlayableAddress::isPlayable(m_url)) {
        failed();
        return;
    }
    m_player = AVPlayer::playerWithURL(m_url);
    m_unavailable = m_player == nullptr;
    if (!m_player) {
        failed();
        return;
    }
    m_player->setMuted(m_startMuted);
    std::weak_ptr<JVVideoPlayerView> weak = sharedFromThis<JVVideoPlayerView>();
    std::weak_ptr<UIImageView> picture = m_picture;
    m_player->onFrame = [picture](const UIImagePtr& frame) {
        if (auto view = picture.lock())
            view->setImage(frame);
    };
    m_player->onReady = [weak](double duration) {
        if (auto view = weak.lock())
            view->ready(duration);
    };
    m_player->onLoadedTimeRanges = [weak] {
        if (auto view = weak.lock())
            view->followBuffer();
    };
    m_player->onError = [weak](const NSError&) {
        if (auto view = weak.lock())
            view->failed();
    };
    m_player->onEnd = [weak] {
        if (auto view = weak.lock())
            view->ended();
    };
    // Opening the stream: its first picture and its length, then ready().
    m_player->pause();
    m_loadWatch = NSTimer::scheduledTimer(kLoadTimeout, false, [weak] {
        if (auto view = weak.lock(); view && view->m_playing && view->m_player && !view->m_player->isReady())
            view->failed();
    });
}

void JVVideoPlayerView::stop()
{
    if (!m_paused && m_player)
        run(false);
    if (m_timeObserver) {
        m_timeObserver->invalidate();
        m_timeObserver.reset();
    }
    if (m_loadWatch) {
        m_loadWatch->invalidate();
        m_loadWatch.reset();
    }
    if (m_player) {
        m_player->onReady = nullptr;
        m_player->onError = nullptr;
        m_player->onEnd = nullptr;
        m_player->onLoadedTimeRanges = nullptr;
    }
    m_playing = false;
}

float JVVideoPlayerView::bufferShare(const std::vector<AVPlayer::TimeRange>& loaded, double totalSeconds)
{
    double seconds = loaded.empty() ? 0 : loaded.front().start + loaded.front().duration;
    if (seconds <= 0)
        return 0;
    // No length to measure against: what came shows as all of it.
    if (totalSeconds <= 0)
        return 1;
    return float(std::min(1.0, seconds / totalSeconds));
}

void JVVideoPlayerView::followBuffer()
{
    if (m_player)
        m_control->setBufferProgress(bufferShare(m_player->loadedTimeRanges(), m_control->totalTime()));
}

void JVVideoPlayerView::ready(double duration)
{
    if (m_loadWatch) {
        m_loadWatch->invalidate();
        m_loadWatch.reset();
    }
    m_control->setTotalTime(std::trunc(duration));
    followBuffer();
    m_control->stopLoading();
    if (m_timeObserver)
        m_timeObserver->invalidate();
    std::weak_ptr<JVVideoPlayerView> weak = sharedFromThis<JVVideoPlayerView>();
    m_timeObserver = NSTimer::scheduledTimer(1.0, true, [weak] {
        if (auto view = weak.lock())
            view->tick();
    });
    run(true);
    m_paused = false;
    m_control->startPlay();
}

void JVVideoPlayerView::tick()
{
    m_control->setCurrentTime(m_player ? std::trunc(m_player->currentTime()) : 0);
}

void JVVideoPlayerView::failed()
{
    ++m_failures;
    m_control->setFinished(true);
    stop();
    JXProgressUtils::showError(jv_localized("jv_network_error"));
}

void JVVideoPlayerView::ended()
{
    if (m_autoRepeat)
        controlEventRepeat();
    else
        m_control->setFinished(true);
}

void JVVideoPlayerView::playWithMute(bool mute)
{
    build(UIScreen::mainScreen()->bounds());
    m_control->setShowing(false);
    m_startMuted = mute;
    if (m_player)
        m_player->setMuted(mute);
    if (m_paused)
        return;
    run(true);
    m_control->startPlay();
}

void JVVideoPlayerView::jv_pause() { run(false); }

bool JVVideoPlayerView::isMuted() const { return m_player ? m_player->isMuted() : m_startMuted; }

void JVVideoPlayerView::setFullScreen(bool fullScreen)
{
    build(UIScreen::mainScreen()->bounds());
    m_fullScreen = fullScreen;
    m_control->setFullScreen(fullScreen);
}

void JVVideoPlayerView::controlEventRepeat()
{
    if (!m_playing) {
        play();
        return;
    }
    ++m_repeats;
    if (m_player)
        m_player->seekTo(0);
    m_control->startPlay();
    run(true);
}

void JVVideoPlayerView::controlEventPause(const Value& params)
{
    m_paused = !params[kActionParamUserInfo][kActionParamValue].boolValue();
    run(!m_paused);
}

void JVVideoPlayerView::controlEventSeek(const Value& params)
{
    if (m_player)
        m_player->seekTo(double(params[kActionParamUserInfo][kActionParamValue].intValue()));
}

void JVVideoPlayerView::controlEventScreenZoom(const Value& params)
{
    m_fullScreen = params[kActionParamUserInfo][kActionParamValue].boolValue();
    rotateTo(m_fullScreen ? 3 : 1);
}

void JVVideoPlayerView::controlEventBack()
{
    if (m_fullScreen) {
        rotateTo(1);
        setFullScreen(false);
        return;
    }
    hide();
    NSNotificationCenter::defaultCenter().post(kNotificationMessageViewShowTopBar);
}

void JVVideoPlayerView::enteredBackground()
{
    m_inBackground = true;
    if (m_player)
        m_player->pause();
}

void JVVideoPlayerView::enteringForeground()
{
    m_inBackground = false;
    if (!m_player)
        return;
    // A stopped or closed player stays silent: only a play the background
    // interrupted goes on.
    if (!m_playing)
        return;
    if (m_control->isFinished())
        m_player->seekTo(std::trunc(m_control->totalTime() - 1));
    else if (!m_paused)
        m_player->play();
}

void JVVideoPlayerView::deviceTurned()
{
    if (!m_playing || m_inBackground || m_onlyPortrait)
        return;
    switch (UIDevice::currentDevice()->orientation()) {
    case UIDeviceOrientation::LandscapeLeft:
    case UIDeviceOrientation::LandscapeRight:
        rotateTo(int(UIDevice::currentDevice()->orientation()));
        if (!m_fullScreen)
            setFullScreen(true);
        break;
    case UIDeviceOrientation::Portrait:
        rotateTo(1);
        if (m_fullScreen)
            setFullScreen(false);
        break;
    default:
        break;
    }
}

void JVVideoPlayerView::rotateTo(int orientation)
{
    int s = statusBarOrientation();
    CGRect screen = UIScreen::mainScreen()->bounds();
    double sw = screen.width(), sh = screen.height();
    CGSize target { sw, sh };
    double angle = 0;
    if (orientation != s) {
        target = CGSize { sh, sw };
        if (orientation == 3)
            angle = std::numbers::pi / 2;
        else if (orientation == 4)
            angle = -std::numbers::pi / 2;
        else if (orientation == 1 && s == 4)
            angle = std::numbers::pi / 2;
        else if (orientation == 1 && s == 3)
            angle = -std::numbers::pi / 2;
    }
    CGAffineTransform turn = angle == 0 ? CGAffineTransform::identity() : CGAffineTransform::makeRotation(angle);
    std::weak_ptr<JVVideoPlayerView> weak = sharedFromThis<JVVideoPlayerView>();
    // The turn is animated on the platform clock; the overlay lays out again once it has landed.
    UIView::animateWithDuration_animations_completion(kRotationDuration,
        [weak, target, turn, sw, sh] {
            auto self = weak.lock();
            if (!self)
                return;
            for (const std::shared_ptr<UIView>& view : { self->m_playerView, std::shared_ptr<UIView>(self->m_control) }) {
                view->setBounds(CGRect::make(0, 0, target.width, target.height));
                view->setCenter(CGPoint { sw / 2, sh / 2 });
                view->setTransform(turn);
            }
            self->m_picture->setFrame(self->m_playerView->bounds());
            self->m_control->setNeedsLayout();
            self->m_control->layoutIfNeeded();
        },
        [weak](bool) {
            if (auto self = weak.lock()) {
                self->m_control->setNeedsLayout();
                self->m_control->layoutIfNeeded();
            }
        });
}

void JVVideoPlayerView::didMoveToSuperview()
{
    UIView::didMoveToSuperview();
    if (!superview())
        return;
    // A page may add the player before asking anything of it.
    build(UIScreen::mainScreen()->bounds());
    int s = statusBarOrientation();
    setFullScreen(s == 3 || s == 4);
}

void JVVideoPlayerView::layoutSubviews()
{
    UIView::layoutSubviews();
    if (!m_built)
        return;
    // The overlay takes the video's place as it is, turned or not: a frame
    // would be the turned box's outline.
    m_control->setBounds(m_playerView->bounds());
    m_control->setCenter(m_playerView->center());
    m_control->setTransform(m_playerView->transform());
    m_picture->setFrame(m_playerView->bounds());
}
