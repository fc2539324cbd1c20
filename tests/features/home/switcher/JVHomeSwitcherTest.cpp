// The home switcher against the local cloud: the drop-down's rows and
// height, switching homes, an invited home's dialog (accept, decline,
// decline while the cloud refuses), and the keeper's delegates.
#include <gtest/gtest.h>

#include "features/home/JVHomeEvents.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/home/JarvoSmartHomeUtil.h"
#include "features/home/switcher/JVHomeDataManager.h"
#include "features/home/switcher/JVHomeManageCell.h"
#include "features/home/switcher/JVHomeManageView.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tests/support/AppResources.h"

namespace {

constexpr const char* kReferences = "tests/features/home/switcher/reference";
constexpr const char* kProcess = "jarvo.m.group.member.process";

// Says yes to respondsToChangeCurrentHome() and notes the ids of the homes it is told about in
// order, so a test can check both how often the keeper called and with which home.
struct Listener : JVHomeManagerDelegate {
    bool respondsToChangeCurrentHome() const override { return true; }
    void homeManager_changeCurrentHome(JVHomeDataManager&, const std::shared_ptr<JarvoSmartHomeModel>& home) override
    {
        told.push_back(home->homeId());
    }
    std::vector<std::int64_t> told;
};

// Overrides nothing, so the keeper meets the base class's own answers; a switch has to go through
// with such a delegate in the list too.
struct Silent : JVHomeManagerDelegate { };

// The sink behind JVHomeEvents during a test. Ids are kept in the order they come and the values
// are dropped; comparing the whole vector also catches an event too many.
class Events : public JarvoSmartAPMEventProtocol {
public:
    void event(const std::string& id, const Value&) override { ids.push_back(id); }
    std::vector<std::string> ids;
};

// Gives the account owner-uid three homes: the base fixture's homeId, its own Cabin, and the Attic
// of member-uid, to which it is merely invited. homeId is the current home when a test starts.
struct SwitcherTest : HomeScreenCloudTest {
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        CloudHome cabin;
        cabin.ownerUid = "owner-uid";
        cabin.name = "Cabin";
        cabinId = *cloud->store().createHome(cabin);
        CloudHome attic;
        attic.ownerUid = "member-uid";
        attic.name = "Attic";
        atticId = *cloud->store().createHome(attic);
        // The trailing 1 leaves the membership as an invitation not yet answered: the Attic's row
        // shows the waiting text, and accepting later turns dealStatus into 2.
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putMember(atticId, "owner-uid", CloudHomeStore::Role::Member, 1));
        loadHomes();
        // Set before the observer is added, so changes starts at 0 whatever this call posts.
        JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(homeId);
        // The lookup outlives the test and holds its own reference to the sink, so TearDown() has
        // to take it away or later tests would report into this one's events.
        JVHomeEvents::setServiceLookup([sink = events] { return sink; });
        NSNotificationCenter::defaultCenter().addObserver(observer, JVSmartHouseHomeBiz::kHomeIdDidChanged,
            [this](const NSNotification&) { changes++; });
        keeper = JVHomeDataManager::create();
        keeper->setHomeWindow(window);
        settle();
    }
    void TearDown() override
    {
        JVHomeEvents::setServiceLookup(nullptr);
        // A finished decline leaves the Attic's id under this key, and 0 means that no home is
        // marked. Without the reset the mark could reach the next test.
        JVSLKVOperator::setNumberValue(Value(0), JVSmartHouseHomeBiz::kDefaultHomeRemove);
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        HomeScreenCloudTest::TearDown();
    }
    void open()
    {
        keeper->showHomeManageView();
        // The rows arrive after the view is shown, so they are waited for. A failed wait ends
        // open() alone; the calling test goes on with the failure noted.
        ASSERT_TRUE(until([&] { return keeper->homeManageView()->tableView()->numberOfRowsInSection(0) == 3; }));
        settle();
    }
    std::int64_t current() { return JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(); }
    std::int64_t removing() { return JVSLKVOperator::longLongValueForKey(JVSmartHouseHomeBiz::kDefaultHomeRemove).intValue(); }
    // Closed means that the view has left its superview. This polls for it, and false says that
    // the wait ran out with the panel still there.
    bool closed() { return until([&] { return !keeper->homeManageView()->superview(); }); }

    std::shared_ptr<JVHomeDataManager> keeper;
    std::shared_ptr<Events> events = std::make_shared<Events>();
    // Serves as the observer's identity for the notification centre; the number in it is never
    // read.
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    int changes { 0 };
    std::int64_t cabinId { 0 }, atticId { 0 };
};

