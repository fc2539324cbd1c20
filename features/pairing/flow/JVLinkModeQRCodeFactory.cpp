/*
 * Puts two steps and a length warning on top of the Wi-Fi flow it derives from. The Wi-Fi step's
 * Next passes through the length check and on to the base class, and tokenArrived() then shows the
 * introduction, whose button leads to showCode() and from there to the inherited gotoSearch(). The
 * code is built from the token, name and password in config(), so showCode() must come after the
 * token has arrived.
 */
#include "features/pairing/flow/JVLinkModeQRCodeFactory.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Utf8.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVLinkModeQRCodeFactory);

void JVLinkModeQRCodeFactory::activatorWifiNextAction(const std::string& ssid, const std::string& password)
{
    // The limit is inclusive and counts characters, not bytes: 20 characters pass in silence, 21
    // in either field bring the warning.
    if (utf8CharacterCount(ssid) <= kLongText && utf8CharacterCount(password) <= kLongText)
        return JVLinkModeWiFiFactory::activatorWifiNextAction(ssid, password);
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("wifi_info_long_title"),
        jv_localized("wifi_info_long_content"), JVAlertViewStyle::Alert);
    std::weak_ptr<JVLinkModeQRCodeFactory> weak = weakFromThis<JVLinkModeQRCodeFactory>();
    // The name and password are captured by value because the references passed in may no longer
    // be valid when the button is tapped. This is the alert's only action.
    auto go = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_ez_status_failed_know"),
        UIColor::blackColor(), UIFont::boldSystemFontOfSize(16), [weak, ssid, password] {
            // The base method is named explicitly; a plain call would come back to this override,
            // find the same long text and show the warning again without end.
            if (auto self = weak.lock())
                self->JVLinkModeWiFiFactory::activatorWifiNextAction(ssid, password);
        });
    go->setAccessibilityIdentifier("activator_qr_long_ok");
    alert->addAlertActions({ go });
    alert->show();
}

void JVLinkModeQRCodeFactory::tokenArrived()
{
    auto page = this->page();
    if (!page)
        return;
    // The four texts come from the device category, so the introduction differs from one kind of
    // device to another.
    auto intro = JVAActivatorQrcodeIntroduceView::make();
    const auto& cat = category();
    intro->updateTitle(cat.displayText("qcScanTitle"), cat.displayText("qcScanDesc"), cat.displayText("qcScanImg"),
        cat.displayText("qcScanBtn"));
    std::weak_ptr<JVLinkModeQRCodeFactory> weak = weakFromThis<JVLinkModeQRCodeFactory>();
    intro->setOnNext([weak] {
        if (auto self = weak.lock())
            self->showCode();
    });
    setStep(JVAViewTypeQrcodeIntroduce);
    page->showStep(intro);
}

void JVLinkModeQRCodeFactory::showCode()
{
    auto page = this->page();
    if (!page)
        return;
    // A new view on each call, so the code is drawn from the current config() values and
    // codeView() returns the latest one.
    m_codeView = JVAActivatorQRCodePrepareView::make();
    m_codeView->setToken(config().token, config().ssid, config().password);
    m_codeView->updateTips(category().displayText("qcVoiceTips"), category().displayText("qcVoiceBtn"));
    std::weak_ptr<JVLinkModeQRCodeFactory> weak = weakFromThis<JVLinkModeQRCodeFactory>();
    // The search begins only when the user moves on from the code, which leaves the camera time to
    // read it.
    m_codeView->setOnNext([weak] {
        if (auto self = weak.lock())
            self->gotoSearch();
    });
    setStep(JVAViewTypeQRCodePrepare);
    page->showStep(m_codeView);
}
