/*
 * Builds the veil and its help link in code. make creates the view and then runs build, which adds
 * an icon, a message and the underlined button at fixed heights, each centred on the width. A tap
 * on the button comes back to didPressedBottomLineButton, which asks the domain service for the
 * help page. The underline is painted by the button itself, from wherever its title label stands
 * at that moment.
 */
#include "features/timer/category/JXMaskView.h"

#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"

JV_REGISTER_CLASS(BottomLineButton);
JV_REGISTER_CLASS(JXMaskView);

void BottomLineButton::drawRect(const CGRect& rect)
{
    UIButton::drawRect(rect);
    auto* ctx = UIGraphicsGetCurrentContext();
    auto title = titleLabel();
    // Without a current context or a title label there is nothing to draw on or to measure, so the
    // button stays as the base class drew it.
    if (!ctx || !title)
        return;
    CGRect f = title->frame();
    ctx->setStrokeColor(title->textColor());
    ctx->setLineWidth(1);
    ctx->beginPath();
    ctx->moveToPoint(CGPoint { f.minX(), f.maxY() });
    ctx->addLineToPoint(CGPoint { f.maxX(), f.maxY() });
    ctx->strokePath();
}

JXMaskView::JXMaskView(const CGRect& frame)
    : UIView(frame)
{
}

std::shared_ptr<JXMaskView> JXMaskView::make(const CGRect& frame)
{
    // build takes a weak pointer to the mask, which works only once a shared_ptr owns it; that is
    // why the constructor does not call build.
    auto mask = std::make_shared<JXMaskView>(frame);
    mask->build();
    return mask;
}

void JXMaskView::build()
{
    // A second run would add the icon, label and button again on top of the first ones.
    if (m_built)
        return;
    m_built = true;
    setBackgroundColor(UIColor::colorWithHex(0x000000, 0.8));
    setAccessibilityIdentifier("timer_mesh_mask");
    // Positions come from the width at this moment: 375 puts the icon at x = (375 - 50) / 2 =
    // 162.5.
    double width = frame().size.width;

    m_iconImageView = std::make_shared<UIImageView>(UIImage::imageNamed("jv_timer_invalid_icon.png"));
    m_iconImageView->setFrame(CGRect::make((width - 50) / 2, 258, 50, 50));
    addSubview(m_iconImageView);

    m_messageLabel = std::make_shared<UILabel>();
    m_messageLabel->setFrame(CGRect::make((width - 300) / 2, 328, 300, 30));
    m_messageLabel->setFont(UIFont::systemFontOfSize(20));
    m_messageLabel->setTextColor(UIColor::whiteColor());
    m_messageLabel->setTextAlignment(NSTextAlignment::Center);
    m_messageLabel->setText(jv_localized("jv_mesh_ble_unable_alarm"));
    addSubview(m_messageLabel);

    m_bottomLineButton = std::make_shared<BottomLineButton>();
    m_bottomLineButton->setFrame(CGRect::make((width - 200) / 2, 381, 200, 26));
    m_bottomLineButton->setTitle(jv_localized("jv_ez_help"), UIControlStateNormal);
    m_bottomLineButton->setTitleColor(UIColor::colorWithRed(39 / 255.0, 139 / 255.0, 1.0), UIControlStateNormal);
    m_bottomLineButton->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    m_bottomLineButton->setAccessibilityIdentifier("timer_mask_help");
    std::weak_ptr<JXMaskView> weak = weakFromThis<JXMaskView>();
    // The mask owns the button and the button owns this closure, so a strong capture would keep
    // both alive for good.
    m_bottomLineButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->didPressedBottomLineButton();
    }, UIControlEventTouchUpInside);
    addSubview(m_bottomLineButton);
}

void JXMaskView::didPressedBottomLineButton()
{
    if (auto domains = JVModule::serviceOfProtocol<JVDomainQueryProtocol>())
        domains->gotoWebViewWithBizCode("faq", "timer", "", Value(), std::nullopt, [] {}, [](const NSError&) {});
}
