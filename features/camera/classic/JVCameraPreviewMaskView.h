#pragma once
// JVCameraPreviewMaskView: the transparent layer over the classic panel's
// video: back (full screen), the big play button while paused, a toolbar
// with the sound, talk and definition buttons, the full-screen button, the
// signal label, and a gesture surface (taps, swipes, pinches, pans). It
// decides nothing about the camera: every action goes to its delegate,
// and it shows the state the owner sets.
//
// The toolbar buttons run a handshake: a tap shows the spinner and asks
// the delegate; a YES keeps the spinner until the owner sets the new
// state, anything else puts the old look back at once. A tap while the
// spinner shows is ignored.
//
// Swipes report 1 right, 2 left, 4 up, 8 down; lifting the finger after a
// swipe reports its stop. Pinches report the step since the last change.
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>
#include <string>

#include "features/camera/classic/JVLoadingButton.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UIGestureRecognizer.h"

class JVCameraPreviewMaskView;

class JVCameraPreviewMaskViewDelegate {
public:
    virtual ~JVCameraPreviewMaskViewDelegate() = default;
    virtual void maskViewDidback(JVCameraPreviewMaskView&) { }
    virtual void maskViewDidPlay(JVCameraPreviewMaskView&) { }
    virtual void maskViewDidFullScreen(JVCameraPreviewMaskView&) { }
    // nullopt: not answered (the button's look comes back at once).
    virtual std::optional<bool> maskViewShouldStartMuteLoading(JVCameraPreviewMaskView&) { return std::nullopt; }
    virtual std::optional<bool> maskViewShouldStartMicLoading(JVCameraPreviewMaskView&) { return std::nullopt; }
    virtual std::optional<bool> maskViewShouldStartHDLoading(JVCameraPreviewMaskView&) { return std::nullopt; }
    virtual void maskView_swipeStart(JVCameraPreviewMaskView&, unsigned) { }
    virtual void maskViewSwipeStop(JVCameraPreviewMaskView&) { }
    virtual void maskView_pinchWithScale(JVCameraPreviewMaskView&, double) { }
    virtual void maskView_panWithPoint(JVCameraPreviewMaskView&, CGPoint) { }
    virtual void maskViewDidTap(JVCameraPreviewMaskView&) { }
};

class JVCameraPreviewMaskView : public UIView, public UIGestureRecognizerDelegate {
    JV_CLASS(JVCameraPreviewMaskView, UIView)
public:
    static constexpr double kToolBarHeight = 42;

    explicit JVCameraPreviewMaskView(const CGRect& frame = {});
    void setDelegate(std::weak_ptr<JVCameraPreviewMaskViewDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    bool isMicOn() const { return m_micOn; }
    void setMicOn(bool on);
    bool isHD() const { return m_hd; }
    void setHD(bool hd);
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen);
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    bool isShowSignal() const { return m_showSignal; }
    void setShowSignal(bool show);
    std::int64_t signal() const { return m_signal; }
    void setSignal(std::int64_t signal);
    void hideMuteButton(bool hide) { hideToolButton(m_muteButton, hide); }
    void hideMicButton(bool hide) { hideToolButton(m_micButton, hide); }
    void hideHDButton(bool hide) { hideToolButton(m_hdButton, hide); }
    void setAllButtonEnable(bool enabled);

    // "-60dBm" for 0 and below, "60%" for 1 to 98, nothing for 99 and up.
    static std::optional<std::string> signalString(std::int64_t signal);
    // The step a pinch change reports: its scale against the last change's.
    static double pinchStep(double scale, double lastScale) { return scale - lastScale + 1; }
    static const char* muteButtonImage(bool muted, bool fullScreen);

    // The actions the controls and gestures run.
    void muteAction() { handshake(*m_muteButton, &JVCameraPreviewMaskViewDelegate::maskViewShouldStartMuteLoading); }
    void micAction() { handshake(*m_micButton, &JVCameraPreviewMaskViewDelegate::maskViewShouldStartMicLoading); }
    void hdAction() { handshake(*m_hdButton, &JVCameraPreviewMaskViewDelegate::maskViewShouldStartHDLoading); }
    void swipeAction(unsigned direction);
    // A touch that ends (lifted, cancelled, failed) stops a swipe's move.
    void pressAction(UIGestureRecognizerState state);
    // A change reports its step; the end starts the next pinch from 1.
    void pinchAction(UIGestureRecognizerState state, double scale);
    // The movement since the last call.
    void panAction(CGPoint translation);
    void tapAction();

    bool swipeOn() const { return m_swipeOn; }
    const std::shared_ptr<UIView>& gestureView() const { return m_gestureView; }
    const std::shared_ptr<UIButton>& backButton() const { return m_backButton; }
    const std::shared_ptr<UIButton>& playButton() const { return m_playButton; }
    const std::shared_ptr<UIButton>& fullScreenButton() const { return m_fullScreenButton; }
    const std::shared_ptr<JVLoadingButton>& muteButton() const { return m_muteButton; }
    const std::shared_ptr<JVLoadingButton>& micButton() const { return m_micButton; }
    const std::shared_ptr<JVLoadingButton>& hdButton() const { return m_hdButton; }
    const std::shared_ptr<UIView>& toolBar() const { return m_toolBar; }
    const std::shared_ptr<UILabel>& infoLabel() const { return m_infoLabel; }

    void layoutSubviews() override;
    std::optional<bool> gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
        UIGestureRecognizer&) override
    {
        return true;
    }

private:
    using Ask = std::optional<bool> (JVCameraPreviewMaskViewDelegate::*)(JVCameraPreviewMaskView&);
    void handshake(JVLoadingButton& button, Ask ask);
    void hideToolButton(const std::shared_ptr<JVLoadingButton>& button, bool hide);
    void addGestures();
    void refreshSignal();
    std::shared_ptr<JVCameraPreviewMaskViewDelegate> delegate() const { return m_delegate.lock(); }

    bool m_muted { true };
    bool m_micOn { false };
    bool m_hd { true };
    bool m_fullScreen { false };
    bool m_paused { false };
    bool m_showSignal { false };
    bool m_swipeOn { false };
    std::int64_t m_signal { 0 };
    double m_lastScale { 1 };
    std::weak_ptr<JVCameraPreviewMaskViewDelegate> m_delegate;
    std::shared_ptr<UIView> m_gestureView, m_toolBar;
    std::shared_ptr<UIButton> m_backButton, m_playButton, m_fullScreenButton;
    std::shared_ptr<JVLoadingButton> m_muteButton, m_micButton, m_hdButton;
    std::shared_ptr<UILabel> m_infoLabel;
};
