#pragma once
// JVCameraPlaybackMaskView: the controls over the SD playback page's
// video: full screen (portrait), exit (full screen), the sound button with
// its spinner while a change runs, and the big play button shown while
// paused. It only shows what its owner sets and reports taps through the
// actions the owner gives it.
//
//   mask->addMuteTarget([weak] { ... });
//   mask->addFullScreenTarget([weak](bool full) { ... });   // YES: full screen, NO: exit
//   mask->startSoundLoading(); ... mask->stopSoundLoading(muted);
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "uikit/camera/toolbar/JVCameraLoadingButton.h"

class UITapGestureRecognizer;

// What a playback page asks of the controls over its video.
class JVCameraPlaybackMaskProtocol {
public:
    virtual ~JVCameraPlaybackMaskProtocol() = default;
    virtual void pause(bool paused) = 0;
    virtual void setFullScreen(bool fullScreen, const CGRect& frame) = 0;
    virtual void mute(bool muted) = 0;
    virtual void startSoundLoading() = 0;
    virtual void stopSoundLoading(bool muted) = 0;
    virtual void addMuteTarget(std::function<void()> action) = 0;
    virtual void addPlayTarget(std::function<void()> action) = 0;
    // YES from the full-screen button, NO from the exit button.
    virtual void addFullScreenTarget(std::function<void(bool)> action) = 0;
    // Each replaces the earlier one; a single tap waits until the double tap has failed.
    virtual void addSingleTapTarget(std::function<void()> action) = 0;
    virtual void addDoubleTapTarget(std::function<void()> action) = 0;
    // Animated: a 0.3-s fade before hiding, or after showing.
    virtual void hideExitControl(bool hidden, bool animated) = 0;
    virtual void hideFullScreenControl(bool hidden, bool animated) = 0;
    virtual void hideMuteControl(bool hidden, bool animated) = 0;
};

class JVCameraPlaybackMaskView : public UIView, public JVCameraPlaybackMaskProtocol {
    JV_CLASS(JVCameraPlaybackMaskView, UIView)
public:
    static constexpr double kFadeSeconds = 0.3;

    explicit JVCameraPlaybackMaskView(const CGRect& frame = {});

    void pause(bool paused) override;
    void setFullScreen(bool fullScreen, const CGRect& frame) override;
    void mute(bool muted) override;
    void startSoundLoading() override;
    void stopSoundLoading(bool muted) override;
    void addMuteTarget(std::function<void()> action) override { m_muteAction = std::move(action); }
    void addPlayTarget(std::function<void()> action) override { m_playAction = std::move(action); }
    void addFullScreenTarget(std::function<void(bool)> action) override { m_fullScreenAction = std::move(action); }
    void addSingleTapTarget(std::function<void()> action) override;
    void addDoubleTapTarget(std::function<void()> action) override;
    void hideExitControl(bool hidden, bool animated) override { hideView(m_exit, hidden, animated); }
    void hideFullScreenControl(bool hidden, bool animated) override { hideView(m_full, hidden, animated); }
    void hideMuteControl(bool hidden, bool animated) override { hideView(m_mute, hidden, animated); }

    bool isMuted() const { return m_muted; }
    bool isFullScreen() const { return m_fullScreen; }
    bool isSoundLoading() const { return m_soundLoading; }
    const std::shared_ptr<UIButton>& fullScreenButton() const { return m_full; }
    const std::shared_ptr<UIButton>& playButton() const { return m_play; }
    const std::shared_ptr<JVCameraLoadingButton>& muteButton() const { return m_mute; }
    const std::shared_ptr<UIButton>& exitButton() const { return m_exit; }

    void layoutSubviews() override;

private:
    static void hideView(const std::shared_ptr<UIView>& view, bool hidden, bool animated);
    std::shared_ptr<UITapGestureRecognizer> tapRecognizer(int taps, std::function<void()> action);

    std::shared_ptr<UITapGestureRecognizer> m_singleTap, m_doubleTap;
    bool m_muted { true };
    bool m_fullScreen { false };
    bool m_soundLoading { false };
    std::shared_ptr<UIButton> m_full, m_play, m_exit;
    std::shared_ptr<JVCameraLoadingButton> m_mute;
    std::function<void()> m_muteAction, m_playAction;
    std::function<void(bool)> m_fullScreenAction;
};
