#include "features/account/login/JVLoginViewController.h"

#include "features/account/login/JVAgreementAndPrivacyView.h"
#include "features/account/login/JVAppleAuthorizationProvider.h"
#include "features/account/login/JVLoginButton.h"
#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginModuleRequestBiz.h"
#include "features/account/login/JVLoginModuleUIConfigBiz.h"
#include "features/account/login/JVLoginRoutes.h"
#include "features/account/login/JVLoginTextView.h"
#include "features/account/login/JVSocialButton.h"
#include "features/account/login/JVSelectCountryView.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/services/JVPrivacyAndServiceModuleProtocol.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVLoginViewController);
JV_INSTANCE_VARIABLES(JVLoginViewController, m_passwordView, m_loginButton, m_authCodeButton, m_fgtPswButton, m_snsContentView, m_apView)

namespace {

std::shared_ptr<UILabel> linkLabel(const std::string& text, const char* identifier, NSTextAlignment alignment)
{
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(13));
    label->setTextColor(JV_HexColor(0x2374CC));
    label->setText(text);
    label->setNumberOfLines(0);
    label->setTextAlignment(alignment);
    label->setAccessibilityIdentifier(identifier);
    label->setUserInteractionEnabled(true);
    return label;
}

} // namespace

std::vector<JVLoginViewController::SocialEntry> JVLoginViewController::socialEntries()
{
    std::vector<SocialEntry> entries;
    auto config = JVCustomConfig::sharedInstance();
    if (!config || !config->needThirdLogin())
        return entries;
    if (JVLoginModuleBiz::isQQValid())
        entries.push_back({ jv_localized("jv_login_qq"), "JVLoginModule.bundle/login/jv_signup_qq", 2 });
    if (JVLoginModuleBiz::isWXVaild())
        entries.push_back({ jv_localized("jv_login_wechat"), "JVLoginModule.bundle/login/jv_signup_weixin", 0 });
    if (JVLoginModuleBiz::isFBVaild())
        entries.push_back({ jv_localized("jv_login_fb"), "JVLoginModule.bundle/login/jv_signup_facebook", 5 });
    if (JVLoginModuleBiz::isTWVaild())
        entries.push_back({ jv_localized("jv_login_tw"), "JVLoginModule.bundle/login/jv_signup_twitter", 6 });
    if (JVAppleAuthorizationProvider::current() && !config->isEnterpriseApp())
        entries.push_back({ "", "", 9 });
    return entries;
}

void JVLoginViewController::viewDidLoad()
{
    JVLoginBaseController::viewDidLoad();
    setPageTitle(jv_localized("login"));
    auto config = JVCustomConfig::sharedInstance();
    if (config && config->hideLoginGuidePage()) {
        auto item = JVNavigationBarItem::itemWithTitle(jv_localized("jv_login_register"));
        item->setTargetAction(sharedFromThis<JVLoginViewController>(), &JVLoginViewController::naviRightItemTapped);
        setJv_topBarRightItem(*this, item);
    }
    initData();
    initView();
    makeConstraint();
}

void JVLoginViewController::viewDidAppearAtFirstTime(bool) {}

void JVLoginViewController::initData() { m_snsArray = socialEntries(); }

