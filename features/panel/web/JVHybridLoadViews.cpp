#include "features/panel/web/JVHybridLoadViews.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/UIImageJVHelpers.h"

JV_REGISTER_CLASS(JVHybridLoadingView);
JV_REGISTER_CLASS(JVHybridLoadFailedView);

JVHybridLoadingView::JVHybridLoadingView(const CGRect& frame)
    : UIView(frame)
    , m_indicator(std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray))
{
    setBackgroundColor(UIColor::clearColor());
    addSubview(m_indicator);
}

void JVHybridLoadingView::startAnimation()
{
    m_animating = true;
    m_indicator->startAnimating();
}

void JVHybridLoadingView::stopAnimation()
{
    m_animating = false;
    m_indicator->stopAnimating();
}

void JVHybridLoadingView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_indicator->sizeToFit();
    m_indicator->setCenter(CGPointMake(bounds().size.width / 2, bounds().size.height / 2));
}

JVHybridLoadFailedView::JVHybridLoadFailedView(const CGRect& frame)
    : UIView(frame)
    , m_tips(std::make_shared<UILabel>())
    , m_retry(UIButton::buttonWithType(UIButtonType::Custom))
{
    setBackgroundColor(UIColor::whiteColor());
    auto grey = UIColor::colorWithHex(0x81828B);
    m_tips->setFont(UIFont::systemFontOfSize(15));
    m_tips->setTextColor(grey);
    m_tips->setTextAlignment(NSTextAlignment::Center);
    m_tips->setText(jv_localized("load_failed_check_network"));
    m_tips->setNumberOfLines(2);
    m_retry->setTitle(jv_localized("webview_reload"), UIControlStateNormal);
    m_retry->setTitleColor(grey, UIControlStateNormal);
    m_retry->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    m_retry->setBackgroundImage(jv_imageWithColor(UIColor::colorWithHex(0xDEDEDE)), UIControlStateHighlighted);
    m_retry->layer()->setCornerRadius(21);
    m_retry->layer()->setMasksToBounds(true);
    m_retry->layer()->setBorderWidth(1);
    m_retry->layer()->setBorderColor(UIColor::colorWithHex(0xDDDDDD));
    addSubview(m_tips);
    addSubview(m_retry);
}

void JVHybridLoadFailedView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGFloat width = bounds().size.width;
    CGFloat top = bounds().size.height / 2 - 50;
    m_tips->setFrame(CGRectMake(24, top, std::max<CGFloat>(0, width - 48), 40));
    // The button keeps its width whatever the tip's length.
    m_retry->setFrame(CGRectMake((width - 120) / 2, top + 40 + 50, 120, 42));
}
