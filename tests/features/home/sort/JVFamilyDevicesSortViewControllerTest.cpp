// The device sort page against the local cloud: rows in the home's order,
// saving, the leave alert, a member's save refused and shown, the empty
// home.
#include <gtest/gtest.h>

#include "features/home/sort/JVFamilyDeviceTableViewCell.h"
#include "features/home/sort/JVFamilyDevicesSortViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/view/UIAccessibilityElement.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewManager.h"

namespace {

constexpr const char* kReferences = "tests/features/home/sort/reference";
// The request that saves an order. Its count at the local cloud shows whether the page sent
// anything.
constexpr const char* kUpdate = "jarvo.m.my.group.device.sort.list.update";

struct SortPageTest : HomeScreenCloudTest {
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        CloudHomeStore homes(cloud->store());
        // The group is put in the cloud's store and, below, in the app's cache, so that both sides
        // know an item "501" of this home.
        ASSERT_TRUE(homes.putGroup(Value::dict({ { "id", "501" }, { "homeId", homeId }, { "name", "Lamps" },
            { "productId", "lamp.p" } })));
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateGroupList({ JarvoSmartGroupModel::fromJSON(Value::dict({ { "groupId", "501" }, { "name", "Lamps" },
                                   { "homeId", homeId }, { "homeDisplayOrder", 5 } })) },
            homeId);
        cache->drain();
        // With the lamp at 3, the group at 5 and the plug at 7, the page is expected to list plug,
        // "Lamps", lamp: the highest number comes first.
        cache->getDeviceInfoWithDevId(kLamp)->setHomeDisplayOrder(3);
        cache->getDeviceInfoWithDevId(kPlug)->setHomeDisplayOrder(7);
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        NSRunLoop::runUntilIdle();
    }
    // Makes a new page on every call, so a test can leave and open again without changes carried
    // over from the last visit. The page is presented without animation and sits in a navigation
    // controller.
    void open(std::int64_t home)
    {
        page = std::make_shared<JVFamilyDevicesSortViewController>();
        page->setHomeId(home);
        root->presentViewController(JVNavigationController::initWithRootViewController(page), false, nullptr);
        settle();
    }
    // Reads the names from the table manager's items and not from the cells, so rows outside the
    // visible area count too. Without a section the list is empty.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        if (auto section = page->manager()->sectionAtIndex(0))
            for (const auto& item : section->items())
                out.push_back(std::dynamic_pointer_cast<JVFamilyDeviceTableViewCellItem>(item)->name());
        return out;
    }
    // Calls the manager's move method directly, as a table does when a row is dropped, so no drag
    // has to be played. Only the items change place here.
    void move(long from, long to)
    {
        page->manager()->tableView_moveRowAtIndexPath_toIndexPath(*page->tableView(), NSIndexPath::indexPathForRow_inSection(from, 0),
            NSIndexPath::indexPathForRow_inSection(to, 0));
    }
    // Looks at what the cloud has stored for the home. The result is nil when no order was saved,
    // which tells a refused save from a saved empty list.
    Value savedOrder() const
    {
        auto doc = cloud->store().document("biz-order", std::to_string(homeId));
        return doc ? (*doc)["list"] : Value();
    }
    // Waits until the root presents nothing, since the page may go away only after the cloud has
    // answered.
    bool closed() { return until([&] { return !root->presentedViewController(); }); }

    std::shared_ptr<UIViewController> root;
    std::shared_ptr<JVFamilyDevicesSortViewController> page;
};

TEST_F(SortPageTest, RowsFollowTheHomesOrderAndSaveAsTheyStand)
{
    open(homeId);
    EXPECT_EQ(rows(), (std::vector<std::string> { kPlug, "Lamps", kLamp }));
    // A page with rows is expected at status 0, and the empty home further down at status 2.
    EXPECT_EQ(page->saveItem()->status(), 0u);

    int refreshes = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JVFamilyDevicesSortViewController::kNeedRefresh,
        [&](const NSNotification&) { refreshes++; });
    // Takes the last row to the top: plug, "Lamps", lamp becomes lamp, plug, "Lamps". The saved
    // list must have this order, with type "6" for the two devices and "5" for the group.
    move(2, 0);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("devices_sort_save"));
    ASSERT_TRUE(closed());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(savedOrder().toJSON(), Value::array({ Value::dict({ { "bizId", kLamp }, { "bizType", "6" } }),
                                         Value::dict({ { "bizId", kPlug }, { "bizType", "6" } }),
                                         Value::dict({ { "bizId", "501" }, { "bizType", "5" } }) })
                                         .toJSON());
}

TEST_F(SortPageTest, LeavingAChangedOrderAsksFirst)
{
    open(homeId);
    // The first move gives "Lamps", lamp, plug, and the second brings the plug back to the top.
    // The page must compare the orders themselves, as a mere note that something moved would raise
    // the question here.
    move(0, 2);
    move(2, 0);
    page->jv_naviBackItemAction(nullptr);
    ASSERT_TRUE(closed()) << "moved back to where it was: no question";

    open(homeId);
    move(0, 1);
    page->jv_naviBackItemAction(nullptr);
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText(jv_localized("fm_whether_to_save_the_order_change")));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("family_order_backnotsave"));
    ASSERT_TRUE(closed());
    // The count covers both visits so far: neither leaving an unchanged order nor choosing not to
    // save may send a request.
    EXPECT_EQ(cloud->receivedCount(kUpdate), 0u);

    open(homeId);
    move(0, 1);
    page->jv_naviBackItemAction(nullptr);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("family_order_backsave"));
    ASSERT_TRUE(closed());
    // Nothing was saved before, so the third visit starts again from the plug. Moving row 0 to 1
    // puts "Lamps" first, hence the group's id at the head of the stored list.
    EXPECT_EQ(savedOrder()[0]["bizId"], Value("501"));
}

