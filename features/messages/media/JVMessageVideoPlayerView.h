#pragma once
// JVMessageVideoPlayerView: a message attachment's video over black with
// its controls (pause on tap, full screen, back), played by AVPlayer
// (platform/media), until the camera kit's own player lands. The guide
// videos' muted player is uikit/video's JVVideoPlayerView.
//
//   auto player = std::make_shared<JVMessageVideoPlayerView>(CGRect {});
//   player->setShouldautoPlay(true);
//   player->setVideoUrl(attachment.url);
//   player->showInView(JV_TopViewController()->view());
//
// The back control ("video_back"), outside full screen, hides the player,
// stops it and posts kNotificationMessageViewShowTopBar with no object; in
// full screen it only leaves full screen. A tap on the picture pauses and
// plays on. A video that cannot be played says so over the picture
// ("jv_message_video_failed") instead of staying black.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIView.h"
#include "uikit/video/JVVideoPlayerView.h" // kNotificationMessageViewShowTopBar

class AVPlayer;

class JVMessageVideoPlayerView : public UIView {
    JV_CLASS(JVMessageVideoPlayerView, UIView)
public:
    JVMessageVideoPlayerView();
    explicit JVMessageVideoPlayerView(const CGRect& frame);

    bool shouldautoPlay() const { return m_autoPlay; }
    void setShouldautoPlay(bool autoPlay) { m_autoPlay = autoPlay; }
    const std::string& videoUrl() const { return m_url; }
    // Stores the address and plays it at once when auto-play is on.
    void setVideoUrl(const std::string& url);
    // In front of the view's other subviews, filling it.
    void showInView(const std::shared_ptr<UIView>& view);

    void play();
    void pause();
    bool isPlaying() const { return m_playing; }
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }
    // The back control's action.
    void back();

    // What shows and what the player did (tests).
    std::shared_ptr<UIImageView> pictureView() const { return m_picture; }
    std::shared_ptr<AVPlayer> player() const { return m_player; }
    std::size_t framesShown() const { return m_frames; }
    bool ended() const { return m_ended; }
    bool failed() const { return m_failed; }

    void layoutSubviews() override;

private:
    void build();

    bool m_autoPlay { false };
    bool m_playing { false };
    bool m_fullScreen { false };
    bool m_ended { false };
    bool m_failed { false };
    bool m_wired { false };
    std::size_t m_frames { 0 };
    std::string m_url;
    std::shared_ptr<AVPlayer> m_player;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<UIButton> m_back;
    std::shared_ptr<UILabel> m_note;
};
