// The home header in the running home tab against the local cloud's demo
// account: the weather and sensor readings of the demo home (it has a
// position), the network tip while the platform says the internet is
// unreachable, the pinned scenes of a scene service, and the room menu the
// tab bar's settings button opens. Each is drawn and compared with its
// reference picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/JVJXHomeDeviceTempDataUtil.h"
#include "features/home/JVSmartHouseRequestBiz.h"
#include "features/home/dashboard/JVFamilyDashboardViewController.h"
#include "features/home/model/JVHomeListHandler.h"
#include "features/home/skin/JVPopOptionView.h"
#include "features/home/skin/JVSHDefaultNetworkTipsView.h"
#include "features/home/skin/JVSHDefaultSceneItemView.h"
#include "features/home/skin/JVSHDefaultScenesView.h"
#include "features/home/skin/JVSHDefaultTabHoverView.h"
#include "features/home/skin/JVSHDefaultWeatherView.h"
#include "features/home/skin/JVSHDefaultTopNaviBarLeftItemView.h"
#include "features/home/skin/JVSHDefaultTopNaviBarView.h"
#include "features/home/skin/JVSHWebImage.h"
#include "features/home/skin/JVSmartHouseDefaultUISkinImpl.h"
#include "features/home/tab/JVHomeIndexContentViewController.h"
#include "features/home/tab/JVHomeIndexViewController.h"
#include "features/home/tab/JVSmartHouseImpl.h"
#include "features/family/ui/JVFamilyProtocol.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleServiceManager.h"
#include "modulekit/JVTabItemAttribute.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIInstanceNames.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "tools/cloud/CloudSceneEngine.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/features/home/HomeTabCloudFixture.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeScreenCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/webimage/JVWebImageAppSession.h"

