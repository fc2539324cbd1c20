/*
 * Lays four tagged 60-point buttons over a 178-point panel picture and turns their touches into
 * start and stop calls on a weakly held delegate. The tag ties the parts together: it picks the
 * row of the direction table, the edge of the panel in layoutSubviews and the number the delegate
 * receives. The touch handlers are added by the first setDelegate, so until then a press does
 * nothing. The supported range is checked at press time and leaves the buttons enabled, while
 * disableDirection switches the buttons themselves off.
 */
#include "uikit/camera/ptz/JVCameraPTZNewControlView.h"

#include <algorithm>
#include <numbers>

JV_REGISTER_CLASS(JVCameraPTZNewControlView);

namespace {

struct Direction {
    int tag;
    const char* identifier;
    const char* value;
    // Radians for the highlight picture, which lies at the up button when unrotated. Positive
    // angles turn clockwise in UIKit, so right is a quarter turn and left three quarters. Each
    // value times 45 degrees gives the same angle: "6" is 270.
    double rotation;
};

constexpr double kPi = std::numbers::pi;
const Direction kDirections[] = {
    { 1, "jarvo_ipc_direction_right", "2", kPi / 2 },
    { 2, "jarvo_ipc_direction_left", "6", 3 * kPi / 2 },
    { 4, "jarvo_ipc_direction_up", "0", 0 },
    { 8, "jarvo_ipc_direction_down", "4", kPi },
};

// Null for a tag outside the table, so callers need a fallback. The result points into static data
// and stays valid.
const Direction* directionOf(int tag)
{
    for (const auto& d : kDirections)
        if (d.tag == tag)
            return &d;
    return nullptr;
}

std::shared_ptr<UIButton> sideButton(const char* picture, const char* identifier)
{
    auto b = UIButton::buttonWithType(UIButtonType::Custom);
    b->setImage(UIImage::imageNamed(picture), UIControlStateNormal);
    b->setAccessibilityIdentifier(identifier);
    return b;
}

} // namespace

JVCameraPTZNewControlView::JVCameraPTZNewControlView(const CGRect& frame) : UIView(frame)
{
    m_panel = std::make_shared<UIImageView>(UIImage::imageNamed("JVCameraUIKit.bundle/jv_ptz_control_panel"));
    // UIImageView ignores touches by default, and the direction buttons are its subviews, so
    // without this they would get none.
    m_panel->setUserInteractionEnabled(true);
    addSubview(m_panel);
    m_add = sideButton("JVCameraUIKit.bundle/jv_ptz_focus_add", "jarvo_ipc_ptz_add_point");
    m_zoomIn = sideButton("JVCameraUIKit.bundle/jv_camera_preview_zoom_in", "jarvo_ipc_ptz_zoom_in");
    m_zoomOut = sideButton("JVCameraUIKit.bundle/jv_camera_preview_zoom_out", "jarvo_ipc_ptz_zoom_out");
    addSubview(m_add);
    addSubview(m_zoomIn);
    addSubview(m_zoomOut);
    m_highlight = std::make_shared<UIImageView>(UIImage::imageNamed("JVCameraUIKit.bundle/jv_ptz_control_highlighted"));
    // The frame is set once, while the transform is still the identity; later presses only rotate
    // the square about its centre.
    m_highlight->setFrame(CGRect::make(0, 0, 178, 178));
    m_highlight->setHidden(true);
    m_highlight->setUserInteractionEnabled(false);
    m_panel->addSubview(m_highlight);
    for (const auto& d : kDirections) {
        auto b = UIButton::buttonWithType(UIButtonType::Custom);
        b->setTag(d.tag);
        b->setAccessibilityIdentifier(d.identifier);
        b->setFrame(CGRect::make(0, 0, 60, 60));
        m_panel->addSubview(b);
        m_buttons.push_back(b);
    }
    layoutSubviews();
}

