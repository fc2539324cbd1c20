/*
 * One stored type drives the whole screen: it picks the "sent to" text, the service call that
 * checks the code, the kind of code a resend asks for, and what follows success. Type, account and
 * country code must be set before viewDidLoad, which builds the text from them. A full code
 * travels from the box view's callback to verifyAuthCode, and the reply ends in
 * verifyAuthCodeSuccess, verifyAuthCodeFailure or the network alert. Each request puts a progress
 * overlay on view(), so every way out has to hide it. Service callbacks hold the screen weakly,
 * and a reply that arrives after it is gone does nothing.
 */
#include "features/account/login/JVAuthCodeViewController.h"

#include "features/account/login/JVAuthCodeView.h"
#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginModuleRequestBiz.h"
#include "features/account/login/JVLoginNotifications.h"
#include "features/account/login/JVSettingPasswordViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVAuthCodeViewController);
JV_INSTANCE_VARIABLES(JVAuthCodeViewController, m_authCodeView)

std::shared_ptr<JVAuthCodeView> JVAuthCodeViewController::authCodeView()
{
    // Built on first use and then kept, so later calls return the same boxes with their typed code
    // and countdown.
    if (!m_authCodeView) {
        m_authCodeView = JVAuthCodeView::make();
        m_authCodeView->setAccessibilityIdentifier("verification_enter");
        // The screen owns the box view and the box view stores these callbacks, so a strong
        // pointer here would form a cycle and neither would be freed. sharedFromThis also means
        // the screen must already be held by a shared_ptr.
        std::weak_ptr<JVAuthCodeViewController> weak = sharedFromThis<JVAuthCodeViewController>();
        m_authCodeView->authCodeCompleted([weak](const std::string&) {
            if (auto self = weak.lock())
                self->verifyAuthCode();
        });
        m_authCodeView->retryButtonAddTarget([weak] {
            if (auto self = weak.lock())
                self->resendAuthCode();
        });
    }
    return m_authCodeView;
}

void JVAuthCodeViewController::viewDidLoad()
{
    JVLoginBaseController::viewDidLoad();
    setPageTitle(jv_localized("jv_input_validate_code"));
    auto root = view();
    auto code = authCodeView();
    root->addSubview(code);
    code->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(titleLabel()->mas_bottom()).offset(48);
    });
    // An e-mail stands alone after the message; a phone gets its calling code, so "86" and
    // "1380000" read "86-1380000".
    if (isEmailType(m_type))
        code->setSuccessMessage(jv_localized("code_has_send_to_email") + " " + m_account);
    else
        code->setSuccessMessage(jv_localized("code_has_send_to_phone") + " " + m_countryCode + "-" + m_account);
    // setSuccessMessage only stores the text, so it has to come before this start for the
    // countdown line to have it.
    code->retryButtonStartCountDown();
}

void JVAuthCodeViewController::viewDidAppearAtFirstTime(bool) { authCodeView()->becomeFirstResponder(); }

std::optional<std::string> JVAuthCodeViewController::checkFailureText(const NSError& error)
{
    if (error.code() == JVSDKErrorNetwork)
        return std::nullopt;
    // Two SDK codes share one localized text; any other error shows the SDK's own description.
    if (error.code() == JVSDKErrorEmailCodeWrong || error.code() == JVSDKErrorUserRegPhoneCodeError)
        return jv_localized("login_error_verify_code");
    return error.localizedDescription();
}

void JVAuthCodeViewController::checkFailed(const NSError& error)
{
    auto text = checkFailureText(error);
    // This branch skips verifyAuthCodeFailure, so it hides the overlay itself and leaves the typed
    // code in the boxes for another try.
    if (!text) {
        JXProgressUtils::hideHUDForView(view(), true);
        JXProgressUtils::showError(error);
        return;
    }
    verifyAuthCodeFailure(*text);
}