namespace {

// Folder that testsupport::matchesReference gets together with a picture's name. Four of the tests
// below compare a snapshot with a picture from it.
const char* const kHeaderReferences = "tests/features/home/reference";

// Plays the home module's map service: the picker confirmed on a place at
// once. The home screen must save what it brings.
class HeaderMapService : public NSObject, public JVMapKitProtocol {
    JV_CLASS(HeaderMapService, NSObject)
public:
    // The home module creates the service through its registration, so a test holds no instance to
    // ask. The count is therefore static and handed out by reference: the test sets it to 0 before
    // the tab is shown and reads it after the tap. It outlives a test, so a user who skips the
    // reset also counts earlier calls.
    static int& opened()
    {
        static int count = 0;
        return count;
    }
    void gotoMapViewControllerWithDoneActionBlock(DoneBlock done) override
    {
        // Counts the call before looking at the block, so an opening without a block is counted
        // too. The block runs inside this call, which means the place is known before the method
        // returns. Its arguments are the name, the latitude and then the longitude, the reverse of
        // the order weatherAt() takes.
        ++opened();
        if (done)
            done("New York Central Park", 40.7830, -73.9650);
    }
};
JV_REGISTER_CLASS(HeaderMapService);

// Runs the home tab as the signed-in demo user, with a brand bundle, cloud pictures and a network
// state the test controls. SetUp only prepares the process and the window; a test first arranges
// its cloud data or services and then calls showHomeTab(), so that the tab's first load already
// finds them.
class HomeHeaderCloud : public HomeTabCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        startHomeProcess();
        // Kept in a member as well as installed, because the network tip's test changes the state
        // later through setState(). Each test starts on WiFi, so no tip is expected until a test
        // asks for one.
        network = std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi());
        Reachability::setSource(network);
        // The default brand's switches (it shows the weather), without its
        // module list.
        auto brand = dir / "Brand.app";
        std::filesystem::create_directories(brand);
        // copy_file without options fails when the target exists, so the fixture's dir has to be
        // fresh for each test. Only custom.json is copied, which leaves the rest of the brand's
        // bundle out.
        std::filesystem::copy_file(testsupport::sourceDir() / "app" / "bundle" / "custom.json", brand / "custom.json");
        NSBundle::setMainBundle(NSBundle::bundleWithPath(brand.string()));
        // Comes after the bundle switch: a configuration created from the previous main bundle
        // must not stay in use once Brand.app is the main one. TearDown keeps the same order when
        // it goes back.
        JVCustomConfig::resetSharedInstance();
        // Tiles fetch their icons from the local cloud as the app does; an
        // earlier test's unfolded tile was cleared with the process above.
        useCloudPictures();
        showAppWindow();
        // A failed ASSERT inside signInDemo() only leaves that function; the macro makes it end
        // SetUp as well. GoogleTest then skips the test body but still runs TearDown, so TearDown
        // has to work when showHomeTab() was never called.
        ASSERT_NO_FATAL_FAILURE(signInDemo());
    }

    void TearDown() override
    {
        // Alerts are told to go first, while the window still has its controllers, and the settle
        // gives their removal time to finish before the screen is taken apart.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(1);
        // Holds only the names showHomeTab() registered. For a test that ended before that call
        // the list is empty and nothing is unregistered.
        for (const auto& name : routeNames)
            JVModuleRouteManager::oneInstance()->unregistRoute(name);
        // The screen is let go and the run loop drained before the scene source, picture loader
        // and reachability source below are withdrawn, so that work already queued by the tab runs
        // while they are still in place.
        window->setRootViewController(nullptr);
        NSRunLoop::runUntilIdle();
        JVSmartHouseRequestBiz::setSceneListSource(nullptr);
        jvsh_setWebImageLoader(nullptr);
        JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
        // The memory cache belongs to the shared manager and would otherwise carry this test's
        // pictures into the next one, which could then show an icon without fetching it.
        JVWebImageManager::sharedManager()->memoryCache()->removeAll();
        Reachability::setSource(nullptr);
        UIImage::setResourcePaths({});
        NSBundle::setMainBundle(nullptr);
        JVCustomConfig::resetSharedInstance();
        // Reads NSBundle::mainBundle() at this moment, so it has to follow setMainBundle(nullptr)
        // above. Moved before it, the language loader would keep a bundle inside this test's own
        // directory.
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
        devicekit::resetKit();
        JVSmartHouseHomeBiz::clearCacheHome();
        JarvoUser::clearUserInfo();
        ApiCloudFixture::TearDown();
        restoreHomeProcess();
    }

    // Registers the module's routes before the tab shows, so that a tap can open a page by its
    // route, and notes each name for TearDown. It also fills nav from the window's root
    // controller; nav stays null when that root is not a navigation controller. Call it after the
    // test's cloud data and services are ready.
    std::shared_ptr<JVHomeIndexViewController> showHomeTab()
    {
        module = std::make_shared<JVSmartHouseImpl>();
        if (auto names = module->registModuleRoutes())
            for (const auto& name : *names) {
                JVModuleRouteManager::oneInstance()->registRoute(name, module);
                routeNames.push_back(name);
            }
        auto home = showModuleTab();
        nav = std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
        return home;
    }

    // Finds a view that really takes up room. The result is null when the identifier is not on
    // screen, the view has another type, it is hidden itself, or its height is 1 point or less, as
    // with a collapsed header part. Only the view's own hidden flag is read, not its ancestors'.
    // The null result lets the same call serve as a wait condition and as a getter.
    template<class View> std::shared_ptr<View> shown(const char* identifier) const
    {
        auto view = std::dynamic_pointer_cast<View>(UITestDriver::findViewWithAccessibilityIdentifier(identifier));
        return view && !view->isHidden() && view->frame().size.height > 1 ? view : nullptr;
    }
    // Looks for the tip by its English text and then takes the label's direct superview, so a
    // changed wording or an extra container between the two makes this return null. A tip folded
    // to 1 point or less counts as absent; the open one, 32 points high, is returned.
    std::shared_ptr<JVSHDefaultNetworkTipsView> networkTip() const
    {
        for (const auto& text : { "The network is not available" })
            if (auto label = UITestDriver::findViewWithText(text))
                if (auto tip = std::dynamic_pointer_cast<JVSHDefaultNetworkTipsView>(label->superview()))
                    return tip->frame().size.height > 1 ? tip : nullptr;
        return nullptr;
    }
    // The demo home's id, as the cloud keeps it.
    std::int64_t demoHomeId() const
    {
        // Looks the home up by name on each call, so the id is not fixed in the tests. With no
        // home of that name the result is 0, and a test that renames the home must read the id
        // beforehand.
        for (const auto& home : CloudHomeStore(cloud->store()).homesOf(account.uid))
            if (home.name == "Demo home")
                return home.homeId;
        return 0;
    }
    // Taken once every icon the tiles asked for has arrived or failed.
    UIImagePtr snapshot()
    {
        // An EXPECT, since GoogleTest's fatal assertions cannot be used in a function that returns
        // a value. If loads still run after 30 seconds the test fails, yet the picture is drawn
        // all the same. The idle run afterwards lets the views take in pictures that have just
        // arrived.
        EXPECT_TRUE(NSRunLoop::runUntil([] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0; }, 30.0));
        NSRunLoop::runUntilIdle();
        return ViewRenderer::snapshot(*window, 2);
    }

    std::shared_ptr<ManualReachabilitySource> network;
    // Null until showHomeTab() has run.
    std::shared_ptr<UINavigationController> nav;
    std::vector<std::string> routeNames;
};

