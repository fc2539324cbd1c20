// The loader's pieces one by one: where an answer came from, a download's
// progress, a cancelled load's one answer, the operation's state flags,
// the refusals of no request, the setter's sentinel, the manager's headers
// and cache keys, what a download keeps for the disk, and the memory tier
// let go when the app goes to the background.

#include <filesystem>
#include <mutex>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/kit/image/JVEncryptWebImageSetter.h"
#include "tests/sdk/camera/kit/ImageLoaderFixture.h"

using namespace imageloader;

namespace {

class CameraImageOperationTest : public ImageLoaderFixture {
protected:
    // A fetch that holds every answer back until released.
    std::unique_ptr<JVEncryptWebImageManager> heldManager()
    {
        return makeManager([this](const std::string& url, auto done) {
            auto blob = cloud->sealedPictures().blob(url.substr(url.rfind('/') + 1));
            std::lock_guard guard(heldLock);
            held.push_back([done, blob] { done(200, blob ? *blob : Bytes {}, std::nullopt); });
        });
    }
    std::size_t heldCount()
    {
        std::lock_guard guard(heldLock);
        return held.size();
    }
    void releaseHeld()
    {
        std::vector<std::function<void()>> all;
        {
            std::lock_guard guard(heldLock);
            all.swap(held);
        }
        for (auto& release : all)
            release();
    }

    std::mutex heldLock;
    std::vector<std::function<void()>> held;
};

// The disk keeps a sealed picture as a JPEG: its colours come back close.
bool near(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 4)
            return false;
    return true;
}

Bytes jpegOf(std::uint32_t argb)
{
    return *UIImage::imageWithPixels(20, 20, std::vector<std::uint32_t>(400, argb))->jpegData(0.9);
}

} // namespace

TEST_F(CameraImageOperationTest, EachAnswerSaysWhereThePictureCameFrom)
{
    auto [address, key] = sealed(flatPng(0xFF406080));
    JVImageAESCoder::setEncryptKey_forImagePath(key, address);
    auto view = std::make_shared<UIImageView>();
    struct Step {
        const char* what;
        std::function<std::shared_ptr<LoadAnswer>()> load;
        int source;
    } steps[] = {
        { "nothing cached: the network", [&] { return request(address + "?a=1"); }, JVEncryptWebImageManager::kNetwork },
        { "the operation finds it in memory", [&] { return request(address + "?a=2"); },
            JVEncryptWebImageManager::kMemory },
        { "the view finds it in memory", [&] {
             auto answer = std::make_shared<LoadAnswer>();
             jv_aseEncryptWebImageWithPath_complete(view, address + "?a=3",
                 [answer](UIImagePtr image, const std::string&, int source, int stage, const std::optional<NSError>&) {
                     answer->image = image, answer->source = source, answer->stage = stage, ++answer->calls;
                 });
             EXPECT_EQ(answer->calls, 1) << "before the call returns";
             EXPECT_TRUE(view->image());
             return answer;
         },
            JVEncryptWebImageManager::kMemoryAtView },
        { "a fresh memory tier: the disk", [&] {
             cache->clearMemory();
             return request(address + "?a=4");
         },
            JVEncryptWebImageManager::kDisk },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        auto answer = step.load();
        wait({ answer });
        EXPECT_EQ(answer->calls, 1);
        EXPECT_EQ(answer->source, step.source);
        EXPECT_EQ(answer->stage, 1);
        ASSERT_TRUE(answer->image);
        EXPECT_PRED2(near, answer->image->pixelAt(4, 4), 0xFF406080u);
    }
    EXPECT_EQ(fetchesOf(address), 1u);
}

