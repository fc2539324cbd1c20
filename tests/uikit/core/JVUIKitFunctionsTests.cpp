/*
 * Runs the colour, pixel-rounding, bar-height and window-lookup helpers against tables of inputs
 * and checks hand-computed results. The colour tests are plain tests without a fixture. The others
 * derive from UIKitCoreTest, because they first write to the shared screen, device and application
 * objects and then call a helper that reads them back. Order therefore matters: screen and window
 * state is set before the call, and a cached notch answer or a surviving key window can change
 * what a later call returns.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "tests/uikit/core/UIKitCoreFixture.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

using namespace uikit_core_test;

namespace {

struct RGBA {
    double r, g, b, a;
};

// A null colour ends this helper only, since ASSERT returns from the function it stands in. A
// table loop that calls it goes on to its next row, and the text in `what` tells which row failed.
void expectColor(const UIColorPtr& c, RGBA want, const std::string& what)
{
    ASSERT_NE(c, nullptr) << what;
    EXPECT_NEAR(c->red(), want.r, 1e-9) << what;
    EXPECT_NEAR(c->green(), want.g, 1e-9) << what;
    EXPECT_NEAR(c->blue(), want.b, 1e-9) << what;
    EXPECT_NEAR(c->alpha(), want.a, 1e-6) << what;
}

// The longest result, such as 0xffffffff, takes ten characters and the terminator, so 16 bytes are
// enough. Zero prints as plain 0, because %# adds no prefix to it.
std::string hex(std::uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%#x", v);
    return buf;
}

} // namespace

// An alpha byte of 0 stands for "no alpha given", so 0x00123456 is opaque. The faintest colour a
// bare value can express is thus alpha 1 / 255, as in 0x01FFFFFF, while 0x80000000 is black at 128
// / 255, about 0.502.
TEST(JVColorTests, HexValuesReadAlphaZeroAsOpaque)
{
    const double a128 = 128 / 255.0;
    struct Case {
        std::uint32_t value;
        RGBA want;
    } cases[] = {
        { 0x000000, { 0, 0, 0, 1 } },
        { 0x80000000, { 0, 0, 0, a128 } },
        { 0xFF0000, { 1, 0, 0, 1 } },
        { 0x00123456, { 0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 1 } },
        { 0xFFD8D8D8, { 0xD8 / 255.0, 0xD8 / 255.0, 0xD8 / 255.0, 1 } },
        { 0x01FFFFFF, { 1, 1, 1, 1 / 255.0 } },
    };
    for (const auto& c : cases) {
        expectColor(JV_HexColor(c.value), c.want, "JV_HexColor " + hex(c.value));
        expectColor(jv_colorWithHex(c.value), c.want, "jv_colorWithHex " + hex(c.value));
    }
    // The alpha form ignores the alpha byte and keeps the alpha it is given.
    expectColor(JV_HexAlphaColor(0x80FF0000, 0.3), { 1, 0, 0, 0.3 }, "hex with alpha");
    // Zero passed as the separate alpha argument stays zero. The rule that 0 means opaque belongs
    // to the alpha byte of a bare value only.
    expectColor(JV_HexAlphaColor(0x0000FF, 0), { 0, 0, 1, 0 }, "transparent by alpha");
}

TEST(JVColorTests, ComponentsAreClampedToTheirRanges)
{
    expectColor(JV_RGBColor(300, 0, 255), { 1, 0, 1, 1 }, "red 300");
    expectColor(JV_RGBColor(51, 102, 153), { 0.2, 0.4, 0.6, 1 }, "plain");
    expectColor(JV_RGBAColor(0, 0, 0, 1.5), { 0, 0, 0, 1 }, "alpha 1.5");
    expectColor(JV_RGBAColor(0, 0, 0, -1), { 0, 0, 0, 0 }, "alpha -1");
    expectColor(JV_RGBAColor(255, 255, 255, 0.25), { 1, 1, 1, 0.25 }, "alpha kept");
}

// The text is trimmed and its length checked, then the digits are scanned into one number that
// follows the same alpha rule as a bare value. "#12zz56" scans as 0x12, which lands in the blue
// byte with alpha byte 0, hence opaque. A text that is refused gives a null colour, not a default
// one.
TEST(JVColorTests, HexTextsAreTrimmedCheckedAndScanned)
{
    const double a128 = 128 / 255.0;
    struct Case {
        Value text;
        // An empty optional means the helper must return null.
        std::optional<RGBA> want;
    } cases[] = {
        { " #ff0000\n", RGBA { 1, 0, 0, 1 } },
        { "00ff00", RGBA { 0, 1, 0, 1 } },
        { "80FF0000", RGBA { 1, 0, 0, a128 } },
        { "#00FF0000", RGBA { 1, 0, 0, 1 } },
        { "#80ff0000", RGBA { 1, 0, 0, a128 } },
        { "0x0000ff", RGBA { 0, 0, 1, 1 } },           // the scanner skips 0X
        { "#12zz56", RGBA { 0, 0, 0x12 / 255.0, 1 } }, // reading stops at the first non-digit
        { "123456789", RGBA { 1, 1, 1, 1 } },          // too large for 32 bits: 0xFFFFFFFF
        { "#fff", std::nullopt },                      // too short
        { "#FF00000000", std::nullopt },               // ten characters
        { "  \t ", std::nullopt },
        { "#zzzzzz", std::nullopt },                   // no digit at all
        { Value(0xFF0000), std::nullopt },             // not a string
        { Value(), std::nullopt },
    };
    for (const auto& c : cases) {
        auto color = jv_colorWithHexString(c.text);
        std::string what = "text " + c.text.stringValue();
        if (!c.want)
            EXPECT_EQ(color, nullptr) << what;
        else
            expectColor(color, *c.want, what);
    }
}

// Alpha comes from the argument here, so eight-digit texts that the plain form accepts, such as
// "80FF0000", are refused instead of having their alpha byte dropped.
TEST(JVColorTests, HexTextsWithAlphaTakeOnlySixDigits)
{
    expectColor(jv_colorWithHexString_alpha("#ff0000", 0.4), { 1, 0, 0, 0.4 }, "with #");
    expectColor(jv_colorWithHexString_alpha(" 0000FF ", 1), { 0, 0, 1, 1 }, "trimmed");
    EXPECT_EQ(jv_colorWithHexString_alpha("#80FF0000", 0.4), nullptr) << "nine characters are refused";
    EXPECT_EQ(jv_colorWithHexString_alpha("80FF0000", 0.4), nullptr);
    EXPECT_EQ(jv_colorWithHexString_alpha("#fff", 0.4), nullptr);
    EXPECT_EQ(jv_colorWithHexString_alpha(Value(3), 0.4), nullptr);
}

TEST(JVColorTests, ColoursFormatBackToText)
{
    auto grey = JV_HexColor(0xD8D8D8);
    EXPECT_EQ(jv_ARGBHexString(*grey), "#ffd8d8d8");
    EXPECT_EQ(jv_RGBHexString(*grey), "#d8d8d8");
    EXPECT_EQ(jv_ARGBHexString(*UIColor::whiteColor()), "#ffffffff");
    EXPECT_EQ(jv_RGBHexString(*UIColor::whiteColor()), "#ffffff");
    // 0.5 × 255 is 127.5, which is cut to 127 and printed as 7f. Rounding would print 80.
    EXPECT_EQ(jv_ARGBHexString(*UIColor::colorWithRed(0.5, 0, 0, 0.5)), "#7f7f0000") << "components are truncated";

    // Every byte survives value -> colour -> text -> colour -> text.
    for (unsigned b = 0; b < 256; ++b) {
        // Each of the three bytes takes all 256 values over the loop, and they differ from one
        // another in most rounds, so swapped channels show up. For b = 0 the value is 0x00FF5A.
        // The full sweep matters because formatting truncates: a byte n whose n / 255 × 255 came
        // out slightly below n would print as n - 1.
        std::uint32_t v = (b << 16) | ((255 - b) << 8) | (b ^ 0x5A);
        char want[16];
        std::snprintf(want, sizeof want, "#%06x", v);
        auto text = jv_RGBHexString(*JV_HexColor(v));
        ASSERT_EQ(text, want) << "byte " << b;
        EXPECT_EQ(jv_RGBHexString(*jv_colorWithHexString(text)), text);
        // Alpha 0 is replaced by 1, since a text starting with 00 reads back as opaque and would
        // format as ff, breaking the round trip.
        std::uint32_t argb = ((b ? b : 1) << 24) | v;
        char wantArgb[16];
        std::snprintf(wantArgb, sizeof wantArgb, "#%08x", argb);
        EXPECT_EQ(jv_ARGBHexString(*jv_colorWithHexString(std::string(wantArgb))), wantArgb) << "byte " << b;
    }
}

struct JVScreenMathTests : UIKitCoreTest {};

TEST_F(JVScreenMathTests, PixelAlignmentRoundsHalvesAwayFromZero)
{
    // The length is multiplied by the scale, rounded to a whole pixel and divided again. At scale
    // 2, 0.25 becomes 0.5 pixels, rounds to 1 and gives 0.5 points; 0.24 becomes 0.48 and gives 0.
    // At scale 3, 10.2 becomes 30.6, rounds to 31 and gives 31 / 3.
    struct Case {
        double scale, in, out;
    } cases[] = {
        { 2, 0.25, 0.5 }, { 2, -0.25, -0.5 }, { 2, 0.24, 0 }, { 3, 10.1, 10.0 }, { 3, 10.2, 31 / 3.0 },
        { 1, 2.5, 3 }, { 1, -2.5, -3 }, { 3, 0, 0 },
    };
    for (const auto& c : cases) {
        UIScreen::mainScreen()->setScale(c.scale);
        EXPECT_DOUBLE_EQ(JV_PixelAlignedLength(c.in), c.out) << c.in << " at scale " << c.scale;
    }
    UIScreen::mainScreen()->setScale(2);
    EXPECT_EQ(JV_PixelAlignedSize({ 1.3, 2.76 }), (CGSize { 1.5, 3 }));
    // Origin and size are rounded independently: y 0.3 becomes 0.6 pixels and then 0.5 points, and
    // height -2.76 becomes -5.52 pixels and then -3 points. The negative height is kept, so the
    // rectangle is not standardised on the way.
    EXPECT_EQ(JV_PixelAlignedRect(CGRectMake(0.2, 0.3, 1.3, -2.76)), CGRectMake(0, 0.5, 1.5, -3)) << "component by component";
}

// Lengths are multiplied by screen width / 375 and then aligned to pixels. At width 414 and scale
// 3, 10 gives 11.04 points, or 33.12 pixels, which rounds to 33 and gives 11. At width 320 and
// scale 2, 100 gives 85.33 points, or 170.67 pixels, which rounds to 171 and gives 85.5.
TEST_F(JVScreenMathTests, AdaptionScalesFromTheDesignWidth)
{
    struct Case {
        double width, scale;
        // `length` is the input and `length10` the expected result for it.
        double length, length10;
        CGSize size;
        CGRect rect;
    } cases[] = {
        { 414, 3, 10, 11.0, { 331 / 3.0, 166 / 3.0 }, CGRectMake(11, 22, 331 / 3.0, 166 / 3.0) },
        { 320, 2, 10, 8.5, { 85.5, 42.5 }, CGRectMake(8.5, 17, 85.5, 42.5) },
        { 375, 3, 10, 10, { 100, 50 }, CGRectMake(10, 20, 100, 50) },
    };
    for (const auto& c : cases) {
        // The height is 800 in every row, so a result that depended on it would not match the
        // width-only expectations.
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, c.width, 800));
        UIScreen::mainScreen()->setScale(c.scale);
        EXPECT_DOUBLE_EQ(JV_ScreenAdaptionLength(c.length), c.length10) << c.width;
        CGSize s = JV_ScreenAdaptionSize({ 100, 50 });
        EXPECT_DOUBLE_EQ(s.width, c.size.width) << c.width;
        EXPECT_DOUBLE_EQ(s.height, c.size.height) << c.width << ": the height scales by the width ratio too";
        CGRect r = JV_ScreenAdaptionRect(CGRectMake(10, 20, 100, 50));
        EXPECT_DOUBLE_EQ(r.origin.x, c.rect.origin.x) << c.width;
        EXPECT_DOUBLE_EQ(r.origin.y, c.rect.origin.y) << c.width;
        EXPECT_DOUBLE_EQ(r.size.width, c.rect.size.width) << c.width;
        EXPECT_DOUBLE_EQ(r.size.height, c.rect.size.height) << c.width;
    }
}

TEST_F(JVScreenMathTests, ScreenSizeIsReadAtEachCall)
{
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568));
    EXPECT_EQ(JV_ScreenWidth(), 320);
    EXPECT_EQ(JV_ScreenHeight(), 568);
    // The second size must show up at once, which fails if a helper keeps the first one it read.
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 812, 375));
    EXPECT_EQ(JV_ScreenBounds(), CGRectMake(0, 0, 812, 375));
}

struct JVBarTests : UIKitCoreTest {};

TEST_F(JVBarTests, BarsFollowTheScreenAndTheSystem)
{
    // The navigation bar is the status bar plus 44 points (44 + 44 = 88, 20 + 44 = 64), and the
    // tab bar is 49 plus the bottom inset (49 + 34 = 83). In the third row the safe top follows
    // the inset of 30 while the status bar stays at 20, because that screen has no notch. System
    // 10.3 reports no safe area, so the insets set on the screen have no effect there.
    struct Case {
        const char* name;
        const char* version;
        UIEdgeInsets insets;
        bool notch;
        double status, navi, tab, safeTop, safeBottom;
    } cases[] = {
        { "notch", "16.0", { 44, 0, 34, 0 }, true, 44, 88, 83, 44, 34 },
        { "no notch", "16.0", { 20, 0, 0, 0 }, false, 20, 64, 49, 20, 0 },
        { "top inset without notch", "16.0", { 30, 0, 0, 0 }, false, 20, 64, 49, 30, 0 },
        { "old system on a notch screen", "10.3", { 44, 0, 34, 0 }, false, 20, 64, 49, 0, 0 },
    };
    for (const auto& c : cases) {
        reset();
        UIDevice::currentDevice()->setSystemVersion(c.version);
        UIScreen::mainScreen()->setSafeAreaInsets(c.insets);
        // The local must live until the end of the row. The application does not keep a window
        // alive, so without this reference there would be no key window to read insets from.
        auto window = keyWindow();
        EXPECT_EQ(JV_IsNotchScreen(), c.notch) << c.name;
        EXPECT_EQ(JV_StatusBarHeight(), c.status) << c.name;
        EXPECT_EQ(JV_NaviBarHeight(), c.navi) << c.name;
        EXPECT_EQ(JV_TabBarHeight(), c.tab) << c.name;
        EXPECT_EQ(JV_ScreenSafeTop(), c.safeTop) << c.name;
        EXPECT_EQ(JV_ScreenSafeBottom(), c.safeBottom) << c.name;
    }
}

TEST_F(JVBarTests, SafeAreasAreZeroWithoutAKeyWindow)
{
    EXPECT_EQ(JV_ScreenSafeTop(), 0);
    EXPECT_EQ(JV_ScreenSafeBottom(), 0);
    // With no bottom inset to add, only the bare 49 points remain.
    EXPECT_EQ(JV_TabBarHeight(), 49);
}

TEST_F(JVBarTests, TheNotchIsWorkedOutOncePerScreen)
{
    auto window = keyWindow();
    EXPECT_TRUE(jv_isNotchScreen());
    // The same screen keeps its answer, even with a key window that no
    // longer reaches the bottom.
    window->setFrame(CGRect::make(0, 0, UIScreen::mainScreen()->bounds().width(), 400));
    EXPECT_TRUE(jv_isNotchScreen()) << "cached for the screen";
    // The full frame is restored first, so that the answer after the next change depends on the
    // screen's insets alone.
    window->setFrame(UIScreen::mainScreen()->bounds());
    // A screen that changes (the desktop window turned, another device) is
    // asked again: a bar placed by the old answer sat a status bar off.
    UIScreen::mainScreen()->setSafeAreaInsets({ 20, 0, 0, 0 });
    EXPECT_FALSE(jv_isNotchScreen()) << "asked again for the new screen";
    EXPECT_EQ(JV_StatusBarHeight(), 20) << "the status bar height reads the window's inset now";
    UIScreen::mainScreen()->setSafeAreaInsets({ 44, 0, 34, 0 });
    EXPECT_TRUE(jv_isNotchScreen());
    jv_forgetNotchScreen();
    EXPECT_TRUE(jv_isNotchScreen()) << "forgotten, it is worked out the same";
}

// A loading or alert window takes the key for a while; when it goes, none
// is key until the app's window is made key again. Screens laid out in
// between kept their bars 44 points too high.
TEST_F(JVBarTests, TheBarsStayPutWhileAnotherWindowHasTheKeyAndAfterItGoes)
{
    auto delegate = std::make_shared<WindowDelegate>();
    UIApplication::sharedApplication()->setDelegate(delegate);
    auto main = keyWindow();
    // The delegate's window is what the helpers can still find when the key window is another one
    // or missing.
    delegate->setWindow(main);
    ASSERT_EQ(JV_NaviBarHeight(), 88);
    // Each frame would give other insets if the key window were asked: the window starting at y
    // 400 lies below the top inset, and the zero frame covers nothing.
    struct Case {
        const char* name;
        CGRect frame;
    } cases[] = {
        { "a full-screen loading window", UIScreen::mainScreen()->bounds() },
        { "a sheet's window low on the screen", CGRectMake(0, 400, 375, 412) },
        { "a window not laid out yet", CGRect::zero() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto other = std::make_shared<UIWindow>(c.frame);
        other->setWindowLevel(UIWindowLevelAlert);
        other->makeKeyAndVisible();
        EXPECT_EQ(JV_StatusBarHeight(), 44);
        EXPECT_EQ(JV_NaviBarHeight(), 88);
        EXPECT_EQ(JV_TabBarHeight(), 83);
        // This drops the only owner of the window, so the key is left with nobody. The assertion
        // after it makes sure that the checks that follow really run in that state.
        other.reset();
        ASSERT_EQ(UIApplication::sharedApplication()->keyWindow(), nullptr);
        EXPECT_EQ(JV_NaviBarHeight(), 88) << "the key is nobody's now";
        EXPECT_EQ(JV_ScreenSafeTop(), 44);
        EXPECT_EQ(JV_ScreenSafeBottom(), 34);
        // Makes the main window key again, so that each row starts from the same state.
        main->makeKeyWindow();
    }
    delegate->setWindow(nullptr);
}

TEST_F(JVBarTests, TheFirstNotchTestWithoutAWindowInstallsAWhiteKeyWindow)
{
    auto delegate = std::make_shared<WindowDelegate>();
    UIApplication::sharedApplication()->setDelegate(delegate);
    ASSERT_EQ(UIApplication::sharedApplication()->keyWindow(), nullptr);

    // This query has a side effect. The insets are read from a window, so with none present it
    // creates a white one of screen size, makes it key and hands it to the delegate.
    EXPECT_TRUE(JV_IsNotchScreen());
    auto key = UIApplication::sharedApplication()->keyWindow();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(delegate->window(), key);
    EXPECT_TRUE(UIColorEqual(key->backgroundColor(), UIColor::whiteColor()));
    EXPECT_EQ(key->frame(), UIScreen::mainScreen()->bounds());
    EXPECT_EQ(JV_MainWindow(), key);

    // Without this the cached answer would come back before any window is looked for, and the
    // check that no second window is made would prove nothing.
    jv_forgetNotchScreen();
    EXPECT_TRUE(JV_IsNotchScreen());
    EXPECT_EQ(UIApplication::sharedApplication()->keyWindow(), key) << "a key window is there now: none is made";
    delegate->setWindow(nullptr);
}

struct JVMainWindowTests : UIKitCoreTest {};

// The steps add windows one by one, so each expectation rests on those before it. Reordering them
// changes how many windows exist and which rule decides.
TEST_F(JVMainWindowTests, TheDelegatesWindowComesFirstThenTheOnlyOneThenTheFirstNormal)
{
    EXPECT_EQ(JV_MainWindow(), nullptr);
    EXPECT_EQ(JV_TopViewController(), nullptr);

    auto alert = std::make_shared<UIWindow>();
    alert->setWindowLevel(UIWindowLevelAlert);
    alert->makeKeyAndVisible();
    EXPECT_EQ(JV_MainWindow(), alert) << "the only window, whatever its level";

    auto first = std::make_shared<UIWindow>();
    // Showing a window this way does not make it key. The alert window still has the key, so the
    // result depends on the window level and not on the key.
    first->setHidden(false);
    auto second = std::make_shared<UIWindow>();
    second->setHidden(false);
    EXPECT_EQ(JV_MainWindow(), first) << "the first normal-level window";

    first->setWindowLevel(UIWindowLevelStatusBar);
    EXPECT_EQ(JV_MainWindow(), second);
    second->setWindowLevel(UIWindowLevelStatusBar);
    EXPECT_EQ(JV_MainWindow(), nullptr) << "several windows, none at the normal level";

    auto delegate = std::make_shared<WindowDelegate>();
    auto own = std::make_shared<UIWindow>();
    delegate->setWindow(own);
    UIApplication::sharedApplication()->setDelegate(delegate);
    EXPECT_EQ(JV_MainWindow(), own) << "the delegate's window, even hidden";
}

// The walk starts at the root controller, enters the selected tab, takes the top of a navigation
// stack and follows presented controllers, repeating this inside what was presented.
TEST_F(JVMainWindowTests, TheTopControllerWalksTabsStacksAndPresentations)
{
    auto window = keyWindow();
    auto home = std::make_shared<UIViewController>();
    auto nav = UINavigationController::initWithRootViewController(home);
    auto other = std::make_shared<UIViewController>();
    auto tab = std::make_shared<UITabBarController>();
    tab->setViewControllers({ nav, other });
    window->setRootViewController(tab);
    EXPECT_EQ(JV_TopViewController(), home);

    auto detail = std::make_shared<UIViewController>();
    nav->pushViewController(detail, false);
    EXPECT_EQ(JV_TopViewController(), detail);

    auto modal = std::make_shared<UIViewController>();
    modal->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
    detail->presentViewController(modal, false);
    EXPECT_EQ(JV_TopViewController(), modal) << "the modal screen over the tab's stack";

    // The modal has to go first, since a controller can present only one other at a time.
    modal->dismissViewControllerAnimated(false);
    auto sheetRoot = std::make_shared<UIViewController>();
    auto sheetNav = UINavigationController::initWithRootViewController(sheetRoot);
    sheetNav->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
    detail->presentViewController(sheetNav, false);
    auto sheetTop = std::make_shared<UIViewController>();
    sheetNav->pushViewController(sheetTop, false);
    EXPECT_EQ(JV_TopViewController(), sheetTop) << "the top of a presented navigation controller";

    // The detail screen is still on the first tab's stack, but that tab is no longer selected, so
    // the walk must end at the second tab's controller.
    tab->setSelectedIndex(1);
    sheetNav->dismissViewControllerAnimated(false);
    EXPECT_EQ(JV_TopViewController(), other);
    window->setRootViewController(nullptr);
}
