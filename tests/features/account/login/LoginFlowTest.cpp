// The login flows end to end: the screens driven like a person would,
// against the local cloud, with the codes read from its outbox.

#include "tests/features/account/login/LoginFlowFixture.h"

#include "features/account/login/JVAuthCodeView.h"
#include "features/account/login/JVAuthCodeViewController.h"
#include "features/account/login/JVAgreementAndPrivacyView.h"
#include "features/account/login/JVAuthCodeLoginViewController.h"
#include "features/account/login/JVForeignRegisterViewController.h"
#include "features/account/login/JVLoginButton.h"
#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginProtocol.h"
#include "features/account/login/JVLoginSelectRegionViewController.h"
#include "features/account/login/JVQRLoginViewController.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/base/api/JarvoApi.h"
#include "uikit/core/alert/JVAlertView.h"
#include "features/account/login/JVGuideViewController.h"
#include "features/account/login/JVLoginNotifications.h"
#include "features/account/login/JVLoginTextView.h"
#include "features/account/login/JVLoginViewController.h"
#include "features/account/login/JVSettingPasswordViewController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "uikit/core/JXProgressUtils.h"
#include "tests/support/ScopedLanguage.h"

namespace {

class LoginFlow : public LoginFlowFixture {
protected:
    // From the guide to the login screen, then the account and password.
    void logInOnScreen(const std::string& name, const std::string& password)
    {
        ASSERT_TRUE(topAs<JVGuideViewController>());
        ASSERT_TRUE(tap("start_login"));
        ASSERT_TRUE(topAs<JVLoginViewController>());
        ASSERT_TRUE(type("login_account", name));
        ASSERT_TRUE(type("login_pw", password));
        ASSERT_TRUE(tap("login_login"));
    }
    // Types the code the cloud sent to `name` into the code screen.
    void enterSentCode(const std::string& name)
    {
        ASSERT_TRUE(waitFor([&] { return topAs<JVAuthCodeViewController>() != nullptr; }));
        // The change-password road sends its code while the screen opens.
        ASSERT_TRUE(waitFor([&] { return cloud->verificationCodes().lastSentTo(name).has_value(); }));
        settle();
        auto code = topAs<JVAuthCodeViewController>()->authCodeView();
        ASSERT_TRUE(code->codeTextField()->becomeFirstResponder());
        ASSERT_TRUE(UITestDriver::typeText(sentCode(name)));
        settle(0.3);
    }
};

} // namespace

TEST_F(LoginFlow, SignedOutStartsOnTheGuideAndLogsInByEMailOrPhone)
{
    struct Case {
        const char* name;
        const char* typed;
    } cases[] = { { "e-mail with spaces around it", "  ann@example.com " }, { "phone number", "15112345678" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationCount logins(JVUserDidLoginSuccessNotification);
        logInOnScreen(c.typed, kPassword);
        ASSERT_TRUE(waitFor([&] { return isHome(); }));
        EXPECT_TRUE(user->isLogin());
        EXPECT_EQ(logins.count(), 1);
        EXPECT_FALSE(coverShown());

        // Signing out through the route lands on the guide again.
        ASSERT_TRUE(openRoute("jv_signout"));
        ASSERT_TRUE(waitFor([&] { return topAs<JVGuideViewController>() != nullptr; }));
        EXPECT_FALSE(user->isLogin());
    }
}

TEST_F(LoginFlow, AWrongPasswordShowsTheCloudsTextUnderThePassword)
{
    logInOnScreen(kEmail, "wrong-pass1");
    auto screen = topAs<JVLoginViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return !screen->passwordView()->errorMessage().empty(); }));
    EXPECT_FALSE(user->isLogin());
    EXPECT_FALSE(coverShown());
    // Typing again clears the error.
    ASSERT_TRUE(type("login_pw", "x"));
    EXPECT_EQ(screen->passwordView()->errorMessage(), "");
}

