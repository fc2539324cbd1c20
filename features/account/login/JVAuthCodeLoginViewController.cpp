#include "features/account/login/JVAuthCodeLoginViewController.h"

#include "features/account/login/JVAuthCodeViewController.h"
#include "features/account/login/JVLoginAlert.h"
#include "features/account/login/JVLoginButton.h"
#include "features/account/login/JVLoginModuleRequestBiz.h"
#include "features/account/login/JVLoginModuleUIConfigBiz.h"
#include "features/account/login/JVLoginRoutes.h"
#include "features/account/login/JVLoginTextView.h"
#include "features/account/login/JVSelectCountryView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVAuthCodeLoginViewController);
JV_INSTANCE_VARIABLES(JVAuthCodeLoginViewController, m_getAuthCodeButton)

JVAuthCodeLoginViewController::JVAuthCodeLoginViewController(JVAuthCodeLoginType type)
    : m_type(type)
{
}

void JVAuthCodeLoginViewController::viewDidLoad()
{
    JVLoginBaseController::viewDidLoad();
    if (m_type == JVAuthCodeLoginTypeLogin)
        setPageTitle(jv_localized("jv_login_sms"));
    std::weak_ptr<JVAuthCodeLoginViewController> weak = sharedFromThis<JVAuthCodeLoginViewController>();
    m_selectCountryView = JVSelectCountryView::make();
    showPresetCountry();
    m_accountView = JVLoginTextView::initWithNeedErrorLabel(true, false);
    m_accountView->setFieldIdentifier("auth_account");
    if (m_type == JVAuthCodeLoginTypeBindPhone)
        m_accountView->setPlaceholder(jv_localized("input_telephone_number"));
    else if (JVLoginModuleUIConfigBiz::onlySupportPhone())
        m_accountView->setPlaceholder(jv_localized("login_phone"));
    else if (JVLoginModuleUIConfigBiz::onlySupportEmail())
        m_accountView->setPlaceholder(jv_localized("login_email"));
    else
        m_accountView->setPlaceholder(jv_localized("jv_phone_email"));
    m_accountView->returnType(0, [weak](const std::string&) {
        if (auto self = weak.lock(); self && self->checkGetAuthCodeButtonEnable())
            self->handleGetAuthCode();
        return true;
    });
    m_accountView->textChanged([weak](const std::string&) {
        if (auto self = weak.lock()) {
            self->checkGetAuthCodeButtonEnable();
            self->m_accountView->setErrorMessage("");
        }
    });
    m_getAuthCodeButton = std::make_shared<JVLoginButton>();
    m_getAuthCodeButton->setAccessibilityIdentifier("login_btn_get_code");
    m_getAuthCodeButton->setTitle(jv_localized("login_getcode_button"));
    m_getAuthCodeButton->layer()->setCornerRadius(24);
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
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(m_selectCountryView->mas_bottom()).offset(14);
    });
    m_getAuthCodeButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(m_accountView->mas_bottom()).offset(20);
        make.height().equalTo(48);
    });
    showPresetAccount();
}

void JVAuthCodeLoginViewController::viewDidAppearAtFirstTime(bool) { m_accountView->becomeFirstResponder(); }

bool JVAuthCodeLoginViewController::checkGetAuthCodeButtonEnable()
{
    long kind = m_accountView->verifyContent();
    bool phone = kind == JVLoginTextView::Phone;
    bool email = kind == JVLoginTextView::Email;
    bool enabled = false;
    if (m_type == JVAuthCodeLoginTypeBindPhone)
        enabled = phone;
    else if (m_type == JVAuthCodeLoginTypeLogin) {
        long kinds = JVLoginModuleUIConfigBiz::loginAndRegisterType();
        enabled = kinds == 0 ? phone : kinds == 1 ? email : kinds == 2 ? (phone || email) : true;
    }
    m_getAuthCodeButton->setEnabled(enabled);
    return enabled;
}

void JVAuthCodeLoginViewController::handleGetAuthCode()
{
    endEditing();
    startLoadingWithButton(m_getAuthCodeButton);
    std::weak_ptr<JVAuthCodeLoginViewController> weak = sharedFromThis<JVAuthCodeLoginViewController>();
    auto success = [weak] {
        if (auto self = weak.lock()) {
            self->stopLoadingWithButton(self->m_getAuthCodeButton);
            self->gotoAuthCode();
        }
    };
    auto failure = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->getAuthCodeFailure(error);
    };
    if (m_type == JVAuthCodeLoginTypeBindPhone)
        service()->sendBindVerifyCode(countryCode(), account(), success, failure);
    else
        service()->getAuthCodeWithUserName(account(), std::nullopt, countryCode(), kCodeKindLogin, success, failure);
}

void JVAuthCodeLoginViewController::getAuthCodeFailure(const NSError& error)
{
    stopLoadingWithButton(m_getAuthCodeButton);
    if (error.code() == JVSDKErrorNotExists) {
        gotoRegister();
    } else if (error.code() == JVSDKErrorNetwork) {
        JXProgressUtils::showError(error);
    } else {
        m_accountView->setErrorMessage(error.localizedDescription());
        m_accountView->shakeTextField();
    }
}

void JVAuthCodeLoginViewController::gotoAuthCode()
{
    auto screen = std::make_shared<JVAuthCodeViewController>();
    bool email = m_accountView->verifyContent() == JVLoginTextView::Email;
    screen->setType(email ? JVAuthCodeTypeEmailLogin
                          : m_type == JVAuthCodeLoginTypeBindPhone ? JVAuthCodeTypeBindPhone : JVAuthCodeTypePhoneLogin);
    screen->setCountryCode(countryCode());
    screen->setAccount(account());
    if (auto nav = navigationController())
        nav->pushViewController(screen, true);
}

void JVAuthCodeLoginViewController::gotoRegister()
{
    std::string abb = countryAbb();
    std::string name = account();
    JVLoginAlert::show(jv_localized("login_error_gotoreg"), "",
        { { jv_localized("action_cancel"), "gotoreg_cancel", nullptr },
            { jv_localized("jv_alert_confirm"), "gotoreg_confirm", [abb, name] {
                 if (auto routes = JVModule::routeService())
                     routes->openRoute(JV_URL_LOGIN_REGISTERNEW,
                         Value::dict({ { "countryAbb", abb }, { "account", name }, { "resetVC", 2 } }));
             } } });
}
