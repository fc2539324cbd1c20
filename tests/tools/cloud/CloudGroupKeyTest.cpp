// A group's key seals its topic: each group draws its own, and a group kept
// by an earlier run with a key anyone could compute from its home's id
// gets a drawn one when the cloud starts again.

#include <gtest/gtest.h>

#include <set>

#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

bool isDrawnKey(const std::string& key)
{
    return key.size() == 16 && key.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

TEST(CloudGroupKeyTest, GroupsDrawTheirOwnKeysAndOldGuessableOnesAreReplaced)
{
    testsupport::TempDir dir;
    LocalCloudOptions options;
    options.databasePath = (dir / "cloud.sqlite").string();
    std::string made, guessable, empty, chosen;
    {
        LocalCloud cloud(options);
        ASSERT_TRUE(cloud.start());
        CloudHomeStore homes(cloud.store());
        std::set<std::string> keys;
        for (int i = 0; i < 3; ++i) {
            auto id = homes.createGroup(Value::dict({ { "name", "Lights" }, { "homeId", 7 } }));
            ASSERT_TRUE(id);
            std::string key = (*homes.group(*id))["localKey"].stringValue();
            EXPECT_TRUE(isDrawnKey(key)) << key;
            keys.insert(key);
            made = *id;
        }
        EXPECT_EQ(keys.size(), 3u) << "one key per group";
        // As an earlier run kept them.
        auto put = [&](const std::string& key) {
            auto id = homes.createGroup(Value::dict({ { "name", "Old" }, { "homeId", 7 } }));
            Value group = *homes.group(*id);
            group.set("localKey", key);
            EXPECT_TRUE(homes.putGroup(group));
            return *id;
        };
        guessable = put("groupkey7");
        empty = put("");
        chosen = put("0123456789abcdef");
    }
    LocalCloud again(options);
    ASSERT_TRUE(again.start());
    CloudHomeStore homes(again.store());
    std::string guessableKey = (*homes.group(guessable))["localKey"].stringValue();
    EXPECT_TRUE(isDrawnKey(guessableKey)) << guessableKey;
    EXPECT_NE(guessableKey, "groupkey7");
    EXPECT_TRUE(isDrawnKey((*homes.group(empty))["localKey"].stringValue()));
    EXPECT_EQ((*homes.group(chosen))["localKey"].stringValue(), "0123456789abcdef") << "a drawn key stays";
    EXPECT_TRUE(isDrawnKey((*homes.group(made))["localKey"].stringValue()));
}
