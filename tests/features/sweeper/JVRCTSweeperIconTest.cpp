/*
 * Follows mark icons from a panel's address to the screen: a loopback HTTPS server hands out
 * solid-colour PNGs, the shared image manager fetches them, and the tests read a pixel, the mark's
 * size and the server's request list to learn which picture shows and how often it was fetched.
 * The map registry, the screen, the image caches and the session settings outlive a test, so the
 * fixture resets them at both ends. Downloads take real time and need the run loop turned; drops
 * and tap delays move only when the manual clock is advanced.
 */
#include <gtest/gtest.h>

#include "features/sweeper/laser/JVRCTLaserMap.h"
#include "features/sweeper/point/JVRCTPointMapContentView.h"
#include "features/sweeper/util/JVRCTSweeperImage.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "features/sweeper/vision/JVRCTVisionMap.h"
#include "features/sweeper/vision/JVRCTVisionMapContentView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace sweepericons {

// Real-time bound for the loopback download; never reached when things work.
constexpr double kWaitSeconds = 60;
// Both colours are opaque, in alpha, red, green, blue order. The top byte is cut off before a
// picture is made or compared, so only the low 24 bits tell them apart.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;

// Gives a square PNG of one colour, so that a single pixel is enough to recognise it later. The
// side is counted in pixels: 72 here becomes 24 points once divided by a screen scale of 3.
std::string pngOf(std::uint32_t argb, int pixels)
{
    auto image = UIImage::imageWithColor(UIColor::colorWithHex(argb & 0xFFFFFF), { double(pixels), double(pixels) });
    auto bytes = image->pngData();
    // Built from a begin and end pair because PNG data holds zero bytes, at which a C string would
    // stop.
    return std::string(bytes->begin(), bytes->end());
}

// The result is unwrapped without a check, so the text given here has to be valid JSON.
Value json(std::string_view text) { return Value::fromJSON(text).value(); }

// The smallest map data these tests need: 8,000 equal cells, with the origin at (50, 40), the
// middle of the grid. Marks with negative coordinates, such as the charger at (-20, 10), therefore
// still fall inside it. The cells travel as the text of an array, not as an array value.
Value floorMap()
{
    std::string data = "[";
    for (int i = 0; i < 100 * 80; ++i)
        data += i ? ",4293324272" : "4293324272";
    data += "]";
    Value d = Value::dict({ { "width", 100 }, { "height", 80 }, { "data", data } });
    d.set("origin", Value::dict({ { "x", 50 }, { "y", 40 } }));
    return d;
}

