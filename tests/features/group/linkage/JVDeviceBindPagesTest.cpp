// The multi-control key-binding pages against the local cloud, its
// mosquitto and simulated switches: from the settings page's multi-control
// row the user binds a key of the hall switch to a key of the stairs
// switch through the group page, the device chooser and the key list; a
// report of the hall key then switches the stairs key, and not once the
// group is switched off. Also: the carousel's snapping on the real view,
// the limits the page itself keeps, and the pages' reference images.
#include <gtest/gtest.h>

#include "features/devicedetail/model/JVDeviceDetailRowActions.h"
#include "features/group/linkage/JVDeviceSyncModuleImpl.h"
#include "features/group/linkage/bind/JVDeviceBindChooseActionEmptyCell.h"
#include "features/group/linkage/bind/JVDeviceBindHeaderView.h"
#include "features/group/linkage/bind/JVDeviceBindSelectKeyViewController.h"
#include "features/group/linkage/bind/JVDeviceBindSelectListViewController.h"
#include "features/group/linkage/bind/JVDeviceBindViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/controls/UISwitch.h"
#include "tests/features/group/linkage/LinkageSwitches.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/cloud/CloudBrokerAccess.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudLinkageRunner.h"
#include "tools/cloud/CloudLinkageStore.h"
#include "tools/devicesim/DeviceSimBroker.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace {

using linkageapp::kBedroom;
using linkageapp::kHall;
using linkageapp::kStairs;

// Drives the binding pages in a real window against a local cloud that each fixture test seeds
// afresh. The helpers run the settings row's action on a bare root page and hand back whichever
// page lands on top, null if it is another one. From there a test taps or calls the page, waits on
// its own counters such as loadsDone and savesDone, then compares the page's view model with the
// cloud's store. The broker and simulated switches start only in the test that needs commands to
// travel. The last two tests need no cloud and build their views directly.
constexpr const char* kReference = "tests/features/group/linkage/reference";