TEST_F(SwitcherTest, TheDropDownListsTheHomesAndSwitchesToAJoinedOne)
{
    auto listener = std::make_shared<Listener>();
    auto silent = std::make_shared<Silent>();
    keeper->addDelegate(listener);
    keeper->addDelegate(listener);
    keeper->addDelegate(silent);
    open();
    // Three homes and the footer make four rows of 56, which is 224, and the panel adds 20 of its
    // own.
    EXPECT_DOUBLE_EQ(keeper->homeManageView()->panelHeight(), 20 + 224);
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("home_wait_join")));

    // Cabin is a joined home, so the tap switches without a dialog.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cabin"));
    ASSERT_TRUE(closed());
    EXPECT_EQ(current(), cabinId);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(listener->told, std::vector<std::int64_t> { cabinId }) << "a delegate added twice is told once";
    EXPECT_EQ(events->ids, std::vector<std::string> { JVHomeEvents::kHomeSwitched });

    // The current home again: stored, posted and told again.
    keeper->changeCurrentHome(cabinId);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(listener->told.size(), 2u);
    // A home the list does not hold changes nothing.
    keeper->changeCurrentHome(999999);
    EXPECT_EQ(current(), cabinId);
    EXPECT_EQ(changes, 2);
}

TEST_F(SwitcherTest, AnInvitedHomeAsksAndAcceptingKeepsTheCurrentHome)
{
    open();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Attic"));
    settle();
    // The tap on an invited home opens its dialog instead of switching, so neither the current
    // home nor the event list has moved.
    EXPECT_EQ(current(), homeId);
    EXPECT_TRUE(events->ids.empty());
    int accepted = 0;
    NSNotificationCenter::defaultCenter().addObserver(observer, JarvoSmartHomeUtil::kNotificationHomeAcceptAdd,
        [&](const NSNotification&) { accepted++; });
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("homepage_agree"));
    // The answer goes to the cloud first, so the member record is read after this notification and
    // not right after the tap.
    ASSERT_TRUE(until([&] { return accepted == 1; }));
    EXPECT_EQ(current(), homeId);
    EXPECT_EQ((*CloudHomeStore(cloud->store()).memberRecord(atticId, "owner-uid"))["dealStatus"].intValue(), 2);
}

TEST_F(SwitcherTest, DecliningMarksTheHomeAndAFailedDeclineClearsTheMarkAndIsShown)
{
    // Held in the cloud, then failed: the mark is seen while the call runs.
    cloud->injectFault(CloudFault::make(kProcess, CloudFault::Kind::Hold));
    // The faults are met in the order they are added: the hold first, and this error once
    // releaseHeld() lets the call go on.
    cloud->injectFault(CloudFault::serverError(kProcess, "SYSTEM_ERROR", "try again later"));
    open();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Attic"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("homepage_disagree"));
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; }));
    EXPECT_EQ(removing(), atticId) << "marked before the answer";
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return !JXProgressUtils::shownErrorText().empty(); }));
    EXPECT_EQ(removing(), 0);
    // The refused decline left the membership as it was, so the same home can be declined again
    // below.
    EXPECT_TRUE(CloudHomeStore(cloud->store()).memberRecord(atticId, "owner-uid"));

    // Clears away the alerts of the first round, so the taps below meet the new dialog. Both
    // faults are used up by then, and the second decline reaches the store.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    open();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Attic"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("homepage_disagree"));
    ASSERT_TRUE(until([&] { return !CloudHomeStore(cloud->store()).memberRecord(atticId, "owner-uid"); }));
    // After a decline that succeeds the mark stays on the Attic; the failed one put it back to 0.
    EXPECT_EQ(removing(), atticId);
}

TEST_F(SwitcherTest, ATapBelowThePanelClosesItAndOnThePanelDoesNot)
{
    open();
    // Three homes give a panel 244 high from the top of the screen, so y = 10 lies on it and y =
    // 344 lies below it, still on a screen 667 high.
    double bottom = keeper->homeManageView()->contentView()->frame().maxY();
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, 10 }));
    settle();
    EXPECT_TRUE(keeper->homeManageView()->superview());
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 187, bottom + 100 }));
    ASSERT_TRUE(closed());
    EXPECT_EQ(current(), homeId);
}

// Answers one route by counting it.
class RouteRecorder : public NSObject, public JVModuleRouteRegisterProtocol {
public:
    std::optional<std::vector<std::string>> registModuleRoutes() override { return std::vector<std::string> { host }; }
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& opened, const std::string&,
        const Value&) override
    {
        // Adds 1 for its own host and nothing for another; the answer true says that the route was
        // handled.
        count += opened == host;
        return true;
    }
    std::string host { "jvsh_house_manage" };
    int count { 0 };
};

