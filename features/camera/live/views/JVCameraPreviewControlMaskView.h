#pragma once
// JVCameraPreviewControlMaskView: the clear layer over the full-screen
// live picture with the landscape controls: back, sound, HD/SD, talk,
// record, snapshot, the round PTZ pad and the two zoom buttons. Every tap
// goes to its delegate as a control code (0 sound, 1 HD/SD, 2 record,
// 3 talk tap, 4 snapshot, 6 talk held, 7 talk let go, 8 back; 5 is the
// playback mask's pause); the page sets each control's look back by code.
// Touches between the controls fall through to the video below.
//
// Thread-safety: main thread only.

#include <memory>

#include "features/camera/live/views/JVCameraDirectionGuideControlView.h"
#include "uikit/camera/toolbar/JVCameraLoadingButton.h"

class JVCameraPreviewControlMaskView;

enum JVCameraControl : unsigned {
    JVCameraControlSound = 0,
    JVCameraControlHD = 1,
    JVCameraControlRecord = 2,
    JVCameraControlMic = 3,
    JVCameraControlSnapshot = 4,
    JVCameraControlPause = 5,
    JVCameraControlMicPressStart = 6,
    JVCameraControlMicPressEnd = 7,
    JVCameraControlBack = 8,
};

// Its own name: the playback mask has a delegate of its own for its codes.
class JVCameraPreviewControlViewDelegate {
public:
    virtual ~JVCameraPreviewControlViewDelegate() = default;
    virtual void controlView_didControlAction(JVCameraPreviewControlMaskView& view, unsigned control) { (void)view, (void)control; }
    virtual void startWithLandSpacePTZDirection(unsigned direction) { (void)direction; }
    virtual void stopLandSpacePTZ() { }
    virtual void startRoomIn() { }
    virtual void startRoomOut() { }
    virtual void stopRoom() { }
    virtual void controlView_didHideAllControl_animated(JVCameraPreviewControlMaskView& view, bool hidden, bool animated)
    {
        (void)view, (void)hidden, (void)animated;
    }
};

class JVCameraPreviewControlMaskView : public UIView {
    JV_CLASS(JVCameraPreviewControlMaskView, UIView)
public:
    explicit JVCameraPreviewControlMaskView(const CGRect& frame = {}, std::weak_ptr<JVCameraPreviewControlViewDelegate> delegate = {});

    // By control code; codes other than 0 to 4 name no button.
    std::shared_ptr<JVCameraFuncLoadingButton> buttonForControl(unsigned control) const;
    void hideControl_isHidden(unsigned control, bool hidden);
    void enableControl_isEnabled(unsigned control, bool enabled);
    // Sound, HD/SD, snapshot, talk and record; not back, pad or zoom.
    void enableAllControl(bool enabled);
    void startLoadingControl(unsigned control);
    void stopLoadingControl(unsigned control);
    void setOn_forControl(bool on, unsigned control);
    void hideAllControl_animated(bool hidden, bool animated);
    void hideAllControl() { hideAllControl_animated(true, true); }
    void onTap() { hideAllControl_animated(!m_allHidden, true); }
    bool allControlsHidden() const { return m_allHidden; }

    void hiddenHDBtn() { m_hd->setHidden(true); }
    void setIsHDBtnHidden(bool hidden);
    bool isHDBtnHidden() const { return m_hdHidden; }
    // One-way: held to talk (codes 6 and 7); two-way: a tap (code 3).
    void updateMicActionWithTalkWay_isTalking(bool oneWay, bool talking);
    void updatePTZControlViewIfisSupportedPTZ(bool supported) { m_pad->setHidden(!supported); }
    void setHiddenForRoom(bool hidden);

    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;
    void layoutSubviews() override;

    const std::shared_ptr<UIButton>& backButton() const { return m_back; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& soundButton() const { return m_sound; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& hdButton() const { return m_hd; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& recordButton() const { return m_record; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& micButton() const { return m_mic; }
    const std::shared_ptr<JVCameraFuncLoadingButton>& shotButton() const { return m_shot; }
    const std::shared_ptr<JVCameraDirectionGuideControlView>& controlView() const { return m_pad; }
    const std::shared_ptr<UIButton>& zoominBtn() const { return m_zoomIn; }
    const std::shared_ptr<UIButton>& zoomoutBtn() const { return m_zoomOut; }

private:
    class PadRelay;
    void setupUI();
    void report(unsigned control);
    std::shared_ptr<JVCameraFuncLoadingButton> makeButton(double size, const char* image, const char* identifier,
        bool backed);
    // The controls' places, shown or slid away.
    void place(bool hidden);

    std::weak_ptr<JVCameraPreviewControlViewDelegate> m_delegate;
    std::shared_ptr<PadRelay> m_relay;
    bool m_allHidden { false };
    bool m_hdHidden { false };
    std::shared_ptr<UIButton> m_back;
    std::shared_ptr<JVCameraFuncLoadingButton> m_sound, m_hd, m_record, m_mic, m_shot;
    std::shared_ptr<UIButton> m_zoomIn, m_zoomOut;
    std::shared_ptr<JVCameraDirectionGuideControlView> m_pad;
    std::vector<UIControl::Token> m_micTargets;
};
