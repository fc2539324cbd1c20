#pragma once
// UIActivityIndicatorView: the spinning wheel. While animating its layer
// turns once per second (a repeating layer animation on the platform
// clock); stopped, it hides itself when hidesWhenStopped.

#include "platform/uikit/view/UIView.h"

enum class UIActivityIndicatorViewStyle { Medium, Large, White, WhiteLarge, Gray };

class UIActivityIndicatorView : public UIView {
    JV_CLASS(UIActivityIndicatorView, UIView)
public:
    UIActivityIndicatorView();
    explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style);

    UIActivityIndicatorViewStyle style() const { return m_style; }
    void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle s);
    UIColorPtr color() const { return m_color; }
    void setColor(UIColorPtr c) { m_color = std::move(c); setNeedsDisplay(); }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool v);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize) const override { return intrinsicContentSize(); }
    void drawRect(const CGRect& rect) override;

private:
    UIActivityIndicatorViewStyle m_style { UIActivityIndicatorViewStyle::Medium };
    UIColorPtr m_color { UIColor::grayColor() };
    bool m_hidesWhenStopped { true };
    bool m_animating { false };
};