TEST_F(LoginFlow, AWrongPasswordIsToldInTheAppsLanguage)
{
    struct Case {
        const char* language;
        const char* message;
    } cases[] = {
        { "zh-Hans-CN", "账号或密码错误" },
        { "en-US", "the account or password is wrong" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        testsupport::ScopedLanguage language(c.language);
        reloadRoot();
        settle();
        logInOnScreen(kEmail, "wrong-pass1");
        auto screen = topAs<JVLoginViewController>();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(waitFor([&] { return !screen->passwordView()->errorMessage().empty(); }));
        EXPECT_EQ(screen->passwordView()->errorMessage(), c.message);
        EXPECT_FALSE(user->isLogin());
    }
}

TEST_F(LoginFlow, CodeLoginWithTheCodeTheCloudSent)
{
    ASSERT_TRUE(openRoute("jv_auth_code_login", Value::dict({ { "account", kMobile }, { "countryAbb", "DE" } })));
    ASSERT_TRUE(tap("login_btn_get_code"));
    enterSentCode(kMobile);
    ASSERT_TRUE(waitFor([&] { return isHome(); }));
    EXPECT_TRUE(user->isLogin());
}

TEST_F(LoginFlow, ACodeLoginForAnUnknownAccountOffersRegistrationInPlaceOfTheTwoScreens)
{
    ASSERT_TRUE(openRoute("jv_auth_code_login", Value::dict({ { "account", "15199999999" }, { "countryAbb", "DE" } })));
    ASSERT_TRUE(tap("login_btn_get_code"));
    ASSERT_TRUE(waitFor([&] { return visible("gotoreg_confirm"); }));
    ASSERT_TRUE(tap("gotoreg_confirm"));
    // The alert goes away first; the screens change after it.
    ASSERT_TRUE(waitFor([&] { return topAs<JVForeignRegisterViewController>() != nullptr; }));
    auto nav = top()->navigationController();
    ASSERT_TRUE(nav);
    // The guide and the code login give way to the registration screen.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    auto registration = topAs<JVForeignRegisterViewController>();
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->registerVC()->account(), "15199999999");
}

TEST_F(LoginFlow, RegistrationWithTheCodeTheCloudSentThenAPassword)
{
    NotificationCount registered(JVUserDidRegisterSuccessNotification);
    NotificationCount logins(JVUserDidLoginSuccessNotification);
    ASSERT_TRUE(tap("start_register"));
    ASSERT_TRUE(tap("privacy_agree"));
    auto registration = topAs<JVForeignRegisterViewController>();
    ASSERT_TRUE(registration);
    ASSERT_TRUE(type("register_account", "new@kalvor.test"));
    ASSERT_TRUE(tap("register_verification"));
    enterSentCode("new@kalvor.test");
    ASSERT_TRUE(waitFor([&] { return topAs<JVSettingPasswordViewController>() != nullptr; }));
    auto setting = topAs<JVSettingPasswordViewController>();
    EXPECT_EQ(setting->registerRegion(), registration->registerRegion());
    ASSERT_TRUE(type("setpw_pw", "short"));
    EXPECT_FALSE(setting->doneButton()->isEnabled());
    EXPECT_FALSE(setting->passwordView()->errorMessage().empty()) << "the rule stays until the password passes";
    ASSERT_TRUE(type("setpw_pw", "77"));
    ASSERT_TRUE(setting->doneButton()->isEnabled());
    ASSERT_TRUE(tap("setpw_complete"));
    ASSERT_TRUE(waitFor([&] { return isHome(); }));
    EXPECT_EQ(registered.count(), 1);
    EXPECT_EQ(logins.count(), 1);
    EXPECT_TRUE(cloud->store().accountByName("49", "new@kalvor.test"));
}

TEST_F(LoginFlow, RegisteringATakenAccountOffersLoginWithTheSameAccount)
{
    ASSERT_TRUE(openRoute("registernew", Value::dict({ { "countryAbb", "DE" } })));
    ASSERT_TRUE(type("register_account", kEmail));
    ASSERT_TRUE(tap("register_verification"));
    ASSERT_TRUE(waitFor([&] { return visible("gotologin_confirm"); }));
    ASSERT_TRUE(tap("gotologin_confirm"));
    ASSERT_TRUE(waitFor([&] { return topAs<JVLoginViewController>() != nullptr; }));
    auto login = topAs<JVLoginViewController>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->account(), kEmail);
    EXPECT_EQ(login->countryAbb(), "DE");
}

