#pragma once
// JVVideoPlayerView: a video from an address on black, over AVPlayer
// (platform/media). The guide videos of the pairing steps use the muted
// form (`jv_viewWithFrame`), looping and started as soon as an address is
// set; the full-screen form shows over a window with its back control,
// which stops the video, takes the view away and posts
// kNotificationMessageViewShowTopBar so whoever paused for it plays on.
// A user's pause holds: playWithMute() does not override it.
//
//   auto guide = JVVideoPlayerView::jv_viewWithFrame(frame);
//   guide->setShouldautoPlay(true);
//   guide->setAutoRepeat(true);
//   guide->setVideoUrl(lead.videoUrl);
//
// Where no media framework is installed the view stays black and says so
// through videoUnavailable().
//
// Thread rule: main queue.

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"

class AVPlayer;
class UIButton;
class UIImageView;

inline constexpr const char* kNotificationMessageViewShowTopBar = "kNotificationMessageViewShowTopBar";

class JVVideoPlayerView : public UIView {
    JV_CLASS(JVVideoPlayerView, UIView)
public:
    JVVideoPlayerView();
    explicit JVVideoPlayerView(const CGRect& frame);
    ~JVVideoPlayerView() override;
    // Muted, without the back control: a video inside a page.
    static std::shared_ptr<JVVideoPlayerView> jv_viewWithFrame(const CGRect& frame);

    void setShouldautoPlay(bool autoPlay) { m_autoPlay = autoPlay; }
    void setOnlyPortrait(bool onlyPortrait) { m_onlyPortrait = onlyPortrait; }
    void setAutoRepeat(bool repeat);
    bool autoRepeat() const { return m_repeat; }
    const std::string& videoUrl() const { return m_url; }
    // Stores the address; with autoplay a playing video gives way to it.
    void setVideoUrl(const std::string& url);
    // In front of the view's other children, filling it.
    void showInView(const std::shared_ptr<UIView>& view);
    void playWithMute(bool mute);
    void jv_pause();
    // The user's own pause (the picture tapped); play goes on only by a tap.
    void userPause();
    void stop();
    void backAction();

    bool isPlaying() const { return m_playing; }
    bool isMuted() const { return m_muted; }
    bool videoUnavailable() const { return m_unavailable; }
    const std::shared_ptr<AVPlayer>& player() const { return m_player; }
    void layoutSubviews() override;

private:
    void build(bool withControls);
    void startPlayer();

    std::shared_ptr<AVPlayer> m_player;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UIButton> m_back;
    std::string m_url;
    bool m_autoPlay { false };
    bool m_onlyPortrait { false };
    bool m_repeat { false };
    bool m_muted { false };
    bool m_playing { false };
    bool m_userPaused { false };
    bool m_unavailable { false };
};
