/*
 * Widens an image view's touch area and swaps its tint for the length of a press; release and
 * cancellation both restore the tint saved at the start.
 */
#include "features/home/skin/JVSHTouchableImageView.h"

#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSHTouchableImageView);

JVSHTouchableImageView::JVSHTouchableImageView(const CGRect& frame)
    : UIImageView(frame)
{
    // Image views ignore touches by default.
    setUserInteractionEnabled(true);
}

bool JVSHTouchableImageView::pointInside(CGPoint point, const UIEvent*) const
{
    // Negative insets grow the rectangle: a 24 by 24 icon answers over 40 by 40.
    return bounds().insetBy(-kTouchMargin, -kTouchMargin).contains(point);
}

// The touches stop here: the tap recogniser sees them regardless.
void JVSHTouchableImageView::touchesBegan(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*)
{
    m_normalColor = tintColor();
    setTintColor(jv_colorWithHexString("#933615"));
}

void JVSHTouchableImageView::touchesEnded(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*)
{
    setTintColor(m_normalColor);
}

void JVSHTouchableImageView::touchesCancelled(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*)
{
    setTintColor(m_normalColor);
}
