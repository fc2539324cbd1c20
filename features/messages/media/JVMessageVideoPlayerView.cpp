/*
 * Shows a video by copying each decoded frame from an AVPlayer into an image view, with a note
 * above it for failures. The player is created on the first play() for an address and kept through
 * pauses; setting another address discards it. Controls are connected on the first showInView, and
 * back() undoes that showing: it stops the player, hides and removes the view and tells observers.
 */
#include "features/messages/media/JVMessageVideoPlayerView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageVideoPlayerView);

JVMessageVideoPlayerView::JVMessageVideoPlayerView()
    : UIView(CGRect {})
{
    build();
}

JVMessageVideoPlayerView::JVMessageVideoPlayerView(const CGRect& frame)
    : UIView(frame)
{
    build();
}

void JVMessageVideoPlayerView::build()
{
    setBackgroundColor(UIColor::blackColor());
    setAccessibilityIdentifier("video_player");
    m_picture = std::make_shared<UIImageView>();
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    // Image views ignore touches by default in UIKit, and the tap that pauses and resumes is
    // attached to this one.
    m_picture->setUserInteractionEnabled(true);
    addSubview(m_picture);
    m_note = std::make_shared<UILabel>();
    m_note->setFont(UIFont::systemFontOfSize(14));
    m_note->setTextColor(UIColor::whiteColor());
    m_note->setTextAlignment(NSTextAlignment::Center);
    m_note->setNumberOfLines(0);
    m_note->setHidden(true);
    addSubview(m_note);
    // Added last so that it lies above the picture, which covers the whole view, and still
    // receives its touches.
    m_back = UIButton::buttonWithType(UIButtonType::Custom);
    auto backImage = UIImage::imageNamed("JVNavigationRes.bundle/jv_navi_back");
    // Template mode draws the image in the tint colour, white here, so it stands out on the black
    // background.
    m_back->setImage(backImage ? backImage->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr,
        UIControlStateNormal);
    m_back->setTintColor(UIColor::whiteColor());
    m_back->setAccessibilityIdentifier("video_back");
    addSubview(m_back);
}

void JVMessageVideoPlayerView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect b = bounds();
    m_picture->setFrame(b);
    // Centres an 80-point box: in a height of 200 it runs from 60 to 140. The lower bound keeps
    // the width from going negative while the view still has its empty starting frame.
    m_note->setFrame({ 24, b.size.height / 2 - 40, std::max(0.0, b.size.width - 48), 80 });
    m_back->setFrame({ 8, JV_StatusBarHeight(), 44, 44 });
}

void JVMessageVideoPlayerView::setVideoUrl(const std::string& url)
{
    m_url = url;
    // The old player is stopped and dropped before anything else, because play() creates a player
    // only when there is none and would otherwise go on with the previous address.
    if (m_player)
        m_player->stop();
    m_player.reset();
    m_frames = 0;
    m_ended = m_failed = m_playing = false;
    m_note->setHidden(true);
    if (m_autoPlay)
        play();
}

void JVMessageVideoPlayerView::play()
{
    // Without an address nothing changes: no player is made and no failure is shown.
    if (m_url.empty())
        return;
    std::weak_ptr<JVMessageVideoPlayerView> weak = weakFromThis<JVMessageVideoPlayerView>();
    // The callbacks are set once per player, before it first plays; a later play() on the same
    // player skips this and goes straight to resuming.
    if (!m_player) {
        m_player = AVPlayer::playerWithURL(m_url);
        if (!m_player) {
            m_failed = true;
            m_note->setText(jv_localized("jv_message_video_failed"));
            m_note->setHidden(false);
            JVLOG(2, "Messages", "message video: no media player on this system");
            return;
        }
        // The view owns the player, so its callbacks hold the view weakly; a strong pointer would
        // keep both alive.
        m_player->onFrame = [weak](const UIImagePtr& frame) {
            if (auto self = weak.lock()) {
                ++self->m_frames;
                self->m_picture->setImage(frame);
            }
        };
        m_player->onEnd = [weak] {
            if (auto self = weak.lock()) {
                self->m_ended = true;
                self->m_playing = false;
            }
        };
        m_player->onError = [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                self->m_failed = true;
                self->m_playing = false;
                self->m_note->setText(jv_localized("jv_message_video_failed"));
                self->m_note->setHidden(false);
                JVLOG(2, "Messages", "message video: %s", error.localizedDescription().c_str());
            }
        };
    }
    m_player->play();
    m_playing = true;
}

void JVMessageVideoPlayerView::pause()
{
    if (m_player)
        m_player->pause();
    m_playing = false;
}

void JVMessageVideoPlayerView::showInView(const std::shared_ptr<UIView>& view)
{
    if (!view)
        return;
    // Taking the view out first puts it on top again when it is already in this parent, and lets
    // it move from another. The view must be owned by a shared pointer for the next line.
    removeFromSuperview();
    view->addSubview(sharedFromThis<UIView>());
    setFrame(view->bounds());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setHidden(false);
    // The view may be shown many times; adding the handlers again would make one tap run them
    // twice, pausing and resuming at once. Wiring waits until here because the constructor has no
    // shared pointer to take a weak one from.
    if (m_wired)
        return;
    m_wired = true;
    std::weak_ptr<JVMessageVideoPlayerView> weak = weakFromThis<JVMessageVideoPlayerView>();
    m_back->addTarget([weak](UIControl&) {
        // The locked pointer also keeps the view alive while back() removes it from its parent.
        if (auto self = weak.lock())
            self->back();
    }, UIControlEventTouchUpInside);
    m_picture->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->isPlaying() ? self->pause() : self->play();
        }));
}

void JVMessageVideoPlayerView::back()
{
    // Closing from full screen therefore takes two presses: the first clears the flag, the second
    // stops and removes the view.
    if (m_fullScreen) {
        m_fullScreen = false;
        return;
    }
    pause();
    if (m_player)
        m_player->stop();
    // showInView clears this again, so the same view can be shown after it was closed.
    setHidden(true);
    removeFromSuperview();
    NSNotificationCenter::defaultCenter().post(kNotificationMessageViewShowTopBar);
}
