#include "features/pairing/flow/JVPairingCodeStepView.h"
#include "features/pairing/flow/JVNewAddDeviceView.h"

#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVAActivatorQRScanView);
JV_REGISTER_STEP_VIEW(JVAActivatorQRScanView);

std::shared_ptr<JVAActivatorQRScanView> JVAActivatorQRScanView::make()
{
    auto view = std::make_shared<JVAActivatorQRScanView>();
    view->build();
    return view;
}

void JVAActivatorQRScanView::build()
{
    setBackgroundColor(UIColor::whiteColor());
    m_title = jv_pairingStepLabel(jv_localized("jv_gprs_scanning"), 22, 0x22242C, true);
    m_scan = UIButton::buttonWithType(UIButtonType::Custom);
    m_scan->setImage(UIImage::imageNamed("Activator.bundle/jv_adddevice_scan"), UIControlStateNormal);
    m_scan->setAccessibilityIdentifier("activator_code_scan");
    m_scan->setAccessibilityLabel(jv_localized("jv_gprs_scan"));
    m_hint = jv_pairingStepLabel(jv_localized("jv_gprs_copywriter"), 14, 0x81828B);
    m_hint->setTextAlignment(NSTextAlignment::Center);
    m_field = std::make_shared<UITextField>();
    m_field->setFont(UIFont::systemFontOfSize(15));
    m_field->setPlaceholder(jv_localized("jv_gprs_enter"));
    m_field->setReturnKeyType(UIReturnKeyType::Done);
    m_field->setAccessibilityIdentifier("activator_code_field");
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexColor(0xDCDCDC));
    m_next = jv_pairingStepButton(jv_localized("jv_gprs_add"), "activator_code_add");
    m_next->setEnabled(false);

    std::weak_ptr<JVAActivatorQRScanView> weak = weakFromThis<JVAActivatorQRScanView>();
    m_scan->addTarget([weak](UIControl&) {
        if (auto self = weak.lock(); self && self->m_onScan)
            self->m_onScan();
    }, UIControlEventTouchUpInside);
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
    for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_title, m_scan, m_hint, m_field, m_line, m_next })
        addSubview(v);
}

void JVAActivatorQRScanView::updateInputContentandNextBtnEnable(const std::string& code)
{
    m_field->setText(code);
    m_next->setEnabled(!code.empty());
}

void JVAActivatorQRScanView::layoutSubviews()
{
    UIView::layoutSubviews();
    double w = bounds().size.width;
    m_title->setFrame(CGRect::make(24, 24, w - 48, 30));
    m_scan->setFrame(CGRect::make((w - 160) / 2, 80, 160, 120));
    m_hint->setFrame(CGRect::make(40, 212, w - 80, 40));
    m_field->setFrame(CGRect::make(24, 280, w - 48, 30));
    m_line->setFrame(CGRect::make(24, 311, w - 48, 1));
    m_next->setFrame(CGRect::make(24, 340, w - 48, 44));
}
