#pragma once
// JVCameraPlaybackControlMaskView: the buttons over a playback page's video
// in landscape: back at the top left, sound, record and snapshot down the
// right edge, pause or play at the lower left. A tap on the video slides
// them all out or back (0.3 s); touches between the buttons fall through
// to the video and the time bar below. Each button reports its control
// number to the page; the page keeps their enabled, on and loading states
// in step with its portrait controls.
//
//   m_fsControl = std::make_shared<JVCameraPlaybackControlMaskView>(CGRect { 0, 0, H, W }, weakSelf);
//   m_fsControl->setOn_forControl(muted == false, JVCameraControlTypeSound);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/view/UIView.h"
#include "uikit/camera/toolbar/JVCameraLoadingButton.h"

// The control numbers the landscape layers and the pages share.
enum JVCameraControlType : long {
    JVCameraControlTypeSound = 0,
    JVCameraControlTypeDefinition = 1,
    JVCameraControlTypeRecord = 2,
    JVCameraControlTypeMicrophone = 3,
    JVCameraControlTypeSnapshot = 4,
    JVCameraControlTypePause = 5,
    JVCameraControlTypeBack = 8,
};

class UIView;

class JVCameraControlViewDelegate {
public:
    virtual ~JVCameraControlViewDelegate() = default;
    virtual void controlView_didControlAction(UIView& controls, long control) = 0;
    virtual void controlView_didHideAllControl_animated(UIView& controls, bool hidden, bool animated) = 0;
};

class JVCameraControlMaskType {
public:
    virtual ~JVCameraControlMaskType() = default;
    virtual void hideControl_isHidden(long control, bool hidden) = 0;
    virtual void enableControl_isEnabled(long control, bool enabled) = 0;
    virtual void enableAllControl(bool enabled) = 0;
    virtual void startLoadingControl(long control) = 0;
    virtual void stopLoadingControl(long control) = 0;
    virtual void setOn_forControl(bool on, long control) = 0;
    virtual void hideAllControl_animated(bool hidden, bool animated) = 0;
};

class JVCameraPlaybackControlMaskView : public UIView, public JVCameraControlMaskType {
    JV_CLASS(JVCameraPlaybackControlMaskView, UIView)
public:
    static constexpr double kSlide = 0.3;

    JVCameraPlaybackControlMaskView(const CGRect& frame, std::weak_ptr<JVCameraControlViewDelegate> delegate);

    bool allControlsHidden() const { return m_allHidden; }
    // The button of a control number; null for a number that names none
    // (back included).
    std::shared_ptr<UIButton> buttonForControl(long control) const;
    const std::shared_ptr<UIButton>& backButton() const { return m_back; }
    const std::shared_ptr<JVCameraLoadingButton>& soundButton() const { return m_sound; }
    const std::shared_ptr<JVCameraLoadingButton>& recordButton() const { return m_record; }
    const std::shared_ptr<JVCameraLoadingButton>& cameraButton() const { return m_camera; }
    const std::shared_ptr<JVCameraLoadingButton>& pauseButton() const { return m_pause; }

    void hideControl_isHidden(long control, bool hidden) override;
    void enableControl_isEnabled(long control, bool enabled) override;
    void enableAllControl(bool enabled) override;
    void startLoadingControl(long control) override;
    void stopLoadingControl(long control) override;
    void setOn_forControl(bool on, long control) override;
    void hideAllControl_animated(bool hidden, bool animated) override;
    void hideAllControl() { hideAllControl_animated(true, true); }
    // A single tap on the video.
    void onTap() { hideAllControl_animated(!m_allHidden, true); }
    void control(long number);
    // The buttons' actions: their control numbers to the page.
    void soundAction() { control(JVCameraControlTypeSound); }
    void recordAction() { control(JVCameraControlTypeRecord); }
    void shootAction() { control(JVCameraControlTypeSnapshot); }
    void pauseAction() { control(JVCameraControlTypePause); }
    void backAction() { control(JVCameraControlTypeBack); }

    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

private:
    void setupUI();
    // The buttons' frames for `hidden` in a width of `w`.
    void placeButtons(bool hidden);

    bool m_allHidden { false };
    std::weak_ptr<JVCameraControlViewDelegate> m_delegate;
    std::shared_ptr<UIButton> m_back;
    std::shared_ptr<JVCameraLoadingButton> m_record, m_sound, m_camera, m_pause;
};
