// The home module's routes, tab item and logout: the routes' parameters,
// the skin's tab settings, the tab's root in store review (with a review
// service registered) and what a logout forgets.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>

#include "features/home/JVJXHomeDeviceTempDataUtil.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "features/home/tab/JVSmartHouseImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/services/JVAppleReviewProtocol.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/graphics/UIImage.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/support/TestSupport.h"

namespace {

// The module reads process-wide state (data root, defaults, skin settings, language bundle, image
// paths, cached home), so SetUp points it at test data and TearDown puts it back. A test that
// changes further shared state has to undo that itself.
class HomeModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
        // Dropped after the root has moved, here and in TearDown, so that a defaults object made
        // under the former root is not carried over to the new one.
        NSUserDefaults::resetStandardUserDefaults();
        JVSLKVOperator::createKVInstance();
        auto bundle = NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string());
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(bundle, "en");
        UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
        // The factory captures the fixture, so TearDown must clear it before the fixture is
        // destroyed. It notes the home asked for and returns a null page, which leaves the
        // recorded ids as the evidence that a route got this far.
        JVSmartHouseImpl::setSortPageFactory([this](std::int64_t homeId) {
            sortPagesFor.push_back(homeId);
            return std::shared_ptr<UIViewController>();
        });
    }
    void TearDown() override
    {
        JVSmartHouseImpl::setSortPageFactory(nullptr);
        // The skin manager is shared by the whole process. Without this the "Casa" title and the
        // builder set by the tab test would shape the tab in later tests.
        for (const char* key : { "JVSHUIConfigContentTabBarTitleKey", "JVSHUIConfigContentTabBarAttributesBuilderKey" })
            JVTSUISkinManager::sharedInstance()->removeUIConfigWithKey(key);
        UIImage::setResourcePaths({});
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
        JVSmartHouseHomeBiz::clearCacheHome();
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    // Members are destroyed after TearDown has run, so the data root has left this directory
    // before the object goes.
    testsupport::TempDir m_dir;
    std::string m_previousRoot;
    std::vector<std::int64_t> sortPagesFor;
};

// The route answers false for good and bad ids alike, so the cases are told apart by the recorded
// ids. A home counts when it is a non-zero number or text that is a number throughout: "52" opens
// 52, while "5x" opens nothing rather than 5.
TEST_F(HomeModuleTest, TheDeviceOrderRouteWantsANonZeroNumericHome)
{
    JVSmartHouseImpl module;
    struct Case {
        Value homeId;
        std::optional<std::int64_t> opened;
    };
    for (const auto& c : { Case { Value(std::int64_t(51)), 51 }, Case { Value("52"), 52 }, Case { Value("0"), std::nullopt },
             Case { Value(), std::nullopt }, Case { Value("5x"), std::nullopt }, Case { Value(std::int64_t(0)), std::nullopt } }) {
        // The list belongs to the fixture and outlives a case; left uncleared, the refused cases
        // after 51 and 52 would still find those ids.
        sortPagesFor.clear();
        Value params = Value::dict({ { "homeId", c.homeId } });
        EXPECT_EQ(module.handleRouteWithScheme(std::nullopt, "family_devices", "", params), false);
        if (c.opened)
            EXPECT_EQ(sortPagesFor, std::vector<std::int64_t> { *c.opened }) << c.homeId.toJSON();
        else
            EXPECT_TRUE(sortPagesFor.empty()) << c.homeId.toJSON();
    }
    EXPECT_EQ(module.handleRouteWithScheme(std::nullopt, "jv_family_dashboard", "", Value::dict()), false)
        << "nobody is signed in";
    // Vectors are compared here, so the order of the routes counts as well as their names.
    EXPECT_EQ(module.registModuleRoutes(),
        (std::vector<std::string> { "jv_family_dashboard", "devList", "jumpHome", "family_devices", "jv_home_switcher" }));
}