class SweeperIconFixture : public ::testing::Test {
protected:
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
        // The registry is emptied before any map is made; a map left registered by an earlier test
        // would otherwise still count beside this one's.
        JVRCTSweeperMapStateManager::sharedManager().attempDealloc();
        UIScreen::mainScreen()->reset();
        // A phone of scale 3: a 72-pixel picture shows 24 points wide.
        UIScreen::mainScreen()->setScale(3);
        UIImage::addResourcePath(sourceDir() / "app/bundle");
        m_server = std::make_unique<HttpsTestServer>(*s_identity);
        // The sizes are picked so that each way of measuring gives its own answer at scale 3: 72
        // pixels make 24 points, 30 pixels make 10, and the @3x picture keeps 60 where dividing
        // would give 20.
        m_server->route("/robot.png", HttpTestResponse::text(200, pngOf(kRed, 72), { { "Content-Type", "image/png" } }));
        m_server->route("/pile@3x.png", HttpTestResponse::text(200, pngOf(kGreen, 60), { { "Content-Type", "image/png" } }));
        m_server->route("/pin.png", HttpTestResponse::text(200, pngOf(kGreen, 30), { { "Content-Type", "image/png" } }));
        auto manager = JVWebImageManager::sharedManager();
        manager->memoryCache()->removeAll();
        manager->diskCache()->removeAll();
        std::string pem = s_ca->certificatePem();
        // The provider outlives this function, so it takes the certificate text by value. It has
        // to be in place before the first icon is set, because the server's certificate is signed
        // by an authority that only this configuration adds.
        manager->setSessionConfigurationProvider([pem] {
            auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
            config.setAdditionalTrustedCertificatesPEM(pem);
            return config;
        });
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }

    // The order matters: the window lets go of its views first, then the run loop delivers work
    // still queued while the server is alive, and only then does the server go. Emptying the
    // caches makes the next test fetch for itself, which its request counts depend on.
    void TearDown() override
    {
        window.reset();
        NSRunLoop::runUntilIdle();
        m_server.reset();
        auto manager = JVWebImageManager::sharedManager();
        manager->setSessionConfigurationProvider({});
        manager->memoryCache()->removeAll();
        manager->diskCache()->removeAll();
        UIScreen::mainScreen()->reset();
        JVRCTSweeperMapStateManager::sharedManager().attempDealloc();
    }

    // Returns a map that is in the window, laid out and drawn. At 200 by 160 points each of the
    // 100 by 80 cells is 2 points wide and high. The wait uses EXPECT because a fatal assertion
    // cannot be used in a function that returns a value; after a timeout the map is still returned
    // and the failure recorded.
    std::shared_ptr<JVRCTLaserMap> laserMap()
    {
        auto map = std::make_shared<JVRCTLaserMap>();
        map->setFrame({ 0, 0, 200, 160 });
        window->addSubview(map);
        map->layoutIfNeeded();
        map->setWidthProperty(200);
        map->setMapData(floorMap());
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return map->contentView()->mapLayer()->rendered(); }, kWaitSeconds));
        return map;
    }

    // Looks at the top left pixel alone, which is enough for pictures of one colour, and leaves
    // alpha out. A view with no image yet gives false, so this can be polled while a download
    // runs.
    static bool shows(const UIImageView& view, std::uint32_t argb)
    {
        auto image = view.image();
        return image && (image->pixelAt(0, 0) & 0xFFFFFF) == (argb & 0xFFFFFF);
    }
    static bool shows(const JVRCTSweeperMarkView& mark, std::uint32_t argb) { return shows(*mark.imageView(), argb); }

    // The kit's pictures are read afresh by each call: compare what they show.
    static bool samePicture(const UIImagePtr& a, const UIImagePtr& b)
    {
        // Two missing pictures do not count as the same, so a test cannot pass because neither one
        // loaded.
        if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight())
            return false;
        // Every fifth pixel in both directions is compared, which keeps this quick; a difference
        // lying wholly between the samples would go unnoticed.
        for (int y = 0; y < a->pixelHeight(); y += 5)
            for (int x = 0; x < a->pixelWidth(); x += 5)
                if (a->pixelAt(x, y) != b->pixelAt(x, y))
                    return false;
        return true;
    }

    static TestCertificateAuthority* s_ca;
    static TestIdentity* s_identity;
    // Installed while the fixture is constructed, so the manual clock is already running when
    // SetUp makes the server and the window.
    std::shared_ptr<ManualClock> m_clock = ManualClock::install();
    std::unique_ptr<HttpsTestServer> m_server;
    std::shared_ptr<UIWindow> window;
};

TestCertificateAuthority* SweeperIconFixture::s_ca = nullptr;
TestIdentity* SweeperIconFixture::s_identity = nullptr;

