/*
 * Shows a field for a device code with a scan button above it and an add button below, and passes
 * taps and text on through two callbacks. make() builds the controls and wires their actions. The
 * add button's enabled state is set in two places, when editing of the field ends and when the
 * flow puts a code in, and both test the field's text or the code for being empty. layoutSubviews
 * places the title, scan button and hint from the card's top and the rest from its foot.
 */
#include "features/pairing/flow/JVPairingCodeStepView.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"

#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include <algorithm>
#include <cmath>

#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAActivatorQRScanView);
JV_REGISTER_STEP_VIEW(JVAActivatorQRScanView);

std::shared_ptr<JVAActivatorQRScanView> JVAActivatorQRScanView::make()
{
    // build() takes weak pointers to the view for its actions, and these exist once a shared
    // pointer owns the object, so it cannot run from the constructor.
    auto view = std::make_shared<JVAActivatorQRScanView>();
    view->build();
    return view;
}

void JVAActivatorQRScanView::build()
{
    // Clear around the card, as the other steps.
    setBackgroundColor(UIColor::clearColor());
    m_card = jv_pairingStepCard();
    m_card->setAccessibilityIdentifier("activator_code_card");
    double u = JV_ScreenWidth() / 375;
    m_title = jv_pairingStepLabel(jv_localized("jv_gprs_scanning"), 24 * u, 0x22242C, true);
    m_scan = UIButton::buttonWithType(UIButtonType::Custom);
    m_scan->setImage(UIImage::imageNamed("Activator.bundle/jv_adddevice_scan"), UIControlStateNormal);
    m_scan->setAccessibilityIdentifier("activator_code_scan");
    m_scan->setAccessibilityLabel(jv_localized("jv_gprs_scan"));
    m_hint = jv_pairingStepLabel(jv_localized("jv_gprs_copywriter"), 14, 0x81828B);
    m_hint->setTextAlignment(NSTextAlignment::Center);
    m_field = std::make_shared<UITextField>();
    m_field->setFont(UIFont::systemFontOfSize(15));
    m_field->setTextColor(UIColor::blackColor());
    m_field->setBackgroundColor(UIColor::whiteColor());
    m_field->setLeftView(std::make_shared<UIView>(CGRect::make(0, 0, 5, 20)));
    m_field->setPlaceholder(jv_localized("jv_gprs_enter"));
    m_field->setReturnKeyType(UIReturnKeyType::Done);
    m_field->setAccessibilityIdentifier("activator_code_field");
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexColor(0xDCDCDC));
    m_next = jv_pairingStepButton(jv_localized("jv_gprs_add"), "activator_code_add", 27);
    m_next->setBackgroundColor(JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0x1E6FFF));
    m_next->setClipsToBounds(true);
    // The field starts empty, so the button starts disabled to match the rule the later updates
    // keep.
    m_next->setEnabled(false);

    std::weak_ptr<JVAActivatorQRScanView> weak = weakFromThis<JVAActivatorQRScanView>();
    m_scan->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_onScan)
            self->m_onScan();
    }, UIControlEventTouchUpInside);
    // Giving up the focus on Done ends editing, which in turn fires the action below that updates
    // the add button. The cast holds because this action is added to the text field alone.
    m_field->addTarget([](UIControl& sender) { static_cast<UITextField&>(sender).resignFirstResponder(); },
        UIControlEventEditingDidEndOnExit);
    m_field->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->m_next->setEnabled(!self->m_field->text().empty());
    }, UIControlEventEditingDidEnd);
    m_next->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_onNext)
            self->m_onNext(self->m_field->text());
    }, UIControlEventTouchUpInside);
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_scan, m_hint, m_field, m_line })
        m_card->addSubview(v);
    addSubview(m_card);
    // On the view, not the card: 15 points wider than the field each side.
    addSubview(m_next);
}

// Sets the button itself, since a code put in by the flow need not come with an end of editing. An
// empty code clears the field and disables the button.
void JVAActivatorQRScanView::updateInputContentandNextBtnEnable(const std::string& code)
{
    m_field->setText(code);
    m_next->setEnabled(!code.empty());
}

void JVAActivatorQRScanView::layoutSubviews()
{
    UIView::layoutSubviews();
    double u = JV_ScreenWidth() / 375;
    double w = bounds().size.width;
    m_card->setFrame(jv_pairingStepCardFrame(w));
    double cardW = m_card->bounds().size.width, cardH = m_card->bounds().size.height;
    // A long translation wraps rather than losing its end.
    double titleWidth = std::max(0.0, cardW - 52 * u);
    m_title->setFrame(CGRect::make(26 * u, 32 * u, titleWidth, std::ceil(m_title->sizeThatFits(CGSize { titleWidth, 10000 }).height)));
    double side = 120 * u;
    m_scan->setFrame(CGRect::make((cardW - side) / 2, m_title->frame().maxY() + 110, side, side));
    // The width leaves 95 scaled points on both sides, matching the left edge set below, so the
    // hint stays centred; a narrow card gives 0 rather than a negative width.
    double hintWidth = std::max(0.0, cardW - 190 * u);
    double hintHeight = m_hint->sizeThatFits(CGSize { hintWidth, 10000 }).height;
    m_hint->setFrame(CGRect::make(95 * u, m_scan->frame().maxY() + 16, hintWidth, hintHeight));
    // The field and its line sit just above the add button, at the card's foot.
    double buttonHeight = 48 * u;
    double buttonTop = m_card->frame().maxY() - 30 * u - buttonHeight;
    m_next->setFrame(CGRect::make(26, buttonTop, std::max(0.0, w - 52), buttonHeight));
    // The button is placed in the view and the line in the card, so the card's top is taken off to
    // change coordinates. With a scale of 1 and a card from 4 to 600, the button starts at 600 -
    // 30 - 48 = 522, the line at 522 - 4 - 26 = 492 and the field at 492 - 5 - 20 = 467.
    double lineTop = buttonTop - m_card->frame().minY() - 26 * u;
    m_line->setFrame(CGRect::make(26, lineTop, std::max(0.0, cardW - 52), 1));
    m_field->setFrame(CGRect::make(26, lineTop - 5 - 20, std::max(0.0, cardW - 52), 20));
    (void)cardH;
}
