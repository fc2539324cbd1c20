/*
 * Checks how a skin's answers turn into the view classes the home screen uses, and how a skin's
 * settings are stored. Two brand views are registered by the fixture both as declaring a protocol
 * and as components that can be created and measured. The tests then bind a skin through
 * JVSHUIBinder and read the outcome back, either from JVTSUISkinManager or from the bars the
 * screen builds. Bindings and settings live in shared objects, so the fixture clears up after each
 * test and every test starts from the default skin.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/home/JVHomeIndexDataProvider.h"
#include "features/home/header/JVHITabHoverView.h"
#include "features/home/header/JVHITopBarView.h"
#include "features/home/model/JVHITabHoverDataProvider.h"
#include "features/home/model/JVHomeListProtocols.h"
#include "features/home/skeleton/JVTSProtocolTable.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "features/home/skin/JVSHUIBinder.h"
#include "features/home/skin/JVSmartHouseDefaultUISkinImpl.h"
#include "modulekit/JVModuleException.h"
#include "modulekit/JVTabItemAttribute.h"
#include "tests/features/home/ScopedSkinBindings.h"

namespace {

// A brand's top bar and room strip: drawn by other classes than the
// default skin's.
class JVBrandTopBar : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVBrandTopBar, UIView)
public:
    // Keeps the very pointer it was given, so a test can check that the bar received the header's
    // own entity and not some other object.
    void refreshWithData(const JVTSViewDataPtr& data) override { shown = data; }
    JVTSViewDataPtr shown;
};
JV_REGISTER_CLASS(JVBrandTopBar);

class JVBrandTabs : public UIView, public JVTSIViewComponent {
    JV_CLASS(JVBrandTabs, UIView)
public:
    // The cast gives null for any other kind of data, so a set rooms also proves that the strip
    // was handed a tab provider.
    void refreshWithData(const JVTSViewDataPtr& data) override { rooms = std::dynamic_pointer_cast<JVHITabHoverDataProvider>(data); }
    std::shared_ptr<JVHITabHoverDataProvider> rooms;
};
JV_REGISTER_CLASS(JVBrandTabs);

// Answers only the top bar.
struct TopBarOnlySkin : JVSHUISkeletonBindable {
    // The other questions keep the base class's answers, and this is what lets a skin replace one
    // component alone.
    std::optional<std::string> viewClassForTopBarSkeleton() const override { return "JVBrandTopBar"; }
};

// Answers the top bar and the tab strip.
struct BrandSkin : TopBarOnlySkin {
    // Inherits the top bar answer, so this skin binds two components.
    std::optional<std::string> viewClassForTabHoverSkeleton() const override { return "JVBrandTabs"; }
};

// Names a class that does not declare the protocol it is bound to.
struct WrongSkin : JVSHUISkeletonBindable {
    // JVBrandTopBar exists and is registered, but only for the top bar protocol. The failure
    // therefore comes from the missing declaration and not from an unknown class.
    std::optional<std::string> viewClassForHeader2ndSkeleton() const override { return "JVBrandTopBar"; }
};

class SkinBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default skin is bound before the ScopedSkinBindings is made, and TearDown drops that
        // object before it touches the settings.
        JVSmartHouseDefaultUISkinImpl::bindDefaultSkin();
        saved = std::make_unique<ScopedSkinBindings>();
        // The default skin's classes, as a process binds them.
        std::make_shared<JVSmartHouseDefaultUISkinImpl>();
        // Each brand class declares a single protocol. The binder depends on these declarations: a
        // skin that names a class for a protocol it has not declared is stopped with an exception.
        for (const char* cls : { "JVBrandTopBar", "JVBrandTabs" }) {
            JVTSProtocolTable::shared().registerClass(cls,
                { std::string(cls) == "JVBrandTopBar" ? kJVSHTopBarIViewComponent : kJVSHTabHoverIViewComponent });
        }
        // A component is registered as a pair: a function that makes the view and one that gives
        // its size. The sizes here are fixed whatever the data, so the 40 of the tabs can be
        // recognised later as the strip's height.
        JVTSComponentClasses::registerComponent("JVBrandTopBar",
            { [] { return std::make_shared<JVBrandTopBar>(); }, [](const JVTSViewDataPtr&, CGSize) { return CGSize { 375, 64 }; } });
        JVTSComponentClasses::registerComponent("JVBrandTabs",
            { [] { return std::make_shared<JVBrandTabs>(); }, [](const JVTSViewDataPtr&, CGSize) { return CGSize { 375, 40 }; } });
    }

    void TearDown() override
    {
        saved.reset();
        auto skin = JVTSUISkinManager::sharedInstance();
        // The settings belong to the shared skin manager and would outlast the test.
        // TheTabBuilderIsKeptAsACopy, for one, expects its key to be absent at the start and would
        // fail on a second run in the same process.
        for (const char* key : { JVSHUIConfigContentBackgroundColorKey, JVSHUIConfigContentTabBarTitleKey,
                 JVSHUIConfigContentTabBarNormalImageKey, JVSHUIConfigContentTabBarSelectedImageKey,
                 JVSHUIConfigContentTabBarAttributesBuilderKey })
            skin->removeUIConfigWithKey(key);
    }

    std::unique_ptr<ScopedSkinBindings> saved;
};

// The expected class for each protocol under the default skin. Two tests walk the whole table, so
// a component added here is checked both for its default binding and for being left alone by a
// partial skin.
const std::map<std::string, std::string> kDefaultClasses = {
    { kJVSHTopBarIViewComponent, "JVSHDefaultTopNaviBarView" },
    { kJVSHHeader1stIViewComponent, "JVSHDefaultNetworkTipsView" },
    { kJVSHHeader2ndIViewComponent, "JVSHDefaultWeatherView" },
    { kJVSHHeader3rdIViewComponent, "JVSHDefaultScenesView" },
    { kJVSHTabHoverIViewComponent, "JVSHDefaultTabHoverView" },
    { kJVSHDeviceNormalCellIViewComponent, "JVHomeIndexDeviceNormalCellView" },
    { kJVSHDeviceSimpleCellIViewComponent, "JVHomeIndexDeviceSimpleCellContainerView" },
    { kJVSHDeviceShareTipCellIViewComponent, "JVHomeIndexDeviceShareTipCellView" },
    { kJVSHDeviceListEmptyTipViewComponent, "JVSHDefaultDeviceListEmptyTipView" },
};

TEST_F(SkinBinding, TheDefaultSkinBindsItsNineClasses)
{
    for (const auto& [protocol, cls] : kDefaultClasses)
        EXPECT_EQ(JVTSUISkinManager::getViewClassWithIViewComponent(protocol), cls) << protocol;
}

TEST_F(SkinBinding, ASkinReplacesOnlyTheComponentsItAnswers)
{
    JVSHUIBinder::bindUISkin(TopBarOnlySkin());
    // Goes through all nine protocols, not just the top bar, to show that the eight unanswered
    // ones keep their default class.
    for (const auto& [protocol, cls] : kDefaultClasses)
        EXPECT_EQ(JVTSUISkinManager::getViewClassWithIViewComponent(protocol),
            protocol == kJVSHTopBarIViewComponent ? "JVBrandTopBar" : cls)
            << protocol;

    // Binding adds to what is there and does not start over: a skin without answers leaves the
    // brand's bar bound instead of bringing the default back.
    JVSHUIBinder::bindUISkin(JVSHUISkeletonBindable());
    EXPECT_EQ(JVTSUISkinManager::getViewClassWithIViewComponent(kJVSHTopBarIViewComponent), "JVBrandTopBar")
        << "a skin that answers nothing binds nothing";
}

TEST_F(SkinBinding, AClassThatDoesNotDeclareItsProtocolStopsTheBindingNamingBoth)
{
    try {
        JVSHUIBinder::bindUISkin(WrongSkin());
        FAIL() << "bound a class to a protocol it does not declare";
    } catch (const JVModuleException& e) {
        // The message has to carry both the class and the protocol, so that whoever wrote the skin
        // can see which answer is wrong.
        std::string reason = e.what();
        EXPECT_NE(reason.find("JVBrandTopBar"), std::string::npos) << reason;
        EXPECT_NE(reason.find(kJVSHHeader2ndIViewComponent), std::string::npos) << reason;
    }
    // The refused binding must not have removed the earlier one: the protocol still leads to the
    // default weather view.
    EXPECT_EQ(JVTSUISkinManager::getViewClassWithIViewComponent(kJVSHHeader2ndIViewComponent), "JVSHDefaultWeatherView");
}

TEST_F(SkinBinding, TheHomeScreensBarsAreDrawnByASecondSkinsClasses)
{
    JVSHUIBinder::bindUISkin(BrandSkin());
    auto header = std::make_shared<JVHomeIndexDataProvider>();
    header->headerEntity->currentHomeName = "Holiday flat";
    auto top = JVHITopBarView::create(header, {});
    auto brandBar = std::dynamic_pointer_cast<JVBrandTopBar>(top->barView());
    ASSERT_TRUE(brandBar);
    // The bar gets the provider's headerEntity, compared by pointer, and not the provider as a
    // whole.
    EXPECT_EQ(brandBar->shown, header->headerEntity);
    top->fitWithOffsetPercent(0.5); // not answered by the brand's bar: dropped

    auto rooms = std::make_shared<JVHITabHoverDataProvider>();
    rooms->roomList = { "All", "Bedroom" };
    auto strip = JVHITabHoverView::create(rooms, {}, 375);
    auto brandTabs = std::dynamic_pointer_cast<JVBrandTabs>(strip->tabView());
    ASSERT_TRUE(brandTabs);
    EXPECT_EQ(brandTabs->rooms, rooms);
    // The height is the 40 from the size function registered in SetUp, which shows that the strip
    // asks the bound class for its size.
    EXPECT_EQ(strip->frame().size.height, 40);
    // JVBrandTabs implements refreshWithData alone, so these two calls find no answer in it and
    // only have to return without harm.
    strip->updateCurrentTabIndex(1);
    strip->contentViewBeginRefreshing();

    // The header's network tip is still the default skin's.
    auto config = JVHomeHeaderConfig::getViewConfig();
    // BrandSkin has no answer for the first header part, so the item at index 0 must still name
    // the default class, even with two brand bars in use.
    ASSERT_GE(config->getConfigItemCount(), 1u);
    EXPECT_EQ(config->getConfigItemAtIndex(0)->viewClass, "JVSHDefaultNetworkTipsView");
}

TEST_F(SkinBinding, UISettingsAreTakenOnlyFromADictionary)
{
    auto skin = JVTSUISkinManager::sharedInstance();
    auto before = skin->skinUIConfigs().size();
    // Three values that are not a dictionary: an empty any, a plain string, and a list that merely
    // looks like a key followed by its value. None may add a setting.
    for (const std::any& ignored : { std::any(), std::any(std::string("#FF0000")),
             std::any(std::vector<std::string> { JVSHUIConfigContentTabBarTitleKey, "Casa" }) })
        JVSHUIBinder::bindUIConfig(ignored);
    EXPECT_EQ(skin->skinUIConfigs().size(), before);

    // The second call carries only the title. It replaces "Casa" with "Hogar" and leaves the
    // colour from the first call, so the count grows by two and not by three.
    JVSHUIBinder::bindUIConfig(JVSHUIConfigDictionary { { JVSHUIConfigContentTabBarTitleKey, std::string("Casa") },
        { JVSHUIConfigContentBackgroundColorKey, std::string("#101010") } });
    JVSHUIBinder::bindUIConfig(JVSHUIConfigDictionary { { JVSHUIConfigContentTabBarTitleKey, std::string("Hogar") } });
    auto configs = skin->skinUIConfigs();
    EXPECT_EQ(configs.size(), before + 2);
    EXPECT_EQ(std::any_cast<std::string>(configs.at(JVSHUIConfigContentTabBarTitleKey)), "Hogar") << "replaced";
    EXPECT_EQ(std::any_cast<std::string>(configs.at(JVSHUIConfigContentBackgroundColorKey)), "#101010");
}

TEST_F(SkinBinding, TheTabBuilderIsKeptAsACopy)
{
    auto skin = JVTSUISkinManager::sharedInstance();
    // A null builder must leave no entry behind, so a reader that finds the key can expect
    // something to call.
    JVSHUIBinder::bindUIConfigForTabBarItemWithAttributesBuilder(nullptr);
    EXPECT_FALSE(skin->skinUIConfigs().count(JVSHUIConfigContentTabBarAttributesBuilderKey));

    {
        auto item = std::make_shared<JVTabItemAttribute>();
        item->setItemTitle("Brand home");
        // The lambda holds its own shared pointer to the item, and both the local item and the
        // temporary builder are gone once the block ends. The later calls work only if the stored
        // copy kept that capture alive.
        JVSHUIBinder::bindUIConfigForTabBarItemWithAttributesBuilder([item] { return item; });
    }
    auto configs = skin->skinUIConfigs();
    // The pointer form of any_cast gives null on a different type instead of throwing. The
    // assertion then checks the type first and that the function is not empty second.
    const auto* builder = std::any_cast<JVSHTabBarAttributesBuilder>(&configs.at(JVSHUIConfigContentTabBarAttributesBuilderKey));
    ASSERT_TRUE(builder && *builder);
    ASSERT_TRUE((*builder)());
    EXPECT_EQ((*builder)()->itemTitle(), "Brand home");
}

} // namespace