TEST_F(HomeHeaderCloud, TheDemoHomesWeatherAndReadingsShowAndATapOpensTheDashboard)
{
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return shown<JVSHDefaultWeatherView>("homepage_dashboard") != nullptr; }));
    auto weather = shown<JVSHDefaultWeatherView>("homepage_dashboard");
    // Points into the homes vector below, which therefore has to stay alive and unchanged while
    // demo is used.
    const CloudHome* demo = nullptr;
    auto homes = CloudHomeStore(cloud->store()).homesOf(account.uid);
    for (const auto& h : homes)
        if (h.homeId == demoHomeId())
            demo = &h;
    ASSERT_TRUE(demo);
    // The expected texts are computed by the cloud's own function from the home's stored position,
    // so the test holds no weather values of its own. Longitude goes first here, then latitude.
    Value forecast = CloudHomeScreenCalls::weatherAt(*cloud, demo->lon, demo->lat);
    EXPECT_EQ(weather->weatherTitleLabel()->text(), forecast["condition"].stringValue());
    EXPECT_EQ(jvsh_imageURL(*weather->weatherIconView()), forecast["iconUrl"].stringValue());
    // The address is set on the icon view before its picture has been fetched, so the image itself
    // is checked only after the running loads have ended.
    ASSERT_TRUE(until([] { return JVWebImageManager::sharedManager()->runningLoadCount() == 0; }));
    EXPECT_TRUE(weather->weatherIconView()->image()) << "the weather's picture came from the local cloud";
    auto readings = cloud->homeScreen().dashboard(demoHomeId());
    ASSERT_GE(readings.size(), 1u);
    auto slots = weather->dashItemsView()->items();
    // Compares at most three readings: with five in the cloud the first three are checked, with
    // two both are. The ASSERT_GE above keeps the loop from passing with nothing compared.
    for (std::size_t i = 0; i < std::min<std::size_t>(readings.size(), 3); ++i) {
        EXPECT_FALSE(slots[i]->isHidden());
        EXPECT_EQ(slots[i]->valueLabel()->text(), readings[i].value);
        EXPECT_EQ(slots[i]->nameLabel()->text(), readings[i].roomName + " " + readings[i].name);
    }
    EXPECT_FALSE(networkTip()) << "the network is up";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kHeaderReferences, "home_header_weather"));
    // UI-test tools know the screen's parts by the names the screen gave them.
    auto header = home->headerView();
    ASSERT_TRUE(header && header->superviewPointer());
    EXPECT_EQ(UIInstanceNames::findNameWithInstance(*header->superviewPointer(), *header), std::optional<std::string>("headerView"));

    // The page is opened through the routes registered in showHomeTab() and lands on nav, so its
    // top controller tells whether the tap worked.
    ASSERT_TRUE(UITestDriver::tapView(*weather->weatherTitleLabel()));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVFamilyDashboardViewController>(nav->topViewController()) != nullptr; }))
        << "a home with a position opens its sensor dashboard";
}