// Settings are added from weakest to strongest and none is taken away: the module's own title,
// then the skin's title, then the skin's builder. "Casa" is still set when the builder is added,
// which shows that the builder wins over it.
TEST_F(HomeModuleTest, TheTabTakesTheSkinsSettingsOrItsOwnDefaults)
{
    JVSmartHouseImpl module;
    auto items = module.registModuleTabItems();
    ASSERT_TRUE(items && items->size() == 1);
    auto item = items->front();
    EXPECT_EQ(item->accessibilityIdentifier(), "tab_home");
    EXPECT_EQ(item->itemTitle(), "Home");
    EXPECT_TRUE(item->normalImage());
    EXPECT_TRUE(item->selectedImage());
    {
        // The items are registered again inside the scope because the title is taken in the
        // language current at that call; the item built earlier keeps "Home".
        testsupport::ScopedLanguage chinese("zh-Hans-CN");
        EXPECT_EQ(module.registModuleTabItems()->front()->itemTitle(), "家庭");
    }

    JVTSUISkinManager::sharedInstance()->appendUIConfigWithKey("JVSHUIConfigContentTabBarTitleKey", std::string("Casa"));
    EXPECT_EQ(module.registModuleTabItems()->front()->itemTitle(), "Casa");

    auto own = std::make_shared<JVTabItemAttribute>();
    own->setItemTitle("Built");
    std::function<std::shared_ptr<JVTabItemAttribute>()> builder = [own] { return own; };
    JVTSUISkinManager::sharedInstance()->appendUIConfigWithKey("JVSHUIConfigContentTabBarAttributesBuilderKey", builder);
    EXPECT_EQ(module.registModuleTabItems()->front(), own) << "the builder's item is the tab, as it is";
}

// A store-review service and the panel screen it shows.
class ReviewPanelScreen : public UIViewController {
    JV_CLASS(ReviewPanelScreen, UIViewController)
};
JV_REGISTER_CLASS(ReviewPanelScreen);

// The service is registered by class name, so the test holds no instance to configure. The flag
// and the panel are static for that reason.
class ReviewingService : public NSObject, public JVAppleReviewProtocol {
    JV_CLASS(ReviewingService, NSObject)
public:
    static inline bool reviewing = false;
    static inline std::shared_ptr<UIViewController> panel;
    bool inAppleReviewMode() override { return reviewing; }
    std::shared_ptr<UIViewController> singlePanelViewController() override
    {
        // One panel is made and handed out again on later calls, which lets the test tell this
        // shared object from a new one of the same class.
        if (!panel)
            panel = std::make_shared<ReviewPanelScreen>();
        return panel;
    }
};
JV_REGISTER_CLASS(ReviewingService);

TEST_F(HomeModuleTest, InStoreReviewTheTabsRootIsANewPanelOfTheReviewsKind)
{
    JVModuleManager::resetFramework();
    JVModule::registService(ReviewingService::kClassName, JVAppleReviewProtocol::kProtocolName);
    JVSmartHouseImpl module;
    // Builds the tab anew and digs out the first controller of its navigation stack. A missing
    // item, another controller type or an empty stack gives null, which the caller's ASSERT
    // reports.
    auto rootOf = [&] {
        auto items = module.registModuleTabItems();
        EXPECT_TRUE(items && items->size() == 1);
        auto nav = items && !items->empty() ? std::dynamic_pointer_cast<UINavigationController>(items->front()->viewController())
                                            : nullptr;
        return nav && !nav->viewControllers().empty() ? nav->viewControllers().front() : nullptr;
    };
    // The same module object serves both rounds, so the second passes only if the review state is
    // asked again when the tab is built.
    for (bool reviewing : { false, true }) {
        ReviewingService::reviewing = reviewing;
        auto root = rootOf();
        ASSERT_TRUE(root) << reviewing;
        EXPECT_STREQ(root->className(), reviewing ? "ReviewPanelScreen" : "JVHomeIndexViewController");
        if (reviewing) {
            EXPECT_NE(root, ReviewingService::panel) << "a panel of its own, not the review's one";
        }
    }
    // The static panel would otherwise live on past this test, and the registered service would
    // put later tests into its review mode.
    ReviewingService::panel.reset();
    JVModuleManager::resetFramework();
}

TEST_F(HomeModuleTest, LogoutForgetsTheCurrentHomeAndTheUnfoldedTiles)
{
    JVSmartHouseHomeBiz::updateCacheHomeId(51);
    auto device = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "lamp" } }));
    JVJXHomeDeviceTempDataUtil::sharedInstance()->updateFoldStatus(false, device, nullptr);
    // Storing false above makes this answer true, and true is not what a device without a stored
    // state gives. Without this check the last expectation could pass with nothing ever stored.
    ASSERT_TRUE(JVJXHomeDeviceTempDataUtil::sharedInstance()->isFoldWithDeviceModel(device, nullptr));
    JVSmartHouseImpl module;
    module.userDidLogOut();
    EXPECT_FALSE(JVSmartHouseHomeBiz::cachedHomeId());
    EXPECT_FALSE(JVJXHomeDeviceTempDataUtil::sharedInstance()->isFoldWithDeviceModel(device, nullptr));
}

} // namespace
