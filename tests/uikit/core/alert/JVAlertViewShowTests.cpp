// Showing, tapping, stacking and closing alerts through real hit testing.

#include <filesystem>

#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIProgressView.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertViewWindowObserver.h"

using namespace alert_test;

namespace {

const char* kReferences = "tests/uikit/core/alert/reference";

// Records the index of each answer in the order the taps arrive. The handler captures `this`, so
// the object must stay in scope, and must not move, for as long as a button of its alert can still
// be tapped.
struct Taps {
    std::vector<long> indexes;
    JVAlertView::ActionHandler handler()
    {
        return [this](const std::shared_ptr<JVAlertView>&, long index) { indexes.push_back(index); };
    }
};

} // namespace

// Follows one alert from show to release. The test keeps only a weak pointer while the alert is
// up, since a strong one would hide both things it checks: that showing keeps the alert alive and
// that closing frees it.
TEST_F(AlertTest, TwoButtonsSideBySideCancelLeftAndATapClosesThenAnswers)
{
    Taps taps;
    int blockRuns = 0;
    auto alert = JVAlertView::initWithTitle("Remove device", "The device and its data are removed.",
        JVAlertViewStyle::Alert, { "Remove" }, "Cancel", taps.handler());
    std::vector<std::string> order;
    alert->setWillDismissHandler([&](auto&) { order.push_back("willDismiss"); });
    alert->setDidDismissHandler([&](auto&) { order.push_back("didDismiss"); });
    // Index 1 in the list is Remove, because a pair is ordered cancel first. The block belongs to
    // this one action and runs besides the alert's common handler.
    alert->actions()[1]->setAlertAction([&] {
        ++blockRuns;
        order.push_back("block");
    });
    std::weak_ptr<JVAlertView> weak = alert;
    alert->show();
    alert.reset();
    ASSERT_FALSE(weak.expired()) << "a shown alert keeps itself alive";
    settle();

    // Borrowed just for the layout checks. It has to be reset before the tap, or the alert would
    // outlive its dismissal and the expiry check at the end would fail.
    auto shown = weak.lock();
    ASSERT_EQ(visibleAlertWindows().size(), 1u);
    EXPECT_TRUE(shown->alertWindow()->isKeyWindow());
    EXPECT_EQ(shown->alertWindow()->windowLevel(), UIWindowLevelStatusBar + 1);
    ASSERT_EQ(buttonTitles(*shown), (std::vector<std::string> { "Cancel", "Remove" }));
    auto cancel = shown->alertBtns()[0];
    auto remove = shown->alertBtns()[1];
    // Both rectangles are converted to window coordinates before they are compared, so the result
    // doesn't depend on which views hold the buttons. The card is 315 wide, so each button gets
    // 315 / 2 = 157.5.
    CGRect c = cancel->convertRect_toView(cancel->bounds(), nullptr);
    CGRect r = remove->convertRect_toView(remove->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(c.size.width, 157.5);
    EXPECT_DOUBLE_EQ(r.minX(), c.maxX()) << "side by side";
    EXPECT_DOUBLE_EQ(c.minY(), r.minY());
    EXPECT_EQ(remove->accessibilityIdentifier(), "alert_1");
    CGRect card = shown->contentView()->frame();
    EXPECT_DOUBLE_EQ(card.size.width, 315);
    EXPECT_NEAR(card.midY(), 667.0 / 2, 0.5) << "centred";
    shown.reset();

    // Two taps without settling in between, so the second falls into the closing animation. Its
    // return value is dropped: whether it hits something doesn't matter, only that no further
    // index is recorded.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_1"));
    (void)UITestDriver::tapViewWithAccessibilityIdentifier("alert_1");
    EXPECT_EQ(taps.indexes, (std::vector<long> { 1 })) << "a second tap reaches a closing alert no more";
    EXPECT_EQ(blockRuns, 1);
    // Checked before the clock moves: willDismiss and the action's block run within the tap
    // itself, in this order, while didDismiss has to wait for the animation.
    EXPECT_EQ(order, (std::vector<std::string> { "willDismiss", "block" }));
    settle();
    EXPECT_EQ(order.back(), "didDismiss");
    EXPECT_TRUE(visibleAlertWindows().empty());
    EXPECT_TRUE(weak.expired()) << "dismissal lets the alert go";
    EXPECT_TRUE(window->isKeyWindow()) << "the app's window is key again";
}

TEST_F(AlertTest, ThreeButtonsStackWithCancelAtTheBottom)
{
    Taps taps;
    auto alert = JVAlertView::initWithTitle("Share", "", JVAlertViewStyle::Alert, { "Mail", "Message" }, "Cancel", taps.handler());
    alert->show();
    settle();
    ASSERT_EQ(buttonTitles(*alert), (std::vector<std::string> { "Mail", "Message", "Cancel" }));
    // Starts below zero so that a first button at y 0 still passes the strict comparison; after
    // that each button has to start lower than the one before.
    double y = -1;
    for (auto& b : alert->alertBtns()) {
        CGRect f = b->frame();
        EXPECT_DOUBLE_EQ(f.size.width, 315);
        EXPECT_GT(f.minY(), y);
        y = f.minY();
    }
    // Cancel is drawn third yet answers 0, so a handler must not take the index for a position on
    // the card.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    EXPECT_EQ(taps.indexes, (std::vector<long> { 0 }));
}

TEST_F(AlertTest, TheCoverClosesASheetButNotAnAlert)
{
    Taps taps;
    int screenTaps = 0;
    auto alert = JVAlertView::initWithTitle("Keep", "", JVAlertViewStyle::Alert, { "OK" }, "", taps.handler());
    alert->setScreenTapHandler([&](auto&) { ++screenTaps; });
    alert->show();
    settle();
    // The card is 315 wide and centred on 375, so it spans x 30 to 345. A tap at x 20 therefore
    // lands on the cover beside it, whatever the card's height.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20, 40 }));
    EXPECT_EQ(screenTaps, 1);
    EXPECT_TRUE(alert->isShowing()) << "an alert stays unless cancelOnTouch";

    // The sheet goes up while the first alert is still showing, and both share `taps`. The later
    // check for no indexes thus covers the cover taps on both of them.
    auto sheet = JVAlertView::initWithTitle("", "", JVAlertViewStyle::ActionSheet, { "Camera", "Album" }, "Cancel", taps.handler());
    sheet->show();
    settle();
    ASSERT_NE(sheet->cancelButton(), nullptr) << "the sheet's cancel stands apart";
    CGRect cancel = sheet->cancelButton()->frame();
    EXPECT_DOUBLE_EQ(cancel.maxY(), 667) << "it reaches the bottom edge";
    CGRect card = sheet->contentView()->frame();
    // The cancel button is a separate block under the card, so its top edge is measured against
    // the card's bottom edge, not against another button.
    EXPECT_DOUBLE_EQ(cancel.minY() - card.maxY(), 8) << "8 points below the sheet";
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20, 40 }));
    // Read before settling: isShowing() turns false as soon as the dismissal starts, not when the
    // window has gone.
    EXPECT_FALSE(sheet->isShowing());
    settle();
    EXPECT_TRUE(taps.indexes.empty()) << "no action for a cover tap";
    EXPECT_EQ(visibleAlertWindows().size(), 1u) << "the covered alert is back";
    EXPECT_TRUE(alert->alertWindow()->isKeyWindow());
}

