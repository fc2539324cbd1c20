#pragma once
// JVVideoPlayerView: one video from an address (AVPlayer, platform/media)
// under the control overlay (JVPlayerControlView): loading and buffering,
// the user's play, pause, seek and repeat, the end (auto repeat or the
// finished display), failure (the "jv_network_error" alert), background
// and foreground, and full screen, which turns the player and overlay by a
// transform (device landscape or the full-screen button) without turning
// the app. The pairing guide, the message centre and the album use it.
//
//   auto player = std::make_shared<JVVideoPlayerView>(CGRect::make(0, 0, 0, 0));
//   player->setShouldautoPlay(true);
//   player->setVideoUrl("file:///.../clip.mp4");    // plays at once
//   player->showInView(window);                    // back: hide() and "kNotificationMessageViewShowTopBar"
//
// A run is one player for one address (play() starts a new one); the
// elapsed time is read every second of the platform clock. Views made by
// jv_viewWithFrame() (videos inside a page) start every run muted; callers
// set the sound with playWithMute(). An empty address, or one that is not
// playable (JVPlayableAddress: the cloud's https hosts, the camera album),
// fails as a broken video does, without a player, and so does a video that is not open
// kLoadTimeout seconds of the platform clock after its run started (a
// stream that neither opens nor errs would otherwise load for ever).
// showInView() and hide() may be overridden.
//
// Thread-safety: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/media/AVPlayer.h"
#include "platform/uikit/view/UIView.h"

class JVPlayerControlView;
class NSTimer;
class UIImageView;

inline constexpr const char* kNotificationMessageViewShowTopBar = "kNotificationMessageViewShowTopBar";

class UITapGestureRecognizer;

class JVVideoPlayerView : public UIView {
    JV_CLASS(JVVideoPlayerView, UIView)
public:
    // A video not open this long after its run started fails as a broken one.
    static constexpr double kLoadTimeout = 20.0;
    // Turning to or from full screen takes this long on the platform clock.
    static constexpr double kRotationDuration = 0.3;

    JVVideoPlayerView();
    explicit JVVideoPlayerView(const CGRect& frame);
    ~JVVideoPlayerView() override;
    // The player sized to `frame`; the outer view keeps a zero frame for the caller to lay out.
    static std::shared_ptr<JVVideoPlayerView> jv_viewWithFrame(const CGRect& frame);
    // The overlay's own tap made by jv_viewWithFrame (none otherwise).
    const std::shared_ptr<UITapGestureRecognizer>& pageTap() const { return m_pageTap; }

    void setShouldautoPlay(bool autoPlay) { m_autoPlay = autoPlay; }
    void setOnlyPortrait(bool onlyPortrait) { m_onlyPortrait = onlyPortrait; }
    void setAutoRepeat(bool repeat) { m_autoRepeat = repeat; }
    bool autoRepeat() const { return m_autoRepeat; }
    const std::string& videoUrl() const { return m_url; }
    void setVideoUrl(const std::string& url);
    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);

    virtual void showInView(const std::shared_ptr<UIView>& view);
    virtual void hide();
    void play();
    void stop();
    void playWithMute(bool mute);
    void jv_pause();
    void setFullScreen(bool fullScreen);

    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    bool isFullScreen() const { return m_fullScreen; }
    bool didEnterBackground() const { return m_inBackground; }
    // Whether the player was last told to play (not to pause).
    bool isPlayerRunning() const { return m_running; }
    bool isMuted() const;
    // No media framework installed: the view stays black.
    bool videoUnavailable() const { return m_unavailable; }
    // How often the video started again from 0 (repeat or auto repeat).
    int repeats() const { return m_repeats; }
    // How many runs failed (each shows the error once).
    int failures() const { return m_failures; }
    const std::shared_ptr<AVPlayer>& player() const { return m_player; }
    const std::shared_ptr<JVPlayerControlView>& controlView() const { return m_control; }
    const std::shared_ptr<UIView>& playerView() const { return m_playerView; }
    const std::shared_ptr<UIImageView>& pictureView() const { return m_picture; }

    // The overlay's events (registered with it).
    void controlEventRepeat();
    void controlEventPause(const Value& params);
    void controlEventSeek(const Value& params);
    void controlEventScreenZoom(const Value& params);
    void controlEventBack();

    void layoutSubviews() override;
    void didMoveToSuperview() override;

    // The share of the seek bar shown as loaded: the end of the first
    // loaded range over the length.
    static float bufferShare(const std::vector<AVPlayer::TimeRange>& loaded, double totalSeconds);

private:
    void followBuffer();
    void build(const CGRect& playerFrame);
    void ready(double duration);
    void failed();
    void ended();
    void tick();
    void deviceTurned();
    void enteredBackground();
    void enteringForeground();
    void rotateTo(int orientation);
    void run(bool on);

    std::shared_ptr<AVPlayer> m_player;
    std::shared_ptr<UIView> m_playerView;
    std::shared_ptr<UIImageView> m_picture;
    std::shared_ptr<JVPlayerControlView> m_control;
    std::shared_ptr<NSTimer> m_timeObserver;
    std::shared_ptr<NSTimer> m_loadWatch;
    std::string m_title;
    std::string m_url;
    bool m_built { false };
    bool m_playing { false };
    bool m_paused { false };
    bool m_fullScreen { false };
    bool m_inBackground { false };
    bool m_autoPlay { false };
    bool m_onlyPortrait { false };
    bool m_autoRepeat { false };
    bool m_startMuted { false };
    std::shared_ptr<UITapGestureRecognizer> m_pageTap;
    bool m_running { false };
    bool m_unavailable { false };
    int m_repeats { 0 };
    int m_failures { 0 };
};
