#include <gtest/gtest.h>

#include "modulekit/tabbar/JVTabBar.h"

#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleTabManager.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"
#include "modulekit/tabbar/JVModuleTabbarStyleImpl.h"
#include "platform/uikit/controllers/UITabBar.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/modulekit/tabbar/TabTestSupport.h"

namespace {

using Items = JVModuleTabBarBlueprint::Items;

UIImagePtr iconOf(UIColorPtr color) { return UIImage::imageWithColor(color, { 24, 24 }); }

std::shared_ptr<JVTabItemAttribute> styleItem(const std::string& title)
{
    auto attribute = std::make_shared<JVTabItemAttribute>();
    attribute->setItemTitle(title);
    attribute->setViewController(std::make_shared<UIViewController>());
    attribute->setNormalImage(iconOf(UIColor::grayColor()));
    attribute->setSelectedImage(iconOf(UIColor::blueColor()));
    return attribute;
}

class MKStyleSmartHouseImpl : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKStyleSmartHouseImpl, NSObject)
public:
    std::optional<Items> registModuleTabItems() override { return Items { styleItem("house") }; }
};
JV_REGISTER_CLASS(MKStyleSmartHouseImpl);

class MKStyleSceneListModule : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKStyleSceneListModule, NSObject)
public:
    std::optional<Items> registModuleTabItems() override { return Items { styleItem("scenes") }; }
};
JV_REGISTER_CLASS(MKStyleSceneListModule);

class MKStyleSceneOtherModule : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKStyleSceneOtherModule, NSObject)
public:
    std::optional<Items> registModuleTabItems() override { return Items { styleItem("other scenes") }; }
};
JV_REGISTER_CLASS(MKStyleSceneOtherModule);

class MKStyleMeModule : public NSObject, public JVModuleTabRegisterProtocol {
    JV_CLASS(MKStyleMeModule, NSObject)
public:
    std::optional<Items> registModuleTabItems() override { return Items { styleItem("me") }; }
};
JV_REGISTER_CLASS(MKStyleMeModule);

constexpr const char* kStyleModules = R"({
  "modules": ["JVModuleTabbarStyleImpl", "MKStyleSmartHouseImpl", "MKStyleSceneListModule", "MKStyleSceneOtherModule", "MKStyleMeModule"],
  "tabs": ["MKStyleSmartHouseImpl", "MKStyleSceneListModule", "MKStyleSceneOtherModule", "MKStyleMeModule"],
  "tabStyle": "JVModuleTabbarStyleImpl"
})";

constexpr const char* kGoodStyle = R"({
  "titleColorNormal": "#999999",
  "titleColorSelect": "FF0000",
  "separatorColor": " #80FF0000\n",
  "backgroundColor": "12345",
  "backgroundImage": "no_such_image",
  "customTabs": {
    "JVSmartHouse": { "pageTitle": "Home page", "itemTitle": "Home", "normalImage": "style_tab_home",
                      "selectImage": "style_tab_home_on", "enableNormalTint": true, "enableSelectTint": false },
    "Scene": { "itemTitle": "Scenes", "enableSelectTint": false, "enableNormalTint": null },
    "JVMallModule": { "itemTitle": "Mall" },
    "me": "not an entry"
  }
})";

class JVModuleTabbarStyleImplTest : public tabtest::TabFrameworkTest {
protected:
    void SetUp() override
    {
        TabFrameworkTest::SetUp();
        // Icons the style file names, as app images.
        auto images = m_dir / "images";
        std::filesystem::create_directories(images);
        writePNG(images / "style_tab_home.png", UIColor::greenColor());
        writePNG(images / "style_tab_home_on.png", UIColor::redColor());
        m_savedPaths = UIImage::resourcePaths();
        UIImage::addResourcePath(images);
    }
    void TearDown() override
    {
        UIImage::setResourcePaths(m_savedPaths);
        TabFrameworkTest::TearDown();
    }
    static void writePNG(const std::filesystem::path& path, UIColorPtr color)
    {
        auto bytes = iconOf(std::move(color))->pngData();
        ASSERT_TRUE(bytes);
        testsupport::writeFile(path, stringFromBytes(*bytes));
    }
    // Launches the framework, which loads the style module first, and
    // answers its instance.
    std::shared_ptr<JVModuleTabbarStyleImpl> style()
    {
        JVModuleManager::sharedInstance()->application_didFinishLaunchingWithOptions(nullptr, {});
        return std::dynamic_pointer_cast<JVModuleTabbarStyleImpl>(JVModule::moduleImplOfClass("JVModuleTabbarStyleImpl"));
    }
    std::vector<std::filesystem::path> m_savedPaths;
};

