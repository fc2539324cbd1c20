// The menu popover: its height from its rows, cell classes chosen by the
// rows' data, taps inside and outside, and the anchor that follows the
// indicator, and how it looks over the screen.

#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/core/JVHitTestView.h"
#include "uikit/menu/JVMenuListDefaultCell.h"

using namespace alert_test;

namespace {

struct Taps : JVMenuListViewControllerDelegate {
    int background = 0;
    std::vector<long> rows;
    void jv_menuListBackgroundTapAction(JVMenuListViewController&) override { ++background; }
    void jv_menuList_didSelectRowAtIndexPath(JVMenuListViewController&, const NSIndexPath& ip) override { rows.push_back(ip.row()); }
};

class WideCell : public UITableViewCell, public JVMenuListCellProtocol {
public:
    std::string shown;
    void setupMenuWithData(const std::shared_ptr<NSObject>& data) override
    {
        auto row = std::dynamic_pointer_cast<JVMenuListDefaultCellData>(data);
        shown = row ? row->title : "";
    }
};

class WideData : public JVMenuListDefaultCellData {
public:
    std::optional<std::string> menuReusableCellIdentifier() const override { return std::string("wide"); }
};

struct MenuTest : AlertTest {
    std::shared_ptr<JVMenuListViewController> menu = std::make_shared<JVMenuListViewController>();
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
    void SetUp() override
    {
        AlertTest::SetUp();
        menu->setDelegate(taps);
        menu->setMenuCellClassArr({ JVMenuListDefaultCell::cellClass(),
            { "WideCell", std::string("wide"), [] { return std::make_shared<WideCell>(); },
                [](const std::shared_ptr<NSObject>&) { return std::optional<double>(80); } } });
        std::vector<std::shared_ptr<NSObject>> rows;
        for (const char* t : { "Add device", "Scan", "Create scene" })
            rows.push_back(JVMenuListDefaultCellData::dataWithTitle_image(t, nullptr));
        menu->setMenuDataArr(rows);
        menu->setAutomaticMenuHeight(true);
        menu->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
        window->setRootViewController(std::make_shared<UIViewController>());
    }
    void show()
    {
        std::static_pointer_cast<UIViewController>(window->rootViewController())->presentViewController(menu, false);
        menu->menuView()->setFrame(CGRect::make(200, 100, 160, 10));
        settle();
        menu->view()->layoutIfNeeded();
    }
};

} // namespace

TEST_F(MenuTest, ThreeDefaultRowsMakeA186PointMenu)
{
    show();
    EXPECT_DOUBLE_EQ(menu->menuView()->frame().height(), 186);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Scan"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Scan"));
    EXPECT_EQ(taps->rows, (std::vector<long> { 1, 1 })) << "each selection is told; the menu stays";
    EXPECT_EQ(menu->presentingViewController() != nullptr, true);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 40, 500 }));
    EXPECT_EQ(taps->background, 1);
}

TEST_F(MenuTest, ARowsDataChoosesItsCellClass)
{
    auto wide = std::make_shared<WideData>();
    wide->title = "Wide row";
    auto rows = menu->menuDataArr();
    rows.push_back(wide);
    menu->setMenuDataArr(rows);
    show();
    EXPECT_DOUBLE_EQ(menu->menuView()->frame().height(), 186 + 80);
    menu->menuView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<WideCell>(menu->menuView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(3, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->shown, "Wide row");
}

TEST_F(MenuTest, TheAnchorMovesToTheIndicatorsTip)
{
    auto arrow = std::make_shared<UIView>(CGRect::make(330, 80, 16, 20));
    menu->setIndicatorView(arrow);
    show();
    NSRunLoop::runUntilIdle();
    auto layer = menu->containerView()->layer();
    CGRect cb = menu->containerView()->bounds();
    // The arrow's centre (338, 90) lies above the menu by more than half its height.
    EXPECT_NEAR(layer->anchorPoint().y, (90 - 10) / cb.height(), 1e-9);
    EXPECT_NEAR(layer->anchorPoint().x, 338 / cb.width(), 1e-9) << "beside the menu's middle: x stays at the centre";
    CGRect frame = menu->containerView()->frame();
    EXPECT_NEAR(frame.minX(), 0, 1e-9);
    EXPECT_NEAR(frame.minY(), 0, 1e-9) << "the container does not move on screen";
}

TEST_F(MenuTest, ARecogniserOnTheScreenLeavesTouchesInTheMenuToItsRows)
{
    show();
    int screenTaps = 0;
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([&](UIGestureRecognizer&) { ++screenTaps; });
    tap->setDelegate(std::weak_ptr<UIGestureRecognizerDelegate>(menu));
    menu->view()->addGestureRecognizer(tap);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Scan"));
    EXPECT_EQ(screenTaps, 0) << "a touch in the menu";
    EXPECT_EQ(taps->rows, (std::vector<long> { 1 }));
    // Outside the menu, with the background's own tap out of the way.
    menu->backgroundView()->setUserInteractionEnabled(false);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 40, 500 }));
    EXPECT_EQ(screenTaps, 1) << "a touch outside the menu";
}

