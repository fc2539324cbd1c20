// The pairing feedback dialog on its own, in the headless window: how it
// slides in and out, the length rule for what is typed or pasted, the
// brand's colour on Submit, the tip in the dialog when no reason is chosen,
// and its close button's event and wider touch area.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/feedback/JVAFeedbackAlertView.h"
#include "features/pairing/feedback/JVActivatorFeedbackVC.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/theme/JVTheme.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIScreen.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "uikit/core/JXIconToastView.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Stands in for the event service while a test runs. It keeps what it is sent in a static list,
// because SetUp hands the service registry a class name and keeps no instance that a test could
// ask.
class PairingDialogEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(PairingDialogEvents, NSObject)
public:
    // Shared by the whole process, so SetUp empties it before each test; without that, the checks
    // on the first entry and on the count would see events from an earlier test.
    static inline std::vector<std::pair<std::string, Value>> events;
    void event(const std::string& id, const Value& attributes) override { events.emplace_back(id, attributes); }
};
JV_REGISTER_CLASS(PairingDialogEvents);

// Each test gets a fresh dialog that is not yet shown, built for EZ mode under an orange theme.
// Tests call showFeedbackView themselves and wait kSlide before they type or tap, so that they
// work on a dialog at rest.
class PairingFeedbackDialogTest : public PairingScreenFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the brand folder written to below comes from it.
        PairingScreenFixture::SetUp();
        PairingDialogEvents::events.clear();
        JVModule::registService(PairingDialogEvents::kClassName, "JarvoSmartAPMEventProtocol");
        // A brand whose buttons are orange.
        testsupport::writeFile(brandDir.path() / "customColor.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>primary_button_bg_color</key><string>#FF4800</string>"
            "<key>primary_button_font_color</key><string>#FFFFFF</string></dict></plist>");
        // The shared theme is dropped after the plist is written and before the dialog is made, so
        // that the dialog's colours come from this brand. The #FF4800 above is what the tests read
        // back as 0xFFFF4800, with a full alpha byte in front.
        JVTheme::resetSharedTheme();
        // The dialog is 30 points narrower than the screen, so 345 on a screen 375 wide.
        dialog = JVAFeedbackAlertView::make(JV_ScreenWidth() - 30, JVLinkModeEZ);
    }
    void TearDown() override
    {
        // A test may end with the dialog still up, for example when an ASSERT leaves its body
        // early, so it is dismissed here whatever state it is in.
        if (dialog)
            dialog->dismissFromSuperview();
        // The dialog leaves the window at the end of its slide, not at the dismiss call, so the
        // slide has to run out before the pointer is dropped.
        settle(JVAFeedbackAlertView::kSlide);
        dialog.reset();
        JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol");
        // Dropped again so that the orange brand does not stay in the shared theme for the next
        // test.
        JVTheme::resetSharedTheme();
        PairingScreenFixture::TearDown();
    }

    // One layout unit: the screen's width over 375. On a screen 320 wide it is about 0.853, and
    // the dialog's resting top of 134 units is then about 114 points.
    double u() const { return JV_ScreenWidth() / 375.0; }
    // Where the dialog's top is drawn now, mid-slide included.
    double shownTop() const
    {
        // During an animation frame() already has the end value, so the drawn place is read from
        // the presentation layer. A layer's position is where its anchor point lies: with position
        // 300, height 200 and anchor 0.5 the top is 300 - 100 = 200.
        auto state = dialog->layer()->presentationState();
        return state.position.y - state.bounds.height() * state.anchorPoint.y;
    }

    std::shared_ptr<JVAFeedbackAlertView> dialog;
};

} // namespace