class DeviceBindPagesTest : public HomeScreenCloudTest {
protected:
    // The port picked here is shared by three parties: the cloud takes it through options.broker,
    // and startBrokerAndSims gives it to the broker and to the devices. That is why brokerOptions
    // stays a member, and why its fields are filled in before it is copied into the options.
    void configureCloud(LocalCloudOptions& options) override
    {
        brokerOptions.dir = dir / "broker";
        brokerOptions.port = DeviceSimBroker::freePort();
        options.broker = brokerOptions;
    }

    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudDemo::seedSwitches(*cloud));
        homeId = signInDemo();
        // Groups already in the store would change what the page opens with. The first test
        // expects the main key alone, and others save a group of their own for the same hall key.
        for (const auto& [id, doc] : cloud->store().documents(CloudLinkageStore::kGroupKind))
            (void)cloud->store().removeDocument(CloudLinkageStore::kGroupKind, id);
        // The row actions sit in a static registry that outlives a test, so it is emptied before
        // registering here and again in TearDown.
        JVDeviceDetailRowActions::reset();
        JVDeviceSyncModuleImpl::registerRowActions();
        // An empty controller is enough for a settings page: the row's action gets only a device
        // id and a page to open from.
        settingsPage = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(settingsPage);
        window->setRootViewController(nav);
        settle();
    }

    void TearDown() override
    {
        // The order matters: simulated devices disconnect before their broker goes, held calls are
        // let go while the cloud still runs, and the window drops its root before nav is released.
        // The broker itself is reset only after the base class has taken its part down.
        sims.clear();
        cloud->releaseHeld();
        JVDeviceDetailRowActions::reset();
        JXProgressUtils::hideHUDForView(nullptr, false);
        window->setRootViewController(nullptr);
        settle();
        nav.reset();
        settingsPage.reset();
        HomeScreenCloudTest::TearDown();
        broker.reset();
    }

    // The ASSERT macros return from this helper alone, so a caller has to wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void startBrokerAndSims(std::initializer_list<const char*> devIds)
    {
        DeviceSimBroker::Options options;
        options.workDir = dir / "broker-run";
        // The cloud supplies the configuration file, so the broker knows the logins that
        // deviceLogin hands out below. Its working directory is kept apart from brokerOptions.dir.
        options.configFile = cloud->brokerAccess()->configFile();
        options.port = brokerOptions.port;
        broker = std::make_unique<DeviceSimBroker>(options);
        auto started = broker->start();
        ASSERT_TRUE(started) << started.error().description();
        // Devices start only once the cloud's publisher is connected; a report sent earlier could
        // ask for a command that the cloud has no connection to send on.
        ASSERT_TRUE(eventually([&] { return cloud->publisher() && cloud->publisher()->isConnected(); })) << broker->log();
        for (const char* devId : devIds) {
            DeviceSimProfile profile;
            profile.gwId = devId;
            // The device uses the key the cloud stores for it, so both ends agree. The id must
            // belong to a seeded device, because the lookup is dereferenced without a check.
            profile.localKey = cloud->store().device(devId)->localKey;
            DeviceSimMqttDevice::Options sim;
            sim.host = brokerOptions.address;
            sim.port = brokerOptions.port;
            sim.caFile = (dir / "ca.pem").string();
            // The device takes its CA certificate as a path, so the cloud's PEM is written out
            // first. Each pass writes the same file with the same content.
            testsupport::writeFile(sim.caFile, cloud->caCertificatePem());
            std::tie(sim.userName, sim.password) = cloud->brokerAccess()->deviceLogin(devId);
            sim.clientId = std::string("sim_") + devId;
            auto device = std::make_unique<DeviceSimMqttDevice>(profile, sim);
            ASSERT_TRUE(device->start());
            ASSERT_TRUE(eventually([&] { return device->isReady(); })) << broker->log();
            // Stored only when ready, so whatever report() and the tests find in the map is a
            // connected device.
            sims[devId] = std::move(device);
        }
    }

    // Reports a key and waits until the cloud heard it and every send it caused ended.
    void report(const char* devId, const Value& dps)
    {
        // The count is read before publishing. Read afterwards, it might already include this
        // report, and the wait for a higher number would then run out.
        std::size_t heard = cloud->linkage().heardCount(devId);
        ASSERT_TRUE(sims.at(devId)->publishReport(dps));
        ASSERT_TRUE(eventually([&] { return cloud->linkage().heardCount(devId) > heard; })) << devId;
        // Waiting for idle is what makes an unchanged command count meaningful after report()
        // returns: a send still under way would otherwise arrive after the check.
        ASSERT_TRUE(cloud->linkage().waitIdle());
    }

    // The settings page's multi-control row, as the page runs it.
    std::shared_ptr<JVDeviceBindViewController> openGroupPage(const std::string& devId)
    {
        auto action = JVDeviceDetailRowActions::find(JVDeviceDetailItemId::kMultiControl);
        // EXPECT is used because ASSERT cannot return from a function with a result. The test of
        // action before the call below keeps a missing registration from calling an empty
        // function.
        EXPECT_TRUE(action);
        JVDeviceDetailRowContext context;
        context.devId = devId;
        context.page = settingsPage;
        EXPECT_TRUE(action && action(context));
        settle();
        // Any other page on top gives null, so callers assert the result before using it.
        auto page = std::dynamic_pointer_cast<JVDeviceBindViewController>(nav->topViewController());
        if (page) {
            EXPECT_TRUE(until([&] { return page->loadsDone() > 0; }));
        }
        settle();
        return page;
    }

    // The wait assigns the page it finds, so the page returned is the very one that ended the
    // wait. On a timeout the result is null and the view dump goes into the failure message.
    template<class Page> std::shared_ptr<Page> topPage()
    {
        std::shared_ptr<Page> page;
        EXPECT_TRUE(until([&] { return (page = std::dynamic_pointer_cast<Page>(nav->topViewController())) != nullptr; }))
            << UITestDriver::viewDump();
        settle();
        return page;
    }

    // Writes each row as device, slash, data point, with a star for the main device, so a whole
    // list can be compared at once: the hall's first key reads as its id followed by "/1*".
    std::vector<std::string> rowsOf(JVDeviceBindViewController& page)
    {
        std::vector<std::string> rows;
        for (const auto& row : page.listViewModel()->datas())
            rows.push_back(row.devId + "/" + row.dpId + (row.isMainDev ? "*" : ""));
        return rows;
    }

    // Members are destroyed in reverse order of declaration, so the devices go before the broker
    // and the broker before the directory it works in.
    testsupport::TempDir dir;
    CloudBrokerOptions brokerOptions;
    std::unique_ptr<DeviceSimBroker> broker;
    std::map<std::string, std::unique_ptr<DeviceSimMqttDevice>> sims;
    std::shared_ptr<UIViewController> settingsPage;
    std::shared_ptr<UINavigationController> nav;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(DeviceBindPagesTest, AKeyBoundThroughThePagesFollowsTheOtherSwitchUntilTheGroupIsOff)
{
    // Both ends have to be simulated: the hall switch sends the reports and the stairs switch
    // collects the commands they cause.
    ASSERT_NO_FATAL_FAILURE(startBrokerAndSims({ kHall, kStairs }));
    auto group = openGroupPage(kHall);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->headerView()->items().size(), 2u) << "keys 1 and 2; the all-keys point is no key";
    EXPECT_EQ(group->currentDpId(), "1");
    EXPECT_EQ(rowsOf(*group), (std::vector<std::string> { std::string(kHall) + "/1*" })) << "no group yet: the main key alone";

    // The header's add button opens the chooser: the main device is not offered.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("device_bind_add")) << UITestDriver::viewDump();
    auto chooser = topPage<JVDeviceBindSelectListViewController>();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(until([&] { return chooser->loaded(); }));
    settle();
    EXPECT_EQ(chooser->pages().titles, (std::vector<std::string> { "All devices", "Living room", "Bedroom" }));
    std::vector<std::string> offered;
    for (const auto& row : chooser->pages().rows(0))
        offered.push_back(row.name);
    // Counting one name leaves the test independent of the other seeded devices: none for the hall
    // switch, exactly one for the stairs switch.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Hall switch"), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Stairs switch"), 1);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReference, "device_bind_chooser"));

    ASSERT_TRUE(UITestDriver::tapViewWithText("Stairs switch")) << UITestDriver::viewDump();
    auto keys = topPage<JVDeviceBindSelectKeyViewController>();
    ASSERT_TRUE(keys);
    ASSERT_TRUE(until([&] { return keys->loadsDone() > 0; }));
    settle();
    EXPECT_EQ(keys->devId(), kStairs);
    // Keys read as the product names them, not by their codes.
    EXPECT_TRUE(UITestDriver::findViewWithText("Key 2")) << UITestDriver::viewDump();
    EXPECT_FALSE(UITestDriver::findViewWithText("switch_2"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReference, "device_bind_key_list"));

    // The stairs switch's second key: back on the group page, saved at once.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("device_bind_free_key_2")) << UITestDriver::viewDump();
    // Saving and returning to the group page are separate events, so the wait asks for both before
    // the rows are read.
    ASSERT_TRUE(until([&] { return group->savesDone() > 0 && nav->topViewController() == group; }));
    settle();
    EXPECT_EQ(rowsOf(*group), (std::vector<std::string> { std::string(kHall) + "/1*", std::string(kStairs) + "/2" }));
    CloudLinkageStore links(cloud->store());
    // Looked up by the partner's key, not the hall's, so it shows that the cloud stored the new
    // member and not just that the page lists it.
    auto saved = links.groupWithKey(kStairs, "2");
    ASSERT_TRUE(saved);
    EXPECT_TRUE((*saved)["enabled"].boolValue());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReference, "device_bind_group"));

    // The hall's first key goes on: the cloud switches the stairs' second key.
    report(kHall, Value::dict({ { "1", true } }));
    ASSERT_TRUE(eventually([&] { return sims.at(kStairs)->commands().size() == 1; }));
    // The value travels and the point changes: a report of point 1 as true becomes a command for
    // point 2 as true.
    EXPECT_EQ(sims.at(kStairs)->commands()[0].body["dps"], Value::dict({ { "2", true } }));

    // Off through the page's switch: the next report moves nothing.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("setscene_homepage"));
    // The group is read from the store again on each poll, since saved is a copy from before the
    // switch was tapped and serves only for its id. The report below must wait for the cloud's
    // side, or the group could still act on it.
    ASSERT_TRUE(until([&] { return !links.group((*saved)["id"].intValue())->operator[]("enabled").boolValue(); }));
    ASSERT_TRUE(until([&] { return !group->listViewModel()->enabled(); }));
    report(kHall, Value::dict({ { "1", false } }));
    EXPECT_EQ(sims.at(kStairs)->commands().size(), 1u) << "a disabled group does nothing";
}

