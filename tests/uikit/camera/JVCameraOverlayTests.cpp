// The small overlays over the video: the shared toast's size and its 2 s,
// the recording badge's count on the clock, the title views, the gesture
// views' reports and the permission checks.

#include <functional>
#include <vector>

#include "platform/audio/JVAudioSource.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/camera/CameraKitFixture.h"
#include "uikit/camera/overlay/JVCameraNaviTitleView.h"
#include "uikit/camera/overlay/JVCameraRecordingView.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/overlay/JVCameraVideoGestureView.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "tests/support/RecordedURLOpens.h"

using namespace camera_kit_test;

namespace {

struct OverlayTest : CameraKitTest {
    void SetUp() override
    {
        CameraKitTest::SetUp();
        // Stands for the video picture. The overlays are placed in its own coordinates, where the
        // middle is (187.5, 105.5), while the touches are given in window coordinates, 64 lower.
        video = std::make_shared<UIView>(CGRect::make(0, 64, 375, 211));
        video->setBackgroundColor(UIColor::blackColor());
        window->addSubview(video);
    }
    void TearDown() override
    {
        // The toast is one shared object that outlives the test. It is hidden, its timers are run
        // out on the test's clock and it is taken off the view, so the next test does not start
        // with it showing.
        auto toast = JVCameraToastView::sharedToastView();
        toast->hide();
        clock->advance(3);
        toast->removeFromSuperview();
        video->removeFromSuperview();
        CameraKitTest::TearDown();
    }
    std::shared_ptr<UIView> video;
};

// Scales are kept one by one and movements are summed, since the view is expected to report
// changes and not totals.
struct VideoGestures : JVCameraVideoGestureViewDelegate {
    std::vector<double> scales;
    std::vector<CGPoint> centres;
    int taps = 0, doubleTaps = 0;
    CGPoint panned {};
    void gestureView_didRecognizedPinchGesture_scaled_centerPoint(JVCameraVideoGestureView&, UIGestureRecognizer&, double s, CGPoint c) override
    {
        scales.push_back(s);
        centres.push_back(c);
    }
    void gestureView_didRecognizedTapGesture(JVCameraVideoGestureView&, UIGestureRecognizer&) override { ++taps; }
    void gestureView_didRecognizedDoubleTapGesture(JVCameraVideoGestureView&, UIGestureRecognizer&) override { ++doubleTaps; }
    void gestureView_didRecognizedPanGesture_offset(JVCameraVideoGestureView&, UIGestureRecognizer&, CGPoint p) override
    {
        panned.x += p.x;
        panned.y += p.y;
    }
};

struct SwipeGestures : JVCameraGestureViewDelegate {
    std::vector<std::string> said;
    std::vector<double> scales;
    CGPoint panned {};
    void gestureView_pinchWithScale(JVCameraGestureView&, double s) override { scales.push_back(s); }
    void gestureView_panWithPoint(JVCameraGestureView&, CGPoint p) override
    {
        panned.x += p.x;
        panned.y += p.y;
    }
    // The direction is written as its plain number. The drags below tie the numbers to directions:
    // 1 right, 2 left, 4 up, 8 down.
    void gestureView_swipeStart(JVCameraGestureView&, unsigned d) override { said.push_back("swipe " + std::to_string(d)); }
    void gestureViewSwipeStop(JVCameraGestureView&) override { said.push_back("stop"); }
    void gestureViewClicked(JVCameraGestureView&) override { said.push_back("click"); }
};

} // namespace

