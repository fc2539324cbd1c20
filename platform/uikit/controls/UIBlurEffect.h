#pragma once
// The effect a visual-effect view shows. Here a blur is a stand-in: a
// translucent tint of the style's colour over what lies behind.

#include <memory>

enum class UIBlurEffectStyle { ExtraLight, Light, Dark, Regular, Prominent };

class UIVisualEffect {
public:
    virtual ~UIVisualEffect() = default;
};

class UIBlurEffect : public UIVisualEffect {
public:
    explicit UIBlurEffect(UIBlurEffectStyle style) : m_style(style) {}
    static std::shared_ptr<UIBlurEffect> effectWithStyle(UIBlurEffectStyle style) { return std::make_shared<UIBlurEffect>(style); }
    UIBlurEffectStyle style() const { return m_style; }

private:
    UIBlurEffectStyle m_style;
};
