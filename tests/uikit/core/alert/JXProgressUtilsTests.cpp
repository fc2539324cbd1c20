// Errors as alerts with their de-duplication, the network alert and its
// Help page, HUDs and the icon toast.

#include <fstream>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/support/TestSupport.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXIconToastView.h"
#include "uikit/core/JXProgressUtils.h"

using namespace alert_test;

namespace {

// Drives the static JXProgressUtils calls against the fixture's window and reads back what comes
// up: alert titles and buttons, HUD views, toast labels and drawn pixels. The last error alert,
// the presenters and the main bundle are process-wide, so the teardown resets the presenters and
// the bundle before the base fixture does its own. Tests let pending work run with settle(), or
// move the clock by hand, before they look at alerts and timed toasts. Where a check follows a
// call with no settle() between, the effect has to happen inside the call.
struct ProgressUtilsTest : AlertTest {
    void TearDown() override
    {
        // The presenters set below capture vectors local to a test by reference; one left
        // installed would write to them after the test had ended.
        JXProgressUtils::setNetworkErrorPresenter(nullptr);
        JXProgressUtils::setHelpPagePresenter(nullptr);
        NSBundle::setMainBundle(nullptr);
        AlertTest::TearDown();
    }
    // Counts windows, so a duplicate that went up beside the remembered alert is noticed even when
    // the last alert looks right.
    std::size_t alertsUp() const { return visibleAlertWindows().size(); }
    // Reaches only the alert JXProgressUtils remembers as the last one. Older alerts under it stay
    // up, and with no alert remembered nothing happens.
    static void closeNewest()
    {
        if (auto alert = JXProgressUtils::lastErrorAlert())
            alert->dismiss();
    }
};

} // namespace

TEST_F(ProgressUtilsTest, TheSameErrorTextShowsOnceWhileUp)
{
    // The last error alert is kept for the process; an earlier test's may be it.
    const auto before = JXProgressUtils::lastErrorAlert();
    const std::size_t upBefore = alertsUp();
    // Four inputs without a usable text go in before one settle(): an alert from any of them would
    // change the last alert or the window count.
    JXProgressUtils::showError("");
    JXProgressUtils::showError(Value());
    JXProgressUtils::showError(Value(42));
    JXProgressUtils::showError(Value::dict({ { "k", "v" } }));
    settle();
    EXPECT_EQ(JXProgressUtils::lastErrorAlert(), before) << "nothing for no text, nil, a number or a dictionary";
    EXPECT_EQ(alertsUp(), upBefore);

    JXProgressUtils::showError("Device offline");
    settle();
    auto first = JXProgressUtils::lastErrorAlert();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), "Device offline");
    ASSERT_EQ(first->actions().size(), 1u);
    EXPECT_EQ(first->actions()[0]->title(), "OK");
    // The same text comes once as a string and once as an NSError. The text decides, so the
    // error's code 1502 does not make it a new message.
    JXProgressUtils::showError("Device offline");
    JXProgressUtils::showError(NSError("JarvoSmartErrorDomain", 1502, "Device offline"));
    settle();
    EXPECT_EQ(JXProgressUtils::lastErrorAlert(), first);
    EXPECT_EQ(alertsUp(), 1u);

    // Closing by the button empties the shown text, and that is what lets the same message through
    // again. The new alert must be another object, not the old one put back up.
    ASSERT_TRUE(UITestDriver::tapViewWithText("OK"));
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "");
    JXProgressUtils::showError(NSError("JarvoSmartErrorDomain", 1502, "Device offline"));
    settle();
    EXPECT_NE(JXProgressUtils::lastErrorAlert(), first) << "shown again once the first is closed";
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "Device offline");
}

TEST_F(ProgressUtilsTest, OnlyTheNewestErrorAlertBlocksARepeat)
{
    // The remembered text goes from "A" to "B", so the second "A" is compared with "B", differs
    // and goes up, although the first "A" is still open.
    JXProgressUtils::showError("A");
    settle();
    JXProgressUtils::showError("B");
    settle();
    JXProgressUtils::showError("A");
    settle();
    EXPECT_EQ(JXProgressUtils::lastErrorAlert()->title(), "A") << "A is compared with B only";
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "A");
    // The shown text belongs to the remembered alert alone: once that one is closed it is empty
    // and does not go back to the text of an older alert still up.
    closeNewest();
    settle();
    closeNewest();
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "") << "the newest is closed; the older ones stay until closed";
}

