/*
 * Lays out a fixed picture, text line and button in a 350-tall view as wide as the screen, then
 * restyles and re-centres the button on each refresh. getComponentView also wires the tap, which a
 * view built directly lacks. refreshWithData changes only the look, while a tap hands over m_data,
 * which setData stores, so a caller needs both for the two to agree.
 */
#include "features/home/skin/JVSHDefaultDeviceListEmptyTipView.h"

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSHDefaultDeviceListEmptyTipView);

namespace {

constexpr CGFloat kButtonHeight = 36;

UIColorPtr themeButtonColour()
{
    // Falls back to the fixed orange both when there is no theme and when the theme has no button
    // colour, so the result doesn't depend on a theme being loaded.
    auto theme = JVTheme::theme();
    auto colour = theme ? theme->primary_button_bg_color() : nullptr;
    return colour ? colour : jv_colorWithHexString("#FF5A28");
}

} // namespace

CGFloat JVSHDefaultDeviceListEmptyTipView::navigationHeight()
{
    return JV_ScreenHeight() >= 812 ? 88 : 64;
}

std::shared_ptr<UIView> JVSHDefaultDeviceListEmptyTipView::getComponentView()
{
    auto view = std::make_shared<JVSHDefaultDeviceListEmptyTipView>();
    std::weak_ptr<JVSHDefaultDeviceListEmptyTipView> weak = view;
    // The view owns the button and the button keeps this closure, so a strong capture would form a
    // cycle and the view would never be freed. The delegate is looked up at the tap, so it may be
    // set after the view is made.
    view->m_handleButton->addTarget([weak](UIControl&) {
        auto self = weak.lock();
        auto callback = self ? JVTSCallbackAs<JVSHDeviceListEmptyTipCallback>(self->m_eventDelegate) : nullptr;
        if (callback)
            callback->viewComponentTriggerDeviceListEmptyAction(self->m_data);
    }, UIControlEventTouchUpInside);
    return view;
}

CGSize JVSHDefaultDeviceListEmptyTipView::getViewSizeWithEntity(const JVTSViewDataPtr& data, CGSize preferSize)
{
    // Without data the tip takes no height. Data of another type still gets the full height here,
    // as only null is checked.
    if (!data)
        return { preferSize.width, 0 };
    // What the navigation area, a 52-point band and the tab bar leave free: on an 812-tall screen
    // with an 83-point tab bar, 812 - 88 - 52 - 83 = 589.
    return { preferSize.width, JV_ScreenHeight() - navigationHeight() - 52 - JV_TabBarHeight() };
}

JVSHDefaultDeviceListEmptyTipView::JVSHDefaultDeviceListEmptyTipView()
    : UIView(CGRectMake(0, 0, JV_ScreenWidth(), 350))
    , m_tipImageView(std::make_shared<UIImageView>(UIImage::imageNamed("jv_list_empty")))
    , m_tipTitleLabel(std::make_shared<UILabel>())
    , m_handleButton(UIButton::buttonWithType(UIButtonType::Custom))
{
    CGFloat width = bounds().size.width;
    m_tipImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_tipImageView->setFrame(CGRectMake((width - 180) / 2, 40, 180, 180));
    addSubview(m_tipImageView);
    m_tipTitleLabel->setFont(UIFont::systemFontOfSize(13));
    m_tipTitleLabel->setTextAlignment(NSTextAlignment::Center);
    m_tipTitleLabel->setTextColor(jv_colorWithHexString("#A2A3AA"));
    m_tipTitleLabel->setFrame(CGRectMake(25, 226, width - 50, 15));
    addSubview(m_tipTitleLabel);
    // 241 is the label's bottom edge (226 + 15), so the first layout matches the one type 0 gets
    // on refresh.
    m_handleButton->setFrame(CGRectMake((width - 120) / 2, 241 + 20, 120, kButtonHeight));
    m_handleButton->setContentEdgeInsets(UIEdgeInsets { 10, 30, 10, 30 });
    m_handleButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    m_handleButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_handleButton->layer()->setCornerRadius(kButtonHeight / 2);
    m_handleButton->setBackgroundColor(themeButtonColour());
    m_handleButton->setAccessibilityIdentifier("homepage_emptyadd");
    addSubview(m_handleButton);
}

void JVSHDefaultDeviceListEmptyTipView::refreshWithData(const JVTSViewDataPtr& data)
{
    // Null or data of another type leaves the previous tip on show.
    auto tip = std::dynamic_pointer_cast<JVHomeEmptyEntity>(data);
    if (!tip)
        return;
    // Comes to 241 with the constructor's frame, which puts the button at 261 for type 0 and at
    // 251 for type 1.
    CGFloat textBottom = m_tipTitleLabel->frame().origin.y + m_tipTitleLabel->frame().size.height;
    CGRect button = m_handleButton->frame();
    if (tip->type == 0) {
        m_handleButton->setHidden(false);
        m_handleButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
        m_handleButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        m_handleButton->setBackgroundColor(themeButtonColour());
        button.size = CGSize { 120, kButtonHeight };
        m_handleButton->layer()->setCornerRadius(kButtonHeight / 2);
        button.origin.y = textBottom + 20;
    } else if (tip->type == 1) {
        m_handleButton->setHidden(false);
        m_handleButton->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        m_handleButton->setTitleColor(jv_colorWithHexString("#2374CC"), UIControlStateNormal);
        m_handleButton->setBackgroundColor(UIColor::clearColor());
        button.origin.y = textBottom + 10;
    } else if (tip->type == JVHomeEmptyEntity::kNoButton) {
        // Only hides the button; its title and frame are still updated below, and a later type 0
        // or 1 shows it again.
        m_handleButton->setHidden(true);
    }
    m_handleButton->setContentEdgeInsets(UIEdgeInsets { 10, 30, 10, 30 });
    m_handleButton->setFrame(button);
    m_tipTitleLabel->setText(tip->tipTitle);
    m_handleButton->setTitle(tip->buttonTitle, UIControlStateNormal);
    // Measured only now, because the fitted width depends on the title, the insets and the font
    // chosen for the type.
    CGSize fitted = m_handleButton->sizeThatFits(CGSize { bounds().size.width, kButtonHeight });
    CGRect placed = m_handleButton->frame();
    // Type 0 is never narrower than 120: a fitted width of 96 becomes 120 and 150 stays 150, while
    // type 1 keeps 96. The height is left alone, and x is then recomputed to keep the button
    // centred.
    placed.size.width = std::max<CGFloat>(fitted.width, tip->type == 0 ? 120 : 0);
    placed.origin.x = (bounds().size.width - placed.size.width) / 2;
    m_handleButton->setFrame(placed);
}