// With the screen at scale 3 a plain address turns 72 by 36 pixels into 24 by 12 points. When the
// address names a scale, the picture's own point size is used and the screen's scale has no part
// in it.
TEST(SweeperIconSize, PixelsOverTheScreenUnlessTheAddressNamesItsScale)
{
    // This test has no fixture, so it resets the shared screen itself, before and after.
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setScale(3);
    auto pixels = UIImage::imageWithColor(UIColor::whiteColor(), { 72, 36 });
    auto atTwo = UIImage::imageWithColor(UIColor::whiteColor(), { 20, 10 }, 2);
    struct Case {
        const char* what;
        UIImagePtr image;
        const char* url;
        CGSize size;
    };
    const Case cases[] = {
        { "a plain address: pixels over the screen's scale", pixels, "https://h/robot.png", { 24, 12 } },
        { "@3x in the address: the picture's own points", pixels, "https://h/robot@3x.png", { 72, 36 } },
        { "@2x likewise", atTwo, "https://h/robot@2x.png", { 20, 10 } },
        { "no picture", nullptr, "https://h/robot.png", { 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVRCTSweeperImageSize(c.image, c.url), c.size) << c.what;
    UIScreen::mainScreen()->reset();
}

TEST_F(SweeperIconFixture, TheKitsPlaceholdersAreInItsBundle)
{
    for (const char* name : { "jv_panel_sweeper_marker_icon", "jv_panel_sweeper_pile_icon", "jv_panel_sweeper_origin_icon",
             "jv_panel_sweeper_laser_appoint" }) {
        auto image = jvrct_imageNamed(name);
        ASSERT_TRUE(image) << name;
        EXPECT_GT(image->size().width, 10) << name;
    }
    // A name that is not in the bundle gives no picture, which shows that the checks in the loop
    // can fail.
    EXPECT_FALSE(jvrct_imageNamed("jv_panel_sweeper_nothing"));
}

TEST_F(SweeperIconFixture, TheRobotAndChargerShowThePanelsPicturesAtTheirSize)
{
    auto map = laserMap();
    auto content = map->contentView();
    // Both icons are set before their marks have a position, so the download and the placing
    // overlap as they may in a panel.
    map->setMarkerIcon(Value(m_server->url("/robot.png")));
    // The robot stands on the last point of the path, here (10, 5); that same point carries the
    // breathing settings.
    map->setPathData(R"([{"x":0,"y":0},{"x":10,"y":5,"hidden":false,"rate":1.6,"duration":1,"bgColor":"#802374CC"}])");
    map->setPileIcon(Value(m_server->url("/pile@3x.png")));
    map->setPilePosition(json(R"({"x":-20,"y":10})"));
    auto& robot = *content->markerImage();
    auto& pile = *content->pileImage();
    EXPECT_FALSE(robot.isBreathing()) << "not at the placeholder's size";
    // Both pictures are waited for, since the request count below is only settled when neither is
    // still on its way.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return shows(robot, kRed) && shows(pile, kGreen); }, kWaitSeconds));
    EXPECT_EQ(robot.bounds().size, (CGSize { 24, 24 })) << "72 pixels on a screen of scale 3";
    EXPECT_EQ(pile.bounds().size, (CGSize { 60, 60 })) << "an @3x address keeps the picture's points";
    EXPECT_EQ(robot.center(), content->mapPointScaleWithPoint({ 10, 5 })) << "a new size keeps the mark on its point";
    EXPECT_TRUE(robot.badgeLayer()->isHidden()) << "the picture replaces the badge";
    EXPECT_TRUE(robot.isBreathing()) << "breathing starts once the picture is in";
    // One request for each address, although setting an icon fetches it ahead and the mark asks
    // for it again.
    EXPECT_EQ(m_server->requests().size(), 2u);
    // The same icon with every new position is not fetched again.
    map->setPathData(R"([{"x":0,"y":0},{"x":12,"y":5}])");
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(m_server->requests().size(), 2u);
    EXPECT_EQ(robot.center(), content->mapPointScaleWithPoint({ 12, 5 }));
    // Stopped, then on again with the picture already in: it breathes at once.
    map->setPathData(R"([{"x":0,"y":0},{"x":14,"y":5,"hidden":true}])");
    // The hidden flag in the path's last point governs the breathing: true stops it and false
    // starts it again. Neither check turns the run loop first, so both changes have to happen
    // within the call.
    EXPECT_FALSE(robot.isBreathing());
    map->setPathData(R"([{"x":0,"y":0},{"x":16,"y":5,"hidden":false,"rate":1.6,"duration":1}])");
    EXPECT_TRUE(robot.isBreathing());
    EXPECT_EQ(m_server->requests().size(), 2u);
}

// The mark's size comes from the downloaded pixels, 1500 / 3 by 900 / 3, while the picture kept in
// memory is smaller. Its longer side is 640 and the other follows the ratio: 900 * 640 / 1500 =
// 384. Working the size out from the shrunken picture would give a mark of about 213 points
// instead of 500.
TEST_F(SweeperIconFixture, ACameraPhotoAsTheMarkerIsHeldShrunkAtItsOwnSize)
{
    auto image = UIImage::imageWithColor(UIColor::colorWithHex(0xFF0000), { 1500, 900 });
    auto bytes = image->pngData();
    m_server->route("/photo.png",
        HttpTestResponse::text(200, std::string(bytes->begin(), bytes->end()), { { "Content-Type", "image/png" } }));
    auto map = laserMap();
    map->setMarkerIcon(Value(m_server->url("/photo.png")));
    map->setPathData(R"([{"x":0,"y":0},{"x":10,"y":5}])");
    auto& robot = *map->contentView()->markerImage();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return shows(robot, kRed); }, kWaitSeconds));
    EXPECT_EQ(robot.bounds().size, (CGSize { 500, 300 })) << "1,500 pixels on a screen of scale 3";
    auto shown = robot.imageView()->image();
    EXPECT_EQ(shown->pixelWidth(), 640);
    EXPECT_EQ(shown->pixelHeight(), 384);
}

