/*
 * Plays one album recording inside a pager page and keeps its button, slider and time labels in
 * step with the player. setVideoURL() stores the path and rebuilds player, picture view, button
 * and slider together. From then on the player's callbacks push frames, length and elapsed time
 * into the views, while the button and slider send commands back to the player. Whether the video
 * is playing is read from the player's rate, not from a flag. Play and pause also call the pager's
 * singleTapGestureBlock, so they must run once per real change of state.
 */
#include "features/camera/album/preview/JVCameraVideoViewCell.h"

#include <cmath>
#include <cstdio>

#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "platform/media/AVURLAsset.h"
#include "platform/uikit/app/UIApplication.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraVideoViewCell);

namespace {
// The pager's bottom bar.
double bottomBarHeight() { return JV_IsNotchScreen() ? 78 : 44; }
} // namespace

// The time observer is handed back before the player stops, while m_player still exists to take
// it. A cell that never got a path has no player and skips this.
JVCameraVideoViewCell::~JVCameraVideoViewCell()
{
    if (m_player) {
        m_player->removeTimeObserver(m_observer);
        m_player->stop();
    }
    if (m_resignToken)
        NSNotificationCenter::defaultCenter().removeObserver(m_resignToken);
}

std::string JVCameraVideoViewCell::secondsToTimeFormater(double seconds)
{
    // A negative or NaN length becomes 0, because std::max keeps its first argument when the
    // comparison fails. Fractions are cut off, so 75.9 gives 01:15. The step through float first
    // rounds values a hair under a second: 59.9999999 becomes 60 and reads 01:00.
    auto n = long(float(std::max(0.0, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", n / 60, n % 60);
    return text;
}

void JVCameraVideoViewCell::configSubviews()
{
    // The notification centre keeps this closure until the token is removed in the destructor. A
    // strong reference here would keep the cell alive, and the destructor would never run.
    std::weak_ptr<JVCameraVideoViewCell> weak = weakFromThis<JVCameraVideoViewCell>();
    m_resignToken = NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<JVCameraVideoViewCell>(),
        UIApplicationWillResignActiveNotification, [weak](const NSNotification&) {
            if (auto cell = weak.lock())
                cell->appWillResignActiveNotification();
        });
}

void JVCameraVideoViewCell::appWillResignActiveNotification()
{
    // The rate check matters because the pause also toggles the pager's bars. Without it, an idle
    // page would flip them whenever the app goes inactive.
    if (m_player && m_player->rate() != 0)
        pausePlayerAndShowNaviBar();
}

void JVCameraVideoViewCell::progressDraged(float value) { modifyProgressValue(value); }

// Rebuilds everything even for the same path, so the pager compares videoURL() first and leaves a
// cell that already has the file alone.
void JVCameraVideoViewCell::setVideoURL(const std::string& path)
{
    m_url = path;
    configMoviePlayer();
}

void JVCameraVideoViewCell::configMoviePlayer()
{
    // A reused cell still holds the previous recording's player. Its observer is removed first,
    // since m_observer is overwritten further down and belongs to that player.
    if (m_player) {
        m_player->removeTimeObserver(m_observer);
        m_player->stop();
        m_player.reset();
    }
    if (m_picture)
        m_picture->removeFromSuperview();
    m_player = AVPlayer::playerWithURL("file://" + m_url);
    m_picture = std::make_shared<UIImageView>();
    m_picture->setBackgroundColor(UIColor::blackColor());
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_picture->setAccessibilityIdentifier("jarvo_album_video");
    // The picture goes to the very back. The button and then the slider are added after it, and
    // that order counts: the button's frame covers most of the page, so the slider has to lie
    // above it to receive touches.
    contentView()->insertSubviewAtIndex(m_picture, 0);
    configPlayButton();

    if (m_progress)
        m_progress->removeFromSuperview();
    m_progress = std::make_shared<JVCameraVideoProgress>();
    // The cell owns the slider and the player, and these own the closures below. Capturing the
    // cell weakly avoids a cycle that would keep all of them alive.
    std::weak_ptr<JVCameraVideoViewCell> weak = weakFromThis<JVCameraVideoViewCell>();
    m_progress->valueChanged = [weak](float value) {
        if (auto cell = weak.lock())
            cell->progressDraged(value);
    };
    contentView()->addSubview(m_progress);

    auto asset = AVURLAsset::assetWithPath(m_url);
    // This length is a first value for the labels. The player's onReady replaces it once it
    // reports a positive one, and the time observer then writes the new length to the right label.
    m_duration = asset ? asset->durationSeconds : 0;
    // A file without pictures, or under one a second, seeks by milliseconds.
    m_timescale = asset && asset->nominalFrameRate >= 1 ? std::int32_t(asset->nominalFrameRate) : 1000;
    JVLOG(1, "JVCameraPanelModule", "video play -- album video duration seconds:%.2f, formate: %s, videoItem:%s",
        m_duration, secondsToTimeFormater(m_duration).c_str(), m_url.c_str());
    m_progress->setRightString(secondsToTimeFormater(m_duration));
    m_progress->setLeftString("00:00");
    setNeedsLayout();
    if (!m_player)
        return;
    m_player->onFrame = [weak](const UIImagePtr& frame) {
        if (auto cell = weak.lock())
            cell->m_picture->setImage(frame);
    };
    m_player->onEnd = [weak] {
        if (auto cell = weak.lock())
            cell->pausePlayerAndShowNaviBar();
    };
    m_player->onReady = [weak](double duration) {
        if (auto cell = weak.lock(); cell && duration > 0)
            cell->m_duration = duration;
    };
    // Fires for every second of playback. The length is read from the cell on each call, so a
    // later value from onReady counts. At 15 s of 60 s the slider stands at 0.25; a length of 0
    // gives 0 instead of a division by zero.
    m_observer = m_player->addPeriodicTimeObserverForInterval(1, [weak](double time) {
        auto cell = weak.lock();
        if (!cell)
            return;
        double duration = cell->m_duration;
        cell->m_progress->setLeftString(secondsToTimeFormater(time));
        cell->m_progress->setRightString(secondsToTimeFormater(duration));
        cell->m_progress->setValue(duration > 0 ? float(time / duration) : 0);
    });
    // The first picture shows, paused.
    m_player->pause();
}

void JVCameraVideoViewCell::configPlayButton()
{
    if (m_playButton)
        m_playButton->removeFromSuperview();
    m_playButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_playButton->setAccessibilityIdentifier("jarvo_album_video_play");
    m_playButton->setAccessibilityLabel(jv_localized("jv_accessibility_play"));
    m_playButton->setImage(jv_ipc_panel_imageNamed("MMVideoPreviewPlayHL"), UIControlStateHighlighted);
    m_playButton->addTarget(sharedFromThis<JVCameraVideoViewCell>(),
        [](JVCameraVideoViewCell& cell, UIControl&) { cell.playButtonClick(); }, UIControlEventTouchUpInside);
    contentView()->addSubview(m_playButton);
    setShowsPlayImage(true);
}

// While playing, the normal image is empty but the button stays in place, so a tap on the picture
// still reaches playButtonClick(). m_playButton must exist, which is why configPlayButton() calls
// this last.
void JVCameraVideoViewCell::setShowsPlayImage(bool shows)
{
    m_showsPlayImage = shows;
    m_playButton->setImage(shows ? jv_ipc_panel_imageNamed("MMVideoPreviewPlay") : nullptr, UIControlStateNormal);
}

void JVCameraVideoViewCell::tellPager()
{
    if (singleTapGestureBlock)
        singleTapGestureBlock();
}

void JVCameraVideoViewCell::playButtonClick()
{
    if (!m_player)
        return;
    if (m_player->rate() != 0) {
        pausePlayerAndShowNaviBar();
        return;
    }
    // At the end the video starts again.
    if (m_duration > 0 && m_player->currentTime() >= m_duration - 0.001)
        m_player->seekToTime(0, m_timescale, nullptr);
    m_player->play();
    setShowsPlayImage(false);
    UIApplication::sharedApplication()->setStatusBarHidden(true);
    tellPager();
}

// The bars are flipped through the pager's block, not set to a fixed state. The button, scroll and
// resign paths therefore check that the video is playing before they call this.
void JVCameraVideoViewCell::pausePlayerAndShowNaviBar()
{
    if (m_player)
        m_player->pause();
    setShowsPlayImage(true);
    tellPager();
}

void JVCameraVideoViewCell::photoPreviewCollectionViewDidScroll()
{
    // Scrolling reports many times per swipe. The first report pauses the video and brings the
    // rate to 0, so the following ones do nothing and the bars flip once.
    if (m_player && m_player->rate() != 0)
        pausePlayerAndShowNaviBar();
}

void JVCameraVideoViewCell::modifyProgressValue(float fraction)
{
    if (!m_player)
        return;
    bool wasPlaying = m_player->rate() > 0;
    if (wasPlaying)
        m_player->pause();
    // The position is sent as a count of frames over the timescale. Half of a 10 s video at 30
    // frames a second is 5 s, sent as 150 with timescale 30. The clamp keeps the target within the
    // length.
    double target = m_duration * std::clamp(double(fraction), 0.0, 1.0);
    std::weak_ptr<JVCameraVideoViewCell> weak = weakFromThis<JVCameraVideoViewCell>();
    // Playback does not resume after the seek; the play image returns once it completes. In a drag
    // the first report finds the video playing and pauses it, while later ones see a rate of 0 and
    // just move the position. The bars stay as they are.
    m_player->seekToTime(std::llround(target * m_timescale), m_timescale, [weak, wasPlaying](bool) {
        if (auto cell = weak.lock(); cell && wasPlaying)
            cell->setShowsPlayImage(true);
    });
}

void JVCameraVideoViewCell::layoutSubviews()
{
    JVPhotoPreviewCell::layoutSubviews();
    CGRect b = bounds();
    if (m_picture)
        m_picture->setFrame({ 10, 0, b.size.width - 20, b.size.height });
    if (m_playButton)
        m_playButton->setFrame({ 0, 64, b.size.width, b.size.height - 64 - 44 });
    // The slider sits 60 points above the pager's bottom bar. On an 800-point page with a notch it
    // starts at 800 - 78 - 60 = 662, within the button's frame, which runs from 64 to 756.
    if (m_progress)
        m_progress->setFrame({ 20, b.size.height - bottomBarHeight() - 60, b.size.width - 40, 40 });
}
