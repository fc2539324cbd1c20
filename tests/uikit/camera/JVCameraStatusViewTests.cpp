// The video area's status overlay (six states, taps outside its button
// pass through), its loading indicator, and the progress box's window,
// ring and spin, and that it keeps taps from the page under it.

#include <vector>

#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/camera/CameraKitFixture.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"

using namespace camera_kit_test;

namespace {

// Keeps the reported statuses in the order they arrive, so a test can compare both how many taps
// were reported and which status went with each.
struct Taps : JVCameraNewStatusViewDelegate {
    std::vector<std::uint64_t> statuses;
    void statusView_didTouchButtonInStatus(JVCameraNewStatusView&, std::uint64_t status) override { statuses.push_back(status); }
};

struct StatusTest : CameraKitTest {
    void SetUp() override
    {
        CameraKitTest::SetUp();
        // The main bundle is shared by the whole process, so the old one is saved before it is
        // replaced and put back in TearDown. The swap comes before the overlay is built, so that
        // what it loads finds the app's bundle.
        savedBundle = NSBundle::mainBundle();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
        // The video covers y 64 to 275 of the window and the overlay fills its bounds. Driver taps
        // use window points, so a tap at y 80 lands 16 points below the video's top edge.
        video = std::make_shared<UIView>(CGRect::make(0, 64, 375, 211));
        video->setBackgroundColor(UIColor::blackColor());
        window->addSubview(video);
        overlay = std::make_shared<JVCameraNewStatusView>(video->bounds());
        taps = std::make_shared<Taps>();
        overlay->setDelegate(taps);
        video->addSubview(overlay);
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the views leave the window first, then the bundle is restored,
        // and the base fixture is taken down last.
        video->removeFromSuperview();
        NSBundle::setMainBundle(savedBundle);
        CameraKitTest::TearDown();
    }
    // One flag for each visible part. The defaulted comparison covers all five, so a part left
    // over from an earlier status fails the test just as a missing one does.
    struct Shown {
        bool overlay, text, error, button, loading;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const
    {
        // The loading flag needs two things: the loading view must say it is showing and it must
        // sit in this overlay. The other flags read each view's own hidden state.
        return { !overlay->isHidden(), !overlay->textLabel()->isHidden(), !overlay->errorLabel()->isHidden(), !overlay->button()->isHidden(),
            overlay->loadingView()->isShowing() && overlay->loadingView()->superview().get() == overlay.get() };
    }
    std::shared_ptr<NSBundle> savedBundle;
    std::shared_ptr<UIView> video;
    std::shared_ptr<JVCameraNewStatusView> overlay;
    std::shared_ptr<Taps> taps;
};

} // namespace

TEST_F(StatusTest, EachStatusShowsItsOwnPartsOnly)
{
    struct Case {
        std::uint64_t status;
        Shown shown;
        const char* buttonTitle;
    };
    // Status 9 expects a visible overlay with no parts in it, while 0 expects the overlay itself
    // to be hidden. A null title means that the button's title is not compared.
    const Case cases[] = {
        { 1, { true, false, false, false, true }, nullptr },
        { 2, { true, true, false, true, false }, "Turn the camera on" },
        { 3, { true, false, false, true, false }, "Wake the camera" },
        { 4, { true, false, true, false, false }, nullptr },
        { 5, { true, true, false, true, false }, "Try again" },
        { 9, { true, false, false, false, false }, nullptr },
        { 0, { false, false, false, false, false }, nullptr },
    };
    // Every state after every other: nothing of the one before stays.
    for (const auto& before : cases)
        for (const auto& c : cases) {
            // Seven cases give 49 ordered pairs, a status following itself among them. The two
            // calls pass different texts, and the comparison is made after the second.
            overlay->setStatus_text(before.status, "Connecting");
            overlay->setStatus_text(c.status, "Device offline");
            EXPECT_EQ(shown(), c.shown) << before.status << " → " << c.status;
            if (c.buttonTitle) {
                EXPECT_EQ(overlay->button()->attributedTitleForState(UIControlStateNormal)->string(), c.buttonTitle);
            }
        }
    // Status 3 is given a text on purpose. Layout runs before the search, so the text would be
    // found if the overlay had put it into a view.
    overlay->setStatus_text(3, "ignored");
    overlay->layoutIfNeeded();
    EXPECT_EQ(UITestDriver::findViewWithText("ignored"), nullptr) << "the dormant state shows no text";
    overlay->setStatus_text(5, "Connection failed");
    EXPECT_EQ(overlay->button()->accessibilityIdentifier(), "jarvo_ipc_retry");
}

// The text may take 30 % of the overlay's height: a short one keeps the
// overlay's 13 points; a longer one on a grid's small tile takes a smaller
// font; one shown alone that still does not fit (a tile's camera, why it
// cannot join and the reason) may use the tile's height, never cut.
TEST_F(StatusTest, ATextShowsWholeWithinItsShareOfTheOverlay)
{
    const std::string hint = "This camera cannot play in the multi-camera view";
    const std::string withReason = "Camera old\n" + hint + "\nIts connection is too old to stream beside other cameras.";
    // The tile is 187.5 by about 105.5 points, so a 30 % share is about 31.6 points high. On the
    // 375 by 211 picture the same share is 63.3.
    const CGSize tile { 187.5, 187.5 * 9 / 16 };
    enum Font { Normal, Smaller, Smallest };
    struct Case {
        const char* what;
        CGSize size;
        std::uint64_t status;
        std::string text;
        Font font;
        // False lifts the 30 % limit and checks the 8-point margins instead: on the tile the label
        // must then lie between y 8 and about 97.5.
        bool withinShare;
    } cases[] = {
        { "a tile, the hint alone", tile, 4, hint, Normal, true },
        { "a tile, a short text", tile, 4, "Offline", Normal, true },
        { "a tile, the hint and its reason", tile, 4, withReason, Smallest, false },
        { "a tile, a long text over a button", tile, 5, withReason, Smaller, true },
        { "the live picture, the hint", { 375, 211 }, 4, hint, Normal, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One overlay runs through all cases, and the first four have the same size. A layout pass
        // is therefore asked for explicitly before the label's frame and font are read.
        overlay->setFrame({ 0, 0, c.size.width, c.size.height });
        overlay->setStatus_text(c.status, c.text);
        overlay->setNeedsLayout();
        overlay->layoutIfNeeded();
        // Status 4 shows its text in the error label and status 5 in the text label. A case with
        // another status would need its label chosen here.
        const UILabel& label = c.status == 4 ? *overlay->errorLabel() : *overlay->textLabel();
        CGRect frame = label.frame();
        double points = label.font()->pointSize();
        if (c.withinShare) {
            EXPECT_LE(frame.size.height, c.size.height * 0.3 + 1e-9);
        } else {
            EXPECT_GE(frame.minY(), 8 - 1e-9);
            EXPECT_LE(frame.maxY(), c.size.height - 8 + 1e-9);
            // Measuring at the label's own width with a practically unlimited height gives the
            // height the wrapped text needs. If that exceeds the frame by more than half a point,
            // some of the text is cut off.
            EXPECT_LE(label.sizeThatFits({ frame.size.width, 1e6 }).height, frame.size.height + 0.5) << "the whole text";
        }
        switch (c.font) {
        case Normal: EXPECT_EQ(points, 13); break;
        case Smaller: EXPECT_EQ(points, 11); break;
        // The smallest font is accepted as a range from 9 to 11 points, because the size depends
        // on how far the text must shrink to fit the tile.
        case Smallest: EXPECT_TRUE(points >= 9 && points <= 11) << points; break;
        }
        // The text over a button is held to 11 points and to its share of the height; the
        // whole-text measurement is made for the other two font kinds.
        if (c.font != Smaller) {
            EXPECT_LE(label.sizeThatFits({ frame.size.width, 1e6 }).height, frame.size.height + 0.5) << "the whole text";
        }
    }
}

TEST_F(StatusTest, LoadingWithoutTextShowsTheAnimationAlone)
{
    // No text at all is passed here, not an empty one. The loading view must turn that into an
    // empty text and still play its animation.
    overlay->setStatus_text(1, std::nullopt);
    EXPECT_TRUE(overlay->loadingView()->isShowing());
    EXPECT_TRUE(overlay->loadingView()->text().empty());
    EXPECT_TRUE(overlay->loadingView()->loadingView()->hasAnimation()) << "the kit bundle's cameraLoading animation";
    EXPECT_TRUE(overlay->loadingView()->loadingView()->isAnimationPlaying());
    // Moving to another status must stop the inner animation as well as take the loading view
    // away, or it would keep running unseen.
    overlay->setStatus_text(4, "No recordings on this day");
    EXPECT_FALSE(overlay->loadingView()->isShowing());
    EXPECT_FALSE(overlay->loadingView()->loadingView()->isAnimationPlaying());
}

TEST_F(StatusTest, TapsOutsideTheButtonReachTheVideoAndTheButtonReportsTheStatusAtThatMoment)
{
    int videoTaps = 0;
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([&videoTaps](UIGestureRecognizer&) { ++videoTaps; });
    video->addGestureRecognizer(tap);
    overlay->setStatus_text(5, "Connection failed");
    overlay->layoutIfNeeded();
    // The point lies near the left edge, inside the overlay but away from the button. The
    // recognizer sits on the video below, so it can count the tap only if the overlay lets the
    // touch through.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20, 80 }));
    clock->advance(0.5);
    EXPECT_EQ(videoTaps, 1);
    EXPECT_TRUE(taps->statuses.empty());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Try again"));
    // setStatus changes the stored value without redrawing: the button is still found by the title
    // of status 5, yet its tap reports 2. The expected list is therefore 5, then 2.
    overlay->setStatus(2);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Try again"));
    EXPECT_EQ(taps->statuses, (std::vector<std::uint64_t> { 5, 2 })) << "the stored value changes what a tap reports, not the screen";
}

TEST_F(StatusTest, TheOverlayPictured)
{
    // The pictures use overlays of their own, so the fixture's video leaves the window first.
    // TearDown removes it again, which does nothing for a view without a superview.
    video->removeFromSuperview();
    for (auto [status, text, name] : { std::tuple { 5ull, "Connection failed", "status_failed" }, std::tuple { 1ull, "Connecting", "status_loading" } }) {
        auto drawn = std::make_shared<JVCameraNewStatusView>(CGRect::make(0, 0, 320, 180));
        drawn->setStatus_text(status, std::string(text));
        // The same overlay is pictured on both grounds, so the two references of a status differ
        // in the background alone.
        auto dark = picture(drawn, UIColor::blackColor(), CGRect::make(0, 0, 320, 180));
        EXPECT_TRUE(testsupport::matchesReference(dark, kReferences, std::string(name) + "_dark"));
        auto light = picture(drawn, JV_HexColor(0x8E96A8), CGRect::make(0, 0, 320, 180));
        EXPECT_TRUE(testsupport::matchesReference(light, kReferences, std::string(name) + "_light"));
    }
}

TEST_F(StatusTest, TheProgressBoxHasOneWindowARingThatGrowsAnimatedAndASpinAtZero)
{
    auto box = JVCameraLoadingView::make();
    auto boxWindow = box->window();
    ASSERT_TRUE(boxWindow);
    EXPECT_EQ(boxWindow->windowLevel(), UIWindowLevelAlert);
    // Counted after make() and before show(): the box has its window from the start, and show()
    // must use that one.
    auto windows = UIWindow::windows().size();
    box->show();
    EXPECT_EQ(box->window(), boxWindow);
    EXPECT_EQ(UIWindow::windows().size(), windows) << "no second window";
    EXPECT_EQ(box->tipsLabel()->text(), "Keep the device powered");

    // Progress is given in percent while the ring runs from 0 to 1, so 40 becomes 0.4. A rise
    // animates the ring; a fall sets it at once.
    box->setProgress(30);
    EXPECT_TRUE(box->ringAnimates()) << "up from 0 animates";
    box->setProgress(80);
    EXPECT_TRUE(box->ringAnimates());
    box->setProgress(40);
    EXPECT_FALSE(box->ringAnimates()) << "back down: at once";
    EXPECT_DOUBLE_EQ(box->ringProgress(), 0.4);
    EXPECT_EQ(box->progressLabel()->text(), "40%");
    // The label rounds to the nearest whole percent: 99.6 reads "100%", where cutting off the
    // decimals would give "99%".
    box->setProgress(99.6);
    EXPECT_EQ(box->progressLabel()->text(), "100%");
    EXPECT_TRUE(box->loadingIcon()->isHidden());
    // Zero is a mode of its own: the ring is hidden and the icon turns instead. Any later value
    // above zero brings the ring back.
    box->setProgress(0);
    EXPECT_FALSE(box->loadingIcon()->isHidden());
    EXPECT_TRUE(box->progressView()->isHidden());
    EXPECT_NE(box->loadingIcon()->layer()->animationForKey("rotationAnimation"), nullptr);

    // A fixed step of the test clock brings the fade and the spin to a repeatable point before the
    // screen is compared.
    clock->advance(0.4);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), kReferences, "progress_box_spinning"));
    box->setProgress(64);
    clock->advance(0.4);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), kReferences, "progress_box_ring"));

    box->hide();
    // The box goes after a fade, so its state is read once the clock has moved on. The window is
    // checked through the reference taken earlier, since the box no longer has one.
    clock->advance(0.4);
    EXPECT_EQ(box->window(), nullptr);
    EXPECT_TRUE(boxWindow->isHidden());
    EXPECT_EQ(box->superview(), nullptr);
}

