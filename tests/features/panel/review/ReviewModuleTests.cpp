// The store-review module: its service only from review template 100, its
// actions only in the review period, one container, and the no-home route.
#include <gtest/gtest.h>

#include "features/panel/review/JVRCTReviewManager.h"
#include "features/panel/review/JVRNAppleReviewModuleImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// Stands in for the home screen's no-home screen.
class JVHomeIndexEmptyController : public UIViewController {
    JV_CLASS(JVHomeIndexEmptyController, UIViewController)
};
JV_REGISTER_CLASS(JVHomeIndexEmptyController);

class ReviewModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install(1'800'000'000.0);
        JVSLKVOperator::createKVInstance();
        JVRCTReviewManager::setActionReceivers({});
    }
    void TearDown() override
    {
        JVRCTReviewManager::setActionReceivers({});
        NSBundle::setMainBundle(nullptr);
        JVCustomConfig::resetSharedInstance();
        NSRunLoop::runUntilIdle();
    }

    // A brand with this review template and review period end ("" for none).
    void brand(const std::string& reviewTemplate, const std::string& endDate)
    {
        auto folder = dir.path() / ("Brand" + std::to_string(++brands) + ".app");
        testsupport::writeFile(folder / "custom.json",
            R"({"apple_review_template": ")" + reviewTemplate + R"(", "apple_review_end_date": ")" + endDate + R"("})");
        NSBundle::setMainBundle(NSBundle::bundleWithPath(folder.string()));
        JVCustomConfig::resetSharedInstance();
    }

    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> clock;
    int brands { 0 };
};

TEST_F(ReviewModuleTest, TheTemplateDecidesTheServiceAndThePeriodTheActions)
{
    struct Case {
        const char* reviewTemplate;
        const char* endDate;
        std::size_t services;
        bool inReview;
        std::size_t hooks;
    };
    // 1'800'000'000 s is 15 January 2027.
    for (const Case& c : { Case { "99", "20990101", 0, true, 0 }, Case { "100", "", 1, false, 0 },
             Case { "100", "20270101", 1, false, 0 }, Case { "120", "20990101", 1, true, 1 } }) {
        SCOPED_TRACE(std::string(c.reviewTemplate) + " until " + c.endDate);
        JVRCTReviewManager::setActionReceivers({});
        brand(c.reviewTemplate, c.endDate);
        auto module = std::make_shared<JVRNAppleReviewModuleImpl>();
        EXPECT_EQ(module->registModuleServices()->size(), c.services);
        EXPECT_EQ(module->inAppleReviewMode(), c.inReview);
        EXPECT_EQ(module->registModuleHooks()->size(), c.hooks);
        auto actions = JVRCTReviewManager::actionReceivers();
        EXPECT_EQ(actions.count("login.loginByAccount") > 0, c.inReview);
        EXPECT_EQ(actions.count("home.getHomeList") > 0, c.inReview);
        EXPECT_EQ(actions.count("userCenter.getUserInfo") > 0, c.inReview);
        EXPECT_EQ(actions.count("system.schema") > 0, c.inReview);
    }
}

TEST_F(ReviewModuleTest, OneContainerServesTheShellTheHomeTabAndTheLogin)
{
    brand("100", "20990101");
    auto module = std::make_shared<JVRNAppleReviewModuleImpl>();
    auto first = module->singlePanelViewController();
    ASSERT_TRUE(first);
    EXPECT_EQ(module->singlePanelViewController(), first);
    EXPECT_EQ(module->vc(), first);
    EXPECT_EQ(module->mainLoginViewController().controller, first);
}

TEST_F(ReviewModuleTest, TheNoHomeRouteIsPushedOnTheTopNavigation)
{
    brand("100", "");
    auto module = std::make_shared<JVRNAppleReviewModuleImpl>();
    EXPECT_EQ(*module->registModuleRoutes(), std::vector<std::string> { "jv_empty_home" });
    auto nav = std::make_shared<UINavigationController>();
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();

    EXPECT_EQ(module->handleRouteWithScheme(std::nullopt, "jv_other", "", Value::dict()), std::optional<bool>(false));
    EXPECT_EQ(module->handleRouteWithScheme(std::nullopt, "jv_empty_home", "", Value::dict({ { "any", 1 } })),
        std::optional<bool>(true));
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(nav->topViewController()->isKindOfClass("JVHomeIndexEmptyController"));
}

} // namespace