TEST_F(SortPageTest, AMembersSaveIsRefusedShownAndTheOrderKept)
{
    // The member is signed in before the page opens, so both loading and saving run under that
    // account.
    signInAs(member, "member-uid");
    open(homeId);
    move(2, 0);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("devices_sort_save"));
    ASSERT_TRUE(until([&] { return !JXProgressUtils::shownErrorText().empty(); }));
    EXPECT_TRUE(root->presentedViewController()) << "the page stays for another try";
    // The rows stay as the member arranged them instead of jumping back, while the cloud still
    // holds no order at all.
    EXPECT_EQ(rows(), (std::vector<std::string> { kLamp, kPlug, "Lamps" }));
    EXPECT_TRUE(savedOrder().isNil());
}

// The page orders what the home's list shows: a camera its parent keeps to
// itself is on neither. Each row's handle is named for the page.
TEST_F(SortPageTest, ACameraTheHomeListHidesIsNotOrderedAndHandlesAreNamed)
{
    auto cache = JVHomeCacheService::sharedInstance();
    // The camera names the lamp as its parent and belongs to the same home, so only the rule about
    // hidden cameras can keep it off the page.
    cache->addDeviceModel(JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "cam-under-lamp" },
                              { "name", "Doorbell camera" }, { "category", "sp" }, { "parentId", kLamp },
                              { "homeId", homeId } })),
        homeId);
    cache->drain();
    // Makes sure the camera did reach the cache. Otherwise its absence from the rows would prove
    // nothing.
    ASSERT_TRUE(JarvoSmartDevice::deviceWithDeviceId("cam-under-lamp"));
    open(homeId);
    EXPECT_EQ(rows(), (std::vector<std::string> { kPlug, "Lamps", kLamp }));
    // Cells are asked for right after this, and a table has them only for rows it has laid out.
    // Each cell is laid out in turn before its handle is looked at.
    page->tableView()->layoutIfNeeded();
    int handles = 0;
    for (long row = 0; row < 3; ++row) {
        auto cell = page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0));
        ASSERT_TRUE(cell);
        cell->layoutIfNeeded();
        auto handle = cell->reorderControl();
        // A row without a handle is passed over here and shows up in the count after the loop,
        // which must reach 3.
        if (!handle)
            continue;
        ++handles;
        EXPECT_EQ(handle->accessibilityIdentifier(), "family_device_sort");
        EXPECT_TRUE(jv_isAccessibilityElement(*handle));
    }
    EXPECT_EQ(handles, 3) << "every row can be moved";
}

TEST_F(SortPageTest, AHomeWithoutDevicesShowsTheEmptyStateAndNoSave)
{
    CloudHome empty;
    empty.ownerUid = "owner-uid";
    empty.name = "Cabin";
    // The new home has the same owner but no devices or groups, so the empty state is not a matter
    // of rights.
    std::int64_t cabin = *cloud->store().createHome(empty);
    open(cabin);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(page->saveItem()->status(), 2u);
    EXPECT_TRUE(page->tableView()->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("family_device_empty_tips")));
}

} // namespace

namespace {

// Runs on the plain cloud fixture, so the group and the display orders that SortPageTest sets up
// do not get into the picture.
TEST_F(HomeScreenCloudTest, TheSortPageWithTheDemoAccount)
{
    std::int64_t demoHome = signInDemo();
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    auto page = std::make_shared<JVFamilyDevicesSortViewController>();
    page->setHomeId(demoHome);
    root->presentViewController(JVNavigationController::initWithRootViewController(page), false, nullptr);
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Living room lamp"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Kitchen plug"));
    // The two device names are checked before the picture, so a page that did not load is reported
    // by its missing text as well as by a differing image.
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "sort_page"));
}

TEST_F(SortPageTest, TheCloudTakesAnOrderOfThisHomesItemsOnly)
{
    CloudHome other;
    other.ownerUid = "owner-uid";
    other.name = "Office";
    std::int64_t office = *cloud->store().createHome(other);
    struct Case {
        const char* bizId;
        const char* bizType;
    };
    // "501" is the group that SetUp placed in the first home, tried here as a group and also under
    // the device type. "nowhere" is an id the test gives to nothing. All four must fail for the
    // office.
    for (const Case& c : { Case { "plug-1", "6" }, Case { "501", "5" }, Case { "501", "6" }, Case { "nowhere", "6" } }) {
        Answer a = wait([&](auto done, auto failed) {
            // Goes straight to the home object without the page, because the page lists only the
            // items of its own home and could not send such an order.
            JarvoSmartHome::homeWithHomeId(office)->sortDeviceOrGroupWithOrderList(
                Value::array({ Value::dict({ { "bizId", c.bizId }, { "bizType", c.bizType } }) }), done, failed);
        });
        EXPECT_EQ(a.failures, 1) << c.bizId;
    }
    // No document may exist for the office, so a refused order leaves nothing behind, not even an
    // empty list.
    EXPECT_FALSE(cloud->store().document("biz-order", std::to_string(office)));
}

} // namespace
