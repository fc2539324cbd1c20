/*
 * Shows a title with a button beside it and passes a tap on the button to the row's event
 * delegate. The static size method works from the entity alone, before any view is needed, while
 * refreshWithData fills the title and places both subviews against the bottom edge. The tap
 * handler reads m_data and m_eventDelegate when it fires, so both may be set or replaced after the
 * view is built.
 */
#include "features/home/tiles/JVHomeIndexDeviceShareTipCellView.h"

#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVHomeIndexDeviceShareTipCellView);

std::shared_ptr<UIView> JVHomeIndexDeviceShareTipCellView::getComponentView()
{
    auto view = std::make_shared<JVHomeIndexDeviceShareTipCellView>();
    view->setBackgroundColor(UIColor::clearColor());
    // The view owns the button, which holds this handler, so a strong capture would form a cycle.
    std::weak_ptr<JVHomeIndexDeviceShareTipCellView> weak = view;
    view->m_button->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        auto callback = self ? JVTSCallbackAs<JVSHDeviceShareTipCellCallback>(self->m_eventDelegate) : nullptr;
        if (callback)
            callback->tipCellSetAction(self->m_data);
    }, UIControlEventTouchUpInside);
    return view;
}

CGSize JVHomeIndexDeviceShareTipCellView::getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize)
{
    auto tip = std::dynamic_pointer_cast<JVHomeShareHeaderEntity>(data);
    // Null data or another entity type fails the cast and gives height 0, just as showTip false
    // does.
    return { JV_ScreenWidth(), tip && tip->showTip ? kHeight : 0 };
}

JVHomeIndexDeviceShareTipCellView::JVHomeIndexDeviceShareTipCellView()
    : UIView(CGRectMake(0, 0, JV_ScreenWidth(), kHeight))
    , m_label(std::make_shared<UILabel>())
    , m_button(UIButton::buttonWithType(UIButtonType::Custom))
{
    m_label->setFont(UIFont::systemFontOfSize(13));
    m_label->setTextColor(jv_colorWithHexString("#6E6E6E"));
    addSubview(m_label);
    m_button->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_share_setting"), UIControlStateNormal);
    m_button->setAdjustsImageWhenHighlighted(false);
    // What a user taps to see the shares it received.
    m_button->setAccessibilityIdentifier("home_share_setting");
    m_button->setAccessibilityLabel(jv_localized("jv_accessibility_shares_received"));
    m_button->setFrame(CGRectMake(JV_ScreenWidth() - 16 - 16, kHeight - 16, 16, 16));
    addSubview(m_button);
}

void JVHomeIndexDeviceShareTipCellView::refreshWithData(const JVTSViewDataPtr& data)
{
    auto tip = std::dynamic_pointer_cast<JVHomeShareHeaderEntity>(data);
    if (!tip)
        return;
    m_label->setText(tip->title);
    // The 48 is the left margin of 16 plus the 32 the button takes up on the right.
    CGSize size = m_label->sizeThatFits(CGSize { bounds().size.width - 48, kHeight });
    m_label->setFrame(CGRectMake(16, bounds().size.height - size.height, size.width, size.height));
    m_button->setFrame(CGRectMake(bounds().size.width - 32, bounds().size.height - 16, 16, 16));
    m_button->setHidden(tip->hideSetButton);
}
