/*
 * Shows a day's title between two arrows and passes taps on the three to a delegate. The
 * constructor builds the parts, the first setDelegate call wires them, and setItem sizes the title
 * and moves the arrows against it. Until setItem runs, the title has no width and both arrows sit
 * at the left edge.
 */
#include "uikit/camera/calendar/JVCameraCalendarSelectView.h"

#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/text/TextLayout.h"

JVCameraCalendarSelectView::JVCameraCalendarSelectView(const CGRect& frame) : UIView(frame)
{
    m_titleLabel = std::make_shared<UILabel>(CGRect::make(0, 0, 0, 20));
    m_titleLabel->setFont(UIFont::systemFontOfSize(16));
    m_titleLabel->setTextColor(UIColor::whiteColor());
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    // Labels ignore touches by default, and this one carries the tap for the title.
    m_titleLabel->setUserInteractionEnabled(true);
    addSubview(m_titleLabel);
    m_leftButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_leftButton->setFrame(CGRect::make(0, 0, 34, frame.size.height));
    m_leftButton->setImage(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_arrow_left"), UIControlStateNormal);
    m_leftButton->setAccessibilityIdentifier("jarvo_ipc_day_previous");
    addSubview(m_leftButton);
    m_rightButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_rightButton->setFrame(CGRect::make(0, 0, 34, frame.size.height));
    m_rightButton->setImage(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_arrow_right"), UIControlStateNormal);
    m_rightButton->setAccessibilityIdentifier("jarvo_ipc_day_next");
    addSubview(m_rightButton);
}

// The controls are wired here and not in the constructor, because sharedFromThis needs the view to
// be held by a shared pointer already. Later calls just swap the delegate: the handlers look it up
// at each tap, so they reach the current one, or do nothing once it is gone.
void JVCameraCalendarSelectView::setDelegate(std::weak_ptr<JVCameraCalendarSelectViewDelegate> d)
{
    m_delegate = std::move(d);
    if (m_attached)
        return;
    m_attached = true;
    auto self = sharedFromThis<JVCameraCalendarSelectView>();
    m_leftButton->addTarget(self, [](JVCameraCalendarSelectView& s, UIControl&) {
        if (auto d = s.delegate())
            d->didPressPreviousButton();
    }, UIControlEventTouchUpInside);
    m_rightButton->addTarget(self, [](JVCameraCalendarSelectView& s, UIControl&) {
        if (auto d = s.delegate())
            d->didPressNextButton();
    }, UIControlEventTouchUpInside);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(self, [](JVCameraCalendarSelectView& s, UIGestureRecognizer&) {
        if (auto d = s.delegate())
            d->didPressTitle();
    });
    m_titleLabel->addGestureRecognizer(tap);
}

// Positions come from the bounds at the time of the call, so a change of width takes effect at the
// next setItem. In a 375-point view a 100-point title starts at 137.5, the left arrow at 103.5 and
// the right one at 237.5.
void JVCameraCalendarSelectView::setItem(const std::string& text)
{
    TextLayout layout(NSAttributedString(text, { .font = m_titleLabel->font() }), { .maxWidth = 200, .font = m_titleLabel->font() });
    // Titles wider than 200 points are held to that width, which limits how far apart the arrows
    // can move.
    double width = std::min(200.0, layout.size().width);
    m_titleLabel->setFrame(CGRect::make((bounds().size.width - width) / 2, 12, width, 20));
    m_titleLabel->setText(text);
    CGRect left = m_leftButton->frame(), right = m_rightButton->frame();
    m_leftButton->setFrame(CGRect::make(m_titleLabel->frame().minX() - left.size.width, left.origin.y, left.size.width, left.size.height));
    m_rightButton->setFrame(CGRect::make(m_titleLabel->frame().maxX(), right.origin.y, right.size.width, right.size.height));
}
