/*
 * Turns header data into a warning line and a tap into a network check request. The static size
 * method decides whether the bar has any height, refreshWithData fills in the text, and the
 * recognizer added in getComponentView leads through tapped to the delegate.
 */
#include "features/home/skin/JVSHDefaultNetworkTipsView.h"

#include "features/home/skin/JVSHCommonIViewCallback.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSHDefaultNetworkTipsView);

JVSHDefaultNetworkTipsView::JVSHDefaultNetworkTipsView(const CGRect& frame)
    : UIView(frame)
    , m_label(std::make_shared<UILabel>())
{
    setBackgroundColor(JV_RGBColor(255, 248, 216));
    m_label->setBackgroundColor(UIColor::clearColor());
    m_label->setTextColor(JV_RGBColor(255, 88, 0));
    m_label->setFont(UIFont::systemFontOfSize(15));
    m_label->setTextAlignment(NSTextAlignment::Center);
    addSubview(m_label);
}

std::shared_ptr<UIView> JVSHDefaultNetworkTipsView::getComponentView()
{
    auto view = std::make_shared<JVSHDefaultNetworkTipsView>();
    std::weak_ptr<JVSHDefaultNetworkTipsView> weak = view;
    // Held weakly, since the view owns the recognizer and a strong capture would keep both alive
    // for good.
    view->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapped();
    }));
    return view;
}

CGSize JVSHDefaultNetworkTipsView::getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize)
{
    auto header = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data);
    // Missing header data, missing tips and a cleared error flag all give height 0.
    bool show = header && header->networkTips && header->networkTips->isShowError;
    return { JV_ScreenWidth(), show ? kHeight : 0 };
}

void JVSHDefaultNetworkTipsView::layoutSubviews()
{
    CGRect area = bounds();
    // Leaves 15 points on each side, so a 375-wide bar has a 345-wide label; below 30 the width
    // stops at 0 instead of going negative.
    m_label->setFrame(CGRectMake(15, 0, std::max<CGFloat>(0, area.size.width - 30), area.size.height));
}

void JVSHDefaultNetworkTipsView::refreshWithData(const JVTSViewDataPtr& data)
{
    auto header = std::dynamic_pointer_cast<JVHICommonHeaderEntity>(data);
    if (!header)
        return;
    // Data of another type returns before this and keeps the old header and text, whereas setData
    // would clear the header.
    m_data = header;
    // Missing tips blank the label, so an earlier warning doesn't linger.
    m_label->setText(header->networkTips ? header->networkTips->errorTips : "");
}

void JVSHDefaultNetworkTipsView::tapped()
{
    if (auto callback = JVTSCallbackAs<JVSHCommonIViewCallback>(m_eventDelegate))
        callback->viewComponentTriggerNetworkCheck(*this);
}
