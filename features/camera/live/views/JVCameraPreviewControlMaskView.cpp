/*
 * Lays camera controls over the video and turns touches on them into calls on a weakly held
 * delegate. Most buttons report a control code through one function, while the direction pad and
 * the zoom buttons use start and stop calls of their own. The owner drives the look from outside
 * by control code: picture, enabled state, loading and visibility. Sliding the controls away only
 * moves their frames, so it is independent of each control's hidden flag, and a stored flag lets
 * later layout passes keep the position. Touches that miss the controls fall through to whatever
 * lies below.
 */
#include "features/camera/live/views/JVCameraPreviewControlMaskView.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraPreviewControlMaskView);

namespace {
constexpr double kBackSize = 60, kTopSize = 46, kMicSize = 60, kSideSize = 50, kZoomSize = 40;
constexpr double kPad = JVCameraDirectionGuideControlView::kPadSize;
} // namespace

// The pad's start and stop become the mask's own delegate calls.
class JVCameraPreviewControlMaskView::PadRelay : public JVCameraDirectionGuideControlViewDelegate {
public:
    explicit PadRelay(JVCameraPreviewControlMaskView& mask) : m_mask(mask) { }
    void startWithDirection(unsigned direction) override
    {
        if (auto d = m_mask.m_delegate.lock())
            d->startWithLandSpacePTZDirection(direction);
    }
    void stop() override
    {
        if (auto d = m_mask.m_delegate.lock())
            d->stopLandSpacePTZ();
    }

private:
    JVCameraPreviewControlMaskView& m_mask;
};

JVCameraPreviewControlMaskView::JVCameraPreviewControlMaskView(const CGRect& frame,
    std::weak_ptr<JVCameraPreviewControlViewDelegate> delegate)
    : UIView(frame)
    , m_delegate(std::move(delegate))
{
    setupUI();
}

std::shared_ptr<JVCameraFuncLoadingButton> JVCameraPreviewControlMaskView::makeButton(double size, const char* image,
    const char* identifier, bool backed)
{
    auto button = std::make_shared<JVCameraFuncLoadingButton>(CGRect { 0, 0, size, size });
    button->setImage(jv_ipc_panel_imageNamed(image), UIControlStateNormal);
    if (identifier)
        button->setAccessibilityIdentifier(identifier);
    if (backed) {
        // A corner radius of half the size makes the backing a circle, 30 for the 60 pt
        // microphone; the fill is 70 percent opaque so the video shows through.
        button->setBackgroundColor(JV_HexColor(0x313133)->colorWithAlphaComponent(0.7));
        button->layer()->setCornerRadius(size * 0.5);
    }
    addSubview(button);
    return button;
}