// Each icon a panel names is fetched as it is set, before its mark is
// placed, so the mark shows its picture at once; text that is no web
// address is not fetched.
TEST_F(SweeperIconFixture, IconsAreFetchedAheadAndShowAtOnceWhenTheMarkIsPlaced)
{
    struct Case {
        const char* icon;
        const char* path;
        // A pointer to the setter lets one loop body drive all three icons; further down it also
        // tells which view should show the picture.
        void (JVRCTLaserMap::*set)(const Value&);
        std::uint32_t shows;
    };
    const Case cases[] = {
        { "the robot's", "/robot.png", &JVRCTLaserMap::setMarkerIcon, kRed },
        { "the charger's", "/pile@3x.png", &JVRCTLaserMap::setPileIcon, kGreen },
        { "the appointment pin's", "/pin.png", &JVRCTLaserMap::setAppointIcon, kGreen },
    };
    for (const auto& c : cases) {
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        JVWebImageManager::sharedManager()->diskCache()->removeAll();
        auto map = laserMap();
        auto content = map->contentView();
        // The server keeps its request list across the rounds, so each round counts from where the
        // last one ended.
        std::size_t before = m_server->requests().size();
        for (const char* notAnAddress : { "pile.png", "ftp://127.0.0.1/pin.png", "" })
            ((*map).*c.set)(Value(notAnAddress));
        ((*map).*c.set)(Value(m_server->url(c.path)));
        // Both conditions are needed. The server notes a request before the client has the
        // picture, and no load running could also be true before one has begun. Together they mean
        // the picture has arrived and can be shown without a wait.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0
                                                     && m_server->requestCount(c.path) == 1; },
            kWaitSeconds))
            << c.icon;
        EXPECT_EQ(m_server->requests().size(), before + 1) << c.icon << ": text that is no address is not fetched";
        EXPECT_TRUE(content->markerImage()->isHidden()) << c.icon << ": no mark placed yet";
        EXPECT_TRUE(content->pileImage()->isHidden()) << c.icon;
        EXPECT_FALSE(content->appointPin()) << c.icon;
        // Placed, each shows its picture at once: it is in memory already.
        map->setPathData(R"([{"x":3,"y":4}])");
        // All three marks are placed in each round, whichever icon is under test; the ones without
        // an icon must not cause a request.
        map->setPilePosition(json(R"({"x":-20,"y":10})"));
        ASSERT_TRUE(content->addAreaWithJSON(json(R"({"id":"a1","type":1,"points":[{"x":10,"y":10}]})"))) << c.icon;
        const UIImageView* shown = c.set == &JVRCTLaserMap::setMarkerIcon ? content->markerImage()->imageView().get()
            : c.set == &JVRCTLaserMap::setPileIcon                       ? content->pileImage()->imageView().get()
                                                                         : content->appointPin().get();
        ASSERT_TRUE(shown) << c.icon;
        // The run loop has not turned since the marks were placed, so a picture seen here can only
        // have come from memory.
        EXPECT_TRUE(shows(*shown, c.shows)) << c.icon;
        EXPECT_EQ(m_server->requestCount(c.path), 1u) << c.icon;
        // The window also holds the map, so it is taken out here; otherwise the maps of earlier
        // rounds would stay alive and registered.
        map->removeFromSuperview();
    }
}

