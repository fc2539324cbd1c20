// The screens' reactions as tables: error codes, route parameters and
// origins, the code view's typing, pasting and countdown, the Apple road
// with a test provider, and reference pictures of the screens.

#include "tests/features/account/login/LoginFlowFixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "features/account/login/JVAuthCodeLoginViewController.h"
#include "features/account/login/JVAuthCodeView.h"
#include "features/account/login/JVLinkTextView.h"
#include "platform/uikit/animation/CAAnimation.h"
#include "platform/uikit/animation/CAMediaTimingFunction.h"
#include "features/account/login/JVAuthCodeViewController.h"
#include "features/account/login/JVFgtPwdViewController.h"
#include "features/account/login/JVForeignRegisterViewController.h"
#include "features/account/login/JVLoginProtocol.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "features/account/login/JVGuideViewController.h"
#include "features/account/login/JVLoginButton.h"
#include "features/account/login/JVLoginModuleAppleAuthorizationController.h"
#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginModuleDefaultUISkinImpl.h"
#include "features/account/login/JVLoginNotifications.h"
#include "features/account/login/JVLoginSelectRegionViewController.h"
#include "features/account/login/JVLoginTextView.h"
#include "features/account/login/JVLoginViewController.h"
#include "features/account/login/JVQRLoginViewController.h"
#include "features/account/login/JVSelectCountryView.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleServiceManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImagePixels.h"
#include "platform/uikit/feedback/UIFeedbackGenerator.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "tests/support/LogLinesCapture.h"

namespace {

// Both picture tests store under this one folder, so picture names must be unique across the two
// of them, not just within one test.
constexpr const char* kReferences = "tests/features/account/login/reference";

// Adds no members: it gives these tests their own suite name while window, clock, user, cloud and
// the tap, type and route helpers come from the flow fixture.
class LoginScreens : public LoginFlowFixture {};

// Makes separate, empty controllers. Each has its own address, so a test can tell by pointer
// comparison which screens were kept and in what order.
std::vector<std::shared_ptr<UIViewController>> stackOf(int count)
{
    std::vector<std::shared_ptr<UIViewController>> stack;
    for (int i = 0; i < count; ++i)
        stack.push_back(std::make_shared<UIViewController>());
    return stack;
}

} // namespace

// resetVC counts the screens to drop from the top, limited to what the stack holds. With four
// screens, 1 drops one and keeps three, 9 drops all four, and -3 drops none; the new screen is
// then put on top.
TEST(LoginRoutes, TheRegistrationReplacesTheTopScreensClampedToTheStack)
{
    struct Case {
        long resetVC;
        std::size_t kept; // of a stack of four
    } cases[] = { { -3, 4 }, { 0, 4 }, { 1, 3 }, { 2, 2 }, { 4, 0 }, { 9, 0 } };
    auto stack = stackOf(4);
    auto screen = std::make_shared<UIViewController>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resetVC);
        auto result = JVLoginModuleDefaultUISkinImpl::stackReplacingTop(stack, c.resetVC, screen);
        // Must be an ASSERT: the loop below indexes the result up to the kept count and would read
        // past its end if the result were shorter.
        ASSERT_EQ(result.size(), c.kept + 1);
        EXPECT_EQ(result.back(), screen);
        // The kept screens are the lowest ones, in their old order: for resetVC 2 the result is
        // stack[0], stack[1] and the new screen.
        for (std::size_t i = 0; i < c.kept; ++i)
            EXPECT_EQ(result[i], stack[i]);
    }
}

TEST_F(LoginScreens, RouteParametersReachTheirScreens)
{
    // The account is passed with leading blanks and must arrive trimmed, and the region DE must
    // arrive as its calling code 49. The button is enabled straight away because the trimmed text
    // is already a usable e-mail.
    ASSERT_TRUE(openRoute("jv_forget_password", Value::dict({ { "countryAbb", "DE" }, { "account", "  ann@example.com" } })));
    auto forgot = topAs<JVFgtPwdViewController>();
    ASSERT_TRUE(forgot);
    EXPECT_EQ(forgot->account(), "ann@example.com");
    EXPECT_EQ(forgot->countryCode(), "49");
    EXPECT_TRUE(forgot->getAuthCodeButton()->isEnabled());

    // The country is deliberately a number where a string is expected: the route must still open
    // and pass on the account.
    ASSERT_TRUE(openRoute("jv_auth_code_login", Value::dict({ { "account", "x" }, { "countryAbb", 7 } })));
    auto code = topAs<JVAuthCodeLoginViewController>();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->account(), "x");
    EXPECT_FALSE(code->getAuthCodeButton()->isEnabled()) << "neither a phone number nor an e-mail";

    auto nav = top()->navigationController();
    // Counted just before the route opens, so the check doesn't depend on how many screens the
    // earlier steps have pushed.
    std::size_t before = nav->viewControllers().size();
    ASSERT_TRUE(openRoute("registernew", Value::dict({ { "resetVC", -5 } })));
    EXPECT_EQ(nav->viewControllers().size(), before + 1) << "a negative count replaces nothing";
    // 99 is more than the stack holds, so everything goes and the registration is left as the only
    // screen. The same navigation controller is asked again, which shows that its stack was
    // changed in place.
    ASSERT_TRUE(openRoute("registernew", Value::dict({ { "resetVC", 99 } })));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(topAs<JVForeignRegisterViewController>());
}

TEST_F(LoginScreens, ASignOutFromOutsideAsksFirst)
{
    signInDirectly();
    // The third argument, which the other routes here leave out, marks the call as coming from
    // outside the app. The route then only asks, so the user is still signed in when it returns.
    ASSERT_TRUE(openRoute("jv_signout", Value::dict(), true));
    EXPECT_TRUE(user->isLogin());
    ASSERT_TRUE(tap("signout_cancel"));
    EXPECT_TRUE(user->isLogin());
    // The route is opened a second time because cancelling closed the first question; confirming
    // needs a new one.
    ASSERT_TRUE(openRoute("jv_signout", Value::dict(), true));
    ASSERT_TRUE(tap("signout_confirm"));
    // The sign-out finishes some time after the tap. The guide on top is the sign that it is done,
    // so the login state is read only after that.
    ASSERT_TRUE(waitFor([&] { return topAs<JVGuideViewController>() != nullptr; }));
    EXPECT_FALSE(user->isLogin());
}