TEST_F(PairingFeedbackDialogTest, ItSlidesUpFromUnderTheScreenAndBackDown)
{
    dialog->showFeedbackView();
    ASSERT_TRUE(dialog->isShow());
    EXPECT_NEAR(shownTop(), JV_ScreenHeight(), 1) << "from just below the screen";
    // Halfway only the limits are checked, below the screen's height and beyond the resting top,
    // so the test holds for any easing that is still between the two.
    settle(JVAFeedbackAlertView::kSlide / 2);
    double halfway = shownTop();
    EXPECT_LT(halfway, JV_ScreenHeight());
    EXPECT_GT(halfway, 134 * u());
    // Another full slide on top of the half already spent, so the animation is over and the frame
    // can be compared with its resting place.
    settle(JVAFeedbackAlertView::kSlide);
    EXPECT_NEAR(dialog->frame().minY(), 134 * u(), 0.5);
    EXPECT_NEAR(dialog->frame().midX(), JV_ScreenWidth() / 2, 0.5);
    EXPECT_TRUE(dialog->textField()->isFirstResponder()) << "the keyboard opens";
    // Read without waiting: a second show that started the slide over would put the dialog
    // somewhere else.
    dialog->showFeedbackView();
    EXPECT_NEAR(dialog->frame().minY(), 134 * u(), 0.5) << "a second show changes nothing";

    dialog->dismissFromSuperview();
    // The two answers part here: isShow turns false as the slide down starts, while the superview
    // stays until it ends. Code that asks whether the dialog is still on the window can't go by
    // isShow.
    EXPECT_FALSE(dialog->isShow());
    EXPECT_TRUE(dialog->superviewPointer()) << "on the window while it slides down";
    settle(JVAFeedbackAlertView::kSlide);
    EXPECT_FALSE(dialog->superviewPointer());
    // Dismissing a dialog that is already off the window has to be harmless; TearDown does the
    // same after this test.
    dialog->dismissFromSuperview();
    EXPECT_FALSE(dialog->isShow());
}

