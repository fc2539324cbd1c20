/*
 * Builds the picture once from the bounds it has when setup() runs, with every frame worked out by
 * hand. setup() creates the line and its animation together, so it has to come before
 * lineImageViewStartAnimation() can do anything. The mask, the frame image and windowFrame() share
 * one centring sum, (side - 256) / 2, and must be changed together. No frame here is recomputed
 * when the bounds change later.
 */
#include "features/settings/qrcode/JVQRCodeView.h"

#include <algorithm>
#include <limits>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/layer/CALayer.h"

JV_REGISTER_CLASS(JVQRCodeView);
JV_INSTANCE_VARIABLES(JVQRCodeView, m_scanView, m_frameImageView, m_lineImageView, m_hintLabel)

JVQRCodeView::JVQRCodeView(const CGRect& frame)
    : UIView(frame)
{
}

CGRect JVQRCodeView::windowFrame() const
{
    CGRect b = bounds();
    return CGRect { (b.size.width - kWindowSize) / 2, (b.size.height - kWindowSize) / 2, kWindowSize, kWindowSize };
}

void JVQRCodeView::setup()
{
    CGRect b = bounds();
    double W = b.size.width, H = b.size.height;
    double c = (W - kWindowSize) / 2, d = (H - kWindowSize) / 2;
    m_scanView = std::make_shared<UIView>(b);
    addSubview(m_scanView);

    // The top and bottom bars span only the window's width, so no two bars overlap and the dimming
    // is even. For a 376 × 656 view, c is 60 and d is 200: the bars are (60, 0, 256, 200), (60,
    // 456, 256, 200), (0, 0, 60, 656) and (316, 0, 60, 656).
    const CGRect masks[] = {
        { c, 0, kWindowSize, d },
        { c, H - d, kWindowSize, d },
        { 0, 0, c, H },
        { W - c, 0, c, H },
    };
    for (const auto& rect : masks) {
        auto mask = CALayer::layer();
        mask->setFrame(rect);
        mask->setBackgroundColor(UIColor::blackColor());
        mask->setOpacity(0.6f);
        m_scanView->layer()->addSublayer(mask);
    }

    m_hintLabel = std::make_shared<UILabel>();
    m_hintLabel->setText(jv_localized("jv_scanning_remind"));
    m_hintLabel->setFont(UIFont::systemFontOfSize(13));
    m_hintLabel->setTextColor(UIColor::colorWithWhite(1, 0.8));
    m_hintLabel->setTextAlignment(NSTextAlignment::Center);
    m_hintLabel->setNumberOfLines(0);
    // Leaves 30 points on each side; a view narrower than 60 gets a width of 0, not a negative
    // one.
    CGSize fit = m_hintLabel->sizeThatFits(CGSize { std::max(0.0, W - 60), 1000 });
    fit.width = std::min(fit.width, std::max(0.0, W - 60));
    m_hintLabel->setFrame(CGRect { (W - fit.width) / 2, H - d + 8, fit.width, fit.height });
    m_scanView->addSubview(m_hintLabel);

    auto frameImage = UIImage::imageNamed("JVQRCodeModule.bundle/jv_qr_bg2");
    m_frameImageView = std::make_shared<UIImageView>(frameImage);
    CGSize frameSize = frameImage ? frameImage->size() : CGSize { kWindowSize, kWindowSize };
    m_frameImageView->setFrame(CGRect { c, d, frameSize.width, frameSize.height });
    m_frameImageView->setClipsToBounds(true);
    addSubview(m_frameImageView);

    auto lineImage = UIImage::imageNamed("JVQRCodeModule.bundle/jv_qr_bg");
    m_lineImageView = std::make_shared<UIImageView>(lineImage);
    CGSize lineSize = lineImage ? lineImage->size() : CGSize { kWindowSize, 4 };
    m_lineImageView->setFrame(CGRect { 0, 0, lineSize.width, lineSize.height });
    m_frameImageView->addSubview(m_lineImageView);

    m_animation = CABasicAnimation::animationWithKeyPath("position.y");
    m_animation->setFromValue(0.0);
    // The line is a subview of the frame image, so this travel is in the frame's coordinates and
    // follows the loaded image's height, or 256 without an image. A layer's position is its centre
    // by default, so the line starts and ends half outside, where the frame's clipping cuts it
    // off.
    m_animation->setToValue(frameSize.height);
    m_animation->setDuration(kLineDuration);
    m_animation->setRepeatCount(std::numeric_limits<float>::infinity());
    m_lineImageView->layer()->addAnimation(m_animation, "animation");
}

void JVQRCodeView::lineImageViewStartAnimation()
{
    if (!m_lineImageView || !m_animation)
        return;
    // Restarts from the top with the same animation object, so calling this while the line is
    // moving does not stack a second animation.
    m_lineImageView->layer()->removeAllAnimations();
    m_lineImageView->layer()->addAnimation(m_animation, "animation");
}