// Feeds made-up errors straight into loginFailure instead of going through the cloud, and checks
// how the screen shows each: a shake, a text under the password field, or an alert.
TEST_F(LoginScreens, LoginFailuresByCode)
{
    struct Case {
        long code;
        bool accountShakes;
        bool passwordShakes;
        // The text goes under the password field even when the account is the one at fault, as in
        // the mobile and e-mail rows.
        bool errorUnderPassword;
        bool alert;
    } cases[] = {
        { JVSDKErrorUserMobileIllegal, true, false, true, false },
        { JVSDKErrorUserEmailIllegal, true, false, true, false },
        { JVSDKErrorNetwork, false, false, false, true },
        { JVSDKErrorCommon, false, true, true, false },
    };
    ASSERT_TRUE(tap("start_login"));
    auto screen = topAs<JVLoginViewController>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(type("login_account", "ann@example.com"));
    ASSERT_TRUE(type("login_pw", "abc123"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // One screen serves all rows, so the traces of the last row are wiped first: the message
        // under the field here and the recorded alert text just below. Otherwise an old text could
        // satisfy the next row.
        screen->passwordView()->setErrorMessage("");
        JXProgressUtils::recordErrorAlert(nullptr);
        // The list of played feedback keeps growing from row to row, so each row compares its
        // length before and after.
        auto played = UIFeedbackGenerator::playedFeedback().size();
        // Puts up the cover and the button's spinner as a real request would, so that the checks
        // below prove loginFailure takes both down again.
        screen->startLoadingWithButton(screen->loginButton());
        screen->loginFailure(jvsdk_errorWithErrorCode(int(c.code), "cloud says no"));
        settle();
        EXPECT_FALSE(coverShown());
        EXPECT_FALSE(screen->loginButton()->isLoading());
        EXPECT_EQ(screen->passwordView()->errorMessage(), c.errorUnderPassword ? "cloud says no" : "");
        // A shake of either field comes with one feedback; a network error shakes nothing and
        // plays none.
        EXPECT_EQ(UIFeedbackGenerator::playedFeedback().size() - played, (c.accountShakes || c.passwordShakes) ? 1u : 0u);
        EXPECT_EQ(JXProgressUtils::shownErrorText().empty(), !c.alert);
        // Closes the alert a network error has opened, so that the next row starts without one on
        // the screen.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
}

// checkFailureText is a static function of the error alone, so this table needs neither a window
// nor a signed-in user and does without the fixture.
TEST(LoginCodeChecks, FailureTextsByCode)
{
    struct Case {
        long code;
        // No value means that no text belongs under the code boxes, which is the answer for a
        // network error. Two codes are replaced by the app's own wording, and the remaining rows
        // pass the cloud's text through.
        std::optional<std::string> shown;
    } cases[] = {
        { JVSDKErrorUserRegPhoneCodeError, jv_localized("login_error_verify_code") },
        { JVSDKErrorEmailCodeWrong, jv_localized("login_error_verify_code") },
        { JVSDKErrorNetwork, std::nullopt },
        { JVSDKErrorCommon, "the cloud's own text" },
        { JVSDKErrorNotExists, "the cloud's own text" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto text = JVAuthCodeViewController::checkFailureText(jvsdk_errorWithErrorCode(int(c.code), "the cloud's own text"));
        EXPECT_EQ(text, c.shown);
    }
}

TEST_F(LoginScreens, AWrongCodeShakesAndClearsTheBoxesButANetworkErrorKeepsIt)
{
    ASSERT_TRUE(openRoute("jv_auth_code_login", Value::dict({ { "account", kMobile }, { "countryAbb", "DE" } })));
    ASSERT_TRUE(tap("login_btn_get_code"));
    ASSERT_TRUE(waitFor([&] { return topAs<JVAuthCodeViewController>() != nullptr; }));
    auto screen = topAs<JVAuthCodeViewController>();
    std::string sent = sentCode(kMobile);
    // The code sent could happen to be 000000, and then 111111 is used. The entered code therefore
    // differs from the sent one on every run.
    std::string wrong = sent == "000000" ? "111111" : "000000";
    auto code = screen->authCodeView();
    // Filling all six boxes is enough to start the check; no button is tapped here.
    code->setAuthCode(wrong);
    // The error text appears first and the boxes are emptied only when the shake is over, which is
    // why the text is awaited here and the empty field is checked only after settling.
    ASSERT_TRUE(waitFor([&] { return !code->errorMessage().empty(); }));
    EXPECT_EQ(code->errorMessage(), "The verification code is wrong");
    settle();
    EXPECT_EQ(code->authCode(), "") << "cleared after the shake";
    EXPECT_FALSE(user->isLogin());

    screen->verifyAuthCodeFailure("x");
    // Two characters don't fill the code, so setting them starts no new check that could change
    // the field.
    code->setAuthCode("12");
    JXProgressUtils::recordErrorAlert(nullptr);
    auto network = jvsdk_errorWithErrorCode(JVSDKErrorNetwork, "offline");
    // An empty result tells the caller that the entered code is not to blame, so there is nothing
    // to write under the boxes.
    EXPECT_FALSE(JVAuthCodeViewController::checkFailureText(network));
    EXPECT_EQ(code->authCode(), "12");
}

// Drives the view through its hidden text field as a keyboard would, and checks after each step
// both the field's text and which box is marked as the next to fill.
TEST_F(LoginScreens, TheCodeViewTypesPastesAndDeletes)
{
    auto code = JVAuthCodeView::make();
    window->addSubview(code);
    code->setFrame(CGRect::make(24, 200, 300, 140));
    std::vector<std::string> reported;
    // Collects every report instead of keeping the last one, so that a double report would show up
    // as a second entry.
    code->authCodeCompleted([&](const std::string& c) { reported.push_back(c); });
    // Gives the index of the marked box, or -1 when none is marked. Were several marked, the last
    // would win, and the comparison with the expected index would fail for any other.
    auto selected = [&] {
        long index = -1;
        for (std::size_t i = 0; i < code->labels().size(); ++i)
            if (code->labels()[i]->isSelect())
                index = long(i);
        return index;
    };
    struct Step {
        const char* action; // "type", "delete", "return"
        const char* text;
        const char* field;
        // The marked box has the index of the next character to come, which equals the number
        // already typed: after "12" it is 2. With six typed there is no next box, hence -1.
        long selectedBox;
    } steps[] = {
        { "type", "", "", 0 },
        { "type", "12", "12", 2 },
        { "type", "345", "12345", 5 },
        { "type", "6", "123456", -1 },
        { "type", "7", "123456", -1 },
        { "return", "", "123456", -1 },
        { "delete", "", "12345", 5 },
        { "delete", "", "1234", 4 },
    };
    // The driver's typing calls name no view, so the field has to have the focus before the first
    // step.
    ASSERT_TRUE(code->codeTextField()->becomeFirstResponder());
    // The steps build on one another: each expected text includes what the earlier steps left in
    // the field, so rows can't be reordered or removed alone.
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.action) + " " + s.text);
        if (std::string(s.action) == "type")
            UITestDriver::typeText(s.text);
        else if (std::string(s.action) == "delete")
            UITestDriver::deleteBackward();
        else
            UITestDriver::pressReturn();
        // Typing "7" after six characters leaves the field as it was; the extra character is
        // dropped rather than replacing the last one.
        EXPECT_EQ(code->authCode(), s.field);
        EXPECT_EQ(selected(), s.selectedBox);
    }
    // The report comes a moment after the sixth character and carries what the field holds at that
    // time. The two deletions came before it, so the text is "1234" and not "123456".
    settle(0.2);
    EXPECT_EQ(reported, std::vector<std::string> { "1234" }) << "reported once, with the digits left then";

    // A paste of nine digits into an empty field keeps the first six.
    reported.clear();
    code->setAuthCode("");
    UITestDriver::typeText("907856413");
    EXPECT_EQ(code->authCode(), "907856");
    // Index 5 is the last of the six boxes. It shows the sixth digit of the paste; the remaining
    // 4, 1 and 3 are gone.
    EXPECT_EQ(code->labels()[5]->text(), "6");
    settle(0.2);
    EXPECT_EQ(reported, std::vector<std::string> { "907856" });
    code->setErrorMessage("wrong");
    code->setAuthCode("");
    // Emptying the field from code leaves the message standing. That lets a screen clear a wrong
    // code and still show why it was refused.
    EXPECT_EQ(code->errorMessage(), "wrong") << "only the user's edits clear the error";
    // With the field empty, the mark is back on the first box.
    EXPECT_EQ(selected(), 0);
}