void JVLoginViewController::initView()
{
    std::weak_ptr<JVLoginViewController> weak = sharedFromThis<JVLoginViewController>();
    m_selectCountryView = JVSelectCountryView::make();
    m_selectCountryView->setAccessibilityIdentifier("login_country");
    showPresetCountry();

    m_accountView = JVLoginTextView::initWithNeedErrorLabel(false, false);
    m_accountView->setPlaceholder(jv_localized("account_not_empty"));
    m_accountView->setFieldIdentifier("login_account");
    m_accountView->returnType(1, [weak](const std::string&) {
        if (auto self = weak.lock())
            self->m_passwordView->becomeFirstResponder();
        return false;
    });

    m_passwordView = JVLoginTextView::initWithNeedErrorLabel(true, true);
    m_passwordView->setPlaceholder(jv_localized("input_password"));
    m_passwordView->setFieldIdentifier("login_pw");
    m_passwordView->returnType(0, [weak](const std::string&) {
        if (auto self = weak.lock(); self && self->checkLoginButtonEnable())
            self->handleLogin();
        return true;
    });
    auto changed = [weak](const std::string&) {
        if (auto self = weak.lock()) {
            self->checkLoginButtonEnable();
            self->clearErrorMessage();
        }
    };
    m_accountView->textChanged(changed);
    m_passwordView->textChanged(changed);

    m_loginButton = std::make_shared<JVLoginButton>();
    m_loginButton->layer()->setCornerRadius(24);
    m_loginButton->setAccessibilityIdentifier("login_login");
    m_loginButton->setTitle(jv_localized("login_login_button"));
    m_loginButton->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->handleLogin();
    }, UIControlEventTouchUpInside);

    m_authCodeButton = linkLabel(jv_localized("jv_login_sms"), "login_verification", NSTextAlignment::Left);
    m_authCodeButton->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->handleLoginWithAuthCode();
    }));
    m_fgtPswButton = linkLabel(jv_localized("login_forget"), "login_forget", NSTextAlignment::Right);
    m_fgtPswButton->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->handleForgetPassword();
    }));

    m_apView = JVAgreementAndPrivacyView::make();
    m_apView->setAgree(true);
    m_apView->agreeButtonTapped([weak] {
        if (auto self = weak.lock()) {
            self->checkLoginButtonEnable();
            self->clearErrorMessage();
        }
    });

    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>> { m_selectCountryView,
             m_accountView, m_passwordView, m_loginButton, m_authCodeButton, m_fgtPswButton })
        view()->addSubview(v);
    if (!m_snsArray.empty()) {
        m_snsContentView = std::make_shared<UIView>();
        double x = 0;
        for (const auto& entry : m_snsArray) {
            unsigned type = entry.type;
            if (type == 9) {
                auto button = UIButton::buttonWithType(UIButtonType::Custom);
                button->setTitle(jv_localized("jv_login_apple"), UIControlStateNormal);
                button->setAccessibilityIdentifier("login_apple");
                button->layer()->setBorderWidth(1);
                button->layer()->setCornerRadius(22);
                button->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
                button->setFrame(CGRect::make(x + 21, 0, 140, 45));
                x += 182;
                button->addTarget([weak, type](UIControl&) {
                    if (auto self = weak.lock())
                        self->handleSocialLogin(type);
                }, UIControlEventTouchUpInside);
                m_snsContentView->addSubview(button);
                continue;
            }
            auto button = std::make_shared<JVSocialButton>(UIImage::imageNamed(entry.image), type);
            if (type == 2)
                button->setAccessibilityIdentifier("login_QQ");
            if (type == 0)
                button->setAccessibilityIdentifier("login_weixin");
            if (type == 5)
                button->setAccessibilityIdentifier("login_facebook");
            if (type == 6)
                button->setAccessibilityIdentifier("login_twitter");
            button->setFrame(CGRect::make(x, 0, JVSocialButton::kIcon + 2 * JVSocialButton::kSide, JVSocialButton::kIcon));
            x += JVSocialButton::kIcon + 2 * JVSocialButton::kSide;
            button->addTarget([weak, type] {
                if (auto self = weak.lock())
                    self->handleSocialLogin(type);
            });
            m_snsContentView->addSubview(button);
        }
        m_snsContentView->setFrame(CGRect::make(0, 0, x, 45));
        view()->addSubview(m_snsContentView);
    }
    view()->addSubview(m_apView);
    m_authCodeButton->setHidden(true);
    showPresetAccount();
}

void JVLoginViewController::makeConstraint()
{
    auto root = view();
    double linkWidth = (JV_ScreenWidth() - 48 - 30) * 0.5;
    m_selectCountryView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(titleLabel()->mas_bottom()).offset(24);
    });
    m_accountView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_selectCountryView->mas_bottom()).offset(14);
        make.left().right().equalTo(root).inset(24);
    });
    m_passwordView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_accountView->mas_bottom()).offset(14);
        make.left().right().equalTo(root).inset(24);
    });
    m_loginButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(root).inset(24);
        make.top().equalTo(m_passwordView->mas_bottom()).offset(12);
        make.height().equalTo(48);
    });
    m_authCodeButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_loginButton->mas_bottom()).offset(20);
        make.left().equalTo(root).offset(24);
        make.width().lessThanOrEqualTo(linkWidth);
    });
    m_fgtPswButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(root).offset(-24);
        make.top().equalTo(m_loginButton->mas_bottom()).offset(20);
        make.width().lessThanOrEqualTo(linkWidth);
    });
    double bottom = JV_IsNotchScreen() ? -44 : -10;
    m_apView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.width().lessThanOrEqualTo(JV_ScreenWidth() - 48);
        make.centerX().equalTo(root);
        make.bottom().equalTo(root).offset(bottom);
    });
    if (m_snsContentView) {
        CGFloat width = m_snsContentView->frame().width();
        m_snsContentView->mas_makeConstraints([&](ConstraintMaker& make) {
            make.centerX().equalTo(root);
            make.height().equalTo(45);
            make.width().equalTo(width);
            make.bottom().equalTo(m_apView->mas_top()).offset(-10);
        });
    }
}

