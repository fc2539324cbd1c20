/*
 * Lays out a fixed-size placeholder with an icon, a centred text and a button, and passes taps on
 * the button to a weakly held delegate. make() creates the view and then runs build(), which sets
 * every frame once from the screen width; nothing here lays them out again.
 */
#include "features/timer/list/JVTimerListEmptyView.h"

#include "foundation/helpers/NSStringJVMeasure.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVTimerListEmptyView);

std::shared_ptr<JVTimerListEmptyView> JVTimerListEmptyView::make()
{
    auto view = std::make_shared<JVTimerListEmptyView>();
    // Kept out of the constructor because build() takes a weak pointer to the view, which needs a
    // shared owner to exist first.
    view->build();
    return view;
}

void JVTimerListEmptyView::build()
{
    double width = JV_ScreenWidth();
    setFrame(CGRect::make(0, 0, width, 160));
    setBackgroundColor(UIColor::clearColor());

    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed("jv_timer_list_empty_icon"));
    // A missing image gives a zero-sized icon instead of a call on null.
    CGSize iconSize = icon->image() ? icon->image()->size() : CGSize {};
    icon->setFrame(CGRect::make((width - iconSize.width) / 2, 0, iconSize.width, iconSize.height));
    addSubview(icon);

    auto text = jv_localized("no_timer_data");
    auto font = UIFont::systemFontOfSize(14);
    // The text is measured at the label's own width, 71 points in from either side: a 375-point
    // screen leaves 233. The height of 20000 is just a bound no real text reaches. Font, width and
    // line breaking must match the label below, or the text is cut off.
    CGSize textSize = jv_boundingSizeWithFont_constrainedToSize_lineBreakMode(text, font, CGSize { width - 142, 20000 },
        NSLineBreakMode::ByWordWrapping);
    auto label = std::make_shared<UILabel>();
    label->setFrame(CGRect::make(71, 61, width - 142, textSize.height));
    label->setText(text);
    label->setFont(font);
    label->setTextColor(UIColor::colorWithHex(0x333333));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(0);
    label->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
    addSubview(label);

    m_addButton = std::make_shared<UIButton>();
    // Top 124 plus height 36 ends exactly at the view's height of 160, so moving the button down
    // means raising that height as well.
    m_addButton->setFrame(CGRect::make((width - 124) / 2, 124, 124, 36));
    m_addButton->setBackgroundColor(UIColor::whiteColor());
    // Half of the button's height, which makes its ends round.
    m_addButton->layer()->setCornerRadius(18);
    m_addButton->layer()->setBorderWidth(1);
    m_addButton->layer()->setBorderColor(UIColor::colorWithHex(0x333333, 0.2));
    m_addButton->setTitle(jv_localized("add"), UIControlStateNormal);
    m_addButton->setTitleColor(UIColor::colorWithHex(0x333333), UIControlStateNormal);
    m_addButton->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    m_addButton->setAccessibilityIdentifier("timer_empty_add");
    // The view owns the button and the button owns this block, so a strong capture would keep both
    // alive for ever. A tap with no living delegate does nothing.
    std::weak_ptr<JVTimerListEmptyView> weak = weakFromThis<JVTimerListEmptyView>();
    m_addButton->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        if (auto delegate = self ? self->m_delegate.lock() : nullptr)
            delegate->addBtnPressed();
    }, UIControlEventTouchUpInside);
    addSubview(m_addButton);
}