TEST_F(DeviceBindPagesTest, MembersAreDimmedAndThePageKeepsItsLimits)
{
    CloudLinkageStore links(cloud->store());
    std::string uid = cloud->store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail)->uid;
    auto member = [](const char* devId, int dp) { return Value::dict({ { "devId", devId }, { "dpId", dp } }); };
    // Saved straight into the store, so the page opens on a full group: one hall key, two stairs
    // keys and one bedroom key make four.
    ASSERT_TRUE(links.saveGroup(homeId, Value::dict({ { "id", "" }, { "groupName", "Four keys" },
        { "groupDetail", Value::array({ member(kHall, 1), member(kStairs, 1), member(kStairs, 2), member(kBedroom, 1) }) } }), uid));
    auto group = openGroupPage(kHall);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->tableViewHeader()->groupName(), "Four keys");
    ASSERT_EQ(group->listViewModel()->datas().size(), 4u);
    EXPECT_TRUE(group->listViewModel()->datas()[0].isMainDev);

    // Four keys: adding only says so.
    group->addDeviceAction();
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "A group links at most 4 keys");
    EXPECT_EQ(nav->topViewController(), group);

    // Removing one keeps the group with three; the chooser then dims them.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    // Row 3 is the fourth member, the bedroom key. With it gone the bedroom switch has no key in
    // the group and is free again, while the stairs switch still has two, which is what the
    // dimming checks below rely on.
    group->handleTableViewDeleteWithIndexPath(NSIndexPath::indexPathForRow_inSection(3, 0));
    ASSERT_TRUE(until([&] { return group->savesDone() == 1; }));
    EXPECT_EQ(rowsOf(*group).size(), 3u);
    group->addDeviceAction();
    auto chooser = topPage<JVDeviceBindSelectListViewController>();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(until([&] { return chooser->loaded(); }));
    std::map<std::string, bool> dimmed;
    for (const auto& row : chooser->pages().rows(0))
        dimmed[row.devId] = row.disable;
    EXPECT_FALSE(dimmed.count(kHall)) << "the main device is not offered";
    EXPECT_TRUE(dimmed[kStairs]);
    EXPECT_FALSE(dimmed[kBedroom]);
    // The row is searched for because its place depends on the cloud's list. If the switch were
    // absent, the number would end one past the last row and the cell lookup would fail the
    // assertion.
    long stairsRow = 0;
    for (const auto& row : chooser->pages().rows(0)) {
        if (row.devId == kStairs)
            break;
        ++stairsRow;
    }
    auto cell = chooser->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(stairsRow, 0));
    ASSERT_TRUE(cell);
    // The dimming is on the content view. The tap that follows goes to the cell itself and must
    // leave the chooser on top.
    EXPECT_DOUBLE_EQ(cell->contentView()->alpha(), 0.5);
    ASSERT_TRUE(UITestDriver::tapView(*cell));
    settle();
    EXPECT_EQ(nav->topViewController(), chooser) << "a dimmed member takes no tap";

    // A tab in the title bar shows its room's page at once; a swipe moves
    // the pages and the tab follows.
    auto tab = UITestDriver::tapViewWithText("Living room");
    ASSERT_TRUE(tab) << tab.error().description();
    settle();
    // Page 0 is all devices, so the first room is page 1 and its offset is exactly one page width.
    EXPECT_EQ(chooser->pageIndex(), 1u);
    EXPECT_EQ(chooser->pagingView()->scrollView()->contentOffset().x, chooser->pagingView()->bounds().size.width)
        << "jumped without animation";
    // A drag of 260 points to the left goes from page 1 to page 2. The pages come to rest on their
    // own afterwards, hence the wait on pageIndex.
    UITestDriver::drag(CGPoint { 300, 400 }, CGPoint { 40, 400 });
    ASSERT_TRUE(until([&] { return chooser->pageIndex() == 2; }));
    settle();
    EXPECT_EQ(chooser->segment()->selectedIndex(), 2);
    ASSERT_EQ(chooser->pages().rows(2).size(), 1u);
    EXPECT_EQ(chooser->pages().rows(2)[0].devId, kBedroom);
}

