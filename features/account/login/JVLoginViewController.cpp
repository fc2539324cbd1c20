/*
 * Runs the login page with account and password: it builds the form inside a scroll view, decides
 * when login may be tried, and hands the request to service(). Loading the view creates the scroll
 * container first, then picks the social entries, builds the views and ties them together with
 * constraints, each step relying on the one before. Typing in a field or tapping the agreement
 * leads back to one check that switches the login button and to clearing the old error. Request
 * callbacks hold the controller weakly; they end the loading state, then either complete the login
 * or show the error.
 */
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
#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"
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
#include "platform/uikit/scroll/UIScrollView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVLoginViewController);
JV_INSTANCE_VARIABLES(JVLoginViewController, m_passwordView, m_loginButton, m_authCodeButton, m_fgtPswButton,
    m_snsContentView, m_apView, m_scrollView, m_contentView)

namespace {

// Makes a label that acts as a link. User interaction is switched on because a UILabel ignores
// touches by default, and the tap recognizers added in initView would not fire. Unlimited lines
// let a long translation wrap within the width cap set in makeConstraint.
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

// A developer switch of the social row, on only in debug mode.
bool socialSwitchOn(const char* provider)
{
    bool on = false;
    // The block writes to the local through a reference, and the value is read as soon as the call
    // returns, so this counts on the block running inside the call. If it does not run, the switch
    // reads as off.
    JVDebugExecute::debugSettingKey(std::string("DEBUG_OPEN_SOCIAL_LOGIN - ") + provider, [&on] { on = true; });
    return on;
}

} // namespace

// The order of the checks is the order of the buttons from left to right. The last member is the
// type number that initView uses to choose a button and that handleSocialLogin passes to the
// service, so the three places must agree on it. An empty result means that no social row is
// built.
std::vector<JVLoginViewController::SocialEntry> JVLoginViewController::socialEntries()
{
    std::vector<SocialEntry> entries;
    auto config = JVCustomConfig::sharedInstance();
    if (!config || !config->needThirdLogin())
        return entries;
    if (JVLoginModuleBiz::isQQValid() || socialSwitchOn("DEBUG_OPEN_QQ_LOGIN"))
        entries.push_back({ jv_localized("jv_login_qq"), "JVLoginModule.bundle/login/jv_signup_qq", 2 });
    if (JVLoginModuleBiz::isWXVaild() || socialSwitchOn("DEBUG_OPEN_WX_LOGIN"))
        entries.push_back({ jv_localized("jv_login_wechat"), "JVLoginModule.bundle/login/jv_signup_weixin", 0 });
    if (JVLoginModuleBiz::isFBVaild() || socialSwitchOn("DEBUG_OPEN_FB_LOGIN"))
        entries.push_back({ jv_localized("jv_login_fb"), "JVLoginModule.bundle/login/jv_signup_facebook", 5 });
    if (JVLoginModuleBiz::isTWVaild() || socialSwitchOn("DEBUG_OPEN_TW_LOGIN"))
        entries.push_back({ jv_localized("jv_login_tw"), "JVLoginModule.bundle/login/jv_signup_twitter", 6 });
    // Apple has no debug switch: a provider, the entitlement and a non-enterprise app are needed
    // together. Title and image stay empty because initView gives type 9 its own titled button
    // instead of an icon.
    if (JVAppleAuthorizationProvider::current() && isSupportAppleLogin() && !config->isEnterpriseApp())
        entries.push_back({ "", "", 9 });
    return entries;
}

bool JVLoginViewController::isSupportAppleLogin()
{
    // Looks for the string "Default" in the app's Apple sign-in entitlement. Without a config the
    // value is empty and not an array, so the answer is false, as it is when the entitlement is
    // missing or holds some other kind of value.
    auto config = JVCustomConfig::sharedInstance();
    Value kinds = config ? config->getAppEntitlements()["com.apple.developer.applesignin"] : Value();
    if (!kinds.isArray())
        return false;
    for (std::size_t i = 0; i < kinds.count(); ++i)
        if (kinds[i].isString() && kinds[i].stringValue() == "Default")
            return true;
    return false;
}

void JVLoginViewController::viewDidLoad()
{
    // Before the base class, so that the title lands in the scrolled form.
    m_scrollView = std::make_shared<UIScrollView>();
    m_scrollView->setAccessibilityIdentifier("login_scroll");
    m_contentView = std::make_shared<UIView>();
    view()->addSubview(m_scrollView);
    m_scrollView->addSubview(m_contentView);
    JVLoginBaseController::viewDidLoad();
    setPageTitle(jv_localized("login"));
    auto config = JVCustomConfig::sharedInstance();
    // The register item is put in the bar only when the login guide page is hidden by the config.
    if (config && config->hideLoginGuidePage()) {
        auto item = JVNavigationBarItem::itemWithTitle(jv_localized("jv_login_register"));
        item->setTargetAction(sharedFromThis<JVLoginViewController>(), &JVLoginViewController::naviRightItemTapped);
        setJv_topBarRightItem(*this, item);
    }
    // The order matters: initView reads m_snsArray to decide whether the social row exists, and
    // makeConstraint needs the finished views and tests m_snsContentView to choose between two
    // layouts.
    initData();
    initView();
    makeConstraint();
}