TEST_F(CameraImageOperationTest, ADownloadReportsItsBytesAsTheyCome)
{
    Bytes png = flatPng(0xFF808000, 64);
    auto [address, key] = sealed(png);
    JVImageAESCoder::setEncryptKey_forImagePath(key, address);
    std::mutex lock;
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    auto answer = request(address, nullptr, [&](std::int64_t received, std::int64_t expected) {
        std::lock_guard guard(lock);
        reports.emplace_back(received, expected);
    });
    wait({ answer });
    ASSERT_TRUE(answer->image);
    auto blob = cloud->sealedPictures().blob(address.substr(address.rfind('/') + 1));
    ASSERT_TRUE(blob);
    std::lock_guard guard(lock);
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports.front().first, 0) << "the answer's head comes first";
    EXPECT_EQ(reports.back().first, std::int64_t(blob->size()));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_TRUE(reports[i].second == std::int64_t(blob->size()) || reports[i].second == -1) << reports[i].second;
        if (i > 0) {
            EXPECT_GE(reports[i].first, reports[i - 1].first);
        }
    }
}

TEST_F(CameraImageOperationTest, ACancelledLoadAnswersOnceAsCancelled)
{
    auto [address, key] = sealed(flatPng(0xFF0000FF));
    auto slow = heldManager();
    std::swap(manager, slow);
    std::shared_ptr<JVEncryptWebImageOperation> operation;
    auto answer = request(address + "?x=1", &operation);
    ASSERT_TRUE(operation);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return heldCount() == 1; }, 30));
    EXPECT_TRUE(operation->isExecuting());
    operation->cancel();
    operation->cancel();
    wait({ answer });
    releaseHeld();
    // Another load through the same queues: the late bytes were dropped by then.
    auto later = request(address);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return heldCount() == 1; }, 30));
    releaseHeld();
    wait({ later });
    EXPECT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->image);
    EXPECT_EQ(answer->url, address + "?x=1");
    EXPECT_EQ(answer->source, 0);
    EXPECT_EQ(answer->stage, 0);
    EXPECT_FALSE(answer->error);
    EXPECT_TRUE(operation->isCancelled());
    EXPECT_TRUE(operation->isFinished());
    EXPECT_FALSE(operation->isExecuting());
    std::swap(manager, slow);
}

TEST_F(CameraImageOperationTest, TheStateFlagsChangeOnlyOnARealChange)
{
    Bytes png = flatPng(0xFF112233);
    auto immediate = [png](const JVEncryptWebImageRequest&, JVEncryptWebImageOperation::TransferEvents events) {
        if (events.response(200, std::int64_t(png.size()))) {
            events.data(png);
            events.done(std::nullopt);
        }
        return std::function<void()>([] { });
    };
    struct Case {
        const char* what;
        bool cancelFirst;
        std::vector<std::string> changes;
        int stage;
    } cases[] = {
        { "a load that finishes, cancelled after", false, { "isExecuting", "isExecuting", "isFinished", "isCancelled" }, 1 },
        { "cancelled before it started", true, { "isCancelled", "isFinished" }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto answer = std::make_shared<LoadAnswer>();
        auto operation = JVEncryptWebImageOperation::create({ cloud->url(std::string("/flags/") + c.what) }, cache.get(),
            "", {},
            [answer](UIImagePtr image, const std::string&, int source, int stage, const std::optional<NSError>&) {
                answer->image = image, answer->source = source, answer->stage = stage, ++answer->calls;
            },
            immediate);
        ASSERT_TRUE(operation);
        EXPECT_EQ(operation->cacheKey(), operation->request().url) << "the key defaults to the address";
        std::mutex lock;
        std::vector<std::string> changes;
        operation->setStateObserver([&](const char* key) {
            std::lock_guard guard(lock);
            changes.push_back(key);
        });
        if (c.cancelFirst)
            operation->cancel();
        operation->start();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answer->calls > 0; }, 30));
        operation->cancel();
        operation->cancel();
        operation->start();
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answer->calls, 1);
        EXPECT_EQ(answer->stage, c.stage);
        EXPECT_TRUE(operation->isStarted());
        std::lock_guard guard(lock);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST_F(CameraImageOperationTest, NoRequestMakesNoOperation)
{
    EXPECT_FALSE(JVEncryptWebImageOperation::create({}, cache.get(), "key", {}, {}));

    auto answer = request("");
    wait({ answer });
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->domain(), "NSURLErrorDomain");
    EXPECT_EQ(answer->error->code(), -1100);
    EXPECT_EQ(answer->error->localizedDescription(), "request in nil");

    JVEncryptWebImageSetter setter;
    int calls = 0;
    std::optional<NSError> error;
    setter.setOperationWithSentinel_url_manager_progress_completion(setter.sentinel(), "", *manager, {},
        [&](UIImagePtr, const std::string&, int, int stage, const std::optional<NSError>& e) {
            ++calls;
            error = e;
            EXPECT_EQ(stage, 1);
        });
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), -1);
    EXPECT_EQ(error->localizedDescription(), "JVWebImageOperation create failed.");
}

