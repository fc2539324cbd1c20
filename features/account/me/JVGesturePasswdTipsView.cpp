#include "features/account/me/JVGesturePasswdTipsView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIButtonJVHelpers.h"

JV_REGISTER_CLASS(JVGesturePasswdTipsView);

namespace {

constexpr double kImageTop = 64;
constexpr double kSide = 15;

UIColorPtr themed(UIColorPtr (JVTheme::*colour)() const, std::uint32_t fallback)
{
    auto theme = JVTheme::theme();
    auto value = theme ? ((*theme).*colour)() : nullptr;
    return value ? value : UIColor::colorWithHex(fallback);
}

// The bundle's picture when there is one; otherwise a small 3 × 3 grid with
// a drawn stroke, so the panel never shows an empty hole.
std::shared_ptr<UIImage> tipsImage()
{
    if (auto image = UIImage::imageNamed("JVIdentificationModule.bundle/images/jv_gesture_tips"))
        return image;
    UIGraphicsBeginImageContextWithOptions({ 120, 120 }, false, 2);
    auto context = UIGraphicsGetCurrentContext();
    auto centre = [](int i) { return CGPoint { 20.0 + 40.0 * (i % 3), 20.0 + 40.0 * (i / 3) }; };
    context->setStrokeColor(themed(&JVTheme::primary_button_bg_color, 0xFF5A28));
    context->setLineWidth(4);
    context->setLineJoin(CGLineJoin::Round);
    context->moveToPoint(centre(0));
    for (int i : { 3, 6, 7, 8 })
        context->addLineToPoint(centre(i));
    context->strokePath();
    context->setFillColor(UIColor::colorWithHex(0x808080));
    for (int i = 0; i < 9; ++i)
        context->fillEllipseInRect({ centre(i).x - 8, centre(i).y - 8, 16, 16 });
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

} // namespace

JVGesturePasswdTipsView::JVGesturePasswdTipsView(const CGRect& frame)
    : UIView(frame)
{
    auto theme = JVTheme::theme();
    setBackgroundColor(theme && theme->app_bg_color() ? theme->app_bg_color() : UIColor::whiteColor());

    m_imageView = std::make_shared<UIImageView>(tipsImage());
    addSubview(m_imageView);

    m_textLabel = std::make_shared<UILabel>();
    m_textLabel->setText(jv_localized("jv_creat_gesture_key_info"));
    m_textLabel->setFont(UIFont::systemFontOfSize(14));
    m_textLabel->setTextColor(themed(&JVTheme::list_sub_color, 0x81828B));
    m_textLabel->setTextAlignment(NSTextAlignment::Left);
    m_textLabel->setNumberOfLines(0);
    addSubview(m_textLabel);

    m_button = jv_buttonWithFont_textColor_backgroundColor(UIFont::systemFontOfSize(15),
        themed(&JVTheme::primary_button_font_color, 0xFFFFFF), themed(&JVTheme::primary_button_bg_color, 0xFF5A28));
    m_button->setTitle(jv_localized("jv_creat_gesture_key"), UIControlStateNormal);
    m_button->layer()->setCornerRadius(5);
    m_button->setClipsToBounds(true);
    m_button->setAccessibilityIdentifier("gesture_password");
    // No shared owner exists yet while constructing; the button only acts
    // while it still sits in this panel.
    m_button->addTarget(
        [self = this](UIControl& sender) {
            if (sender.superview().get() == self)
                self->doAction();
        },
        UIControlEventTouchUpInside);
    addSubview(m_button);
}

void JVGesturePasswdTipsView::layoutSubviews()
{
    UIView::layoutSubviews();
    double width = bounds().size.width;
    CGSize image = m_imageView->image() ? m_imageView->image()->size() : CGSize {};
    m_imageView->setFrame({ (width - image.width) * 0.5, kImageTop, image.width, image.height });
    double labelTop = kImageTop + image.height + 20;
    double labelHeight = std::max(40.0, m_textLabel->sizeThatFits({ width - 2 * kSide, 1e6 }).height);
    m_textLabel->setFrame({ kSide, labelTop, width - 2 * kSide, labelHeight });
    m_button->setFrame({ kSide, labelTop + labelHeight + 32, width - 2 * kSide, 44 });
}

void JVGesturePasswdTipsView::doAction()
{
    CGRect target = frame();
    target.origin.y = JV_ScreenHeight() - JV_NaviBarHeight() - JV_TabBarHeight();
    std::weak_ptr<JVGesturePasswdTipsView> weak = weakFromThis<JVGesturePasswdTipsView>();
    UIView::animateWithDuration_animations_completion(
        0.3,
        [weak, target] {
            if (auto self = weak.lock())
                self->setFrame(target);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->removeFromSuperview();
        });
}