// Counts what a reader sees as one character, not bytes or code points. A limit of six bytes would
// already be full after two full-width digits.
TEST_F(LoginScreens, TheCodeViewHoldsWholeCharactersOfAnyScript)
{
    auto code = JVAuthCodeView::make();
    window->addSubview(code);
    code->setFrame(CGRect::make(24, 200, 300, 140));
    std::vector<std::string> reported;
    code->authCodeCompleted([&](const std::string& c) { reported.push_back(c); });
    ASSERT_TRUE(code->codeTextField()->becomeFirstResponder());
    struct Case {
        const char* typed;
        const char* field;
        // Expected text of all six boxes from left to right; an empty string stands for a box not
        // yet filled.
        std::vector<std::string> boxes;
    } cases[] = {
        // Full-width digits of an Asian keyboard: three bytes each.
        { "\uFF11\uFF12", "\uFF11\uFF12", { "\uFF11", "\uFF12", "", "", "", "" } },
        // An emoji and a letter with a combining mark stay whole.
        { "1\U0001F44Dé\u0301", "1\U0001F44Dé\u0301", { "1", "\U0001F44D", "é\u0301", "", "", "" } },
        // Seven characters of two bytes: six are kept, none cut in half.
        { "ääääääz", "ääääää", { "ä", "ä", "ä", "ä", "ä", "ä" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row starts from an empty field. The last row's full code is left in place on
        // purpose, for the seventh-character check after the loop.
        code->setAuthCode("");
        UITestDriver::typeText(c.typed);
        EXPECT_EQ(code->authCode(), c.field);
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(code->labels()[i]->text(), c.boxes[i]) << "box " << i;
    }
    // Six characters fill the code, however many bytes: no seventh is taken.
    UITestDriver::typeText("1");
    EXPECT_EQ(code->authCode(), "ääääää");
    settle(0.2);
    // One entry only: the first two rows hold two and three characters and never fill the code,
    // and the refused seventh character doesn't set off another report.
    EXPECT_EQ(reported, std::vector<std::string> { "ääääää" });
}

// Time comes from the test clock. Advancing it only moves the time; the run loop has to turn
// afterwards for the countdown's ticks to be carried out.
TEST_F(LoginScreens, TheResendCountdownRunsOnThePlatformClock)
{
    auto code = JVAuthCodeView::make();
    window->addSubview(code);
    int resends = 0;
    code->retryButtonAddTarget([&] { ++resends; });
    code->setSuccessMessage("Sent to 15112345678");
    code->retryButtonStartCountDown();
    EXPECT_EQ(code->remainingTime(), 60);
    EXPECT_NE(code->sentLineText().find("(60s)"), std::string::npos);
    EXPECT_FALSE(code->resendOffered());
    // Calls the resend action directly, so it is the view's own state that has to refuse it and
    // not merely a missing link.
    code->tapResend();
    EXPECT_EQ(resends, 0) << "no resend while counting";
    // Stops halfway so that the restart below has something to discard: without a real reset the
    // view would carry on from 30.
    clock->advance(30);
    NSRunLoop::runUntilIdle();
    code->retryButtonStartCountDown();
    EXPECT_EQ(code->remainingTime(), 60) << "a restart begins again at 60";
    // Goes on second by second and turns the loop each time. After 59 steps one second must be
    // left and resending still be closed; the sixtieth step opens it.
    for (int i = 0; i < 59; ++i) {
        clock->advance(1);
        NSRunLoop::runUntilIdle();
    }
    EXPECT_EQ(code->remainingTime(), 1);
    EXPECT_FALSE(code->resendOffered());
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(code->resendOffered());
    // Puts a partly typed code in the boxes, to show that asking for a new code empties them: the
    // old digits belong to a code that is being replaced.
    code->setAuthCode("123");
    code->tapResend();
    EXPECT_EQ(resends, 1);
    EXPECT_EQ(code->authCode(), "");
}

// Finds the link by asking the text view point by point and then taps the real place on the
// screen. This covers layout and touch handling, which calling the resend action directly would
// pass over.
TEST_F(LoginScreens, TheResendLinkSitsInTheSentLineAndIsTappedThereHoweverLongTheText)
{
    auto code = JVAuthCodeView::make();
    code->setFrame({ 24, 200, 327, 140 });
    window->addSubview(code);
    int resends = 0;
    code->retryButtonAddTarget([&] { ++resends; });
    // A long address makes the link's place depend on how the text is laid out in 327 points, so
    // the test searches for it instead of assuming a position.
    code->setSuccessMessage("The code was sent to annemarie.longname-example@example.com");
    code->retryButtonStartCountDown();
    window->layoutIfNeeded();
    auto line = code->successTextView();
    ASSERT_TRUE(line);
    // Where the line carries the resend link, on the screen, if anywhere.
    auto linkPoint = [&]() -> std::optional<CGPoint> {
        // Lays out first, because the search asks for positions and the text has changed since the
        // last call once the countdown is over.
        window->layoutIfNeeded();
        // Tries one point after another, row by row, and takes the first hit, which is the link's
        // topmost and then leftmost point. Two points are added each way so that the tap lands
        // within the link and not on its very edge. Converting to a null view gives window
        // coordinates, which tapAtPoint takes.
        for (double y = 1; y < line->bounds().size.height; y += 1)
            for (double x = 1; x < line->bounds().size.width; x += 1)
                if (line->linkAtPoint({ x, y }) == std::optional<std::string>(JVAuthCodeView::kResendLink))
                    return line->convertPoint_toView({ x + 2, y + 2 }, nullptr);
        return std::nullopt;
    };
    EXPECT_FALSE(linkPoint()) << "no link while counting";
    // The line itself can be tapped during the countdown, but with no link in it the tap must not
    // count as a resend.
    ASSERT_TRUE(UITestDriver::tapView(*line));
    EXPECT_EQ(resends, 0);

    // Skips the whole countdown in one jump, so a late turn of the run loop must also end with
    // resending on offer.
    clock->advance(double(JVAuthCodeView::kCountDownSeconds));
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(code->resendOffered());
    // The remaining seconds have left the line and the resend wording follows the message after a
    // comma, in the same text and not as a separate button.
    EXPECT_EQ(code->sentLineText(), "The code was sent to annemarie.longname-example@example.com, " + jv_localized("login_getcode_resend"));
    auto at = linkPoint();
    ASSERT_TRUE(at);
    // The view's bounds are brought into window coordinates too, since the link's point already
    // is; comparing the two in different coordinates would prove nothing.
    CGRect inside = code->convertRect_toView(code->bounds(), nullptr);
    EXPECT_TRUE(inside.contains(*at)) << "the link stays inside the code view";
    code->setAuthCode("123");
    ASSERT_TRUE(UITestDriver::tapAtPoint(*at));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(resends, 1);
    EXPECT_EQ(code->authCode(), "");

    // The shake eases in and out.
    code->shakeCodeViewWithCompletion(nullptr);
    // The key is looked up instead of spelled out, so the test holds whatever the animation is
    // called, provided it is the only one on the field's layer.
    auto keys = code->codeTextField()->layer()->animationKeys();
    ASSERT_EQ(keys.size(), 1u);
    auto shake = code->codeTextField()->layer()->animationForKey(keys[0]);
    ASSERT_TRUE(shake && shake->timingFunction());
    // An even movement would give 0.2 at 0.2 and 0.8 at 0.8. Lagging behind at the start and being
    // ahead near the end is what makes the curve ease at both ends.
    EXPECT_LT(shake->timingFunction()->evaluate(0.2), 0.15) << "slow at the start";
    EXPECT_GT(shake->timingFunction()->evaluate(0.8), 0.85) << "slow at the end";
    // Moves time past the shake and turns the loop, so its end is handled while the view still
    // exists.
    clock->advance(1);
    NSRunLoop::runUntilIdle();
}

TEST_F(LoginScreens, TheBlockingCoverGoesWithItsScreen)
{
    ASSERT_TRUE(tap("start_login"));
    {
        // The inner block limits the life of this pointer. Held any longer, it would keep the
        // popped screen alive, and the test could not see what happens when the screen goes away.
        auto screen = topAs<JVLoginViewController>();
        ASSERT_TRUE(screen);
        // Started twice on purpose: leaving the screen must lift the cover completely, even after
        // more than one start.
        screen->startLoadingWithButton(screen->loginButton());
        screen->startLoadingWithButton(screen->loginButton());
        EXPECT_TRUE(coverShown());
        screen->navigationController()->popViewControllerAnimated(false);
    }
    settle();
    EXPECT_FALSE(coverShown()) << "a closed screen leaves no cover behind";
    // The tap only gets through if nothing lies over the guide, so this checks the effect on the
    // user as well as the cover's state.
    EXPECT_TRUE(tap("start_login")) << "touches reach the guide again";
}

namespace {

// Stands in for the system's dialog and answers at once, inside the request. It fails when an
// error code is set and otherwise hands out the credential as the test last left it.
class TestAppleProvider : public JVAppleAuthorizationProvider {
public:
    void requestAuthorization(std::function<void(const JVAppleIdCredential&)> completed,
        std::function<void(long)> failed) override
    {
        ++requests;
        if (errorCode)
            failed(*errorCode);
        else
            completed(credential);
    }
    // Changed by the tests between requests, for instance to play a later sign-in in which the
    // name and e-mail are missing.
    JVAppleIdCredential credential;
    // Stays in force until it is reset or replaced: once set, every further request fails with it.
    std::optional<long> errorCode;
    int requests { 0 };
};

} // namespace

// Signs in twice as one user, the second time without personal data, then looks at the stored
// files, and then tries a second user and the failures. The order matters, since the later parts
// rely on the record left by the first sign-in.
TEST_F(LoginScreens, SignInWithAppleKeepsTheNameAndEMailInAnOwnerOnlySealedRecord)
{
    auto provider = std::make_shared<TestAppleProvider>();
    JVAppleAuthorizationProvider::setCurrent(provider);
    auto apple = JVLoginModuleAppleAuthorizationController::sharedInstance();
    std::vector<JVAppleIdAuthorizationModel> models;
    std::vector<std::optional<NSError>> errors;
    // Runs one sign-in and turns the run loop, so a result delivered through the loop has been
    // collected by the time the helper returns.
    auto start = [&] {
        apple->handleAppleIDVerificationWithSuccess([&](const auto& m) { models.push_back(m); },
            [&](const auto& e) { errors.push_back(e); });
        NSRunLoop::runUntilIdle();
    };
    provider->credential = JVAppleIdCredential { "apple-user-1", "id-token", "auth-code", 2, std::string("ann@privaterelay.test"),
        JVPersonNameComponents { std::nullopt, std::string("Ann"), std::nullopt, std::string("Lee"), std::nullopt, std::nullopt } };
    start();
    // The system hands out e-mail and name only at a user's first authorization. The second
    // sign-in therefore comes without them and has to fill the gap from the stored record.
    provider->credential.email.reset();
    provider->credential.fullName.reset();
    start();
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[1].email, "ann@privaterelay.test") << "restored from the record";
    ASSERT_TRUE(models[1].fullName);
    EXPECT_EQ(models[1].fullName->familyName, "Lee");

    // The record is sealed and only the owner may read it.
    auto dir = apple->keychain()->directory();
    int records = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        struct stat st {};
        ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
        // Masking with 0777 leaves only the permission bits, and 0600 is read and write for the
        // owner alone. The check applies to every file in the folder, including those that are not
        // records.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
        std::string bytes = testsupport::readFile(entry.path());
        // Searches the raw bytes for parts of the e-mail and the family name; finding either would
        // mean that the data lies there in plain text.
        EXPECT_EQ(bytes.find("privaterelay"), std::string::npos);
        EXPECT_EQ(bytes.find("Lee"), std::string::npos);
        // The folder may hold other files, so only those ending in .record count. Two sign-ins by
        // one user must still leave exactly one.
        records += entry.path().extension() == ".record";
    }
    EXPECT_EQ(records, 1);

    // Another user without a record gets no name.
    provider->credential.user = "apple-user-2";
    start();
    // The first user's record is still there, so an empty e-mail shows that records are looked up
    // per user and not just taken from the last sign-in.
    EXPECT_FALSE(models.back().email);

    struct Case {
        long code;
        // No value means that the failure callback is called without an error, as for 1000: the
        // caller learns that the sign-in ended but has no text to show.
        std::optional<std::string> text;
    } failures[] = { { 1001, "Authorisation cancelled" }, { 1004, "Authorisation failed" }, { 1, "Authorisation failed" },
        { 1000, std::nullopt } };
    for (const auto& f : failures) {
        provider->errorCode = f.code;
        start();
        ASSERT_FALSE(errors.empty());
        // Both sides are optionals, so a missing error equals a missing text, and a present one is
        // compared by its wording.
        EXPECT_EQ(errors.back() ? std::optional(errors.back()->localizedDescription()) : std::nullopt, f.text);
        if (errors.back()) {
            // Whatever the provider's code was, the caller sees 1501 and has to tell failures
            // apart by their text.
            EXPECT_EQ(errors.back()->code(), 1501);
        }
    }
    // The provider is shared by the whole process and would otherwise answer the sign-ins of later
    // tests too.
    JVAppleAuthorizationProvider::setCurrent(nullptr);
}

