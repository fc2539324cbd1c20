// The live page's video area: the double tap that zooms it (pinch and
// drag are its scroll view's own), the single tap that slides the
// full-screen controls away, those controls' codes, and the first-use
// gesture guide.

#include "features/camera/live/page/JVCameraViewController.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
constexpr const char* kGuideShownKey = "jv_camera_show_guide";
} // namespace

// Portrait: from the fit to the fill around the tapped point and back;
// landscape: 1 and 2. Animated, by the scroll view.
void JVCameraViewController::gestureView_didRecognizedDoubleTapGesture(JVCameraVideoGestureView& view, UIGestureRecognizer& tap)
{
    m_videoZoom->gestureView_didRecognizedDoubleTapGesture(view, tap);
}

void JVCameraViewController::gestureView_didRecognizedTapGesture(JVCameraVideoGestureView&, UIGestureRecognizer&)
{
    if (m_fsControlView)
        m_fsControlView->onTap();
}

void JVCameraViewController::showGestureGuide()
{
    if (JVSLKVOperator::boolValueForKey(kGuideShownKey).boolValue())
        return;
    // A picture that comes while the user picks from the More menu must not
    // cover the menu and take the tap meant for it: the guide waits for the
    // next picture.
    if (m_moreMenu && !m_moreMenu->isHidden())
        return;
    auto guide = std::make_shared<JVCameraGuideView>(view()->bounds());
    guide->showInView(view());
    JVSLKVOperator::setNumberValue(Value(true), kGuideShownKey);
}

// --- Full-screen controls ---------------------------------------------------------------

void JVCameraViewController::addLandscapeControls()
{
    m_fsControlView = std::make_shared<JVCameraPreviewControlMaskView>(UIScreen::mainScreen()->bounds(),
        sharedFromThis<JVCameraViewController>());
    m_fsControlView->setHidden(true);
    view()->addSubview(m_fsControlView);
    updateLandscapeControls();
}

void JVCameraViewController::updateLandscapeControls()
{
    if (!m_fsControlView)
        return;
    bool recording = presenter()->isRecording(), talking = presenter()->isTalking() || m_micPressed;
    bool connected = presenter()->connectState() == JVCameraConnectStateConnected && m_controlsEnabled;
    bool oneWay = !presenter()->isTwoWayTalk();
    m_fsControlView->setOn_forControl(!presenter()->isMuted(), JVCameraControlSound);
    m_fsControlView->setOn_forControl(presenter()->isHD(), JVCameraControlHD);
    m_fsControlView->setOn_forControl(recording, JVCameraControlRecord);
    m_fsControlView->updateMicActionWithTalkWay_isTalking(oneWay, talking);
    m_fsControlView->enableAllControl(connected);
    // A recording holds the others; one-way talk holds all but the microphone.
    bool others = connected && !recording && !(oneWay && talking);
    for (unsigned control : { JVCameraControlSound, JVCameraControlHD, JVCameraControlSnapshot })
        m_fsControlView->enableControl_isEnabled(control, others);
    m_fsControlView->enableControl_isEnabled(JVCameraControlMic, connected && !recording);
    m_fsControlView->enableControl_isEnabled(JVCameraControlRecord, connected && !(oneWay && talking));
}

void JVCameraViewController::controlView_didControlAction(JVCameraPreviewControlMaskView&, unsigned control)
{
    switch (control) {
    case JVCameraControlSound: soundAction(); break;
    case JVCameraControlHD: hdAction(); break;
    case JVCameraControlRecord: recordAction(); break;
    case JVCameraControlMic: micAction(); break;
    case JVCameraControlSnapshot: snapShootAction(); break;
    case JVCameraControlMicPressStart: micLongPressActionStart(); break;
    case JVCameraControlMicPressEnd: micLongPressActionOver(); break;
    case JVCameraControlBack: fullscreenAction(); break;
    default: break;
    }
}

void JVCameraViewController::startWithLandSpacePTZDirection(unsigned direction) { startPTZWithDirection(direction); }
void JVCameraViewController::stopLandSpacePTZ() { stopPTZ(); }
void JVCameraViewController::startRoomIn() { presenter()->startZoomInOrZoomOutWithType(true, nullptr, zoomFailed()); }
void JVCameraViewController::startRoomOut() { presenter()->startZoomInOrZoomOutWithType(false, nullptr, zoomFailed()); }
void JVCameraViewController::stopRoom() { presenter()->stopZoomInOrOutWithSuccess(nullptr, zoomFailed()); }
