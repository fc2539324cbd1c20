// Debug gating: off in this system whatever the switches say; with the
// modes of a developer build, a block runs only when every switch of its
// key expression is on.
#include <gtest/gtest.h>

#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/TestSupport.h"

namespace {

// Gives each test its own user defaults under a temporary data root, since the switches are read
// from there, and puts the shared debug modes back afterwards.
class DebugExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir.path() / "root").string());
        // Comes after the root has moved, so that the defaults made next belong to the temporary
        // directory.
        NSUserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override
    {
        // The modes live in a shared object. They are set back to what the system itself reports,
        // or a developer build switched on by one test would carry over into the next.
        JVDebugUtil::sharedInstance().setModesForTesting(JVDebugUtil::fetchDebugMode(), JVDebugUtil::isSimulator());
        NSUserDefaults::resetStandardUserDefaults();
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
    }
    // "first", "else" or "none": which block a gated call ran.
    static std::string ran(const std::string& key)
    {
        // Stays "none" when neither block runs, which keeps that case apart from the other block
        // running.
        std::string which = "none";
        JVDebugExecute::debugSettingKey(key, [&] { which = "first"; }, [&] { which = "else"; });
        return which;
    }
    testsupport::TempDir dir;
    std::string previousRoot;
};

} // namespace

TEST_F(DebugExecuteTest, ThisSystemHasNoDebugModeSoOnlyTheOtherBlocksRun)
{
    EXPECT_FALSE(JVDebugUtil::fetchDebugMode());
    EXPECT_FALSE(JVDebugUtil::sharedInstance().debugMode());
    EXPECT_FALSE(JVDebugUtil::sharedInstance().buildSettingDebug());
    // The switch is on, so only the absent debug mode can be what sends the call to the other
    // block.
    NSUserDefaults::standardUserDefaults()->setObject(Value(1), "DEBUG_HYBRID_OPEN");
    EXPECT_EQ(ran("DEBUG_HYBRID_OPEN"), "else");
    EXPECT_EQ(ran(""), "else");
    bool only = false;
    // With no other block given, a closed gate simply runs nothing.
    JVDebugExecute::debugExecut([&] { only = true; });
    EXPECT_FALSE(only);
}

TEST_F(DebugExecuteTest, InADeveloperBuildEverySwitchOfTheKeyMustBeOn)
{
    JVDebugUtil::sharedInstance().setModesForTesting(true, false);
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(Value(1), "DEBUG_OPEN_SOCIAL_LOGIN");
    // Switches may be stored as numbers or as text; both kinds appear here, on and off.
    defaults->setObject(Value("YES"), "DEBUG_OPEN_QQ_LOGIN");
    defaults->setObject(Value(0), "DEBUG_OPEN_WX_LOGIN");
    defaults->setObject(Value("no"), "DEBUG_OPEN_FB_LOGIN");
    struct Case {
        std::string key, block;
    };
    // A hyphen separates the names and spaces around them do not count. An empty key names no
    // switch, so the mode alone decides, while a name never written counts as off.
    for (const auto& c : std::vector<Case> {
             { "", "first" },
             { "DEBUG_OPEN_SOCIAL_LOGIN", "first" },
             { "DEBUG_OPEN_SOCIAL_LOGIN - DEBUG_OPEN_QQ_LOGIN", "first" },
             { "  DEBUG_OPEN_QQ_LOGIN-DEBUG_OPEN_SOCIAL_LOGIN ", "first" },
             { "DEBUG_OPEN_SOCIAL_LOGIN - DEBUG_OPEN_WX_LOGIN", "else" }, // 0 is off
             { "DEBUG_OPEN_SOCIAL_LOGIN - DEBUG_OPEN_FB_LOGIN", "else" }, // "no" is off
             { "DEBUG_OPEN_SOCIAL_LOGIN - DEBUG_NEVER_WRITTEN", "else" },
         })
        EXPECT_EQ(ran(c.key), c.block) << c.key;

    bool simulated = false, otherwise = false;
    // The debug mode is on and the empty key asks for no switch, so only the simulator mode, set
    // to false above, can close this gate.
    JVDebugExecute::simulatorSettingKey("", [&] { simulated = true; }, [&] { otherwise = true; });
    EXPECT_FALSE(simulated) << "the simulator mode is its own";
    EXPECT_TRUE(otherwise);
}
