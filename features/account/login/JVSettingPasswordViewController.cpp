#include "features/account/login/JVSettingPasswordViewController.h"

#include "features/account/login/JVLoginButton.h"
#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginModuleRequestBiz.h"
#include "features/account/login/JVLoginTextView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSettingPasswordViewController);
JV_INSTANCE_VARIABLES(JVSettingPasswordViewController, m_passwordView, m_doneButton)

void JVSettingPasswordViewController::viewDidLoad()
{
    JVLoginBaseController::viewDidLoad();
    setPageTitle(jv_localized("jv_set_password"));
    std::weak_ptr<JVSettingPasswordViewController> weak = sharedFromThis<JVSettingPasswordViewController>();
    m_passwordView = JVLoginTextView::initWithNeedErrorLabel(true, true);
    m_passwordView->setFieldIdentifier("setpw_pw");
    m_passwordView->setPlaceholder(jv_localized("input_password"));
    m_passwordView->setErrorMessage(jv_localized("modify_password_rule"));
    m_passwordView->returnType(0, [weak](const std::string&) {
        if (auto self = weak.lock(); self && self->checkDoneButtonEnable())
            self->handleSetPassword();
        return true;
    });
    m_passwordView->textChanged([weak](const std::string&) {
        if (auto self = weak.lock())
            self->checkDoneButtonEnable();
    });
    m_doneButton = std::make_shared<JVLoginButton>();
    m_doneButton->layer()->setCornerRadius(24);
    m_doneButton->setAccessibilityIdentifier("setpw_complete");
    m_doneButton->setTitle(jv_localized("done"));
    m_doneButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->handleSetPassword();
    }, UIControlEventTouchUpInside);
    auto root = view();
    root->addSubview(m_passwordView);
    root->addSubview(m_doneButton);
    m_passwordView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(titleLabel()->mas_bottom()).offset(14);
        make.left().right().equalTo(root).inset(24);
    });
    m_doneButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(titleLabel()->mas_bottom()).offset(107);
        make.height().equalTo(48);
    });
}

void JVSettingPasswordViewController::viewDidAppearAtFirstTime(bool) { m_passwordView->becomeFirstResponder(); }

bool JVSettingPasswordViewController::checkDoneButtonEnable()
{
    bool ok = m_passwordView->verifyContent() == JVLoginTextView::Password;
    m_doneButton->setEnabled(ok);
    m_passwordView->setErrorMessage(ok ? "" : jv_localized("modify_password_rule"));
    return ok;
}

void JVSettingPasswordViewController::failed(const NSError& error, bool shake)
{
    stopLoadingWithButton(m_doneButton);
    if (error.code() == JVSDKErrorNetwork) {
        JXProgressUtils::showError(error);
        return;
    }
    if (shake)
        m_passwordView->shakeTextField();
    m_passwordView->setErrorMessage(error.localizedDescription());
}

void JVSettingPasswordViewController::handleSetPassword()
{
    startLoadingWithButton(m_doneButton);
    endEditing();
    bool wasSignedIn = JarvoSmartUser::sharedInstance()->isLogin();
    std::string password = m_passwordView->text();
    std::weak_ptr<JVSettingPasswordViewController> weak = sharedFromThis<JVSettingPasswordViewController>();
    auto success = [weak, wasSignedIn] {
        auto self = weak.lock();
        if (!self)
            return;
        if (wasSignedIn && !self->isRegisterType()) {
            self->stopLoadingWithButton(self->m_doneButton);
            self->logoutSuccess();
        } else if (self->isRegisterType()) {
            self->stopLoadingWithButton(self->m_doneButton);
            JVLoginModuleBiz::registerCompleted();
        } else {
            self->login();
        }
    };
    auto failure = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->failed(error, true);
    };
    if (isRegisterType())
        service()->registerWithUserName(m_account, std::nullopt, m_countryCode, m_authCode, password, success, failure);
    else if (m_type == 2)
        service()->resetPasswordByEmail(m_countryCode, m_account, password, m_authCode, success, failure);
    else
        service()->resetPasswordByPhone(m_countryCode, m_account, password, m_authCode, success, failure);
}

// The reset ended the session in the cloud and here; the change is
// reported only when nobody is signed in any more, else as a failure.
void JVSettingPasswordViewController::logoutSuccess()
{
    if (JarvoSmartUser::sharedInstance()->isLogin()) {
        m_passwordView->setErrorMessage(jv_localized("modify_password_session_kept"));
        return;
    }
    JVLoginModuleBiz::signOutCompleted();
    JXProgressUtils::showErrorWithAlertVC(jv_localized("modify_password_success"));
}

void JVSettingPasswordViewController::login()
{
    std::string password = m_passwordView->text();
    std::weak_ptr<JVSettingPasswordViewController> weak = sharedFromThis<JVSettingPasswordViewController>();
    auto success = [weak] {
        if (auto self = weak.lock()) {
            self->stopLoadingWithButton(self->m_doneButton);
            JVLoginModuleBiz::loginCompleted();
        }
    };
    auto failure = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->failed(error, false);
    };
    if (isEmailType())
        service()->loginByEmail(m_countryCode, m_account, password, success, failure);
    else
        service()->loginByPhone(m_countryCode, m_account, password, success, failure);
}