// Only the first credential carries the name and e-mail: a record that cannot be
// written is said in the log (without them), and this sign-in still carries them.
TEST_F(LoginScreens, SignInWithAppleSaysWhenTheRecordCannotBeKept)
{
    auto provider = std::make_shared<TestAppleProvider>();
    JVAppleAuthorizationProvider::setCurrent(provider);
    auto apple = JVLoginModuleAppleAuthorizationController::sharedInstance();
    // A file where the keychain's folder should be: no record can be written.
    testsupport::writeFile(tmp / "blocked", "x");
    // Swaps the store of the shared controller for one whose folder cannot be created, since a
    // plain file already has that path.
    apple->setKeychain(std::make_shared<JVLoginKeychain>((tmp / "blocked").string()));
    // Has to exist before the sign-in, because the line in question is written while the
    // credential is being handled.
    testsupport::LogLinesCapture capture;
    std::vector<JVAppleIdAuthorizationModel> models;
    provider->credential = JVAppleIdCredential { "apple-user-1", "id-token", "auth-code", 2, std::string("ann@privaterelay.test"),
        JVPersonNameComponents { std::nullopt, std::string("Ann"), std::nullopt, std::string("Lee"), std::nullopt, std::nullopt } };
    apple->handleAppleIDVerificationWithSuccess([&](const auto& m) { models.push_back(m); }, [](const auto&) {});
    NSRunLoop::runUntilIdle();
    auto lines = capture.lines();
    // Removed before the first check, since a failing ASSERT leaves the test at once and would
    // skip a later clean-up.
    JVAppleAuthorizationProvider::setCurrent(nullptr);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].email, "ann@privaterelay.test");
    auto said = std::find_if(lines.begin(), lines.end(),
        [](const std::string& l) { return l.find("name and e-mail were not kept") != std::string::npos; });
    ASSERT_NE(said, lines.end());
    // Goes through all captured lines and not only the warning, so the personal data may not slip
    // out in a neighbouring line either.
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("privaterelay"), std::string::npos) << line;
        EXPECT_EQ(line.find("Lee"), std::string::npos) << line;
    }
}