TEST_F(DeviceBindPagesTest, TheCarouselSnapsByWholeStepsAndReportsTheKeyItStopsAt)
{
    // Records each report in order, so a test can tell a repeated report of the same key from no
    // report at all.
    struct Reports : JVDeviceBindHeaderViewDelegate {
        std::vector<std::string> dpIds;
        void cellSwitchDidSelectedDeviceDpId(const std::string& dpId) override { dpIds.push_back(dpId); }
    };
    auto reports = std::make_shared<Reports>();
    // The band is used without its page, at a fixed width of 375 that the fading checks at the end
    // count on.
    auto band = std::make_shared<JVDeviceBindHeaderView>(CGRect::make(0, 64, 375, JVDeviceBindHeaderView::kHeight));
    band->setDelegate(reports);
    window->addSubview(band);
    band->reloadViewForDatas({});
    EXPECT_TRUE(reports->dpIds.empty()) << "no keys, no report";
    std::vector<JVDeviceBindSwitchModel> keys;
    for (int i = 1; i <= 4; ++i)
        keys.push_back({ "jv_device_bind_icon_dp_4_" + std::to_string(i), "Key " + std::to_string(i), std::to_string(i) });
    band->reloadViewForDatas(keys);
    // Loading keys reports the first one straight away, before any drag.
    ASSERT_EQ(reports->dpIds, (std::vector<std::string> { "1" }));
    settle();

    // Each full 58 points, half of the 116 between two keys, counts as one step, and the index
    // stops at the ends. So 57 stays, 58 and 115 move one key, -116 moves two back and 173 two on;
    // 400 would be six steps but ends at index 3.
    struct Case {
        double travelled;
        long index;
    };
    // From key 1 (index 0) each drag starts where the last one ended.
    const Case cases[] = { { 57, 0 }, { 58, 1 }, { 115, 2 }, { -116, 0 }, { 173, 2 }, { 400, 3 }, { -1000, 0 }, { -10, 0 } };
    double x = 0;
    for (const auto& c : cases) {
        band->dragged(x, x + c.travelled);
        settle();
        EXPECT_EQ(band->selectedIndex(), c.index) << c.travelled;
        EXPECT_EQ(reports->dpIds.back(), std::to_string(c.index + 1)) << "reported also when it stays";
        // The next drag starts from the offset where the band really came to rest, not from where
        // this drag was let go.
        x = band->collectionView()->contentOffset().x;
        EXPECT_DOUBLE_EQ(x, 116.0 * double(c.index)) << "the chosen key stands in the centre";
    }
    // The centred key is opaque at full size; half a band away it fades to 0.8 scale.
    EXPECT_DOUBLE_EQ(JVDeviceBindCollectionViewFlowLayout::alphaAt(0, 375), 1.0);
    EXPECT_NEAR(JVDeviceBindCollectionViewFlowLayout::alphaAt(187.5, 375), 0.0, 1e-12);
    // An alpha of 0.3 still gives a scale of 0.8, so a key fades much further than it shrinks.
    EXPECT_DOUBLE_EQ(JVDeviceBindCollectionViewFlowLayout::scaleFor(0.3), 0.8);
    band->removeFromSuperview();
}

