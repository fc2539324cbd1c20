/*
 * Runs the splash advertisement from its cached JSON list through selection, display, countdown,
 * tap and clean-up, on a manual clock and under a temporary data root. Most tests write a list to
 * the module's cache file, call enableSplash, then take the view controller from the module and
 * call its view methods by hand. An entry is chosen just when its media is already in the shared
 * media cache, so media is stored before the list is read. The flag that allows one splash per
 * process is static, so a test that wants another splash calls resetHandled first. Services and
 * routes registered by the tap test write to gSplashLog, which makes the order of events
 * comparable.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/splash/JVSplashMediaCache.h"
#include "app/splash/JVSplashModuleImpl.h"
#include "app/splash/JVSplashViewController.h"
#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"
#include "foundation/config/JVConfigHubInternal.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleApplicationBlueprint.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/AnimatedImageView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/platform/media/EncodedVideo.h"
#include "tests/support/AppResources.h"
#include "tests/support/TestSupport.h"

namespace {

// The clock counts seconds while an entry's startTime and endTime are milliseconds, hence two
// constants. Both are whole numbers far below 2^53, so a double holds them exactly and the cases
// one millisecond apart compare reliably.
constexpr double kNow = 1'800'000'000.0;
constexpr double kNowMs = kNow * 1000;

// The defaults give an entry that passes selection: its window opened a second ago and closes in a
// minute, its duration and sizes are not zero, and it has no uid. A test then spoils one field at
// a time.
Value ad(const std::string& id, const std::string& uri, double start = kNowMs - 1000, double end = kNowMs + 60000)
{
    return Value::dict({ { "id", id }, { "uri", uri }, { "duration", 3 }, { "width", 375 }, { "height", 600 },
        { "startTime", start }, { "endTime", end }, { "contentType", 1 }, { "jumpLink", "https://www.kalvor.test/" } });
}

// Returns the entry with one field set, so a case fits in a single expression. A field that ad()
// leaves out, such as uid, is added; one that it sets, such as duration, is replaced.
Value with(Value v, const std::string& key, const Value& value)
{
    v.set(key, value);
    return v;
}

// What the end of a splash did, in order: root reloads, routes opened,
// analytics events.
std::vector<std::string> gSplashLog;

// Takes the app's place as the blueprint service. Just the root reload is logged, since that marks
// the moment the splash gives way to the app.
class TSplashApp : public NSObject, public JVModuleApplicationBlueprint {
    JV_CLASS(TSplashApp, NSObject)
public:
    bool application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const Value&) override { return true; }
    void reloadRootViewController() override { gSplashLog.push_back("reload"); }
    void resetRootViewController(const std::shared_ptr<UIViewController>&) override { }
    std::shared_ptr<UIViewController> currentRootViewController() override { return nullptr; }
};
// The tap test passes this class to registService by its name as a string, so the name has to be
// registered.
JV_REGISTER_CLASS(TSplashApp);

// Claims each route it is given by returning true, and logs the host alone. The query is left out,
// so "device?devId=1" is logged as "open device".
class TSplashRoutes : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(TSplashRoutes, NSObject)
public:
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
        const std::string&, const Value&) override
    {
        gSplashLog.push_back("open " + host);
        return true;
    }
};
JV_REGISTER_CLASS(TSplashRoutes);

// Logs an event with the id of its advertisement, so the load event of entry 7 becomes "event ",
// the event's name, then " 7".
class TSplashEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(TSplashEvents, NSObject)
public:
    void event(const std::string& eventId, const Value& attributes) override
    {
        // The configuration hub reports a fetch whenever it ends, on a busy
        // machine in the middle of a splash test: not the splash's events.
        if (eventId == JV_EVENT_CONFIG_API || eventId == JV_EVENT_CONFIG_TRACKER)
            return;
        gSplashLog.push_back("event " + eventId + " " + attributes["id"].stringValue());
    }
};
JV_REGISTER_CLASS(TSplashEvents);

// Gives each test its own clock, data root and two cached images, and undoes the process-wide
// changes afterwards.
class JVSplashModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install(kNow);
        // Read before the root is changed, as TearDown needs the earlier value.
        m_previousRoot = ProcessInfo::processInfo()->dataRoot();
        // The root moves before the defaults are reset and the media is stored, so what follows
        // works with the temporary directory in force.
        ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JVModuleManager::resetFramework();
        // An earlier test in the same process may have spent the flag, and enableSplash would then
        // return false whatever the list holds.
        JVSplashModuleImpl::resetHandled();
        cache = JVSplashMediaCache::shared();
        // The bytes are not real pictures. Selection asks whether a file is cached, not whether it
        // decodes, so a few letters are enough; the GIF and video tests store real media
        // themselves.
        ASSERT_TRUE(cache->storeData("https://cdn.kalvor.test/a.png", "png"));
        ASSERT_TRUE(cache->storeData("https://cdn.kalvor.test/b.jpg", "jpg"));
    }
    void TearDown() override
    {
        // Queued work runs here, while the temporary root and the registered services are still in
        // place, rather than during the next test.
        NSRunLoop::runUntilIdle();
        JVModuleManager::resetFramework();
        // The same order as in SetUp: first the root, then the defaults, so the defaults are reset
        // with the restored root in force.
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
    }

    // A module whose list calls are held here, unanswered.
    std::shared_ptr<JVSplashModuleImpl> makeModule()
    {
        auto module = std::make_shared<JVSplashModuleImpl>();
        // The success and failure callbacks are dropped, so no answer can replace the cache file
        // or remove media a test relies on. The lambda holds this, so the module must not call it
        // once the fixture is gone.
        module->setListRequester([this](const std::string& api, const std::string&, const Value& params, auto, auto) {
            listCalls.emplace_back(api, params);
        });
        return module;
    }

    // API name and parameters of each list request, in call order, from modules built by
    // makeModule.
    std::vector<std::pair<std::string, Value>> listCalls;
    std::shared_ptr<ManualClock> clock;
    // As a member it outlives TearDown, so the process has its old root back before the directory
    // object is destroyed.
    testsupport::TempDir m_dir;
    std::string m_previousRoot;
    std::shared_ptr<JVSplashMediaCache> cache;
};

} // namespace

// Calls eligibleSplashes directly, with the time and the viewer as arguments, so neither the clock
// nor the signed-in session plays a part.
TEST_F(JVSplashModuleTest, SelectionRules)
{
    const std::string a = "https://cdn.kalvor.test/a.png";
    using Viewer = JVSplashModuleImpl::Viewer;
    struct Case {
        const char* name;
        Value entry;
        // Holds a user id and the marketing switch; {} means nobody is signed in. The switch
        // matters for contentType 2 alone: "this user's" is shown with the switch off because ad()
        // sets contentType 1.
        Viewer viewer;
        bool shown;
    };
    // The time window includes its start and excludes its end. With start equal to now the entry
    // is shown; with end equal to now it is not. Each refused case differs from the accepted first
    // one in its media, its window, or a field tied to the viewer or size.
    const Case cases[] = {
        { "due, cached", ad("1", a), {}, true },
        { "starts this millisecond", ad("1", a, kNowMs, kNowMs + 1), {}, true },
        { "ended this millisecond", ad("1", a, kNowMs - 10, kNowMs), {}, false },
        { "not yet due", ad("1", a, kNowMs + 1, kNowMs + 100), {}, false },
        { "no duration", with(ad("1", a), "duration", 0), {}, false },
        { "no width", with(ad("1", a), "width", 0), {}, false },
        { "no height", with(ad("1", a), "height", 0), {}, false },
        { "media not cached", ad("1", "https://cdn.kalvor.test/new.png"), {}, false },
        { "another user's", with(ad("1", a), "uid", "u-2"), { "u-1", true }, false },
        { "this user's", with(ad("1", a), "uid", "u-1"), { "u-1", false }, true },
        { "a user's, signed out", with(ad("1", a), "uid", "u-1"), {}, false },
        { "marketing, signed out", with(ad("1", a), "contentType", 2), {}, false },
        { "marketing, switch off", with(ad("1", a), "contentType", 2), { "u-1", false }, false },
        { "marketing, switch on", with(ad("1", a), "contentType", 2), { "u-1", true }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list has a single entry, so the result has size 1 or 0 and kept[0] is read just when
        // something was kept.
        auto kept = JVSplashModuleImpl::eligibleSplashes(Value::array({ c.entry }), kNowMs, c.viewer, *cache);
        ASSERT_EQ(kept.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            // A kept entry carries the path of its cached file, which the screen can load without
            // the network.
            EXPECT_EQ(kept[0].localUrl, cache->cachePathForKey(a));
        }
    }
    // File order is kept.
    auto kept = JVSplashModuleImpl::eligibleSplashes(
        Value::array({ ad("x", "https://cdn.kalvor.test/b.jpg"), ad("y", a) }), kNowMs, {}, *cache);
    // Entry x uses b.jpg and y uses a.png, so sorting by address would swap them.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].identifier, "x");
    EXPECT_EQ(kept[1].identifier, "y");
}

// Plays three launches in one process, putting the flag back between them: one without a file, one
// with a list, and one where the screen is built without asking enableSplash.
TEST_F(JVSplashModuleTest, AtMostOneSplashPerProcessFromTheCachedList)
{
    auto module = makeModule();
    // The chooser gets the number of kept entries and returns an index. Of the three entries
    // below, the one with missing.png is dropped, so the count is 2, the index 1 and the choice
    // "2". Counting the uncached entry too would give index 2.
    module->setChooser([](std::size_t count) { return count - 1; });
    // No file: no splash, and the flag is spent.
    EXPECT_FALSE(module->enableSplash());
    EXPECT_FALSE(module->enableSplash());

    JVSplashModuleImpl::resetHandled();
    auto list = Value::array({ ad("1", "https://cdn.kalvor.test/a.png"), ad("2", "https://cdn.kalvor.test/b.jpg"),
        ad("3", "https://cdn.kalvor.test/missing.png") });
    // enableSplash reads this file, so it must be in place before the call.
    ASSERT_TRUE(NSFileManager::defaultManager()->createFileAtPath(
        cachesDirectory() + "/" + JVSplashModuleImpl::kCacheFileName, bytesFromString(list.toJSON())));
    EXPECT_TRUE(module->enableSplash());
    ASSERT_TRUE(module->splash());
    EXPECT_EQ(module->splash()->identifier, "2") << "the chooser picks among the kept ones";
    EXPECT_FALSE(module->enableSplash());

    // With the flag cleared, splashViewController is called on its own. Building the screen spends
    // the flag just as enableSplash does, so the call after it is refused.
    JVSplashModuleImpl::resetHandled();
    (void)module->splashViewController();
    EXPECT_FALSE(module->enableSplash()) << "a splash screen was made";
    // Each launch that got past the flag asked for a new list, with the
    // screen's size less the bottom band.
    ASSERT_EQ(listCalls.size(), 2u);
    EXPECT_EQ(listCalls[0].first, JVSplashModuleImpl::kListApi);
    EXPECT_TRUE(listCalls[0].second["inputJson"]["width"].doubleValue() > 0);
}

// In a debug build the developer's switch skips the splash; elsewhere it is
// only a user default nobody reads.
TEST_F(JVSplashModuleTest, TheDevelopersSkipSwitchCountsOnlyInDebugMode)
{
    auto list = Value::array({ ad("1", "https://cdn.kalvor.test/a.png") });
    ASSERT_TRUE(NSFileManager::defaultManager()->createFileAtPath(
        cachesDirectory() + "/" + JVSplashModuleImpl::kCacheFileName, bytesFromString(list.toJSON())));
    NSUserDefaults::standardUserDefaults()->setObject(Value(1), "DEBUG_SKIP_SPLASH");
    struct Case {
        bool debug;
        bool shows;
    };
    for (auto c : { Case { false, true }, Case { true, false } }) {
        SCOPED_TRACE(c.debug);
        // The mode lives in a process-wide singleton, which is why it is switched off again after
        // the loop.
        JVDebugUtil::sharedInstance().setModesForTesting(c.debug, false);
        // The first case shows a splash and spends the flag; without this the second would return
        // false for the wrong reason.
        JVSplashModuleImpl::resetHandled();
        auto module = makeModule();
        EXPECT_EQ(module->enableSplash(), c.shows);
    }
    JVDebugUtil::sharedInstance().setModesForTesting(false, false);
    NSUserDefaults::standardUserDefaults()->removeObjectForKey("DEBUG_SKIP_SPLASH");
}

TEST_F(JVSplashModuleTest, CountdownEndsTheSplashAndPausesInTheBackground)
{
    auto module = makeModule();
    auto list = Value::array({ with(ad("1", "https://cdn.kalvor.test/a.png"), "duration", 5) });
    ASSERT_TRUE(NSFileManager::defaultManager()->createFileAtPath(
        cachesDirectory() + "/" + JVSplashModuleImpl::kCacheFileName, bytesFromString(list.toJSON())));
    ASSERT_TRUE(module->enableSplash());
    // A counter rather than a bool, so that a second call of the finish task would be noticed.
    int finished = 0;
    module->setFinishTask([&] { ++finished; });
    auto controller = std::dynamic_pointer_cast<JVSplashViewController>(module->splashViewController());
    ASSERT_TRUE(controller);
    // No window presents this controller, so the view is loaded and the appearance announced by
    // hand.
    controller->loadViewIfNeeded();
    controller->viewWillAppear(false);
    EXPECT_EQ(controller->remainLabel()->text(), "5");

    clock->advance(2.5);
    // After 2.5 of 5 seconds, 2.5 remain and the label reads 3: a started second is shown as a
    // whole one.
    EXPECT_EQ(controller->remainLabel()->text(), "3");
    NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
    // Far longer than the 2.5 seconds left, so a countdown that kept running would have ended the
    // splash.
    clock->advance(60);
    EXPECT_EQ(finished, 0) << "no countdown in the background";
    NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
    // The two steps enclose the end of the countdown. After 2.3 s there are 0.2 s left; 0.4 s
    // later 2.7 s have passed since the return, more than the 2.5 that remained.
    clock->advance(2.3);
    EXPECT_EQ(finished, 0);
    clock->advance(0.4);
    EXPECT_EQ(finished, 1) << "2.5 s after the return";
    // Checks that the countdown stops once it has finished and does not call the task again.
    clock->advance(10);
    EXPECT_EQ(finished, 1);
}

TEST_F(JVSplashModuleTest, ANewListReplacesTheCacheFileAndDropsMediaNoLongerListed)
{
    // Not built with makeModule, because this test has to keep the success callback and answer the
    // request itself.
    auto module = std::make_shared<JVSplashModuleImpl>();
    std::function<void(const Value&)> answer;
    module->setListRequester([&](const std::string&, const std::string&, const Value&, auto success, auto) {
        answer = success;
    });
    // Only b stays; no Wi-Fi here, so nothing is downloaded.
    module->requestSplashData(std::vector<JVSplashModel> { JVSplashModel::fromValue(ad("1", "https://cdn.kalvor.test/a.png")),
        JVSplashModel::fromValue(ad("2", "https://cdn.kalvor.test/b.jpg")) });
    // The requester is called within requestSplashData, so the callback is already held here
    // without running the loop.
    ASSERT_TRUE(answer);
    // c.png has no cached media, yet it is expected in the file: the list is saved as answered,
    // and what can be shown is decided when it is read.
    answer(Value::array({ ad("2", "https://cdn.kalvor.test/b.jpg"), ad("3", "https://cdn.kalvor.test/c.png") }));
    EXPECT_FALSE(cache->diskImageDataExistsWithKey("https://cdn.kalvor.test/a.png"));
    EXPECT_TRUE(cache->diskImageDataExistsWithKey("https://cdn.kalvor.test/b.jpg"));
    auto data = NSFileManager::defaultManager()->contentsAtPath(cachesDirectory() + "/" + JVSplashModuleImpl::kCacheFileName);
    ASSERT_TRUE(data);
    auto list = Value::fromJSON(stringFromBytes(*data));
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ((*list)[1]["uri"].stringValue(), "https://cdn.kalvor.test/c.png");
    // The value is 1,800,000,060,000, too large for 32 bits. It has to come through the JSON text
    // unchanged or the time window would be wrong at the next launch.
    EXPECT_EQ((*list)[1]["endTime"].doubleValue(), kNowMs + 60000);
}

// A link without a scheme gets the module's route scheme. A leading "://" is joined to it rather
// than doubled, and a link that already has a scheme is returned as it is.
TEST_F(JVSplashModuleTest, LinksFromTheSplash)
{
    EXPECT_EQ(JVSplashViewController::URLWithRoute("://device"), "kJVModuleRouteFakeScheme://device");
    EXPECT_EQ(JVSplashViewController::URLWithRoute("device?id=1"), "kJVModuleRouteFakeScheme://device?id=1");
    EXPECT_EQ(JVSplashViewController::URLWithRoute("https://x.test/a"), "https://x.test/a");
}

// A tap on the advertisement: a web link (or the browser route) always, any
// other route only for a signed-in user, opens once the root screen is
// back; otherwise the tap just ends the splash. No link: no tap.
TEST_F(JVSplashModuleTest, ATapOnTheAdvertisementOpensItsLinkAfterTheSplash)
{
    // Services are registered by class name and protocol name, both strings; the module finds the
    // two logging classes through them.
    JVModule::registService("TSplashApp", JVModuleApplicationBlueprint::kProtocolName);
    JVModule::registService("TSplashEvents", "JarvoSmartAPMEventProtocol");
    auto routes = std::make_shared<TSplashRoutes>();
    // The web route is among them because an https link is opened through it, which is why the
    // first case logs "open jarvoweb" and not the site's host.
    for (const char* route : { "device", "browser", JVModuleRouteManager::kWebRoute })
        JVModule::routeService()->registRoute(route, routes);
    const std::string load = std::string("event ") + JVSplashModuleImpl::kLoadEvent + " 7";
    const std::string tap = std::string("event ") + JVSplashModuleImpl::kTapEvent + " 7";
    struct Case {
        const char* link;
        bool signedIn;
        std::vector<std::string> afterTap;
    };
    // Where a route opens, "reload" comes before it: opened earlier, its page would belong to a
    // root screen about to be replaced. For an empty link the log stays empty, without even a
    // reload, so the tap does not end the splash.
    const Case cases[] = {
        { "https://www.kalvor.test/promo", false, { tap, "reload", "open jarvoweb" } },
        { "browser?url=https%3A%2F%2Fwww.kalvor.test", false, { tap, "reload", "open browser" } },
        { "device?devId=1", false, { tap, "reload" } },
        { "device?devId=1", true, { tap, "reload", "open device" } },
        { "", true, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.link) + (c.signedIn ? " signed in" : " signed out"));
        if (c.signedIn)
            JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s-1" }, { "uid", "u-1" } }), 0);
        else
            JarvoUser::clearUserInfo();
        // Every case shows a splash of its own in the same process, so the flag and the log start
        // afresh each time.
        JVSplashModuleImpl::resetHandled();
        gSplashLog.clear();
        ASSERT_TRUE(NSFileManager::defaultManager()->createFileAtPath(cachesDirectory() + "/" + JVSplashModuleImpl::kCacheFileName,
            bytesFromString(Value::array({ with(ad("7", "https://cdn.kalvor.test/a.png"), "jumpLink", c.link) }).toJSON())));
        auto module = makeModule();
        ASSERT_TRUE(module->enableSplash());
        auto controller = std::dynamic_pointer_cast<JVSplashViewController>(module->splashViewController());
        ASSERT_TRUE(controller);
        controller->loadViewIfNeeded();
        // Loading the view reports the advertisement as shown and does nothing else that is
        // logged. Clearing the log afterwards leaves just the effects of the tap to compare.
        EXPECT_EQ(gSplashLog, std::vector<std::string> { load });
        gSplashLog.clear();
        controller->jumpAction();
        // Lets work queued by the tap finish, so that the reload and the route are in the log
        // before it is compared.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(gSplashLog, c.afterTap);
    }
    // The session is shared by the whole process, and the last case leaves a user signed in.
    JarvoUser::clearUserInfo();
}

// A video advertisement plays through the platform's player over the whole
// screen instead of leaving a blank area for its duration.
TEST_F(JVSplashModuleTest, AVideoAdvertisementPlaysOverTheScreenUntilTheSplashEnds)
{
    // Decoding depends on what is installed on the machine, so the test is skipped rather than
    // failed without a player.
    if (!AVPlayer::isAvailable())
        GTEST_SKIP() << "no video player on this machine";
    // GStreamer finds the container by its content, whatever the name says.
    auto encoded = m_dir / "clip.avi";
    ASSERT_TRUE(media_test::encodeVideo(encoded, "smpte", 50));
    std::ifstream in(encoded, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string url = "https://cdn.kalvor.test/clip.mov";
    // Stored under the .mov address that the list entry names; the same key links the entry to its
    // file.
    ASSERT_TRUE(cache->storeData(url, bytes));
    auto module = makeModule();
    auto list = Value::array({ with(ad("9", url), "duration", 5) });
    ASSERT_TRUE(NSFileManager::defaultManager()->createFileAtPath(
        cachesDirectory() + "/" + JVSplashModuleImpl::kCacheFileName, bytesFromString(list.toJSON())));
    ASSERT_TRUE(module->enableSplash()) << "a cached video is chosen";
    int finished = 0;
    module->setFinishTask([&] { ++finished; });
    auto controller = std::dynamic_pointer_cast<JVSplashViewController>(module->splashViewController());
    ASSERT_TRUE(controller);
    controller->loadViewIfNeeded();
    auto player = controller->splashPlayer();
    ASSERT_TRUE(player);
    ASSERT_TRUE(controller->splashVideoLayer());
    EXPECT_EQ(controller->splashVideoLayer()->frame(), UIScreen::mainScreen()->bounds()) << "the whole screen";
    EXPECT_FALSE(controller->splashVideoLayer()->image()) << "nothing before it plays";

    // Playback begins with the appearance, not with the loading of the view, so the layer has had
    // no picture until now.
    controller->viewWillAppear(false);
    // The player decodes on its own threads; its pictures come to the main queue.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return controller->splashVideoLayer()->image() != nullptr || player->failed(); }, 20.0));
    // The wait above also ends when the player fails, which tells a decoding error apart from a
    // wait that ran out after 20 seconds.
    ASSERT_FALSE(player->failed());
    // The layer shows the player's current picture. New pictures arrive on the main queue, which
    // is not running between the wait and this line, so the two cannot drift apart.
    EXPECT_EQ(controller->splashVideoLayer()->image(), player->currentFrame());

    clock->advance(5.1);
    EXPECT_EQ(finished, 1) << "the countdown ends a video splash too";
}

TEST_F(JVSplashModuleTest, AGifAdvertisementPlaysAndTheLogoIconHasRoundCorners)
{
    testsupport::ScopedAppResources resources;
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    // A real animated file from the app's resources, because the placeholder bytes stored in SetUp
    // have no frames to decode.
    std::ifstream in(testsupport::sourceDir() / "app/bundle/Activator.bundle/jv_activator_search_loading.gif", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string url = "https://cdn.kalvor.test/spin.gif";
    ASSERT_TRUE(cache->storeData(url, bytes));
    auto module = makeModule();
    ASSERT_TRUE(NSFileManager::defaultManager()->createFileAtPath(cachesDirectory() + "/" + JVSplashModuleImpl::kCacheFileName,
        bytesFromString(Value::array({ with(ad("7", url), "duration", 5) }).toJSON())));
    ASSERT_TRUE(module->enableSplash());
    auto controller = std::dynamic_pointer_cast<JVSplashViewController>(module->splashViewController());
    ASSERT_TRUE(controller);
    controller->loadViewIfNeeded();
    auto gif = controller->splashImageView();
    ASSERT_TRUE(gif);
    EXPECT_FALSE(gif->animatedImage()) << "decoded off the main thread, not while the view loads";
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return gif->animatedImage() != nullptr; }));
    ASSERT_TRUE(gif->animatedImage()) << "the advertisement's frames, not one picture";
    ASSERT_GT(gif->animatedImage()->frameCount(), 1u);
    EXPECT_TRUE(gif->isAnimating());
    // Playback may already have moved on while the loop ran, so the starting frame is read and not
    // taken to be 0.
    std::size_t first = gif->currentFrameIndex();
    // At most 20 steps of 0.05 s, one second in all, well inside the 5 s countdown. Stopping at
    // the first change keeps a short animation from coming round to the starting frame again.
    for (int i = 0; i < 20 && gif->currentFrameIndex() == first; ++i) {
        clock->advance(0.05);
        NSRunLoop::runUntilIdle();
    }
    EXPECT_NE(gif->currentFrameIndex(), first) << "it plays on the clock";

    auto icon = controller->logoIconView();
    ASSERT_TRUE(icon && icon->image()) << "the app's icon";
    // Both checks are needed: a corner radius alone does not cut off the picture unless the view
    // clips to its bounds.
    EXPECT_DOUBLE_EQ(icon->layer()->cornerRadius(), 12);
    EXPECT_TRUE(icon->clipsToBounds());
    // The main bundle is process-wide, so it must not stay set for later tests.
    NSBundle::setMainBundle(nullptr);
}

TEST_F(JVSplashModuleTest, TheLaunchImageIsTheOneOfTheScreensSizeElseOfItsProportions)
{
    // The sizes in the cases below are chosen against this screen, whose width to height ratio is
    // about 0.562.
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    // Builds one launch image record in the form Info.plist uses, with the size as text such as
    // "{375, 667}".
    auto entry = [](const char* name, const char* size, const char* orientation = "Portrait") {
        return Value::dict({ { "UILaunchImageName", name }, { "UILaunchImageSize", size },
            { "UILaunchImageOrientation", orientation } });
    };
    struct Case {
        const char* name;
        Value images;
        std::optional<std::string> chosen;
    };
    // "Exact" stands between two entries of the same ratio, so its place in the list cannot be
    // what selects it. In the second case "Half" and "Double" both have the ratio 0.562 and the
    // later one wins; "Tall" shares the width of 375 but has a ratio of 0.462.
    const Case cases[] = {
        { "the screen's own size wins", Value::array({ entry("Half", "{187.5, 333.5}"), entry("Exact", "{375, 667}"),
                                             entry("Double", "{750, 1334}") }),
            "Exact" },
        { "else the last of the same proportions", Value::array({ entry("Half", "{187.5, 333.5}"), entry("Tall", "{375, 812}"),
                                                       entry("Double", "{750, 1334}") }),
            "Double" },
        { "landscape entries are not taken", Value::array({ entry("Wide", "{375, 667}", "Landscape") }), std::nullopt },
        { "no launch images", Value::array(), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case gives each bundle its own path and its own Info.plist.
        testsupport::TempDir bundle;
        auto plist = Value::dict({ { "UILaunchImages", c.images } }).toPlist(Value::PlistFormat::XML);
        ASSERT_TRUE(plist);
        testsupport::writeFile(bundle.path() / "Info.plist", stringFromBytes(*plist));
        NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.path().string()));
        EXPECT_EQ(JVSplashViewController::launchImageName(), c.chosen);
        // Done before the iteration ends, as the directory behind the bundle goes out of scope
        // there.
        NSBundle::setMainBundle(nullptr);
    }
    UIScreen::mainScreen()->reset();
}

// The app's own bundle has a launch picture for each screen it lists, so a
// video shows it, not white, until its first frame.
TEST_F(JVSplashModuleTest, TheAppsBundleHasALaunchPictureForTheScreensItLists)
{
    testsupport::ScopedAppResources resources;
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    struct Case {
        CGSize screen;
        const char* chosen;
        CGSize picture;
    };
    // On the first four screens the picture has the screen's own size. The last has no picture of
    // its own: 360/640 is 0.5625 and 375/667 about 0.5622, so proportions must match within a
    // tolerance, not exactly. The other three pictures are near 0.462.
    const Case cases[] = {
        { { 375, 812 }, "LaunchImage-375x812", { 375, 812 } },
        { { 375, 667 }, "LaunchImage-375x667", { 375, 667 } },
        { { 390, 844 }, "LaunchImage-390x844", { 390, 844 } },
        { { 414, 896 }, "LaunchImage-414x896", { 414, 896 } },
        { { 360, 640 }, "LaunchImage-375x667", { 375, 667 } }, // the same proportions
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Set before the name is asked for and the controller built, since the screen's size
        // decides which picture is taken.
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, c.screen.width, c.screen.height));
        EXPECT_EQ(JVSplashViewController::launchImageName(), c.chosen);
        auto picture = UIImage::imageNamed(c.chosen);
        ASSERT_TRUE(picture) << "the picture is in the bundle";
        EXPECT_EQ(picture->size(), c.picture);
        // An empty model is enough: the launch picture depends on the screen and the bundle, not
        // on an advertisement.
        auto controller = std::make_shared<JVSplashViewController>(JVSplashModel {});
        controller->loadViewIfNeeded();
        ASSERT_TRUE(controller->launchImageView());
        EXPECT_TRUE(controller->launchImageView()->image()) << "the splash draws it behind the advertisement";
    }
    NSBundle::setMainBundle(nullptr);
    UIScreen::mainScreen()->reset();
}

TEST_F(JVSplashModuleTest, WithoutASplashNothingReadsAsShowingEvenAKeyWindowWithoutRoot)
{
    // An alert's or a HUD's window made key has no root; taken for a splash,
    // it held back every route the app opened.
    auto module = makeModule();
    auto window = std::make_shared<UIWindow>();
    // Becomes the key window without ever getting a root view controller, the state that must not
    // be read as a splash.
    window->makeKeyAndVisible();
    EXPECT_FALSE(module->isShowing());
    window->setHidden(true);
    EXPECT_FALSE(module->isShowing());
}