TEST_F(CameraImageOperationTest, ANewerRequestOnASetterCancelsTheOlder)
{
    auto [first, firstKey] = sealed(flatPng(0xFF00FF00));
    auto [second, secondKey] = sealed(flatPng(0xFF0000FF));
    auto slow = heldManager();
    JVEncryptWebImageSetter setter;
    std::vector<std::shared_ptr<LoadAnswer>> answers;
    auto completion = [&answers] {
        auto answer = std::make_shared<LoadAnswer>();
        answers.push_back(answer);
        return [answer](UIImagePtr image, const std::string& url, int source, int stage, const std::optional<NSError>&) {
            answer->image = image, answer->url = url, answer->source = source, answer->stage = stage, ++answer->calls;
        };
    };
    std::uint32_t older = setter.cancelWithNewURL(first);
    std::uint32_t newer = setter.cancelWithNewURL(second);
    EXPECT_GT(newer, older);
    EXPECT_EQ(setter.imageURL(), second);

    // The older request comes too late: answered as cancelled, no operation.
    EXPECT_EQ(setter.setOperationWithSentinel_url_manager_progress_completion(older, first, *slow, {}, completion()),
        newer);
    EXPECT_FALSE(setter.operation());
    EXPECT_EQ(answers[0]->calls, 1);
    EXPECT_EQ(answers[0]->stage, 0);
    EXPECT_EQ(answers[0]->url, first);

    std::uint32_t running = setter.setOperationWithSentinel_url_manager_progress_completion(newer, second, *slow, {},
        completion());
    EXPECT_GT(running, newer);
    auto operation = setter.operation();
    ASSERT_TRUE(operation);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return heldCount() == 1; }, 30));
    setter.cancelWithNewURL(first);
    EXPECT_TRUE(operation->isCancelled());
    wait({ answers[1] });
    releaseHeld();
    EXPECT_EQ(answers[1]->calls, 1);
    EXPECT_EQ(answers[1]->stage, 0);
    EXPECT_EQ(answers[1]->url, second);
    EXPECT_FALSE(answers[1]->image);
}