TEST_F(DeviceBindPagesTest, RenamingTakesOneToFifteenCharactersAndSavesTheGroupUnderTheNewName)
{
    CloudLinkageStore links(cloud->store());
    std::string uid = cloud->store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail)->uid;
    auto member = [](const char* devId, int dp) { return Value::dict({ { "devId", devId }, { "dpId", dp } }); };
    auto saved = links.saveGroup(homeId, Value::dict({ { "id", "" }, { "groupName", "Hall and stairs" },
        { "groupDetail", Value::array({ member(kHall, 1), member(kStairs, 1) }) } }), uid);
    ASSERT_TRUE(saved);
    auto group = openGroupPage(kHall);
    ASSERT_TRUE(group);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("device_bind_rename"));
    std::shared_ptr<UIAlertController> alert;
    // The alert appears some time after the tap, so the wait both finds it and keeps it for the
    // checks below.
    ASSERT_TRUE(until([&] { return (alert = std::dynamic_pointer_cast<UIAlertController>(nav->presentedViewController())) != nullptr; }));
    settle(1);
    ASSERT_EQ(alert->textFields().size(), 1u);
    auto field = alert->textFields().front();
    EXPECT_EQ(field->text(), "Hall and stairs");
    auto save = alert->actions().back();
    // The limit is inclusive: "Fifteen letters" has 15 characters with its space and passes,
    // "Sixteen letters!" has 16 and does not. The last row has to be a valid name, because its
    // text is still in the field when the save action runs.
    struct Case {
        std::string text;
        bool enabled;
    };
    const Case cases[] = { { "", false }, { "A", true }, { "Fifteen letters", true }, { "Sixteen letters!", false },
        { "Treppe über Flur", false }, { "Treppe über Fl", true } };
    for (const auto& c : cases) {
        field->setText(c.text);
        // Setting the text from code sends no editing event, so the event is sent by hand to make
        // the alert judge the new text.
        field->sendActionsForControlEvents(UIControlEventEditingChanged);
        EXPECT_EQ(save->isEnabled(), c.enabled) << '"' << c.text << '"';
    }
    alert->performAction(save);
    ASSERT_TRUE(until([&] { return group->savesDone() == 1; }));
    EXPECT_EQ(group->tableViewHeader()->groupName(), "Treppe über Fl");
    // Read back from the store by the id of the group saved at the start, so a rename that made a
    // second group would not pass.
    EXPECT_EQ((*links.group((*saved)["id"].intValue()))["groupName"].stringValue(), "Treppe über Fl");
    EXPECT_EQ(rowsOf(*group).size(), 2u) << "the members stay";
}

