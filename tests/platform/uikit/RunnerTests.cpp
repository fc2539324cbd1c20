/*
 * Runs a small two-page app through the test driver and the command-line entry point, and bare
 * windows through the window runner, checking the screen by text dump, saved picture or written
 * mark. The fixture installs a manual clock before each of its tests, so fades, page changes and
 * timers follow that clock. The application and the main screen are shared by the whole process,
 * so the fixture resets them before a test and ends the running app after it. The last two tests
 * use no fixture: one checks argument parsing from a table, the other what happens without a
 * manual clock.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LaunchPhases.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIApplicationMain.h"
#include "platform/uikit/app/UIWindowRunner.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// These carry a full alpha byte because pixel() returns 0xAARRGGBB. colorWithHex is given only the
// colour part, hence the masks: 0xFFE8F0FF & 0xFFFFFF is 0xE8F0FF.
constexpr std::uint32_t kHomeColor = 0xFFE8F0FF;
constexpr std::uint32_t kBannerColor = 0xFF2E7D32;
constexpr std::uint32_t kDetailColor = 0xFFFFF4CC;

// A small app: a list of devices in a navigation controller; a device
// opens its page. Its banner fades in over half a second at launch.
class SampleDetail : public UIViewController {
public:
    // The title is read from m_device, since device has already been moved from when the body
    // runs.
    explicit SampleDetail(std::string device) : m_device(std::move(device)) { setTitle(m_device); }
    void viewDidLoad() override
    {
        view()->setBackgroundColor(UIColor::colorWithHex(kDetailColor & 0xFFFFFF));
        auto state = std::make_shared<UILabel>(CGRectMake(20, 200, 300, 30));
        // The tests find this page by the full text, such as "Living room lamp is on", which the
        // list's own button title does not contain.
        state->setText(m_device + " is on");
        view()->addSubview(state);
    }

private:
    std::string m_device;
};

class SampleHome : public UIViewController {
public:
    void viewDidLoad() override
    {
        setTitle("Devices");
        view()->setBackgroundColor(UIColor::colorWithHex(kHomeColor & 0xFFFFFF));
        banner = std::make_shared<UIView>(CGRectMake(0, 100, 375, 60));
        banner->setBackgroundColor(UIColor::colorWithHex(kBannerColor & 0xFFFFFF));
        // Starts invisible so that the fade in viewDidAppear has somewhere to start from. A
        // screenshot taken too early would show a blend instead of kBannerColor.
        banner->setAlpha(0);
        view()->addSubview(banner);
        double y = 200;
        for (const char* name : { "Living room lamp", "Door sensor" }) {
            auto button = UIButton::buttonWithType(UIButtonType::System);
            button->setTitle(std::string(name), UIControlStateNormal);
            // The buttons start at x 20, so the pixel checks at x 10 read the plain background or
            // the banner. The first covers y 200 to 244, the second y 260 to 304.
            button->setFrame(CGRectMake(20, y, 335, 44));
            // The handler receives the controller as self and captures only name, a pointer to a
            // string literal, which stays valid for the whole run.
            button->addTarget(sharedFromThis<SampleHome>(), [name](SampleHome& self, UIControl&) {
                self.navigationController()->pushViewController(std::make_shared<SampleDetail>(name), true);
            }, UIControlEventTouchUpInside);
            view()->addSubview(button);
            y += 60;
        }
    }
    void viewDidAppear(bool) override
    {
        // The block holds its own reference to the banner, so it does not depend on the controller
        // staying alive.
        UIView::animateWithDuration_animations(0.5, [b = banner] { b->setAlpha(1); });
    }
    std::shared_ptr<UIView> banner;
};

class RunnerSampleAppDelegate : public UIResponder, public UIApplicationDelegate {
    JV_CLASS(RunnerSampleAppDelegate, UIResponder)
public:
    bool application_didFinishLaunchingWithOptions(const App&, const Value&) override
    {
        m_window = std::make_shared<UIWindow>();
        m_window->setBackgroundColor(UIColor::whiteColor());
        m_window->setRootViewController(UINavigationController::initWithRootViewController(std::make_shared<SampleHome>()));
        m_window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<UIWindow> window() const override { return m_window; }

private:
    std::shared_ptr<UIWindow> m_window;
};
// Makes the class available by name, which is how launchApplication and UIApplicationMain are told
// what to start.
JV_REGISTER_CLASS(RunnerSampleAppDelegate);

// The colour at a point of a screenshot saved at `scale`.
std::uint32_t pixel(const std::filesystem::path& png, CGPoint p, double scale)
{
    // An unreadable file gives 0, which equals none of the opaque colours expected here, so the
    // check fails instead of crashing. The point is scaled first: at scale 2, (10, 130) reads
    // pixel (20, 260).
    auto image = UIImage::imageWithContentsOfFile(png);
    return image ? image->pixelAt(int(p.x * scale), int(p.y * scale)) : 0;
}

// Gives each test a manual clock, a reset screen, no shared application and its own temporary
// directory.
struct RunnerTests : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        UIScreen::mainScreen()->reset();
        UIApplication::setSharedApplication(nullptr);
    }
    // Runs even when an ASSERT has ended the test early. An app left running would make the next
    // launch fail, because only one may run at a time.
    void TearDown() override { UITestDriver::terminateApplication(); }
    std::shared_ptr<ManualClock> clock;
    testsupport::TempDir dir;
};

} // namespace

TEST_F(RunnerTests, TheDriverRunsTheSampleAppFromLaunchThroughNavigationToAScreenshot)
{
    auto app = UITestDriver::launchApplication("RunnerSampleAppDelegate");
    ASSERT_TRUE(app) << app.error().message();
    EXPECT_EQ((*app)->applicationState(), UIApplicationState::Active);
    auto dump = UITestDriver::viewDump();
    EXPECT_NE(dump.find("\"Devices\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Living room lamp\""), std::string::npos);

    ASSERT_TRUE(UITestDriver::saveScreenshot(dir / "home.png", 1));
    // The clock has not been advanced by hand yet, so launchApplication itself must have let the
    // half-second fade finish.
    EXPECT_EQ(pixel(dir / "home.png", { 10, 130 }, 1), kBannerColor) << "the launch settled: the banner faded in fully";

    ASSERT_TRUE(UITestDriver::tapViewWithText("Living room lamp"));
    // One second lets the animated push end; until then the outgoing list could still be in the
    // dump.
    ASSERT_TRUE(UITestDriver::advanceClock(1));
    dump = UITestDriver::viewDump();
    EXPECT_NE(dump.find("\"Living room lamp is on\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"Door sensor\""), std::string::npos) << "the list left the screen";
    ASSERT_TRUE(UITestDriver::saveScreenshot(dir / "detail.png", 1));
    auto image = UIImage::imageWithContentsOfFile(dir / "detail.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 375);
    EXPECT_EQ(image->pixelHeight(), 812);
    EXPECT_EQ(pixel(dir / "detail.png", { 10, 500 }, 1), kDetailColor);

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("navigation_back"));
    ASSERT_TRUE(UITestDriver::advanceClock(1));
    EXPECT_NE(UITestDriver::viewDump().find("\"Door sensor\""), std::string::npos);
}

TEST_F(RunnerTests, TheDriverRunsOneKnownAppAtATime)
{
    // A failed launch must leave nothing running, or the launch on the next line would be refused.
    EXPECT_FALSE(UITestDriver::launchApplication("NoSuchDelegate"));
    ASSERT_TRUE(UITestDriver::launchApplication("RunnerSampleAppDelegate"));
    EXPECT_FALSE(UITestDriver::launchApplication("RunnerSampleAppDelegate")) << "already running";
    UITestDriver::terminateApplication();
    EXPECT_TRUE(UITestDriver::launchApplication("RunnerSampleAppDelegate")) << "a fresh app after terminating";
}

TEST_F(RunnerTests, TheCommandLineSavesTheSettledLaunchScreen)
{
    auto path = (dir / "launch.png").string();
    // The settle time is shorter than the half-second fade. The banner must still be complete in
    // the picture, because the wait is for a screen that has stopped changing, not for a fixed
    // delay.
    std::vector<std::string> args { "kalvorsmart", "--headless", "--screenshot", path, "--settle", "0.2" };
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change or go away while argv is
    // in use.
    for (auto& a : args)
        argv.push_back(a.data());
    // Ends the array with a null as main's argv does; the count passed on is args.size(), 6, which
    // leaves it out.
    argv.push_back(nullptr);
    ASSERT_EQ(UIApplicationMain(int(args.size()), argv.data(), {}, "RunnerSampleAppDelegate"), 0);
    auto image = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(image);
    double scale = UIScreen::mainScreen()->scale();
    EXPECT_EQ(image->pixelWidth(), int(375 * scale));
    EXPECT_EQ(pixel(path, { 10, 130 }, scale), kBannerColor);
    EXPECT_EQ(pixel(path, { 10, 500 }, scale), kHomeColor);
    EXPECT_FALSE(UIApplication::sharedApplication()->hasLaunched()) << "the app ended after the screenshot";
}

// Settling is about the screen: a repeating poll that changes nothing
// shown lets a still screen settle at once; a label that changes at every
// tick, or a view that keeps moving, keeps it from settling until the
// changes stop (after 3 s of the clock here) and the screen stays still.
TEST_F(RunnerTests, OnlyWhatTheScreenShowsKeepsItFromSettling)
{
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::whiteColor());
    auto label = std::make_shared<UILabel>(CGRectMake(20, 100, 200, 30));
    label->setText("still");
    window->addSubview(label);
    window->makeKeyAndVisible();
    struct Case {
        const char* what;
        std::function<void(int)> tick;
        bool stillWhileTicking;
    };
    // The moving case cycles x through 20 to 26, so each tick differs from the one before. The
    // last case does call the setter, but with the same text, which must not count as a change.
    const Case cases[] = {
        { "a poll that finds nothing", [](int) {}, true },
        { "a label that counts", [&](int n) { label->setText(std::to_string(n)); }, false },
        { "a view that moves", [&](int n) { label->setFrame(CGRectMake(20 + n % 7, 100, 200, 30)); }, false },
        { "a text set to what it shows", [&](int) { label->setText("still"); }, true },
    };
    for (const auto& c : cases) {
        int n = 0;
        double start = clock->monotonicNow();
        // The callback has to invalidate a timer that exists only once scheduledTimer has
        // returned. This shared holder is captured first and filled afterwards.
        auto timer = std::make_shared<std::shared_ptr<NSTimer>>();
        *timer = NSTimer::scheduledTimer(0.1, true, [&, timer] {
            c.tick(++n);
            // Without this stop the changing cases would never be still, and the wait would run
            // into its 30-second bound.
            if (clock->monotonicNow() - start >= 3)
                (*timer)->invalidate();
        });
        ASSERT_TRUE(UIWindowRunner::waitUntilSettled(0.5, 30)) << c.what;
        double settledAfter = clock->monotonicNow() - start;
        if (c.stillWhileTicking) {
            // Half a second of stillness is enough here. Ticks every 0.1 s make more than three in
            // that time, which proves that the timer was not simply held back.
            EXPECT_LT(settledAfter, 1) << c.what;
            EXPECT_GT(n, 3) << c.what << ": the timer ran while the screen was watched";
        } else {
            // Changes stop at 3 s and the screen must then stay still for 0.5 s, so 3.5 s is the
            // earliest end.
            EXPECT_GE(settledAfter, 3.5) << c.what;
        }
        (*timer)->invalidate();
        // Puts back the starting text and frame, so that the next case does not begin with a
        // change.
        label->setText("still");
        label->setFrame(CGRectMake(20, 100, 200, 30));
    }
    window->setHidden(true);
}

// A screen that never settles, with nothing under way elsewhere: its frames
// follow at once, each counting as the 10 ms wait it stands for, so the
// clock moves no further than the real waits could have moved it.
TEST_F(RunnerTests, AScreenThatNeverSettlesGivesUpWithinItsBoundOfFrames)
{
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::whiteColor());
    auto label = std::make_shared<UILabel>(CGRectMake(20, 100, 200, 30));
    window->addSubview(label);
    window->makeKeyAndVisible();
    int n = 0;
    auto timer = NSTimer::scheduledTimer(0.1, true, [&] { label->setText(std::to_string(++n)); });
    double start = clock->monotonicNow();
    // The label changes every 0.1 s, so the 0.5 s of stillness never comes and the bound of 1 s
    // ends the wait.
    EXPECT_FALSE(UIWindowRunner::waitUntilSettled(0.5, 1.0));
    double moved = clock->monotonicNow() - start;
    // 1.0 / 0.01 is 100 waits, one more for the edge, each a frame of 1/60 s: about 1.68 s at
    // most. The 1e-9 covers floating-point rounding.
    EXPECT_LE(moved, (1.0 / 0.01 + 1) / 60 + 1e-9) << "at most one frame per 10 ms of the bound";
    EXPECT_GT(n, 0) << "the clock moved in frames";
    // The callback refers to locals of this test, so the timer has to stop before they go out of
    // scope.
    timer->invalidate();
    window->setHidden(true);
}

// The launch mark: one line and the launch's phases, at the first frame
// that shows the text, none before; a text that never shows is never marked.
TEST_F(RunnerTests, TheLaunchMarkIsWrittenOnceAtTheFirstFrameShowingItsText)
{
    // Reads the file from its start each time, after flushing what is still buffered, so a second
    // call returns the whole text again. The character is kept as an int to tell EOF from a byte.
    auto read = [](std::FILE* f) {
        std::fflush(f);
        std::rewind(f);
        std::string text;
        for (int c; (c = std::fgetc(f)) != EOF;)
            text.push_back(char(c));
        return text;
    };
    std::FILE* shown = std::tmpfile();
    std::FILE* never = std::tmpfile();
    ASSERT_TRUE(shown && never);
    // Both markers are set before the launch so that they watch from the first frame on.
    auto lamp = UIWindowRunner::markWhenShown("Living room lamp is on", shown);
    auto absent = UIWindowRunner::markWhenShown("Garage door", never);
    ASSERT_TRUE(UITestDriver::launchApplication("RunnerSampleAppDelegate"));
    ASSERT_TRUE(UITestDriver::advanceClock(0.5));
    EXPECT_EQ(read(shown), "") << "the list shows, the lamp's page not yet";

    ASSERT_TRUE(UITestDriver::tapViewWithText("Living room lamp"));
    ASSERT_TRUE(UITestDriver::advanceClock(1));
    ASSERT_TRUE(UITestDriver::findViewWithText("Living room lamp is on"));
    // Goes back and opens the page again: this second showing must add nothing to the file.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("navigation_back"));
    ASSERT_TRUE(UITestDriver::advanceClock(1));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Living room lamp"));
    ASSERT_TRUE(UITestDriver::advanceClock(1));
    std::string marked = read(shown);
    EXPECT_EQ(marked.substr(0, 6), "shown\n") << marked;
    // Two line ends are the whole output: "shown", then the phases line, which starts at offset 6,
    // right after "shown" and its line end.
    EXPECT_EQ(std::count(marked.begin(), marked.end(), '\n'), 2) << "marked once, though the page showed twice: " << marked;
    // Then where the time went: that frame's layout, then its draw.
    EXPECT_EQ(marked.substr(6, 12), "phases main=") << marked;
    auto laidOut = LaunchPhases::at(LaunchPhases::Phase::FirstLayout);
    auto drawn = LaunchPhases::at(LaunchPhases::Phase::FirstDraw);
    ASSERT_TRUE(laidOut && drawn);
    EXPECT_LE(*laidOut, *drawn);
    EXPECT_FALSE(lamp->isValid()) << "the marker stopped watching";
    EXPECT_EQ(read(never), "");
    EXPECT_TRUE(absent->isValid());
    // This marker is still watching, so it is stopped before the file it would write to is closed.
    absent->invalidate();
    std::fclose(shown);
    std::fclose(never);
}

TEST(RunnerArguments, AreReadAndCheckedWithoutTouchingTheRest)
{
    struct Case {
        // Rows with ok false are compared no further, so their other values are only fillers. In
        // accepted rows 1.5 is the settle time when none is given, and --screenshot alone turns
        // headless on.
        std::vector<std::string> args;
        bool ok;
        bool headless;
        double settle;
        bool realInput { false };
    };
    std::vector<Case> cases {
        { { "--bundle", "x" }, true, false, 1.5 },
        { { "--headless" }, true, true, 1.5 },
        { { "--screenshot", "a.png" }, true, true, 1.5 },
        { { "--settle", "2" }, true, false, 2 },
        { { "--screenshot" }, false, false, 0 },
        { { "--settle", "soon" }, false, false, 0 },
        { { "--window-scale", "-1" }, false, false, 0 },
        { { "--mark-shown", "Living room lamp" }, true, false, 1.5 },
        { { "--mark-shown", "" }, false, false, 0 },
        { { "--mark-shown" }, false, false, 0 },
        { { "--drive", "j.json", "--real-input" }, true, false, 1.5, true },
    };
    for (auto& c : cases) {
        std::vector<std::string> args { "kalvorsmart" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        // No null is appended here, so argv.size() is the exact argument count, program name
        // included.
        auto o = UIWindowRunner::parseArguments(int(argv.size()), argv.data());
        ASSERT_EQ(o.has_value(), c.ok) << c.args.front();
        if (!o)
            continue;
        EXPECT_EQ(o->headless, c.headless) << c.args.front();
        EXPECT_EQ(o->settleSeconds, c.settle) << c.args.front();
        EXPECT_EQ(o->realInput, c.realInput) << c.args.front();
    }
}

// A plain TEST, because the fixture would install the very clock that must be absent. Run after
// the fixture's tests in one process, it also needs their clock to be gone.
TEST(RunnerClock, AdvancingNeedsAManualClock)
{
    EXPECT_FALSE(UITestDriver::advanceClock(1));
}