// Kept out of the constructor because sharedFromThis needs a shared_ptr that already owns the pad.
// The flag stops a second setDelegate from adding the handlers again.
void JVCameraPTZNewControlView::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    auto self = sharedFromThis<JVCameraPTZNewControlView>();
    for (auto& b : m_buttons) {
        b->addTarget(self, [](JVCameraPTZNewControlView& pad, UIControl& c) { pad.directionButtonTouchDownAction(static_cast<UIButton&>(c)); },
            UIControlEventTouchDown);
        // A touch can end inside, outside or by cancellation. All three must stop the move, or the
        // camera would go on turning.
        b->addTarget(self, [](JVCameraPTZNewControlView& pad, UIControl& c) { pad.directionButtonTouchUpAction(static_cast<UIButton&>(c)); },
            UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel);
    }
}

void JVCameraPTZNewControlView::setDelegate(std::weak_ptr<JVCameraPTZNewControlViewDelegate> d)
{
    m_delegate = std::move(d);
    attach();
}

// An unanswered request keeps the earlier range. An empty list counts as an answer and refuses all
// four directions.
void JVCameraPTZNewControlView::fetchPTZConfig()
{
    if (auto d = delegate())
        if (auto range = d->configPTZControl(*this))
            m_range = std::move(range);
}

void JVCameraPTZNewControlView::disableDirection(int tag)
{
    for (auto& b : m_buttons)
        if (b->tag() == tag)
            b->setEnabled(false);
}

void JVCameraPTZNewControlView::enableAllDirection()
{
    for (auto& b : m_buttons)
        b->setEnabled(true);
}

void JVCameraPTZNewControlView::directionButtonTouchDownAction(UIButton& button)
{
    const Direction* d = directionOf(button.tag());
    m_highlight->setTransform(CGAffineTransform::makeRotation(d ? d->rotation : 0));
    const std::string value = d ? d->value : "0";
    // With the range {"0", "4"}, a press on tag 1 looks up "2", finds nothing and ends here,
    // before the highlight or the delegate is touched.
    if (m_range && std::ranges::find(*m_range, value) == m_range->end())
        return;
    m_highlight->setHidden(false);
    if (auto delegate = this->delegate())
        delegate->startPTZWithDirection(unsigned(button.tag()));
}

void JVCameraPTZNewControlView::directionButtonTouchUpAction(UIButton&)
{
    m_highlight->setHidden(true);
    if (auto d = delegate())
        d->stopPTZ();
}

void JVCameraPTZNewControlView::layoutSubviews()
{
    UIView::layoutSubviews();
    const CGRect b = bounds();
    m_panel->setFrame(CGRect::make((b.size.width - 178) / 2, (b.size.height - 178) / 2, 178, 178));
    const CGRect p = m_panel->frame();
    // Side buttons hang off the panel's edges. In a pad 375 wide the panel spans 98.5 to 276.5, so
    // add starts at 302.5 and both zoom buttons at 40.5.
    m_add->setFrame(CGRect::make(p.maxX() + 26, p.minY(), 42, 42));
    m_zoomIn->setFrame(CGRect::make(p.minX() - 16 - 42, p.minY(), 42, 42));
    m_zoomOut->setFrame(CGRect::make(p.minX() - 16 - 42, m_zoomIn->frame().maxY() + 16, 42, 42));
    // These frames are in the panel's coordinates, not the pad's. Right, for example, covers x 118
    // to 178 and y 59 to 119.
    for (auto& button : m_buttons) {
        switch (button->tag()) {
        case 1: button->setFrame(CGRect::make(178 - 60, (178 - 60) / 2.0, 60, 60)); break;
        case 2: button->setFrame(CGRect::make(0, (178 - 60) / 2.0, 60, 60)); break;
        case 4: button->setFrame(CGRect::make((178 - 60) / 2.0, 0, 60, 60)); break;
        case 8: button->setFrame(CGRect::make((178 - 60) / 2.0, 178 - 60, 60, 60)); break;
        default: break;
        }
    }
}
