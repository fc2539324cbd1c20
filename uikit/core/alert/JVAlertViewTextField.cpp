/*
 * Computes the one inset rectangle that the text and editing overrides both return.
 */
#include "uikit/core/alert/JVAlertViewTextField.h"

JV_REGISTER_CLASS(JVAlertViewTextField);

CGRect JVAlertViewTextField::insetRect(const CGRect& bounds) const
{
    CGRect r = bounds;
    r.origin.x += kTextInset;
    r.size.width -= 2 * kTextInset;
    if (auto left = leftView()) {
        // Bounds 300 wide at x 0 with a 30-point left view give x 70 and width 210.
        double w = kTextInset + left->frame().size.width;
        r.origin.x += w;
        r.size.width -= w;
    }
    if (auto right = rightView())
        r.size.width -= kTextInset + right->frame().size.width;
    else if (clearButtonMode() == UITextFieldViewMode::Always)
        r.size.width -= 20;
    return r;
}
