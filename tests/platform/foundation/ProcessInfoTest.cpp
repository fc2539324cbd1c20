/*
 * Checks how ProcessInfo settles the data root and the bundle directory, from a command-line
 * option first, then the environment, then a fallback, and what it reports about the running
 * process. The tests build their own ProcessInfo objects and give them arguments by hand, so the
 * shared one is not touched. Variables are set through ScopedEnv objects, whose scope decides
 * which source a lookup finds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <unistd.h>

#include "platform/foundation/ProcessInfo.h"
#include "tests/support/ScopedEnv.h"

namespace {

using testsupport::ScopedEnv;

} // namespace

TEST(ProcessInfoTest, DataRootComesFromOptionThenEnvironmentThenDefaults)
{
    ScopedEnv home("HOME", "/home/tester");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<std::string> jvDataRoot;
        std::optional<std::string> xdg;
        std::string expected;
    };
    // The first row gives all three sources different values, so only their order can explain the
    // result. JV_DATA_ROOT is taken as it stands, while the XDG and home folders get
    // "/kalvorsmart" added; a trailing slash is dropped, so "/opt/eq/" becomes "/opt/eq".
    const Case cases[] = {
        { "option", { "app", "--data-root", "/opt/data" }, "/env/root", "/xdg", "/opt/data" },
        { "option with equals", { "app", "--data-root=/opt/eq/" }, std::nullopt, std::nullopt, "/opt/eq" },
        { "last option wins", { "app", "--data-root", "/a", "--data-root", "/b" }, std::nullopt, std::nullopt, "/b" },
        { "environment", { "app" }, "/env/root", "/xdg", "/env/root" },
        { "xdg", { "app" }, std::nullopt, "/xdg", "/xdg/kalvorsmart" },
        { "relative xdg is ignored", { "app" }, std::nullopt, "rel", "/home/tester/.local/share/kalvorsmart" },
        { "home", { "app" }, std::nullopt, std::nullopt, "/home/tester/.local/share/kalvorsmart" },
        { "option without value", { "app", "--data-root" }, "/env/root", std::nullopt, "/env/root" },
        // After "--" come files, whatever their names.
        { "a file named like the option", { "app", "--data-root", "/a", "--", "--data-root=/planted" }, std::nullopt,
            std::nullopt, "/a" },
    };
    for (const auto& c : cases) {
        // A nullopt has to mean an unset variable: one inherited from the shell would hide the
        // fallbacks that the later rows expect.
        ScopedEnv root("JV_DATA_ROOT", c.jvDataRoot);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ProcessInfo info;
        info.setArguments(c.args);
        EXPECT_EQ(info.dataRoot(), c.expected) << c.name;
    }
    ProcessInfo overridden;
    overridden.setArguments(std::vector<std::string> { "app", "--data-root", "/opt/data" });
    overridden.setDataRoot("/test/root");
    EXPECT_EQ(overridden.dataRoot(), "/test/root");
    // An empty root withdraws the override, and the option given before it counts again.
    overridden.setDataRoot({});
    EXPECT_EQ(overridden.dataRoot(), "/opt/data");
}

TEST(ProcessInfoTest, BundleDirectoryComesFromOptionThenEnvironmentThenExecutable)
{
    ProcessInfo info;
    {
        ScopedEnv env("JV_BUNDLE_DIR", "/env/bundle");
        const char* argv[] = { "app", "--bundle", "/opt/bundle", nullptr };
        info.setArguments(3, argv);
        EXPECT_EQ(info.bundleDirectory(), "/opt/bundle");
        // New arguments replace the old ones, so "--bundle" is gone and the environment decides.
        info.setArguments(std::vector<std::string> { "app" });
        EXPECT_EQ(info.bundleDirectory(), "/env/bundle");
    }
    ScopedEnv env("JV_BUNDLE_DIR", std::nullopt);
    // No arguments were set since the last lookup, yet the answer changes: the environment is read
    // at the time of the call.
    EXPECT_EQ(info.bundleDirectory(), ProcessInfo::executableDirectory());
    EXPECT_FALSE(info.bundleDirectory().empty());
}

TEST(ProcessInfoTest, ReportsTheProcess)
{
    ProcessInfo info;
    info.setArguments(std::vector<std::string> { "/usr/bin/kalvorsmart", "--x" });
    EXPECT_EQ(info.processName(), "kalvorsmart");
    EXPECT_EQ(info.arguments().size(), 2u);
    EXPECT_EQ(info.processIdentifier(), int(getpid()));
    // Only the first "=" parts the name from the value; the others belong to the value.
    ScopedEnv env("JV_PROCESSINFO_TEST", "value=with=equals");
    EXPECT_EQ(info.environment().at("JV_PROCESSINFO_TEST"), "value=with=equals");
    EXPECT_EQ(ProcessInfo::environmentValue("JV_PROCESSINFO_TEST"), "value=with=equals");
    EXPECT_FALSE(ProcessInfo::environmentValue("JV_PROCESSINFO_TEST_UNSET"));
    EXPECT_FALSE(ProcessInfo::machine().empty());
    EXPECT_GE(ProcessInfo::activeProcessorCount(), 1u);
}
