// The fisheye live page's landscape controls: the live page's control
// mask over the de-warped picture, without its definition control (the
// definition changes only in portrait), its codes answered by the same
// actions as the bars.

#include "features/camera/fisheye/JVSingleHalfFisheyeCameraViewController.h"
#include "uikit/core/JVUIKitFunctions.h"

void JVSingleHalfFisheyeCameraViewController::addLandscapeControls()
{
    // The screen's height is used as the width and its width as the height, so the mask fits the
    // page turned sideways: a portrait screen of 390 by 844 gives a mask 844 wide and 390 high.
    m_fsControlView = std::make_shared<JVCameraPreviewControlMaskView>(
        CGRect { 0, 0, JV_ScreenHeight(), JV_ScreenWidth() }, sharedFromThis<JVSingleHalfFisheyeCameraViewController>());
    m_fsControlView->setHidden(true);
    m_fsControlView->setIsHDBtnHidden(true);
    view()->addSubview(m_fsControlView);
}

// Keeps the portrait button and the mask's control in step. Either may be absent, and the other
// still changes.
void JVSingleHalfFisheyeCameraViewController::loading(
    const std::shared_ptr<JVCameraFuncLoadingButton>& button, unsigned control, bool on)
{
    if (button)
        on ? button->startLoading() : button->stopLoading();
    if (m_fsControlView)
        on ? m_fsControlView->startLoadingControl(control) : m_fsControlView->stopLoadingControl(control);
}

// A state asked for before the mask exists is dropped, not kept for later.
void JVSingleHalfFisheyeCameraViewController::enableLandscape(std::initializer_list<unsigned> controls, bool enabled)
{
    if (!m_fsControlView)
        return;
    for (unsigned control : controls)
        m_fsControlView->enableControl_isEnabled(control, enabled);
}

void JVSingleHalfFisheyeCameraViewController::controlView_didControlAction(
    JVCameraPreviewControlMaskView&, unsigned control)
{
    switch (control) {
    case JVCameraControlSound: soundBtnAction(); break;
    case JVCameraControlHD: definitionBtnAction(); break;
    case JVCameraControlRecord: recordBtnAction(); break;
    case JVCameraControlMic: micAction(); break;
    case JVCameraControlSnapshot: snapShootAction(); break;
    // The mask reports a hold as two codes. The flag is written before each action because
    // startOneWayTalkAction reads it after the delay to learn whether the finger is still down.
    case JVCameraControlMicPressStart:
        m_micPressOverFlag = false;
        micLongPressActionStart();
        break;
    case JVCameraControlMicPressEnd:
        m_micPressOverFlag = true;
        micLongPressActionOver();
        break;
    case JVCameraControlBack: fullscreenAction(); break;
    default: break;
    }
}