void JVCameraPreviewControlMaskView::setupUI()
{
    // Every control is a child of the mask, so its actions never outlive it.
    auto reporting = [this](const std::shared_ptr<UIButton>& button, unsigned control) {
        // The code is captured by value, because the action runs long after setupUI has returned.
        button->addTarget([this, control](UIControl&) { report(control); }, UIControlEventTouchUpInside);
    };
    m_back = std::make_shared<UIButton>(CGRect { 0, 0, kBackSize, kBackSize });
    m_back->setImage(jv_ipc_panel_imageNamed("jv_camera_back"), UIControlStateNormal);
    m_back->setAccessibilityIdentifier("jarvo_ipc_fullscreen_back");
    m_back->setAccessibilityLabel(jv_localized("ipc_panel_button_fullscreen_exit"));
    addSubview(m_back);
    reporting(m_back, JVCameraControlBack);
    m_sound = makeButton(kTopSize, "jv_camera_tool_soundoff_normal", "jarvo_ipc_mute", false);
    reporting(m_sound, JVCameraControlSound);
    m_hd = makeButton(kTopSize, "jv_camera_control_sd_normal", "jarvo_ipc_sd", false);
    reporting(m_hd, JVCameraControlHD);
    // Gets no action here: until updateMicActionWithTalkWay_isTalking is called, a touch on the
    // microphone reports nothing.
    m_mic = makeButton(kMicSize, "jv_camera_mic", "jarvo_ipc_talk", true);
    m_record = makeButton(kSideSize, "jv_camera_tool_recordoff_normal", "jarvo_ipc_record_off", true);
    reporting(m_record, JVCameraControlRecord);
    m_shot = makeButton(kSideSize, "jv_camera_tool_snapshoot_normal", "jarvo_ipc_snap", true);
    reporting(m_shot, JVCameraControlSnapshot);

    m_pad = std::make_shared<JVCameraDirectionGuideControlView>(CGRect { 0, 0, kPad, kPad });
    m_relay = std::make_shared<PadRelay>(*this);
    m_pad->setDelegate(m_relay);
    m_pad->setHidden(true);
    addSubview(m_pad);
    auto zoom = [this](const char* image, const char* identifier, bool zoomIn) {
        auto button = std::make_shared<UIButton>(CGRect { 0, 0, kZoomSize, kZoomSize });
        button->setImage(jv_ipc_panel_imageNamed(image), UIControlStateNormal);
        button->setAccessibilityIdentifier(identifier);
        button->setHidden(true);
        // Zooming follows the finger: it starts on touch down, and lifting the finger inside or
        // outside the button stops it.
        button->addTarget([this, zoomIn](UIControl&) {
            if (auto d = m_delegate.lock())
                zoomIn ? d->startRoomIn() : d->startRoomOut();
        }, UIControlEventTouchDown);
        button->addTarget([this](UIControl&) {
            if (auto d = m_delegate.lock())
                d->stopRoom();
        }, UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
        addSubview(button);
        return button;
    };
    m_zoomIn = zoom("jv_ptz_zoom_in", "jarvo_ipc_fullscreen_zoom_in", true);
    m_zoomOut = zoom("jv_ptz_zoom_out", "jarvo_ipc_fullscreen_zoom_out", false);
    // Must come last, since placing the controls dereferences every one of them. Called from the
    // constructor, it runs this class's own layout.
    layoutSubviews();
}

void JVCameraPreviewControlMaskView::report(unsigned control)
{
    if (auto d = m_delegate.lock())
        d->controlView_didControlAction(*this, control);
}

// Maps a code to its button for the setters below. Back and the microphone's press codes have no
// entry, so those setters ignore them.
std::shared_ptr<JVCameraFuncLoadingButton> JVCameraPreviewControlMaskView::buttonForControl(unsigned control) const
{
    switch (control) {
    case JVCameraControlSound: return m_sound;
    case JVCameraControlHD: return m_hd;
    case JVCameraControlRecord: return m_record;
    case JVCameraControlMic: return m_mic;
    case JVCameraControlSnapshot: return m_shot;
    default: return nullptr;
    }
}

void JVCameraPreviewControlMaskView::hideControl_isHidden(unsigned control, bool hidden)
{
    if (auto b = buttonForControl(control))
        b->setHidden(hidden);
}

void JVCameraPreviewControlMaskView::enableControl_isEnabled(unsigned control, bool enabled)
{
    if (auto b = buttonForControl(control))
        b->setEnabled(enabled);
}

void JVCameraPreviewControlMaskView::enableAllControl(bool enabled)
{
    // Back, the pad and the zoom buttons are left out, so the user can still leave full screen
    // while the rest is disabled.
    for (const auto& b : { m_sound, m_hd, m_shot, m_mic, m_record })
        b->setEnabled(enabled);
}

void JVCameraPreviewControlMaskView::startLoadingControl(unsigned control)
{
    if (auto b = buttonForControl(control))
        b->startLoading();
}

void JVCameraPreviewControlMaskView::stopLoadingControl(unsigned control)
{
    if (auto b = buttonForControl(control))
        b->stopLoading();
}

// Changes only how a control looks and reports nothing to the delegate. The microphone falls to
// the default, because its picture depends on the talk way and is set along with its targets.
void JVCameraPreviewControlMaskView::setOn_forControl(bool on, unsigned control)
{
    switch (control) {
    case JVCameraControlSound:
        m_sound->setImage(jv_ipc_panel_imageNamed(on ? "jv_camera_tool_soundon_normal" : "jv_camera_tool_soundoff_normal"),
            UIControlStateNormal);
        break;
    case JVCameraControlHD:
        m_hd->setImage(jv_ipc_panel_imageNamed(on ? "jv_camera_control_hd_normal" : "jv_camera_control_sd_normal"),
            UIControlStateNormal);
        m_hd->setAccessibilityIdentifier(on ? "jarvo_ipc_hd" : "jarvo_ipc_sd");
        break;
    case JVCameraControlRecord:
        m_record->setImage(
            jv_ipc_panel_imageNamed(on ? "jv_camera_tool_recordon_normal" : "jv_camera_tool_recordoff_normal"),
            UIControlStateNormal);
        m_record->setAccessibilityIdentifier(on ? "jarvo_ipc_record_on" : "jarvo_ipc_record_off");
        break;
    case JVCameraControlSnapshot:
        m_shot->setImage(jv_ipc_panel_imageNamed("jv_camera_tool_snapshoot_normal"), UIControlStateNormal);
        break;
    default:
        break;
    }
}

void JVCameraPreviewControlMaskView::setIsHDBtnHidden(bool hidden)
{
    m_hdHidden = hidden;
    m_hd->setHidden(hidden);
}

void JVCameraPreviewControlMaskView::setHiddenForRoom(bool hidden)
{
    m_zoomIn->setHidden(hidden);
    m_zoomOut->setHidden(hidden);
}

void JVCameraPreviewControlMaskView::updateMicActionWithTalkWay_isTalking(bool oneWay, bool talking)
{
    // Exactly one set of targets, whichever way was set before.
    for (auto token : m_micTargets)
        m_mic->removeTarget(token);
    m_micTargets.clear();
    if (oneWay) {
        m_mic->setImage(jv_ipc_panel_imageNamed("jv_camera_oneWay_mic"), UIControlStateNormal);
        // Press to talk: the touch down starts it, and lifting inside, lifting outside or a
        // cancelled touch all end it, so an interrupted press does not leave the talk open.
        m_micTargets.push_back(m_mic->addTarget([this](UIControl&) { report(JVCameraControlMicPressStart); },
            UIControlEventTouchDown));
        m_micTargets.push_back(m_mic->addTarget([this](UIControl&) { report(JVCameraControlMicPressEnd); },
            UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel));
        return;
    }
    // Two-way talk reports one code for a whole tap and leaves it to the receiver to start or
    // stop; the talking flag only picks the picture.
    m_mic->setImage(jv_ipc_panel_imageNamed(talking ? "jv_camera_twoWay_mic_selected" : "jv_camera_twoWay_mic_normal"),
        UIControlStateNormal);
    m_micTargets.push_back(m_mic->addTarget([this](UIControl&) { report(JVCameraControlMic); },
        UIControlEventTouchUpInside));
}

// Computes each frame from the bounds, either in place or just past the nearest edge: the top
// buttons go up, the microphone column right, and the back button, pad and zoom buttons left.
// Hidden flags are untouched, so a control hidden on its own stays hidden when the rest slide
// back.
void JVCameraPreviewControlMaskView::place(bool hidden)
{
    CGRect b = bounds();
    double w = b.size.width, h = b.size.height;
    CGRect screen = UIScreen::mainScreen()->bounds();
    // Takes the longer side of the screen, so the result is the same in portrait and landscape.
    double inset = std::max(screen.size.width, screen.size.height) >= 812 ? 44 : 20;
    double top = hidden ? -kTopSize : 0;
    // In a mask 812 wide this button starts at 746 and the sound button at 690, which leaves 10
    // between them.
    m_hd->setFrame({ w - 20 - kTopSize, top, kTopSize, kTopSize });
    m_sound->setFrame({ w - 20 - kTopSize - 10 - kTopSize, top, kTopSize, kTopSize });
    double micX = hidden ? w : w - 25 - kMicSize, micY = (h - kMicSize) * 0.5;
    m_mic->setFrame({ micX, micY, kMicSize, kMicSize });
    // Centres the 50 pt buttons on the 60 pt microphone by shifting them 5. In a mask 375 high the
    // microphone starts at 157.5, the record button at 56.5 and the snapshot button at 268.5.
    double sideX = micX + (kMicSize - kSideSize) * 0.5;
    m_record->setFrame({ sideX, micY - 51 - kSideSize, kSideSize, kSideSize });
    m_shot->setFrame({ sideX, micY + kMicSize + 51, kSideSize, kSideSize });
    double padX = hidden ? -kPad : inset, padY = h - 50 - kPad;
    m_pad->setFrame({ padX, padY, kPad, kPad });
    // Sits against the pad's right edge, with the second button 6 below the first.
    double zoomX = hidden ? -kZoomSize : padX + kPad;
    m_zoomIn->setFrame({ zoomX, padY, kZoomSize, kZoomSize });
    m_zoomOut->setFrame({ zoomX, padY + kZoomSize + 6, kZoomSize, kZoomSize });
    m_back->setFrame({ hidden ? -kBackSize : 0, 0, kBackSize, kBackSize });
}

void JVCameraPreviewControlMaskView::layoutSubviews()
{
    place(m_allHidden);
}

void JVCameraPreviewControlMaskView::hideAllControl_animated(bool hidden, bool animated)
{
    // Stored before anything moves, so a layout pass during or after the slide places the controls
    // for the new state instead of bringing back the old one.
    m_allHidden = hidden;
    if (animated)
        UIView::animateWithDuration_animations(0.3, [this, hidden] { place(hidden); });
    else
        place(hidden);
    // Told right away, without waiting for the 0.3 s slide to end.
    if (auto d = m_delegate.lock())
        d->controlView_didHideAllControl_animated(*this, hidden, animated);
}

std::shared_ptr<UIView> JVCameraPreviewControlMaskView::hitTest(CGPoint point, const UIEvent* event)
{
    // A hidden control's frame still counts, so a tap there never reaches the video.
    for (const std::shared_ptr<UIView>& control : { std::shared_ptr<UIView>(m_back), std::shared_ptr<UIView>(m_sound),
             std::shared_ptr<UIView>(m_hd), std::shared_ptr<UIView>(m_record), std::shared_ptr<UIView>(m_mic),
             std::shared_ptr<UIView>(m_shot), std::shared_ptr<UIView>(m_pad), std::shared_ptr<UIView>(m_zoomIn),
             std::shared_ptr<UIView>(m_zoomOut) })
        if (control->frame().contains(point))
            return UIView::hitTest(point, event);
    // Outside the control frames the mask declines the touch, so views below can take it. Once the
    // controls have slid out, their frames no longer cover the picture.
    return nullptr;
}
