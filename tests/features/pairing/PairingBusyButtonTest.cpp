// The steps' busy buttons: while a step works its button is disabled and
// spins beside its title (it is not merely dimmed), and it is itself again
// when the work ends.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/flow/JVActivityIndicatorButton.h"
#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "platform/foundation/NSLocale.h"
#include "foundation/localization/JVLocalizedCount.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// Builds the steps' views directly, without opening a pairing flow, and finds their buttons by
// accessibility identifier. One test switches each step between busy and idle and compares the
// button's state and the spinner's place; another builds the result step anew under each language.
// The last asks the Wi-Fi step about text edits and then types for real, so it puts its view in
// the window, where the driver can find the field and give it the keyboard.
std::shared_ptr<JVActivityIndicatorButton> busyButtonIn(const std::shared_ptr<UIView>& view, const std::string& id)
{
    // A view carrying the identifier ends the search in its branch even when it is not a
    // JVActivityIndicatorButton: the cast gives null and its subviews are not looked at.
    if (view->accessibilityIdentifier() == id)
        return std::dynamic_pointer_cast<JVActivityIndicatorButton>(view);
    for (const auto& sub : view->subviews())
        if (auto found = busyButtonIn(sub, id))
            return found;
    return nullptr;
}

} // namespace

TEST_F(PairingScreenFixture, AStepsBusyButtonSpinsBesideItsTitleAndComesBack)
{
    // The step is kept as a plain UIView for layout, while busy closes over the concrete type that
    // has the start and end calls. The lambdas hold wifi and result by reference, so both must
    // outlive the array.
    struct Case {
        const char* name;
        std::shared_ptr<UIView> step;
        std::function<void(bool)> busy;
        const char* button;
    };
    auto wifi = JVAActivatorWiFiPasswordView::make();
    auto result = JVAActivatorAddDeviceResultView::make();
    Case cases[] = {
        { "Wi-Fi step", wifi, [&](bool on) { on ? wifi->startActivityIndicating() : wifi->endActivityIndicating(); },
            "add_device_confirm" },
        { "result step", result, [&](bool on) { on ? result->startActivityIndicating() : result->endActivityIndicating(); },
            "succeed_confirm" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The step is in no window, so it gets its size and layout by hand; the spinner check
        // below measures against the button's real bounds.
        c.step->setFrame(CGRect::make(0, 0, 375, 603));
        c.step->layoutIfNeeded();
        auto button = busyButtonIn(c.step, c.button);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isEnabled());
        c.busy(true);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(button->isIndicating());
        EXPECT_EQ(button->alpha(), 1) << "spinning, not dimmed";
        auto spinner = button->spinner()->frame();
        // The title's fitting width is used, not its label's frame. For a button 300 wide with a
        // title of 60, the spinner must end at 150 - 30 - 5 = 115, give or take a point.
        double title = button->titleLabel()->sizeThatFits(button->bounds().size).width;
        EXPECT_NEAR(spinner.origin.x + spinner.size.width, button->bounds().size.width / 2 - title / 2 - 5, 1.0)
            << "5 points left of the centred title";
        EXPECT_EQ(spinner.size.width, 20);
        c.busy(false);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(button->isIndicating());
        EXPECT_FALSE(button->spinner()->superview()) << "the spinner is gone";
    }
}

// The result step's confirm button reads the shared "done" in each of the
// app's languages.
TEST_F(PairingScreenFixture, TheResultStepsConfirmReadsDoneInEachLanguage)
{
    // The preferred languages are set through a static call and outlive the test, so the
    // destructor clears them even when an ASSERT returns early; otherwise later tests would run in
    // the last case's language.
    struct Restore {
        ~Restore() { NSLocale::setPreferredLanguages(std::nullopt); }
    } restore;
    struct Case {
        const char* language;
        const char* title;
    } cases[] = { { "en", "Done" }, { "zh-Hans", "\u5B8C\u6210" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.language });
        auto result = JVAActivatorAddDeviceResultView::make();
        result->setFrame(CGRect::make(0, 0, 375, 603));
        result->layoutIfNeeded();
        auto button = busyButtonIn(result, "succeed_confirm");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->titleForState(UIControlStateNormal).value_or(""), c.title);
    }
}

TEST_F(PairingScreenFixture, TheWiFiStepRefusesAPasswordEditPastFiftyEightCharactersWhole)
{
    auto wifi = JVAActivatorWiFiPasswordView::make();
    wifi->setFrame(CGRect::make(0, 64, 375, 603));
    window->addSubview(wifi);
    settle(0.1);
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
    ASSERT_TRUE(field);
    // The length after an edit is held - range.length + the replacement's length, and 58 is the
    // most allowed. The paste gives 50 + 9 = 59 and is refused whole; the replacement gives 58 - 3
    // + 1 = 56, the deletion 58 - 1 = 57.
    struct Case {
        const char* what;
        std::size_t held;
        NSRange range;
        std::string replacement;
        bool allowed;
    } cases[] = {
        { "the 58th character", 57, { 57, 0 }, "x", true },
        { "the 59th character", 58, { 58, 0 }, "x", false },
        { "a paste that would pass the limit", 50, { 50, 0 }, std::string(9, 'y'), false },
        { "three selected characters replaced by one", 58, { 10, 3 }, "z", true },
        { "a deletion in a full field", 58, { 57, 1 }, "", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        field->setText(std::string(c.held, 'a'));
        // Compared as an optional, so a step that gives no answer at all fails the case as well.
        EXPECT_EQ(wifi->textField_shouldChangeCharactersInRange_replacementString(*field, c.range, c.replacement),
            std::optional<bool>(c.allowed));
    }
    // Typed into a full field, a key changes nothing and the limit is said.
    wifi->setPassword(std::string(58, 'a'));
    ASSERT_TRUE(field->becomeFirstResponder());
    (void)UITestDriver::typeText("b");
    EXPECT_EQ(wifi->password(), std::string(58, 'a'));
    EXPECT_TRUE(shows(jv_localizedCount("jv_config_dev_pwd_length_over_access", std::int64_t(58))));
    field->resignFirstResponder();
    wifi->removeFromSuperview();
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle(3);
}
