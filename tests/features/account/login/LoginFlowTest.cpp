// The login flows end to end: the screens driven like a person would,
// against the local cloud, with the codes read from its outbox.

#include "tests/features/account/login/LoginFlowFixture.h"

#include <set>

#include "features/account/login/JVAuthCodeView.h"
#include "features/account/login/JVAuthCodeViewController.h"
#include "features/account/login/JVAgreementAndPrivacyView.h"
#include "features/account/login/JVAuthCodeLoginViewController.h"
#include "features/account/login/JVForeignRegisterViewController.h"
#include "features/account/login/JVLoginButton.h"
#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginProtocol.h"
#include "features/account/login/JVLoginSelectRegionCell.h"
#include "features/account/login/JVLoginSelectRegionViewController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIImagePixels.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "features/account/login/JVQRLoginViewController.h"
#include "modulekit/JVModule.h"
#include "platform/uikit/controls/UILabel.h"
#include "sdk/base/api/JarvoApi.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JVProgressHUD.h"
#include "features/account/login/JVGuideViewController.h"
#include "features/account/login/JVLoginNotifications.h"
#include "features/account/login/JVLoginTextPageViewController.h"
#include "features/account/login/JVLoginTextView.h"
#include "features/account/login/JVLinkTextView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/account/login/JVLoginViewController.h"
#include "features/account/login/JVSettingPasswordViewController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIWindow.h"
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
    // The second case relies on the first one signing out, because logInOnScreen() needs the
    // guide. The spaces around the e-mail must not reach the account lookup.
    struct Case {
        const char* name;
        const char* typed;
    } cases[] = { { "e-mail with spaces around it", "  ann@example.com " }, { "phone number", "15112345678" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew in each turn, so the count starts at 0 and exactly one notification per
        // login is expected.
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

TEST_F(LoginFlow, TheConsentLinksOnTheLoginPageOpenTheAgreementAndThePrivacyPages)
{
    ASSERT_TRUE(topAs<JVGuideViewController>());
    ASSERT_TRUE(tap("start_login"));
    auto login = topAs<JVLoginViewController>();
    ASSERT_TRUE(login);
    settle();
    auto text = login->apView()->linkTextView();
    // Wrapped on this screen, both lines stay inside the row, where taps reach.
    EXPECT_TRUE(login->apView()->bounds().contains(text->frame()))
        << text->frame().minY() << "+" << text->frame().height() << " in " << login->apView()->bounds().height();
    // The middle of the words that carry `link`, on the line nearest the
    // sentence's middle (it may wrap), on the screen.
    auto pointOf = [&](const char* link) -> std::optional<CGPoint> {
        double middle = text->bounds().size.height / 2;
        for (double off = 0; off < middle; off += 1)
            for (double y : { middle - off, middle + off }) {
                double first = -1, last = -1;
                for (double x = 0; x < text->bounds().size.width; x += 1)
                    if (text->linkAtPoint({ x, y }) == std::optional<std::string>(link)) {
                        if (first < 0)
                            first = x;
                        last = x;
                    }
                if (first >= 0)
                    return text->convertPoint_toView({ (first + last) / 2, y }, nullptr);
            }
        return std::nullopt;
    };
    struct Case {
        const char* link;
        const char* title;
    } cases[] = { { JVAgreementAndPrivacyView::kServiceLink, "service_agreement" },
        { JVAgreementAndPrivacyView::kPrivacyLink, "login_privacy_title" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        auto at = pointOf(c.link);
        ASSERT_TRUE(at);
        ASSERT_TRUE(UITestDriver::tapAtPoint(*at));
        settle();
        auto page = topAs<JVLoginTextPageViewController>();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), jv_localized(c.title));
        page->navigationController()->popViewControllerAnimated(false);
        settle();
        // Compares the instance, not just its type: the page was opened on top of the login
        // screen, and what the user had there is kept.
        ASSERT_EQ(topAs<JVLoginViewController>(), login);
    }
    // Elsewhere in the sentence (its first word) nothing opens.
    auto words = pointOf(JVAgreementAndPrivacyView::kServiceLink);
    ASSERT_TRUE(words);
    // Takes the height of the service link's own line but a point 3 from the left edge. The
    // assertion that follows makes sure that no link lies there, so the tap really tests plain
    // text.
    CGPoint plain = text->convertPoint_toView({ 3, text->convertPoint_fromView(*words, nullptr).y }, nullptr);
    ASSERT_FALSE(text->linkAtPoint(text->convertPoint_fromView(plain, nullptr)));
    ASSERT_TRUE(UITestDriver::tapAtPoint(plain));
    settle();
    EXPECT_EQ(topAs<JVLoginViewController>(), login);
}

TEST_F(LoginFlow, OnAShortScreenTheAgreementHangsFromTheLinksAndTheFormScrolls)
{
    // The screen is shared by the whole process. A destructor puts its size back even when a
    // failed ASSERT leaves the test early.
    struct ScreenBack {
        ~ScreenBack() { UIScreen::mainScreen()->reset(); }
    } screenBack;
    UIScreen::mainScreen()->setBounds({ 0, 0, 320, 568 });
    window->setFrame({ 0, 0, 320, 568 });
    // The root is built again after the resize, so the screens are laid out for the small size
    // from the start.
    reloadRoot();
    settle();
    ASSERT_TRUE(tap("start_login"));
    auto page = topAs<JVLoginViewController>();
    ASSERT_TRUE(page);
    settle();
    auto content = page->contentView();
    // The rows may sit in different parents, so their frames are compared only after conversion to
    // the content view's coordinates.
    auto frameOf = [&](const std::shared_ptr<UIView>& v) { return v->convertRect_toView(v->bounds(), content.get()); };
    EXPECT_FALSE(page->snsContentView());
    CGRect links = frameOf(page->forgetPasswordLink());
    CGRect agreement = frameOf(page->apView());
    // If the links end at 300, the agreement starts at 340. With its lower edge at 600 the form is
    // 610 high, unless the visible page is higher, in which case the page's height counts. The
    // tolerance of 0.5 leaves room for rounding.
    EXPECT_NEAR(agreement.minY(), links.maxY() + 40, 0.5);
    EXPECT_NEAR(page->scrollView()->contentSize().height, std::max(page->scrollView()->bounds().size.height, agreement.maxY() + 10), 0.5)
        << "the form is as high as the page or its rows, whichever is more";
}

TEST_F(LoginFlow, AWrongPasswordShowsTheCloudsTextUnderThePassword)
{
    logInOnScreen(kEmail, "wrong-pass1");
    auto screen = topAs<JVLoginViewController>();
    ASSERT_TRUE(screen);
    // The tap only sent the request, so the error shows up when the cloud answers. The cover must
    // be gone by then, or the user could not correct the password.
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
        // Holds for one turn of the loop. The root is reloaded after it because screens that
        // already exist were built in the previous language, and because logInOnScreen() has to
        // start on the guide again.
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
    // Account and region come in as route parameters, so the code can be requested without typing
    // anything first.
    ASSERT_TRUE(openRoute("jv_auth_code_login", Value::dict({ { "account", kMobile }, { "countryAbb", "DE" } })));
    ASSERT_TRUE(tap("login_btn_get_code"));
    enterSentCode(kMobile);
    ASSERT_TRUE(waitFor([&] { return isHome(); }));
    EXPECT_TRUE(user->isLogin());
}

TEST_F(LoginFlow, AFailedNewCodeOffersTheLinkAtOnceAndASentOneCountsAgainAndLogsIn)
{
    constexpr const char* kSend = "jarvo.m.user.username.code.get";
    ASSERT_TRUE(openRoute("jv_auth_code_login", Value::dict({ { "account", kMobile }, { "countryAbb", "DE" } })));
    ASSERT_TRUE(tap("login_btn_get_code"));
    ASSERT_TRUE(waitFor([&] { return topAs<JVAuthCodeViewController>() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return cloud->verificationCodes().lastSentTo(kMobile).has_value(); }));
    auto code = topAs<JVAuthCodeViewController>()->authCodeView();
    // The countdown runs for 60 seconds, so 61 takes it just past its end, when the link to send
    // again is offered.
    settle(61);
    ASSERT_TRUE(code->resendOffered());

    // The fault meets the second request for a code only. The first has already been answered and
    // the third goes through, which is what the counts 2 and 3 below stand for.
    cloud->injectFault(CloudFault::serverError(kSend, "SYSTEM_BUSY", "No more codes for now"));
    code->tapResend();
    ASSERT_TRUE(waitFor([&] { return code->errorMessage() == "No more codes for now"; }));
    EXPECT_TRUE(code->resendOffered()) << "the link comes back at once";
    EXPECT_EQ(cloud->receivedCount(kSend), 2u);

    code->tapResend();
    // Waits for both the request and the hidden link. Without the request count, enterSentCode()
    // could go on with the first code, since the cloud already has one on record for this number.
    ASSERT_TRUE(waitFor([&] { return cloud->receivedCount(kSend) == 3u && !code->resendOffered(); }));
    EXPECT_EQ(code->remainingTime(), 60) << "the countdown starts again";
    EXPECT_EQ(code->errorMessage(), "") << "a new attempt starts clean";
    enterSentCode(kMobile);
    ASSERT_TRUE(waitFor([&] { return isHome(); }));
}

TEST_F(LoginFlow, ACodeLoginForAnUnknownAccountOffersRegistrationInPlaceOfTheTwoScreens)
{
    ASSERT_TRUE(openRoute("jv_auth_code_login", Value::dict({ { "account", "15199999999" }, { "countryAbb", "DE" } })));
    ASSERT_TRUE(tap("login_btn_get_code"));
    ASSERT_TRUE(waitFor([&] { return visible("gotoreg_confirm"); }));
    ASSERT_TRUE(tap("gotoreg_confirm"));
    // The alert goes away first; the screens change after it.
    ASSERT_TRUE(waitFor([&] { return topAs<JVForeignRegisterViewController>() != nullptr; }));
    // Read after the alert has closed and the screens have changed, so it is the stack that the
    // registration screen now stands in. Its single entry means that going back cannot return to
    // the code login.
    auto nav = top()->navigationController();
    ASSERT_TRUE(nav);
    // The guide and the code login give way to the registration screen.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    auto registration = topAs<JVForeignRegisterViewController>();
    ASSERT_TRUE(registration);
    // The number entered for the code login is carried over, so the user does not type it again.
    EXPECT_EQ(registration->registerVC()->account(), "15199999999");
}

TEST_F(LoginFlow, RegistrationWithTheCodeTheCloudSentThenAPassword)
{
    NotificationCount registered(JVUserDidRegisterSuccessNotification);
    NotificationCount logins(JVUserDidLoginSuccessNotification);
    // Declined, the consent leaves the user on the guide.
    ASSERT_TRUE(tap("start_register"));
    ASSERT_TRUE(tap("privacy_disagree"));
    settle();
    EXPECT_FALSE(topAs<JVForeignRegisterViewController>());
    EXPECT_TRUE(topAs<JVGuideViewController>());
    ASSERT_TRUE(tap("start_register"));
    ASSERT_TRUE(tap("privacy_agree"));
    auto registration = topAs<JVForeignRegisterViewController>();
    ASSERT_TRUE(registration);
    ASSERT_TRUE(type("register_account", "new@kalvor.test"));
    ASSERT_TRUE(tap("register_verification"));
    enterSentCode("new@kalvor.test");
    ASSERT_TRUE(waitFor([&] { return topAs<JVSettingPasswordViewController>() != nullptr; }));
    auto setting = topAs<JVSettingPasswordViewController>();
    // The region picked on the first screen has to travel through the code screen to the last one,
    // where the account is created.
    EXPECT_EQ(setting->registerRegion(), registration->registerRegion());
    ASSERT_TRUE(type("setpw_pw", "short"));
    EXPECT_FALSE(setting->doneButton()->isEnabled());
    EXPECT_FALSE(setting->passwordView()->errorMessage().empty()) << "the rule stays until the password passes";
    // The two digits are added to the text in the field, which makes "short77". That passes the
    // rule that "short" failed, and the button is enabled.
    ASSERT_TRUE(type("setpw_pw", "77"));
    ASSERT_TRUE(setting->doneButton()->isEnabled());
    ASSERT_TRUE(tap("setpw_complete"));
    ASSERT_TRUE(waitFor([&] { return isHome(); }));
    // Registration also signs the user in, so one pass through the screens must send each of the
    // two notifications exactly once.
    EXPECT_EQ(registered.count(), 1);
    EXPECT_EQ(logins.count(), 1);
    EXPECT_TRUE(cloud->store().accountByName("49", "new@kalvor.test"));
}

TEST_F(LoginFlow, RegisteringATakenAccountOffersLoginWithTheSameAccount)
{
    // Opened by its route, the form comes up without the consent question that the guide asks
    // first.
    ASSERT_TRUE(openRoute("registernew", Value::dict({ { "countryAbb", "DE" } })));
    ASSERT_TRUE(type("register_account", kEmail));
    ASSERT_TRUE(tap("register_verification"));
    ASSERT_TRUE(waitFor([&] { return visible("gotologin_confirm"); }));
    ASSERT_TRUE(tap("gotologin_confirm"));
    ASSERT_TRUE(waitFor([&] { return topAs<JVLoginViewController>() != nullptr; }));
    auto login = topAs<JVLoginViewController>();
    ASSERT_TRUE(login);
    // Both values are handed on from the registration form, so only the password is left to enter.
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
    // Setting the new password signs the user in by itself; the login screen is not involved.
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
    // The route gets no account: the code goes to the e-mail address of the signed-in account,
    // where enterSentCode() picks it up.
    ASSERT_TRUE(openRoute("modifyPassword"));
    ASSERT_TRUE(tap("fgt_getcode"));
    enterSentCode(kEmail);
    ASSERT_TRUE(waitFor([&] { return topAs<JVSettingPasswordViewController>() != nullptr; }));
    ASSERT_TRUE(type("setpw_pw", "Changed-pass7"));
    ASSERT_TRUE(tap("setpw_complete"));
    ASSERT_TRUE(waitFor([&] { return topAs<JVGuideViewController>() != nullptr; }));
    // When the guide is on screen the session must already be over; a user who is sent to log in
    // again while still signed in would be in two states at once.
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
    // Set directly, because type() only adds to the field and would put the number behind the
    // e-mail typed above.
    topAs<JVAuthCodeLoginViewController>()->accountView()->setText("15187654321");
    settle();
    ASSERT_TRUE(tap("login_btn_get_code"));
    enterSentCode("15187654321");
    ASSERT_TRUE(waitFor([&] { return bound.count() == 1; }));
    settle();
    EXPECT_TRUE(isHome()) << "the two binding screens close";
    auto stored = cloud->store().account(account.uid);
    // Looks at the cloud's own record, since the notification alone shows only that the app
    // believes the number is bound.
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
    // The condition picks which of the two indexes is assigned. With three rows and the account's
    // region in row 1, current becomes 1 and other ends as 2, the last row that differs. A list of
    // one row leaves both at 0 and stops at the next assertion.
    for (std::size_t i = 0; i < screen->dataSource().size(); ++i)
        (screen->dataSource()[i].region == user->regionCode().value_or("") ? current : other) = i;
    ASSERT_NE(current, other);
    // Only the account's region wears the module's check mark, tinted.
    for (std::size_t i = 0; i < screen->dataSource().size(); ++i) {
        SCOPED_TRACE(i);
        auto cell = std::dynamic_pointer_cast<JVLoginSelectRegionCell>(
            screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(i), 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), JVLoginSelectRegionViewController::rowText(screen->dataSource()[i]));
        auto check = std::dynamic_pointer_cast<UIImageView>(cell->accessoryView());
        if (i != current) {
            EXPECT_FALSE(cell->accessoryView());
            continue;
        }
        ASSERT_TRUE(check && check->image());
        auto bundled = UIImage::imageNamed("JVLoginModule.bundle/images/jv_login_checked");
        ASSERT_TRUE(bundled);
        // Comparing pixels shows that it is the module's own picture, whatever path it was loaded
        // from. The template mode is checked separately, as it is what makes the tint replace the
        // picture's colours.
        EXPECT_EQ(UIImageStraightPixels(*check->image()), UIImageStraightPixels(*bundled));
        EXPECT_EQ(check->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
        std::set<std::uint32_t> inked;
        for (std::uint32_t argb : UIImageStraightPixels(*ViewRenderer::snapshot(*check, 2)))
            if ((argb >> 24) == 0xFF)
                inked.insert(argb & 0xFFFFFF);
        EXPECT_EQ(inked, std::set<std::uint32_t> { 0xFFC400 }) << "the tick is drawn in the list's yellow";
    }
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
    // A new session id shows that the account was signed in again in the other region, and not
    // merely that the stored region code changed.
    EXPECT_NE(user->sid(), sidBefore);
    EXPECT_EQ(JVLoginModuleBiz::getUserRegion(), chosen);
    settle();
    EXPECT_TRUE(isHome());
}

namespace {

// Keeps every region reported to the delegate, so an empty list proves that cancelling reported
// nothing and a single entry that confirming reported once.
class RegionChoices : public JVLoginSelectRegionDelegate {
public:
    std::vector<std::string> chosen;
    void regionDidChanged(const JVRegionModel& model) override { chosen.push_back(model.region); }
};

} // namespace

TEST_F(LoginFlow, ARegionChosenWhileRegisteringIsAskedAsAMismatchAndClosesTheList)
{
    auto screen = std::make_shared<JVLoginSelectRegionViewController>(kCountry, "");
    auto choices = std::make_shared<RegionChoices>();
    screen->setDelegate(choices);
    // This flag decides which question is asked. While registering, the text speaks of a mismatch,
    // and the choice goes to the delegate and the stored region without any session being opened.
    screen->setIsRegister(true);
    auto nav = top()->navigationController();
    ASSERT_TRUE(nav);
    // Measured before the list is pushed, so the same depth at the end means that the list removed
    // itself and nothing else.
    std::size_t depth = nav->viewControllers().size();
    nav->pushViewController(screen, false);
    settle();
    ASSERT_TRUE(waitFor([&] { return !screen->dataSource().empty(); }));
    settle();
    // A gap above the list's one section, and so above the first region.
    auto section = screen->tableView()->rectForSection(0);
    EXPECT_DOUBLE_EQ(section.origin.y, JVLoginSelectRegionViewController::kHeaderHeight);

    screen->selectRow(0);
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("login_dialog_notmatch_title")));
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("login_dialog_notmatch_content")));
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("login_dialog_changeregion_title")));
    ASSERT_TRUE(tap("area_cancel"));
    settle();
    EXPECT_TRUE(choices->chosen.empty()) << "cancelling changes nothing";

    // The same row can be chosen again because cancelling closes only the question and leaves the
    // list open.
    screen->selectRow(0);
    settle();
    ASSERT_TRUE(tap("area_complete"));
    settle();
    const auto& region = screen->dataSource()[0];
    EXPECT_EQ(choices->chosen, std::vector<std::string> { region.region });
    EXPECT_EQ(JVLoginModuleBiz::getUserRegion(), region.region);
    EXPECT_EQ(JVLoginModuleBiz::getUserRegionName(), region.name);
    EXPECT_EQ(nav->viewControllers().size(), depth) << "the list closes itself";
}