// Being shown and being visible are different states here. A covered alert keeps isShowing() true
// while its window is hidden, and each dismissal brings back one window, the most recently
// covered.
TEST_F(AlertTest, StackedAlertsComeBackNewestFirst)
{
    auto a = JVAlertView::initWithTitle("A", "", JVAlertViewStyle::Alert, {}, "OK A", nullptr);
    auto b = JVAlertView::initWithTitle("B", "", JVAlertViewStyle::Alert, {}, "OK B", nullptr);
    auto c = JVAlertView::initWithTitle("C", "", JVAlertViewStyle::Alert, {}, "OK C", nullptr);
    a->show();
    settle();
    b->show();
    settle();
    EXPECT_TRUE(a->isShowing()) << "a covered alert is still showing";
    EXPECT_TRUE(a->alertWindow()->isHidden());
    c->show();
    settle();
    // The helper filters by class alone, yet the hidden windows of A and B are missing from its
    // result. UIWindow::windows() leaves hidden windows out, which is why this comparison can
    // prove that C alone is on screen.
    EXPECT_EQ(visibleAlertWindows(), (std::vector<std::shared_ptr<UIWindow>> { c->alertWindow() }));

    ASSERT_TRUE(UITestDriver::tapViewWithText("OK C"));
    settle();
    // Closing C restores B only. A stays hidden until B has closed too, so the list holds one
    // window at every step until the last tap empties it.
    EXPECT_EQ(visibleAlertWindows(), (std::vector<std::shared_ptr<UIWindow>> { b->alertWindow() }));
    EXPECT_TRUE(b->alertWindow()->isKeyWindow());
    ASSERT_TRUE(UITestDriver::tapViewWithText("OK B"));
    settle();
    EXPECT_EQ(visibleAlertWindows(), (std::vector<std::shared_ptr<UIWindow>> { a->alertWindow() }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("OK A"));
    settle();
    EXPECT_TRUE(visibleAlertWindows().empty());
}

TEST_F(AlertTest, AWindowStillHeldIsNotRestored)
{
    auto a = JVAlertView::initWithTitle("A", "", JVAlertViewStyle::Alert, {}, "OK A", nullptr);
    auto b = JVAlertView::initWithTitle("B", "", JVAlertViewStyle::Alert, {}, "OK B", nullptr);
    a->show();
    settle();
    b->show();
    settle();
    // An extra owner that keeps B's window alive after B is dismissed. In the stacking test no
    // such copy remains once the top alert has closed, and there the covered one does return.
    auto held = b->alertWindow();
    b->dismiss();
    settle();
    EXPECT_TRUE(a->alertWindow()->isHidden()) << "the newest window is still held elsewhere: nothing comes back";
    // Gives up the last hold on B's window before A is dismissed, so that no window of this test
    // lingers for the tests that follow.
    held.reset();
    a->dismiss();
    settle();
}

TEST_F(AlertTest, RemoveAllSparesFlaggedAlertsAndRestoresNothing)
{
    auto keep = JVAlertView::initWithTitle("Keep", "", JVAlertViewStyle::Alert, {}, "OK", nullptr);
    keep->setKeepOnWindowWhenRecieveRemoveNotification(true);
    // The fixture's own clean-up starts with the remove-all notification, which this alert
    // ignores. Listing it in `kept` makes TearDown dismiss it explicitly; otherwise it would leak
    // into the next test.
    kept.push_back(keep);
    auto a = JVAlertView::initWithTitle("A", "", JVAlertViewStyle::Alert, {}, "OK A", nullptr);
    auto b = JVAlertView::initWithTitle("B", "", JVAlertViewStyle::Alert, {}, "OK B", nullptr);
    int didDismiss = 0;
    a->setDidDismissHandler([&](auto&) { ++didDismiss; });
    b->setDidDismissHandler([&](auto&) { ++didDismiss; });
    // The flagged alert goes up first and ends at the bottom of the stack, hidden under A and B.
    // It can only become visible again if the notification removes both and the restore skips
    // them.
    keep->show();
    settle();
    a->show();
    settle();
    b->show();
    settle();

    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    // No settling since the post: the alerts have to be closed, and both didDismiss handlers
    // called, by the time post() returns.
    EXPECT_FALSE(a->isShowing());
    EXPECT_FALSE(b->isShowing());
    EXPECT_EQ(didDismiss, 2) << "at once, without animation";
    EXPECT_TRUE(keep->isShowing());
    settle();
    EXPECT_EQ(visibleAlertWindows(), (std::vector<std::shared_ptr<UIWindow>> { keep->alertWindow() }))
        << "only the flagged alert is left to come back";
}

TEST_F(AlertTest, RemoveAllEndsAClosingAlertAtOnceAndItAnswersOnce)
{
    int didDismiss = 0, completions = 0;
    auto alert = JVAlertView::initWithTitle("Closing", "", JVAlertViewStyle::Alert, {}, "OK", nullptr);
    alert->setDidDismissHandler([&](auto&) { ++didDismiss; });
    alert->show();
    settle();
    // Starts an animated dismissal and leaves the clock alone, so the notification below arrives
    // in the middle of it. Both the completion and didDismiss are still outstanding at this point.
    alert->dismissAnimated(true, [&] { ++completions; });
    ASSERT_EQ(visibleAlertWindows().size(), 1u) << "its window stays while it closes";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    // The notification cuts the animation short and does the remaining work at once: the window
    // goes, both callbacks run, and the app's window is key again before any time passes.
    EXPECT_TRUE(visibleAlertWindows().empty()) << "a closing alert goes at once too, taking no more touches";
    EXPECT_EQ(didDismiss, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(window->isKeyWindow());
    // Moves the clock past the point where the interrupted animation would have ended. Its late
    // finish must find nothing left to do, or both counters would reach 2.
    settle();
    EXPECT_EQ(didDismiss, 1) << "the end of its animation answers nothing more";
    EXPECT_EQ(completions, 1);
}

TEST_F(AlertTest, ShownInsideAViewUsesNoWindow)
{
    // Narrower than the 315 points a card takes on this screen, so the width check below can tell
    // whether the alert measured its host or the screen.
    auto host = std::make_shared<UIView>(CGRect::make(0, 0, 300, 500));
    window->addSubview(host);
    Taps taps;
    JVAlertView::alertInView_title_message_customView_cancelTitle_cancelColor_otherTitles_clickAction(host, "Inline", "",
        nullptr, "Close", UIColor::redColor(), {}, taps.handler());
    settle();
    EXPECT_TRUE(visibleAlertWindows().empty());
    // The host was empty before, so this single subview is the whole alert. It must be gone again
    // after the tap, with the host left as it was found.
    ASSERT_EQ(host->subviews().size(), 1u);
    // An alert inside a view has no window of its own; asking for null checks that the observer
    // holds no empty entry for it.
    EXPECT_FALSE(JVAlertViewWindowObserver::sharedInstance()->isWindowsArrayContains(nullptr));
    auto close = UITestDriver::findViewWithText("Close");
    ASSERT_NE(close, nullptr);
    EXPECT_LE(close->frame().size.width, 300) << "no wider than the host's shorter side";
    ASSERT_TRUE(UITestDriver::tapView(*close));
    settle();
    EXPECT_EQ(taps.indexes, (std::vector<long> { 0 }));
    EXPECT_TRUE(host->subviews().empty());
}

TEST_F(AlertTest, ALongMessageScrollsAndLeftAlignsAfterFourLines)
{
    // Five lines, one more than the limit, turn the text to the left. The two-line alert further
    // down stays centred, which shows that the line count decides and not the style.
    std::string lines = "one\ntwo\nthree\nfour\nfive";
    auto alert = JVAlertView::initWithTitle("Log", lines, JVAlertViewStyle::Alert, {}, "OK", nullptr);
    alert->show();
    settle();
    EXPECT_EQ(alert->messageLabel()->textAlignment(), NSTextAlignment::Left);

    auto few = JVAlertView::initWithTitle("Log", "one\ntwo", JVAlertViewStyle::Alert, {}, "OK", nullptr);
    few->show();
    settle();
    EXPECT_EQ(few->messageLabel()->textAlignment(), NSTextAlignment::Center);

    std::string longText;
    // 80 times 32 characters give 2560 without a line break, so the height comes from wrapping
    // alone and far exceeds the card's limit.
    for (int i = 0; i < 80; ++i)
        longText += "A long line of text that wraps. ";
    auto tall = JVAlertView::initWithTitle("Tall", longText, JVAlertViewStyle::Alert, { "A", "B" }, "Cancel", nullptr);
    tall->show();
    settle();
    CGRect card = tall->contentView()->frame();
    // The limit is 667 * 4 / 6, about 444.67 points. Three stacked buttons of 50 take 150 of it,
    // which leaves at most about 294.67 for title and message; the message has to scroll, since
    // the buttons may not shrink.
    EXPECT_LE(card.size.height, 667.0 * 4 / 6 + 0.01) << "never above two thirds of the screen";
    for (auto& b : tall->alertBtns())
        EXPECT_DOUBLE_EQ(b->frame().size.height, 50) << "buttons keep their height";
}

TEST_F(AlertTest, DismissWhileNotShowingDoesNothingAndAnAlertShowsOnce)
{
    int completions = 0;
    auto alert = JVAlertView::initWithTitle("Once", "", JVAlertViewStyle::Alert, {}, "OK", nullptr);
    // The alert isn't up yet, so the call is ignored and its completion is dropped, not run at
    // once. A caller can't count on the completion unless the alert was showing.
    alert->dismissAnimated(true, [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    alert->show();
    settle();
    alert->dismissAnimated(true, [&] { ++completions; });
    // Comes while the first dismissal is still animating. Of the two completions just one runs, so
    // the counter ends at 1, not 2.
    alert->dismissAnimated(true, [&] { ++completions; });
    settle();
    EXPECT_EQ(completions, 1);
    // An alert is good for one showing. A second show() after dismissal is ignored without an
    // error, so callers need to build a new alert each time.
    alert->show();
    settle();
    EXPECT_FALSE(alert->isShowing()) << "after dismissal nothing is left to show";
    EXPECT_TRUE(visibleAlertWindows().empty());
}

TEST_F(AlertTest, ReferenceScreenshotsOfAlertsAndASheet)
{
    // Settles before taking the picture, so springs are at rest and the image doesn't depend on
    // timing. Scale 1 gives an image of 375 by 667 pixels. A mismatch is reported under the shot's
    // name and the test goes on to the next one.
    auto shoot = [&](const char* name) {
        settle();
        auto shot = ViewRenderer::snapshotScreen(1);
        EXPECT_TRUE(testsupport::matchesReference(shot, kReferences, name)) << name;
    };
    auto two = JVAlertView::initWithTitle("Remove device", "The device and its history are removed from this home.",
        JVAlertViewStyle::Alert, { "Remove" }, "Cancel", nullptr);
    two->show();
    shoot("alert_two_buttons");
    // Closing isn't waited for here: the settling inside the next shoot() finishes it before that
    // picture is taken.
    two->dismiss();

    auto three = JVAlertView::initWithTitle("Share the device", "", JVAlertViewStyle::Alert, { "By account", "By link" },
        "Cancel", nullptr);
    three->show();
    shoot("alert_three_buttons");
    three->dismiss();

    auto sheet = JVAlertView::initWithTitle("Change avatar", "", JVAlertViewStyle::ActionSheet,
        { "Take a photo", "Choose from album" }, "Cancel", nullptr);
    sheet->show();
    shoot("sheet");
    sheet->dismiss();

    // The block is called with a field and its index before the alert is shown, so the picture has
    // a filled field without any typing.
    auto fields = JVAlertView::initWithTextFieldAndTitle("Rename", "", 1,
        [](const std::shared_ptr<JVAlertViewTextField>& f, std::size_t) { f->setText("Living room lamp"); }, { "Save" },
        "Cancel", nullptr);
    fields->show();
    shoot("alert_text_field");
    fields->dismiss();

    // This shortcut builds and shows in one call, so unlike the other cases there is no show()
    // before the shot.
    auto progress = JVAlertView::showProgressAlertViewWithTitle("Updating firmware", "Keep the device close.", 0.4f,
        "40%", JVAlertViewStyle::Alert, {}, "Cancel", nullptr);
    shoot("alert_progress");
    progress->dismiss();
}

TEST_F(AlertTest, AProgressAlertShowsItsBarAndLabelAndFollowsTheProgress)
{
    Taps taps;
    auto shown = JVAlertView::showProgressAlertViewWithTitle("Updating firmware", "Keep the device close.", 0.25f,
        "25%", JVAlertViewStyle::Alert, {}, "Cancel", taps.handler());
    settle();
    ASSERT_EQ(visibleAlertWindows().size(), 1u) << "the show shortcut shows it";
    EXPECT_EQ(shown->type(), JVAlertViewType::Progress);
    auto bar = shown->progressView();
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->progress(), 0.25f);
    EXPECT_TRUE(bar->trackTintColor()->isEqual(*JV_HexColor(0x0F5A62)));
    // The margin and the width are read from the alert itself, so the checks below test how the
    // parts relate and hold for another margin as well.
    const double M = shown->innerMarginHeight();
    const double W = shown->contentView()->frame().size.width;
    CGRect barFrame = bar->frame();
    EXPECT_DOUBLE_EQ(barFrame.minX(), 20);
    EXPECT_DOUBLE_EQ(barFrame.size.width, W - 40);
    // The gap under the message is one and a half margins: with a margin of 20 the bar would start
    // 30 points below the message. The label then follows half a margin under the bar.
    EXPECT_NEAR(barFrame.minY(), shown->messageLabel()->frame().maxY() + M / 2 + M, 0.01);

    auto label = shown->progressLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "25%");
    EXPECT_EQ(label->textAlignment(), NSTextAlignment::Center);
    EXPECT_EQ(label->lineBreakMode(), NSLineBreakMode::ByTruncatingTail);
    EXPECT_DOUBLE_EQ(label->font()->pointSize(), 14);
    CGRect labelFrame = label->frame();
    EXPECT_DOUBLE_EQ(labelFrame.minX(), 20);
    EXPECT_NEAR(labelFrame.minY(), barFrame.maxY() + M / 2, 0.01);
    EXPECT_DOUBLE_EQ(labelFrame.size.height, label->font()->lineHeight());

    // Changes the progress while the alert is on screen. `bar` and `label` were fetched before
    // that, so passing means the existing views are updated, not replaced by new ones.
    shown->setProgress(0.75f);
    shown->setProgressLabelText("75%");
    EXPECT_FLOAT_EQ(bar->progress(), 0.75f);
    EXPECT_EQ(label->text(), "75%");

    ASSERT_EQ(buttonTitles(*shown), (std::vector<std::string> { "Cancel" }));
    // From here the alert is held only by being shown, and the tap on its cancel button still has
    // to reach the handler with index 0.
    shown.reset();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_0"));
    EXPECT_EQ(taps.indexes, (std::vector<long> { 0 }));
    settle();
    EXPECT_TRUE(visibleAlertWindows().empty());

    // The label's settings are the caller's: a long status line that must
    // keep its end shows from the left and is cut at the head.
    auto status = JVAlertView::initWithProgressViewAndTitle("Downloading", "", 0.5f, "Step 2 of 3: writing firmware",
        JVAlertViewStyle::Alert, {}, "Cancel", nullptr);
    // Both settings are made before show(), so the label has to take them over when the alert is
    // laid out instead of the centred, tail-cut defaults checked above.
    status->setProgressLabelTextAlignment(NSTextAlignment::Left);
    status->setProgressLabelLineBreakMode(NSLineBreakMode::ByTruncatingHead);
    status->show();
    settle();
    ASSERT_TRUE(status->progressLabel());
    EXPECT_EQ(status->progressLabel()->textAlignment(), NSTextAlignment::Left);
    EXPECT_EQ(status->progressLabel()->lineBreakMode(), NSLineBreakMode::ByTruncatingHead);
    status->dismiss();
    settle();

    // Without a label text there is only the bar.
    auto bare = JVAlertView::initWithProgressViewAndTitle("Downloading", "", 0, "", JVAlertViewStyle::Alert, {},
        "Cancel", nullptr);
    bare->show();
    settle();
    ASSERT_TRUE(bare->progressView());
    EXPECT_FALSE(bare->progressLabel());
    bare->dismiss();
    settle();
}

TEST_F(AlertTest, TheWindowUnderTheAlertTakesTheKeysBack)
{
    // An older window beside the app's (a page's own, a host of web views)
    // comes first among the windows; the keys go back to where they were.
    auto delegate = std::make_shared<uikit_core_test::WindowDelegate>();
    // Makes `window` the one the application's delegate names, which tells it apart from the other
    // ordinary window created below.
    delegate->setWindow(window);
    UIApplication::sharedApplication()->setDelegate(delegate);
    auto older = std::make_shared<UIWindow>();
    older->makeKeyAndVisible();
    // Takes the keys back from the older window. Both are visible now and only this one is key, so
    // picking just the first visible window after the alert would choose wrongly.
    window->makeKeyAndVisible();
    ASSERT_TRUE(window->isKeyWindow());
    auto alert = JVAlertView::initWithTitle("Nearby", "", JVAlertViewStyle::Alert, {}, "OK", nullptr);
    alert->show();
    settle();
    ASSERT_TRUE(alert->alertWindow()->isKeyWindow());
    alert->dismiss();
    settle();
    EXPECT_FALSE(window->isHidden()) << "the app's window stays under the alert";
    EXPECT_TRUE(window->isKeyWindow()) << "a dialog shown next must land on the window the user sees";
    // Takes the extra window off the screen before the test ends, so it can't be counted or become
    // key afterwards.
    older->setHidden(true);
}

// Several calls failing at once each show their failure: a notice that
// says just what the one on top says is not shown again, so one tap closes
// it. A different notice, one that asks (two buttons), one over another
// notice, or one shown after the first closed, still shows; no covered
// copy comes back.
TEST_F(AlertTest, ANoticeRepeatingOneOnScreenIsNotShownAgain)
{
    using Make = std::function<std::shared_ptr<JVAlertView>()>;
    // The returned lambda copies the three strings, because it is called long after these
    // parameters have gone. An alert made here has one button, passed as cancel, which is what
    // makes it a notice.
    auto notice = [](std::string title, std::string message, std::string ok) -> Make {
        return [=] { return JVAlertView::initWithTitle(title, message, JVAlertViewStyle::Alert, {}, ok, nullptr); };
    };
    struct Case {
        const char* name;
        Make second;
        bool shows;
    };
    // Title, message and button text each count, and so does a second button. The style doesn't:
    // the last row expects a one-button sheet with the same words to be held back by an alert.
    const Case cases[] = {
        { "the same notice", notice("Network error", "Please check your connection.", "OK"), false },
        { "another message", notice("Network error", "The device did not answer.", "OK"), true },
        { "another title", notice("Failed", "Please check your connection.", "OK"), true },
        { "another button", notice("Network error", "Please check your connection.", "Close"), true },
        { "a question with the same words",
            [] {
                return JVAlertView::initWithTitle("Network error", "Please check your connection.",
                    JVAlertViewStyle::Alert, { "Retry" }, "OK", nullptr);
            },
            true },
        { "the same words as a sheet",
            [] {
                return JVAlertView::initWithTitle("Network error", "Please check your connection.",
                    JVAlertViewStyle::ActionSheet, {}, "OK", nullptr);
            },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = notice("Network error", "Please check your connection.", "OK")();
        first->show();
        settle();
        auto second = c.second();
        second->show();
        settle();
        EXPECT_EQ(second->isShowing(), c.shows);
        // One window is visible in both outcomes: either the second was held back, or it is up and
        // covers the first. Only isShowing() above tells the two apart.
        EXPECT_EQ(visibleAlertWindows().size(), 1u);
        // Clears the covered alert together with the top one. Dismissing just the second would
        // bring the first back and spoil the next case.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        ASSERT_TRUE(visibleAlertWindows().empty());
    }

    // Three failures at once: one notice, and one tap leaves nothing behind.
    for (int i = 0; i < 3; ++i)
        JVAlertView::showSimpleAlertViewWithTitle("Network error", "Please check your connection.",
            JVAlertViewStyle::Alert, "OK");
    // The three calls run back to back without settling, so the later ones meet a first notice
    // that is still on its way in and must be held back all the same.
    settle();
    EXPECT_EQ(visibleAlertWindows().size(), 1u);
    ASSERT_TRUE(UITestDriver::tapViewWithText("OK"));
    settle();
    EXPECT_TRUE(visibleAlertWindows().empty()) << "no copy comes back after the tap";

    // Only the one on top counts: A over B over A shows all three.
    auto a = notice("A", "", "OK")();
    auto b = notice("B", "", "OK")();
    auto again = notice("A", "", "OK")();
    // Settling after every show() makes sure the alert before is fully up, so `again` is compared
    // with `b` and not with one that is still appearing.
    a->show(), settle(), b->show(), settle(), again->show(), settle();
    EXPECT_TRUE(again->isShowing());
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // Once closed, the same notice shows again for a later failure.
    auto later = notice("Network error", "Please check your connection.", "OK")();
    // The notices with these words have all been closed by now, so none of them may hold this one
    // back.
    later->show();
    settle();
    EXPECT_TRUE(later->isShowing());
}

TEST_F(AlertTest, ADestructiveButtonIsRedWhereverItStandsAndAnswersItsIndex)
{
    // `destructive` is an action's index, not its place on the card. In the stacked row Keep is 1,
    // Delete 2 and Cancel 0, drawn as Keep, Delete, Cancel: the value 2 must colour the second
    // button, where counting places from 0 would hit Cancel.
    struct Case {
        const char* name;
        JVAlertView::Titles others;
        std::string cancel;
        long destructive;
        std::vector<std::string> shown; // in the order the card draws them
    } cases[] = {
        { "cancel beside", { "Delete" }, "Cancel", 1, { "Cancel", "Delete" } },
        { "no cancel", { "Cancel", "Delete" }, "", 1, { "Cancel", "Delete" } },
        { "stacked", { "Keep", "Delete" }, "Cancel", 2, { "Keep", "Delete", "Cancel" } },
        { "sheet", { "Delete" }, "Cancel", 1, { "Delete" } },
    };
    for (const auto& c : cases) {
        Taps taps;
        auto style = std::string(c.name) == "sheet" ? JVAlertViewStyle::ActionSheet : JVAlertViewStyle::Alert;
        auto alert = JVAlertView::initWithTitle("Delete this?", "", style, c.others, c.cancel, taps.handler());
        alert->setDestructiveButtonIndex(c.destructive);
        alert->show();
        settle();
        auto titles = buttonTitles(*alert);
        // Cuts the list to the titles the row names, so a button beyond them, such as a sheet's
        // separate cancel, doesn't break the comparison. Too short a list is filled with empty
        // titles and still fails.
        titles.resize(c.shown.size());
        ASSERT_EQ(titles, c.shown) << c.name;
        for (const auto& button : alert->alertBtns()) {
            auto title = button->titleForState(UIControlStateNormal).value_or("");
            bool red = button->titleColorForState(UIControlStateNormal)->isEqual(*JVAlertAction::destructiveColor());
            // Compares two truths instead of looking for red alone, so a red Cancel fails as
            // surely as a Delete without the colour. The loop runs over every button, including
            // those cut from `titles`.
            EXPECT_EQ(red, title == "Delete") << c.name << ": " << title;
        }
        ASSERT_TRUE(UITestDriver::tapViewWithText("Delete")) << c.name;
        EXPECT_EQ(taps.indexes, (std::vector<long> { c.destructive })) << c.name;
        settle();
        // Each round starts with an empty screen, so the next search for "Delete" can't find a
        // button of the round before.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
}
