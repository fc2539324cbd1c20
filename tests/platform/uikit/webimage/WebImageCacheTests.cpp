/*
 * Checks the two picture caches, one in memory limited by pixel cost and one on disk limited by
 * file size. Both drop what was used longest ago once a new entry passes the limit, and reading an
 * entry counts as a use. The disk cache names its files by a hash of the key and can ask for its
 * folder anew at each use.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/JVWebImageDiskCache.h"
#include "platform/uikit/webimage/JVWebImageMemoryCache.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

// A picture of `side` × `side` pixels costs side² × 4 bytes.
UIImagePtr square(int side)
{
    return UIImage::imageWithColor(UIColor::colorWithHex(0x336699), { double(side), double(side) });
}

TEST(WebImageMemoryCacheTest, KeepsTheRecentlyUsedWithinTheCost)
{
    // Room for two 10×10 pictures (400 bytes each) but not three.
    JVWebImageMemoryCache cache(1000);
    cache.setImage("a", square(10));
    cache.setImage("b", square(10));
    ASSERT_TRUE(cache.image("a")); // a is now the most recent
    // The third picture brings the cost to 1200, over 1000. b has gone unused the longest, as a
    // was read just before, so dropping b leaves 800.
    cache.setImage("c", square(10));
    EXPECT_TRUE(cache.image("a"));
    EXPECT_FALSE(cache.image("b"));
    EXPECT_TRUE(cache.image("c"));
    EXPECT_EQ(cache.totalCost(), 800u);

    struct Case {
        const char* name;
        int side;
        bool kept;
    };
    const Case cases[] = {
        { "replaces an entry of the same key", 5, true },
        { "larger than the whole limit", 16, false },
    };
    // The cases share one cache and run in order. The 5×5 picture takes 100 bytes in place of the
    // old 400; the 16×16 one needs 1024, more than the limit, so it is not stored and the smaller
    // a is gone too, while c stays.
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        cache.setImage("a", square(tc.side));
        EXPECT_EQ(bool(cache.image("a")), tc.kept);
        EXPECT_LE(cache.totalCost(), cache.costLimit());
    }
    EXPECT_TRUE(cache.image("c"));
    cache.removeAll();
    EXPECT_EQ(cache.totalCost(), 0u);
    EXPECT_FALSE(cache.image("c"));
}

TEST(WebImageDiskCacheTest, NamesFilesByHashAndTrimsTheLeastRecentlyUsed)
{
    TempDir dir;
    JVWebImageDiskCache cache(dir.path() / "cache", 1000);
    struct Name {
        const char* url;
    };
    const Name urls[] = { { "https://a.example/x.png" }, { "https://a.example/../../etc/passwd" }, { "" } };
    // Slashes and dots in a key must not reach the path, or an entry could land outside the cache
    // folder.
    for (const auto& tc : urls) {
        SCOPED_TRACE(tc.url);
        auto name = JVWebImageDiskCache::fileNameForKey(tc.url);
        EXPECT_EQ(name.size(), 64u);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(cache.pathForKey(tc.url).parent_path(), dir.path() / "cache");
    }
    EXPECT_NE(JVWebImageDiskCache::fileNameForKey("a"), JVWebImageDiskCache::fileNameForKey("b"));

    const Bytes block(300, 0x5A);
    ASSERT_TRUE(cache.setData("one", block));
    ASSERT_TRUE(cache.setData("two", block));
    ASSERT_TRUE(cache.setData("three", block));
    // Uses written by hand, so the order does not hang on the file system's clock.
    auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(cache.pathForKey("one"), now - std::chrono::hours(3));
    std::filesystem::last_write_time(cache.pathForKey("two"), now - std::chrono::hours(2));
    std::filesystem::last_write_time(cache.pathForKey("three"), now - std::chrono::hours(1));
    // The ages must be set before this read, because the read itself renews the file's time.
    ASSERT_TRUE(cache.data("one")); // read: now the most recent
    // 1200 bytes pass the limit: the oldest go until three quarters (750) are left.
    ASSERT_TRUE(cache.setData("four", block));
    EXPECT_TRUE(cache.data("one"));
    EXPECT_FALSE(cache.data("two"));
    EXPECT_FALSE(cache.data("three"));
    EXPECT_EQ(cache.data("four"), block);
    // Dropping two leaves 900, still above 750, and dropping three leaves 600, so one and four
    // remain.
    EXPECT_EQ(cache.totalSize(), 600u);

    // Files that are not the cache's own are neither counted nor removed.
    writeFile(dir.path() / "cache" / "notes.txt", "keep");
    cache.removeAll();
    EXPECT_EQ(cache.totalSize(), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "cache" / "notes.txt"));
}

TEST(WebImageDiskCacheTest, AFolderAskedAtEveryUseFollowsItsAnswer)
{
    TempDir dir;
    std::filesystem::path root = dir.path() / "first";
    // The lambda holds root by reference, so assigning root later moves the cache without building
    // a new one.
    JVWebImageDiskCache cache([&root] { return root / "images"; }, 1000);
    const Bytes bytes(10, 0x42);
    ASSERT_TRUE(cache.setData("a", bytes));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "first" / "images" / JVWebImageDiskCache::fileNameForKey("a")));
    root = dir.path() / "second";
    // Entries do not move along: a was written under the first folder and is unknown in the second
    // until it is stored there.
    EXPECT_FALSE(cache.data("a"));
    ASSERT_TRUE(cache.setData("a", bytes));
    EXPECT_EQ(cache.folder(), dir.path() / "second" / "images");
    EXPECT_EQ(cache.data("a"), bytes);
}

} // namespace