TEST_F(CameraImageOperationTest, TheManagersHeadersAndCacheKeys)
{
    JVEncryptWebImageManager plain(*cache, std::shared_ptr<DispatchQueue>());
    EXPECT_EQ(plain.headersForURL("http://h/p.jpg"), (JVEncryptWebImageManager::Headers { { "Accept", "image/*;q=0.8" } }));
    EXPECT_EQ(plain.cacheKeyForURL("http://h/p.jpg?sign=1"), "http://h/p.jpg?sign=1") << "no filter: the whole address";
    EXPECT_EQ(plain.cacheKeyForURL(""), "");
    EXPECT_TRUE(plain.headersForURL("").empty());

    plain.headersFilter = [](const std::string& url, const JVEncryptWebImageManager::Headers& defaults) {
        auto headers = defaults;
        headers["X-For"] = url;
        return headers;
    };
    EXPECT_EQ(plain.headersForURL("http://h/q"),
        (JVEncryptWebImageManager::Headers { { "Accept", "image/*;q=0.8" }, { "X-For", "http://h/q" } }));

    // What the views use cuts the query.
    JVEncryptWebImageManager views(*cache, std::shared_ptr<DispatchQueue>());
    jv_setAESImageManager(&views);
    struct Case {
        const char* url;
        const char* key;
    } cases[] = {
        { "http://h/p.jpg?sign=1&t=2", "http://h/p.jpg" },
        { "http://h/p.jpg", "http://h/p.jpg" },
        { "http://h/a?b?c", "http://h/a" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jv_aesImageManager().cacheKeyForURL(c.url), c.key) << c.url;
    jv_setAESImageManager(manager.get());
}

TEST_F(CameraImageOperationTest, ADownloadKeepsOnlyTheBytesWorthKeeping)
{
    Bytes png = flatPng(0xFF204060);
    Bytes jpeg = jpegOf(0xFF204060);
    Bytes sealedPng = *JVImageAESCoder::encryptData_encryptKey(png, kPictureKey);
    struct Case {
        const char* what;
        std::optional<std::string> key;
        Bytes body;
        bool image;
        bool kept;
    } cases[] = {
        { "a PNG", std::nullopt, png, true, true },
        { "a JPEG", std::nullopt, jpeg, true, true },
        { "a sealed PNG under its key", std::string(kPictureKey), sealedPng, true, false },
        { "a sealed PNG without its key", std::nullopt, sealedPng, false, false },
        { "a sealed PNG under another key", std::string("AnotherKeyAnotherKeyAnotherKey12"), sealedPng, false, false },
        { "fewer than 16 bytes", std::nullopt, Bytes(png.begin(), png.begin() + 15), false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes keep { 1, 2, 3 };
        auto image = JVEncryptWebImageManager::decode(c.key, c.body, keep);
        EXPECT_EQ(bool(image), c.image);
        EXPECT_EQ(keep.empty(), !c.kept);
        if (c.kept) {
            EXPECT_EQ(keep, c.body);
        }
    }
}

TEST_F(CameraImageOperationTest, TheMemoryTierGoesWhenTheAppGoesToTheBackground)
{
    auto [address, key] = sealed(flatPng(0xFF303030));
    JVImageAESCoder::setEncryptKey_forImagePath(key, address);
    wait({ request(address) });
    ASSERT_TRUE(cache->getImageForKey_withType(address, JVEncryptImageCache::kMemory));
    NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(cache->memoryCount(), 0u);
    EXPECT_TRUE(cache->getImageForKey_withType(address, JVEncryptImageCache::kDisk)) << "the disk keeps it";

    manager->clearAllCache();
    EXPECT_FALSE(cache->getImageForKey(address)) << "both tiers emptied";
}

TEST_F(CameraImageOperationTest, ACacheNeedsAFolderItCanMake)
{
    auto made = JVEncryptImageCache::initWithPath((dir.path() / "fresh" / "images").string());
    ASSERT_TRUE(made);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "fresh" / "images"));
    ASSERT_TRUE(NSFileManager::writeAtomically((dir.path() / "plain-file").string(), Bytes { 1, 2, 3 }));
    EXPECT_FALSE(JVEncryptImageCache::initWithPath((dir.path() / "plain-file" / "images").string()))
        << "a file stands where the folder would be";

    Bytes png = flatPng(0xFF102030);
    auto image = JVEncryptImageCache::imageFromData(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(1, 1), 0xFF102030u);
    EXPECT_FALSE(JVEncryptImageCache::imageFromData({}));
    EXPECT_FALSE(JVEncryptImageCache::imageFromData(Bytes { 1, 2, 3, 4 }));
    EXPECT_EQ(JVEncryptImageCache::imageCost(*image), std::size_t(20 * 20 * 4)) << "height times bytes per row";
}