TEST_F(LoginFlow, AForgottenPasswordIsResetAndTheNewOneLogsIn)
{
    ASSERT_TRUE(openRoute("jv_forget_password", Value::dict({ { "countryAbb", "DE" }, { "account", kEmail } })));
    ASSERT_TRUE(tap("fgt_getcode"));
    enterSentCode(kEmail);
    ASSERT_TRUE(waitFor([&] { return topAs<JVSettingPasswordViewController>() != nullptr; }));
    ASSERT_TRUE(type("setpw_pw", "Fresh-pass42"));
    ASSERT_TRUE(tap("setpw_complete"));
    ASSERT_TRUE(waitFor([&] { return isHome(); }));

    // The old password no longer works, the new one does.
    ASSERT_TRUE(run([&](Done d, Failure f) { user->loginOut(d, f); }).succeeded);
    EXPECT_FALSE(run([&](Done d, Failure f) { user->loginByEmail(kCountry, kEmail, kPassword, d, f); }).succeeded);
    EXPECT_TRUE(run([&](Done d, Failure f) { user->loginByEmail(kCountry, kEmail, "Fresh-pass42", d, f); }).succeeded);
}

TEST_F(LoginFlow, APasswordChangeEndsTheSessionBeforeItSaysSo)
{
    signInDirectly();
    ASSERT_TRUE(isHome());
    ASSERT_TRUE(openRoute("modifyPassword"));
    ASSERT_TRUE(tap("fgt_getcode"));
    enterSentCode(kEmail);
    ASSERT_TRUE(waitFor([&] { return topAs<JVSettingPasswordViewController>() != nullptr; }));
    ASSERT_TRUE(type("setpw_pw", "Changed-pass7"));
    ASSERT_TRUE(tap("setpw_complete"));
    ASSERT_TRUE(waitFor([&] { return topAs<JVGuideViewController>() != nullptr; }));
    EXPECT_FALSE(user->isLogin());
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "Password changed. Please log in again.");
    EXPECT_TRUE(run([&](Done d, Failure f) { user->loginByEmail(kCountry, kEmail, "Changed-pass7", d, f); }).succeeded);
}

TEST_F(LoginFlow, AMobileNumberIsBoundWithTheCodeSentToIt)
{
    signInDirectly();
    NotificationCount bound(JVLoginMobildBindSuccess);
    ASSERT_TRUE(openRoute("jv_mobile_bind"));
    ASSERT_TRUE(type("auth_account", "new@kalvor.test"));
    EXPECT_FALSE(topAs<JVAuthCodeLoginViewController>()->getAuthCodeButton()->isEnabled()) << "an e-mail never binds";
    ASSERT_TRUE(type("auth_account", ""));
    topAs<JVAuthCodeLoginViewController>()->accountView()->setText("15187654321");
    settle();
    ASSERT_TRUE(tap("login_btn_get_code"));
    enterSentCode("15187654321");
    ASSERT_TRUE(waitFor([&] { return bound.count() == 1; }));
    settle();
    EXPECT_TRUE(isHome()) << "the two binding screens close";
    auto stored = cloud->store().account(account.uid);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->mobile, "15187654321");
}

TEST_F(LoginFlow, TheRegionListComesFromTheCloudAndASwitchOpensASessionThere)
{
    signInDirectly();
    std::string sidBefore = user->sid();
    auto service = JVModule::serviceOfProtocol<JVLoginProtocol>();
    ASSERT_TRUE(service);
    service->gotoSwitchRegionViewController();
    settle();
    auto screen = topAs<JVLoginSelectRegionViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return !screen->dataSource().empty(); }));
    // Tapping the region the account is in does nothing.
    std::size_t current = 0, other = 0;
    for (std::size_t i = 0; i < screen->dataSource().size(); ++i)
        (screen->dataSource()[i].region == user->regionCode().value_or("") ? current : other) = i;
    ASSERT_NE(current, other);
    screen->selectRow(current);
    settle();
    EXPECT_FALSE(visible("area_complete"));
    // Unticked, another region asks for the agreement first.
    screen->apView()->setAgree(false);
    screen->selectRow(other);
    settle();
    ASSERT_TRUE(tap("area_privacy_agree"));
    EXPECT_TRUE(screen->apView()->agree());
    ASSERT_TRUE(tap("area_complete"));
    std::string chosen = screen->dataSource()[other].region;
    ASSERT_TRUE(waitFor([&] { return user->regionCode() == chosen; }));
    EXPECT_NE(user->sid(), sidBefore);
    EXPECT_EQ(JVLoginModuleBiz::getUserRegion(), chosen);
    settle();
    EXPECT_TRUE(isHome());
}

