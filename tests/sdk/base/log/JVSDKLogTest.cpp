#include <gtest/gtest.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/log/JVSDKLog.h"

namespace {

struct Lines {
    Lines()
    {
        NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartLogNotification,
            [this](const NSNotification& n) { seen.push_back(n.userInfo); });
    }
    std::shared_ptr<int> owner { std::make_shared<int>(0) };
    std::vector<Value> seen;
};

TEST(JVSDKLogTest, PostsOneLineWithItsFields)
{
    Lines lines;
    JVSDKLog(2, "JarvoSmartBaseKit", "file.cpp", "fn", 42, "connect %s:%d", "host", 8883);
    ASSERT_EQ(lines.seen.size(), 1u);
    EXPECT_EQ(lines.seen[0], Value::dict({ { "level", 2 }, { "module", "JarvoSmartBaseKit" }, { "file", "file.cpp" },
                                   { "func", "fn" }, { "line", 42 }, { "isSDK", true }, { "message", "connect host:8883" } }));
}

TEST(JVSDKLogTest, NullFormatPostsNothingAndNullModuleIsEmpty)
{
    Lines lines;
    JVSDKLog(1, "m", "f", "g", 1, nullptr);
    EXPECT_TRUE(lines.seen.empty());
    JVSDKLog(3, nullptr, "f", "g", 1, "%s", "x");
    ASSERT_EQ(lines.seen.size(), 1u);
    EXPECT_EQ(lines.seen[0]["module"].stringValue(), "");
    EXPECT_EQ(lines.seen[0]["level"].intValue(), 3);
}

} // namespace