void JVAuthCodeViewController::verifyAuthCode()
{
    // The code is read from the boxes here, which is why the completion callback ignores its own
    // argument.
    std::string code = authCodeView()->authCode();
    JXProgressUtils::showMessag("", view());
    std::weak_ptr<JVAuthCodeViewController> weak = sharedFromThis<JVAuthCodeViewController>();
    // Login and binding answer through done with no value: being called at all means success.
    auto done = [weak] {
        if (auto self = weak.lock())
            self->verifyAuthCodeSuccess();
    };
    auto failed = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->checkFailed(error);
    };
    // Registration and reset answer with a flag instead, so a completed request can still mean a
    // wrong code. False is shown with the same text as the SDK's wrong-code errors.
    auto checked = [weak](bool valid) {
        auto self = weak.lock();
        if (!self)
            return;
        if (valid)
            self->verifyAuthCodeSuccess();
        else
            self->verifyAuthCodeFailure(jv_localized("login_error_verify_code"));
    };
    // The kind passed to a check matches the one resendAuthCode requests for that type, register
    // with register and reset with reset. A type outside these branches sends no request, so the
    // last one just removes the overlay shown above.
    if (m_type == JVAuthCodeTypePhoneLogin)
        service()->loginWithMobile(m_account, m_countryCode, code, done, failed);
    else if (m_type == JVAuthCodeTypeEmailLogin)
        service()->loginWithEmail(m_account, m_countryCode, code, done, failed);
    else if (isRegisterType(m_type))
        service()->verifyAuthCodeWithUserName(m_account, std::nullopt, m_countryCode, code, kCodeKindRegister, checked, failed);
    else if (isForgetType(m_type))
        service()->verifyAuthCodeWithUserName(m_account, std::nullopt, m_countryCode, code, kCodeKindReset, checked, failed);
    else if (m_type == JVAuthCodeTypeBindPhone)
        service()->mobileBinding(m_countryCode, m_account, code, done, failed);
    else
        JXProgressUtils::hideHUDForView(view(), true);
}

void JVAuthCodeViewController::verifyAuthCodeFailure(const std::string& message)
{
    JXProgressUtils::hideHUDForView(view(), true);
    auto code = authCodeView();
    code->setErrorMessage(message);
    std::weak_ptr<JVAuthCodeView> weakCode = code;
    // Clearing waits for the shake to finish, so the rejected digits stay visible while the boxes
    // move. The weak pointer keeps the pending completion from extending the view's life.
    code->shakeCodeViewWithCompletion([weakCode] {
        if (auto c = weakCode.lock())
            c->setAuthCode("");
    });
}

void JVAuthCodeViewController::verifyAuthCodeSuccess()
{
    JXProgressUtils::hideHUDForView(view(), true);
    if (isLoginType(m_type)) {
        JVLoginModuleBiz::loginCompleted();
        return;
    }
    // Here the checked code is only an intermediate result: the password screen receives it with
    // the account and country code.
    if (isRegisterType(m_type) || isForgetType(m_type)) {
        auto screen = std::make_shared<JVSettingPasswordViewController>();
        bool email = isEmailType(m_type);
        // The type numbers are 0 for e-mail registration, 1 for phone registration, 2 for e-mail
        // reset and 3 for phone reset. Only registration passes a region on.
        if (isRegisterType(m_type)) {
            screen->setRegisterRegion(m_registerRegion);
            screen->setType(email ? 0 : 1);
        } else {
            screen->setType(email ? 2 : 3);
        }
        screen->setAccount(m_account);
        screen->setCountryCode(m_countryCode);
        // The boxes still hold the code at this point, because only the failure path clears them.
        screen->setAuthCode(authCodeView()->authCode());
        if (auto nav = navigationController())
            nav->pushViewController(screen, true);
        return;
    }
    // Binding pushes no screen here; observers of the notification carry on from it.
    if (m_type == JVAuthCodeTypeBindPhone)
        NSNotificationCenter::defaultCenter().post(JVLoginMobildBindSuccess);
}

void JVAuthCodeViewController::resendAuthCode()
{
    JXProgressUtils::showMessag("", view());
    std::weak_ptr<JVAuthCodeViewController> weak = sharedFromThis<JVAuthCodeViewController>();
    // The countdown restarts only once the service confirms the sending, not at the tap.
    auto sent = [weak] {
        if (auto self = weak.lock()) {
            JXProgressUtils::hideHUDForView(self->view(), true);
            self->authCodeView()->retryButtonStartCountDown();
        }
    };
    auto failed = [weak](const NSError& error) {
        auto self = weak.lock();
        if (!self)
            return;
        JXProgressUtils::hideHUDForView(self->view(), true);
        // A network error raises the alert and then also falls through to the error line, unlike a
        // failed check, which shows one or the other. The reset that follows ends the wait, so the
        // user can ask again.
        if (error.code() == JVSDKErrorNetwork)
            JXProgressUtils::showError(error);
        self->authCodeView()->setErrorMessage(error.localizedDescription());
        self->authCodeView()->retryButtonReset();
    };
    if (isLoginType(m_type))
        service()->getAuthCodeWithUserName(m_account, std::nullopt, m_countryCode, kCodeKindLogin, sent, failed);
    else if (isRegisterType(m_type))
        service()->getAuthCodeWithUserName(m_account, std::nullopt, m_countryCode, kCodeKindRegister, sent, failed);
    else if (isForgetType(m_type))
        service()->getAuthCodeWithUserName(m_account, std::nullopt, m_countryCode, kCodeKindReset, sent, failed);
    else if (m_type == JVAuthCodeTypeBindPhone)
        service()->sendBindVerifyCode(m_countryCode, m_account, sent, failed);
    else
        JXProgressUtils::hideHUDForView(view(), true);
}
