// The grid headless on the manual clock, its cameras' configuration
// fetched by the test (so a connect fails, or waits, on the test's word):
// which tiles connect on each page, swipes and double taps, the tiles
// that cannot join and why, the retry button, a device removed while the
// page is open, the background rule, and the route from the home.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "features/camera/grid/JVCameraPlayViewCollectionViewCell.h"
#include "features/camera/grid/JVMultiCameraViewController.h"
#include "modulekit/navigation/UIViewControllerJVStatusBar.h"
#include "platform/uikit/app/UIApplication.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/app/UIDevice.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/features/camera/FullScreenBackSwipe.h"
#include "tests/features/camera/live/CameraLiveSchema.h"
#include "tests/features/camera/module/CameraModuleFixture.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

// Tests file their cameras under this home id; the route test passes the same id on as text.
constexpr std::int64_t kHome = 4;

// One camera as a test describes it. The tests fill it by position, so { "battery", true, 2,
// false, true } means online, p2pType 2, awake, low power; a field added in the middle would
// silently shift those values into the wrong places.
struct CameraSpec {
    std::string devId;
    bool online { true };
    // Goes into the skills of the device record. With 2 a camera may join the grid; with 1 its
    // tile is refused as too old to stream beside others.
    std::int64_t p2pType { 2 };
    bool asleep { false };
    bool lowPower { false };
    // Written only when not empty. "CameraPbList" gets a tile refused, "singleHalfFisheyeCamera"
    // gives it the de-warped picture.
    std::string uiName;
    // The direction point's listed values; nil keeps the free text.
    Value directions;
};

// Shared ground for the tests: putCameras fills the cache, openGrid pushes the page, and every
// configuration request lands in fetched, which takeFetched reads and empties. No request ever
// succeeds here, so a tile is seen connecting, failed or refused, never playing.
struct MultiCameraPage : CameraModuleTest {
    void SetUp() override
    {
        CameraModuleTest::SetUp();
        devicekit::resetKit();
        cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", kHome }, { "name", "Home" } })) });
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(kHome);
        // The fetch is the observable sign of a connect. The id is noted first, then the request
        // is either parked in held or failed at once. The lambda holds this, so TearDown has to
        // take it out again before the fixture dies.
        JarvoSmartCamera::setConfigFetcher([this](const std::string& devId, const std::string&, auto done) {
            fetched.push_back(devId);
            if (holdConnects) {
                held.push_back(done);
                return;
            }
            done(std::unexpected(NSError::errorWithDomain("JarvoApiErrorDomain", 1500, "offline")));
        });
    }
    void TearDown() override
    {
        // A held connect answers before the page goes.
        for (auto& done : held)
            done(std::unexpected(NSError::errorWithDomain("JarvoApiErrorDomain", 1500, "offline")));
        held.clear();
        settle();
        grid.reset();
        JarvoSmartCamera::setConfigFetcher(nullptr);
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        devicekit::resetKit();
        UIDevice::currentDevice()->reset(); // a turned test leaves the phone upright
        CameraModuleTest::TearDown();
    }
    // Turns the specs into device records for the home, followed by the raw records in others,
    // which serve for devices that are no plain camera. Call it before openGrid, since the grid
    // takes its tiles from this cache.
    void putCameras(const std::vector<CameraSpec>& specs, std::vector<Value> others = {})
    {
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> list;
        // Counts down, so the first spec gets 100, the second 99 and so on. The tests count on the
        // specs' order being the order of the tiles.
        std::int64_t order = 100;
        for (const auto& s : specs) {
            Value json = devicekit::deviceJSON(s.devId);
            json.set("name", "Camera " + s.devId);
            json.set("category", "sp");
            json.set("isOnline", s.online);
            json.set("homeDisplayOrder", order--);
            Value schema = cameralive::ptzSchema();
            Value dps = cameralive::ptzPoints();
            // Point 105 carries the privacy state: true here makes an online camera's tile say
            // that it is in privacy mode.
            dps.set("105", s.asleep);
            // A battery camera differs from the others by this one bool point, which has to be
            // both declared in the schema and given a value in dps.
            if (s.lowPower) {
                schema.append(Value::dict({ { "id", 149 }, { "code", "wireless_awake" }, { "mode", "rw" }, { "type", "obj" },
                    { "property", Value::dict({ { "type", "bool" } }) } }));
                dps.set("149", false);
            }
            // Rebuilds the schema entry by entry, because the loop works on copies. Only point 119
            // changes: with directions { "2", "6" } its property becomes an enum of these two
            // values and its current value becomes "2". The array must not be empty, as its first
            // value is read.
            if (s.directions.isArray()) {
                Value edited = Value::array();
                for (auto entry : schema.arrayValue()) {
                    if (entry["id"].intValue() == 119)
                        entry.set("property", Value::dict({ { "type", "enum" }, { "range", s.directions } }));
                    edited.append(entry);
                }
                schema = edited;
                // A value outside the list would be dropped as the cloud's noise.
                dps.set("119", s.directions[0]);
            }
            // The schema goes in serialised, while the points go in as a plain value.
            json.set("schema", schema.toJSON());
            json.set("dps", dps);
            json.set("skills", Value::dict({ { "p2pType", s.p2pType } }));
            if (!s.uiName.empty())
                json.set("uiName", s.uiName);
            list.push_back(JarvoSmartDeviceModel::fromJSON(json));
        }
        for (auto& json : others)
            list.push_back(JarvoSmartDeviceModel::fromJSON(json));
        cache->updateDeviceList(list, kHome);
        // Drained before returning, so that a grid opened on the next line finds the list in
        // place.
        cache->drain();
    }
    // Names the cameras cam0, cam1 and so on. Keep n at ten or less where takeFetched is compared
    // in tile order, since its sort is by text and would put cam10 before cam2.
    static std::vector<CameraSpec> plain(int n)
    {
        std::vector<CameraSpec> out;
        for (int i = 0; i < n; ++i)
            out.push_back({ "cam" + std::to_string(i) });
        return out;
    }
    // Pushes the home's grid without animation and lets it settle, so the first page has already
    // made its connects when this returns.
    void openGrid(const std::string& select = {})
    {
        grid = JVMultiCameraViewController::initWithHomeId(kHome);
        // Chosen before the push, so the page opens where the camera is: with cam5 of six only the
        // second page connects, never the first.
        if (!select.empty())
            grid->selectCamera(select);
        nav->pushViewController(grid, false);
        settle();
    }
    // Returns the connects since the last call and forgets them, so each expectation covers just
    // the steps before it. Sorting frees the comparison from the order in which tiles start;
    // duplicates stay in, so a camera that connects twice fails the test.
    std::vector<std::string> takeFetched()
    {
        auto out = fetched;
        fetched.clear();
        std::sort(out.begin(), out.end());
        return out;
    }
    // Needs an index that has a tile, as the play view is used without a check.
    std::shared_ptr<JVCameraNewStatusView> status(long i) { return grid->playViewAtIndex(i)->statusView(); }
    // Reads the label that belongs to the current state: the loading view's text while connecting,
    // the error label for a refused tile, and the plain text label for the rest. A failed connect
    // has the status Failed, not Error, so its message comes from the last of these.
    std::string statusText(long i)
    {
        auto s = status(i);
        if (s->status() == JVCameraStatusViewStatusLoading)
            return s->loadingView()->text();
        return (s->status() == JVCameraStatusViewStatusError ? s->errorLabel() : s->textLabel())->text();
    }
    // Drags across the middle of the tiles, on a width of 375 from x 355 to x 20, then waits long
    // enough for the page to land. A failed assertion here only leaves this helper, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void swipeLeft()
    {
        auto view = grid->collectionView();
        CGRect f = view->frame();
        double y = f.origin.y + f.size.height / 2;
        ASSERT_TRUE(UITestDriver::drag({ f.size.width - 20, y }, { 20, y }, 10, 0.2));
        settle(1.5);
    }

