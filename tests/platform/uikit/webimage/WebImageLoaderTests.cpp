/*
 * Loads pictures into image views from a local HTTPS server and checks what the view shows, what
 * the completion reports and how many requests the server saw. A load looks in the memory cache,
 * then on disk, then asks the server; callers of one URL share a download. Many tests hold the
 * server's answer, wait until the request has arrived, change something and then release it, which
 * fixes the order of events without sleeping. Completions arrive through the main run loop, so a
 * test has to run that loop to receive an answer that was not in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLError.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

// Real-time bound for waits on the transfer thread; never reached when
// things work.
constexpr double kWaitSeconds = 60;

// The PNG bytes travel as a string because that is what the test server takes as a body.
std::string pngOf(std::uint32_t rgb, CGSize size = { 4, 4 })
{
    auto image = UIImage::imageWithColor(UIColor::colorWithHex(rgb), size);
    auto bytes = image->pngData();
    return std::string(bytes->begin(), bytes->end());
}

// What one load reported. calls is a count and not a flag, so a test can tell that a completion
// ran exactly once; the other fields hold the latest call.
struct Answer {
    int calls { 0 };
    UIImagePtr image;
    std::optional<NSError> error;
    JVWebImageCacheType cacheType { JVWebImageCacheType::None };
    bool onMainThread { false };
};

JVWebImageCompletion recordInto(const std::shared_ptr<Answer>& answer)
{
    // The lambda owns a share of the answer, so a completion that comes late still has a valid
    // place to write.
    return [answer](UIImagePtr image, const std::optional<NSError>& error, JVWebImageCacheType cacheType) {
        answer->calls++;
        answer->image = std::move(image);
        answer->error = error;
        answer->cacheType = cacheType;
        answer->onMainThread = DispatchQueue::isMainThread();
    };
}

void waitFor(const Answer& answer)
{
    // Waits for the first call, then drains the run loop so that an unwanted second call would
    // already be counted when the test looks at calls.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answer.calls > 0; }, kWaitSeconds));
    NSRunLoop::runUntilIdle();
}

// The colour of the picture a view shows, 0 for none.
std::uint32_t shownColour(const UIImageView& view)
{
    // The mask drops the top byte and leaves the three colour channels. Black would also read as
    // 0, so the test colours are all non-black.
    return view.image() ? view.image()->pixelAt(0, 0) & 0xFFFFFF : 0;
}

constexpr std::uint32_t kPlaceholder = 0x808080;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

class WebImageLoaderTest : public ::testing::Test {
protected:
    // The authority and the identity are made once and shared by all tests of the suite. The
    // authority issues the identity, so it is created first and deleted last.
    static void SetUpTestSuite()
    {
        s_ca = new TestCertificateAuthority();
        s_identity = new TestIdentity(s_ca->issueServerIdentity({ "127.0.0.1" }));
    }
    static void TearDownTestSuite()
    {
        delete s_identity;
        delete s_ca;
    }

    void SetUp() override
    {
        // gtest builds a new fixture for each test, so the server, the manager and the folder
        // start empty and request counts begin at zero.
        m_server = std::make_unique<HttpsTestServer>(*s_identity);
        m_server->route("/red.png", HttpTestResponse::text(200, pngOf(kRed), { { "Content-Type", "image/png" } }));
        m_server->route("/blue.png", HttpTestResponse::text(200, pngOf(kBlue), { { "Content-Type", "image/png" } }));
        m_manager = makeManager();
        m_placeholder = UIImage::imageWithColor(UIColor::colorWithHex(kPlaceholder), { 4, 4 });
    }

    void TearDown() override
    {
        // Held answers are released first so that no request is left waiting when the server goes.
        // The run loop is drained before and after, the second time for callbacks that closing the
        // server may have queued.
        m_server->releaseHeld();
        NSRunLoop::runUntilIdle();
        m_server.reset();
        NSRunLoop::runUntilIdle();
    }

    // A manager with a fresh memory cache over the test's disk folder.
    std::shared_ptr<JVWebImageManager> makeManager(std::size_t memoryLimit = 1 << 20)
    {
        auto manager = std::make_shared<JVWebImageManager>(std::make_shared<JVWebImageMemoryCache>(memoryLimit),
            std::make_shared<JVWebImageDiskCache>(m_dir / "images", 1 << 20));
        std::string pem = s_ca->certificatePem();
        // The provider owns a copy of the certificate text. Without this extra trust the session
        // refuses the test server, as the manager built by hand in the untrusted-server test
        // shows.
        manager->setSessionConfigurationProvider([pem] {
            auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
            config.setAdditionalTrustedCertificatesPEM(pem);
            return config;
        });
        return manager;
    }

    std::shared_ptr<Answer> show(const std::shared_ptr<UIImageView>& view, const std::string& url,
        const std::shared_ptr<JVWebImageManager>& manager = nullptr, unsigned options = 0)
    {
        // With no manager given the fixture's own is used. The answer may already be filled in on
        // return, since a memory hit completes inside the call.
        auto answer = std::make_shared<Answer>();
        jv_setImageWithURL(view, url, m_placeholder, options, recordInto(answer), manager ? manager : m_manager);
        return answer;
    }

    static TestCertificateAuthority* s_ca;
    static TestIdentity* s_identity;
    // Declared before the server and the manager, so it is destroyed after them and the disk cache
    // keeps its folder until the end.
    TempDir m_dir;
    std::unique_ptr<HttpsTestServer> m_server;
    std::shared_ptr<JVWebImageManager> m_manager;
    UIImagePtr m_placeholder;
};

TestCertificateAuthority* WebImageLoaderTest::s_ca = nullptr;
TestIdentity* WebImageLoaderTest::s_identity = nullptr;

TEST_F(WebImageLoaderTest, DownloadThenMemoryThenDiskWithoutAskingAgain)
{
    const std::string url = m_server->url("/red.png");
    auto view = std::make_shared<UIImageView>();
    auto first = show(view, url);
    // The placeholder is set inside the call, and the completion cannot have come yet because the
    // run loop has not run.
    EXPECT_EQ(shownColour(*view), kPlaceholder);
    EXPECT_EQ(first->calls, 0);
    waitFor(*first);
    EXPECT_EQ(first->calls, 1);
    EXPECT_TRUE(first->onMainThread);
    EXPECT_FALSE(first->error);
    EXPECT_EQ(first->cacheType, JVWebImageCacheType::None);
    EXPECT_EQ(shownColour(*view), kRed);
    EXPECT_EQ(jv_imageURL(*view), url);

    // The memory cache answers before the call returns.
    auto other = std::make_shared<UIImageView>();
    auto second = show(other, url);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(second->cacheType, JVWebImageCacheType::Memory);
    EXPECT_EQ(shownColour(*other), kRed);

    // A new process (empty memory) finds the file on disk.
    auto third = show(std::make_shared<UIImageView>(), url, makeManager());
    waitFor(*third);
    EXPECT_EQ(third->cacheType, JVWebImageCacheType::Disk);
    // The view was a temporary handed to show, so the picture is checked through the answer.
    EXPECT_EQ(third->image->pixelAt(0, 0) & 0xFFFFFF, kRed);
    // Three loads, one request: the second came from memory and the third from disk.
    EXPECT_EQ(m_server->requestCount("/red.png"), 1u);

    // The file is named by the URL's hash, nothing of the URL itself.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir / "images"))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(names, std::vector<std::string> { JVWebImageDiskCache::fileNameForKey(url) });
    EXPECT_EQ(names[0].size(), 64u);
    EXPECT_EQ(names[0].find("red"), std::string::npos);
}

TEST_F(WebImageLoaderTest, CallersOfOneUrlShareOneDownload)
{
    // A held answer stays at the server until releaseHeld, so all three callers are sure to ask
    // while the download is still running.
    m_server->route("/slow.png", HttpTestResponse::held(HttpTestResponse::text(200, pngOf(kBlue))));
    const std::string url = m_server->url("/slow.png");
    std::vector<std::shared_ptr<UIImageView>> views;
    std::vector<std::shared_ptr<Answer>> answers;
    for (int i = 0; i < 3; ++i) {
        views.push_back(std::make_shared<UIImageView>());
        answers.push_back(show(views.back(), url));
    }
    // Three callers count as one load, and they are joined at once, before the run loop has run.
    EXPECT_EQ(m_manager->runningLoadCount(), 1u);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return m_server->heldCount() == 1; }, kWaitSeconds));
    m_server->releaseHeld();
    for (std::size_t i = 0; i < views.size(); ++i) {
        waitFor(*answers[i]);
        EXPECT_EQ(answers[i]->calls, 1);
        EXPECT_EQ(shownColour(*views[i]), kBlue);
    }
    EXPECT_EQ(m_server->requestCount("/slow.png"), 1u);
    EXPECT_EQ(m_manager->runningLoadCount(), 0u);
}

TEST_F(WebImageLoaderTest, ReusedViewNeverShowsTheEarlierUrlsLateAnswer)
{
    m_server->route("/late.png", HttpTestResponse::held(HttpTestResponse::text(200, pngOf(kRed))));
    const std::string lateUrl = m_server->url("/late.png");
    auto cell = std::make_shared<UIImageView>();
    auto neighbour = std::make_shared<UIImageView>();
    auto early = show(cell, lateUrl);
    // The second view keeps the shared download alive when the cell drops out. Without it the late
    // red answer would not arrive and the check on the cell would prove nothing.
    auto joined = show(neighbour, lateUrl);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return m_server->heldCount() == 1; }, kWaitSeconds));

    // The cell is reused for another URL before the first answer lands.
    auto current = show(cell, m_server->url("/blue.png"));
    // The cancelled load is told during the call that replaced it, before any wait.
    EXPECT_EQ(early->calls, 1);
    ASSERT_TRUE(early->error);
    EXPECT_EQ(early->error->code(), NSURLErrorCancelled);
    waitFor(*current);
    EXPECT_EQ(shownColour(*cell), kBlue);

    m_server->releaseHeld();
    waitFor(*joined);
    EXPECT_EQ(shownColour(*neighbour), kRed);
    // Red has now landed for the neighbour, and the reused cell must still show blue.
    EXPECT_EQ(shownColour(*cell), kBlue);
    EXPECT_EQ(early->calls, 1);
}

TEST_F(WebImageLoaderTest, AViewRedrawnWithTheSameUrlKeepsItsDownload)
{
    m_server->route("/held.png", HttpTestResponse::held(HttpTestResponse::text(200, pngOf(kRed))));
    const std::string url = m_server->url("/held.png");
    auto view = std::make_shared<UIImageView>();
    auto first = show(view, url);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return m_server->heldCount() == 1; }, kWaitSeconds));
    // The earlier call ends as cancelled, but its download carries on for the new one. A stop and
    // restart would show as a second request at the end.
    auto second = show(view, url);
    EXPECT_EQ(first->calls, 1);
    ASSERT_TRUE(first->error);
    EXPECT_EQ(first->error->code(), NSURLErrorCancelled);
    EXPECT_EQ(m_manager->runningLoadCount(), 1u);
    m_server->releaseHeld();
    waitFor(*second);
    EXPECT_EQ(shownColour(*view), kRed);
    EXPECT_EQ(m_server->requestCount("/held.png"), 1u);
}

TEST_F(WebImageLoaderTest, TheLastCancelStopsTheDownload)
{
    m_server->route("/held.png", HttpTestResponse::held(HttpTestResponse::text(200, pngOf(kRed))));
    auto view = std::make_shared<UIImageView>();
    auto answer = show(view, m_server->url("/held.png"));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return m_server->heldCount() == 1; }, kWaitSeconds));
    jv_cancelCurrentImageLoad(view);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_EQ(m_manager->runningLoadCount(), 0u);
    // The transfer ends off the main thread, so the closed connection is waited for and not
    // expected at once.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return m_server->openConnections() == 0; }, kWaitSeconds));
    // Releasing the answer after the cancel must bring neither a second completion nor a picture.
    m_server->releaseHeld();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(answer->calls, 1);
    EXPECT_EQ(shownColour(*view), kPlaceholder);
}

TEST_F(WebImageLoaderTest, FailuresKeepThePlaceholder)
{
    m_server->route("/text.png", HttpTestResponse::text(200, "<html>not a picture</html>"));
    m_server->route("/empty.png", HttpTestResponse::text(200, ""));
    m_server->route("/gone.png", HttpTestResponse::text(500, pngOf(kRed)));
    struct Case {
        const char* name;
        std::string url;
        std::string domain;
        long code;
    };
    // The 500 answer carries a valid PNG, which shows that the status decides before the body is
    // looked at. The refused scheme keeps the session's own error domain, while the others are
    // reported in the image loader's.
    const Case cases[] = {
        { "no URL", "", JVWebImageErrorDomain, JVWebImageErrorBadURL },
        { "404", m_server->url("/missing.png"), JVWebImageErrorDomain, JVWebImageErrorBadResponse },
        { "500 with a picture body", m_server->url("/gone.png"), JVWebImageErrorDomain, JVWebImageErrorBadResponse },
        { "not a picture", m_server->url("/text.png"), JVWebImageErrorDomain, JVWebImageErrorBadImage },
        { "empty body", m_server->url("/empty.png"), JVWebImageErrorDomain, JVWebImageErrorBadImage },
        { "scheme the session refuses", "ftp://127.0.0.1/red.png", NSURLErrorDomain, NSURLErrorUnsupportedURL },
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto view = std::make_shared<UIImageView>();
        auto answer = show(view, tc.url);
        waitFor(*answer);
        EXPECT_EQ(answer->calls, 1);
        EXPECT_FALSE(answer->image);
        ASSERT_TRUE(answer->error);
        EXPECT_EQ(answer->error->domain(), tc.domain);
        EXPECT_EQ(answer->error->code(), tc.code) << answer->error->description();
        EXPECT_EQ(shownColour(*view), kPlaceholder);
        // A failed load must leave no file, or a later load would find it on disk in place of a
        // picture.
        EXPECT_FALSE(std::filesystem::exists(m_dir / "images" / JVWebImageDiskCache::fileNameForKey(tc.url)));
    }
}

TEST_F(WebImageLoaderTest, AServerTheAppDoesNotTrustGivesNothing)
{
    // This manager gets no configuration provider and so does not know the test authority. Its own
    // memory and folder rule out an answer from a cache.
    auto untrusting = std::make_shared<JVWebImageManager>(std::make_shared<JVWebImageMemoryCache>(1 << 20),
        std::make_shared<JVWebImageDiskCache>(m_dir / "other", 1 << 20));
    auto view = std::make_shared<UIImageView>();
    auto answer = show(view, m_server->url("/red.png"), untrusting);
    waitFor(*answer);
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->domain(), NSURLErrorDomain);
    EXPECT_EQ(shownColour(*view), kPlaceholder);
    // The connection fails in the TLS handshake, before an HTTP request is sent.
    EXPECT_EQ(m_server->requestCount("/red.png"), 0u);
}

TEST_F(WebImageLoaderTest, ASilentServerTimesOutOnThePlatformClock)
{
    // The clock is replaced before the load starts, so the 15-second limit counts in manual time,
    // while runUntil still waits in real time for the request to arrive.
    auto clock = ManualClock::install();
    m_manager->setTimeoutInterval(15);
    m_server->route("/silent.png", HttpTestResponse::held(HttpTestResponse::text(200, pngOf(kRed))));
    auto view = std::make_shared<UIImageView>();
    auto answer = show(view, m_server->url("/silent.png"));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return m_server->heldCount() == 1; }, kWaitSeconds));
    clock->advance(14);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(answer->calls, 0);
    // 14 seconds are within the limit; 14 + 1.5 = 15.5 passes it.
    clock->advance(1.5);
    waitFor(*answer);
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->code(), NSURLErrorTimedOut);
    EXPECT_EQ(shownColour(*view), kPlaceholder);
    EXPECT_EQ(m_manager->runningLoadCount(), 0u);
}

TEST_F(WebImageLoaderTest, RefreshAsksTheServerAndFallsBackToTheCachedCopy)
{
    // The handler reads these at each request, so setting them changes the next answer without a
    // new route. They are atomic so that the handler may read them from another thread.
    std::atomic<int> colour { int(kRed) };
    std::atomic<bool> failing { false };
    m_server->route("/changing.png", [&](const HttpTestRequest&) {
        return failing ? HttpTestResponse::text(503, "busy") : HttpTestResponse::text(200, pngOf(std::uint32_t(colour.load())));
    });
    const std::string url = m_server->url("/changing.png");
    auto view = std::make_shared<UIImageView>();
    waitFor(*show(view, url));
    EXPECT_EQ(shownColour(*view), kRed);

    colour = int(kBlue);
    waitFor(*show(view, url));
    EXPECT_EQ(shownColour(*view), kRed) << "a plain load keeps the cached copy";

    auto refreshed = show(view, url, nullptr, JVWebImageRefreshCached);
    waitFor(*refreshed);
    // None means the picture came from the server, not from a cache.
    EXPECT_EQ(refreshed->cacheType, JVWebImageCacheType::None);
    EXPECT_EQ(shownColour(*view), kBlue);

    failing = true;
    // The new manager has an empty memory, so the fallback must come from disk. That it is blue
    // also shows that the refresh replaced the red file there.
    auto fallback = show(std::make_shared<UIImageView>(), url, makeManager(), JVWebImageRefreshCached);
    waitFor(*fallback);
    EXPECT_FALSE(fallback->error);
    EXPECT_EQ(fallback->cacheType, JVWebImageCacheType::Disk);
    EXPECT_EQ(fallback->image->pixelAt(0, 0) & 0xFFFFFF, kBlue);
    // The first load, the refresh and the failed refresh asked the server; the plain reload did
    // not.
    EXPECT_EQ(m_server->requestCount("/changing.png"), 3u);
}

TEST_F(WebImageLoaderTest, AViewGoneBeforeTheAnswerIsLeftAlone)
{
    m_server->route("/held.png", HttpTestResponse::held(HttpTestResponse::text(200, pngOf(kRed))));
    auto view = std::make_shared<UIImageView>();
    auto answer = show(view, m_server->url("/held.png"));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return m_server->heldCount() == 1; }, kWaitSeconds));
    // Drops the test's reference to the view while the answer is held. The completion must still
    // run once and deliver the picture, though there is no view left to check.
    view.reset();
    m_server->releaseHeld();
    waitFor(*answer);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_TRUE(answer->image);
}

} // namespace
