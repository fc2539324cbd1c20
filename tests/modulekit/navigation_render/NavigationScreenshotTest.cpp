/*
 * Draws the window into a picture and checks it twice: first a few exact colours and positions,
 * then the whole picture against a stored reference. Each test shows a home screen, pushes a
 * second one with its own bar and settles before it takes the snapshot. View frames are converted
 * to window coordinates in points, and at() turns such a point into a pixel of the picture. The
 * last test runs one body over a table of titles and right items.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/render/JVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ReferenceImage.h"
#include "tests/modulekit/navigation_render/NavigationRenderTestSupport.h"

using namespace navrender_test;

namespace {

using ScreenshotTest = WindowFixture;

// Shared by all comparisons here; each call adds the name of its own picture.
const char* const kReferenceFolder = "tests/modulekit/navigation_render/reference";

// Pixels of a scale-2 picture at a point.
std::uint32_t at(const UIImagePtr& image, double x, double y) { return image->pixelAt(int(x * 2), int(y * 2)); }

} // namespace

TEST_F(ScreenshotTest, APushedScreenWithACustomBarMatchesItsReference)
{
    auto home = std::make_shared<Screen>("Home", log);
    home->setTitle("Home");
    setJv_topBarBackgroundColor(*home, UIColor::whiteColor());
    auto nav = JVNavigationController::initWithRootViewController(home);
    window->setRootViewController(nav);
    settle();

    auto detail = std::make_shared<Screen>("Detail", log);
    // Differs from the bar's colour, so the pixel read under the bar shows where the bar has
    // ended.
    detail->view()->setBackgroundColor(UIColor::colorWithHex(0xF2F3F5));
    setJv_topBarBackgroundColor(*detail, UIColor::colorWithHex(0x2374CC));
    setJv_topBarSeparatorColor(*detail, UIColor::colorWithHex(0x0B3D73));
    auto close = JVNavigationBarItem::itemWithTitle("Close");
    close->setNormalTintColor(UIColor::whiteColor());
    setJv_topBarBackItem(*detail, close);
    auto share = JVNavigationBarItem::itemWithImage(UIImage::imageWithColor(UIColor::colorWithHex(0xFFCC00), { 20, 20 }));
    // Keeps the image's own yellow. Drawn as a template it would take the tint colour, and the
    // pixel check on this item would fail.
    share->setRenderingMode(UIImageRenderingMode::AlwaysOriginal);
    auto save = JVNavigationBarItem::itemWithTitle("Save");
    save->setNormalTintColor(UIColor::whiteColor());
    setJv_topBarRightItems(*detail, { share, save });
    auto title = std::make_shared<UILabel>(CGRect::make(0, 0, 120, 28));
    title->setText("Living room");
    title->setTextColor(UIColor::whiteColor());
    title->setFont(UIFont::boldSystemFontOfSize(17));
    title->setTextAlignment(NSTextAlignment::Center);
    // Its own background makes the title view's edges visible in the picture, so a pixel near its
    // corner can confirm its position.
    title->setBackgroundColor(UIColor::colorWithHex(0x1B5FA8));
    setJv_topBarCenterItem(*detail, JVNavigationBarItem::itemWithCustomView(title));
    nav->pushViewController(detail, true);
    settle();

    auto image = ViewRenderer::snapshot(*window, 2);
    ASSERT_TRUE(image);
    // Facts that hold whatever the reference says.
    auto bar = nav->jvNavigationBar();
    CGRect frame = bar->frame();
    // at() doubles both values, so the point (4, 10) is pixel (8, 20), well inside the 44 points
    // of the status bar. Pixels read as alpha, red, green, blue, which turns an opaque 0x2374CC
    // into 0xFF2374CC.
    EXPECT_EQ(at(image, 4, 10), 0xFF2374CCu) << "the bar's colour reaches under the status bar";
    EXPECT_EQ(at(image, 200, frame.maxY() + 20), 0xFFF2F3F5u) << "the screen below the bar";
    // A quarter point above the lower edge lands in the bar's last pixel row: for an edge at 88,
    // 87.75 doubles to 175.5 and is cut to row 175. A line one pixel high is enough to be found.
    EXPECT_EQ(at(image, 200, frame.maxY() - 0.25), 0xFF0B3D73u) << "the separator line";
    // A null target converts to window coordinates, which are also those of the picture.
    auto titleFrame = title->convertRect_toView(title->bounds(), nullptr);
    EXPECT_NEAR(titleFrame.midX(), 187.5, 1) << "the title view is centred";
    // Two points in from the corner, the pixel shows the label's background and not its centred
    // text.
    EXPECT_EQ(at(image, titleFrame.minX() + 2, titleFrame.minY() + 2), 0xFF1B5FA8u);
    auto shareFrame = share->barItemView()->convertRect_toView(share->barItemView()->bounds(), nullptr);
    auto saveFrame = save->barItemView()->convertRect_toView(save->barItemView()->bounds(), nullptr);
    EXPECT_LT(shareFrame.maxX(), saveFrame.minX()) << "right items keep their declared order";
    EXPECT_EQ(at(image, shareFrame.midX(), shareFrame.midY()), 0xFFFFCC00u);
    EXPECT_NEAR(saveFrame.maxX(), 375 - 16, 1) << "the outer edge of the right group";
    auto closeFrame = close->barItemView()->convertRect_toView(close->barItemView()->bounds(), nullptr);
    EXPECT_NEAR(closeFrame.minX(), 12, 1) << "the back item's left edge";
    // The checks above are EXPECTs and do not end the test, so a run with a wrong colour still
    // compares the picture and reports both.
    EXPECT_TRUE(testsupport::matchesReference(image, kReferenceFolder, "pushed_custom_bar"));
}

TEST_F(ScreenshotTest, TheDefaultBarShowsTheTintedBackChevronAndTheTitle)
{
    auto home = std::make_shared<Screen>("Home", log);
    setJv_topBarBackgroundColor(*home, UIColor::whiteColor());
    auto nav = JVNavigationController::initWithRootViewController(home);
    window->setRootViewController(nav);
    settle();
    auto detail = std::make_shared<Screen>("Settings", log);
    detail->setTitle("Settings");
    // Asks for the kit's bar without declaring a colour, back item or centre item, so everything
    // checked below comes from the defaults and from setTitle.
    setJv_enableJVNaviRender(*detail, true);
    nav->pushViewController(detail, true);
    settle();

    auto back = UITestDriver::findViewWithAccessibilityIdentifier("jv_back");
    ASSERT_TRUE(back);
    auto title = UITestDriver::findViewWithAccessibilityIdentifier("jv_center");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->visibleText(), "Settings");
    CGRect titleFrame = title->convertRect_toView(title->bounds(), nullptr);
    EXPECT_NEAR(titleFrame.midX(), 187.5, 1);
    CGRect backFrame = back->convertRect_toView(back->bounds(), nullptr);
    // The default back item has to begin at the same 12 points as the custom Close item in the
    // test before.
    EXPECT_NEAR(backFrame.minX(), 12, 1);

    auto image = ViewRenderer::snapshot(*window, 2);
    ASSERT_TRUE(image);
    // The chevron is drawn in the back position's tint, nowhere white.
    bool tinted = false;
    // Half a point is one pixel at scale 2, so the loops visit every pixel of the button's frame.
    // One exact match is enough, since smoothed edges blend the tint with the background.
    for (double y = backFrame.minY(); y < backFrame.maxY(); y += 0.5)
        for (double x = backFrame.minX(); x < backFrame.maxX(); x += 0.5)
            if (at(image, x, y) == 0xFF495054u)
                tinted = true;
    EXPECT_TRUE(tinted);
    EXPECT_EQ(at(image, 300, 10), 0xFFFFFFFFu) << "the white default bar under the status bar";
    EXPECT_TRUE(testsupport::matchesReference(image, kReferenceFolder, "pushed_default_bar"));
}

// Titles beside items: centred on the bar when there is room, else moved
// into the room the items leave with at least 8 pt on each side, else
// shrunk to it and cut with an ellipsis. The pictures are three screens of
// the app's own bars.
struct TitledBar {
    // Also serves as the name of the test case, so it has to be unique and made of letters, digits
    // and underscores.
    const char* reference;
    const char* title;
    // Needs at least one title, because the test measures against the first item.
    std::vector<const char*> right;
    // Checked only when true; with false the title's middle is not tested at all.
    bool centred;
    bool cut;
};

class TitleBesideItemsTest : public ScreenshotTest, public ::testing::WithParamInterface<TitledBar> { };

TEST_P(TitleBesideItemsTest, TheTitleKeepsClearOfTheItems)
{
    const auto& bar = GetParam();
    auto home = std::make_shared<Screen>("Home", log);
    setJv_topBarBackgroundColor(*home, UIColor::whiteColor());
    auto nav = JVNavigationController::initWithRootViewController(home);
    window->setRootViewController(nav);
    settle();
    auto detail = std::make_shared<Screen>("Detail", log);
    setJv_topBarCenterItem(*detail, JVNavigationBarItem::centerItem(bar.title));
    JVNavigationBarItems right;
    for (const char* r : bar.right)
        right.push_back(titled(r));
    setJv_topBarRightItems(*detail, right);
    nav->pushViewController(detail, true);
    settle();

    auto title = UITestDriver::findViewWithAccessibilityIdentifier("jv_center");
    auto back = UITestDriver::findViewWithAccessibilityIdentifier("jv_back");
    // Both views are used through their pointers from here on, so a missing one has to end the
    // test.
    ASSERT_TRUE(title && back);
    // The text sits in a label inside the button, and the cast is the way to it. It gives null for
    // another kind of view, which the next check catches.
    auto* button = dynamic_cast<UIButton*>(title.get());
    ASSERT_TRUE(button);
    auto label = button->titleLabel();
    // The text itself, not only its button, stays in the room.
    CGRect t = label->convertRect_toView(label->bounds(), nullptr);
    CGRect b = back->convertRect_toView(back->bounds(), nullptr);
    // Right items keep their declared order, so the first one is the leftmost and its left edge
    // limits the title's room.
    CGRect first = right.front()->barItemView()->convertRect_toView(right.front()->barItemView()->bounds(), nullptr);
    // The 0.01 absorbs rounding in the conversions. Behind a back item that ends at x 40, the text
    // may begin at 48 or later.
    EXPECT_GE(t.minX(), b.maxX() + 8 - 0.01) << "clear of the back item";
    EXPECT_LE(t.maxX(), first.minX() - 8 + 0.01) << "clear of the right items";
    if (bar.centred) {
        EXPECT_NEAR(t.midX(), 187.5, 0.5);
    }
    // The width the text would like with 1000 points to spare. A label more than half a point
    // narrower counts as cut: 100 for a wanted 120 is cut, 119.8 is not.
    CGSize whole = label->sizeThatFits({ 1000, 44 });
    EXPECT_EQ(label->frame().width() < whole.width - 0.5, bar.cut) << "the text is cut only when the room is short";
    // Holds for titles that fit as well, so a longer text would end in an ellipsis too.
    EXPECT_EQ(label->lineBreakMode(), NSLineBreakMode::ByTruncatingTail);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 2), kReferenceFolder, bar.reference));
}

// The first two rows have a title that fits but need not be centred, the third one that is
// centred, and the last one that is cut. The function at the end names each case after its
// picture, so a failure shows "title_centred" and not an index.
INSTANTIATE_TEST_SUITE_P(Bars, TitleBesideItemsTest,
    ::testing::Values(TitledBar { "title_beside_two_items", "Add device", { "Nearby", "Scan" }, false, false },
        TitledBar { "title_beside_one_item", "Wi-Fi lamp", { "Switch mode" }, false, false },
        TitledBar { "title_centred", "Timers", { "Add" }, true, false },
        TitledBar { "title_cut_short", "Message centre of the whole family", { "Edit", "Settings" }, false, true }),
    [](const auto& info) { return std::string(info.param.reference); });