TEST_F(OverlayTest, TheToastSizesForItsTextAndStaysTwoSecondsAfterTheLastShow)
{
    auto toast = JVCameraToastView::sharedToastView();
    EXPECT_EQ(toast, JVCameraToastView::sharedToastView());
    JVCameraToastView::showSuccess_inView("Saved", video);
    // A short text leaves the toast at its minimum width.
    EXPECT_EQ(toast->frame().size.width, 98) << "the 86 minimum plus 12";
    EXPECT_EQ(toast->center(), (CGPoint { 187.5, 105.5 }));
    EXPECT_NE(toast->imageView()->image(), nullptr);
    clock->advance(1.5);
    // Shown again while still up: the same toast takes the new text, size and place, and its two
    // seconds start afresh.
    JVCameraToastView::showError_inView_inPoint("Saving failed: the phone's album is full", video, { 100, 50 });
    EXPECT_LE(toast->frame().size.width, 120) << "wrapped within 108, plus 12";
    EXPECT_GT(toast->frame().size.width, 98);
    EXPECT_GT(toast->frame().size.height, 98 + 16) << "more than one line under the icon";
    EXPECT_EQ(toast->center(), (CGPoint { 100, 50 }));
    EXPECT_EQ(toast->textLabel()->frame().origin, (CGPoint { 6, 68 }));
    clock->advance(1.5);
    EXPECT_EQ(toast->superview().get(), video.get()) << "3 s after the first, 1.5 s after the second: still up";
    EXPECT_DOUBLE_EQ(toast->alpha(), 1);
    video->setBackgroundColor(JV_HexColor(0x5A6070));
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*video, 1), kReferences, "toast_error_dark"));
    // Now 2.2 s after the second show, which leaves 0.2 s for the fade to end and the toast to
    // leave its superview.
    clock->advance(0.7);
    EXPECT_EQ(toast->superview(), nullptr) << "gone 2 s after the last show and its fade";
}

// Each case reuses the toast the one before left showing, so text, icon and place all have to be
// replaced by the new call.
TEST_F(OverlayTest, EachToastKindShowsItsIconWhereItIsAsked)
{
    using Show = std::function<void(const std::string&, const std::shared_ptr<UIView>&)>;
    // The first point is the middle of the 375 × 211 video view, where a toast goes when no point
    // is given.
    const CGPoint middle { 187.5, 105.5 }, asked { 60, 40 };
    const struct {
        const char* name;
        Show show;
        const char* icon;
        CGPoint centre;
    } cases[] = {
        { "warning", JVCameraToastView::showWarning_inView, "jv_camera_warning", middle },
        { "error", JVCameraToastView::showError_inView, "jv_camera_error", middle },
        { "success", JVCameraToastView::showSuccess_inView, "jv_camera_success", middle },
        { "error at a point", [&](auto& t, auto& v) { JVCameraToastView::showError_inView_inPoint(t, v, asked); },
            "jv_camera_error", asked },
        { "success at a point", [&](auto& t, auto& v) { JVCameraToastView::showSuccess_inView_inPoint(t, v, asked); },
            "jv_camera_success", asked },
    };
    auto toast = JVCameraToastView::sharedToastView();
    for (const auto& c : cases) {
        c.show(c.name, video);
        EXPECT_EQ(toast->superview().get(), video.get()) << c.name;
        EXPECT_EQ(toast->center(), c.centre) << c.name;
        EXPECT_EQ(toast->textLabel()->text(), c.name);
        auto expected = UIImage_jv_ipc_panel_imageNamed(c.icon);
        ASSERT_TRUE(expected) << c.icon;
        auto shown = toast->imageView()->image();
        ASSERT_TRUE(shown) << c.name;
        // The encoded bytes are compared, not the image objects, so two separate loads of the same
        // picture count as equal.
        EXPECT_EQ(shown->pngData().value(), expected->pngData().value()) << c.name << " shows " << c.icon;
    }
}

TEST_F(OverlayTest, AShowingBadgeDoesNotOutliveItsOwner)
{
    auto badge = std::make_shared<JVCameraRecordingView>(CGRect {});
    badge->showInView_postion(video, { 40, 20 });
    // The test's pointer and the superview are both let go below, so the badge can only live on if
    // something else, such as its timer, owns it.
    std::weak_ptr<JVCameraRecordingView> left = badge;
    badge->removeFromSuperview();
    badge.reset();
    EXPECT_TRUE(left.expired()) << "its running timer must not keep it";
    clock->advance(2); // the timer's next firings find nothing to tick
}