    std::shared_ptr<JVHomeCacheService> cache;
    // The fixture's own reference, which keeps the page alive after a pop, so a test can still
    // question it; tests that open a second grid reset it first.
    std::shared_ptr<JVMultiCameraViewController> grid;
    // Device ids in the order their connects began, until takeFetched empties it.
    std::vector<std::string> fetched;
    // Set it before the grid opens to catch the first connects in flight.
    bool holdConnects { false };
    // The answers still owed while holdConnects is set. Each has to be called, by the test or by
    // TearDown.
    std::vector<std::function<void(const Result<Value>&)>> held;
};

} // namespace

// Six cameras make two grid pages of four tiles, 0 to 3 and 4 to 5. In single view a page is one
// tile, so the page number equals the tile index. The test moves between both views and checks
// after each move which cameras connected.
TEST_F(MultiCameraPage, OnlyThePageShownConnectsInGridAndInSingleView)
{
    putCameras(plain(6));
    ASSERT_NO_FATAL_FAILURE(openGrid());
    EXPECT_EQ(takeFetched(), (std::vector<std::string> { "cam0", "cam1", "cam2", "cam3" }));
    EXPECT_EQ(grid->titleText(), "Camera cam0");
    EXPECT_TRUE(UITestDriver::findViewWithText("Camera cam0"));
    EXPECT_EQ(statusText(0), "The camera could not be reached");
    EXPECT_FALSE(grid->soundButton()->isEnabled()) << "no picture, no controls";

    // A swipe to the second page connects its two tiles and selects its first.
    ASSERT_NO_FATAL_FAILURE(swipeLeft());
    EXPECT_EQ(grid->currentPage(), 1u);
    EXPECT_EQ(grid->selectedIndex(), 4u);
    EXPECT_EQ(takeFetched(), (std::vector<std::string> { "cam4", "cam5" }));
    EXPECT_TRUE(UITestDriver::findViewWithText("Camera cam4"));

    // A double tap on tile 5: single view on page 5, nothing restarted.
    auto cell = std::dynamic_pointer_cast<JVCameraPlayViewCollectionViewCell>(
        grid->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(5, 0)));
    ASSERT_TRUE(cell);
    // Called on the cell directly, so the test doesn't depend on the timing of two taps.
    cell->doubleTapAction();
    settle();
    EXPECT_EQ(grid->pageSize(), 1u);
    EXPECT_EQ(grid->currentPage(), 5u);
    EXPECT_EQ(grid->selectedIndex(), 5u);
    EXPECT_TRUE(takeFetched().empty());
    // One page is as wide as the screen, so tile 5 in single view starts at 5 * 375 = 1875.
    EXPECT_EQ(grid->collectionView()->contentOffset().x, 5 * 375.0);

    // Back to the grid from tile 1: page 0 connects again.
    grid->pickCameraAtIndex(1);
    settle();
    EXPECT_EQ(grid->pageSize(), 4u);
    EXPECT_EQ(grid->currentPage(), 0u);
    EXPECT_EQ(grid->selectedIndex(), 1u);
    EXPECT_EQ(takeFetched(), (std::vector<std::string> { "cam0", "cam1", "cam2", "cam3" }));

    // Single view on page 3 connects with both neighbours when its page starts.
    grid->pickCameraAtIndex(3);
    // The page is started by hand here, because entering single view restarts nothing by itself,
    // as the double tap above showed.
    grid->startStreamAtPage(grid->currentPage());
    settle();
    EXPECT_EQ(takeFetched(), (std::vector<std::string> { "cam2", "cam3", "cam4" }));
}

