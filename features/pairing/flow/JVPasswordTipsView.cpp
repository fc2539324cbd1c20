#include "features/pairing/flow/JVPasswordTipsView.h"

#include <cmath>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVPasswordTipsView);

std::shared_ptr<JVPasswordTipsView> JVPasswordTipsView::make()
{
    auto view = std::make_shared<JVPasswordTipsView>();
    view->build();
    return view;
}

void JVPasswordTipsView::build()
{
    double s = JV_ScreenWidth() / 375;
    auto bubble = UIImage::imageNamed(kBubbleImage);
    // The corner with the pointer keeps its shape; the rest stretches.
    if (bubble)
        bubble = bubble->resizableImageWithCapInsets(UIEdgeInsets { 10, bubble->size().width - 10, bubble->size().height - 11, 9 });
    m_imageView = std::make_shared<UIImageView>(bubble);
    m_tipsLabel = std::make_shared<UILabel>();
    m_tipsLabel->setFont(UIFont::systemFontOfSize(14));
    m_tipsLabel->setTextColor(JV_HexColor(0xFF4800));
    m_tipsLabel->setNumberOfLines(0);
    m_tipsLabel->setText(jv_localized("ez_notSupport_5G"));
    CGSize text = m_tipsLabel->sizeThatFits(CGSize { JV_ScreenWidth() - 116, 1000 });
    text = CGSize { std::ceil(text.width), std::ceil(text.height) };
    m_tipsLabel->setFrame(CGRect::make(14, 12, text.width, text.height));
    auto arrow = UIImage::imageNamed(kArrowImage);
    m_arrowView = std::make_shared<UIImageView>(arrow ? arrow->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    m_arrowView->setTintColor(JV_HexColor(0xFF4800));
    m_arrowView->setFrame(CGRect::make(14 + text.width + 2 * s, 12 + text.height / 2 - 4.5 * s, 8 * s, 9 * s));
    CGSize size { text.width + 32 + 10 * s, text.height + 32 };
    m_imageView->setFrame(CGRect::make(0, 0, size.width, size.height));
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_imageView, m_tipsLabel, m_arrowView })
        addSubview(v);
    setFrame(CGRect::make(frame().origin.x, frame().origin.y, size.width, size.height));
    setAccessibilityIdentifier("activator_wifi_5g_tips");
    setUserInteractionEnabled(true);
    auto weak = weakFromThis<JVPasswordTipsView>();
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock(); self && self->m_onTap)
            self->m_onTap();
    }));
}
