#pragma once
// UIVisualEffectView: a view that shows an effect over what is behind it
// and holds its own subviews in contentView. The blur is a plain stand-in
// (a translucent tint), enough for layout, hit testing and pictures.

#include "platform/uikit/controls/UIBlurEffect.h"
#include "platform/uikit/view/UIView.h"

class UIVisualEffectView : public UIView {
    JV_CLASS(UIVisualEffectView, UIView)
public:
    UIVisualEffectView();
    explicit UIVisualEffectView(std::shared_ptr<UIVisualEffect> effect);

    std::shared_ptr<UIVisualEffect> effect() const { return m_effect; }
    void setEffect(std::shared_ptr<UIVisualEffect> effect);
    std::shared_ptr<UIView> contentView() const { return m_content; }

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;

private:
    std::shared_ptr<UIVisualEffect> m_effect;
    std::shared_ptr<UIView> m_content;
};