TEST_F(LoginFlow, AQRTokenOfAWaitingClientIsConfirmedOnce)
{
    signInDirectly();
    LogCapture logs;
    std::string token = cloud->qrLogins().issue("Kalvor Pad", cloud->now());
    ASSERT_TRUE(openRoute("qrLogin", Value::dict({ { "token", token } })));
    auto screen = topAs<JVQRLoginViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return screen->loginButton()->isEnabled(); }));
    EXPECT_EQ(screen->loginText()->text(), "Log in to Kalvor Pad with this account?");
    ASSERT_TRUE(tap("qrlogin_confirm"));
    ASSERT_TRUE(waitFor([&] { return isHome(); })) << "the screen closes";
    EXPECT_EQ(cloud->qrLogins().collect(token, cloud->now()), account.uid);
    ASSERT_FALSE(logs.lines().empty());
    for (const auto& line : logs.lines())
        EXPECT_EQ(line.find(token), std::string::npos) << "the token never reaches the log";

    // The same token again: the lookup fails and nothing can be confirmed.
    ASSERT_TRUE(openRoute("qrLogin", Value::dict({ { "token", token } })));
    auto again = topAs<JVQRLoginViewController>();
    ASSERT_TRUE(again);
    settle(2);
    EXPECT_FALSE(again->loginButton()->isEnabled());
    EXPECT_EQ(again->loginText()->text(), "Log in to another device with this account?");
}

TEST_F(LoginFlow, QRConfirmationNeedsATokenAndTheAppsOwnScan)
{
    signInDirectly();
    std::string token = cloud->qrLogins().issue("Kalvor Pad", cloud->now());
    EXPECT_TRUE(openRoute("qrLogin", Value::dict({ { "token", token } }), true));
    EXPECT_TRUE(isHome()) << "a link from outside does not open the confirmation";
    ASSERT_TRUE(openRoute("qrLogin"));
    auto screen = topAs<JVQRLoginViewController>();
    ASSERT_TRUE(screen);
    settle(2);
    EXPECT_FALSE(screen->loginButton()->isEnabled());
    ASSERT_TRUE(tap("qrlogin_cancel"));
    EXPECT_TRUE(isHome());
}

TEST_F(LoginFlow, TheCloudEndingTheSessionSignsOutWithItsReason)
{
    struct Case {
        const char* from;
        const char* shown; // "" = nothing
    } cases[] = {
        { "modifyPwd", "Your password was changed. Please log in again." },
        { "applyLogout", "This account has been closed, so you were signed out." },
        { "denyLoginWithMultipleDevice", "Your account signed in on another device, so you were signed out here." },
        { "somethingElse", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        signInDirectly();
        ASSERT_TRUE(isHome());
        NotificationCount forced(JVUserDidForcedLogOutNotification);
        JXProgressUtils::recordErrorAlert(nullptr);
        cloud->endSessionsOfAccount(account.uid, c.from);
        // The next call of the ended session brings the forced logout.
        run([&](Done d, Failure f) { user->updateUserInfo(d, f); });
        ASSERT_TRUE(waitFor([&] { return topAs<JVGuideViewController>() != nullptr; }));
        EXPECT_EQ(forced.count(), 1);
        EXPECT_EQ(JXProgressUtils::shownErrorText(), c.shown);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
}

TEST_F(LoginFlow, ASessionInvalidAfterSignOutIsIgnoredAndTwoLoginsWatchOnce)
{
    NotificationCount forced(JVUserDidForcedLogOutNotification);
    signInDirectly();
    if (auto notify = JVModule::notifyService())
        notify->triggerNotify_withUserInfo("userDidLoginSuccess", Value());
    NSNotificationCenter::defaultCenter().post(JarvoSmartUserNotificationUserSessionInvalid);
    settle();
    EXPECT_EQ(forced.count(), 1);
    NSNotificationCenter::defaultCenter().post(JarvoSmartUserNotificationUserSessionInvalid);
    settle();
    EXPECT_EQ(forced.count(), 1) << "after the forced logout nothing watches";
}