TEST_F(MultiCameraPage, ATileThatCannotJoinSaysWhyAndNeverConnects)
{
    // One camera for each reason to be refused, after one that may join. "away" is both offline
    // and asleep, which lets the test see which of the two reasons is told first.
    putCameras({ { "ok" }, { "old", true, 1 }, { "pblist", true, 2, false, false, "CameraPbList" },
                   { "battery", true, 2, false, true }, { "away", false, 2, true }, { "sleeping", true, 2, true } },
        { [] {
             // A station's channel and a lamp have no tile of the home.
             Value channel = devicekit::deviceJSON("channel");
             // With the category of a camera, this record is kept out only by its parent id.
             channel.set("category", "sp");
             channel.set("parentId", "station");
             return channel;
         }(),
            devicekit::deviceJSON("lamp") });
    ASSERT_NO_FATAL_FAILURE(openGrid());
    // Eight records went in; the channel and the lamp are missing from the tiles.
    ASSERT_EQ(grid->deviceList().size(), 6u);
    EXPECT_EQ(takeFetched(), (std::vector<std::string> { "ok" })) << "the rest of page 0 is refused";
    // Each names the camera and why it cannot join.
    struct Case {
        long tile;
        const char* name;
        const char* reason;
    } cases[] = { { 1, "Camera old", "Its connection is too old to stream beside other cameras." },
        { 2, "Camera pblist", "It keeps its recordings as a list: open it on its own page." },
        { 3, "Camera battery", "It runs on a battery and wakes only on its own page." } };
    for (const auto& c : cases) {
        EXPECT_EQ(status(c.tile)->status(), JVCameraStatusViewStatusError) << c.tile;
        EXPECT_EQ(statusText(c.tile),
            std::string(c.name) + "\nThis camera cannot play in the multi-camera view\n" + c.reason)
            << c.tile;
    }
    ASSERT_NO_FATAL_FAILURE(swipeLeft());
    // Both tiles of the second page are refused too, so showing it connects nothing.
    EXPECT_TRUE(takeFetched().empty());
    EXPECT_EQ(statusText(4), "The device is offline") << "offline is told before sleep";
    EXPECT_EQ(statusText(5), "The camera is in privacy mode");
    // A refused tile has no retry button; the failed one has.
    for (long tile : { 1, 2, 3, 4, 5 })
        EXPECT_TRUE(status(tile)->button()->isHidden()) << tile;
    EXPECT_FALSE(status(0)->button()->isHidden());
}

TEST_F(MultiCameraPage, ARunningConnectIsSharedAndAFailedTileRetries)
{
    putCameras(plain(2));
    // Set before the grid opens, so both connects stay under way until the test answers them.
    holdConnects = true;
    ASSERT_NO_FATAL_FAILURE(openGrid());
    EXPECT_EQ(takeFetched(), (std::vector<std::string> { "cam0", "cam1" }));
    // Two ways to ask again, for one tile and for the whole page; both have to notice the connect
    // that is already running.
    grid->connectCameraAtIndex(0);
    grid->startStreamAtPage(0);
    settle();
    EXPECT_TRUE(takeFetched().empty()) << "no second connection while one runs";
    EXPECT_EQ(statusText(0), "Connecting to the camera");
    // Cleared before the answers go out, so a connect begun in reply would fail at once instead of
    // being added to held while the loop walks it.
    holdConnects = false;
    for (auto& done : held)
        done(std::unexpected(NSError::errorWithDomain("JarvoApiErrorDomain", 1500, "offline")));
    held.clear();
    settle();
    EXPECT_EQ(status(0)->status(), JVCameraStatusViewStatusFailed);
    EXPECT_EQ(statusText(1), "The camera could not be reached");
    // The retry button of tile 1 connects tile 1 alone.
    ASSERT_TRUE(UITestDriver::tapView(*status(1)->button()));
    settle();
    EXPECT_EQ(takeFetched(), (std::vector<std::string> { "cam1" }));
}