// A chooser page with nothing to offer: one row as high as the screen under
// the bar, the empty-list picture 30 above its middle, the text under it.
TEST(DeviceBindChooserEmptyPage, ShowsThePictureAboveItsMiddle)
{
    // Without the cloud fixture the test has to provide the app's resources itself, for the
    // picture as well as the localized text.
    testsupport::ScopedAppResources resources;
    auto page = std::make_shared<JVDeviceBindSegmentContentViewController>();
    page->loadViewIfNeeded();
    auto table = page->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    // The cell is asked from the data source because the table is in no window and has laid out no
    // rows.
    auto cell = std::dynamic_pointer_cast<JVDeviceBindChooseActionEmptyCell>(
        table->dataSource()->tableView_cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(cell) << "the empty row is a cell of its own";
    const double height = JVDeviceBindSegmentContentViewController::emptyViewHeight();
    EXPECT_EQ(height, JV_ScreenHeight() - JV_NaviBarHeight());
    // Outside a table nothing sizes the cell, so it gets the height of the empty row by hand; the
    // picture's place is measured against that height.
    cell->setFrame(CGRect::make(0, 0, 375, height));
    cell->contentView()->setFrame(CGRect::make(0, 0, 375, height));
    cell->layoutIfNeeded();
    auto picture = cell->emptyImageView();
    ASSERT_TRUE(picture->image()) << "jv_list_empty is in the bundle";
    EXPECT_NEAR(picture->frame().midY(), height / 2 - 30, 1e-6);
    EXPECT_NEAR(picture->frame().midX(), 375 / 2.0, 1e-6);
    EXPECT_EQ(cell->emptyLabel()->text(), jv_localized("devicelist_nodevice"));
    EXPECT_GE(cell->emptyLabel()->frame().origin.y, picture->frame().maxY());
    EXPECT_NEAR(cell->emptyLabel()->alpha(), 0.5, 1e-6);
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyle::None);
}

TEST(DeviceBindCarouselKey, AWideNameShrinksToTheTile)
{
    // Both settings are needed together: shrinking to the width works on a single line, and with
    // more lines a wide name would wrap instead.
    JVDeviceBindHeaderCell key;
    EXPECT_TRUE(key.textLabel()->adjustsFontSizeToFitWidth());
    EXPECT_EQ(key.textLabel()->numberOfLines(), 1);
}
