// plugin.kv keeps a bounded store per page host: a key past the count
// drops the host's least recently written one, and an entry older than
// the age bound on the platform clock reads as null and leaves the store.

#include <gtest/gtest.h>

#include "features/panel/web/plugins/JVHybridKVPlugin.h"
#include "tests/features/panel/web/PluginCalls.h"
#include "tests/features/panel/web/WebPageFixture.h"

namespace {

class KVPluginBoundsTest : public webtest::WebPageTest {
protected:
    webtest::PluginCalls calls;
    JVHybridKVPlugin kv;

    // The store outlives a test: each starts and ends with none of this host's entries.
    void SetUp() override
    {
        WebPageTest::SetUp();
        forgetHost();
    }

    void TearDown() override
    {
        forgetHost();
        WebPageTest::TearDown();
    }

    static void forgetHost()
    {
        const std::string index = "hybrid_kv_index_uid-web_";
        auto entries = Value::fromJSON(JVSLKVOperator::stringValueForKey(index).stringValue()).value_or(Value());
        for (const auto& [key, at] : entries.dictionaryValue())
            JVSLKVOperator::removeValueForKey("hybrid_kv_uid-web_" + key);
        JVSLKVOperator::removeValueForKey(index);
    }

    void set(const std::string& key, const std::string& value)
    {
        EXPECT_EQ(calls.once(kv, "set", Value::dict({ { "k", key }, { "v", value } })).toJSON(), R"({"success":true})") << key;
    }

    Value get(const std::string& key) { return calls.once(kv, "get", Value(key))["data"]; }

    static std::string stored(const std::string& key)
    {
        return JVSLKVOperator::stringValueForKey("hybrid_kv_uid-web_" + key).stringValue();
    }
};

TEST_F(KVPluginBoundsTest, AKeyPastTheCountDropsTheLeastRecentlyWritten)
{
    const std::size_t bound = JVHybridKVPlugin::kMaxEntriesPerHost;
    for (std::size_t i = 0; i < bound; ++i) {
        set("k" + std::to_string(i), "v");
        clock->advance(1);
    }
    set("k0", "again");   // rewritten: now the most recent, and no new entry
    clock->advance(1);
    EXPECT_EQ(get("k1").stringValue(), "v") << "nothing dropped while at the bound";

    set("new", "n");
    struct Case {
        const char* key;
        Value value;
    };
    const Case cases[] = {
        { "k1", Value::null() },   // the least recently written
        { "k2", Value("v") },
        { "k0", Value("again") },
        { "new", Value("n") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(c.key), c.value) << c.key;
    EXPECT_EQ(stored("k1"), "") << "gone from the store, not only hidden";
}

TEST_F(KVPluginBoundsTest, AnEntryOlderThanTheAgeBoundReadsAsNullAndLeavesTheStore)
{
    set("old", "1");
    clock->advance(JVHybridKVPlugin::kMaxAge - 10);
    set("young", "2");
    EXPECT_EQ(get("old").stringValue(), "1");
    clock->advance(10);
    EXPECT_EQ(get("old"), Value::null());
    EXPECT_EQ(stored("old"), "");
    EXPECT_EQ(get("young").stringValue(), "2");

    set("old", "3");   // written again: a fresh entry
    EXPECT_EQ(get("old").stringValue(), "3");
    EXPECT_EQ(calls.once(kv, "remove", Value("old")).toJSON(), R"({"success":true})");
    EXPECT_EQ(get("old"), Value::null());
}

} // namespace