TEST_F(ProgressUtilsTest, TheNetworkAlertOffersHelpFromTheBundle)
{
    // Set before the alert is shown, because the Help page is looked up in the main bundle.
    auto bundle = testsupport::sourceDir() / "app" / "bundle";
    NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.string()));
    std::vector<std::optional<std::string>> opened;
    // The path is optional, so a page that was not found would be recorded as an empty entry and
    // not be lost.
    JXProgressUtils::setHelpPagePresenter([&](const std::optional<std::string>& path) { opened.push_back(path); });

    // This code (1500, as the last check shows) brings the Help button beside OK; an alert for a
    // plain text has OK alone.
    NSError offline("JarvoSmartErrorDomain", kJXProgressNetworkErrorCode, "The network is unavailable");
    JXProgressUtils::showError(offline);
    settle();
    auto alert = JXProgressUtils::lastErrorAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "The network is unavailable");
    EXPECT_EQ(buttonTitles(*alert), (std::vector<std::string> { "OK", "Help" }));
    EXPECT_EQ(alert->actions()[0]->index(), 0);
    EXPECT_EQ(alert->actions()[1]->index(), 1);
    JXProgressUtils::showError(offline);
    settle();
    EXPECT_EQ(JXProgressUtils::lastErrorAlert(), alert) << "not twice while up";

    // The count is checked straight after the tap, so the page is asked for within it. The
    // settle() further down lets the alert finish closing before the same error is shown again.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Help"));
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0].has_value());
    EXPECT_EQ(std::filesystem::path(*opened[0]).filename(), "check_network_en.html");
    EXPECT_TRUE(std::filesystem::exists(*opened[0]));
    settle();

    JXProgressUtils::showError(offline);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("OK"));
    EXPECT_EQ(opened.size(), 1u) << "confirm only closes";

    std::vector<long> replaced;
    // With a presenter set, showError() hands it the error within the call, as no settle() comes
    // before the check. The settle() before it lets the alert closed by OK finish first.
    JXProgressUtils::setNetworkErrorPresenter([&](const NSError& e) { replaced.push_back(e.code()); });
    settle();
    JXProgressUtils::showError(offline);
    EXPECT_EQ(replaced, (std::vector<long> { 1500 })) << "the diagnostics version runs instead";
}

// The help page in the app's language: Chinese, Japanese, else English.
// The bundle speaks all three, and its views' resources are the app's.
TEST_F(ProgressUtilsTest, TheHelpPageFollowsTheAppsLanguage)
{
    testsupport::TempDir bundle;
    // One entry per strings file is enough, as the test reads no translated text, only which page
    // is chosen.
    for (const char* lproj : { "en.lproj", "zh-Hans.lproj", "ja.lproj" }) {
        std::filesystem::create_directories(bundle / lproj);
        std::ofstream(bundle / lproj / "Localizable.strings") << "\"Help\" = \"Help\";\n";
    }
    // A link to the app's own folder makes the existence check below run against the real pages.
    std::filesystem::create_directory_symlink(testsupport::sourceDir() / "app" / "bundle" / "JXViews.bundle",
        bundle / "JXViews.bundle");
    NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.path().string()));
    struct Case {
        const char* language;
        const char* page;
    };
    // A region does not matter ("en-GB" gets the English page), and French, for which the bundle
    // has no folder, falls back to English.
    const Case cases[] = {
        { "zh-Hans-CN", "check_network_cn.html" },
        { "ja-JP", "check_network_jp.html" },
        { "en-GB", "check_network_en.html" },
        { "fr-FR", "check_network_en.html" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Declared inside the loop, so it is destroyed before the next case sets its own language.
        testsupport::ScopedLanguage language(c.language);
        auto path = JXProgressUtils::networkHelpPagePath();
        ASSERT_TRUE(path);
        EXPECT_EQ(std::filesystem::path(*path).filename(), c.page);
        EXPECT_TRUE(std::filesystem::exists(*path)) << *path;
    }
    // The temporary folder object is destroyed when this body ends, before TearDown() runs, so the
    // main bundle is detached from it here.
    NSBundle::setMainBundle(nullptr);
}

