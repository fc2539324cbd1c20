#pragma once
// JVCameraPlaybackMaskView: the controls over the SD playback page's
// video: full screen (portrait), exit (full screen), the sound button with
// its spinner while a change runs, and the big play button shown while
// paused. It only shows what its owner sets and reports taps through the
// actions the owner gives it.
//
//   mask->addMuteAction([weak] { ... });
//   mask->addFullScreenAction([weak](bool full) { ... });   // YES: full screen, NO: exit
//   mask->startSoundLoading(); ... mask->stopSoundLoading(muted);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "uikit/camera/toolbar/JVCameraLoadingButton.h"

class JVCameraPlaybackMaskView : public UIView {
    JV_CLASS(JVCameraPlaybackMaskView, UIView)
public:
    explicit JVCameraPlaybackMaskView(const CGRect& frame = {});

    void pause(bool paused);
    void setFullScreen(bool fullScreen, const CGRect& frame);
    void mute(bool muted);
    void startSoundLoading();
    void stopSoundLoading(bool muted);
    void addMuteAction(std::function<void()> action) { m_muteAction = std::move(action); }
    void addPlayAction(std::function<void()> action) { m_playAction = std::move(action); }
    void addFullScreenAction(std::function<void(bool)> action) { m_fullScreenAction = std::move(action); }

    bool isMuted() const { return m_muted; }
    bool isFullScreen() const { return m_fullScreen; }
    bool isSoundLoading() const { return m_soundLoading; }
    const std::shared_ptr<UIButton>& fullScreenButton() const { return m_full; }
    const std::shared_ptr<UIButton>& playButton() const { return m_play; }
    const std::shared_ptr<JVCameraLoadingButton>& muteButton() const { return m_mute; }
    const std::shared_ptr<UIButton>& exitButton() const { return m_exit; }

    void layoutSubviews() override;

private:
    bool m_muted { true };
    bool m_fullScreen { false };
    bool m_soundLoading { false };
    std::shared_ptr<UIButton> m_full, m_play, m_exit;
    std::shared_ptr<JVCameraLoadingButton> m_mute;
    std::function<void()> m_muteAction, m_playAction;
    std::function<void(bool)> m_fullScreenAction;
};
