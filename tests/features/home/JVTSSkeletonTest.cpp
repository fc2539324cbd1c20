/*
 * Checks three parts that lead from configuration to views: the binding of a view class to a
 * component protocol, the skin manager's class lookup and settings, and the ordered list of view
 * items. Bindings are checked against the protocols that declare() puts in a shared table, so a
 * test that binds calls it first. Bindings and settings outlast a single test, so the lookup of an
 * unbound protocol uses a name that no case binds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/home/skeleton/JVTSProtocolTable.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "features/home/skeleton/JVTSViewConfig.h"
#include "modulekit/JVModuleException.h"
#include "platform/foundation/NSObject.h"

namespace {

// Two views: the base declares the tile protocol; the subclass only
// inherits it and declares nothing itself.
class JVTSTestTileView : public NSObject {
    JV_CLASS(JVTSTestTileView, NSObject)
};
class JVTSTestTileSubView : public JVTSTestTileView {
    JV_CLASS(JVTSTestTileSubView, JVTSTestTileView)
};
class JVTSTestOtherView : public NSObject {
    JV_CLASS(JVTSTestOtherView, NSObject)
};
// Registration makes a class findable by its name. JVTSTestUnregisteredView has no class here, so
// only the protocol table knows it.
JV_REGISTER_CLASS(JVTSTestTileView);
JV_REGISTER_CLASS(JVTSTestTileSubView);
JV_REGISTER_CLASS(JVTSTestOtherView);

void declare()
{
    auto& table = JVTSProtocolTable::shared();
    // Names its parent one line before the parent is registered, so the table may not demand that
    // parents come first.
    table.registerProtocol("JVTSTestTileIViewComponent", { "JVTSTestCellIViewComponent" });
    table.registerProtocol("JVTSTestCellIViewComponent", { JVTSProtocolTable::kIViewComponent });
    table.registerProtocol("JVTSTestPlainProtocol", {});
    table.registerClass("JVTSTestTileView", { "JVTSTestTileIViewComponent", "JVTSTestPlainProtocol" });
    // The empty list is what makes the InheritedOnly case fail: a superclass's declarations do not
    // count for its subclass.
    table.registerClass("JVTSTestTileSubView", {});
    table.registerClass("JVTSTestOtherView", { "JVTSTestCellIViewComponent", JVTSProtocolTable::kIViewComponent });
    table.registerClass("JVTSTestUnregisteredView", { "JVTSTestCellIViewComponent" });
}

struct BindCase {
    const char* name;
    const char* viewClass;
    const char* protocol;
    // Empty: accepted.
    std::string reason;
};

class Binding : public ::testing::TestWithParam<BindCase> { };

TEST_P(Binding, ChecksTheClassesOwnDeclarationsAndTheProtocolsDescent)
{
    declare();
    const auto& c = GetParam();
    if (c.reason.empty()) {
        EXPECT_NO_THROW(JVTSBindViewImplClsToIViewComponent(c.viewClass, c.protocol));
        return;
    }
    // Caught by hand because both the name and the reason are compared. An exception of another
    // type is not caught here and fails the test.
    try {
        JVTSBindViewImplClsToIViewComponent(c.viewClass, c.protocol);
        FAIL() << "accepted a bad binding";
    } catch (const JVModuleException& e) {
        EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
        EXPECT_EQ(e.reason(), c.reason);
    }
}

// ThroughIncorporation passes because the tile protocol that the class declares incorporates the
// cell protocol. NotAComponentProtocol uses a protocol the class does declare, so conformance
// holds and only the descent check can refuse it. An empty class name is ignored without an error.
INSTANTIATE_TEST_SUITE_P(Skeleton, Binding,
    ::testing::Values(BindCase { "Declared", "JVTSTestTileView", "JVTSTestTileIViewComponent", "" },
        BindCase { "ThroughIncorporation", "JVTSTestTileView", "JVTSTestCellIViewComponent", "" },
        BindCase { "TheBaseProtocolItself", "JVTSTestOtherView", "JVTSIViewComponent", "" },
        BindCase { "InheritedOnly", "JVTSTestTileSubView", "JVTSTestTileIViewComponent",
            "template skeleton bind error, the view class JVTSTestTileSubView must conforms to protocol JVTSTestTileIViewComponent" },
        BindCase { "NotAComponentProtocol", "JVTSTestTileView", "JVTSTestPlainProtocol",
            "template skeleton bind error, the IViewProtocol: JVTSTestPlainProtocol is not a sub protocol of JVTSIViewComponent" },
        BindCase { "MissingClassIgnored", "", "JVTSTestTileIViewComponent", "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JVTSSkinRegistryTest, LookupGivesTheLastBoundRegisteredClass)
{
    declare();
    EXPECT_EQ(JVTSUISkinManager::getViewClassWithIViewComponent("JVTSTestNeverBound"), "");
    JVTSBindViewImplClsToIViewComponent("JVTSTestTileView", "JVTSTestCellIViewComponent");
    JVTSBindViewImplClsToIViewComponent("JVTSTestOtherView", "JVTSTestCellIViewComponent");
    // The second binding replaces the first for the same protocol.
    EXPECT_EQ(JVTSUISkinManager::getViewClassWithIViewComponent("JVTSTestCellIViewComponent"), "JVTSTestOtherView");
    // The new binding takes effect although no such class is registered; lookup then gives an
    // empty name and does not fall back to JVTSTestOtherView.
    JVTSUISkinManager::bindViewClass_toIViewComponent("JVTSTestUnregisteredView", "JVTSTestCellIViewComponent");
    EXPECT_EQ(JVTSUISkinManager::getViewClassWithIViewComponent("JVTSTestCellIViewComponent"), "")
        << "no class of that name exists";
}

TEST(JVTSSkinRegistryTest, SettingsCopyIsTakenAtTheCall)
{
    auto skin = JVTSUISkinManager::sharedInstance();
    skin->appendUIConfigWithKey("JVTSTestColour", std::string("#FFFFFF"));
    auto before = skin->skinUIConfigs();
    skin->appendUIConfigWithKey("JVTSTestLater", 1);
    // An empty key and an empty std::any are both dropped without an error.
    skin->appendUIConfigWithKey("", 2);
    skin->appendUIConfigWithKey("JVTSTestEmpty", std::any());
    EXPECT_TRUE(before.contains("JVTSTestColour"));
    EXPECT_FALSE(before.contains("JVTSTestLater"));
    auto after = skin->skinUIConfigs();
    EXPECT_TRUE(after.contains("JVTSTestLater"));
    EXPECT_FALSE(after.contains("JVTSTestEmpty"));
    EXPECT_FALSE(after.contains(""));
    skin->removeUIConfigWithKey("JVTSTestLater");
    skin->removeUIConfigWithKey("JVTSTestNothing");
    EXPECT_FALSE(skin->skinUIConfigs().contains("JVTSTestLater"));
}

// An empty cls gives an item without a view class, which the list refuses.
JVTSViewConfigItem::Self item(std::string id, std::string cls = "JVTSTestTileView")
{
    return JVTSViewConfigItem::configInstance()->setViewIndentify()(std::move(id))->setViewClass()(std::move(cls))
        ->setDataProtocol()("JVTSTestData")
        ->setIsMultipleInstance()(false);
}

std::vector<std::string> ids(const JVTSViewConfig& config)
{
    std::vector<std::string> out;
    for (const auto& c : config.cfgs())
        out.push_back(c->viewIndentify);
    return out;
}

struct EditCase {
    const char* name;
    std::function<void(JVTSViewConfig&)> edit;
    std::vector<std::string> expected;
};

class ConfigEdits : public ::testing::TestWithParam<EditCase> { };

// Each case starts from its own list a, b, c, so the cases do not depend on their order.
TEST_P(ConfigEdits, LeaveTheListAsExpected)
{
    auto config = JVTSViewConfig::configInstance();
    for (const char* id : { "a", "b", "c" })
        config->addNextConfigItem(item(id));
    GetParam().edit(*config);
    EXPECT_EQ(ids(*config), GetParam().expected);
}

// AfterUnknown shows that an item whose neighbour is not found is dropped, not put at the end.
INSTANTIATE_TEST_SUITE_P(Skeleton, ConfigEdits,
    ::testing::Values(EditCase { "NoViewClassDropped", [](auto& c) { c.addNextConfigItem(item("d", "")); }, { "a", "b", "c" } },
        EditCase { "NullDropped", [](auto& c) { c.addNextConfigItem(nullptr); }, { "a", "b", "c" } },
        EditCase { "AfterSecond", [](auto& c) { c.addConfigItem_afterViewByIndentify(item("d"), "b"); }, { "a", "b", "d", "c" } },
        EditCase { "AfterUnknown", [](auto& c) { c.addConfigItem_afterViewByIndentify(item("d"), "x"); }, { "a", "b", "c" } },
        EditCase { "AfterWithoutClass", [](auto& c) { c.addConfigItem_afterViewByIndentify(item("d", ""), "a"); }, { "a", "b", "c" } },
        EditCase { "RemoveFirstOfTwin",
            [](auto& c) {
                c.addNextConfigItem(item("b", "JVTSTestOtherView"));
                // The list is a, b, c, b here. Only the first b goes, which leaves a, c, b, so
                // index 2 must hold the twin with the other class.
                c.removeConfigByViewIndentify("b");
                EXPECT_EQ(c.getConfigItemAtIndex(2)->viewClass, "JVTSTestOtherView");
            },
            { "a", "c", "b" } },
        EditCase { "RemoveUnknown", [](auto& c) { c.removeConfigByViewIndentify("x"); }, { "a", "b", "c" } },
        EditCase { "RemoveAll", [](auto& c) { c.removeAllConfig(); }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JVTSViewConfigTest, IndexOutsideTheListIsNull)
{
    auto config = JVTSViewConfig::configInstance();
    config->addNextConfigItem(item("a"));
    config->addNextConfigItem(item("b"));
    EXPECT_EQ(config->getConfigItemCount(), 2u);
    EXPECT_EQ(config->getConfigItemAtIndex(-1), nullptr);
    // Index 2 equals the count and is the first one past the end; like -1 it gives null instead of
    // failing.
    EXPECT_EQ(config->getConfigItemAtIndex(2), nullptr);
    ASSERT_TRUE(config->getConfigItemAtIndex(1));
    EXPECT_EQ(config->getConfigItemAtIndex(1)->viewIndentify, "b");
    // A new item starts as a single instance with no view class, so a list would refuse it until a
    // class is set.
    auto fresh = JVTSViewConfigItem::configInstance();
    EXPECT_FALSE(fresh->isMultipleInstance);
    EXPECT_TRUE(fresh->viewClass.empty());
}

} // namespace
