#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

// Mappings of this process that are writable and executable at once: the
// engine's compiled code pool is one.
std::vector<std::string> writableCodeMappings()
{
    std::vector<std::string> found;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions;
        fields >> range >> permissions;
        if (permissions.size() >= 3 && permissions[1] == 'w' && permissions[2] == 'x')
            found.push_back(line);
    }
    return found;
}

// No tier compiles in the app's process: hot code runs right in the
// interpreter, and the engine keeps no pool of compiled code.
TEST(ScriptEngineMemory, NoTierCompilesAndHotCodeStillRunsRight)
{
    auto engine = std::make_unique<ScriptEngine>();
    for (const char* option : { JSC_OPTIONS_USE_JIT, JSC_OPTIONS_USE_DFG, JSC_OPTIONS_USE_FTL }) {
        gboolean on = TRUE;
        EXPECT_TRUE(jsc_options_get_boolean(option, &on)) << option;
        EXPECT_FALSE(on) << option;
    }
    auto failure = engine->evaluate("function f(i) { return i % 7; }"
                                    "var s = 0; for (var i = 0; i < 200000; ++i) s += f(i);"
                                    "if (s !== 599994) throw new Error('sum ' + s);"
                                    "if (!/^(a|b)+c$/.test('abab'.repeat(1000) + 'c')) throw new Error('pattern');",
        "hot.js");
    EXPECT_FALSE(failure) << failure->message;
    auto mappings = writableCodeMappings();
    EXPECT_TRUE(mappings.empty()) << mappings.size() << " writable code mappings, the first: " << mappings.front();
}

} // namespace