TEST_F(PairingFeedbackDialogTest, ALongerPasteIsRefusedWholeAndDeletingAlwaysGoes)
{
    dialog->showFeedbackView();
    settle(JVAFeedbackAlertView::kSlide);
    auto field = dialog->textField();
    // An edit is taken when the old text and the new together come to at most 50 units, otherwise
    // it is dropped whole and not cut to fit: 45 + 5 = 50 goes in, 45 + 6 = 51 leaves the 45. The
    // two emoji rows pin the unit from both sides. A count of UTF-8 bytes would refuse the first
    // (48 + 4), a count of code points would accept the second (49 + 1).
    struct Case {
        const char* what;
        std::string before;
        std::string pasted;
        std::string after;
    } cases[] = {
        { "60 into an empty field", "", std::string(60, 'a'), "" },
        { "exactly 50", "", std::string(50, 'b'), std::string(50, 'b') },
        { "one past 50", std::string(50, 'c'), "d", std::string(50, 'c') },
        { "a paste that would pass 50 keeps what was there", std::string(45, 'e'), "ffffff", std::string(45, 'e') },
        { "one that fits", std::string(45, 'e'), "fffff", std::string(45, 'e') + "fffff" },
        // Wide characters count as their UTF-16 units.
        { "emoji count twice", std::string(48, 'g'), "\U0001F600", std::string(48, 'g') + "\U0001F600" },
        { "one emoji too many", std::string(49, 'g'), "\U0001F600", std::string(49, 'g') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // setText lays down the starting text; insertText is the edit under test, as typing or
        // pasting would make it.
        field->setText(c.before);
        field->insertText(c.pasted);
        EXPECT_EQ(field->text(), c.after);
    }
    // Starts at the limit, where a rule that looked only at the present length would block the
    // delete key as well.
    field->setText(std::string(50, 'h'));
    field->deleteBackward();
    EXPECT_EQ(field->text(), std::string(49, 'h')) << "deleting is always possible";
    // 49 + 2 = 51, so neither letter goes in; a field that cut the text to fit would have kept the
    // "h".
    field->insertText("hi");
    EXPECT_EQ(field->text(), std::string(49, 'h')) << "two more would pass 50";
    field->insertText("i");
    EXPECT_EQ(dialog->inputStr(), std::string(49, 'h') + "i") << "50 kept whole";
}

TEST_F(PairingFeedbackDialogTest, SubmitTakesTheBrandsColourOnceTwoCharactersAreTyped)
{
    dialog->showFeedbackView();
    settle(JVAFeedbackAlertView::kSlide);
    auto submit = dialog->commitBtn();
    auto field = dialog->textField();
    // Spaces around the text do not count: " x " is three characters long but holds one, so Submit
    // stays off, while " xy " holds two. The empty row comes last to show that the button also
    // goes back from orange to grey.
    struct Case {
        const char* typed;
        bool enabled;
    } cases[] = { { " x ", false }, { " xy ", true }, { "", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field->setText("");
        field->insertText(c.typed);
        EXPECT_EQ(submit->isEnabled(), c.enabled);
        // Colours are compared as packed ARGB with the alpha in the top byte: the opaque brand
        // orange when enabled, a light grey otherwise.
        EXPECT_EQ(submit->backgroundColor()->argb(), c.enabled ? 0xFFFF4800u : 0xFFF2F2F7u);
    }
    EXPECT_EQ(field->tintColor()->argb(), 0xFFFF4800u) << "the cursor in the brand's colour too";
}

TEST_F(PairingFeedbackDialogTest, SubmitWithoutAReasonTipsInTheDialogForASecond)
{
    int submitted = 0;
    dialog->setOnSubmit([&](const JVAFeedbackAlertView::Answers&) { ++submitted; });
    dialog->showFeedbackView();
    settle(JVAFeedbackAlertView::kSlide);
    // Long enough for Submit to be enabled, so the missing reason is the one thing left to stop
    // the report. The button does not wait for a reason; that is checked on the tap.
    dialog->textField()->insertText("no light");
    ASSERT_TRUE(tapId("activator_feedback_submit"));
    EXPECT_EQ(JXIconToastView::toastsForView(*dialog).size(), 1u) << "in the dialog, not an error toast on the window";
    // An earlier error alert may still exist as an object, so both no alert and one that is not
    // showing pass.
    EXPECT_FALSE(JXProgressUtils::lastErrorAlert() && JXProgressUtils::lastErrorAlert()->isShowing());
    EXPECT_TRUE(shows("Choose at least one reason"));
    EXPECT_EQ(submitted, 0);
    EXPECT_TRUE(dialog->isShow());
    // A little over the second that the tip stays.
    settle(1.1);
    EXPECT_TRUE(JXIconToastView::toastsForView(*dialog).empty()) << "gone after a second";

    // The number in the identifier is the reason's code, not its place in the list. For EZ the
    // rows have the codes 1, 2 and 4, so item2 is at index 1, but item4, tapped in the next test,
    // is at index 2.
    ASSERT_TRUE(tapId("activator_feedback_item2"));
    EXPECT_TRUE(dialog->itemViews()[1]->isSelected());
    EXPECT_TRUE(dialog->itemViews()[1]->iconView()->isSelected()) << "the circle shows the choice";
    ASSERT_TRUE(tapId("activator_feedback_submit"));
    EXPECT_EQ(submitted, 1);
}

TEST_F(PairingFeedbackDialogTest, CloseRecordsItsEventKeepsTheAnswersAndTakesTouchesBesideIt)
{
    dialog->showFeedbackView();
    settle(JVAFeedbackAlertView::kSlide);
    dialog->textField()->insertText("blinks");
    ASSERT_TRUE(tapId("activator_feedback_item4"));
    auto close = dialog->cancleBtn();
    auto window = JV_MainWindow();
    // The button's frame is in the dialog's coordinates and the driver taps in the window's, hence
    // the conversion. The point tapped below lies outside the converted frame, so it closes the
    // dialog only if the button takes touches beyond its picture.
    CGRect shown = dialog->convertRect_toView(close->frame(), window.get());
    // Inside the wider area: 12 u above and 8 u left of the picture.
    ASSERT_TRUE(static_cast<bool>(UITestDriver::tapAtPoint({ shown.minX() - 8 * u(), shown.minY() - 12 * u() })));
    EXPECT_FALSE(dialog->isShow());
    // Exactly one event also means that showing the dialog, typing and choosing a reason recorded
    // none.
    ASSERT_EQ(PairingDialogEvents::events.size(), 1u);
    EXPECT_EQ(PairingDialogEvents::events[0].first, "3992670eed87bf8e4dfc7ae1d4a3ceef");
    EXPECT_EQ(PairingDialogEvents::events[0].second.count(), 0u);
    settle(JVAFeedbackAlertView::kSlide);

    // The same dialog object is shown again, so closing must not clear it. A report that was sent
    // does clear the text.
    dialog->showFeedbackView();
    settle(JVAFeedbackAlertView::kSlide);
    EXPECT_EQ(dialog->textField()->text(), "blinks") << "the next show has what was typed";
    EXPECT_TRUE(dialog->itemViews()[2]->isSelected());
}

// The failure page around the dialog: its causes as rows of one width,
// centred, and a help link that records its event before the FAQ opens.
TEST_F(PairingFeedbackDialogTest, TheFailurePagesCausesShareOneWidthAndItsHelpRecordsItsEvent)
{
    auto page = std::make_shared<JVActivatorFeedbackVC>();
    // The mode is set before the push, so that it is known when the page builds its causes.
    page->setLinkMode(JVLinkModeAP);
    nav->pushViewController(page, false);
    settle();
    EXPECT_EQ(jv_topBarPopGestureType(*page), 0u) << "only the close item leaves the page";
    EXPECT_EQ(jv_topBarSeparatorAlpha(*page), 0);
    std::vector<CGRect> rows;
    // Identifiers count from 1, the vector from 0, so rows[0] is the first cause.
    for (int i = 1; i <= 3; ++i) {
        auto row = UITestDriver::findViewWithAccessibilityIdentifier("activator_failure_cause_" + std::to_string(i));
        ASSERT_TRUE(row);
        rows.push_back(row->frame());
    }
    for (const auto& r : rows) {
        EXPECT_EQ(r.width(), rows[0].width()) << "one width for every row";
        EXPECT_NEAR(r.midX(), page->view()->bounds().width() / 2, 0.5) << "centred";
        // 255 units is the widest a row may be; the hundredth allows for rounding.
        EXPECT_LE(r.width(), 255 * u() + 0.01);
    }
    EXPECT_NEAR(rows[1].minY(), rows[0].maxY() + 8 * u(), 0.5);
    ASSERT_TRUE(tapId("activator_failure_help"));
    ASSERT_FALSE(PairingDialogEvents::events.empty());
    // Only the first entry is compared, so anything that opening the FAQ might record after the
    // link's own event would not fail the test.
    EXPECT_EQ(PairingDialogEvents::events[0].first, JVActivatorFeedbackVC::kHelpEvent);
    EXPECT_EQ(PairingDialogEvents::events[0].second.count(), 0u);
}

// The maker's own app reports from the failure page's bar; another brand
// has no such item and keeps the report link on the page.
TEST_F(PairingFeedbackDialogTest, TheMakersAppReportsFromTheBarOtherBrandsFromThePage)
{
    // Which brand the app is follows from the key in custom.json. The two rows expect opposite
    // places for the report, and both places have to open the same dialog.
    struct Case {
        const char* what;
        const char* appKey;
        bool makers;
    } cases[] = {
        { "the maker's app", "kvsmartofficial2024a", true },
        { "another brand", "anotherbrand2026k01", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::writeFile(brandDir.path() / "custom.json", Value::dict({ { "is_show_search", true }, { "appEncryptKeyProd", c.appKey } }).toJSON());
        // The shared configuration is dropped after the file is written, so that the next use
        // reads the new key. The assert that follows makes sure of the brand before the page is
        // judged by it.
        JVCustomConfig::resetSharedInstance();
        ASSERT_EQ(JVCustomConfig::sharedInstance()->isJarvoApp(), c.makers);
        auto page = std::make_shared<JVActivatorFeedbackVC>();
        page->setLinkMode(JVLinkModeEZ);
        nav->pushViewController(page, false);
        settle();
        EXPECT_EQ(shows(jv_localized("app_guide_feedback_ok")), c.makers);
        EXPECT_EQ(showsId("activator_failure_report"), !c.makers);
        if (c.makers)
            ASSERT_TRUE(tapId("activator_failure_feedback"));
        else
            ASSERT_TRUE(tapId("activator_failure_report"));
        ASSERT_TRUE(page->feedbackView());
        EXPECT_TRUE(page->feedbackView()->isShow()) << "the feedback dialog opens";
        // Closed and slid out before the page is popped, so that the next row starts with no
        // dialog on the window.
        page->feedbackView()->dismissFromSuperview();
        settle(JVAFeedbackAlertView::kSlide);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    // Drops the last row's brand, so that a later test does not go on with it.
    JVCustomConfig::resetSharedInstance();
}

// On a small screen every control of the failure page stays on it: the
// causes scroll between the title and the buttons, which keep to the foot
// over the links.
TEST_F(PairingFeedbackDialogTest, OnASmallScreenTheCausesScrollAndEveryControlStaysOnScreen)
{
    // Both are resized: the unit comes from the screen's width, while the page is laid out in the
    // window.
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 320, 568));
    window->setFrame(CGRect::make(0, 0, 320, 568));
    auto page = std::make_shared<JVActivatorFeedbackVC>();
    page->setLinkMode(JVLinkModeEZ);
    page->setOtherMode(JVLinkModeAP);
    nav->pushViewController(page, false);
    settle();
    // Brings the layout up to date, since the frames read below are compared with one another.
    page->view()->layoutIfNeeded();
    // Here 320 / 375, about 0.853. The local name hides the fixture's u() for the rest of the
    // test.
    double u = JV_ScreenWidth() / 375;
    auto bounds = page->view()->bounds();
    // Makes sure the page took the small size; every limit below rests on it.
    ASSERT_EQ(bounds.height(), 568);
    for (const char* id : { "activator_failure_retry", "activator_failure_other", "activator_failure_help",
             "activator_failure_report", "activator_failure_guide" }) {
        auto control = UITestDriver::findViewWithAccessibilityIdentifier(id);
        ASSERT_TRUE(control) << id;
        EXPECT_GE(control->frame().minY(), 0) << id;
        EXPECT_LE(control->frame().maxY(), bounds.height()) << id << " on the screen";
    }
    auto help = UITestDriver::findViewWithAccessibilityIdentifier("activator_failure_help");
    // The page is checked from the foot upwards, each control against the one below it. The link
    // ends at 568 - 86 x 0.853, about 494.6; the other button ends 20 units over it, the retry
    // button 62 units over that one's end, and the scroll view 30 units over the retry button.
    EXPECT_NEAR(help->frame().maxY(), bounds.height() - 86 * u, 0.5) << "the FAQ link 86 units over the foot";
    auto retry = UITestDriver::findViewWithAccessibilityIdentifier("activator_failure_retry");
    auto other = UITestDriver::findViewWithAccessibilityIdentifier("activator_failure_other");
    EXPECT_NEAR(other->frame().maxY(), help->frame().minY() - 20 * u, 0.5);
    EXPECT_NEAR(retry->frame().maxY(), other->frame().maxY() - 62 * u, 0.5);
    auto scroll = page->scrollView();
    ASSERT_TRUE(scroll);
    EXPECT_NEAR(scroll->frame().maxY(), retry->frame().minY() - 30 * u, 0.5);
    auto cause = UITestDriver::findViewWithAccessibilityIdentifier("activator_failure_cause_3");
    ASSERT_TRUE(cause);
    EXPECT_TRUE(cause->isDescendantOfView(scroll.get())) << "the causes are in the scroll view";
    // Without this the scroll view could be there and have nothing to scroll, and the test would
    // say little about a small screen.
    EXPECT_GT(scroll->contentSize().height, scroll->frame().height()) << "more causes than room: they scroll";
}

// The failure page's two buttons: which is emphasised follows how often
// the EZ failure page was seen, on a device's error page too; a press
// shows the button's colour a shade lighter.
TEST_F(PairingFeedbackDialogTest, TheFailureButtonsEmphasiseTheOtherRoadFromTheSecondEzFailureAndShowTheirPress)
{
    // The emphasis goes by the count with the present page included: a stored "1" becomes "2" as
    // the second EZ page shows, and the other button takes the brand's colour. An AP page leaves
    // the count alone, so "3" stays "3" with retry emphasised. On the error page of an AP run both
    // buttons are emphasised.
    struct Case {
        const char* name;
        std::uint64_t errorCode; // 0: the page for a run that found nothing
        int linkMode;
        int otherMode;
        const char* seen;
        bool retryPrimary;
        bool otherPrimary;
        // The count once the page is shown: every EZ page adds one.
        const char* after;
    } cases[] = {
        { "first EZ failure", 0, JVLinkModeEZ, JVLinkModeAP, nullptr, true, false, "1" },
        { "second EZ failure", 0, JVLinkModeEZ, JVLinkModeAP, "1", false, true, "2" },
        { "AP failure, one button", 0, JVLinkModeAP, 0, "3", true, false, "3" },
        { "error page of an EZ run", 2, JVLinkModeEZ, 0, nullptr, true, false, "1" },
        { "error page after an EZ failure", 2, JVLinkModeEZ, 0, "1", false, true, "2" },
        { "error page of an AP run", 2, JVLinkModeAP, 0, "1", true, true, "1" },
    };
    // The backgrounds are plain colour images, so one pixel tells the colour. A missing image
    // gives 0, which equals none of the expected colours and fails the check instead of crashing.
    auto argbOf = [](const UIImagePtr& image) { return image ? image->pixelAt(0, 0) : 0u; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is stored apart from the page, so each row sets it or removes it before its
        // page is made; otherwise it would start from what the row before left.
        if (c.seen)
            JVSLKVOperator::setStringValue_forKey(Value(std::string(c.seen)), JVActivatorFeedbackVC::kEzCountKey);
        else
            JVSLKVOperator::removeValueForKeys({ JVActivatorFeedbackVC::kEzCountKey });
        auto page = std::make_shared<JVActivatorFeedbackVC>();
        page->setLinkMode(c.linkMode);
        page->setOtherMode(c.otherMode);
        // The error view is asked for after both modes are set and before the push. Rows with code
        // 0 skip it and get the ordinary failure page.
        if (c.errorCode)
            page->customViewWithErrorCode(c.errorCode);
        nav->pushViewController(page, false);
        settle();
        EXPECT_EQ(JVSLKVOperator::stringValueForKey(JVActivatorFeedbackVC::kEzCountKey).stringValue(), c.after);
        auto retry = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("activator_failure_retry"));
        ASSERT_TRUE(retry);
        EXPECT_EQ(argbOf(retry->backgroundImageForState(UIControlStateNormal)), c.retryPrimary ? 0xFFFF4800u : 0xFFF2F2F7u);
        EXPECT_EQ(retry->titleColorForState(UIControlStateNormal)->argb(), c.retryPrimary ? 0xFFFFFFFFu : 0xFF495054u);
        // 0.9 of 255 is 229.5, rounded to 230, which is 0xE6. The next check masks the alpha off
        // to show that the colour itself stays the same.
        EXPECT_EQ(argbOf(retry->backgroundImageForState(UIControlStateHighlighted)) >> 24, 0xE6u) << "pressed: at 0.9";
        EXPECT_EQ(argbOf(retry->backgroundImageForState(UIControlStateHighlighted)) & 0xFFFFFFu,
            (c.retryPrimary ? 0xFF4800u : 0xF2F2F7u));
        auto other = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("activator_failure_other"));
        // The second button is there when another mode is offered or when the page shows a
        // device's error: the error rows have otherMode 0 and still have it, the plain AP row does
        // not.
        if (c.otherMode || c.errorCode) {
            ASSERT_TRUE(other);
            EXPECT_EQ(argbOf(other->backgroundImageForState(UIControlStateNormal)), c.otherPrimary ? 0xFFFF4800u : 0xFFF2F2F7u);
        } else {
            EXPECT_FALSE(other);
        }
        // Popped before the next row, since the buttons are looked up by identifiers that every
        // such page shares.
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    // Leaves no count behind that would change the emphasis in a later test.
    JVSLKVOperator::removeValueForKeys({ JVActivatorFeedbackVC::kEzCountKey });
}