void JVLoginViewController::viewDidAppearAtFirstTime(bool) {}

// The title goes into m_contentView so that it scrolls with the form, and so that the country row,
// a sibling there, can be constrained to its bottom edge.
void JVLoginViewController::initTitleLabel() { m_contentView->addSubview(titleLabel()); }

void JVLoginViewController::makeTitleLabelConstraint()
{
    titleLabel()->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(m_contentView).offset(24);
        make.left().equalTo(m_contentView).offset(24);
        // An upper bound rather than an equality: a short title keeps its natural width, a long
        // one stops 24 points before the right edge.
        make.right().lessThanOrEqualTo(m_contentView).offset(-24);
    });
}

void JVLoginViewController::viewDidLayoutSubviews()
{
    JVLoginBaseController::viewDidLayoutSubviews();
    // The content is as wide as the page and at least as high; higher when
    // the form needs more (a short screen), and then it scrolls.
    CGSize page = m_scrollView->bounds().size;
    // Before the scroll view has been given a size there is no width to fit the form to, so the
    // sizing waits for a later layout pass.
    if (page.width <= 0)
        return;
    // Asks the constraints for the height needed at this width. With a page of 320 x 500, a form
    // needing 560 becomes 320 x 560 and scrolls, while one needing 430 is stretched to 320 x 500,
    // which keeps the agreement at the bottom of the page.
    CGSize fitting = m_contentView->systemLayoutSizeFittingSize({ page.width, 0 });
    CGSize content { page.width, std::max(page.height, fitting.height) };
    // m_contentView is placed by frame, not by constraints. Comparing sizes first avoids setting
    // the frame and laying out again on passes where nothing has changed.
    if (m_contentView->frame().size != content) {
        m_contentView->setFrame({ 0, 0, content.width, content.height });
        m_scrollView->setContentSize(content);
        m_contentView->layoutIfNeeded();
    }
}

void JVLoginViewController::initData() { m_snsArray = socialEntries(); }

void JVLoginViewController::initView()
{
    // The closures below are stored in views that this controller owns. A strong reference in them
    // would form a cycle and keep the page alive after it is closed.
    std::weak_ptr<JVLoginViewController> weak = sharedFromThis<JVLoginViewController>();
    m_selectCountryView = JVSelectCountryView::make();
    m_selectCountryView->setAccessibilityIdentifier("login_country");
    showPresetCountry();

    m_accountView = JVLoginTextView::initWithNeedErrorLabel(false, false);
    m_accountView->setPlaceholder(jv_localized("account_not_empty"));
    m_accountView->setFieldIdentifier("login_account");
    // A non-zero type gives the keyboard a Next key, which here moves the focus on to the password
    // field.
    m_accountView->returnType(1, [weak](const std::string&) {
        if (auto self = weak.lock())
            self->m_passwordView->becomeFirstResponder();
        return false;
    });

    m_passwordView = JVLoginTextView::initWithNeedErrorLabel(true, true);
    m_passwordView->setPlaceholder(jv_localized("input_password"));
    m_passwordView->setFieldIdentifier("login_pw");
    // The Done key asks only for some text in this field, so the full check is repeated here.
    // Without it, Return could send a request with an unsuitable account or an unticked agreement
    // while the button is disabled.
    m_passwordView->returnType(0, [weak](const std::string&) {
        if (auto self = weak.lock(); self && self->checkLoginButtonEnable())
            self->handleLogin();
        return true;
    });
    // Shared by both fields. The raw text passed in is ignored, since the check reads the trimmed
    // text of the fields itself; an error from the last attempt goes away with the next edit.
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
    // The agreement starts ticked, so at first the button depends on the two fields alone;
    // unticking it disables login through the callback below.
    m_apView->setAgree(true);
    m_apView->agreeButtonTapped([weak] {
        if (auto self = weak.lock()) {
            self->checkLoginButtonEnable();
            self->clearErrorMessage();
        }
    });

    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>> { m_selectCountryView,
             m_accountView, m_passwordView, m_loginButton, m_authCodeButton, m_fgtPswButton })
        m_contentView->addSubview(v);
    // The row is laid out by hand with x as a running left edge, and its final value becomes the
    // width of the row. Without entries m_snsContentView stays null, which makeConstraint tests.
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
                // The button is 140 wide with 21 points on either side, which makes the step of
                // 182. As the only entry it covers 21 to 161 in a row 182 wide, so it looks
                // centred once the row is.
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
        // makeConstraint reads the width back from this frame, so it must be set before that runs.
        m_snsContentView->setFrame(CGRect::make(0, 0, x, 45));
        m_contentView->addSubview(m_snsContentView);
    }
    m_contentView->addSubview(m_apView);
    // The link to the code login is hidden but stays in the view tree with its tap handler and
    // constraints. The forgotten password link is constrained on its own and does not move because
    // of it.
    m_authCodeButton->setHidden(true);
    // Comes after the views are built: setting text in a field runs its change handler, which uses
    // the password field, the agreement and the login button.
    showPresetAccount();
}