TEST_F(OverlayTest, TheRecordingBadgeCountsOnTheClockAndStartsAgainAfterHide)
{
    // The size passed in is not taken over; the badge keeps its own 72 × 22.
    auto badge = std::make_shared<JVCameraRecordingView>(CGRect::make(5, 5, 300, 300));
    EXPECT_EQ(badge->frame().size, (CGSize { 72, 22 }));
    badge->showInView_postion(video, { 60, 30 });
    EXPECT_EQ(badge->timeLabel()->text(), "00:00");
    clock->advance(1.0);
    EXPECT_EQ(badge->timeLabel()->text(), "00:01");
    // Showing a badge that is already up must not restart the count: the second before the move
    // and the 59 after it make 01:00.
    badge->showInView_postion(video, { 200, 40 });
    EXPECT_EQ(badge->center(), (CGPoint { 200, 40 })) << "only moved";
    clock->advance(59.0);
    EXPECT_EQ(badge->timeLabel()->text(), "01:00");
    EXPECT_EQ(badge->recordingTime(), 60);
    badge->hide();
    EXPECT_EQ(badge->superview(), nullptr);
    // After hide() the same badge begins again from zero and does not go on from 60.
    badge->showInView_postion(video, { 60, 30 });
    EXPECT_EQ(badge->timeLabel()->text(), "00:00");
    clock->advance(0.5);
    EXPECT_TRUE(badge->redDot()->isHidden()) << "the dot blinks every half second";
    clock->advance(0.5);
    EXPECT_FALSE(badge->redDot()->isHidden());
    // Minutes do not roll over into hours: 3725 = 62 × 60 + 5.
    EXPECT_EQ(JVCameraRecordingView::timeText(3725), "62:05");
    badge->hide();
}

TEST_F(OverlayTest, TitleViewsCentreTheirParts)
{
    auto title = std::make_shared<JVCameraNaviTitleView>(CGRect::make(0, 0, 200, 44));
    title->setTitle_subTitle("Front door", "Online");
    title->layoutIfNeeded();
    // The title ends and the subtitle begins on the middle line of the 44-point bar.
    EXPECT_NEAR(title->titleLabel()->frame().maxY(), 22, 1e-9);
    EXPECT_NEAR(title->subTitleLabel()->frame().minY(), 22, 1e-9);
    EXPECT_NEAR(title->titleLabel()->frame().midX(), 100, 0.5);

    auto menu = std::make_shared<JVMenuNaviView>(CGRect::make(0, 0, 200, 44));
    menu->setTitle_image("All cameras", UIImage::imageWithColor(UIColor::whiteColor(), { 10, 6 }));
    menu->layoutIfNeeded();
    // Title, a gap of 4 and the 10-point picture are centred as one block, so the left margin is
    // half of what the pair leaves of 200.
    double pair = menu->titleLabel()->frame().size.width + 10 + 4;
    EXPECT_NEAR(menu->titleLabel()->frame().minX(), (200 - pair) / 2, 1e-9);
    EXPECT_NEAR(menu->imageView()->frame().minX(), menu->titleLabel()->frame().maxX() + 4, 1e-9);
    EXPECT_EQ(menu->button()->frame(), menu->bounds());
}

