#pragma once
// JVAlertShadowView: the soft shadow around an alert's card. It draws the
// shadow of a rounded rectangle and clears the rectangle itself, so the
// card's own (possibly translucent) background shows unchanged.
//
// Thread-safety: main thread only.

#include "platform/uikit/geometry/CGRect.h"
#include "platform/uikit/view/UIView.h"

class JVAlertShadowView : public UIView {
    JV_CLASS(JVAlertShadowView, UIView)
public:
    JVAlertShadowView();

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double v) { m_cornerRadius = v; setNeedsDisplay(); }
    UIColorPtr strokeColor() const { return m_strokeColor; }
    void setStrokeColor(UIColorPtr c) { m_strokeColor = std::move(c); setNeedsDisplay(); }
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double v) { m_strokeWidth = v; setNeedsDisplay(); }
    UIColorPtr shadowColor() const { return m_shadowColor; }
    void setShadowColor(UIColorPtr c) { m_shadowColor = std::move(c); setNeedsDisplay(); }
    double shadowBlur() const { return m_shadowBlur; }
    void setShadowBlur(double v) { m_shadowBlur = v; setNeedsDisplay(); }
    CGSize shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(CGSize v) { m_shadowOffset = v; setNeedsDisplay(); }

    void drawRect(const CGRect& rect) override;

private:
    UIColorPtr m_strokeColor;
    UIColorPtr m_shadowColor;
    CGSize m_shadowOffset;
    double m_cornerRadius { 0 };
    double m_strokeWidth { 0 };
    double m_shadowBlur { 0 };
};