TEST_F(MultiCameraPage, ARemovedDeviceIsToldAtItsNextConnection)
{
    putCameras(plain(2));
    ASSERT_NO_FATAL_FAILURE(openGrid());
    // Discards the connects of the opening, so the check below counts only those of the next
    // attempt.
    takeFetched();
    // The notice names the device under "gwId". Nothing settles before the next check, which
    // therefore sees the tile as the post left it.
    NSNotificationCenter::defaultCenter().post(kNotificationGatewayRemoved,
        JVNotificationPayload::make(Value::dict({ { "gwId", "cam1" } })));
    EXPECT_EQ(statusText(1), "The camera could not be reached") << "kept until the next attempt";
    grid->startStreamAtPage(0);
    settle();
    // The removed camera is passed over when the page starts; cam0 connects again as usual.
    EXPECT_EQ(takeFetched(), (std::vector<std::string> { "cam0" }));
    EXPECT_EQ(statusText(1), "The device has been removed");
}

TEST_F(MultiCameraPage, TheBackgroundDropsTheConnectionsFiveSecondsLater)
{
    putCameras(plain(3));
    ASSERT_NO_FATAL_FAILURE(openGrid());
    takeFetched();
    auto& center = NSNotificationCenter::defaultCenter();
    // Back after 3 s: the disconnect never runs; the page starts again.
    center.post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(grid->hasPendingDisconnect());
    // Time moves only through this clock; the run loop is then run so that whatever fell due gets
    // its turn.
    clock->advance(3);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(grid->hasPendingDisconnect());
    center.post(UIApplicationWillEnterForegroundNotification);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(grid->hasPendingDisconnect());
    // Coming back starts all tiles of the page again, though the disconnect had not run.
    EXPECT_EQ(takeFetched(), (std::vector<std::string> { "cam0", "cam1", "cam2" }));
    // Brings the clock to 7 s after the first trip to the background, beyond its 5 s mark, so the
    // second trip begins its count with nothing left of the first.
    clock->advance(4);
    NSRunLoop::runUntilIdle();

    // Away for 6 s: the disconnect runs at 5 s.
    center.post(UIApplicationDidEnterBackgroundNotification);
    // The two steps enclose the limit: still pending at 4.9 s, done at 5.1 s.
    clock->advance(4.9);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(grid->hasPendingDisconnect());
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(grid->hasPendingDisconnect());
}

// A list handed in (a station's channels) keeps every record in its
// order, whatever its category or parent, where the home's grid keeps
// only its stand-alone cameras; the opener's choice is selected.
TEST_F(MultiCameraPage, AListHandedInKeepsEveryRecordInItsOrder)
{
    // The home has other cameras than the list handed in, so a grid reading from the wrong source
    // would show the wrong ids.
    putCameras(plain(2));
    // The three records vary what the home's grid filters by: a camera with a parent, and two
    // other categories with and without one.
    auto record = [](const char* devId, const char* category, const char* parent) {
        Value json = devicekit::deviceJSON(devId);
        json.set("name", std::string("Channel ") + devId);
        json.set("category", category);
        json.set("parentId", parent);
        return JarvoSmartDeviceModel::fromJSON(json);
    };
    JVMultiCameraViewController::Devices channels = { record("ch2", "sp", "station"), record("ch1", "dvr", ""),
        record("ch3", "wf", "station") };
    // Walks the indices until there is no camera, so it relies on cameraAtIndex giving null past
    // the end. It also works on a page that was never pushed.
    auto ids = [](const std::shared_ptr<JVMultiCameraViewController>& page) {
        std::vector<std::string> out;
        for (long i = 0; page->cameraAtIndex(i); ++i)
            out.push_back(page->cameraAtIndex(i)->devId());
        return out;
    };
    grid = JVMultiCameraViewController::initWithDeviceList(channels);
    EXPECT_EQ(ids(grid), (std::vector<std::string> { "ch2", "ch1", "ch3" }));
    // A page made from a list belongs to no home, so its id stays 0.
    EXPECT_EQ(grid->homeId(), 0);
    grid->selectCamera("ch1");
    nav->pushViewController(grid, false);
    settle();
    EXPECT_EQ(grid->selectedIndex(), 1u);
    EXPECT_EQ(grid->currentCamera()->devId(), "ch1");
    EXPECT_EQ(ids(JVMultiCameraViewController::initWithHomeId(kHome)), (std::vector<std::string> { "cam0", "cam1" }))
        << "the home's own cameras only";
    EXPECT_TRUE(ids(JVMultiCameraViewController::initWithDeviceList({})).empty());
}

