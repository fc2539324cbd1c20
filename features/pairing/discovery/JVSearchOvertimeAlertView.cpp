/*
 * Builds a fixed stack of title, advice, two buttons and a help link, and sizes the view to fit
 * it. Texts are measured first, because each control's top edge depends on the height of what
 * stands above it, and the final offset becomes the view's height. Taps are passed to a weakly
 * held delegate that is looked up at the moment of the tap, so it may be set before or after
 * building.
 */
#include "features/pairing/discovery/JVSearchOvertimeAlertView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSearchOvertimeAlertView);

namespace {

std::shared_ptr<UILabel> overtimeLabel(const std::string& text, double size, UIFontWeight weight, unsigned colour)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize_weight(size, weight));
    label->setTextColor(JV_HexColor(colour));
    // Zero means no line limit, so long translations wrap and the measured height covers them all.
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<UIButton> overtimeButton(const std::string& title, bool filled, const std::string& id)
{
    auto theme = JVTheme::theme();
    // There may be no theme; the fixed blue then serves as the fill of one button and as the text
    // and border of the other.
    auto primary = theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize_weight(16, UIFontWeight::Medium));
    button->titleLabel()->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    // The side insets match the corner radius, so a long title is cut off before it reaches the
    // rounded ends.
    button->setTitleEdgeInsets(UIEdgeInsets { 0, 23, 0, 23 });
    button->layer()->setCornerRadius(23);
    if (filled) {
        button->setBackgroundColor(primary);
        button->setTitleColor(theme ? theme->primary_button_font_color() : UIColor::whiteColor(), UIControlStateNormal);
    } else {
        button->setBackgroundColor(UIColor::whiteColor());
        button->setTitleColor(primary, UIControlStateNormal);
        button->layer()->setBorderWidth(1);
        button->layer()->setBorderColor(primary);
    }
    button->setAccessibilityIdentifier(id);
    return button;
}

} // namespace

void JVSearchOvertimeAlertView::build()
{
    // The title doubles as the "already built" mark, so a second call adds no second set of
    // controls or handlers.
    if (m_title)
        return;
    double screen = UIScreen::mainScreen()->bounds().size.width;
    // Lengths are drawn for a screen 375 wide. At that width the view is 357 wide, the column 274,
    // and x is 41.5.
    double scale = screen / 375.0;
    double width = screen - 18;
    double inner = 274 * scale;
    double x = (width - inner) / 2;
    setBackgroundColor(UIColor::whiteColor());
    m_title = overtimeLabel(jv_localized("config_nearby_alert_no_device"), 15, UIFontWeight::Medium, 0x000000);
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_content = overtimeLabel(jv_localized("jv_activator_search_overtime_content1") + "\n\n"
            + jv_localized("jv_activator_search_overtime_content2"),
        14, UIFontWeight::Regular, 0x353535);
    m_manualAdd = overtimeButton(jv_localized("config_device_hand_add"), true, "overtime_manual");
    m_tryAgain = overtimeButton(jv_localized("jv_activator_search_overtime_tryAgain"), false, "overtime_retry");
    m_details = UIButton::buttonWithType(UIButtonType::Custom);
    m_details->setTitle(jv_localized("jv_activator_search_overtime_details"), UIControlStateNormal);
    m_details->setTitleColor(JV_HexColor(0x81828B), UIControlStateNormal);
    m_details->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    m_details->titleLabel()->setNumberOfLines(0);
    m_details->setAccessibilityIdentifier("overtime_details");
    // The height limit is just a large number, so in practice only the width constrains the text.
    auto fit = [inner](const std::shared_ptr<UILabel>& label) { return label->sizeThatFits(CGSize { inner, 1e4 }).height; };
    double y = 34 * scale;
    m_title->setFrame(CGRect::make(x, y, inner, fit(m_title)));
    y += m_title->frame().size.height + 21 * scale;
    m_content->setFrame(CGRect::make(x, y, inner, fit(m_content)));
    y += m_content->frame().size.height + 43 * scale;
    m_manualAdd->setFrame(CGRect::make(x, y, inner, 46 * scale));
    y += 46 * scale + 10 * scale;
    m_tryAgain->setFrame(CGRect::make(x, y, inner, 46 * scale));
    y += 46 * scale + 10 * scale;
    // A short or empty help text still leaves a strip 20 high to tap.
    double detailsHeight = std::max(20.0, fit(m_details->titleLabel()));
    m_details->setFrame(CGRect::make(x, y, inner, detailsHeight));
    y += detailsHeight + 22 * scale;
    // At scale 1 the gaps and the two buttons take 232, to which the three text heights are added.
    setFrame(CGRect::make(0, 0, width, y));
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_content, m_manualAdd, m_tryAgain, m_details })
        addSubview(v);
    // The view owns the buttons and they own these handlers, so a strong capture would form a
    // cycle that keeps the view alive. A tap after the delegate has gone does nothing.
    auto weak = weakFromThis<JVSearchOvertimeAlertView>();
    m_manualAdd->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->delegate())
            self->delegate()->gotoManualVC();
    }, UIControlEventTouchUpInside);
    m_tryAgain->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->delegate())
            self->delegate()->tryOnceMore();
    }, UIControlEventTouchUpInside);
    m_details->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->delegate())
            self->delegate()->gotoDetailsHelpH5();
    }, UIControlEventTouchUpInside);
}
