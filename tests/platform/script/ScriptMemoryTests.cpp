#include <gtest/gtest.h>

#include <memory>

#include <jsc/jsc.h>

#include "platform/foundation/MemoryHolders.h"
#include "platform/script/ScriptEngine.h"

namespace {

MemoryHolders::Held engines()
{
    return MemoryHolders::measure()["script engines"];
}

TEST(ScriptEngineMemory, EachLiveEngineCountsItsHeapAndAClosedOneNothing)
{
    auto before = engines();
    auto engine = std::make_unique<ScriptEngine>();
    auto empty = engines();
    EXPECT_EQ(empty.items, before.items + 1);

    // Ten thousand objects held by the script: the engine's own heap grows.
    ASSERT_FALSE(engine->evaluate("var kept = []; for (var i = 0; i < 10000; ++i) kept.push({ n: i, s: 'x' + i });",
        "memory.js"));
    auto grown = engines();
    EXPECT_GT(grown.bytes, empty.bytes + 10000 * 16) << "the objects' cells at the least";

    engine.reset();
    auto after = engines();
    EXPECT_EQ(after.items, before.items);
    EXPECT_EQ(after.bytes, before.bytes);
}

// The optimising tiers stay off in the app's process; hot code still runs
// right on the others.
TEST(ScriptEngineMemory, TheOptimisingTiersAreOffAndHotCodeStillRunsRight)
{
    auto engine = std::make_unique<ScriptEngine>();
    for (const char* option : { JSC_OPTIONS_USE_DFG, JSC_OPTIONS_USE_FTL }) {
        gboolean on = TRUE;
        EXPECT_TRUE(jsc_options_get_boolean(option, &on)) << option;
        EXPECT_FALSE(on) << option;
    }
    auto failure = engine->evaluate("function f(i) { return i % 7; }"
                                    "var s = 0; for (var i = 0; i < 200000; ++i) s += f(i);"
                                    "if (s !== 599994) throw new Error('sum ' + s);",
        "hot.js");
    EXPECT_FALSE(failure) << failure->message;
}

} // namespace