TEST_F(MultiCameraPage, AnEmptyHomeGivesAnEmptyPageWithoutTitle)
{
    putCameras({}, { devicekit::deviceJSON("lamp") });
    // The lamp is in the home but is no tile, so this also asks for the selection of an id the
    // grid does not hold.
    ASSERT_NO_FATAL_FAILURE(openGrid("lamp"));
    EXPECT_TRUE(grid->deviceList().empty());
    EXPECT_EQ(grid->titleText(), "");
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_FALSE(grid->recordButton()->isEnabled());
    // Neither an empty id nor an index without a camera may change anything. The selected index
    // stays 0 even with no tiles, so a 0 alone does not mean that a camera is selected;
    // cameraAtIndex tells.
    grid->selectCamera("");
    grid->selectCameraAtIndex(0);
    EXPECT_EQ(grid->selectedIndex(), 0u);
    EXPECT_EQ(grid->cameraAtIndex(0), nullptr);
    EXPECT_EQ(grid->cameraAtIndex(-1), nullptr);
}

// A room's grid: only the cameras of that room, lowest room order first;
// a room the home does not know gives an empty grid.
TEST_F(MultiCameraPage, ARoomsGridHoldsOnlyItsCamerasInRoomOrder)
{
    constexpr std::int64_t kPorch = 7;
    // Sets displayOrder, the order within a room, where putCameras sets homeDisplayOrder for its
    // specs.
    auto roomCamera = [](const std::string& devId, std::int64_t room, std::int64_t order) {
        Value json = devicekit::deviceJSON(devId);
        json.set("name", "Camera " + devId);
        json.set("category", "sp");
        json.set("roomId", room);
        json.set("displayOrder", order);
        return json;
    };
    // Chosen so that a mistake shows: porch-b is listed before porch-a but has the higher order, 5
    // against 2, and hall has the lowest of all, so it would come first if the room were not
    // checked.
    putCameras(plain(1), { roomCamera("porch-b", kPorch, 5), roomCamera("porch-a", kPorch, 2), roomCamera("hall", 8, 1),
                             devicekit::deviceJSON("lamp") });
    cache->updateRoomList({ JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", kPorch }, { "name", "Porch" } })),
                              JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 8 }, { "name", "Hall" } })) },
        kHome);
    // Each camera is also related to its room in the cache, beside the roomId in its own record.
    for (const auto& [devId, room] : { std::pair { "porch-b", kPorch }, { "porch-a", kPorch }, { "hall", std::int64_t(8) } })
        cache->addRoomDeviceRelationWithDeviceId(devId, kHome, room);
    cache->drain();
    ASSERT_NO_FATAL_FAILURE(openGrid());
    auto ids = [&] {
        std::vector<std::string> out;
        for (const auto& d : grid->deviceList())
            out.push_back(d->devId());
        return out;
    };
    // The page already open changes its tiles in place. The model carries just an id, which is
    // enough to find the room's cameras.
    grid->reloadWithRoom(JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", kPorch } })));
    settle();
    EXPECT_EQ(ids(), (std::vector<std::string> { "porch-a", "porch-b" }));
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 2);
    // Only rooms 7 and 8 were filed.
    grid->reloadWithRoom(JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", 99 } })));
    settle();
    EXPECT_TRUE(ids().empty());
}

TEST_F(MultiCameraPage, SelectingACameraOpensItsPage)
{
    putCameras(plain(6));
    ASSERT_NO_FATAL_FAILURE(openGrid("cam5"));
    EXPECT_EQ(grid->selectedIndex(), 5u);
    // Tile 5 lies on page 5 / 4 = 1, which it shares with tile 4.
    EXPECT_EQ(grid->currentPage(), 1u);
    EXPECT_EQ(takeFetched(), (std::vector<std::string> { "cam4", "cam5" }));
    EXPECT_TRUE(UITestDriver::findViewWithText("Camera cam5"));
    // A tap on tile 4 of the same page selects it; no stream changes.
    auto cell = grid->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(4, 0));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(UITestDriver::tapView(*cell));
    settle();
    EXPECT_EQ(grid->selectedIndex(), 4u);
    EXPECT_TRUE(takeFetched().empty());
    EXPECT_TRUE(UITestDriver::findViewWithText("Camera cam4"));
}

