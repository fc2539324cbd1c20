/*
 * Asks for a country and an account, requests a reset code, and opens the code screen once the
 * service confirms the sending. The country decides what the account field asks for, and each edit
 * rechecks the text to switch the button. The return key and the button both end in
 * handleGetAuthCode. Errors go under the field, except network errors, which raise an alert.
 */
#include "features/account/login/JVFgtPwdViewController.h"

#include <algorithm>

#include "features/account/login/JVAuthCodeViewController.h"
#include "features/account/login/JVLoginButton.h"
#include "features/account/login/JVLoginModuleRequestBiz.h"
#include "features/account/login/JVLoginModuleUIConfigBiz.h"
#include "features/account/login/JVLoginTextView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVFgtPwdViewController);
JV_INSTANCE_VARIABLES(JVFgtPwdViewController, m_getAuthCodeButton)

std::string JVFgtPwdViewController::placeholderKey() const
{
    // Used only for countries that support mobile registration; updateViewWithCountryCode asks for
    // an e-mail in the others.
    if (JVLoginModuleUIConfigBiz::onlySupportPhone())
        return "login_phone";
    if (JVLoginModuleUIConfigBiz::onlySupportEmail())
        return "login_email";
    return "jv_phone_email";
}

void JVFgtPwdViewController::viewDidLoad()
{
    JVLoginBaseController::viewDidLoad();
    setPageTitle(jv_localized("jv_login_forget_keyword"));
    auto me = sharedFromThis<JVFgtPwdViewController>();
    // The field and the button are members that store these callbacks, so the callbacks hold the
    // screen weakly to avoid an ownership cycle.
    std::weak_ptr<JVFgtPwdViewController> weak = me;
    m_selectCountryView = JVSelectCountryView::make();
    m_selectCountryView->setDelegate(std::static_pointer_cast<JVSelectCountryDelegate>(me));
    showPresetCountry();
    m_accountView = JVLoginTextView::initWithNeedErrorLabel(true, false);
    m_accountView->setFieldIdentifier("fgt_account");
    // The return key bypasses the button, so it runs the same check first and sends nothing for an
    // account that would leave the button disabled.
    m_accountView->returnType(0, [weak](const std::string&) {
        if (auto self = weak.lock(); self && self->checkGetAuthCodeButtonEnable())
            self->handleGetAuthCode();
        return true;
    });
    m_accountView->textChanged([weak](const std::string&) {
        if (auto self = weak.lock()) {
            self->checkGetAuthCodeButtonEnable();
            // The first edit after a failure removes the old error, which described the previous
            // text.
            if (!self->m_accountView->errorMessage().empty())
                self->m_accountView->setErrorMessage("");
        }
    });
    m_getAuthCodeButton = std::make_shared<JVLoginButton>();
    m_getAuthCodeButton->setAccessibilityIdentifier("fgt_getcode");
    m_getAuthCodeButton->layer()->setCornerRadius(24);
    m_getAuthCodeButton->setTitle(jv_localized("login_getcode_button"));
    m_getAuthCodeButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->handleGetAuthCode();
    }, UIControlEventTouchUpInside);
    auto root = view();
    root->addSubview(m_selectCountryView);
    root->addSubview(m_accountView);
    root->addSubview(m_getAuthCodeButton);
    m_selectCountryView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(titleLabel()->mas_bottom()).offset(24);
    });
    m_accountView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_selectCountryView->mas_bottom()).offset(14);
        make.left().right().equalTo(root).inset(24);
    });
    m_getAuthCodeButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(m_accountView->mas_bottom()).offset(20);
        make.height().equalTo(48);
    });
    // Runs after the preset country is in place and the account field exists, since it reads the
    // one and changes the other. Later country changes reach the same method through the delegate
    // call.
    updateViewWithCountryCode(m_selectCountryView->countryCode());
    showPresetAccount();
}

void JVFgtPwdViewController::viewDidAppearAtFirstTime(bool) { m_accountView->becomeFirstResponder(); }

void JVFgtPwdViewController::updateViewWithCountryCode(const std::string& code)
{
    auto config = JVCustomConfig::sharedInstance();
    const auto empty = std::vector<std::string> {};
    // Without a configuration the list is empty, so no country counts as mobile: the field asks
    // for an e-mail and the calling code is hidden.
    const auto& codes = config ? config->supportMobileRegisterCountryCodes() : empty;
    bool mobile = std::find(codes.begin(), codes.end(), code) != codes.end();
    m_accountView->setPlaceholder(jv_localized(mobile ? placeholderKey() : "login_email"));
    m_selectCountryView->setShowCountryCode(mobile);
}

// Only the calling code matters here. The typed account is left as it is.
void JVFgtPwdViewController::countryAbbDidChanged_countryCode(const std::string&, const std::string& code)
{
    updateViewWithCountryCode(code);
}

// Updates the button and returns the same answer, so callers can use it as a guard. What passes
// depends on the configured login types: an e-mail address disables the button when only phones
// are supported, but is accepted when all types are.
bool JVFgtPwdViewController::checkGetAuthCodeButtonEnable()
{
    long kind = m_accountView->verifyContent();
    bool enabled = true;
    if (JVLoginModuleUIConfigBiz::onlySupportPhone() && kind != JVLoginTextView::Phone)
        enabled = false;
    else if (JVLoginModuleUIConfigBiz::onlySupportEmail() && kind != JVLoginTextView::Email)
        enabled = false;
    else if (JVLoginModuleUIConfigBiz::supportAllLoginType() && kind == JVLoginTextView::Invalid)
        enabled = false;
    m_getAuthCodeButton->setEnabled(enabled);
    return enabled;
}

// Does not check the account itself: the return key does so beforehand, and the button relies on
// being disabled for text that fails.
void JVFgtPwdViewController::handleGetAuthCode()
{
    endEditing();
    // Both callbacks must stop this loading state, otherwise the button would go on showing it
    // after the reply.
    startLoadingWithButton(m_getAuthCodeButton);
    std::weak_ptr<JVFgtPwdViewController> weak = sharedFromThis<JVFgtPwdViewController>();
    service()->getAuthCodeWithUserName(account(), std::nullopt, countryCode(), kCodeKindReset,
        [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            self->stopLoadingWithButton(self->m_getAuthCodeButton);
            auto screen = std::make_shared<JVAuthCodeViewController>();
            // The content decides the reset type: an e-mail gives the e-mail reset and anything
            // else the phone reset. The code screen uses that type for its text and its later
            // requests.
            bool email = self->m_accountView->verifyContent() == JVLoginTextView::Email;
            screen->setType(email ? JVAuthCodeTypeEmailReset : JVAuthCodeTypePhoneReset);
            screen->setCountryCode(self->countryCode());
            screen->setAccount(self->account());
            if (auto nav = self->navigationController())
                nav->pushViewController(screen, true);
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->stopLoadingWithButton(self->m_getAuthCodeButton);
            // The account is not at fault here, so the field gets neither an error nor a shake,
            // and the user can send again unchanged.
            if (error.code() == JVSDKErrorNetwork) {
                JXProgressUtils::showError(error);
                return;
            }
            // Stays under the field until the next edit, when the textChanged callback clears it.
            self->m_accountView->setErrorMessage(error.localizedDescription());
            self->m_accountView->shakeTextField();
        });
}
