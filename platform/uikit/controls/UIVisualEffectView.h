#pragma once
// UIVisualEffectView: a view that shows an effect over what is behind it
// and holds its own subviews in contentView. A blur effect smears what lies
// behind the view (its layer blurs the backdrop) and lays the style's tint
// over it.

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
