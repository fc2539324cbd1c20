#include "uikit/core/alert/JVAlertViewTextField.h"

JV_REGISTER_CLASS(JVAlertViewTextField);

CGRect JVAlertViewTextField::insetRect(const CGRect& bounds) const
{
    CGRect r = bounds;
    r.origin.x += 20;
    r.size.width -= 40;
    if (auto left = leftView()) {
        double w = 20 + left->frame().size.width;
        r.origin.x += w;
        r.size.width -= w;
    }
    if (auto right = rightView())
        r.size.width -= 20 + right->frame().size.width;
    else if (m_clearButtonMode == UITextFieldViewMode::Always)
        r.size.width -= 20;
    return r;
}