TEST_F(MultiCameraPage, TheRouteFromTheHomePresentsTheGrid)
{
    putCameras(plain(2));
    auto tabs = std::make_shared<UITabBarController>();
    // The grid will be presented over the tab controller, so the window needs it as the root
    // before the route is opened.
    tabs->setViewControllers({ nav });
    window->setRootViewController(tabs);
    settle();
    // The home id travels as text in the route's parameters.
    ASSERT_TRUE(open("jv_multi_camera_panel", Value::dict({ { "homeId", std::to_string(kHome) } })));
    settle();
    // The grid comes inside a navigation controller of its own, not pushed onto the one of the
    // home.
    auto presented = std::dynamic_pointer_cast<UINavigationController>(tabs->presentedViewController());
    ASSERT_TRUE(presented);
    grid = std::dynamic_pointer_cast<JVMultiCameraViewController>(presented->topViewController());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->deviceList().size(), 2u);
    EXPECT_EQ(takeFetched(), (std::vector<std::string> { "cam0", "cam1" }));
    // Its back item disconnects and closes the presentation.
    grid->jv_naviBackItemAction(nullptr);
    settle();
    EXPECT_FALSE(tabs->presentedViewController());
}

TEST_F(MultiCameraPage, ThePadOffersOnlyTheDirectionsTheSelectedCameraLists)
{
    CameraSpec leftRight { "turns" };
    // These two values leave left and right usable and rule out up and down.
    leftRight.directions = Value::array({ "2", "6" });
    CameraSpec all { "free" };
    CameraSpec away { "away", false };
    // Lists all four directions, so the buttons found disabled on this tile are so because it is
    // offline.
    away.directions = Value::array({ "0", "2", "4", "6" });
    CameraSpec battery { "battery", true, 2, false, true };
    putCameras({ leftRight, all, away, battery });
    ASSERT_NO_FATAL_FAILURE(openGrid());
    // What the pad shows for each selected tile. The disabled set holds button tags, so { 4, 8 }
    // leaves only 1 and 2, right and left, enabled.
    struct Case {
        std::size_t tile;
        bool pad;
        std::set<int> disabled; // 1 right, 2 left, 4 up, 8 down
    } cases[] = {
        { 0, true, { 4, 8 } },
        { 1, true, {} },            // a free-text direction point lists no limits
        { 2, true, { 1, 2, 4, 8 } }, // offline
        { 3, false, {} },           // a low-power camera has no pad
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        grid->selectCameraAtIndex(c.tile);
        settle();
        EXPECT_EQ(grid->isPtzHidden(), !c.pad);
        // Without a pad its buttons mean nothing, so the remaining checks are skipped.
        if (!c.pad)
            continue;
        EXPECT_FALSE(grid->ptzControlView()->isHidden());
        EXPECT_FALSE(grid->ptzControlView()->zoomInButton()->isHidden()) << "the PTZ camera zooms (163)";
        for (const auto& button : grid->ptzControlView()->directionButtons())
            EXPECT_EQ(button->isEnabled(), !c.disabled.contains(int(button->tag()))) << "direction " << button->tag();
    }
}

TEST_F(MultiCameraPage, InLandscapeTheMaskReplacesTheBarAndItsGuideShowsOnlyInSingleView)
{
    CameraSpec leftRight { "turns" };
    leftRight.directions = Value::array({ "2", "6" });
    CameraSpec battery { "battery", true, 2, false, true };
    putCameras({ leftRight, battery });
    ASSERT_NO_FATAL_FAILURE(openGrid());
    // The mask is there from the opening on, hidden while the grid is upright.
    auto mask = grid->fsControlView();
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->isHidden());
    grid->fullscreenAction();
    settle();
    ASSERT_TRUE(grid->isFullScreen());
    EXPECT_FALSE(mask->isHidden());
    EXPECT_TRUE(grid->soundButton()->superview()->isHidden()) << "the bottom bar gives way";
    EXPECT_TRUE(mask->isHDBtnHidden()) << "every tile plays SD";
    EXPECT_TRUE(mask->controlView()->isHidden()) << "no guide over four tiles";
    EXPECT_TRUE(mask->zoominBtn()->isHidden());

    // Tile 0 comes twice, so the guide is seen to return after the battery camera had it hidden.
    // It also leaves tile 0 selected for the direction check after the loop.
    struct Case {
        std::size_t tile;
        bool guide;
    } cases[] = { { 0, true }, { 1, false }, { 0, true } };
    // Goes to single view without leaving full screen.
    grid->pickCameraAtIndex(0);
    settle();
    ASSERT_EQ(grid->pageSize(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        grid->selectCameraAtIndex(c.tile);
        settle();
        EXPECT_EQ(mask->controlView()->isHidden(), !c.guide);
        EXPECT_EQ(mask->zoominBtn()->isHidden(), !c.guide) << "the PTZ camera zooms (163)";
        EXPECT_TRUE(grid->ptzControlView()->isHidden()) << "the portrait pad stays away";
    }
    // Up and down are not in the camera's list.
    for (const auto& button : mask->controlView()->directionButtons())
        EXPECT_EQ(button->isEnabled(), button->tag() == 1 || button->tag() == 2) << "direction " << button->tag();

    // The back button of the mask leaves full screen only; the grid itself stays open.
    ASSERT_TRUE(UITestDriver::tapView(*mask->backButton()));
    settle();
    EXPECT_FALSE(grid->isFullScreen());
    EXPECT_TRUE(mask->isHidden());
    EXPECT_FALSE(grid->soundButton()->superview()->isHidden());
    EXPECT_FALSE(grid->ptzControlView()->isHidden()) << "the pad is back in portrait";
}