TEST_F(SweeperIconFixture, AnIconThatCannotLoadLeavesThePlaceholderAtItsSize)
{
    auto map = laserMap();
    auto content = map->contentView();
    // The server has no route for this path, so the load ends without a picture.
    map->setMarkerIcon(Value(m_server->url("/missing.png")));
    map->setPathData(R"([{"x":4,"y":4}])");
    auto placeholder = jvrct_imageNamed("jv_panel_sweeper_marker_icon");
    auto& robot = *content->markerImage();
    // The request is awaited first, to be sure the address was really tried; the size then tells
    // that the placeholder has been taken up in its stead.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !m_server->requests().empty(); }, kWaitSeconds));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return robot.bounds().size == placeholder->size(); }, kWaitSeconds));
    EXPECT_TRUE(samePicture(robot.imageView()->image(), placeholder));
    EXPECT_FALSE(robot.isHidden());
}

// One pin serves each appointment in turn. The pointer taken after the first area is used to the
// end, so the new picture and the new place must both appear on that same view.
TEST_F(SweeperIconFixture, TheAppointmentPinShowsTheKitsPinOrThePanelsPicture)
{
    auto map = laserMap();
    auto content = map->contentView();
    ASSERT_TRUE(content->addAreaWithJSON(json(R"({"id":"a1","type":1,"points":[{"x":10,"y":10}]})")));
    auto pin = content->appointPin();
    ASSERT_TRUE(pin);
    auto kitPin = jvrct_imageNamed("jv_panel_sweeper_laser_appoint");
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return pin->bounds().size == kitPin->size(); }, kWaitSeconds));
    EXPECT_TRUE(samePicture(pin->image(), kitPin));
    // The picture's tip, its bottom middle, is the point.
    m_clock->advance(0.3);
    // The pin's centre is its anchor, at the bottom middle of the picture: the frame runs from one
    // picture height above the point down to the point, and half a width to either side.
    CGRect picture = pin->frame();
    EXPECT_NEAR(picture.origin.y + picture.size.height, pin->center().y, 1e-9);
    EXPECT_NEAR(picture.origin.x + picture.size.width / 2, pin->center().x, 1e-9);
    map->setAppointIcon(Value(m_server->url("/pin.png")));
    ASSERT_TRUE(content->addAreaWithJSON(json(R"({"id":"a2","type":1,"points":[{"x":-5,"y":3}]})")));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return shows(*pin, kGreen); }, kWaitSeconds));
    // 30 pixels on a screen of scale 3.
    EXPECT_EQ(pin->bounds().size, (CGSize { 10, 10 }));
    m_clock->advance(0.3);
    EXPECT_EQ(pin->center(), content->mapPointScaleWithPoint({ -5, 3 }));
}