// Walks through the screens in one go and takes a picture at each stop. A picture shows what the
// earlier steps left on the screen, so moving a step can change those after it.
TEST_F(LoginScreens, ReferencePictures)
{
    auto snap = [&](const char* name) {
        // Lets two seconds pass so that transitions are over; a picture taken in mid-movement
        // would not be repeatable.
        settle(2);
        EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, name));
    };
    snap("guide");
    ASSERT_TRUE(tap("start_login"));
    snap("login");
    ASSERT_TRUE(openRoute("registernew", Value::dict({ { "countryAbb", "CN" } })));
    auto registration = topAs<JVForeignRegisterViewController>();
    ASSERT_TRUE(registration);
    // The region CN is what brings up the version with tabs here, and it opens on the e-mail page.
    // The layout is checked first, so a wrong one is reported by name and not only as a differing
    // picture.
    EXPECT_EQ(registration->layout(), JVForeignRegisterViewController::Layout::Tabs);
    snap("registration_email_tab");
    ASSERT_TRUE(tap("register_tab_phone"));
    EXPECT_EQ(registration->visiblePage(), registration->phoneVC());
    snap("registration_phone_tab");
    ASSERT_TRUE(openRoute("jv_auth_code_login", Value::dict({ { "account", kMobile }, { "countryAbb", "DE" } })));
    ASSERT_TRUE(tap("login_btn_get_code"));
    ASSERT_TRUE(waitFor([&] { return topAs<JVAuthCodeViewController>() != nullptr; }));
    // Two of six characters show filled boxes, the marked one and empty ones in a single picture,
    // and are too few to start a check that would change the screen.
    topAs<JVAuthCodeViewController>()->authCodeView()->setAuthCode("12");
    snap("code_screen");
}

// Each picture of the guide and the login form is the bundle's, at the size
// it was drawn for (a missing one leaves a blank tap area or a flat screen).
TEST_F(LoginScreens, GuideAndLoginFormShowTheirPictures)
{
    auto guide = topAs<JVGuideViewController>();
    ASSERT_TRUE(guide);
    struct Case {
        const char* what;
        // A function and not an image, so the picture is read when its row is checked and each row
        // can reach into a different view.
        std::function<UIImagePtr()> image;
        CGSize points;
    };
    std::vector<Case> guideCases {
        { "guide background", [&] { return guide->bgImage()->image(); }, { 187.5, 406 } },
        { "guide logo", [&] { return guide->logoImage()->image(); }, { 84, 84 } },
    };
    for (const auto& c : guideCases) {
        SCOPED_TRACE(c.what);
        auto image = c.image();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size().width, c.points.width);
        EXPECT_EQ(image->size().height, c.points.height);
    }
    ASSERT_TRUE(tap("start_login"));
    auto login = topAs<JVLoginViewController>();
    ASSERT_TRUE(login);
    // Can only be built once the login form is open, since its functions read from that screen.
    std::vector<Case> formCases {
        { "clear icon", [&] { return login->passwordView()->clearView()->image(); }, { 16, 16 } },
        { "closed eye", [&] { return login->passwordView()->showPswdView()->image(); }, { 20, 20 } },
        { "tick box", [&] { return login->apView()->selectImageView()->image(); }, { 16, 16 } },
    };
    for (const auto& c : formCases) {
        SCOPED_TRACE(c.what);
        auto image = c.image();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size().width, c.points.width);
        EXPECT_EQ(image->size().height, c.points.height);
    }
    // Sets the box to unticked explicitly, so the comparison doesn't depend on the state the form
    // opens in.
    login->apView()->setAgree(false);
    auto unticked = login->apView()->selectImageView()->image();
    ASSERT_TRUE(unticked);
    login->apView()->setAgree(true);
    ASSERT_TRUE(login->apView()->selectImageView()->image());
    EXPECT_NE(login->apView()->selectImageView()->image(), unticked) << "the ticked box is its own picture";
}