// A running load holds a grant of background time from the app, and gives
// it back however it ends.
TEST_F(CameraImageOperationTest, ARunningLoadHoldsABackgroundGrant)
{
    auto [address, key] = sealed(flatPng(0xFF445566));
    JVImageAESCoder::setEncryptKey_forImagePath(key, address);
    auto slow = heldManager();
    std::swap(manager, slow);
    auto app = UIApplication::sharedApplication();
    std::size_t before = app->backgroundTaskCount();
    struct Case {
        const char* what;
        bool cancel;
    } cases[] = { { "finished", false }, { "cancelled", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cache->clearAllCache();
        std::shared_ptr<JVEncryptWebImageOperation> operation;
        auto answer = request(address, &operation);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return heldCount() == 1; }, 30));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(app->backgroundTaskCount(), before + 1);
        if (c.cancel)
            operation->cancel();
        releaseHeld();
        wait({ answer });
        EXPECT_EQ(answer->stage, c.cancel ? 0 : 1);
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return app->backgroundTaskCount() == before; }, 30));
    }
    std::swap(manager, slow);
}

// A plain picture is decoded at the screen's scale; the disk tier keeps
// the scale it was stored at beside its bytes and reads it back at that
// scale, and bytes stored without a picture read at the screen's.
TEST_F(CameraImageOperationTest, PicturesComeAtTheScaleTheyWereStoredAtOrTheScreens)
{
    const double screen = UIScreen::mainScreen()->scale();
    ASSERT_GT(screen, 1);
    Bytes png = flatPng(0xFF336699, 30);
    auto plain = [png](const JVEncryptWebImageRequest&, JVEncryptWebImageOperation::TransferEvents events) {
        if (events.response(200, std::int64_t(png.size()))) {
            events.data(png);
            events.done(std::nullopt);
        }
        return std::function<void()>([] { });
    };
    auto answer = std::make_shared<LoadAnswer>();
    auto operation = JVEncryptWebImageOperation::create({ cloud->url("/plain/picture.png") }, cache.get(), "", {},
        [answer](UIImagePtr image, const std::string&, int source, int stage, const std::optional<NSError>&) {
            answer->image = image, answer->source = source, answer->stage = stage, ++answer->calls;
        },
        plain);
    ASSERT_TRUE(operation);
    operation->start();
    wait({ answer });
    ASSERT_TRUE(answer->image);
    EXPECT_EQ(answer->image->scale(), screen);
    EXPECT_EQ(answer->image->size().width, 30 / screen) << "points, not pixels";

    auto twice = UIImage::imageWithPixels(20, 20, std::vector<std::uint32_t>(400, 0xFF102030u), 2.0);
    cache->setImage_imageData_forKey_withType(twice, {}, "encoded", JVEncryptImageCache::kDisk);
    cache->setImage_imageData_forKey_withType(twice, *twice->pngData(), "as-downloaded", JVEncryptImageCache::kDisk);
    cache->setImage_imageData_forKey_withType(nullptr, png, "bytes-alone", JVEncryptImageCache::kDisk);
    struct Case {
        const char* key;
        double scale;
    } cases[] = { { "encoded", 2.0 }, { "as-downloaded", 2.0 }, { "bytes-alone", screen } };
    JVEncryptImageCache fresh((dir.path() / "images").string(), 1 << 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto read = fresh.getImageForKey_withType(c.key, JVEncryptImageCache::kDisk);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->scale(), c.scale);
    }
    // A slot that holds no number is no scale.
    testsupport::writeFile(fresh.pathForKey("encoded") + ".scale", "wide");
    EXPECT_EQ(fresh.storedScaleForKey("encoded"), 0);
    EXPECT_EQ(fresh.getImageForKey_withType("encoded", JVEncryptImageCache::kDisk)->scale(), screen);
}
