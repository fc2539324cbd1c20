/*
 * Provides a four-way pad that reports presses and lifts to a weakly held delegate, and a
 * full-cover picture of the gestures that a tap removes. In the pad, a button's direction bit is
 * both its tag and the value the delegate gets, and one highlight picture serves all four
 * directions by being rotated. The index of a button in the list fixes its bit, its identifier and
 * its place in the layout, so these must change together.
 */
#include "features/camera/live/views/JVCameraDirectionGuideControlView.h"

#include <numbers>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraDirectionGuideControlView);
JV_REGISTER_CLASS(JVCameraGuideView);

JVCameraDirectionGuideControlView::JVCameraDirectionGuideControlView(const CGRect& frame)
    : UIView(frame)
{
    m_panel = std::make_shared<UIImageView>(CGRect { 0, 0, kPadSize, kPadSize });
    m_panel->setImage(jv_ipc_panel_imageNamed("jv_direction_control_panel"));
    // Image views ignore touches by default, and the buttons inside the pad would then get none.
    m_panel->setUserInteractionEnabled(true);
    addSubview(m_panel);
    // Drawn for up; the other quarters turn it.
    m_highlight = std::make_shared<UIImageView>(CGRect { 0, 0, kPadSize, kPadSize });
    m_highlight->setImage(jv_ipc_panel_imageNamed("jv_direction_control_highlighted"));
    m_highlight->setHidden(true);
    // Added before the buttons, so it lies beneath them.
    m_panel->addSubview(m_highlight);
    setupButtons();
}

void JVCameraDirectionGuideControlView::setupButtons()
{
    // The buttons live inside the pad, so their actions never outlive it.
    for (int i = 0; i < 4; ++i) {
        auto button = std::make_shared<UIButton>(CGRect { 0, 0, kAreaSize, kAreaSize });
        // Index 0, 1, 2, 3 gives 1, 2, 4, 8: right, left, up, down.
        unsigned direction = 1u << i;
        button->setTag(int(direction));
        static const char* const kNames[] = { "jarvo_ipc_ptz_right", "jarvo_ipc_ptz_left", "jarvo_ipc_ptz_up",
            "jarvo_ipc_ptz_down" };
        button->setAccessibilityIdentifier(kNames[i]);
        // The move starts on touch down, not on a completed tap, so it lasts while the finger
        // rests.
        button->addTarget([this, direction](UIControl&) { pressed(direction); }, UIControlEventTouchDown);
        button->addTarget([this](UIControl&) { released(); }, UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
        m_panel->addSubview(button);
        m_buttons.push_back(button);
    }
}

void JVCameraDirectionGuideControlView::layoutSubviews()
{
    CGRect b = bounds();
    // The pad is centred across the view but sits at its top edge.
    m_panel->setFrame({ (b.size.width - kPadSize) * 0.5, 0, kPadSize, kPadSize });
    double half = kPadSize * 0.5, area = kAreaSize;
    // With a pad of 120 and areas of 60 the origins are right (60, 30), left (0, 30), up (30, 0)
    // and down (30, 60). Neighbours overlap by 30 x 30 pt; there the button added later, up or
    // down, gets the touch.
    m_buttons[0]->setFrame({ kPadSize - area, half - area * 0.5, area, area });
    m_buttons[1]->setFrame({ 0, half - area * 0.5, area, area });
    m_buttons[2]->setFrame({ half - area * 0.5, 0, area, area });
    m_buttons[3]->setFrame({ half - area * 0.5, kPadSize - area, area, area });
}

void JVCameraDirectionGuideControlView::pressed(unsigned direction)
{
    constexpr double pi = std::numbers::pi;
    switch (direction) {
    // Positive angles turn clockwise on screen, so a quarter turn brings the upward picture to the
    // right.
    case 1: m_highlight->setTransform(CGAffineTransform::makeRotation(pi / 2)); break;
    case 2: m_highlight->setTransform(CGAffineTransform::makeRotation(3 * pi / 2)); break;
    // Set explicitly, because the highlight still carries the turn of the press before.
    case 4: m_highlight->setTransform(CGAffineTransform::identity()); break;
    case 8: m_highlight->setTransform(CGAffineTransform::makeRotation(pi)); break;
    default: break;
    }
    m_highlight->setHidden(false);
    // The delegate is locked per call, so a pad whose delegate is gone still lights up but starts
    // nothing.
    if (auto d = delegate())
        d->startWithDirection(direction);
}

void JVCameraDirectionGuideControlView::released()
{
    m_highlight->setHidden(true);
    if (auto d = delegate())
        d->stop();
}

void JVCameraDirectionGuideControlView::disableDirection(unsigned direction)
{
    // Compares the whole tag, not single bits: 4 disables up, while a combined value such as 12
    // matches no button. Directions disabled earlier stay so until enableAllDirection.
    for (const auto& b : m_buttons)
        if (unsigned(b->tag()) == direction)
            b->setEnabled(false);
}

void JVCameraDirectionGuideControlView::enableAllDirection()
{
    for (const auto& b : m_buttons)
        b->setEnabled(true);
}

// --- Gesture guide ------------------------------------------------------------------

JVCameraGuideView::JVCameraGuideView(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    setAccessibilityIdentifier("jarvo_ipc_gesture_guide");
    auto image = jv_ipc_panel_imageNamed("jv_camera_gesture_guide");
    // Without the picture the size is zero, and the closing hint is still placed and shown.
    CGSize size = image ? image->size() : CGSize { 0, 0 };
    m_image = std::make_shared<UIImageView>(image);
    double w = JV_ScreenWidth();
    // Centred over the bar, the 16:9 picture and the function bar of the live page.
    double top = JV_StatusBarHeight() + (w * 9 / 16 + 44 + 46 - size.height) * 0.5;
    // At a screen width of 375 the area is 210.9 + 44 + 46 = 300.9 pt high, so a picture 200 high
    // starts about 50.5 pt below the status bar. It is placed once, from the screen width;
    // showInView sets the frame of the guide alone.
    m_image->setFrame({ (w - size.width) * 0.5, top, size.width, size.height });
    addSubview(m_image);
    // Says how it goes away, so nobody waits for it to.
    auto close = std::make_shared<UILabel>();
    close->setText(jv_localized("ipc_gesture_guide_close"));
    close->setTextColor(UIColor::whiteColor());
    close->setFont(UIFont::systemFontOfSize(14));
    close->setTextAlignment(NSTextAlignment::Center);
    close->setFrame({ 0, top + size.height + 16, w, 20 });
    addSubview(close);
    // The recogniser is the guide's own and goes with it.
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([this](UIGestureRecognizer&) { tapAction(); });
    addGestureRecognizer(tap);
}

void JVCameraGuideView::showInView(const std::shared_ptr<UIView>& view)
{
    if (!view)
        return;
    // Needs a guide owned by a shared_ptr, as sharedFromThis hands that ownership to the parent
    // view.
    view->addSubview(sharedFromThis<JVCameraGuideView>());
    setFrame(view->bounds());
}

void JVCameraGuideView::tapAction()
{
    // The parent's reference may be the last one, so nothing of the guide is used after this.
    removeFromSuperview();
}