TEST_F(ProgressUtilsTest, HUDsGoToThePlainWindowAndHideAtOnce)
{
    // The alert makes its own window the key window, so the platform's key window and the one
    // getKeyWindow() picks differ for the rest of the test.
    JXProgressUtils::showError("Up");
    settle();
    ASSERT_TRUE(UIWindow::keyWindow()->isKindOfClass("JVAlertViewWindow"));
    EXPECT_EQ(JXProgressUtils::getKeyWindow(), window) << "alert windows never take HUDs";
    // A null view means the window getKeyWindow() picks. The second call takes the first HUD off,
    // so a view carries one at a time and not a stack.
    auto first = JXProgressUtils::showMessag("Loading", nullptr);
    auto second = JXProgressUtils::showMessag("Loading", nullptr);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(JVProgressHUD::allHUDForView(window), (std::vector<std::shared_ptr<JVProgressHUD>> { second }));
    JXProgressUtils::hideHUDForView(nullptr, true);
    EXPECT_EQ(second->superview(), nullptr) << "animated or not, hiding is at once";
}

TEST_F(ProgressUtilsTest, AnIconToastLeavesThePageAroundItsBoxTouchable)
{
    // Covers the whole window under the toast, so a touch that the toast lets through has to land
    // on this page.
    auto page = std::make_shared<UIView>(window->bounds());
    window->addSubview(page);
    JXProgressUtils::show("Saved", "no_such_icon", nullptr, 2, nullptr);
    auto toasts = JXIconToastView::toastsForView(*window);
    ASSERT_EQ(toasts.size(), 1u);
    // The box has no usable frame until layout has run. The width check below stops the test
    // early, since with an empty box the three points would mean nothing.
    window->layoutIfNeeded();
    CGRect box = toasts[0]->label()->superview()->frame();
    ASSERT_GT(box.width(), 0);
    struct Case {
        CGPoint point;
        bool onToast;
    };
    // A point near the corner, one just above the box's top edge and one at its centre. The first
    // two must reach the page, the third the toast or something inside it.
    for (const auto& [point, onToast] : { Case { { 2, 2 }, false }, Case { { box.midX(), box.minY() - 1 }, false },
             Case { { box.midX(), box.midY() }, true } }) {
        auto hit = window->hitTest(point, nullptr);
        ASSERT_TRUE(hit) << point.x << "," << point.y;
        EXPECT_EQ(hit.get() == page.get(), !onToast) << point.x << "," << point.y;
        EXPECT_EQ(hit->isDescendantOfView(toasts[0].get()), onToast) << point.x << "," << point.y;
    }
    JXProgressUtils::hideHUDForView(nullptr, false);
    page->removeFromSuperview();
}

// Shown on a given view, an icon toast first clears the key window's HUDs
// (and not the view's own), and shows the bundle picture the icon names.
TEST_F(ProgressUtilsTest, AnIconToastOnAViewClearsTheKeyWindowsHUDsFirst)
{
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    auto page = std::make_shared<UIView>(window->bounds());
    window->addSubview(page);
    auto windowLoading = JXProgressUtils::showMessag("Loading", nullptr);
    auto pageLoading = JXProgressUtils::showMessag("Saving", page);
    // The icon is named by a path inside the main bundle, which is why the app's bundle is set
    // first.
    JXProgressUtils::show("Saved", "JVCameraSettingModule.bundle/ipc_toast_warning", page, 2, nullptr);
    EXPECT_EQ(windowLoading->superview(), nullptr) << "the key window's HUD goes";
    EXPECT_EQ(pageLoading->superview(), page) << "the view's own stays";
    auto toasts = JXIconToastView::toastsForView(*page);
    ASSERT_EQ(toasts.size(), 1u);
    // The page is inside the window, yet the window lists no toast: toastsForView() reports those
    // put on the view itself, not on views below it.
    EXPECT_TRUE(JXIconToastView::toastsForView(*window).empty());
    ASSERT_TRUE(toasts[0]->customView()->image()) << "the icon is the bundle's picture";
    EXPECT_GT(toasts[0]->customView()->image()->size().width, 0);
    JXProgressUtils::hideHUDForView(page, false);
    EXPECT_TRUE(JXIconToastView::toastsForView(*page).empty());
    page->removeFromSuperview();
}

