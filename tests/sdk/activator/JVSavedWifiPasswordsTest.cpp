// Saved Wi-Fi passwords: sealed under this installation's key, bound to
// their network, and the two writers' rules.

#include <gtest/gtest.h>

#include "foundation/kv/JVSLKVOperator.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "tests/support/TestSupport.h"

class SavedWifiPasswords : public ::testing::Test {
protected:
    void SetUp() override
    {
        JVSLKVOperator::createKVInstance();
        JVSLKVOperator::removeValueForKey(JVSavedWifiPasswords::kStoreKey);
        JVSavedWifiPasswords::setKeyDirectory((keys / "keys").string());
    }
    void TearDown() override
    {
        JVSLKVOperator::removeValueForKey(JVSavedWifiPasswords::kStoreKey);
        JVSavedWifiPasswords::setKeyDirectory({});
    }
    static Value stored()
    {
        return JVSLKVOperator::objectValueForKey_objectClass(JVSavedWifiPasswords::kStoreKey, "NSDictionary");
    }
    testsupport::TempDir keys;
};

TEST_F(SavedWifiPasswords, TheTwoWritersKeepTheirRules)
{
    struct Step {
        const char* name;
        bool afterRun;
        std::string ssid;
        std::string password;
        bool written;
        std::optional<std::string> thenReads;
    } steps[] = {
        { "a flow saves", true, "Home", "first-pw", true, "first-pw" },
        { "a flow saves an empty password", true, "Cafe", "", true, "" },
        { "a flow never saves without a network", true, "", "pw", false, std::nullopt },
        { "a flow saves even the same password", true, "Home", "first-pw", true, "first-pw" },
        { "the nearby page skips the same password", false, "Home", "first-pw", false, "first-pw" },
        { "the nearby page saves a new one", false, "Home", "second-pw", true, "second-pw" },
        { "the nearby page skips an empty password", false, "Home", "", false, "second-pw" },
        { "the nearby page skips an empty network", false, "", "pw", false, std::nullopt },
    };
    for (const auto& s : steps) {
        bool written = s.afterRun ? JVSavedWifiPasswords::saveAfterRun(s.ssid, s.password)
                                  : JVSavedWifiPasswords::saveIfChanged(s.ssid, s.password);
        EXPECT_EQ(written, s.written) << s.name;
        EXPECT_EQ(JVSavedWifiPasswords::passwordFor(s.ssid), s.thenReads) << s.name;
    }
    EXPECT_EQ(JVSavedWifiPasswords::passwordFor("Cafe"), "");
}

TEST_F(SavedWifiPasswords, EntriesAreSealedAndBoundToTheirNetwork)
{
    ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun("Home", "hunter2-long-password"));
    ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun("Office", "office-pw"));
    Value dictionary = stored();
    std::string entry = dictionary["Home"].stringValue();
    EXPECT_TRUE(entry.starts_with("jvs1:"));
    EXPECT_EQ(entry.find("hunter2"), std::string::npos);

    struct Case {
        const char* name;
        Value entry;
    } cases[] = {
        { "another network's entry moved here", dictionary["Office"] },
        { "a flipped byte", Value(entry.substr(0, entry.size() - 2) + (entry.back() == '0' ? "11" : "00")) },
        // What the old fixed-key cipher wrote: hex without our mark.
        { "an older build's cipher text", Value(std::string("5d1e0a3c2b4f6a7d8e9f0a1b2c3d4e5f")) },
        { "not a text", Value(42) },
    };
    for (const auto& c : cases) {
        Value changed = dictionary;
        changed.set("Home", c.entry);
        ASSERT_TRUE(JVSLKVOperator::setObjectValue(changed, JVSavedWifiPasswords::kStoreKey));
        EXPECT_EQ(JVSavedWifiPasswords::passwordFor("Home"), std::nullopt) << c.name;
    }
    // Another installation (another key) reads nothing of ours.
    ASSERT_TRUE(JVSLKVOperator::setObjectValue(dictionary, JVSavedWifiPasswords::kStoreKey));
    EXPECT_EQ(JVSavedWifiPasswords::passwordFor("Home"), "hunter2-long-password");
    testsupport::TempDir other;
    JVSavedWifiPasswords::setKeyDirectory((other / "keys").string());
    EXPECT_EQ(JVSavedWifiPasswords::passwordFor("Home"), std::nullopt);
}
