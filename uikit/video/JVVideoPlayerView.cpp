#include "uikit/video/JVVideoPlayerView.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(JVVideoPlayerView);

JVVideoPlayerView::JVVideoPlayerView() : JVVideoPlayerView(UIScreen::mainScreen()->bounds()) { }

JVVideoPlayerView::JVVideoPlayerView(const CGRect& frame) : UIView(frame) { }

JVVideoPlayerView::~JVVideoPlayerView()
{
    if (m_player) {
        m_player->onFrame = nullptr;
        m_player->stop();
    }
}

std::shared_ptr<JVVideoPlayerView> JVVideoPlayerView::jv_viewWithFrame(const CGRect& frame)
{
    auto view = std::make_shared<JVVideoPlayerView>(frame);
    view->m_muted = true;
    view->build(false);
    return view;
}

void JVVideoPlayerView::build(bool withControls)
{
    setBackgroundColor(UIColor::blackColor());
    setClipsToBounds(true);
    m_picture = std::make_shared<UIImageView>();
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    addSubview(m_picture);
    if (!withControls)
        return;
    m_back = UIButton::buttonWithType(UIButtonType::Custom);
    m_back->setTitle("\u2190", UIControlStateNormal);
    m_back->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_back->setAccessibilityIdentifier("video_back");
    std::weak_ptr<JVVideoPlayerView> weak = sharedFromThis<JVVideoPlayerView>();
    m_back->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->backAction();
    }, UIControlEventTouchUpInside);
    addSubview(m_back);
}

void JVVideoPlayerView::setAutoRepeat(bool repeat)
{
    m_repeat = repeat;
    if (m_player)
        m_player->setLoops(repeat);
}

void JVVideoPlayerView::setVideoUrl(const std::string& url)
{
    if (!m_picture)
        build(true);
    m_url = url;
    if (m_autoPlay && !url.empty())
        startPlayer();
}

void JVVideoPlayerView::startPlayer()
{
    if (m_player)
        m_player->stop();
    m_picture->setImage(nullptr);
    m_player = AVPlayer::playerWithURL(m_url);
    m_unavailable = m_player == nullptr;
    m_playing = false;
    if (!m_player)
        return;
    m_player->setMuted(m_muted);
    m_player->setLoops(m_repeat);
    std::weak_ptr<UIImageView> picture = m_picture;
    m_player->onFrame = [picture](const UIImagePtr& frame) {
        if (auto view = picture.lock())
            view->setImage(frame);
    };
    std::weak_ptr<JVVideoPlayerView> weak = sharedFromThis<JVVideoPlayerView>();
    m_player->onError = [weak](const NSError&) {
        if (auto self = weak.lock())
            self->m_playing = false;
    };
    m_userPaused = false;
    m_player->play();
    m_playing = true;
}

void JVVideoPlayerView::showInView(const std::shared_ptr<UIView>& view)
{
    if (!view)
        return;
    if (!m_picture)
        build(true);
    view->addSubview(sharedFromThis<UIView>());
    setFrame(view->bounds());
    setNeedsLayout();
}

void JVVideoPlayerView::playWithMute(bool mute)
{
    m_muted = mute;
    if (m_userPaused)
        return;
    if (!m_player) {
        if (!m_url.empty())
            startPlayer();
        return;
    }
    m_player->setMuted(mute);
    m_player->play();
    m_playing = true;
}

void JVVideoPlayerView::jv_pause()
{
    if (m_player)
        m_player->pause();
    m_playing = false;
}

void JVVideoPlayerView::userPause()
{
    jv_pause();
    m_userPaused = true;
}

void JVVideoPlayerView::stop()
{
    if (m_player && !m_userPaused)
        m_player->pause();
    if (m_player) {
        m_player->onFrame = nullptr;
        m_player->stop();
    }
    m_player.reset();
    m_playing = false;
}

void JVVideoPlayerView::backAction()
{
    stop();
    removeFromSuperview();
    NSNotificationCenter::defaultCenter().post(kNotificationMessageViewShowTopBar);
}

void JVVideoPlayerView::layoutSubviews()
{
    UIView::layoutSubviews();
    auto b = bounds();
    if (m_picture)
        m_picture->setFrame(b);
    if (m_back)
        m_back->setFrame(CGRect::make(12, 44, 44, 44));
}