// Full screen offers no back swipe, which would stand the screen upright
// under the landscape controls; upright the grid can be swiped away.
TEST_F(MultiCameraPage, ABackSwipeLeavesTheGridInFullScreenAndPopsItUpright)
{
    camera_test::TurningScreen screen;
    putCameras(plain(2));
    // Hands the shared check what it needs to know of this page: how to open it in full screen,
    // how to tell that it is still there with its controls, how to settle, and how to leave it.
    camera_test::expectFullScreenOutlastsBackSwipes(*nav,
        { [&]() -> std::shared_ptr<UIViewController> {
             openGrid();
             grid->fullscreenAction();
             settle();
             return grid;
         },
            [&] { return grid->isFullScreen() && !grid->fsControlView()->isHidden(); }, [&] { settle(); },
            [&] {
                // fullscreenAction switches both ways, so calling it without this check could turn
                // an upright grid on its side again.
                if (grid->isFullScreen())
                    grid->fullscreenAction();
                settle();
                nav->popToRootViewControllerAnimated(false);
                settle();
                // Released so that the grid opened below is a new one, not the one that was just
                // popped.
                grid.reset();
            } });
    ASSERT_NO_FATAL_FAILURE(openGrid());
    // Begins 4 pt from the left edge, where a back swipe starts, and crosses most of the screen.
    ASSERT_TRUE(UITestDriver::drag({ 4, 300 }, { 340, 300 }, 10, 0.3));
    settle();
    EXPECT_NE(nav->topViewController().get(), grid.get()) << "upright the swipe takes the grid away";
    EXPECT_FALSE(camera_test::screenOnItsSide());
}

TEST_F(MultiCameraPage, AFisheyeTileShowsItsDeWarpedPictureAndTheOthersTheirVideo)
{
    putCameras({ { "cam0" }, { .devId = "fish", .uiName = "singleHalfFisheyeCamera" } });
    openGrid();
    ASSERT_EQ(grid->deviceList().size(), 2u);
    for (long i = 0; i < 2; ++i) {
        // Looks the fisheye camera up by id instead of trusting its place among the tiles.
        bool fisheye = grid->deviceList()[std::size_t(i)]->devId() == "fish";
        auto video = grid->playViewAtIndex(i)->videoView();
        ASSERT_TRUE(video);
        // An ordinary tile shows the camera's own video view; the fisheye tile must hold another
        // view in its place.
        EXPECT_EQ(video == grid->cameraAtIndex(i)->videoView(), !fisheye) << i;
        EXPECT_EQ(video->accessibilityIdentifier() == "jarvo_ipc_grid_fisheye", fisheye) << i;
        // Both fill their tile.
        EXPECT_EQ(video->frame(), grid->playViewAtIndex(i)->bounds()) << i;
    }
}

// The pad takes half of the height left between the navigation bar and the button bar once the
// video is subtracted, but at least 180 pt. With 400 pt free it would be 200 high; with 300 pt
// free the half is 150, so it stays at 180 and the video has to move up.
TEST_F(MultiCameraPage, ThePadIsAtLeast180PointsAndLiftsTheVideoOntoItWhenSpaceIsShort)
{
    struct Case {
        const char* name;
        double screenHeight;
        bool lifted;
    };
    const Case cases[] = {
        { "a phone of 667 pt: too little room", 667, true },
        { "a tall screen of 1100 pt: room to spare", 1100, false },
    };
    CameraSpec turns { "turns" };
    putCameras({ turns });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Screen and window get the new size before the grid opens, so its first layout already
        // works with that height.
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, c.screenHeight));
        window->setFrame(CGRect::make(0, 0, 375, c.screenHeight));
        window->layoutIfNeeded();
        ASSERT_NO_FATAL_FAILURE(openGrid());
        grid->selectCameraAtIndex(0);
        settle();
        ASSERT_FALSE(grid->isPtzHidden());
        CGRect pad = grid->ptzControlView()->frame();
        CGRect bar = grid->buttonContainer()->frame();
        CGRect video = grid->collectionView()->frame();
        // The lower edge of the navigation bar: the status bar plus 44 pt.
        double naviBottom = JV_StatusBarHeight() + 44;
        double room = (bar.origin.y - naviBottom - video.size.height) * 0.5;
        EXPECT_EQ(pad.maxY(), bar.origin.y) << "the pad sits on the button bar";
        EXPECT_EQ(pad.size.width, 375);
        if (c.lifted) {
            EXPECT_EQ(pad.size.height, 180) << "never lower than 180 pt";
            EXPECT_EQ(video.maxY(), pad.origin.y) << "the video moves up to sit on the pad";
        } else {
            EXPECT_GT(pad.size.height, 180);
            EXPECT_DOUBLE_EQ(pad.size.height, room) << "half the room between the video and the bar";
            EXPECT_LE(video.maxY(), pad.origin.y);
            // On the tall screen this is 1100 / 2 = 550, the middle of the whole screen, not of
            // the space between the bars.
            EXPECT_DOUBLE_EQ(video.midY(), c.screenHeight / 2) << "the video stays centred";
        }
        // Each case opens a grid of its own, so nothing of the previous layout carries over.
        nav->popViewControllerAnimated(false);
        settle();
        grid.reset();
    }
}