TEST_F(OverlayTest, TheVideoGestureViewReportsIncrementalPinchesAndTellsTapsApart)
{
    auto view = std::make_shared<JVCameraVideoGestureView>(video->bounds());
    auto heard = std::make_shared<VideoGestures>();
    view->setDelegate(heard);
    video->addSubview(view);
    ASSERT_TRUE(UITestDriver::pinch({ 187, 170 }, 100, 200, 10, 0.3));
    ASSERT_FALSE(heard->scales.empty());
    EXPECT_NEAR(heard->scales.front(), 1, 0.15) << "the first report is close to 1, not 2";
    double product = 1;
    // Each report is 1 plus the change since the last one, so the changes are added and not
    // multiplied. Ten steps of 1.1 add up to 2, whereas their product would be about 2.59.
    for (double s : heard->scales)
        product += s - 1;
    EXPECT_NEAR(product, 2, 0.15) << "the changes add up to the whole pinch";
    // The fingers' middle in the view's coordinates; x is the same as in the window, since the
    // video starts at the left edge.
    EXPECT_NEAR(heard->centres.front().x, 187, 0.5);
    EXPECT_EQ(view->lastScaled(), 1) << "back to 1 between pinches";

    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 150 }));
    // A single tap has to wait until a second one can no longer follow, so the report comes only
    // after the clock moves on.
    EXPECT_EQ(heard->taps, 0) << "not before the double-tap window passed";
    clock->advance(0.5);
    EXPECT_EQ(heard->taps, 1);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 150 }));
    // Short enough for the two taps to count as one double tap.
    clock->advance(0.1);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 100, 150 }));
    clock->advance(0.5);
    EXPECT_EQ(heard->doubleTaps, 1);
    EXPECT_EQ(heard->taps, 1) << "a double tap reports no single tap";

    ASSERT_TRUE(UITestDriver::drag({ 100, 150 }, { 160, 130 }));
    // The drag is 60 points long, but the first few can go by before the pan is recognised, so the
    // sum may fall short of it and never exceeds it.
    EXPECT_GT(heard->panned.x, 40);
    EXPECT_LE(heard->panned.x, 60);
}

TEST_F(OverlayTest, TheSwipeGestureViewTellsAClickFromASwipeAndItsLift)
{
    auto view = std::make_shared<JVCameraGestureView>(video->bounds());
    auto heard = std::make_shared<SwipeGestures>();
    view->setDelegate(heard);
    video->addSubview(view);
    // Down and up without movement, 0.05 s apart: a click, with neither a swipe nor a stop
    // reported.
    auto touch = UITestDriver::touchDown({ 180, 150 });
    ASSERT_TRUE(touch);
    clock->advance(0.05);
    UITestDriver::touchUp(*touch);
    EXPECT_EQ(heard->said, (std::vector<std::string> { "click" }));
    heard->said.clear();
    // 150 points in 0.15 s is fast enough for a swipe. The stop comes with the finger's lift,
    // after which swipeOn() is false again.
    ASSERT_TRUE(UITestDriver::drag({ 100, 150 }, { 250, 150 }, 6, 0.15));
    EXPECT_EQ(heard->said, (std::vector<std::string> { "swipe 1", "stop" }));
    EXPECT_FALSE(view->swipeOn());
}

TEST_F(OverlayTest, PermissionRequestsAnswerOnceOnTheMainQueueRefusalsIncluded)
{
    struct Case {
        PHAuthorizationStatus answer;
        bool granted;
    };
    for (auto c : { Case { PHAuthorizationStatus::Authorized, true }, Case { PHAuthorizationStatus::Denied, false } }) {
        // Set back in each pass, because the answer to the prompt decides the status and a decided
        // status would leave nothing to ask.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        PHPhotoLibrary::setPromptAnswer(c.answer);
        EXPECT_TRUE(JVPermissionUtil::isPhotoLibraryNotDetermined());
        std::vector<bool> answers;
        // The callback writes into a local of this pass, so the loop is run to idle before the
        // pass ends. Comparing whole lists also catches a second answer.
        JVPermissionUtil::requestPhotoPermission([&answers](bool granted) { answers.push_back(granted); });
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers, std::vector<bool> { c.granted });
        EXPECT_EQ(JVPermissionUtil::isPhotoLibraryDenied(), !c.granted);
    }
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
    EXPECT_TRUE(JVPermissionUtil::microNotDetermined());
    EXPECT_FALSE(JVPermissionUtil::microDenied()) << "undecided is not denied";
    JVMicrophonePermission::setPromptAnswer(false);
    std::vector<bool> mic;
    JVPermissionUtil::requestAccessForMicro([&mic](bool granted) { mic.push_back(granted); });
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(mic, std::vector<bool> { false });
    EXPECT_TRUE(JVPermissionUtil::microDenied());
    // These states are static and last beyond the test, so later tests find both permissions
    // undecided again.
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
    JVMicrophonePermission::setPromptAnswer(true);
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
}

