// The login flows end to end: the screens driven like a person would,
// against the local cloud, with the codes read from its outbox.

#include "tests/features/account/login/LoginFlowFixture.h"

#include "features/account/login/JVAuthCodeView.h"
#include "features/account/login/JVAuthCodeViewController.h"
#include "features/account/login/JVForeignRegisterViewController.h"
#include "features/account/login/JVGuideViewController.h"
#include "features/account/login/JVLoginNotifications.h"
#include "features/account/login/JVLoginTextView.h"
#include "features/account/login/JVLoginViewController.h"
#include "features/account/login/JVSettingPasswordViewController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "uikit/core/JXProgressUtils.h"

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
    auto nav = top()->navigationController();
    ASSERT_TRUE(nav);
    // The guide and the code login give way to the registration screen.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    auto registration = topAs<JVForeignRegisterViewController>();
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->registerVC()->account(), "15199999999");
}