TEST_F(MenuTest, TheStatusBarFollowsTheMenusPreferences)
{
    EXPECT_FALSE(menu->prefersStatusBarHidden());
    EXPECT_EQ(menu->preferredStatusBarStyle(), UIStatusBarStyle::Default);
    EXPECT_EQ(menu->preferredStatusBarUpdateAnimation(), UIStatusBarAnimation::None);
    menu->setStatusBarHidden(true);
    menu->setStatusBarStyle(UIStatusBarStyle::LightContent);
    menu->setStatusBarAnimation(UIStatusBarAnimation::Slide);
    EXPECT_TRUE(menu->prefersStatusBarHidden());
    EXPECT_EQ(menu->preferredStatusBarStyle(), UIStatusBarStyle::LightContent);
    EXPECT_EQ(menu->preferredStatusBarUpdateAnimation(), UIStatusBarAnimation::Slide);
}

TEST_F(MenuTest, TheMenuFloatsRoundedOverADimmedScreen)
{
    auto arrow = std::make_shared<UIView>(CGRect::make(330, 80, 16, 20));
    arrow->setBackgroundColor(UIColor::whiteColor());
    menu->setIndicatorView(arrow);
    show();
    NSRunLoop::runUntilIdle();
    auto shot = ViewRenderer::snapshot(*window, 1);
    auto grey = [&](int x, int y) { return int(shot->pixelAt(x, y) & 0xFF); };
    const int dim = grey(40, 500);
    EXPECT_NEAR(dim, 255 * 0.8, 2) << "black at 0.2 over the white screen";
    const CGRect m = menu->menuView()->frame();
    EXPECT_EQ(grey(int(m.midX()), int(m.midY())), 255) << "the menu itself";
    EXPECT_NEAR(grey(int(m.minX()), int(m.minY())), dim, 2) << "its corner is cut round";

    ASSERT_TRUE(UITestDriver::tapAtPoint({ 338, 90 }));
    EXPECT_EQ(taps->background, 1) << "a tap on the arrow is a tap outside the menu";
    EXPECT_TRUE(taps->rows.empty());
}

TEST_F(MenuTest, TheMenuCastsASoftShadowBelowItOntoTheDimmedScreen)
{
    show();
    NSRunLoop::runUntilIdle();
    auto shot = ViewRenderer::snapshot(*window, 1);
    ASSERT_TRUE(shot);
    auto grey = [&](int x, int y) { return int(shot->pixelAt(x, y) & 0xFF); };
    const int dim = grey(40, 500);
    const CGRect m = menu->menuView()->frame();
    const int x = int(m.midX());
    EXPECT_LT(grey(x, int(m.maxY()) + 2), dim - 8) << "black at 0.1 just under the menu";
    EXPECT_LT(grey(x, int(m.maxY()) + 2), grey(x, int(m.minY()) - 2)) << "pushed 4 points down";
    EXPECT_LT(grey(int(m.maxX()) + 2, int(m.midY())), dim) << "and soft at its sides";
    EXPECT_EQ(grey(x, int(m.maxY()) + 20), dim) << "gone 8 points past its fall";
    EXPECT_EQ(grey(x, int(m.midY())), 255) << "the rows lie over it";
}