void JVLoginViewController::setAccount(const std::string& account)
{
    JVLoginAccountFormController::setAccount(account);
    if (m_accountView)
        m_passwordView->becomeFirstResponder();
}

bool JVLoginViewController::checkLoginButtonEnable()
{
    long kind = m_accountView->verifyContent();
    bool accountOk = true;
    if (JVLoginModuleUIConfigBiz::onlySupportPhone() && kind != JVLoginTextView::Phone)
        accountOk = false;
    else if (JVLoginModuleUIConfigBiz::onlySupportEmail() && kind != JVLoginTextView::Email)
        accountOk = false;
    else if (JVLoginModuleUIConfigBiz::supportAllLoginType() && kind != JVLoginTextView::Phone && kind != JVLoginTextView::Email)
        accountOk = false;
    bool enabled = accountOk && !m_passwordView->text().empty() && m_apView->agree();
    m_loginButton->setEnabled(enabled);
    return enabled;
}

void JVLoginViewController::clearErrorMessage()
{
    if (!m_passwordView->errorMessage().empty())
        m_passwordView->setErrorMessage("");
}

void JVLoginViewController::handleLogin()
{
    endEditing();
    std::string code = countryCode();
    if (code.empty() || code == "0") {
        JXProgressUtils::showError(jv_localized("jv_login_register_nostate"));
        return;
    }
    std::string name = jv_trimWithWhitespaceAndNewline(m_accountView->text());
    std::string password = m_passwordView->text();
    startLoadingWithButton(m_loginButton);
    std::weak_ptr<JVLoginViewController> weak = sharedFromThis<JVLoginViewController>();
    auto success = [weak] {
        if (auto self = weak.lock()) {
            self->stopLoadingWithButton(self->m_loginButton);
            JVLoginModuleBiz::loginCompleted();
        }
    };
    auto failure = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->loginFailure(error);
    };
    if (name.find('@') != std::string::npos)
        service()->loginByEmail(code, name, password, success, failure);
    else
        service()->loginByPhone(code, name, password, success, failure);
}

void JVLoginViewController::loginFailure(const NSError& error)
{
    stopLoadingWithButton(m_loginButton);
    long code = error.code();
    if (code == JVSDKErrorUserMobileIllegal || code == JVSDKErrorUserEmailIllegal) {
        m_accountView->shakeTextField();
        m_passwordView->setErrorMessage(error.localizedDescription());
    } else if (code == JVSDKErrorNetwork) {
        JXProgressUtils::showError(error);
    } else {
        m_passwordView->shakeTextField();
        m_passwordView->setErrorMessage(error.localizedDescription());
    }
}

void JVLoginViewController::openLinkRoute(const char* host)
{
    std::string route = std::string(host) + "?countryAbb=" + jv_urlEncode(countryAbb());
    std::string name = m_accountView->text();
    if (!name.empty())
        route += "&account=" + jv_urlEncode(name);
    if (auto routes = JVModule::routeService())
        routes->openRoute(route, Value::dict());
}

void JVLoginViewController::handleLoginWithAuthCode() { openLinkRoute(JV_URL_LOGIN_JV_AUTH_CODE_LOGIN); }
void JVLoginViewController::handleForgetPassword() { openLinkRoute(JV_URL_LOGIN_JV_FORGET_PASSWORD); }

void JVLoginViewController::handleSocialLogin(unsigned type)
{
    std::weak_ptr<JVLoginViewController> weak = sharedFromThis<JVLoginViewController>();
    service()->loginWithSocialType(type,
        [weak] {
            if (auto self = weak.lock())
                self->startLoadingWithButton(self->m_loginButton);
        },
        [weak] {
            if (auto self = weak.lock()) {
                self->stopLoadingWithButton(self->m_loginButton);
                JVLoginModuleBiz::loginCompleted();
            }
        },
        [weak](const std::optional<NSError>& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->stopLoadingWithButton(self->m_loginButton);
            if (error)
                JXProgressUtils::showError(error->localizedDescription());
        });
}

void JVLoginViewController::jv_naviRightItemAction()
{
    if (auto privacy = JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>())
        privacy->presentPrivacyAgreementVC([] {
            if (auto routes = JVModule::routeService())
                routes->openRoute(JV_URL_LOGIN_REGISTERNEW, Value::dict());
        });
}