// The toast draws above its view's other subviews, also one added after it
// (which still takes the touches there, as subviews do).
TEST_F(ProgressUtilsTest, AnIconToastDrawsAboveWhatComesOnTheViewAfterIt)
{
    auto page = std::make_shared<UIView>(window->bounds());
    // White, so a dark pixel can come only from the toast's box.
    page->setBackgroundColor(UIColor::whiteColor());
    window->addSubview(page);
    // Five seconds keep the toast up through all the snapshots; the half second after it lets it
    // finish appearing.
    JXProgressUtils::show("Saved", "no_such_icon", nullptr, 5, nullptr);
    settle(0.5);
    auto toasts = JXIconToastView::toastsForView(*window);
    ASSERT_EQ(toasts.size(), 1u);
    CGRect box = toasts[0]->label()->superview()->frame();
    // Three points in from the left edge, to sample the box's background and not its text.
    const int inBox = int(box.minX() + 3), midY = int(box.midY());
    // Reads the blue byte and the red byte; both must be below 0x60. White has 0xff in both and
    // the red cover 0xff in red, so neither passes for the box.
    auto dark = [](std::uint32_t argb) { return (argb & 0xff) < 0x60 && ((argb >> 16) & 0xff) < 0x60; };
    struct Shot {
        const char* how;
        std::function<UIImagePtr()> take;
    };
    // Two ways of drawing, the whole screen and this window alone, must agree on the order. Each
    // function takes a fresh picture when called, so the same list serves again after the cover is
    // added.
    const Shot shots[] = { { "screen", [] { return ViewRenderer::snapshotScreen(1); } },
        { "window", [&] { return ViewRenderer::snapshot(*window, 1); } } };
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.how);
        EXPECT_TRUE(dark(shot.take()->pixelAt(inBox, midY))) << "the box over the page";
    }
    auto cover = std::make_shared<UIView>(window->bounds());
    cover->setBackgroundColor(UIColor::redColor());
    window->addSubview(cover);
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.how);
        auto image = shot.take();
        EXPECT_TRUE(dark(image->pixelAt(inBox, midY))) << std::hex << image->pixelAt(inBox, midY);
        EXPECT_EQ(image->pixelAt(2, 2), 0xffff0000u) << "the later view draws, below the toast";
    }
    EXPECT_EQ(window->hitTest({ box.midX(), box.midY() }, nullptr), cover);
    JXProgressUtils::hideHUDForView(nullptr, false);
    cover->removeFromSuperview();
    page->removeFromSuperview();
}

