/*
 * Checks how the module configuration is read from config_modules.json: which modules, tabs and
 * roles it yields, how names and key paths resolve, and when a bad file raises. Each test first
 * puts a file, or none, into the test bundle and then constructs JVModuleConfig, which reads it in
 * its constructor, so the bundle has to come first. Names in the file count only if a class is
 * registered under them, which is why the empty classes below exist. Refusals arrive as
 * JVModuleException.
 */
#include <gtest/gtest.h>

#include "modulekit/JVModuleConfig.h"
#include "modulekit/JVModuleException.h"
#include "platform/foundation/NSBundle.h"
#include "tests/modulekit/ModuleTestSupport.h"

namespace {

// Makes an empty class and registers it under its own name, which is all that name lookup needs.
// The last line has no semicolon, so each use supplies it.
#define MK_CONFIG_CLASS(Cls)                        \
    class Cls : public NSObject {                   \
        JV_CLASS(Cls, NSObject)                     \
    };                                              \
    JV_REGISTER_CLASS(Cls)

MK_CONFIG_CLASS(MKCfgA);
MK_CONFIG_CLASS(MKCfgB);
MK_CONFIG_CLASS(MKCfgC);
MK_CONFIG_CLASS(MKCfgD);
MK_CONFIG_CLASS(MKCfgTabX);
MK_CONFIG_CLASS(MKCfgTabY);
// This class is registered with the Impl suffix and the next one without it, so lookup can be
// tried in both directions.
MK_CONFIG_CLASS(MKCfgSuffixImpl);
MK_CONFIG_CLASS(MKCfgPlain);
MK_CONFIG_CLASS(MKCfgPartner);

using Strings = std::vector<std::string>;

class JVModuleConfigTest : public moduletest::FrameworkTest {};

// An empty error means the list is accepted and both results are compared. Otherwise only the
// exception is checked, and the other fields stay empty.
struct RoleCase {
    const char* fixture;
    Strings buildModules;
    std::string application;
    std::string error; // the exception's reason, when the list is refused
};

TEST_F(JVModuleConfigTest, ModuleListsWithGoodAndBadEntries)
{
    // The build list is compared in order, so the place of a role module counts: the application
    // module MKCfgC comes first for config_appdelegate.json and third for config_roles.json. A
    // role that is not a string, such as 7, is refused with its value in the reason.
    const RoleCase cases[] = {
        { "config_roles.json", { "MKCfgD", "MKCfgB", "MKCfgC", "MKCfgA" }, "MKCfgC", "" },
        { "config_appdelegate.json", { "MKCfgC", "MKCfgA" }, "MKCfgC", "" },
        { "config_mixed_entries.json", { "MKCfgA", "MKCfgSuffixImpl", "MKCfgPlain", "MKCfgB" }, "", "" },
        { "config_app_missing.json", {}, "", "Not found any impl class for specify application module MKCfgNowhere" },
        { "config_app_partner.json", {}, "", "Not found any impl class for specify application module MKCfgB" },
        { "config_login_unlisted.json", {}, "", "Not found any impl class for specify login module MKCfgB" },
        { "config_tabstyle_wrong_type.json", {}, "", "Not found any impl class for specify tabStyle module 7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Role checks raise whatever the Info.plist says.
        makeBundleFromFixture(c.fixture, { .enableException = false });
        if (!c.error.empty()) {
            try {
                // Reading and role checks happen in the constructor, so the declaration itself has
                // to stand inside the try block.
                JVModuleConfig config;
                ADD_FAILURE() << "no exception";
            } catch (const JVModuleException& e) {
                EXPECT_EQ(e.name(), "JVModuleConfig_Error");
                EXPECT_EQ(e.reason(), c.error);
            }
            continue;
        }
        JVModuleConfig config;
        EXPECT_EQ(config.buildModules(), c.buildModules);
        EXPECT_EQ(config.applicationModule(), c.application);
    }
}

TEST_F(JVModuleConfigTest, TabsMixMapAndInternalOfAMixedList)
{
    makeBundleFromFixture("config_mixed_entries.json");
    JVModuleConfig config;
    // A tab named twice stays twice in the list.
    EXPECT_EQ(config.moduleOnTabBar(), (Strings { "MKCfgTabX", "MKCfgTabY", "MKCfgTabX" }));
    // The fallback is the first tab of the list.
    EXPECT_EQ(config.tabSelectedModule(), "MKCfgTabX"); // "tabSelect" names no listed tab
    EXPECT_EQ(config.mixMapping(), (std::map<std::string, std::string> { { "MKCfgB", "MKCfgPartner" } }));
    // The internal part is taken out of the original data but can still be reached through a key
    // path, as the last check shows.
    EXPECT_FALSE(config.originalData().contains("internal"));
    EXPECT_TRUE(config.originalData().contains("modules"));
    EXPECT_EQ(config.configValueForKeyPath("internal.flavor").stringValue(), "beta");
}

TEST_F(JVModuleConfigTest, TabSelectPicksTheNamedTab)
{
    makeBundle(R"({"modules": [], "tabs": ["MKCfgTabX", "MKCfgTabY"], "tabSelect": "MKCfgTabY"})");
    JVModuleConfig config;
    EXPECT_EQ(config.tabSelectedModule(), "MKCfgTabY");
}

TEST_F(JVModuleConfigTest, KeyPaths)
{
    makeBundleFromFixture("config_mixed_entries.json");
    JVModuleConfig config;
    struct KeyPathCase {
        const char* path;
        Value expected;
    };
    // Paths read the file's raw values, including entries that the cleaned lists drop:
    // "modules.[3]" gives 42, and "tabs.[3]" exists although only three tabs are accepted. An
    // index is a segment of its own, in brackets, with plain digits: a sign, a space or a leading
    // zero gives nil, as do an index past the end and an empty segment.
    const KeyPathCase cases[] = {
        { "tabs.[0]", Value("MKCfgTabX") },
        { "tabs.[3]", Value("MKCfgTabX") },
        { "tabs.[4]", Value() },
        { "tabs.[01]", Value() },
        { "tabs.[-1]", Value() },
        { "tabs.[+1]", Value() },
        { "tabs.[ 1]", Value() },
        { "tabs.[]", Value() },
        { "tabs[0]", Value() },
        { "", Value() },
        { "tabSelect", Value("MKCfgTabZ") },
        { "tabSelect.[0]", Value() },
        { "internal.list.[1]", Value(2) },
        { "internal..flavor", Value() },
        { "modules.[3]", Value(42) },
        { "nothing.here", Value() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(config.configValueForKeyPath(c.path), c.expected) << c.path;

    // The value at the path is resolved to a class name. The number 42 and the internal dictionary
    // name no class, so both give an empty string.
    EXPECT_EQ(config.validClassOfConfigKeyPath("modules.[4]"), "MKCfgSuffixImpl");
    EXPECT_EQ(config.validClassOfConfigKeyPath("modules.[3]"), "");
    EXPECT_EQ(config.validClassOfConfigKeyPath("internal"), "");
}

TEST_F(JVModuleConfigTest, ClassNamesResolveWithOrWithoutTheImplSuffix)
{
    // No file is needed, since names are looked up among the registered classes; with the default
    // options the missing file does not raise.
    makeBundle(nullptr);
    JVModuleConfig config;
    struct NameCase {
        Value name;
        const char* cls;
    };
    // A name matches as it stands, with Impl added, or with one Impl taken off. MKCfgSuffix
    // becomes MKCfgSuffixImpl and MKCfgPlainImpl becomes MKCfgPlain, but MKCfgAImplImpl only
    // shrinks to MKCfgAImpl, which is not registered.
    const NameCase cases[] = {
        { Value("MKCfgA"), "MKCfgA" },
        { Value("MKCfgSuffix"), "MKCfgSuffixImpl" },
        { Value("MKCfgSuffixImpl"), "MKCfgSuffixImpl" },
        { Value("MKCfgPlainImpl"), "MKCfgPlain" },
        { Value("MKCfgAImplImpl"), "" },
        { Value("Impl"), "" },
        { Value(""), "" },
        { Value(3), "" },
        { Value(), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(config.validClassOfConfigClass(c.name), c.cls) << c.name.toJSON();
}

TEST_F(JVModuleConfigTest, MissingOrUnparsableFileRaisesOnlyWhenAsked)
{
    struct FileCase {
        const char* config;
        bool enableException;
        const char* error;
    };
    // A null config means no file and "" an empty one; both are reported as not found. Valid JSON
    // that is only a string counts as a parsing failure, because the top level has to be a
    // dictionary.
    const FileCase cases[] = {
        { nullptr, true, "config_modules.json not found" },
        { "", true, "config_modules.json not found" },
        { "{\"modules\": [", true, "config_modules.json parsing failed" },
        { "\"just text\"", true, "config_modules.json parsing failed" },
        { nullptr, false, nullptr },
        { "{\"modules\": [", false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config ? c.config : "(no file)");
        makeBundle(c.config, { .enableException = c.enableException });
        if (c.error) {
            try {
                JVModuleConfig config;
                ADD_FAILURE() << "no exception";
            } catch (const JVModuleException& e) {
                EXPECT_EQ(e.name(), "JVModuleConfig_Error");
                // Only the start is compared, because the reason goes on to name the setting that
                // turns the exception off.
                EXPECT_TRUE(e.reason().starts_with(c.error)) << e.reason();
                EXPECT_NE(e.reason().find("JVModuleManager_Enable_Exception = NO"), std::string::npos);
            }
        } else {
            JVModuleConfig config;
            EXPECT_TRUE(config.buildModules().empty());
            EXPECT_TRUE(config.originalData().isNil());
        }
    }
}

TEST_F(JVModuleConfigTest, AppExtensionIgnoresTabsAndRoles)
{
    // The same fixture is refused in an ordinary app for its application entry. In an extension it
    // loads, even with exceptions enabled.
    makeBundleFromFixture("config_app_missing.json", { .enableException = true, .appExtension = true });
    JVModuleConfig config;
    EXPECT_EQ(config.buildModules(), (Strings { "MKCfgA", "MKCfgB" }));
    EXPECT_TRUE(config.moduleOnTabBar().empty());
    EXPECT_EQ(config.applicationModule(), "");
}

TEST_F(JVModuleConfigTest, ReloadReadsAgainAndKeepsFieldsWhenNothingParses)
{
    makeBundle(R"({"modules": ["MKCfgA"], "mixMap": {"MKCfgA": "MKCfgPartner"}})");
    JVModuleConfig config;
    auto bundlePath = *NSBundle::mainBundle()->pathForResource("config_modules", "json");

    // The file is rewritten in place, so the same object reads new content on reload.
    testsupport::writeFile(bundlePath, R"({"modules": ["MKCfgB", "MKCfgA"]})");
    config.reload();
    EXPECT_EQ(config.buildModules(), (Strings { "MKCfgB", "MKCfgA" }));
    // An absent mix map keeps the earlier one.
    EXPECT_EQ(config.mixMapping().at("MKCfgA"), "MKCfgPartner");

    // An empty file does not parse, so the reload leaves the module list as the previous one set
    // it.
    testsupport::writeFile(bundlePath, "");
    config.reload();
    EXPECT_EQ(config.buildModules(), (Strings { "MKCfgB", "MKCfgA" }));
}

} // namespace