// The QR confirmation shows the app's icon in grey: opaque, one pixel per
// point, each pixel's channels equal and as bright as the eye sees the
// icon's colour.
TEST_F(LoginScreens, QRConfirmationShowsTheAppIconInGrey)
{
    signInDirectly();
    // Issued with the cloud's own time, which is the clock its validity is tied to, and not with
    // the machine's time.
    std::string token = cloud->qrLogins().issue("Kalvor Pad", cloud->now());
    ASSERT_TRUE(openRoute("qrLogin", Value::dict({ { "token", token } })));
    auto qr = topAs<JVQRLoginViewController>();
    ASSERT_TRUE(qr);
    ASSERT_TRUE(qr->logoBgImage()->image()) << "the card behind the icon";
    auto grey = qr->logoImage()->image();
    ASSERT_TRUE(grey);
    auto icon = UIImage::imageNamed("AppIcon60x60");
    ASSERT_TRUE(icon);
    // Scale 1 makes a point and a pixel the same, so the icon's size in points must equal the grey
    // picture's size in pixels.
    EXPECT_EQ(grey->scale(), 1);
    EXPECT_EQ(grey->pixelWidth(), int(icon->size().width));
    EXPECT_EQ(grey->pixelHeight(), int(icon->size().height));
    // Samples a place close to the corner and two further in, so a mistake that depends on the
    // position has a chance to show.
    for (auto [x, y] : { std::pair { 2, 2 }, std::pair { 30, 30 }, std::pair { 30, 12 } }) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        std::uint32_t in = icon->pixelAt(x, y);
        std::uint32_t out = grey->pixelAt(x, y);
        // Pixels are packed as alpha, red, green, blue from the top byte down. The weights add up
        // to 1, so white stays 255, while pure green gives 0.587 * 255, about 150, and pure blue
        // only about 29.
        double seen = 0.299 * ((in >> 16) & 0xFF) + 0.587 * ((in >> 8) & 0xFF) + 0.114 * (in & 0xFF);
        EXPECT_EQ(out >> 24, 0xFFu);
        EXPECT_EQ((out >> 16) & 0xFF, out & 0xFF);
        EXPECT_EQ((out >> 8) & 0xFF, out & 0xFF);
        // Two steps of room are left for rounding, since the expected value is a fraction and a
        // channel is a whole number.
        EXPECT_NEAR(double(out & 0xFF), seen, 2.0);
    }
    EXPECT_FALSE(JVQRLoginViewController::grayImage(nullptr));
    // Half a point at scale 4 is still 2 by 2 pixels, so it is the size in points that decides,
    // and the result is null as for a missing picture.
    EXPECT_FALSE(JVQRLoginViewController::grayImage(UIImage::imageWithColor(UIColor::whiteColor(), { 0.5, 0.5 }, 4)))
        << "under a point there is nothing to draw";
    // The source has 6 by 4 pixels for 3 by 2 points. The result has one pixel per point and so
    // shrinks to 3 by 2.
    auto half = JVQRLoginViewController::grayImage(UIImage::imageWithColor(UIColor::whiteColor(), { 3, 2 }, 2));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->pixelWidth(), 3);
    EXPECT_EQ(half->pixelHeight(), 2);
}

TEST_F(LoginScreens, ReferencePicturesSignedIn)
{
    signInDirectly();
    auto service = JVModule::serviceOfProtocol<JVLoginProtocol>();
    service->gotoSwitchRegionViewController();
    auto regions = topAs<JVLoginSelectRegionViewController>();
    ASSERT_TRUE(regions);
    // The list is filled after the screen has opened; a picture taken earlier would show it empty.
    ASSERT_TRUE(waitFor([&] { return !regions->dataSource().empty(); }));
    settle(2);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "region_list"));
    std::string token = cloud->qrLogins().issue("Kalvor Pad", cloud->now());
    ASSERT_TRUE(openRoute("qrLogin", Value::dict({ { "token", token } })));
    auto qr = topAs<JVQRLoginViewController>();
    // The button is enabled some time after the screen opens, so the test waits for it and takes
    // the picture in the final state.
    ASSERT_TRUE(waitFor([&] { return qr->loginButton()->isEnabled(); }));
    settle(2);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), kReferences, "qr_confirmation"));
}

// Both completions first look at whether a user is signed in, and announce only what fits that
// state.
TEST_F(LoginScreens, CompletionsAnnounceInOrderOnlyWhileSignedIn)
{
    std::vector<std::string> heard;
    // Declared after the list and so destroyed before it; the observers are registered under this
    // object and write into that list by reference.
    auto owner = std::make_shared<int>(0);
    // One observer for each name, all writing to the same list, so the list keeps the order across
    // different notifications. The name is captured by value because the loop variable changes.
    for (const char* name : { JVUserDidRegisterSuccessNotification, JVUserDidLoginSuccessNotification, JVUserDidLogOutNotification })
        NSNotificationCenter::defaultCenter().addObserver(owner, name, [&heard, name](const NSNotification&) { heard.push_back(name); });
    JVLoginModuleBiz::registerCompleted();
    EXPECT_TRUE(heard.empty()) << "signed out: nothing to announce";
    signInDirectly();
    // Signing in may itself announce something; the list is emptied so that only the next call is
    // measured.
    heard.clear();
    JVLoginModuleBiz::registerCompleted();
    // Registration comes before login, and a completed registration announces both.
    EXPECT_EQ(heard, (std::vector<std::string> { JVUserDidRegisterSuccessNotification, JVUserDidLoginSuccessNotification }));
    heard.clear();
    // Reports a sign-out without performing one. As the user is in fact still signed in, no
    // notification goes out and the home screen stays.
    JVLoginModuleBiz::signOutCompleted();
    EXPECT_TRUE(heard.empty()) << "still signed in: only logged";
    EXPECT_TRUE(isHome());
}

