#include "features/camera/cloud/views/JVCameraPlaybackControlMaskView.h"

#include "platform/uikit/view/UIScreen.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {
constexpr double kRight = 25;
constexpr double kRound = 50;

std::shared_ptr<JVCameraLoadingButton> roundButton(double side, const char* image, const char* identifier)
{
    auto b = std::make_shared<JVCameraLoadingButton>();
    b->setFrame({ 0, 0, side, side });
    b->setImage(UIImage_jv_ipc_panel_imageNamed(image), UIControlStateNormal);
    b->setBackgroundColor(JV_HexAlphaColor(0x313133, 0.7));
    b->layer()->setCornerRadius(side / 2);
    b->setAccessibilityIdentifier(identifier);
    return b;
}
} // namespace

JVCameraPlaybackControlMaskView::JVCameraPlaybackControlMaskView(const CGRect& frame,
    std::weak_ptr<JVCameraControlViewDelegate> delegate)
    : UIView(frame)
    , m_delegate(std::move(delegate))
{
    setupUI();
}

void JVCameraPlaybackControlMaskView::setupUI()
{
    m_back = UIButton::buttonWithType(UIButtonType::Custom);
    m_back->setImage(UIImage_jv_ipc_panel_imageNamed("jv_camera_back"), UIControlStateNormal);
    m_back->setAccessibilityIdentifier("jarvo_ipc_landscape_back");
    m_record = roundButton(kRound, "jv_camera_tool_recordoff_normal", "jarvo_ipc_landscape_record");
    m_record->setImage(UIImage_jv_ipc_panel_imageNamed("jv_camera_tool_recordon_normal"), UIControlStateSelected);
    // Sound is laid out in the column's 50 pt, as the constraints say.
    m_sound = roundButton(kRound, "jv_camera_tool_soundoff_normal", "jarvo_ipc_landscape_sound");
    m_camera = roundButton(kRound, "jv_camera_tool_snapshoot_normal", "jarvo_ipc_landscape_snapshot");
    m_camera->setImage(UIImage_jv_ipc_panel_imageNamed("jv_camera_tool_snapshoot_normal"), UIControlStateSelected);
    m_pause = std::make_shared<JVCameraLoadingButton>();
    // Drawn in the tint, dark on the light disc.
    auto templated = [](const char* name) {
        auto image = UIImage_jv_ipc_panel_imageNamed(name);
        return image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr;
    };
    m_pause->setImage(templated("jv_camera_tool_pause_normal"), UIControlStateNormal);
    m_pause->setImage(templated("jv_camera_tool_play_normal"), UIControlStateSelected);
    m_pause->setTintColor(JV_HexColor(0x22242C));
    m_pause->setBackgroundColor(UIColor::colorWithWhite(1, 0.5));
    m_pause->layer()->setCornerRadius(34);
    m_pause->setAccessibilityIdentifier("jarvo_ipc_landscape_pause");
    using Action = void (JVCameraPlaybackControlMaskView::*)();
    std::pair<std::shared_ptr<UIButton>, Action> actions[] = { { m_back, &JVCameraPlaybackControlMaskView::backAction },
        { m_record, &JVCameraPlaybackControlMaskView::recordAction }, { m_sound, &JVCameraPlaybackControlMaskView::soundAction },
        { m_camera, &JVCameraPlaybackControlMaskView::shootAction }, { m_pause, &JVCameraPlaybackControlMaskView::pauseAction } };
    for (auto& [button, action] : actions) {
        Action a = action;
        button->addTarget([this, a](UIControl&) { (this->*a)(); }, UIControlEventTouchUpInside);
        addSubview(button);
    }
    placeButtons(false);
}

void JVCameraPlaybackControlMaskView::placeButtons(bool hidden)
{
    double w = bounds().size.width, h = bounds().size.height;
    double column = hidden ? w : w - kRight - kRound;
    double recordY = (h - kRound) / 2;
    m_record->setFrame({ column, recordY, kRound, kRound });
    m_sound->setFrame({ column, recordY - 58 - kRound, kRound, kRound });
    m_camera->setFrame({ column, recordY + kRound + 56, kRound, kRound });
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    double pauseX = hidden ? -68 : (std::max(screen.width, screen.height) >= 812 ? 44 : 20);
    m_pause->setFrame({ pauseX, h - 66 - 68, 68, 68 });
    m_back->setFrame({ hidden ? -60.0 : 0.0, 0, 60, 60 });
}

std::shared_ptr<UIButton> JVCameraPlaybackControlMaskView::buttonForControl(long control) const
{
    switch (control) {
    case JVCameraControlTypeSound: return m_sound;
    case JVCameraControlTypeRecord: return m_record;
    case JVCameraControlTypeSnapshot: return m_camera;
    case JVCameraControlTypePause: return m_pause;
    default: return nullptr;
    }
}

void JVCameraPlaybackControlMaskView::hideControl_isHidden(long control, bool hidden)
{
    if (auto b = buttonForControl(control))
        b->setHidden(hidden);
}

void JVCameraPlaybackControlMaskView::enableControl_isEnabled(long control, bool enabled)
{
    if (auto b = buttonForControl(control))
        b->setEnabled(enabled);
}

void JVCameraPlaybackControlMaskView::enableAllControl(bool enabled)
{
    for (const auto& b : { m_record, m_sound, m_camera, m_pause })
        b->setEnabled(enabled);
}

void JVCameraPlaybackControlMaskView::startLoadingControl(long control)
{
    if (auto b = std::dynamic_pointer_cast<JVCameraLoadingButton>(buttonForControl(control)))
        b->startLoading();
}

void JVCameraPlaybackControlMaskView::stopLoadingControl(long control)
{
    if (auto b = std::dynamic_pointer_cast<JVCameraLoadingButton>(buttonForControl(control)))
        b->stopLoading();
}

void JVCameraPlaybackControlMaskView::setOn_forControl(bool on, long control)
{
    if (control == JVCameraControlTypeSound) {
        m_sound->setImage(UIImage_jv_ipc_panel_imageNamed(on ? "jv_camera_tool_soundon_normal" : "jv_camera_tool_soundoff_normal"),
            UIControlStateNormal);
        return;
    }
    if (auto b = buttonForControl(control))
        b->setSelected(on);
}

void JVCameraPlaybackControlMaskView::hideAllControl_animated(bool hidden, bool animated)
{
    m_allHidden = hidden;
    if (animated)
        UIView::animateWithDuration_animations(kSlide, [this, hidden] { placeButtons(hidden); });
    else
        placeButtons(hidden);
    if (auto d = m_delegate.lock())
        d->controlView_didHideAllControl_animated(*this, hidden, animated);
}

void JVCameraPlaybackControlMaskView::control(long number)
{
    if (auto d = m_delegate.lock())
        d->controlView_didControlAction(*this, number);
}

std::shared_ptr<UIView> JVCameraPlaybackControlMaskView::hitTest(CGPoint point, const UIEvent* event)
{
    for (const auto& b : { std::shared_ptr<UIButton>(m_back), std::shared_ptr<UIButton>(m_record),
             std::shared_ptr<UIButton>(m_sound), std::shared_ptr<UIButton>(m_camera), std::shared_ptr<UIButton>(m_pause) })
        if (!b->isHidden() && b->frame().contains(point))
            return UIView::hitTest(point, event);
    return nullptr;
}
