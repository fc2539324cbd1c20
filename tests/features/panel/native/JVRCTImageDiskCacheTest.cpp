#include <gtest/gtest.h>

#include <filesystem>

#include "features/panel/native/JVRCTImageDiskCache.h"
#include "features/panel/native/JarvoRNApi.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudSplashCalls.h"
#include "tools/cloud/CloudStore.h"

namespace fs = std::filesystem;

namespace {

class ImageCacheTest : public ApiCloudFixture {
protected:
    std::shared_ptr<JVRCTImageDiskCache> makeCache(JVRCTImageDiskCache::Limits limits = {})
    {
        return std::make_shared<JVRCTImageDiskCache>((temp / "Caches" / "JVRCTImageCache").string(), limits);
    }

    struct Loaded {
        int calls { 0 };
        Bytes data;
        std::optional<NSError> error;
    };
    Loaded load(const std::shared_ptr<JVRCTImageDiskCache>& cache, const std::string& url)
    {
        auto loaded = std::make_shared<Loaded>();
        cache->loadImageWithURL(url, [loaded](const Bytes& data, const std::optional<NSError>& error) {
            loaded->calls++;
            loaded->data = data;
            loaded->error = error;
        });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return loaded->calls > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        return *loaded;
    }

    testsupport::TempDir temp;
    Bytes png = CloudSplashCalls::demoImage(8, 8);
};

TEST_F(ImageCacheTest, KeepsOnlyAnswersThatDecodeUnderTheURLsDigest)
{
    struct Case {
        const char* what;
        Bytes data;
        bool kept;
    };
    const std::vector<Case> cases {
        { "a PNG", png, true },
        { "an HTML error page", bytesFromString("<html>502</html>"), false },
        { "nothing", Bytes {}, false },
    };
    auto cache = makeCache();
    int n = 0;
    for (const auto& c : cases) {
        std::string url = "https://img.example/" + std::to_string(n++) + ".png";
        cache->jv_setImageDataToDiskCache(c.data, url);
        EXPECT_EQ(cache->jv_diskCachedImageDataWithURL(url).has_value(), c.kept) << c.what;
        EXPECT_EQ(fs::exists(fs::path(cache->folder()) / jv_sha1String(std::string_view(url))), c.kept) << c.what;
    }
    // URLs that differ only in their query are two entries.
    cache->jv_setImageDataToDiskCache(png, "https://img.example/a.png?v=1");
    EXPECT_FALSE(cache->jv_diskCachedImageDataWithURL("https://img.example/a.png?v=2"));
    EXPECT_EQ(JVRCTImageDiskCache::fileNameForURL("https://img.example/a.png").size(), 40u);
}

TEST_F(ImageCacheTest, EntriesExpire)
{
    auto cache = makeCache(JVRCTImageDiskCache::Limits { 1 << 20, 3600 });
    cache->jv_setImageDataToDiskCache(png, "https://img.example/x.png");
    clock->advance(3599);
    EXPECT_TRUE(cache->jv_diskCachedImageDataWithURL("https://img.example/x.png"));
    clock->advance(2);
    EXPECT_FALSE(cache->jv_diskCachedImageDataWithURL("https://img.example/x.png"));
    EXPECT_EQ(cache->storedBytes(), 0u);
}

TEST_F(ImageCacheTest, TheCacheStaysUnderItsSizeDroppingTheOldestFirst)
{
    auto cache = makeCache(JVRCTImageDiskCache::Limits { png.size() * 3, 3600 });
    for (int i = 0; i < 5; ++i) {
        cache->jv_setImageDataToDiskCache(png, "https://img.example/" + std::to_string(i));
        clock->advance(1);
    }
    EXPECT_LE(cache->storedBytes(), png.size() * 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cache->jv_diskCachedImageDataWithURL("https://img.example/" + std::to_string(i)).has_value(), i >= 2) << i;
}

TEST_F(ImageCacheTest, APlainFileInTheFoldersPlaceIsReplaced)
{
    auto cache = makeCache();
    testsupport::writeFile(cache->folder(), "not a folder");
    cache->jv_setImageDataToDiskCache(png, "https://img.example/p.png");
    EXPECT_TRUE(fs::is_directory(cache->folder()));
    EXPECT_TRUE(cache->jv_diskCachedImageDataWithURL("https://img.example/p.png"));
    cache->clear();
    EXPECT_FALSE(fs::exists(cache->folder()));
}

TEST_F(ImageCacheTest, NetworkLoadsStoreGoodAnswersAndAreServedFromDiskAfterwards)
{
    ASSERT_TRUE(cloud->store().putObject("img/lamp.png", png, "image/png", cloud->now()));
    ASSERT_TRUE(cloud->store().putObject("img/page.png", bytesFromString("<html/>"), "image/png", cloud->now()));
    auto cache = makeCache();
    const std::string good = cloud->url("/storage/img/lamp.png");

    auto first = load(cache, good);
    EXPECT_FALSE(first.error);
    EXPECT_EQ(first.data, png);
    auto second = load(cache, good);
    EXPECT_EQ(second.data, png);
    EXPECT_EQ(cloud->receivedCount("/storage/img/lamp.png"), 1u);

    auto missing = load(cache, cloud->url("/storage/img/none.png"));
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->code(), 404);
    EXPECT_FALSE(cache->jv_diskCachedImageDataWithURL(cloud->url("/storage/img/none.png")));

    // Delivered, but not kept: the next load asks again.
    const std::string page = cloud->url("/storage/img/page.png");
    EXPECT_FALSE(load(cache, page).error);
    EXPECT_FALSE(load(cache, page).error);
    EXPECT_EQ(cloud->receivedCount("/storage/img/page.png"), 2u);
}

TEST(JarvoRNApiTest, TheNativeInterfaceVersion)
{
    EXPECT_EQ(JarvoRNApi::version(), "5.23");
}

} // namespace