// Success and failure raise the same counter, so one answer is demanded in total, whichever of the
// two it is.
TEST_F(LoginScreens, TheRegionNameIsAnsweredExactlyOnce)
{
    auto service = JVModule::serviceOfProtocol<JVLoginProtocol>();
    ASSERT_TRUE(service);
    int answers = 0;
    std::string name = "unset";
    // While signed out the answer arrives before the call returns, as the checks follow without
    // waiting. It is an empty name through the first callback, for an error would leave "unset".
    service->localizedRegionOfCurrentUser([&](const std::string& n) { ++answers; name = n; }, [&](const NSError&) { ++answers; });
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(name, "") << "signed out";
    signInDirectly();
    answers = 0;
    service->localizedRegionOfCurrentUser([&](const std::string& n) { ++answers; name = n; }, [&](const NSError&) { ++answers; });
    ASSERT_TRUE(waitFor([&] { return answers > 0; }));
    // Gives a second answer time to arrive; checking right after the first would not notice it.
    settle();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(name.empty());
}

// A brand whose accounts all belong to one calling code.
class ChinaOnlyLoginConfig : public NSObject, public JVLoginModuleConfigProtocol {
    JV_CLASS(ChinaOnlyLoginConfig, NSObject)
public:
    // Two optionals, one inside the other. The value returned here fills both, so there is an
    // answer and it is the code 86.
    std::optional<std::optional<std::string>> fixedCountryCode() override { return std::optional<std::string>("86"); }
};
// Registering the class changes nothing for other tests by itself: it takes effect only after a
// test has made it the service for the login configuration.
JV_REGISTER_CLASS(ChinaOnlyLoginConfig);

namespace {

// What the row told its delegate, with the code the row still showed then.
class CountryChanges : public JVSelectCountryDelegate {
public:
    // Held weakly so that the recorder does not keep the row alive; a row that is gone is read as
    // an empty code.
    std::weak_ptr<JVSelectCountryView> row;
    std::vector<std::string> heard;
    // Writes down the message together with the code the row shows at that moment, for example
    // "abb FR over 49", which reveals whether the row was changed before or after the call.
    void countryAbbDidChanged(const std::string& abb) override { heard.push_back("abb " + abb + " over " + shown()); }
    void countryAbbDidChanged_countryCode(const std::string& abb, const std::string& code) override
    {
        heard.push_back("abb+code " + abb + " " + code + " over " + shown());
    }

private:
    std::string shown() const
    {
        auto view = row.lock();
        return view ? view->countryCode() : "";
    }
};

} // namespace

// Separates three ways a country can be set: by a screen, which is silent, by the user's pick,
// which is told to the delegate, and by the brand's fixed code, which rules out both.
TEST_F(LoginScreens, TheCountryRowTellsOnlyOfAnotherPickedCountryAndAFixedCodeLocksIt)
{
    // Takes the expected name from the same country data the row uses, so the checks hold in
    // whatever language the names are given.
    auto name = [](const char* abb) { return JVLoginModuleBiz::getCountryModelWithAbb(abb).value().countryName; };
    auto row = JVSelectCountryView::make();
    auto changes = std::make_shared<CountryChanges>();
    changes->row = row;
    row->setDelegate(changes);
    EXPECT_EQ(row->countryCode(), "49") << "the device's country";
    EXPECT_EQ(row->countryLabel()->text(), name("DE") + " +49");
    EXPECT_FALSE(row->arrowImageView()->isHidden());
    EXPECT_FALSE(row->gestureRecognizers().empty());
    // Only the label loses its code; the row still knows the calling code and shows it again when
    // switched back.
    row->setShowCountryCode(false);
    EXPECT_EQ(row->countryLabel()->text(), name("DE"));
    row->setShowCountryCode(true);

    row->setCountryAbb("US");
    EXPECT_EQ(row->countryLabel()->text(), name("US") + " +1");
    // An unknown region empties code and name instead of keeping those of the United States, so no
    // wrong code can linger.
    row->setCountryAbb("XX");
    EXPECT_EQ(row->countryCode(), "");
    EXPECT_EQ(row->countryName(), "");
    // Goes back to 49, because the picks below are judged against the code the row has now.
    row->setCountryAbb("DE");
    EXPECT_TRUE(changes->heard.empty()) << "a screen's setting is not the user's choice";

    auto picker = std::make_shared<JXSelectCountryViewController>();
    // The model has the same code but a different name text. The code decides whether the delegate
    // hears of it, while the label takes the new name either way.
    row->didSelectCountry_model(*picker, JXCountryModel { "49", "DE", "Deutschland", "D" });
    EXPECT_TRUE(changes->heard.empty()) << "the same calling code again";
    EXPECT_EQ(row->countryLabel()->text(), "Deutschland +49") << "but the row is drawn again";
    row->didSelectCountry_model(*picker, JXCountryModel { "33", "FR", "France", "F" });
    // Both messages are sent while the row still has 49, the short one first. A delegate that asks
    // the row for its code during the call gets the old one and must use the argument.
    EXPECT_EQ(changes->heard, (std::vector<std::string> { "abb FR over 49", "abb+code FR 33 over 49" }));
    EXPECT_EQ(row->countryLabel()->text(), "France +33");

    JVModuleManager::sharedInstance()->registService(ChinaOnlyLoginConfig::kClassName, JVLoginModuleConfigProtocol::kProtocolName);
    // Takes the service out again when the test ends by any path; left in place, it would fix the
    // code at 86 for the tests that follow.
    struct Restore {
        ~Restore() { JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVLoginModuleConfigProtocol::kProtocolName); }
    } restore;
    // A new row is made after the service is in place, and it has the fixed code from the start
    // without anyone setting a country.
    auto fixed = JVSelectCountryView::make();
    EXPECT_EQ(fixed->countryCode(), "86");
    EXPECT_EQ(fixed->countryLabel()->text(), name("CN") + " +86");
    EXPECT_TRUE(fixed->arrowImageView()->isHidden());
    EXPECT_TRUE(fixed->gestureRecognizers().empty()) << "the row cannot be tapped";
    fixed->setCountryAbb("US");
    EXPECT_EQ(fixed->countryCode(), "86") << "a screen cannot move a fixed code";
}