TEST_F(SweeperIconFixture, AVisionMapsSpotGoesWhereTheUserTapsWhileEditing)
{
    auto map = std::make_shared<JVRCTVisionMap>();
    map->setWidthProperty(240);
    map->setHeightProperty(160);
    map->setFrame({ 0, 0, 240, 160 });
    window->addSubview(map);
    map->layoutIfNeeded();
    map->setRadius(3);
    auto content = map->contentView();
    // Taps place a spot only when the map state is 1 and editing is on. The state is set first, so
    // the first tap below is refused for want of editing alone.
    content->setMapState(1);
    auto tapCell = [&](double x, double y) {
        // Goes from map cell to content point to window point, as the test driver taps in the
        // window; passing no view means the window itself.
        CGPoint at = content->convertPoint_toView(content->mapPointScaleWithPoint({ x, y }), nullptr);
        EXPECT_TRUE(UITestDriver::tapAtPoint(at));
        // The single tap waits out a possible second one.
        m_clock->advance(0.5);
        NSRunLoop::runUntilIdle();
    };
    tapCell(5, 5);
    EXPECT_FALSE(content->spotMarker()) << "not while the panel forbids editing";
    content->setEditMap(true);
    tapCell(5, 5);
    auto spot = content->spotMarker();
    ASSERT_TRUE(spot);
    EXPECT_FALSE(spot->isHidden());
    m_clock->advance(0.3);
    EXPECT_EQ(spot->center(), content->mapPointScaleWithPoint({ 5, 5 }));
    Value info = content->userInfo();
    ASSERT_EQ(info["data"].count(), 1u);
    // The spot is reported in map cells, so the tap has made the whole way to the screen and back
    // with its value unchanged.
    EXPECT_NEAR(info["data"][0]["x"].doubleValue(), 5, 1e-9);
    EXPECT_NEAR(info["data"][0]["y"].doubleValue(), 5, 1e-9);
    tapCell(8, 2);
    m_clock->advance(0.3);
    EXPECT_EQ(content->spotMarker(), spot) << "one spot";
    EXPECT_EQ(spot->center(), content->mapPointScaleWithPoint({ 8, 2 }));
    // Leaving state 1 does not take the spot away, yet userInfo no longer lists it: what is
    // reported depends on the state, not on what is on screen.
    content->setMapState(2);
    tapCell(1, 1);
    m_clock->advance(0.3);
    EXPECT_EQ(spot->center(), content->mapPointScaleWithPoint({ 8, 2 })) << "only map state 1 moves it";
    EXPECT_EQ(content->userInfo()["data"].count(), 0u);
}

// Where the panel gives no picture the point and vision maps show nothing
// for the robot, the start and the charger; only the laser map draws its
// own badges then. A picture and a reset leave it so.
TEST_F(SweeperIconFixture, WithoutAPictureOnlyTheLaserMapDrawsItsBadges)
{
    // The content views are made bare, with no map around them and no window, as only the marks'
    // own layers are looked at.
    auto laser = std::make_shared<JVRCTLaserMapContentView>();
    auto point = std::make_shared<JVRCTPointMapContentView>();
    auto vision = std::make_shared<JVRCTVisionMapContentView>();
    struct Case {
        const char* name;
        std::shared_ptr<JVRCTSweeperMarkView> mark;
        bool badge;
    } cases[] = {
        { "laser robot", laser->markerImage(), true },
        { "laser charger", laser->pileImage(), true },
        { "point robot", point->markerImage(), false },
        { "point charger", point->pileImage(), false },
        { "vision robot", vision->markerImage(), false },
        { "vision start", vision->initialImage(), false },
        { "vision charger", vision->pileImage(), false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks may start out hidden; showing them first makes sure that a missing badge is the
        // badge's own doing.
        c.mark->setHidden(false);
        EXPECT_EQ(!c.mark->badgeLayer()->isHidden(), c.badge);
        c.mark->setImageWithURLString(m_server->url("/robot.png"), nullptr);
        // Checked before the run loop turns, so it is the address being set that hides the badge,
        // not the arrival of the picture.
        EXPECT_TRUE(c.mark->badgeLayer()->isHidden()) << "a picture replaces the badge";
        c.mark->clearImage();
        EXPECT_EQ(!c.mark->badgeLayer()->isHidden(), c.badge) << "after a reset";
        EXPECT_FALSE(c.mark->imageView()->image());
    }
    // Setting up the data afresh must not bring a badge back on the maps that draw none.
    point->initDataSource();
    vision->initDataSource();
    EXPECT_TRUE(point->markerImage()->badgeLayer()->isHidden());
    EXPECT_TRUE(vision->initialImage()->badgeLayer()->isHidden());
}

} // namespace sweepericons
