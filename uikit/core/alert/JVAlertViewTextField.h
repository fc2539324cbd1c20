#pragma once
// JVAlertViewTextField: the text field of a text-field alert, as wide as
// the card, its text, editing and placeholder areas inset 20 points from
// each side (and past a left or right view, and the clear button when it
// always shows), so the text lines up with the title and message.
//
// Thread-safety: main thread only.

#include "platform/uikit/controls/UITextField.h"

class JVAlertViewTextField : public UITextField {
    JV_CLASS(JVAlertViewTextField, UITextField)
public:
    static constexpr double kTextInset = 20;

    using UITextField::UITextField;

    CGRect textRectForBounds(const CGRect& bounds) const override { return insetRect(bounds); }
    CGRect editingRectForBounds(const CGRect& bounds) const override { return insetRect(bounds); }

    // Kept for callers; the text is drawn at its font's size.
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool v) { m_adjustsFontSize = v; }
    double minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(double v) { m_minimumFontSize = v; }

private:
    CGRect insetRect(const CGRect& bounds) const;

    double m_minimumFontSize { 12 };
    bool m_adjustsFontSize { false };
};