TEST_F(OverlayTest, TheSettingsTipOpensTheAppsSettingsOnlyFromItsSecondButton)
{
    auto screen = std::make_shared<UIViewController>();
    // Gives the window a controller for the tip to be presented on; it is taken away again at the
    // end.
    window->setRootViewController(screen);
    auto app = UIApplication::sharedApplication();
    // Where no program opens the settings link (this desktop), the second
    // button only closes the tip; nothing is handed to the web opener.
    for (bool settingsApp : { false, true }) {
        SCOPED_TRACE(settingsApp ? "a settings program" : "no settings program");
        testsupport::RecordedURLOpens opens;
        std::vector<std::string> settings;
        // The handler holds a reference to this pass's list, which is why it is unregistered
        // before the list goes out of scope.
        if (settingsApp)
            app->registerURLSchemeHandler("app-settings", [&](const std::string& url) { settings.push_back(url); return true; });
        for (const char* button : { "Cancel", "Open settings" }) {
            JVPermissionUtil::showAppSettingsTip("Photos are off for this app");
            // Lets the tip finish appearing before it is searched for; the wait after the tap does
            // the same for its closing.
            clock->advance(1);
            EXPECT_NE(UITestDriver::findViewWithText("Photos are off for this app"), nullptr);
            ASSERT_TRUE(UITestDriver::tapViewWithText(button)) << button;
            clock->advance(1);
            EXPECT_EQ(UITestDriver::findViewWithText("Photos are off for this app"), nullptr) << button;
        }
        EXPECT_TRUE(opens.urls.empty());
        // Both buttons were pressed in this pass, so exactly one opening means that Cancel opened
        // nothing.
        ASSERT_EQ(settings.size(), settingsApp ? 1u : 0u);
        if (settingsApp) {
            // rfind with position 0 can only match at the start, so this checks the link's prefix
            // and leaves the rest open.
            EXPECT_EQ(settings[0].rfind("app-settings:", 0), 0u) << settings[0];
        }
        app->registerURLSchemeHandler("app-settings", nullptr);
    }
    window->setRootViewController(nullptr);
}

TEST_F(OverlayTest, TheBadgeAndToastPicturedOverALightAndADarkPicture)
{
    auto badge = std::make_shared<JVCameraRecordingView>();
    for (auto [colour, name] : { std::pair { 0xE8EAF0u, "badge_and_toast_light" }, std::pair { 0x16181Fu, "badge_and_toast_dark" } }) {
        video->setBackgroundColor(JV_HexColor(colour));
        badge->showInView_postion(video, { 50, 24 });
        // After one full second the count reads 00:01 and the dot, hidden at 0.5 s, is back. The
        // 0.2 s below stay clear of the next blink, so the picture comes out the same each time.
        clock->advance(1.0);
        JVCameraToastView::showWarning_inView("Storage almost full", video);
        clock->advance(0.2);
        EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*video, 1), kReferences, name));
        badge->hide();
    }
}

TEST(JVCameraToastView, ItsTextIsShownWholeOnAsManyLinesAsItTakes)
{
    for (const char* text : { "Saved", "Recording saved to the album", "Snapshot saved to the album",
             "The camera is busy with another viewer, try again in a moment" }) {
        SCOPED_TRACE(text);
        // A toast of its own, not the shared one, and never put on a view, so only the sizing is
        // at work.
        JVCameraToastView toast;
        toast.textLabel()->setText(text);
        toast.updateFrameWithText(text);
        toast.layoutIfNeeded();
        auto label = toast.textLabel();
        const CGRect tall { CGPoint {}, CGSize { label->frame().size.width, 1000 } };
        // Measures the height the text needs at the label's width when given ample room and no
        // limit on lines (0). The label must be at least that high, or the text would be cut off.
        EXPECT_LE(label->textRectForBounds(tall, 0).size.height, label->frame().size.height + 0.01)
            << label->frame().size.width << " wide";
    }
}