TEST_F(LoginScreens, TheGuidesLogoIsTheBundlesOwnUnlessItIsASinglePixel)
{
    auto appIcon = UIImage::imageNamed("AppIcon60x60");
    ASSERT_TRUE(appIcon);
    struct Case {
        const char* what;
        // At three pixels a point, 600 by 300 is 200 by 100 points and too large for the 114-point
        // square, so it is fitted in. 240 pixels are 80 points and fit as they are. A single pixel
        // gives way to the app icon in a 90-point frame.
        int pixels[2]; // drawn at 3x
        CGSize frame;
        UIViewContentMode mode;
        bool own;
    } cases[] = {
        { "a single pixel is no logo", { 1, 1 }, { 90, 90 }, UIViewContentMode::ScaleAspectFit, false },
        { "a wide logo is fitted into 114 points", { 600, 300 }, { 114, 114 }, UIViewContentMode::ScaleAspectFit, true },
        { "a small logo keeps its size", { 240, 240 }, { 80, 80 }, UIViewContentMode::Center, true },
    };
    // The search folders are shared by the whole process, so they are kept here and put back when
    // the test ends, even after a failed ASSERT.
    auto saved = UIImage::resourcePaths();
    struct Restore {
        std::vector<std::filesystem::path> pictures;
        ~Restore() { UIImage::setResourcePaths(pictures); }
    } restore { saved };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each row, so one row's logo never overwrites another's under the same file
        // name.
        auto folder = tmp / ("logo" + std::to_string(n++));
        std::filesystem::create_directories(folder);
        // The size is given in points, hence the division by 3; with scale 3 the picture has
        // exactly the number of pixels named in the table.
        auto logo = UIImage::imageWithColor(UIColor::colorWithRed(0, 0.5, 1, 1), { c.pixels[0] / 3.0, c.pixels[1] / 3.0 }, 3);
        auto png = logo->pngData();
        ASSERT_TRUE(png);
        testsupport::writeFile(folder / "login_icon@3x.png", std::string(png->begin(), png->end()));
        auto paths = saved;
        // Put in front so that this logo is found before any of the same name in the usual
        // folders, which stay in the list for the app icon.
        paths.insert(paths.begin(), folder);
        UIImage::setResourcePaths(paths);
        UIImageView view;
        JVGuideViewController().setLogo(view);
        ASSERT_TRUE(view.image());
        EXPECT_EQ(view.frame().size.width, c.frame.width);
        EXPECT_EQ(view.frame().size.height, c.frame.height);
        EXPECT_EQ(view.contentMode(), c.mode);
        // Rounded corners and clipping apply to all three cases, the app icon included.
        EXPECT_EQ(view.layer()->cornerRadius(), 18);
        EXPECT_TRUE(view.clipsToBounds());
        // Compares the pixels themselves: they must equal the app icon's only where the bundle's
        // logo was turned down.
        EXPECT_EQ(UIImageStraightPixels(*view.image()) == UIImageStraightPixels(*appIcon), !c.own);
    }
}

TEST_F(LoginScreens, ForAnEMailOnlyCountryTheResetAsksForAnEMailAndHidesTheCallingCode)
{
    // The brand signs up by phone in 86, 1 and 49 only.
    ASSERT_TRUE(openRoute("jv_forget_password", Value::dict({ { "countryAbb", "DE" } })));
    auto reset = topAs<JVFgtPwdViewController>();
    ASSERT_TRUE(reset);
    auto row = reset->selectCountryView();
    struct Case {
        const char* abb;
        // Read only for rows whose calling code is shown, since the label is otherwise the bare
        // country name.
        const char* code;
        const char* placeholder;
        bool callingCode;
    } cases[] = {
        { "FR", "33", "login_email", false },
        { "US", "1", "jv_phone_email", true },
        { "GB", "44", "login_email", false },
    };
    // The starting point is a country with sign-up by phone: both kinds of account are asked for
    // and the code is visible.
    EXPECT_EQ(reset->accountView()->placeholder(), jv_localized("jv_phone_email"));
    EXPECT_EQ(row->countryLabel()->text(), row->countryName() + " +49");
    // The countries alternate between e-mail only and both kinds, so each pick has to switch the
    // screen over, and switching back is covered as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.abb);
        auto picker = std::make_shared<JXSelectCountryViewController>();
        // Reports the choice to the row as the country list does, because the screen is to react
        // to a user's pick.
        row->didSelectCountry_model(*picker, JVLoginModuleBiz::getCountryModelWithAbb(c.abb).value());
        EXPECT_EQ(reset->accountView()->placeholder(), jv_localized(c.placeholder));
        EXPECT_EQ(row->countryLabel()->text(), c.callingCode ? row->countryName() + " +" + c.code : row->countryName());
    }
}

// Rewrites the brand's configuration for each style and builds a new guide from it, since the
// buttons take their colours from the configuration.
TEST_F(LoginScreens, TheGuidesButtonsByTheBrandsStyle)
{
    auto config = tmp / "Brand.app" / "custom.json";
    const std::string shipped = testsupport::readFile(config);
    struct Restore {
        std::filesystem::path file;
        std::string text;
        ~Restore()
        {
            // Puts the shipped text back and drops the loaded configuration, so that the next
            // reader loads the file again. Without the second step the last style would live on in
            // memory.
            std::filesystem::remove(file);
            testsupport::writeFile(file, text);
            JVCustomConfig::resetSharedInstance();
        }
    } restore { config, shipped };
    struct Case {
        const char* style;
        // Colours are written as alpha, red, green, blue. 0x99FFFFFF is white at 0x99 of 0xFF,
        // which is 60 per cent, and 0x19FFFFFF is white at about 10 per cent.
        std::uint32_t loginTitle, registerTitle, registerBorder, registerBackground;
    } cases[] = {
        { "vertical", 0x99FFFFFF, 0xFFFFFFFF, 0xA3FFFFFF, 0x19FFFFFF },
        { "2", 0xFF666666, 0xFF22242C, 0xFF666666, 0x00000000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // Starts from the shipped text in every round and changes one key, so all other settings
        // of the brand stay as they are.
        auto json = Value::fromJSON(shipped);
        ASSERT_TRUE(json);
        json->set("hub_page_button_style", c.style);
        std::filesystem::remove(config);
        testsupport::writeFile(config, json->toJSON());
        // Has to come after the file is written and before the guide is made; otherwise the guide
        // would still get the style loaded earlier.
        JVCustomConfig::resetSharedInstance();
        auto guide = std::make_shared<JVGuideViewController>();
        // Builds the view and its buttons without putting the guide on the screen.
        guide->loadViewIfNeeded();
        EXPECT_EQ(guide->loginBtn()->titleColorForState(UIControlStateNormal)->argb(), c.loginTitle);
        EXPECT_EQ(guide->regBtn()->titleColorForState(UIControlStateNormal)->argb(), c.registerTitle);
        EXPECT_EQ(guide->regBtn()->layer()->borderColor()->argb(), c.registerBorder);
        // A fully transparent colour looks the same whatever its other channels hold. Where 0 is
        // expected only the alpha byte is compared, so 0x00FFFFFF would pass too; for the other
        // style all four bytes must match.
        EXPECT_EQ(guide->regBtn()->backgroundColor()->argb() & (c.registerBackground ? 0xFFFFFFFFu : 0xFF000000u),
            c.registerBackground);
    }
}