void JVLoginViewController::makeConstraint()
{
    m_scrollView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(view()).offset(JV_NaviBarHeight());
        make.left().right().bottom().equalTo(view());
    });
    auto root = m_contentView;
    // Up to 568 points high the lower rows hang from the links instead of
    // only from the bottom, so the form grows and scrolls rather than
    // putting the agreement over the links.
    bool shortScreen = JV_ScreenHeight() <= 568;
    // Half of what remains after the two 24 point margins and a 30 point gap, so the links cannot
    // meet: a screen 375 wide gives (375 - 48 - 30) * 0.5 = 148.5 each.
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
        // With no social row, the agreement itself closes the chain from the title down to the
        // bottom edge on a short screen. That chain lets the fitting size in viewDidLayoutSubviews
        // include the lower rows.
        if (!m_snsContentView && shortScreen)
            make.top().equalTo(m_fgtPswButton->mas_bottom()).offset(40);
    });
    // The social row sits 10 points above the agreement. On a short screen it takes over the link
    // to the row above, so the chain runs through it: 40 points, the row of 45, 10 points, then
    // the agreement.
    if (m_snsContentView) {
        CGFloat width = m_snsContentView->frame().width();
        m_snsContentView->mas_makeConstraints([&](ConstraintMaker& make) {
            make.centerX().equalTo(root);
            make.height().equalTo(45);
            make.width().equalTo(width);
            make.bottom().equalTo(m_apView->mas_top()).offset(-10);
            if (shortScreen)
                make.top().equalTo(m_fgtPswButton->mas_bottom()).offset(40);
        });
    }
}

void JVLoginViewController::setAccount(const std::string& account)
{
    JVLoginAccountFormController::setAccount(account);
    // The account may be set before the view is loaded, when neither field exists yet. Afterwards
    // the account is known and the password is what remains to be typed, so the focus goes there.
    if (m_accountView)
        m_passwordView->becomeFirstResponder();
}

bool JVLoginViewController::checkLoginButtonEnable()
{
    // Sets the button and returns the same answer, so the Done key and the button follow one rule.
    // If only e-mail is supported, a phone number gives kind 0 and the button is disabled. When
    // none of the three settings applies, the kind of account is not checked. The password only
    // has to be non-empty, not of kind Password.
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
    // An empty or "0" code means that no usable country is chosen. The method leaves before the
    // loading state starts, so there is nothing to undo.
    if (code.empty() || code == "0") {
        JXProgressUtils::showError(jv_localized("jv_login_register_nostate"));
        return;
    }
    std::string name = jv_trimWithWhitespaceAndNewline(m_accountView->text());
    std::string password = m_passwordView->text();
    // Each outcome has to end this loading state: success does so in its closure, failure at the
    // top of loginFailure.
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
    // The request is chosen by the "@" alone, not by verifyContent: "joe@host" goes out as an
    // e-mail, text without the sign as a phone number.
    if (name.find('@') != std::string::npos)
        service()->loginByEmail(code, name, password, success, failure);
    else
        service()->loginByPhone(code, name, password, success, failure);
}

void JVLoginViewController::loginFailure(const NSError& error)
{
    stopLoadingWithButton(m_loginButton);
    long code = error.code();
    // An illegal number or address shakes the account field, but the message appears under the
    // password, since the account field was created without an error label.
    if (code == JVSDKErrorUserMobileIllegal || code == JVSDKErrorUserEmailIllegal) {
        m_accountView->shakeTextField();
        // A network error says nothing about the input, so it is shown as a passing notice and
        // both fields are left as they are. Other codes are treated as a rejected password.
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
    // Carries the chosen country and any typed account over to the next page. With country "CN"
    // and account "joe" the query is "?countryAbb=CN&account=joe"; with an empty field the account
    // part is left out. Both values are encoded because they become part of a query string.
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
    // Takes three callbacks: start, success and failure. The loading state is shown on the main
    // login button, whichever social button was tapped.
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
            // The failure callback may come without an error; then loading ends and no message is
            // shown.
            if (error)
                JXProgressUtils::showError(error->localizedDescription());
        });
}

void JVLoginViewController::jv_naviRightItemAction()
{
    // Registration opens from the callback given to the privacy agreement, not directly. Without a
    // privacy service nothing happens. The callback captures nothing, so it does not depend on
    // this page still being alive.
    if (auto privacy = JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>())
        privacy->presentPrivacyAgreementVC([] {
            if (auto routes = JVModule::routeService())
                routes->openRoute(JV_URL_LOGIN_REGISTERNEW, Value::dict());
        });
}