// The account page posts a changed profile; with one home the header's
// avatar follows it.
TEST_F(HomeHeaderCloud, WithOneHomeANewProfilePictureShowsInTheHeader)
{
    // A new user with only the home the no-home screen made for it.
    CloudAccount newcomer;
    newcomer.username = "newcomer@kalvor.test";
    newcomer.email = newcomer.username;
    newcomer.countryCode = account.countryCode;
    auto made = cloud->createAccount(newcomer, "pw-123456");
    ASSERT_TRUE(made);
    CloudHome only;
    only.ownerUid = made->uid;
    only.name = jv_localized("jv_home_default_home_name");
    ASSERT_TRUE(cloud->store().createHome(only));
    auto session = cloud->openSession(made->uid, kAppKey);
    ASSERT_TRUE(session);
    // Replaces the demo sign-in made by SetUp. It has to happen before showHomeTab(), because the
    // tab loads the homes of whoever is signed in, and the demo account has more than one.
    JarvoUser::resetWithUserInfo(cloud->loginResult(*made, *session), 6);
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return !home->isLoading(); }));
    settle();
    ASSERT_TRUE(home->homeBiz()->hasOneHome()) << "the newcomer has its one default home";
    auto bar = std::dynamic_pointer_cast<JVSHDefaultTopNaviBarView>(home->actionTopBarView()->barView());
    ASSERT_TRUE(bar);
    auto left = bar->leftItemView();
    // Checked first because the address read from iconImageView() below stands for the user's
    // picture only while the left item is in its avatar form.
    ASSERT_EQ(left->leftViewType(), JVSHDefaultTopNaviBarLeftItemView::kAvatar);
    std::string before = jv_imageURL(*left->iconImageView());

    auto png = UIImage::imageWithColor(UIColor::greenColor(), CGSize { 8, 8 })->pngData();
    ASSERT_TRUE(png);
    bool done = false;
    std::optional<NSError> failed;
    // The two blocks write to locals of this test, and the wait below ends on whichever comes
    // first. If neither comes, done stays false and the wait itself fails. The description of
    // failed is read only when the ASSERT_FALSE fails, so an empty optional is never opened.
    JarvoSmartUser::sharedInstance()->updateHeadIcon(*png, [&] { done = true; }, [&](const NSError& e) { failed = e; });
    ASSERT_TRUE(until([&] { return done || failed.has_value(); }));
    ASSERT_FALSE(failed) << failed->description();
    std::string now = JarvoSmartUser::sharedInstance()->headIconUrl();
    // Without a different address the last check could pass although the header never changed. The
    // check after it shows that the upload alone leaves the header as it was, so the later change
    // is owed to the notification.
    ASSERT_NE(now, before);
    EXPECT_EQ(jv_imageURL(*left->iconImageView()), before) << "nothing redraws before the profile is posted";

    NSNotificationCenter::defaultCenter().post("JXNotificationUpdateUserInfo");
    settle();
    EXPECT_EQ(jv_imageURL(*left->iconImageView()), now);
}

TEST_F(HomeHeaderCloud, TheNetworkTipShowsWhileTheInternetIsUnreachable)
{
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return shown<JVSHDefaultWeatherView>("homepage_dashboard") != nullptr; }));
    EXPECT_FALSE(networkTip());
    // Converting to a null view gives window coordinates, so the value can be compared across
    // layouts even if the weather's own superview moves. With a top of 100, for example, the tip
    // must bring it to 132 and its leaving back to 100.
    CGFloat weatherTop = shown<JVSHDefaultWeatherView>("homepage_dashboard")->convertPoint_toView({ 0, 0 }, nullptr).y;

    network->setState(NetworkState::notReachable());
    ASSERT_TRUE(until([&] { return networkTip() != nullptr; }));
    auto tip = networkTip();
    EXPECT_EQ(tip->frame().size.height, 32);
    EXPECT_EQ(shown<JVSHDefaultWeatherView>("homepage_dashboard")->convertPoint_toView({ 0, 0 }, nullptr).y, weatherTop + 32)
        << "the tip pushes the weather down";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kHeaderReferences, "home_header_network_tip"));

    network->setState(NetworkState::viaWiFi());
    ASSERT_TRUE(until([&] { return networkTip() == nullptr; }));
    EXPECT_EQ(shown<JVSHDefaultWeatherView>("homepage_dashboard")->convertPoint_toView({ 0, 0 }, nullptr).y, weatherTop);

    // In the background the tip goes; back in front it shows again while
    // the internet is still away.
    network->setState(NetworkState::notReachable());
    // From here the network stays unreachable to the end of the test. The tip's going and coming
    // back can then be owed only to the two posted app notifications.
    ASSERT_TRUE(until([&] { return networkTip() != nullptr; }));
    NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
    ASSERT_TRUE(until([&] { return networkTip() == nullptr; }));
    NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    ASSERT_TRUE(until([&] { return networkTip() != nullptr; }));
}