TEST_F(LoginFlow, AFailedRegionListIsSaidAndTheListStaysEmpty)
{
    // Has to be in place before the screen is pushed, since the screen asks for the regions on its
    // own as it opens.
    cloud->injectFault(CloudFault::serverError("jarvo.m.user.region.list", "SYSTEM_BUSY", "Regions are resting"));
    // Clears the recorded error, so the wait below cannot be satisfied by a text from an earlier
    // action.
    JXProgressUtils::recordErrorAlert(nullptr);
    auto screen = std::make_shared<JVLoginSelectRegionViewController>(kCountry, "");
    top()->navigationController()->pushViewController(screen, false);
    ASSERT_TRUE(waitFor([&] { return JXProgressUtils::shownErrorText() == "Regions are resting"; }));
    settle();
    EXPECT_TRUE(screen->dataSource().empty());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(JVProgressHUD::HUDForView(JV_MainWindow())) << "the spinner goes with the answer";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.user.region.list"), 1u) << "nothing is retried";
}

TEST_F(LoginFlow, AQRTokenOfAWaitingClientIsConfirmedOnce)
{
    signInDirectly();
    // Starts before the token is issued, so any log line that could carry it is captured.
    LogCapture logs;
    std::string token = cloud->qrLogins().issue("Kalvor Pad", cloud->now());
    ASSERT_TRUE(openRoute("qrLogin", Value::dict({ { "token", token } })));
    auto screen = topAs<JVQRLoginViewController>();
    ASSERT_TRUE(screen);
    // The button is enabled only once the cloud has recognised the token and named the waiting
    // client, whose name then appears in the question.
    ASSERT_TRUE(waitFor([&] { return screen->loginButton()->isEnabled(); }));
    EXPECT_EQ(screen->loginText()->text(), "Log in to Kalvor Pad with this account?");
    ASSERT_TRUE(tap("qrlogin_confirm"));
    ASSERT_TRUE(waitFor([&] { return isHome(); })) << "the screen closes";
    // Plays the waiting client: it collects the result for its token and must get the account that
    // confirmed it.
    EXPECT_EQ(cloud->qrLogins().collect(token, cloud->now()), account.uid);
    // Without this check the loop below would also pass if nothing had been captured.
    ASSERT_FALSE(logs.lines().empty());
    for (const auto& line : logs.lines())
        EXPECT_EQ(line.find(token), std::string::npos) << "the token never reaches the log";

    // The same token again: the lookup fails and nothing can be confirmed.
    ASSERT_TRUE(openRoute("qrLogin", Value::dict({ { "token", token } })));
    auto again = topAs<JVQRLoginViewController>();
    ASSERT_TRUE(again);
    // A plain wait, because the expected outcome is that nothing changes: the button stays
    // disabled and the question keeps its general wording without a client's name.
    settle(2);
    EXPECT_FALSE(again->loginButton()->isEnabled());
    EXPECT_EQ(again->loginText()->text(), "Log in to another device with this account?");
}

