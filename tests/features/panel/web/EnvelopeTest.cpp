// The two envelope forms, their error codes, and the plugin registry's
// namespaces and instances.

#include <gtest/gtest.h>

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"

namespace {

// The whole JSON text is compared, so an extra key would fail as surely as a missing one.
TEST(HybridEnvelope, DictionaryFormsCarryTheirKeys)
{
    EXPECT_EQ(JVP_RetVoid().toJSON(), R"({"success":true})");
    // A nil value still writes its key as "data":null, while the void form has no data key.
    EXPECT_EQ(JVP_RetData(Value()).toJSON(), R"({"data":null,"success":true})");
    EXPECT_EQ(JVP_RetData(Value::dict({ { "a", 1 } })).toJSON(), R"({"data":{"a":1},"success":true})");
    struct Case {
        unsigned long code;
        std::optional<std::string> message;
        const char* json;
    };
    // The code passes through unchanged. A missing message and an empty one both come out as
    // "errorMsg":"", so a page can read the key without testing for it.
    const Case cases[] = {
        { 1000, "x", R"({"errorCode":1000,"errorMsg":"x","success":false})" },
        { 1001, "x", R"({"errorCode":1001,"errorMsg":"x","success":false})" },
        { 1999, std::nullopt, R"({"errorCode":1999,"errorMsg":"","success":false})" },
        { 2000, "", R"({"errorCode":2000,"errorMsg":"","success":false})" },
        { 2011, std::nullopt, R"({"errorCode":2011,"errorMsg":"","success":false})" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVP_RetError(c.code, c.message).toJSON(), c.json) << c.code;
}

// These forms are text rather than dictionaries, so each one is parsed again before its keys are
// compared.
TEST(HybridEnvelope, TextFormsAlwaysHoldAllFourKeys)
{
    struct Case {
        JVHybridError error;
        bool success;
        long code;
        const char* message;
    };
    // A default error and hybridStatusFail both have success false and code 0; the message alone
    // tells them apart.
    const Case cases[] = {
        { JVHybridError(), false, 0, "" },
        { JVHybridError::hybridStatusSuccessWithData(Value::dict({ { "scheme", "app" } })), true, 0, "" },
        { JVHybridError::hybridStatusFail(), false, 0, "execute failed" },
        { JVHybridError::hybridStatusServerFail(), false, 2001, "server fetch failed" },
        { JVHybridError::hybridStatusServerDataFail(), false, 2002, "wrong data" },
        { JVHybridError::hybridErrorMessage("appScheme get failed"), false, 2000, "appScheme get failed" },
        { JVHybridError::hybridErrorPluginNotExist("nav"), false, 3001, "nav plugin not exist" },
        { JVHybridError::hybridErrorMethodNotExist("title"), false, 3002, "title method not exist" },
        { JVHybridError::hybridErrorInvalidParam("title"), false, 4001, "title parameter invalid" },
        { JVHybridError::hybridErrorUserCanceled(), false, 5000, "user canceled" },
    };
    for (const auto& c : cases) {
        std::string text = c.error.responseStr();
        EXPECT_NE(text.find('\n'), std::string::npos) << "pretty-printed";
        auto parsed = Value::fromJSON(text);
        // Stops the test on unreadable text, since the lines below dereference the parsed value.
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ((*parsed)["success"].boolValue(), c.success) << text;
        EXPECT_EQ((*parsed)["errorCode"].intValue(), c.code) << text;
        EXPECT_EQ((*parsed)["errorMsg"].stringValue(), c.message) << text;
        // Data is a dictionary even for errors that were given none, so a page can index into it
        // without a null check.
        EXPECT_TRUE((*parsed)["data"].isDictionary()) << text;
    }
}

class CountingPlugin : public JVHybridPlugin {
public:
    inline static int made = 0;
    CountingPlugin() { ++made; }
};

TEST(HybridPluginRegistry, NamespacesAreDerivedAndPrefixedOnce)
{
    struct Case {
        const char* className;
        const char* pluginName;
        const char* ns;
    };
    // A given plugin name wins over the class name. Without one, "JVHybridNavPlugin" loses its
    // JVHybrid start and Plugin end and keeps its capital, giving "plugin.Nav". "JVHybridPlugin"
    // has nothing left after that and gives the bare "plugin.", while a name already starting with
    // "plugin." gets no second prefix.
    const Case cases[] = {
        { "JVHybridNavPlugin", "nav", "plugin.nav" },
        { "JVHybridNavPlugin", "", "plugin.Nav" },
        { "Whatever", "plugin.x", "plugin.x" },
        { "JVHybridPlugin", "", "plugin." },
        { "MyThing", "", "plugin.MyThing" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVHybridPluginManager::namespaceFor(c.className, c.pluginName), c.ns) << c.className;
}

TEST(HybridPluginRegistry, SingletonsAreSharedAndOthersMadePerContainer)
{
    JVHybridPluginManager manager;
    auto make = [] { return std::make_shared<CountingPlugin>(); };
    // Registration returns false for an empty class name and for a missing maker function.
    EXPECT_FALSE(manager.registerPluginClass({ "", "x", false, make }));
    EXPECT_FALSE(manager.registerPluginClass({ "Nothing", "x", false, nullptr }));
    ASSERT_TRUE(manager.registerPluginClass({ "Shared", "shared", true, make }));
    ASSERT_TRUE(manager.registerPluginClass({ "Own", "own", false, make }));

    // Two calls stand for two containers: the shared plugin must be the same object in both, the
    // other a new one each time.
    auto first = manager.getAllPluginInstances();
    auto second = manager.getAllPluginInstances();
    // Two entries, so the refused registrations above left nothing behind under "x".
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first["plugin.shared"], second["plugin.shared"]);
    EXPECT_NE(first["plugin.own"], second["plugin.own"]);

    // The name already has its prefix, so it lands on the namespace that "Own" got from "own".
    ASSERT_TRUE(manager.registerPluginClass({ "Other", "plugin.own", true, make }));
    auto replaced = manager.getAllPluginInstances();
    EXPECT_EQ(replaced.size(), 2u) << "a later class replaces the earlier for its namespace";
    // The replacement brings its singleton flag along: "plugin.own" gave a new object per call
    // before and now gives the same one.
    EXPECT_EQ(replaced["plugin.own"], manager.getAllPluginInstances()["plugin.own"]);
}

// The test registers nothing itself, so a plugin that is not registered at load fails here by its
// namespace.
TEST(HybridPluginRegistry, TheAppsPluginsAreRegisteredAtLoad)
{
    auto plugins = JVHybridPluginManager::sharedInstance()->makeContainerPlugins();
    auto again = JVHybridPluginManager::sharedInstance()->makeContainerPlugins();
    EXPECT_EQ(plugins["plugin.app"], again["plugin.app"]) << "one app plugin for every container";
    EXPECT_NE(plugins["plugin.page"], again["plugin.page"]);
    // "nav" and "plugin.nav" are separate entries in the map, although the derivation tested above
    // would turn a plain "nav" into "plugin.nav".
    for (const char* ns : { "plugin.page", "plugin.nav", "plugin.kv", "plugin.user", "plugin.lifecycle", "plugin.app",
             "plugin.popup", "plugin.ui", "plugin.net", "plugin.apm", "plugin.ios", "token", "appInfo", "Toast", "nav",
             "page", "phone", "user" })
        EXPECT_TRUE(plugins.contains(ns)) << ns;
}

} // namespace