TEST_F(HomeHeaderCloud, PinnedTapToRunScenesOfTheSceneServiceFormTheStrip)
{
    std::vector<std::int64_t> asked;
    // Installed before showHomeTab(), so the tab's first request for scenes already reaches it. It
    // notes the home asked for, which is compared with the demo home below.
    JVSmartHouseRequestBiz::setSceneListSource([&](std::int64_t homeId, std::function<void(const Value&)> success,
                                                   std::function<void(const NSError&)>) {
        asked.push_back(homeId);
        auto scene = [](const char* id, const char* name, const char* colour, bool pinned, bool manual) {
            return Value::dict({ { "id", id }, { "name", name }, { "displayColor", colour }, { "stickyOnTop", pinned },
                { "isManualScene", manual }, { "coverIcon", std::string("https://scenes.local/") + id + ".png" } });
        };
        // The rows separate the two conditions: s2 is pinned but not manual, s4 is manual but not
        // pinned, and s1, s3 and s5 are both. Only these three may become cards, in the order of
        // the list.
        Value list = Value::array({ scene("s1", "Good morning", "2E7DFA", true, true), scene("s2", "Away", "FF8A00", true, false),
            scene("s3", "Movie night", "7B4DFF", true, true), scene("s4", "Leave", "00B294", false, true),
            scene("s5", "Dinner", "E5484D", true, true) });
        // Answers on a later turn of the main queue, as a network reply would, not inside the
        // request. The block runs after this source has returned, so it holds its own copies of
        // success and list.
        DispatchQueue::main()->async([success, list] { success(list); });
    });
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return shown<UIView>("homepage_scenelist") != nullptr; }));
    EXPECT_NE(std::find(asked.begin(), asked.end(), demoHomeId()), asked.end());
    std::shared_ptr<JVSHDefaultScenesView> strip;
    // The identifier may sit on a view inside the strip, so the search climbs the superviews until
    // one is the strip itself. It ends with null at the top, which the assertion below catches.
    for (auto view = UITestDriver::findViewWithAccessibilityIdentifier("homepage_scenelist"); view && !strip; view = view->superview())
        strip = std::dynamic_pointer_cast<JVSHDefaultScenesView>(view);
    ASSERT_TRUE(strip);
    std::vector<std::string> names;
    for (const auto& card : strip->cards())
        if (!card->isHidden())
            names.push_back(card->nameLabel()->text());
    EXPECT_EQ(names, (std::vector<std::string> { "Good morning", "Movie night", "Dinner" })) << "pinned tap-to-run scenes only";
    EXPECT_EQ(strip->frame().size.height, 60 + 40);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kHeaderReferences, "home_header_scenes"));
}

TEST_F(HomeHeaderCloud, TheRoomMenuOpensOverTheTabAndItsLayoutRowSwitchesToGridTiles)
{
    CloudHomeStore homes(cloud->store());
    // Made before the tab loads. With this one room the list has two pages, which is what the wait
    // below looks for.
    ASSERT_TRUE(homes.createRoom(demoHomeId(), "Living room"));
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    // The header's calls answer on their own time: wait for the weather, so
    // the tab bar has its place under it.
    ASSERT_TRUE(until([&] {
        return home->listHandler()->pageCount() == 2 && shown<UIView>("homepage_roomedit")
            && shown<JVSHDefaultWeatherView>("homepage_dashboard");
    }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("homepage_roomedit"));
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText("Grid view")) << "list tiles show, so the row offers the grid";
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("homepage_devicesort"));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("homepage_roommanage"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kHeaderReferences, "home_room_menu"));

    ASSERT_TRUE(UITestDriver::tapViewWithText("Grid view"));
    settle();
    // Looks for another row's text, not the tapped one's, to tell that the menu as a whole has
    // gone.
    EXPECT_FALSE(UITestDriver::findViewWithText("Device order")) << "the menu closed";
    EXPECT_EQ(JVSLKVOperator::integerValueForKey(JVHomeListHandler::kSortTypeKey).intValue(), 1) << "the grid is stored";
    // The stored choice is checked above; this waits for the page to rebuild its rows with it. The
    // test for empty rows comes before front(), which must not be called on an empty list while
    // the page is reloading.
    ASSERT_TRUE(until([&] {
        auto page = home->currentPage();
        return page && !page->rows().empty() && page->rows().front().item->viewIndentify == "JVSHDeviceSimpleCellIViewComponent";
    })) << "grid tiles show";
}

} // namespace

