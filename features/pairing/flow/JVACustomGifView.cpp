#include "features/pairing/flow/JVACustomGifView.h"

#include <cmath>
#include <numbers>

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVACustomGifView);

JVACustomGifView::JVACustomGifView()
{
    auto theme = JVTheme::theme();
    setBackgroundColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    m_animateView = std::make_shared<UIImageView>(UIImage::imageNamed(kRingImage));
    m_animateView->setContentMode(UIViewContentMode::ScaleAspectFit);
    addSubview(m_animateView);
    m_iconView = std::make_shared<UIImageView>();
    addSubview(m_iconView);
}

void JVACustomGifView::setIconName(const std::string& name)
{
    m_iconName = name;
    m_iconView->setImage(UIImage::imageNamed(name));
    setNeedsLayout();
}

void JVACustomGifView::startAnimation()
{
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setToValue(double(6.2831855f));
    spin->setDuration(2);
    spin->setRepeatCount(HUGE_VALF);
    spin->setRemovedOnCompletion(false);
    m_animateView->layer()->addAnimation(spin, kRotationKey);
}

void JVACustomGifView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGRect area = bounds();
    m_animateView->setFrame(area);
    // As large as its picture, in the middle.
    CGSize size = m_iconView->image() ? m_iconView->image()->size() : CGSize {};
    m_iconView->setFrame(CGRect::make((area.size.width - size.width) / 2, (area.size.height - size.height) / 2,
        size.width, size.height));
}
