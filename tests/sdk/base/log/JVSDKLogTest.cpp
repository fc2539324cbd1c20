/*
 * Checks that one JVSDKLog call becomes at most one posted entry, by capturing the lines while the
 * capture object is in scope.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/log/JVSDKLog.h"
#include "tests/support/LogLinesCapture.h"

namespace {

TEST(JVSDKLogTest, PostsOneLineWithItsFields)
{
    testsupport::LogLinesCapture lines;
    JVSDKLog(2, "JarvoSmartBaseKit", "file.cpp", "fn", 42, "connect %s:%d", "host", 8883);
    auto seen = lines.entries();
    ASSERT_EQ(seen.size(), 1u);
    // The whole dictionary is compared, so an added or missing field fails as well as a wrong
    // value.
    EXPECT_EQ(seen[0], Value::dict({ { "level", 2 }, { "module", "JarvoSmartBaseKit" }, { "file", "file.cpp" },
                                   { "func", "fn" }, { "line", 42 }, { "isSDK", true }, { "message", "connect host:8883" } }));
}

TEST(JVSDKLogTest, NullFormatPostsNothingAndNullModuleIsEmpty)
{
    testsupport::LogLinesCapture lines;
    JVSDKLog(1, "m", "f", "g", 1, nullptr);
    EXPECT_TRUE(lines.entries().empty());
    // A null module, unlike a null format, still posts its line.
    JVSDKLog(3, nullptr, "f", "g", 1, "%s", "x");
    auto seen = lines.entries();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["module"].stringValue(), "");
    EXPECT_EQ(seen[0]["level"].intValue(), 3);
}

} // namespace