TEST_F(ProgressUtilsTest, IconToastsPickTheirLabelByWidthAndRunTheBlockOnce)
{
    int done = 0;
    // The toast lasts 1.5 seconds: at 1.4 the block has not run, and the settle(0.5) after that
    // carries the clock past the end, where it runs once and the toast is gone.
    JXProgressUtils::show("Saved", "no_such_icon", nullptr, 1.5f, [&] { ++done; });
    auto toasts = JXIconToastView::toastsForView(*window);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->label()->text(), "Saved");
    EXPECT_EQ(toasts[0]->detailsLabel()->text(), "");
    EXPECT_EQ(window->subviews().back(), toasts[0]) << "above everything on the view";
    clock->advance(1.4);
    EXPECT_EQ(done, 0);
    settle(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(JXIconToastView::toastsForView(*window).empty());

    std::string wide = "The device has been added to the living room and is ready to use";
    // Guards the sentence itself: were it to fit the main label in this font, the label checks
    // below would fail for the wrong reason.
    ASSERT_GT(JXIconToastView::measuredWidth(wide), JXIconToastView::kMainLabelMaxWidth);
    JXProgressUtils::show(wide, "no_such_icon", nullptr, 1, nullptr);
    toasts = JXIconToastView::toastsForView(*window);
    ASSERT_EQ(toasts.size(), 1u);
    // A wide text moves as a whole to the details label and the main label is left empty, so it
    // never shows twice.
    EXPECT_EQ(toasts[0]->detailsLabel()->text(), wide);
    EXPECT_EQ(toasts[0]->label()->text(), "");
    JXProgressUtils::hideHUDForView(nullptr, false);
    EXPECT_TRUE(JXIconToastView::toastsForView(*window).empty());
}
namespace {

// A text of exactly `points` width in the toast's label font, made of runs
// of a few letters whose widths add up (no kerning between them); empty
// when no such text exists.
std::string textOfWidth(double points)
{
    const std::vector<std::string> letters { "i", "m", "a", "e", "1", "." };
    constexpr double kUnit = 1024; // the text engine's sub-point units
    std::vector<long> widths;
    // Widths become whole units so that they can index a table exactly: 250 points are 256000
    // units. Adding fractions of a point could miss the target by a rounding error.
    for (const auto& l : letters)
        widths.push_back(std::lround(JXIconToastView::measuredWidth(l) * kUnit));
    const long target = std::lround(points * kUnit);
    // The fewest letters for each width, and the letter that got there.
    std::vector<int> via(std::size_t(target) + 1, -1);
    // A width that no mix of letters reaches stays at -1. With letters of 3 and 5 units, width 4
    // stays at -1 and width 8 gets 2.
    std::vector<long> count(std::size_t(target) + 1, -1);
    // The start of every sum: no letters give width 0. Without it no width could be reached.
    count[0] = 0;
    // Widths go upwards, so each smaller entry is final when it is used. On a tie the earlier
    // letter stays: for 8 units out of 3 and 5, the 3 is recorded.
    for (long w = 1; w <= target; ++w)
        for (std::size_t k = 0; k < widths.size(); ++k)
            if (w >= widths[k] && count[std::size_t(w - widths[k])] >= 0
                && (count[std::size_t(w)] < 0 || count[std::size_t(w - widths[k])] + 1 < count[std::size_t(w)])) {
                count[std::size_t(w)] = count[std::size_t(w - widths[k])] + 1;
                via[std::size_t(w)] = int(k);
            }
    if (count[std::size_t(target)] < 0)
        return {};
    // Walks back from the target, taking off the recorded letter's width each time. Every stop is
    // a reachable width, so its entry in via is valid, and the walk ends at 0.
    std::vector<int> runs(letters.size(), 0);
    for (long w = target; w > 0; w -= widths[std::size_t(via[std::size_t(w)])])
        ++runs[std::size_t(via[std::size_t(w)])];
    // Equal letters are put side by side. The sum does not depend on the order, and this leaves at
    // most five places where different letters meet.
    std::string text;
    for (std::size_t k = 0; k < letters.size(); ++k)
        for (int n = 0; n < runs[k]; ++n)
            text += letters[k];
    return text;
}

} // namespace

// The main label takes a text up to 250 points wide; one point more goes
// to the smaller detail label.
TEST_F(ProgressUtilsTest, TheMainLabelTakesATextUpTo250PointsWide)
{
    struct Case {
        double width;
        bool detail;
    };
    // The two sides of the limit: exactly 250 still belongs to the main label, 251 does not.
    for (const auto& [width, detail] : { Case { 250, false }, Case { 251, true } }) {
        SCOPED_TRACE(width);
        std::string text = textOfWidth(width);
        ASSERT_FALSE(text.empty()) << "no text of that width in this font";
        // Compared exactly, because a text a fraction wider than 250 would already test the other
        // side of the limit.
        ASSERT_EQ(JXIconToastView::measuredWidth(text), width) << text;
        JXProgressUtils::show(text, "no_such_icon", nullptr, 1, nullptr);
        auto toasts = JXIconToastView::toastsForView(*window);
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts[0]->detailsLabel()->text(), detail ? text : "");
        EXPECT_EQ(toasts[0]->label()->text(), detail ? "" : text);
        JXProgressUtils::hideHUDForView(nullptr, false);
    }
}
