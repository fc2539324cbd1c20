/*
 * Checks a disk cache for network pictures at two levels: directly through its store, read and
 * load calls, and through the script "Image" element that uses the shared cache. Pictures are
 * served by the local cloud, whose request counts show whether a load came from disk or from the
 * network. Entries are files named by the URL's digest, kept only if their bytes decode as a
 * picture, and limited by age and total size. Time comes from the fixture's clock, so expiry and
 * eviction need no real waiting. The element tests build on the cache fixture and also check which
 * of several sources is shown.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "features/panel/native/JVRCTImageDiskCache.h"
#include "features/panel/native/JVRCTNetworkImageView.h"
#include "features/panel/native/JarvoRNApi.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "platform/script/ScriptViewManager.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudSplashCalls.h"
#include "tools/cloud/CloudStore.h"

namespace fs = std::filesystem;

namespace {

class ImageCacheTest : public ApiCloudFixture {
protected:
    // Each cache gets the same folder inside this test's temporary directory, which does not exist
    // until something is stored.
    std::shared_ptr<JVRCTImageDiskCache> makeCache(JVRCTImageDiskCache::Limits limits = {})
    {
        return std::make_shared<JVRCTImageDiskCache>((temp / "Caches" / "JVRCTImageCache").string(), limits);
    }

    struct Loaded {
        int calls { 0 };
        Bytes data;
        std::optional<NSError> error;
    };
    // Loads one URL and waits up to 20 seconds for its callback. The result is held by a shared
    // pointer, so a callback that comes after the wait gave up still has somewhere to write.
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
        // The file name is the SHA-1 of the whole URL, and a refused answer must leave no file at
        // all, not just an unreadable entry.
        EXPECT_EQ(fs::exists(fs::path(cache->folder()) / jv_sha1String(std::string_view(url))), c.kept) << c.what;
    }
    // URLs that differ only in their query are two entries.
    cache->jv_setImageDataToDiskCache(png, "https://img.example/a.png?v=1");
    EXPECT_FALSE(cache->jv_diskCachedImageDataWithURL("https://img.example/a.png?v=2"));
    // A SHA-1 is 20 bytes, written as 40 hex digits, so any URL length gives a valid file name.
    EXPECT_EQ(JVRCTImageDiskCache::fileNameForURL("https://img.example/a.png").size(), 40u);
}

TEST_F(ImageCacheTest, EntriesExpire)
{
    // Room for 1 << 20 bytes (1 MiB) and a life of 3600 seconds, so only age can remove the single
    // picture here.
    auto cache = makeCache(JVRCTImageDiskCache::Limits { 1 << 20, 3600 });
    cache->jv_setImageDataToDiskCache(png, "https://img.example/x.png");
    clock->advance(3599);
    EXPECT_TRUE(cache->jv_diskCachedImageDataWithURL("https://img.example/x.png"));
    // The age is now 3599 + 2 = 3601 seconds, just over the limit. The entry is not only hidden
    // but its bytes are gone from the folder too.
    clock->advance(2);
    EXPECT_FALSE(cache->jv_diskCachedImageDataWithURL("https://img.example/x.png"));
    EXPECT_EQ(cache->storedBytes(), 0u);
}

TEST_F(ImageCacheTest, TheCacheStaysUnderItsSizeDroppingTheOldestFirst)
{
    // There is room for three pictures and five are stored, so numbers 0 and 1 must go and 2, 3
    // and 4 stay.
    auto cache = makeCache(JVRCTImageDiskCache::Limits { png.size() * 3, 3600 });
    for (int i = 0; i < 5; ++i) {
        cache->jv_setImageDataToDiskCache(png, "https://img.example/" + std::to_string(i));
        // Moving the clock gives each entry its own age; without it "oldest" would not be defined.
        clock->advance(1);
    }
    EXPECT_LE(cache->storedBytes(), png.size() * 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cache->jv_diskCachedImageDataWithURL("https://img.example/" + std::to_string(i)).has_value(), i >= 2) << i;
}

TEST_F(ImageCacheTest, APlainFileInTheFoldersPlaceIsReplaced)
{
    auto cache = makeCache();
    // A file at the folder's path would block creating the directory, so storing has to remove it
    // first.
    testsupport::writeFile(cache->folder(), "not a folder");
    cache->jv_setImageDataToDiskCache(png, "https://img.example/p.png");
    EXPECT_TRUE(fs::is_directory(cache->folder()));
    EXPECT_TRUE(cache->jv_diskCachedImageDataWithURL("https://img.example/p.png"));
    // Clearing removes the folder itself, and a later store has to be able to make it again.
    cache->clear();
    EXPECT_FALSE(fs::exists(cache->folder()));
}

TEST_F(ImageCacheTest, NetworkLoadsStoreGoodAnswersAndAreServedFromDiskAfterwards)
{
    ASSERT_TRUE(cloud->store().putObject("img/lamp.png", png, "image/png", cloud->now()));
    // Served as image/png although the body is HTML, so the content type alone cannot get it into
    // the cache.
    ASSERT_TRUE(cloud->store().putObject("img/page.png", bytesFromString("<html/>"), "image/png", cloud->now()));
    auto cache = makeCache();
    const std::string good = cloud->url("/storage/img/lamp.png");

    auto first = load(cache, good);
    EXPECT_FALSE(first.error);
    EXPECT_EQ(first.data, png);
    auto second = load(cache, good);
    EXPECT_EQ(second.data, png);
    // Two loads but one request: the second was answered from disk.
    EXPECT_EQ(cloud->receivedCount("/storage/img/lamp.png"), 1u);

    auto missing = load(cache, cloud->url("/storage/img/none.png"));
    ASSERT_TRUE(missing.error);
    // The HTTP status becomes the error's code, and the failed answer is not stored.
    EXPECT_EQ(missing.error->code(), 404);
    EXPECT_FALSE(cache->jv_diskCachedImageDataWithURL(cloud->url("/storage/img/none.png")));

    // Delivered, but not kept: the next load asks again.
    const std::string page = cloud->url("/storage/img/page.png");
    EXPECT_FALSE(load(cache, page).error);
    EXPECT_FALSE(load(cache, page).error);
    EXPECT_EQ(cloud->receivedCount("/storage/img/page.png"), 2u);
}

// Pins the version text, so changing the native interface version means changing this line as
// well.
TEST(JarvoRNApiTest, TheNativeInterfaceVersion)
{
    EXPECT_EQ(JarvoRNApi::version(), "5.23");
}

} // namespace

namespace {

// The "Image" element of script panels: its network picture comes through
// the shared disk cache, once; a source replaced before its answer is not
// shown; a bad answer reaches onError.
class PanelImageElementTest : public ImageCacheTest {
protected:
    // The elements use the shared cache rather than one from makeCache(), so it is emptied here; a
    // picture left over could answer a later test's load and spoil its request count.
    void TearDown() override
    {
        JVRCTImageDiskCache::jv_clearAllNetworkImageCached();
        ImageCacheTest::TearDown();
    }
    // Builds the view through the component's manager, as a script panel does, and sets its
    // source. Returns null when the component or the view type is missing, so callers must check
    // before use.
    std::shared_ptr<JVRCTNetworkImageView> element(const Value& source)
    {
        auto manager = ScriptViewManagerRegistry::managerForComponent("Image");
        EXPECT_TRUE(manager) << "panels have an Image component";
        if (!manager)
            return nullptr;
        auto view = std::dynamic_pointer_cast<JVRCTNetworkImageView>(manager->view());
        EXPECT_TRUE(view);
        if (view)
            manager->setProperty(*view, "source", source);
        return view;
    }
};

TEST_F(PanelImageElementTest, ANetworkPictureIsFetchedOnceAndShownByEveryElement)
{
    ASSERT_TRUE(cloud->store().putObject("img/lamp.png", png, "image/png", cloud->now()));
    const std::string address = cloud->url("/storage/img/lamp.png");
    // A source may be a dictionary with "uri" or the plain address; both must lead to the same
    // cache entry.
    for (const Value& source : { Value::dict({ { "uri", address } }), Value(address) }) {
        SCOPED_TRACE(source.toJSON());
        auto view = element(source);
        ASSERT_TRUE(view);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return view->image() != nullptr; }, 20.0));
        EXPECT_EQ(view->image()->pixelWidth(), 8);
    }
    EXPECT_EQ(cloud->receivedCount("/storage/img/lamp.png"), 1u) << "the second element reads the disk";
}

TEST_F(PanelImageElementTest, OnlyTheLatestSourceShowsAndFailuresAreReported)
{
    ASSERT_TRUE(cloud->store().putObject("img/a.png", png, "image/png", cloud->now()));
    // The second picture is 4 pixels wide and the first 8, so the width tells which one is on
    // show.
    ASSERT_TRUE(cloud->store().putObject("img/b.png", CloudSplashCalls::demoImage(4, 4), "image/png", cloud->now()));
    auto manager = ScriptViewManagerRegistry::managerForComponent("Image");
    ASSERT_TRUE(manager);
    auto view = element(Value(cloud->url("/storage/img/a.png")));
    ASSERT_TRUE(view);
    manager->setProperty(*view, "source", Value(cloud->url("/storage/img/b.png")));
    // Waiting until a.png has been requested matters: otherwise its answer might not be under way
    // yet and the drop would go untested.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount("/storage/img/a.png") == 1 && view->image(); }, 20.0));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(view->image()->pixelWidth(), 4) << "the replaced source's answer is dropped";

    std::vector<std::string> failed;
    view->onFailed = [&](const std::string& address, const NSError&) { failed.push_back(address); };
    const std::string missing = cloud->url("/storage/img/none.png");
    manager->setProperty(*view, "source", Value(missing));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !failed.empty(); }, 20.0));
    EXPECT_EQ(failed, std::vector<std::string> { missing });
    // A failed source also takes the previous picture off the view.
    EXPECT_FALSE(view->image());
}

} // namespace
