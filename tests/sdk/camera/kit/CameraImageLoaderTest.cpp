// The camera pictures' loader against the local cloud's sealed pictures:
// a changed query still finds the picture, failures by status, a wrong
// key, the disk tier sealed again under the key, a reused view that never
// shows its late answer, and the memory tier held to its bytes.

#include <mutex>

#include "tests/sdk/camera/kit/ImageLoaderFixture.h"

using namespace imageloader;

namespace {
class CameraImageLoaderTest : public ImageLoaderFixture { };
} // namespace

TEST_F(CameraImageLoaderTest, AddressesThatDifferOnlyInTheirQueryShareOnePicture)
{
    auto [address, key] = sealed(flatPng(0xFF2060A0));
    JVImageAESCoder::setEncryptKey_forImagePath(key, address);
    auto a = request(address + "?sign=1");
    wait({ a });
    ASSERT_TRUE(a->image) << (a->error ? a->error->description() : "");
    EXPECT_EQ(a->source, JVEncryptWebImageManager::kNetwork);
    EXPECT_EQ(a->url, address + "?sign=1");
    EXPECT_EQ(a->image->pixelAt(5, 5), 0xFF2060A0u);

    auto b = request(address + "?sign=2");
    wait({ b });
    EXPECT_EQ(b->source, JVEncryptWebImageManager::kMemory);
    EXPECT_EQ(b->image, a->image);
    EXPECT_EQ(manager->downloadCount(), 1u);
    EXPECT_EQ(fetchesOf(address), 1u);
}

TEST_F(CameraImageLoaderTest, FailuresEndInOneAnswerWithWhatFailed)
{
    auto [address, key] = sealed(flatPng(0xFF00FF00));
    JVImageAESCoder::setEncryptKey_forImagePath(key, address);
    auto [other, otherKey] = sealed(flatPng(0xFF0000FF), "AnotherKeyAnotherKeyAnotherKey12");
    JVImageAESCoder::setEncryptKey_forImagePath("NotTheKeyNotTheKeyNotTheKey12345", other);
    std::string missing = cloud->url("/pictures/sealed/nosuchpicturenosuchpicture");
    cloud->injectFault(CloudFault::httpStatus(address.substr(address.find('/', 8)), 304, ""));
    struct Case {
        const char* what;
        std::string url;
        std::string domain;
        long code;
        std::string message {};
    } cases[] = {
        { "not modified", address, "NSURLErrorDomain", 304 },
        { "no such picture", missing, "NSURLErrorDomain", 404 },
        { "a wrong key", other, JVEncryptWebImageErrorDomain, -1, "Web image decode fail." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto answer = request(c.url);
        wait({ answer });
        EXPECT_EQ(answer->calls, 1);
        EXPECT_FALSE(answer->image);
        EXPECT_EQ(answer->stage, 1);
        ASSERT_TRUE(answer->error);
        EXPECT_EQ(answer->error->domain(), c.domain);
        EXPECT_EQ(answer->error->code(), c.code);
        if (!c.message.empty()) {
            EXPECT_EQ(answer->error->localizedDescription(), c.message);
        }
        EXPECT_EQ(answer->source, c.code == -1 ? JVEncryptWebImageManager::kNetwork : JVEncryptWebImageManager::kNone);
    }
    auto again = request(address);
    wait({ again });
    EXPECT_TRUE(again->image) << "a failure is not cached " << (again->error ? again->error->description() : "");
}

TEST_F(CameraImageLoaderTest, TheDiskTierKeepsThePictureSealedUnderItsKey)
{
    Bytes png = flatPng(0xFFC08040);
    auto [address, key] = sealed(png);
    JVImageAESCoder::setEncryptKey_forImagePath(key, address);
    wait({ request(address) });
    auto stored = NSFileManager::defaultManager()->contentsAtPath(cache->pathForKey(address));
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::search(stored->begin(), stored->end(), png.begin(), png.begin() + 8), stored->end())
        << "no picture in the clear on disk";
    auto opened = JVImageAESCoder::decryptImageWithData_encryptKey(*stored, key);
    ASSERT_TRUE(opened);
    EXPECT_EQ((*opened)->pixelAt(3, 3), 0xFFC08040u);

    // A fresh memory tier: the disk answers, under the key registered now.
    manager.reset();
    cache = std::make_unique<JVEncryptImageCache>((dir.path() / "images").string(), 1 << 20);
    manager = makeManager();
    jv_setAESImageManager(manager.get());
    auto disk = request(address);
    wait({ disk });
    EXPECT_EQ(disk->source, JVEncryptWebImageManager::kDisk);
    JVImageAESCoder::setEncryptKey_forImagePath("NotTheKeyNotTheKeyNotTheKey12345", address);
    cache->setMemoryLimit(0);
    auto rekeyed = request(address);
    wait({ rekeyed });
    EXPECT_EQ(rekeyed->source, JVEncryptWebImageManager::kNetwork) << "another key reads a miss and downloads again";
}