TEST_F(JVModuleTabbarStyleImplTest, GoodFileStylesTheBarAndTheTabs)
{
    makeBundle(kStyleModules, { { "config_tab_style.json", kGoodStyle } });
    auto tabs = JVModule::tabService();
    auto impl = style();
    ASSERT_TRUE(impl);
    EXPECT_EQ(JVModule::serviceOfProtocol<JVModuleTabBarStyleProtocol>().get(),
        static_cast<JVModuleTabBarStyleProtocol*>(impl.get()))
        << "the module serves as the tab style service";

    EXPECT_TRUE(UIColorEqual(impl->titleNormalColor(), UIColor::colorWithHex(0x999999)));
    EXPECT_TRUE(UIColorEqual(impl->titleSelectColor(), UIColor::colorWithHex(0xFF0000)));
    ASSERT_TRUE(impl->tabSeparatorColor());
    EXPECT_NEAR(impl->tabSeparatorColor()->alpha(), 128 / 255.0, 1e-6) << "alpha first, trimmed";
    EXPECT_EQ(impl->tabBackgroundColor(), nullptr) << "five characters are no colour";
    EXPECT_EQ(impl->tabBackgroundImage(), nullptr);

    // The separator and the selected tint reached the bar; nothing else did.
    auto bar = tabs->tabBar();
    ASSERT_TRUE(bar) << "styling created the tab bar controller";
    EXPECT_TRUE(UIColorEqual(bar->tintColor(), UIColor::colorWithHex(0xFF0000)));
    ASSERT_TRUE(bar->shadowImage());
    EXPECT_EQ(bar->shadowImage()->size(), (CGSize { 1, 1 }));
    // A separator clears the platform's background for an empty image.
    ASSERT_TRUE(bar->backgroundImage());
    EXPECT_EQ(bar->backgroundImage()->size(), (CGSize { 0, 0 }));
    auto jvBar = std::dynamic_pointer_cast<JVTabBar>(bar);
    ASSERT_TRUE(jvBar);
    EXPECT_EQ(jvBar->tabBackgroundColor(), nullptr);
    EXPECT_EQ(jvBar->tabBackgroundImage(), nullptr);

    // Keys to tab modules.
    ASSERT_EQ(impl->configDic().size(), 2u);
    auto house = impl->configDic().at("MKStyleSmartHouseImpl");
    EXPECT_EQ(house->pageTitle(), "Home page");
    EXPECT_EQ(house->enableNormalTint(), 1);
    EXPECT_EQ(house->enableSelectTint(), 0);
    auto scenes = impl->configDic().at("MKStyleSceneListModule");
    EXPECT_EQ(scenes->enableNormalTint(), JVTabItemStyleConfig::kTintNotSet) << "null counts as absent";

    tabs->reloadTabItemAttributesIfNil();
    auto items = *tabs->tabItemAttributes();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->itemTitle(), "Home");
    EXPECT_EQ(items[0]->normalImage()->pixelAt(1, 1), 0xFF00FF00u);
    EXPECT_EQ(items[0]->normalImage()->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
    EXPECT_EQ(items[0]->selectedImage()->pixelAt(1, 1), 0xFFFF0000u);
    EXPECT_EQ(items[0]->selectedImage()->renderingMode(), UIImageRenderingMode::AlwaysOriginal);
    // No selectImage: the module's icon stays, drawn in its own colours.
    EXPECT_EQ(items[1]->itemTitle(), "Scenes");
    EXPECT_EQ(items[1]->selectedImage()->pixelAt(1, 1), 0xFF0000FFu);
    EXPECT_EQ(items[1]->selectedImage()->renderingMode(), UIImageRenderingMode::AlwaysOriginal);
    EXPECT_EQ(items[1]->normalImage()->renderingMode(), UIImageRenderingMode::Automatic);
    EXPECT_EQ(items[2]->itemTitle(), "other scenes") << "only the first module matching a keyword";
    EXPECT_EQ(items[3]->itemTitle(), "me");

    // The file's colours win over the tab service's.
    tabs->setTitleColorForSelect(UIColor::greenColor());
    auto manager = std::dynamic_pointer_cast<JVModuleTabManager>(tabs);
    EXPECT_TRUE(UIColorEqual(manager->jv_tabItemTitleTextAttributesForState(UIControlStateSelected)->foregroundColor,
        UIColor::colorWithHex(0xFF0000)));
    EXPECT_TRUE(UIColorEqual(manager->jv_tabItemTitleTextAttributesForState(UIControlStateNormal)->foregroundColor,
        UIColor::colorWithHex(0x999999)));
    EXPECT_FALSE(manager->jv_tabItemTitleTextAttributesForState(UIControlStateHighlighted));
}