TEST_F(LoginFlow, QRConfirmationNeedsATokenAndTheAppsOwnScan)
{
    signInDirectly();
    std::string token = cloud->qrLogins().issue("Kalvor Pad", cloud->now());
    // The route reports success although no screen opens, so the result alone says nothing; the
    // check of the home screen is what matters.
    EXPECT_TRUE(openRoute("qrLogin", Value::dict({ { "token", token } }), true));
    EXPECT_TRUE(isHome()) << "a link from outside does not open the confirmation";
    // From inside the app the screen does open without a token, but there is nothing to look up,
    // so confirming stays disabled and cancelling is the way out.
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
    // Pairs the reason given by the cloud with the text the user sees. A reason the app does not
    // know still signs the user out, but without a message.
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
        // Each turn ends signed out, so the next one needs its own session before the cloud can
        // end it.
        signInDirectly();
        ASSERT_TRUE(isHome());
        NotificationCount forced(JVUserDidForcedLogOutNotification);
        // Clears the text of the previous turn; otherwise the last case, which expects none, would
        // find the old message.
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
    // Reports a second login on top of the one from signInDirectly(). If each login added its own
    // observer, the single post below would be counted twice.
    if (auto notify = JVModule::notifyService())
        notify->triggerNotify_withUserInfo("userDidLoginSuccess", Value());
    NSNotificationCenter::defaultCenter().post(JarvoSmartUserNotificationUserSessionInvalid);
    settle();
    EXPECT_EQ(forced.count(), 1);
    // The first post signed the user out and ended the watching, so this one must change nothing
    // and the count stays at 1.
    NSNotificationCenter::defaultCenter().post(JarvoSmartUserNotificationUserSessionInvalid);
    settle();
    EXPECT_EQ(forced.count(), 1) << "after the forced logout nothing watches";
}