// While a firmware upgrade or a format runs, the page under the box takes
// no tap anywhere on the screen, from the moment the box is made (its
// window still fading in) until it has gone.
TEST_F(StatusTest, TheProgressBoxKeepsEveryTapFromThePageUntilItHasGone)
{
    overlay->setStatus_text(5, "Connection failed");
    overlay->layoutIfNeeded();
    int pageTaps = 0;
    auto pageButton = UIButton::buttonWithType(UIButtonType::Custom);
    pageButton->setFrame(CGRect::make(16, 600, 120, 44));
    pageButton->addTarget([&pageTaps](UIControl&) { ++pageTaps; }, UIControlEventTouchUpInside);
    window->addSubview(pageButton);
    // Both points are worked out while nothing covers the page. One lies in the video's overlay
    // and the other far below it, so the box has to cover more than the video.
    auto retry = UITestDriver::tapPointOfView(*overlay->button());
    auto page = UITestDriver::tapPointOfView(*pageButton);
    ASSERT_TRUE(retry && page);

    auto box = JVCameraLoadingView::make();
    // The first pass taps at the very moment the box is made, the second when its window has long
    // faded in. show() is not called: make() alone must already block the page.
    for (double fade : { 0.0, 0.4 }) {
        SCOPED_TRACE(fade);
        clock->advance(fade);
        for (CGPoint point : { *retry, *page }) {
            EXPECT_TRUE(UITestDriver::tapAtPoint(point)) << "the box's own layer takes it";
            clock->advance(0.5);
        }
        // tapAtPoint succeeds when anything takes the touch, while tapView is aimed at one view.
        // It has to fail here and say that the touch went elsewhere.
        auto covered = UITestDriver::tapView(*pageButton);
        EXPECT_FALSE(covered);
        if (!covered) {
            EXPECT_EQ(covered.error().code(), UITestDriver::kTouchesTakenElsewhere);
        }
        clock->advance(0.5);
    }
    EXPECT_TRUE(taps->statuses.empty());
    EXPECT_EQ(pageTaps, 0);

    box->hide();
    clock->advance(0.4);
    // The same points work again once the box has gone. One report from each button also shows
    // that the blocked taps were dropped, not delivered late.
    ASSERT_TRUE(UITestDriver::tapAtPoint(*retry));
    ASSERT_TRUE(UITestDriver::tapAtPoint(*page));
    EXPECT_EQ(taps->statuses, (std::vector<std::uint64_t> { 5 }));
    EXPECT_EQ(pageTaps, 1);
}