TEST_F(JVModuleTabbarStyleImplTest, BackgroundColourAndImageReachTheBar)
{
    makeBundle(kStyleModules, { { "config_tab_style.json", R"({"backgroundColor": "#336699", "backgroundImage": "style_tab_home"})" } });
    ASSERT_TRUE(style());
    auto bar = std::dynamic_pointer_cast<JVTabBar>(JVModule::tabService()->tabBar());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(UIColorEqual(bar->tabBackgroundColor(), UIColor::colorWithHex(0x336699)));
    ASSERT_TRUE(bar->tabBackgroundImage());
    EXPECT_EQ(bar->tabBackgroundImage()->pixelAt(0, 0), 0xFF00FF00u);
    EXPECT_EQ(bar->shadowImage(), nullptr);
}

TEST_F(JVModuleTabbarStyleImplTest, TheSelectedTemplateIconIsDrawnInTheSelectedTitleColour)
{
    // Only the title colours: the icons of the selected tab still follow.
    makeBundle(kStyleModules, { { "config_tab_style.json", R"({"titleColorSelect": "#FF5A28", "titleColorNormal": "#999999",
        "customTabs": { "JVSmartHouse": { "enableSelectTint": true } }})" } });
    ASSERT_TRUE(style());
    auto tabs = JVModule::tabService();
    ASSERT_TRUE(tabs->tabBar()) << "a selected colour alone still styles the bar";
    tabs->reloadTabs();
    m_window->setRootViewController(tabs->tabBarController());
    m_window->layoutIfNeeded();
    tabs->showTabWithIndex(0);
    ASSERT_FALSE(tabs->tabBar()->systemButtons().empty());
    auto button = tabs->tabBar()->systemButtons()[0];
    ASSERT_TRUE(button->isSelected());
    ASSERT_EQ(button->imageView()->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
    EXPECT_TRUE(UIColorEqual(button->titleLabel()->textColor(), UIColor::colorWithHex(0xFF5A28)));
    auto icon = ViewRenderer::snapshot(*button->imageView(), 1);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixelAt(icon->size().width / 2, icon->size().height / 2), 0xFFFF5A28u)
        << "the selected icon wears the title's colour, not the platform's blue";
}

TEST_F(JVModuleTabbarStyleImplTest, DefaultBrandFileIsValid)
{
    std::string shipped = testsupport::readFile(testsupport::sourceDir() / "app/bundle/config_tab_style.json");
    makeBundle(kStyleModules, { { "config_tab_style.json", shipped } });
    auto impl = style();
    ASSERT_TRUE(impl);
    EXPECT_TRUE(UIColorEqual(impl->titleSelectColor(), UIColor::colorWithHex(0xFF5A28)));
    EXPECT_TRUE(UIColorEqual(impl->titleNormalColor(), UIColor::colorWithHex(0x8A8A99)));
    ASSERT_TRUE(impl->tabSeparatorColor());
    EXPECT_NEAR(impl->tabSeparatorColor()->alpha(), 0x1A / 255.0, 1e-6);
    auto bar = std::dynamic_pointer_cast<JVTabBar>(JVModule::tabService()->tabBar());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(UIColorEqual(bar->tabBackgroundColor(), UIColor::whiteColor()));
    // The house and scene keys find this app's tab modules.
    EXPECT_EQ(impl->configDic().size(), 2u);
    // No titles: the tabs keep their own, in the user's language.
    for (const auto& [module, config] : impl->configDic())
        EXPECT_FALSE(config->itemTitle().has_value()) << module;
    EXPECT_EQ(impl->configDic().at("MKStyleSceneListModule")->enableSelectTint(), 1);
}

TEST_F(JVModuleTabbarStyleImplTest, BadFilesLeaveTheBarAlone)
{
    const std::pair<const char*, const char*> files[] = {
        { "missing", nullptr },
        { "not JSON", "{ \"titleColorSelect\": " },
        { "an array", R"(["#FF0000"])" },
        { "wrong types", R"({"titleColorSelect": 16711680, "separatorColor": "", "customTabs": ["JVSmartHouse"]})" },
    };
    for (const auto& [name, content] : files) {
        JVModuleManager::resetFramework();
        std::map<std::string, std::string> bundleFiles;
        if (content)
            bundleFiles["config_tab_style.json"] = content;
        makeBundle(kStyleModules, bundleFiles);
        auto impl = style();
        ASSERT_TRUE(impl) << name;
        EXPECT_EQ(impl->titleSelectColor(), nullptr) << name;
        EXPECT_EQ(impl->tabSeparatorColor(), nullptr) << name;
        EXPECT_TRUE(impl->configDic().empty()) << name;
        EXPECT_EQ(JVModule::tabService()->tabBar(), nullptr) << name << ": nothing was sent to the tab service";
        auto tabs = JVModule::tabService();
        tabs->reloadTabItemAttributesIfNil();
        EXPECT_EQ((*tabs->tabItemAttributes())[0]->itemTitle(), "house") << name;
    }
}

TEST_F(JVModuleTabbarStyleImplTest, KeywordsOfTheCustomTabKeys)
{
    makeBundle(kStyleModules);
    struct Case {
        Value key;
        const char* cls;
    };
    const Case cases[] = {
        { Value("JVSmartHouse"), "MKStyleSmartHouseImpl" },
        { Value("SMARTHOUSE"), "MKStyleSmartHouseImpl" },
        { Value("Scene"), "MKStyleSceneListModule" },
        { Value("JVSmartSceneModule"), "MKStyleSceneListModule" },
        { Value("JVUserCenterModule"), "" },
        { Value("MeModule"), "MKStyleMeModule" },
        { Value(""), "" },
        { Value(3), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVModuleTabbarStyleImpl::moduleTabClassOfKey(c.key), c.cls) << c.key.toJSON();
}

} // namespace
