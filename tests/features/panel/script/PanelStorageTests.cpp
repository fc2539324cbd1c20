// The scripts' own storage: what a panel keeps outlives its bridge, keys
// and values are strings, every call answers once, and clearing the panel
// cache empties it.
#include "tests/features/panel/script/PanelModuleFixture.h"

#include <filesystem>

#include "features/panel/screens/JVPanelProtocolImpl.h"
#include "platform/script/ScriptAsyncStorage.h"

namespace {

// Drives the storage module from panel script and compares the answers as whole JSON values. ask()
// empties the script's log, makes one call and reads the log back, so a test has to open a panel
// first; the rec(tag) callbacks leave their tag and arguments there. The store is reached through
// static calls and would carry over between tests, so it is cleared both before and after each
// one.
class PanelStorageTest : public PanelModuleFixture {
protected:
    void SetUp() override
    {
        PanelModuleFixture::SetUp();
        ScriptAsyncStorage::clearAllData();
    }
    void TearDown() override
    {
        ScriptAsyncStorage::clearAllData();
        PanelModuleFixture::TearDown();
    }
    // One call's answers, as the script received them.
    Value ask(const std::string& call)
    {
        // The log is read right after the call with no explicit wait, and a second answer to the
        // same call would show up as an extra entry.
        run("log = []; NativeModules.AsyncLocalStorage." + call);
        return probe("log");
    }
};

TEST_F(PanelStorageTest, WhatAPanelStoresOutlivesItsBridgeUntilThePanelCacheIsCleared)
{
    open("lamp1");
    EXPECT_EQ(ask("multiSet([['scene', 'night'], ['level', '40']], rec('set'))"), *Value::fromJSON(R"([["set", null]])"));
    EXPECT_EQ(ask("multiGet(['scene', 'missing'], rec('get'))"),
        *Value::fromJSON(R"([["get", null, [["scene", "night"], ["missing", null]]]])"));
    EXPECT_EQ(ask("multiRemove(['level'], rec('rm'))"), *Value::fromJSON(R"([["rm", null]])"));
    ASSERT_TRUE(std::filesystem::exists(ScriptAsyncStorage::storagePath()));

    // Another panel on a new bridge reads what the first kept.
    PanelModuleFixture::TearDown();
    // The base versions are named on purpose: this class's own overrides call clearAllData(),
    // which would wipe 'scene' before lamp2 could read it.
    PanelModuleFixture::SetUp();
    open("lamp2");
    EXPECT_EQ(ask("getAllKeys(rec('keys'))"), *Value::fromJSON(R"([["keys", null, ["scene"]]])"));

    JVPanelProtocolImpl().cleanPanelCache();
    EXPECT_EQ(ask("getAllKeys(rec('keys'))"), *Value::fromJSON(R"([["keys", null, []]])"));
    EXPECT_EQ(ask("multiGet(['scene'], rec('get'))"), *Value::fromJSON(R"([["get", null, [["scene", null]]]])"));
}

TEST_F(PanelStorageTest, WhatIsNotAStringIsRefusedAndNothingIsStored)
{
    open("lamp1");
    struct Case {
        const char* call;
        const char* tag;
    };
    const Case cases[] = {
        { "multiSet([['n', 5]], rec('x'))", "x" },
        { "multiSet([['lonely']], rec('x'))", "x" },
        { "multiSet('k', rec('x'))", "x" },
        { "multiGet([7], rec('x'))", "x" },
        { "multiRemove('k', rec('x'))", "x" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Value answers = ask(c.call);
        // The shape is checked from the outside in, for example [["x", [{message: ...}]]], so the
        // indexing further down has something to index.
        ASSERT_EQ(answers.count(), 1u) << "one answer";
        ASSERT_TRUE(answers[0][1].isArray()) << answers.toJSON();
        EXPECT_FALSE(answers[0][1][0]["message"].stringValue().empty());
    }
    // The cases share one store with no clearing between them, so an empty list here covers them
    // all: neither 'n' nor 'lonely' was kept.
    EXPECT_EQ(ask("getAllKeys(rec('keys'))"), *Value::fromJSON(R"([["keys", null, []]])"));
    EXPECT_EQ(ask("clear(rec('clear'))"), *Value::fromJSON(R"([["clear", null]])"));
}

} // namespace
