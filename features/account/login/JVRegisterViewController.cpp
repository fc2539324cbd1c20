/*
 * Runs one registration form, from typing the account to asking for a code. Every text change and
 * every tap on the agreement re-evaluates whether the button may be used, and both the button and
 * the return key lead to the same request. Success pushes the code screen with the account and
 * country filled in; failure is sorted by error code into an offer to log in, a network notice or
 * a message on the account field. The page also passes country changes from its country row on to
 * its own delegate.
 */
#include "features/account/login/JVRegisterViewController.h"

#include "features/account/login/JVAgreementAndPrivacyView.h"
#include "features/account/login/JVAuthCodeViewController.h"
#include "features/account/login/JVLoginAlert.h"
#include "features/account/login/JVLoginButton.h"
#include "features/account/login/JVLoginModuleRequestBiz.h"
#include "features/account/login/JVLoginTextView.h"
#include "features/account/login/JVLoginViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVRegisterViewController);
JV_INSTANCE_VARIABLES(JVRegisterViewController, m_getAuthCodeButton, m_apView)

JVRegisterViewController::JVRegisterViewController(JVRegisterType type)
    : m_type(type)
{
}

// A value outside the enum falls through to an empty string, never null, so callers may
// dereference the result; viewDidLoad does so to decide whether to set a title.
const char* JVRegisterViewController::titleKey(JVRegisterType type)
{
    switch (type) {
    case JVRegisterTypeAll: return "login_register";
    case JVRegisterTypeEmail: return "login_register_by_email";
    case JVRegisterTypePhone: return "login_register_by_phone";
    }
    return "";
}

const char* JVRegisterViewController::placeholderKey(JVRegisterType type)
{
    switch (type) {
    case JVRegisterTypeAll: return "jv_phone_email";
    case JVRegisterTypeEmail: return "login_change_email";
    case JVRegisterTypePhone: return "login_change_phone";
    }
    return "";
}

void JVRegisterViewController::viewDidLoad()
{
    // The base has to load first, since the constraints below hang from its title label.
    JVLoginBaseController::viewDidLoad();
    if (*titleKey(m_type))
        setPageTitle(jv_localized(titleKey(m_type)));
    auto me = sharedFromThis<JVRegisterViewController>();
    // The handlers are kept by views this page owns, so they capture it weakly to avoid a cycle.
    std::weak_ptr<JVRegisterViewController> weak = me;
    m_selectCountryView = JVSelectCountryView::make();
    m_selectCountryView->setAccessibilityIdentifier("register_country");
    // The row reports to this page, which forwards to the delegate set from outside.
    m_selectCountryView->setDelegate(std::static_pointer_cast<JVSelectCountryDelegate>(me));
    m_selectCountryView->setShowCountryCode(m_showCountryCode);
    showPresetCountry();
    m_accountView = JVLoginTextView::initWithNeedErrorLabel(true, false);
    m_accountView->setFieldIdentifier("register_account");
    m_accountView->setPlaceholder(jv_localized(placeholderKey(m_type)));
    // The return key does not go through the button, so a disabled button would not stop it; the
    // check is repeated here before the request is sent.
    m_accountView->returnType(0, [weak](const std::string&) {
        if (auto self = weak.lock(); self && self->checkGetAuthCodeButtonEnable())
            self->handleGetAuthCode();
        return true;
    });
    m_accountView->textChanged([weak](const std::string&) {
        if (auto self = weak.lock())
            self->checkGetAuthCodeButtonEnable();
    });
    m_getAuthCodeButton = std::make_shared<JVLoginButton>();
    m_getAuthCodeButton->setAccessibilityIdentifier("register_verification");
    m_getAuthCodeButton->layer()->setCornerRadius(24);
    m_getAuthCodeButton->setTitle(jv_localized("login_getcode_button"));
    m_getAuthCodeButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->handleGetAuthCode();
    }, UIControlEventTouchUpInside);
    m_apView = JVAgreementAndPrivacyView::make();
    m_apView->setAccessibilityIdentifier("register_agree");
    // Ticked from the start, so at first the account alone decides whether the button can be used.
    m_apView->setAgree(true);
    // The agreement is half of the button's condition, so toggling it must re-evaluate the button;
    // it also removes an error left from an earlier attempt.
    m_apView->agreeButtonTapped([weak] {
        if (auto self = weak.lock()) {
            self->checkGetAuthCodeButtonEnable();
            self->clearErrorMessage();
        }
    });
    auto root = view();
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>> { m_selectCountryView,
             m_accountView, m_getAuthCodeButton, m_apView })
        root->addSubview(v);
    m_selectCountryView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(titleLabel()->mas_bottom()).offset(24);
    });
    m_accountView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(m_selectCountryView->mas_bottom()).offset(14);
    });
    m_getAuthCodeButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(m_accountView->mas_bottom()).offset(20);
        make.height().equalTo(48);
    });
    m_apView->mas_makeConstraints([&](ConstraintMaker& make) {
        // Leaves 24 points on each side, in line with the insets above: on a screen 375 points
        // wide the row may take up to 327.
        make.width().lessThanOrEqualTo(JV_ScreenWidth() - 48);
        make.centerX().equalTo(root);
        make.top().equalTo(m_getAuthCodeButton->mas_bottom()).offset(20);
    });
    // Filled in last, once the account field, the button and the agreement row all exist, since a
    // text change runs the check that reads all three.
    showPresetAccount();
}

