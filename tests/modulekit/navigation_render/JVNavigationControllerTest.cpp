#include <gtest/gtest.h>

#include "modulekit/navigation/render/JVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "tests/modulekit/navigation_render/NavigationRenderTestSupport.h"

using namespace navrender_test;

namespace {

class LandscapeScreen : public Screen {
public:
    using Screen::Screen;
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskLandscape; }
    bool shouldAutorotate() const override { return false; }
};

struct ControllerTest : WindowFixture {
    void SetUp() override
    {
        WindowFixture::SetUp();
        root = std::make_shared<Screen>("R", log);
        setJv_topBarBackgroundColor(*root, UIColor::whiteColor());
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
    }
    std::shared_ptr<Screen> root;
    std::shared_ptr<JVNavigationController> nav;
};

} // namespace

TEST_F(ControllerTest, TheBarStaysBelowTheStatusBarAndComesBackWithTheApp)
{
    auto bar = nav->jvNavigationBar();
    EXPECT_EQ(bar->frame().minY(), 44);
    EXPECT_EQ(bar->backgroundColorView()->frame().minY(), -44) << "the colour reaches under the status bar";
    CGRect f = bar->frame();
    bar->setFrame(CGRect::make(f.minX(), 0, f.width(), f.height()));
    NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(bar->frame().minY(), 44);

    EXPECT_TRUE(UIColorEqual(nav->view()->backgroundColor(), UIColor::whiteColor()));
}

TEST_F(ControllerTest, StatusBarAndRotationQuestionsGoToTheRightScreen)
{
    auto detail = std::make_shared<LandscapeScreen>("P", log);
    setJv_topBarBackgroundColor(*detail, UIColor::whiteColor());
    nav->pushViewController(detail, false);
    settle();
    EXPECT_EQ(nav->jv_childVCForStatusBar(), detail);
    EXPECT_EQ(nav->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskLandscape));
    EXPECT_FALSE(nav->shouldAutorotate());

    auto sheet = std::make_shared<PlainScreen>();
    detail->presentViewController(sheet, false);
    settle();
    EXPECT_EQ(nav->jv_childVCForStatusBar(), sheet) << "a presented screen answers while it shows";
    EXPECT_EQ(nav->childViewControllerForStatusBarStyle(), sheet);
    EXPECT_EQ(nav->supportedInterfaceOrientations(), sheet->supportedInterfaceOrientations());
    sheet->dismissViewControllerAnimated(false);
    settle();
    EXPECT_EQ(nav->jv_childVCForStatusBar(), detail);

    auto alert = UIAlertController::alertControllerWithTitle("Delete?", "", UIAlertControllerStyle::Alert);
    detail->presentViewController(alert, false);
    settle();
    EXPECT_EQ(nav->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskLandscape)) << "an alert leaves it to the top screen";
    alert->dismissViewControllerAnimated(false);
    settle();
}

TEST_F(ControllerTest, TheAppsDelegateIsKeptApartAndTheBarIgnoresForeignHiding)
{
    EXPECT_EQ(nav->externalDelegte(), nullptr);
    nav->setNavigationBarHidden(true);
    EXPECT_TRUE(nav->jvNavigationBar()->isHidden());
    nav->setNavigationBarHidden(false);
    EXPECT_FALSE(nav->jvNavigationBar()->isHidden());
    nav->jvNavigationBar()->setHidden(true);
    EXPECT_FALSE(nav->jvNavigationBar()->isHidden());
    nav->setIsEmptyBack(true);
    nav->setLeftItemBeginIndex(2);
    EXPECT_TRUE(nav->isEmptyBack());
    EXPECT_EQ(nav->leftItemBeginIndex(), 2);
    EXPECT_TRUE(UIColorEqual(nav->currentBackgroundColor(), UIColor::whiteColor()));
}
