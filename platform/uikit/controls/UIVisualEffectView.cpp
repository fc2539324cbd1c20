/*
 * Shows a blur as two parts: the layer blurs the backdrop and drawRect paints a translucent tint
 * over it. setEffect drives both, so the radius and the tint follow the same effect. With no
 * effect, or one that is not a blur, the radius is 0 and nothing is painted.
 */
#include "platform/uikit/controls/UIVisualEffectView.h"

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/layer/CALayerEffects.h"

namespace {
// How far, in points, a blur effect smears the backdrop.
constexpr double kBlurRadius = 20;
}

JV_REGISTER_CLASS(UIVisualEffectView);

UIVisualEffectView::UIVisualEffectView() : m_content(std::make_shared<UIView>())
{
    // The tint is translucent, so the view must not claim to cover what lies behind it.
    setOpaque(false);
    m_content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(m_content);
}

UIVisualEffectView::UIVisualEffectView(std::shared_ptr<UIVisualEffect> effect) : UIVisualEffectView()
{
    // The delegated constructor has already run, so the content view is in place.
    setEffect(std::move(effect));
}

void UIVisualEffectView::setEffect(std::shared_ptr<UIVisualEffect> effect)
{
    m_effect = std::move(effect);
    CALayerSetBackdropBlurRadius(*layer(), dynamic_cast<UIBlurEffect*>(m_effect.get()) ? kBlurRadius : 0);
    setNeedsDisplay();
}

void UIVisualEffectView::layoutSubviews() { m_content->setFrame(bounds()); }

void UIVisualEffectView::drawRect(const CGRect&)
{
    auto* blur = dynamic_cast<UIBlurEffect*>(m_effect.get());
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!blur || !ctx)
        return;
    UIColorPtr tint;
    switch (blur->style()) {
    case UIBlurEffectStyle::Dark: tint = UIColor::colorWithWhite(0.11, 0.73); break;
    case UIBlurEffectStyle::ExtraLight: tint = UIColor::colorWithWhite(0.97, 0.82); break;
    // Any other style shares ExtraLight's white but is thinner, 0.6 against 0.82.
    default: tint = UIColor::colorWithWhite(0.97, 0.6); break;
    }
    ctx->setFillColor(tint);
    ctx->fillRect(bounds());
}