TEST_F(SwitcherTest, TheFooterOpensHomeManagementAndCloses)
{
    auto routes = JVModuleRouteManager::oneInstance();
    // The route table is shared, so the module that held this route is remembered and put back at
    // the end; if there was none, the route is taken out again.
    auto earlier = routes->moduleOfRoute("jvsh_house_manage");
    auto recorder = std::make_shared<RouteRecorder>();
    routes->registRoute("jvsh_house_manage", recorder);
    open();
    auto footer = UITestDriver::findViewWithAccessibilityIdentifier("homepage_familyset");
    ASSERT_TRUE(footer);
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_family_manager")));
    ASSERT_TRUE(UITestDriver::tapView(*footer));
    // Read straight after the tap without a wait: the route is opened while the tap is handled.
    EXPECT_EQ(recorder->count, 1);
    EXPECT_EQ(events->ids, std::vector<std::string> { JVHomeEvents::kHomeManageOpened });
    EXPECT_TRUE(closed());
    EXPECT_EQ(current(), homeId) << "the current home stays";
    if (earlier)
        routes->registRoute("jvsh_house_manage", earlier);
    else
        routes->unregistRoute("jvsh_house_manage");
}

TEST_F(SwitcherTest, ManyHomesStopThePanelAtTwoThirdsOfTheScreenAndTheListScrolls)
{
    for (int i = 0; i < 5; ++i) {
        CloudHome extra;
        extra.ownerUid = "owner-uid";
        extra.name = "Extra " + std::to_string(i);
        ASSERT_TRUE(cloud->store().createHome(extra));
    }
    keeper->showHomeManageView();
    auto view = keeper->homeManageView();
    // The three homes of the fixture and the five extras.
    ASSERT_TRUE(until([&] { return view->tableView()->numberOfRowsInSection(0) == 8; }));
    settle();
    // Two thirds of 667 is 444.67. Eight homes and the footer would need 504, so the limit
    // applies: the panel is 464.67 high and the list gets 444.67 - 56 = 388.67, less than its
    // eight rows need.
    double most = 667.0 * 2 / 3;
    EXPECT_NEAR(view->panelHeight(), most + 20, 1e-3) << "9 rows of 56 would be 504";
    EXPECT_NEAR(view->contentView()->frame().size.height, most + 20, 1e-3);
    auto table = view->tableView();
    EXPECT_NEAR(table->frame().size.height, most - 56, 1e-3) << "the footer keeps its row";
    EXPECT_GT(table->contentSize().height, table->frame().size.height) << "the list scrolls";
    EXPECT_NEAR(view->contentView()->frame().minY(), 0, 1e-6) << "open at the top";
}

TEST(JVHomeManageCellTest, ANamedPictureIsTintedOnlyWhileSelected)
{
    testsupport::ScopedAppResources resources;
    JVHomeManageCell cell;
    // The same cell takes both states, selected first, so the second round also shows that the
    // tint is taken back when a cell is used again.
    for (bool selected : { true, false }) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        cell.setImageName_content_selected("JVSmartHouse.bundle/jv_home_manage_icon", "Manage homes", selected);
        auto image = cell.leftImageView()->image();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->renderingMode(),
            selected ? UIImageRenderingMode::AlwaysTemplate : UIImageRenderingMode::AlwaysOriginal);
        EXPECT_EQ(cell.contentLabel()->text(), "Manage homes");
    }
    // The cell still holds the picture of the last round here; a name without a picture has to
    // clear it, while the text is set all the same.
    cell.setImageName_content_selected("no_such_picture", "Plain", true);
    EXPECT_FALSE(cell.leftImageView()->image());
    EXPECT_EQ(cell.contentLabel()->text(), "Plain");
}

TEST_F(HomeScreenCloudTest, TheSwitcherWithTheDemoAccount)
{
    // This test stands on the plain cloud fixture, so the rows are the demo account's two homes
    // and not Cabin and Attic.
    std::int64_t demoHome = signInDemo();
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(demoHome);
    auto keeper = JVHomeDataManager::create();
    keeper->setHomeWindow(window);
    keeper->showHomeManageView();
    ASSERT_TRUE(until([&] { return keeper->homeManageView()->tableView()->numberOfRowsInSection(0) == 2; }));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Demo home"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Holiday flat"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "switcher"));
    // SwitcherTest clears the current home in its TearDown(); this test does not use that fixture
    // and does it itself.
    JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
}

} // namespace