// Outside the unnamed namespace, yet the fixture and its helpers can still be used, since names in
// it stay visible to the rest of the same source file.
TEST_F(HomeHeaderCloud, APinnedSceneOfTheSceneKitRunsWhenItsCardIsTapped)
{
    ASSERT_TRUE(CloudDemo::publishScenes(*cloud));
    // The lamp has to be on at the start, or finding it off at the end would say nothing about the
    // scene.
    ASSERT_TRUE(cloud->store().device("demo-lamp-0001")->dps["1"].boolValue());
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] { return shown<UIView>("homepage_scenelist") != nullptr; }));
    std::shared_ptr<JVSHDefaultScenesView> strip;
    for (auto view = UITestDriver::findViewWithAccessibilityIdentifier("homepage_scenelist"); view && !strip; view = view->superview())
        strip = std::dynamic_pointer_cast<JVSHDefaultScenesView>(view);
    ASSERT_TRUE(strip);
    std::shared_ptr<JVSHDefaultSceneItemView> goodNight;
    std::vector<std::string> names;
    for (const auto& card : strip->cards())
        if (!card->isHidden()) {
            names.push_back(card->nameLabel()->text());
            if (card->nameLabel()->text() == "Good night")
                goodNight = card;
        }
    EXPECT_EQ(names, (std::vector<std::string> { "Good night" })) << "the automation is no card";
    ASSERT_TRUE(goodNight);
    // Forgets the calls made while the tab loaded, so the count of 1 below covers the tap alone.
    cloud->clearReceived();
    // As a person taps it: on its name.
    auto tapped = UITestDriver::tapView(*goodNight->nameLabel());
    ASSERT_TRUE(tapped) << tapped.error().description();
    settle();
    // Good night pauses a second on the cloud's clock between its devices.
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] {
        // Both halves are needed: before the run has started activeRuns() is 0 as well, and the
        // trigger's arrival alone does not mean that the pause and the remaining devices are done.
        // The helper moves the cloud's clock while it waits, without which the pause would not
        // pass.
        return cloud->receivedCount("jarvo.m.linkage.rule.trigger") == 1 && cloud->scenes().activeRuns() == 0;
    }, 0.1, 30.0));
    EXPECT_FALSE(cloud->store().device("demo-lamp-0001")->dps["1"].boolValue());
    EXPECT_FALSE(cloud->store().device("demo-plug-0001")->dps["1"].boolValue());
}