TEST_F(OverlayTest, TheSwipeGestureViewNamesEachDirectionAndReportsPinchesAndPansByTheirChange)
{
    auto view = std::make_shared<JVCameraGestureView>(video->bounds());
    auto heard = std::make_shared<SwipeGestures>();
    view->setDelegate(heard);
    video->addSubview(view);
    EXPECT_TRUE(view->backgroundColor()->isEqual(*UIColor::blackColor()));
    const struct {
        CGPoint from, to;
        const char* said;
    } swipes[] = {
        { { 100, 150 }, { 250, 150 }, "swipe 1" },
        { { 250, 150 }, { 100, 150 }, "swipe 2" },
        { { 187, 190 }, { 187, 80 }, "swipe 4" },
        { { 187, 80 }, { 187, 190 }, "swipe 8" },
    };
    // Each drag covers over 100 points in 0.15 s. The list is emptied first, so that each
    // direction has to yield exactly one swipe and one stop.
    for (const auto& s : swipes) {
        heard->said.clear();
        ASSERT_TRUE(UITestDriver::drag(s.from, s.to, 6, 0.15)) << s.said;
        EXPECT_EQ(heard->said, (std::vector<std::string> { s.said, "stop" }));
        clock->advance(0.5);
    }

    heard->scales.clear();
    ASSERT_TRUE(UITestDriver::pinch({ 187, 110 }, 100, 200, 10, 0.3));
    ASSERT_FALSE(heard->scales.empty());
    double whole = 1;
    for (double s : heard->scales) {
        EXPECT_GT(s, 1) << "each report is this step's growth";
        // Were the whole pinch reported each time, the last value would be near 2 and break this
        // bound.
        EXPECT_LT(s, 1.5) << "not the pinch so far";
        whole += s - 1;
    }
    EXPECT_NEAR(whole, 2, 0.15) << "the changes add up to the whole pinch";
    EXPECT_EQ(view->lastScale(), 1) << "back to 1 between pinches";
    clock->advance(0.5);

    // A slow drag is no swipe: the pan reports the movement piece by piece.
    heard->panned = {};
    // About 30 points in a full second, too slow for a swipe. As before, the start of the movement
    // may be used up in recognising the pan.
    ASSERT_TRUE(UITestDriver::drag({ 100, 150 }, { 130, 140 }, 10, 1.0));
    EXPECT_GT(heard->panned.x, 20);
    EXPECT_LE(heard->panned.x, 30);
}

TEST_F(OverlayTest, TheMenuTitleTellsItsTargetWhenTapped)
{
    struct Owner : NSObject {
        int taps = 0;
    };
    auto owner = std::make_shared<Owner>();
    auto menu = std::make_shared<JVMenuNaviView>(CGRect::make(80, 10, 200, 44));
    menu->setTitle_image("All cameras", UIImage::imageWithColor(UIColor::whiteColor(), { 10, 6 }));
    video->addSubview(menu);
    // The action receives the owner itself, so the lambda needs no capture to reach the counter.
    menu->addTarget(owner, [](Owner& o, UIControl&) { ++o.taps; });
    menu->layoutIfNeeded();
    // Both sit under the covering button, which takes the touch.
    for (const auto& part : { std::static_pointer_cast<UIView>(menu->imageView()), std::static_pointer_cast<UIView>(menu->titleLabel()) }) {
        CGRect f = part->frame();
        // The part's frame is in the menu's coordinates and a null target view means the window.
        // Here that adds the menu's offset of (80, 10) and the video's 64 in y.
        ASSERT_TRUE(UITestDriver::tapAtPoint(menu->convertPoint_toView({ f.midX(), f.midY() }, nullptr)));
    }
    EXPECT_EQ(owner->taps, 2) << "the covering button takes taps on the title and the picture";
    menu->removeFromSuperview();
}