TEST_F(CameraImageLoaderTest, AReusedViewNeverShowsItsLateAnswer)
{
    auto [first, firstKey] = sealed(flatPng(0xFFFF0000));
    auto [second, secondKey] = sealed(flatPng(0xFF0000FF), "SecondKeySecondKeySecondKey12345");
    // The cloud's blobs, the first one's answer held back until the cell was reused.
    // Set on the loader's queue, read here: under a lock.
    std::mutex firstLock;
    std::function<void()> releaseFirst;
    auto firstHeld = [&] {
        std::lock_guard guard(firstLock);
        return bool(releaseFirst);
    };
    auto held = makeManager([&](const std::string& url, auto done) {
        auto blob = cloud->sealedPictures().blob(url.substr(url.rfind('/') + 1));
        {
            std::lock_guard guard(firstLock);
            if (url.starts_with(first) && !releaseFirst) {
                releaseFirst = [done, blob] { done(200, *blob, std::nullopt); };
                return;
            }
        }
        done(200, *blob, std::nullopt);
    });
    jv_setAESImageManager(held.get());
    auto view = std::make_shared<UIImageView>();
    jv_setAESImageWithPath_encryptKey(view, first, firstKey);
    ASSERT_TRUE(NSRunLoop::runUntil(firstHeld, 30));
    jv_setAESImageWithPath_encryptKey(view, second, secondKey);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return view->image() != nullptr; }, 30));
    EXPECT_EQ(view->image()->pixelAt(2, 2), 0xFF0000FFu);
    releaseFirst();
    // The late bytes reach the cancelled load before a new load of the
    // same address is answered.
    auto again = std::make_shared<LoadAnswer>();
    held->requestImageWithURL(first, [again](UIImagePtr image, const std::string&, int, int, const std::optional<NSError>&) {
        again->image = image;
        ++again->calls;
    });
    wait({ again });
    ASSERT_TRUE(again->image);
    EXPECT_EQ(view->image()->pixelAt(2, 2), 0xFF0000FFu) << "the first picture came late and stays off the view";

    // A memory hit is on the view before the call returns.
    auto other = std::make_shared<UIImageView>();
    jv_setAESImageWithPath_encryptKey(other, first + "?t=9", firstKey);
    ASSERT_TRUE(other->image());
    EXPECT_EQ(other->image()->pixelAt(2, 2), 0xFFFF0000u);
    jv_setAESImageManager(manager.get());
}

// A list that scrolls through many cells keeps no setter of a cell gone,
// and a gone cell's load is let go.
TEST_F(CameraImageLoaderTest, AReleasedViewsLoadIsLetGoWithIt)
{
    auto [address, key] = sealed(flatPng(0xFF00FF00));
    // Fetches come from the loader's queues; a gone view's may come too
    // before its cancel reaches it.
    std::mutex heldLock;
    std::vector<std::function<void()>> held;
    auto slow = makeManager([&](const std::string& url, auto done) {
        auto blob = cloud->sealedPictures().blob(url.substr(url.rfind('/') + 1));
        std::lock_guard guard(heldLock);
        held.push_back([done, blob] { done(200, *blob, std::nullopt); });
    });
    auto releaseHeld = [&] {
        std::vector<std::function<void()>> all;
        {
            std::lock_guard guard(heldLock);
            all.swap(held);
        }
        for (auto& release : all)
            release();
    };
    jv_setAESImageManager(slow.get());
    int answered = 0, cancelled = 0;
    for (int i = 0; i < 5; ++i) {
        auto gone = std::make_shared<UIImageView>();
        jv_setAESImageWithPath_encryptKey_completed(gone, address, key,
            [&](UIImagePtr, const std::string&, int, int stage, const std::optional<NSError>&) {
                ++answered;
                cancelled += stage == 0 ? 1 : 0;
            });
    }
    auto kept = std::make_shared<UIImageView>();
    jv_setAESImageWithPath_encryptKey(kept, address, key);
    EXPECT_EQ(jv_aesImageSetterCount(), 1u) << "only the live view's";
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answered >= 5; }, 30));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(answered, 5);
    EXPECT_EQ(cancelled, 5) << "each gone view's load was cancelled";
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        releaseHeld();
        return kept->image() != nullptr;
    }, 30));
    EXPECT_EQ(kept->image()->pixelAt(2, 2), 0xFF00FF00u);
    jv_setAESImageManager(manager.get());
}

TEST_F(CameraImageLoaderTest, TheMemoryTierIsHeldToItsBytes)
{
    std::size_t cost = JVEncryptImageCache::imageCost(*UIImage::imageWithData(flatPng(0xFF000000)));
    cache->setMemoryLimit(cost * 5 / 2);
    std::vector<std::string> addresses;
    for (std::uint32_t color : { 0xFF101010u, 0xFF202020u, 0xFF303030u }) {
        auto [address, key] = sealed(flatPng(color));
        JVImageAESCoder::setEncryptKey_forImagePath(key, address);
        wait({ request(address) });
        addresses.push_back(address);
    }
    EXPECT_EQ(cache->memoryCount(), 2u);
    EXPECT_LE(cache->memoryBytes(), cache->memoryLimit());
    EXPECT_FALSE(cache->getImageForKey_withType(addresses[0], JVEncryptImageCache::kMemory))
        << "the least recently used went first";
    EXPECT_TRUE(cache->getImageForKey_withType(addresses[2], JVEncryptImageCache::kMemory));
    cache->setMemoryLimit(cost / 2);
    EXPECT_EQ(cache->memoryCount(), 0u) << "a picture larger than the tier is not kept";
    EXPECT_TRUE(cache->getImageForKey_withType(addresses[0], JVEncryptImageCache::kDisk)) << "the disk still has it";
}