// The bars turn white as the header scrolls away; the shadow under the tab
// strip shows only past 98 % of the header and never on a pull.
TEST_F(HomeHeaderCloud, TheBarsFollowTheScrollAndTheShadowShowsPastTheHeader)
{
    CloudHomeStore homes(cloud->store());
    ASSERT_TRUE(homes.createRoom(demoHomeId(), "Living room"));
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] {
        return home->listHandler()->pageCount() == 2 && shown<JVSHDefaultWeatherView>("homepage_dashboard")
            && home->headerView()->frame().size.height > 0;
    }));
    double h = home->headerView()->frame().size.height;
    // The offset whose share of the header reads 98 % exactly: 0.98 × h
    // rounds above it for some heights (135 points: the readings' names in
    // two lines).
    double at98 = 0.98 * h;
    // Each pass takes the next smaller double, so the offset moves by far less than the 1e-9
    // allowed for the alpha below. The division needs h above 0, which the wait above has made
    // sure of.
    while (at98 / h > 0.98)
        at98 = std::nextafter(at98, 0.0);
    // One scroll position and what it must give. For a header 200 points high, offset 198 is a
    // share of 0.99: shadow shown, alpha 0.99, no hairline. Offset 196 is exactly 0.98: no shadow
    // yet, hairline still there. A pull of -20 would be a share of -0.1 and is held at alpha 0.
    struct Case {
        double offset;
        bool shadow;
        double alpha;
        bool line;
    };
    // The strip's hairline goes as the shadow comes.
    for (const Case c : { Case { h, true, 1, false }, Case { at98, false, 0.98, true }, Case { -20, false, 0, true },
             Case { 0.99 * h, true, 0.99, false }, Case { 0, false, 0, true } }) {
        SCOPED_TRACE(c.offset);
        // Called directly, without scrolling, so each offset is exact. The cases run on one screen
        // and alternate between shadow and no shadow, which also checks that each state is undone
        // again.
        home->fitColorWithOffset(c.offset);
        EXPECT_EQ(!home->hoverShadowView()->isHidden(), c.shadow);
        EXPECT_NEAR(home->actionTopBarView()->backgroundColor()->alpha(), c.alpha, 1e-9);
        EXPECT_NEAR(home->headerView()->backgroundColor()->alpha(), c.alpha, 1e-9);
        ASSERT_TRUE(home->tabStrip());
        EXPECT_EQ(!home->tabStrip()->topLine()->isHidden(), c.line) << "the strip follows the same share";
    }
    // The last case left the offset at 0 with the shadow hidden, so the full offset is set again
    // before its place is read.
    home->fitColorWithOffset(h);
    EXPECT_EQ(home->hoverShadowView()->frame().origin.y,
        home->actionTopBarView()->frame().maxY() + JVSHDefaultTabHoverView::kHeight)
        << "right under the sticking strip";
}

TEST_F(HomeHeaderCloud, APlacelessHomesWeatherOpensTheMapAndTheHomeTakesThePlace)
{
    auto id = demoHomeId();
    // Works on a copy, so the cloud's home changes only with updateHome() below. The place's name
    // and both coordinates are cleared together, before the tab loads, to leave a home without a
    // position.
    auto demo = *cloud->store().home(id);
    demo.geoName.clear();
    demo.lat = demo.lon = 0;
    ASSERT_TRUE(cloud->store().updateHome(demo));
    JVModule::registService(HeaderMapService::kClassName, JVMapKitProtocol::kProtocolName);
    // A guard whose destructor also runs when an ASSERT leaves the test early. The registration is
    // shared by the process, so without it later tests would get this map service too.
    struct Unregister {
        ~Unregister() { JVModuleServiceManager::oneInstance()->unregistServiceOfProtocol(JVMapKitProtocol::kProtocolName); }
    } unregister;
    HeaderMapService::opened() = 0;
    auto home = showHomeTab();
    ASSERT_TRUE(home);
    ASSERT_TRUE(until([&] {
        auto weather = shown<JVSHDefaultWeatherView>("homepage_dashboard");
        return weather && weather->weatherSubTitleLabel()->text() == jv_localized("dashboard_not_have_location");
    }));
    settle(1);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("homepage_dashboard"));
    // Checked right after the tap, without a wait, so the map has to open within the tap itself.
    // Saving the place goes through the cloud and is waited for below.
    EXPECT_EQ(HeaderMapService::opened(), 1);
    ASSERT_TRUE(until([&] { return cloud->store().home(id)->geoName == "New York Central Park"; }));
    auto placed = *cloud->store().home(id);
    // Saving a place must change the place only. The coordinates checked next also show that
    // latitude and longitude were not swapped on the way to the cloud.
    EXPECT_EQ(placed.name, "Demo home") << "the name kept";
    EXPECT_DOUBLE_EQ(placed.lat, 40.7830);
    EXPECT_DOUBLE_EQ(placed.lon, -73.9650);
    // The header reloads and shows the new place's weather.
    Value forecast = CloudHomeScreenCalls::weatherAt(*cloud, placed.lon, placed.lat);
    ASSERT_TRUE(until([&] {
        auto weather = shown<JVSHDefaultWeatherView>("homepage_dashboard");
        return weather && weather->weatherTitleLabel()->text() == forecast["condition"].stringValue();
    }));
}
