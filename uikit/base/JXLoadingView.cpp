/*
 * Builds a fixed 20-point line, spinner on the left and localized word on the right, entirely in
 * the constructor. The layout is worked out once from the screen width.
 */
#include "uikit/base/JXLoadingView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JXLoadingView);

JXLoadingView::JXLoadingView(const CGRect& frame) : UIView(CGRect::make(0, 0, JV_ScreenWidth(), 20))
{
    (void)frame;
    setBackgroundColor(UIColor::clearColor());
    m_indicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    // The spinner starts 40 points left of centre and the label follows 8 points after it: on a
    // 390-point screen, 155 to 175 and then 183.
    m_indicator->setFrame(CGRect::make(JV_ScreenWidth() / 2 - 40, 0, 20, 20));
    m_indicator->startAnimating();
    addSubview(m_indicator);
    m_label = std::make_shared<UILabel>(CGRect::make(m_indicator->frame().maxX() + 8, 0, 300, 20));
    m_label->setBackgroundColor(UIColor::clearColor());
    m_label->setFont(UIFont::systemFontOfSize(11));
    m_label->setTextColor(UIColor::grayColor());
    // The platform's own word for it; our strings table plays that part.
    m_label->setText(jv_localized("loading"));
    addSubview(m_label);
}