// The dark grid asks for a light status bar and hides the home indicator,
// over the page it was pushed on and when it is presented by itself
// (full screen, fading in); leaving brings back the page below's bar.
TEST_F(MultiCameraPage, TheGridKeepsALightStatusBarAndHidesTheHomeIndicator)
{
    putCameras(plain(2));
    auto app = UIApplication::sharedApplication();
    // The page below gets the opposite style first; otherwise neither the change to light nor the
    // return to dark would show.
    setJv_topBarStatusBarStyle(*nav->topViewController(), UIStatusBarStyle::DarkContent);
    ASSERT_EQ(app->statusBarStyle(), UIStatusBarStyle::DarkContent);
    grid = std::make_shared<JVMultiCameraViewController>();
    grid->setHomeId(kHome);
    // The presentation styles hold from construction, before the page is pushed or shown.
    EXPECT_EQ(grid->modalPresentationStyle(), UIModalPresentationStyle::FullScreen);
    EXPECT_EQ(grid->modalTransitionStyle(), UIModalTransitionStyle::CrossDissolve);
    nav->pushViewController(grid, false);
    settle();
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent);
    // Asked of the navigation controller, which has to pass on the wish of the grid on top.
    EXPECT_TRUE(nav->prefersHomeIndicatorAutoHidden());
    grid->jv_naviBackItemAction(nullptr);
    settle();
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::DarkContent) << "the page below's again";
    EXPECT_FALSE(nav->prefersHomeIndicatorAutoHidden());
}

// The grid turns only once it is built, never while a swipe is under way
// or the app is not active (a call, the control centre); the swipe also
// takes the tools and full screen until it lands. A pushed grid's back
// item lets its cameras go and returns to the page below.
TEST_F(MultiCameraPage, TheGridTurnsOnlyWhenBuiltActiveAndNotSwipingAndItsBackItemPops)
{
    putCameras(plain(5));
    // Built without being shown, so the first checks meet a page whose views do not exist yet.
    grid = std::make_shared<JVMultiCameraViewController>();
    grid->setHomeId(kHome);
    EXPECT_FALSE(grid->canRotate()) << "not before it is built";
    EXPECT_EQ(grid->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskPortrait));
    nav->pushViewController(grid, false);
    settle();
    EXPECT_TRUE(grid->canRotate());
    EXPECT_TRUE(grid->shouldAutorotate());
    EXPECT_EQ(grid->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskAllButUpsideDown));

    auto& center = NSNotificationCenter::defaultCenter();
    // Only the notice is posted; the grid follows these notices to know whether the app is active.
    center.post(UIApplicationWillResignActiveNotification);
    EXPECT_FALSE(grid->canRotate()) << "the app is not active";
    EXPECT_FALSE(grid->shouldAutorotate());
    center.post(UIApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(grid->canRotate());

    auto& tiles = *grid->collectionView();
    // The scroll callbacks are called by hand, which lets the test stop between the lift of the
    // finger and the end of the glide.
    grid->scrollViewWillBeginDragging(tiles);
    EXPECT_FALSE(grid->canRotate()) << "a swipe is under way";
    EXPECT_FALSE(grid->fullScreenButton()->isEnabled());
    EXPECT_FALSE(grid->soundButton()->isEnabled());
    // The true announces a glide, so the lock has to outlast the end of the drag.
    grid->scrollViewDidEndDragging_willDecelerate(tiles, true);
    EXPECT_FALSE(grid->canRotate()) << "still gliding";
    grid->scrollViewDidEndDecelerating(tiles);
    EXPECT_TRUE(grid->canRotate());
    EXPECT_TRUE(grid->fullScreenButton()->isEnabled());
    // Begins a second swipe and ends it through the other callback, since either one has to
    // release the lock.
    grid->scrollViewWillBeginDragging(tiles);
    grid->scrollViewDidEndScrollingAnimation(tiles);
    EXPECT_TRUE(grid->canRotate()) << "a scroll that ends by itself lands too";
    grid->scrollViewDidEndDecelerating(tiles);

    grid->jv_naviBackItemAction(nullptr);
    settle();
    EXPECT_NE(nav->topViewController(), grid) << "a pushed grid pops";
    // The page object is still alive through the fixture, so this shows that going back empties
    // it, not that it was destroyed.
    EXPECT_FALSE(grid->cameraAtIndex(0)) << "its cameras are let go";
    EXPECT_FALSE(grid->playViewAtIndex(0));
}