// Updates the button and also returns the result, so the return key can use the same rule.
bool JVRegisterViewController::checkGetAuthCodeButtonEnable()
{
    long kind = m_accountView->verifyContent();
    bool phone = kind == JVLoginTextView::Phone;
    bool email = kind == JVLoginTextView::Email;
    // The page's kind picks which sort of account counts. On a phone page a valid e-mail yields
    // false; on a page for either kind both pass; an unknown kind accepts nothing.
    bool acceptable = m_type == JVRegisterTypeEmail ? email : m_type == JVRegisterTypePhone ? phone : m_type == JVRegisterTypeAll && (phone || email);
    bool enabled = acceptable && m_apView->agree();
    m_getAuthCodeButton->setEnabled(enabled);
    return enabled;
}

void JVRegisterViewController::clearErrorMessage()
{
    if (!m_accountView->errorMessage().empty())
        m_accountView->setErrorMessage("");
}

// Does not validate by itself: it relies on the button being disabled, or on the return key's
// check, to keep bad input out.
void JVRegisterViewController::handleGetAuthCode()
{
    endEditing();
    startLoadingWithButton(m_getAuthCodeButton);
    std::weak_ptr<JVRegisterViewController> weak = sharedFromThis<JVRegisterViewController>();
    service()->getAuthCodeWithUserName(account(), std::nullopt, countryCode(), kCodeKindRegister,
        [weak] {
            // If the page is gone when the reply comes, no code screen is pushed.
            if (auto self = weak.lock()) {
                self->stopLoadingWithButton(self->m_getAuthCodeButton);
                self->gotoAuthCodeVC();
            }
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->getAuthCodeFailure(error);
        });
}

void JVRegisterViewController::getAuthCodeFailure(const NSError& error)
{
    // Done before sorting the error, so the page is usable again whichever branch follows.
    stopLoadingWithButton(m_getAuthCodeButton);
    if (error.code() == JVSDKErrorIsExists) {
        gotoLoginVC();
    } else if (error.code() == JVSDKErrorNetwork) {
        // A network failure says nothing about the account, so the field is neither shaken nor
        // marked.
        JXProgressUtils::showError(error);
    } else {
        m_accountView->shakeTextField();
        m_accountView->setErrorMessage(error.localizedDescription());
    }
}

// The account's form decides the screen's type, not the page's kind, because a page for either
// kind has to tell them apart here.
void JVRegisterViewController::gotoAuthCodeVC()
{
    auto screen = std::make_shared<JVAuthCodeViewController>();
    screen->setRegisterRegion(m_registerRegion);
    screen->setAccount(account());
    screen->setCountryCode(countryCode());
    bool email = m_accountView->verifyContent() == JVLoginTextView::Email;
    screen->setType(email ? JVAuthCodeTypeEmailRegister : JVAuthCodeTypePhoneRegister);
    // Pushes from the page on top of the stack; when that has no navigation controller, the screen
    // is dropped.
    auto top = JV_TopViewController();
    if (auto nav = top ? top->navigationController() : nullptr)
        nav->pushViewController(screen, true);
}

void JVRegisterViewController::gotoLoginVC()
{
    // The alert can outlive this page; confirming then does nothing.
    std::weak_ptr<JVRegisterViewController> weak = sharedFromThis<JVRegisterViewController>();
    JVLoginAlert::show(jv_localized("login_error_gotologin"), "",
        { { jv_localized("action_cancel"), "gotologin_cancel", nullptr },
            { jv_localized("jv_alert_confirm"), "gotologin_confirm", [weak] {
                 auto self = weak.lock();
                 if (!self)
                     return;
                 auto login = std::make_shared<JVLoginViewController>();
                 login->setCountryAbb(self->countryAbb());
                 login->setAccount(self->account());
                 // The page may be a child of the container on top of the stack.
                 auto top = JV_TopViewController();
                 auto nav = top ? top->navigationController() : nullptr;
                 if (!nav)
                     return;
                 // Edits a copy of the stack and sets it back in one go. With home and
                 // registration on it, the result is home and login, so going back leads to home
                 // and not to registration. The empty check is needed because pop_back on an empty
                 // vector is undefined.
                 auto stack = nav->viewControllers();
                 if (!stack.empty())
                     stack.pop_back();
                 stack.push_back(login);
                 nav->setViewControllers(stack, false);
             } } });
}

// The delegate is held weakly, so once it is gone the change is quietly dropped. The country row
// sends this call and the next one together for a single change, and each is forwarded on its own.
void JVRegisterViewController::countryAbbDidChanged(const std::string& abb)
{
    if (auto d = m_delegate.lock())
        d->countryAbbDidChanged(abb);
}

void JVRegisterViewController::countryAbbDidChanged_countryCode(const std::string& abb, const std::string& code)
{
    if (auto d = m_delegate.lock())
        d->countryAbbDidChanged_countryCode(abb, code);
}
