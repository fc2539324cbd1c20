// The classic settings list's cloud side, against the local cloud with its
// mosquitto and camsim playing the battery bell: a new name is stored by
// the cloud and shown in the list, and removing the camera takes it out of
// the home and leaves the settings and the panel below them.

#include <gtest/gtest.h>

#include "features/camera/classicsettings/JVCameraSettingViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/classic/ClassicWorldFixture.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudShareRelations.h"
#include "uikit/camera/cells/JVCameraSettingCell.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/UIScreenJVNotch.h"

namespace {

// Each test opens the list on the fixture's camera, acts on it as a user would, and then compares
// two sides: what the page or the navigation stack shows, and what the cloud's store holds in the
// same process.
class ClassicSettingsCloud : public ClassicWorldFixture {
protected:
    // The notch answer is kept once asked: none of this screen's stays for the next test.
    void TearDown() override
    {
        // The base class goes first, so a notch answer asked for while its screen is taken down is
        // forgotten as well.
        ClassicWorldFixture::TearDown();
        jv_forgetNotchScreen();
    }
    std::shared_ptr<JVCameraSettingViewController> openList()
    {
        auto page = std::make_shared<JVCameraSettingViewController>();
        // The page needs its camera before it is pushed, because the push brings up its view and
        // the rows are built from that camera's record.
        page->setDevId(kCamera);
        // Plays the panel under the list. Leaving the settings has to take this page away too,
        // which is why the tests wait for a stack of 1.
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        nav->pushViewController(page, false);
        settle();
        // Opening the list starts cloud calls. Waiting for them here keeps a late answer from
        // changing the rows in the middle of a test. It is an EXPECT because gtest's ASSERT macros
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(until([] { return JarvoApi::callsInFlight() == 0; }));
        return page;
    }
    bool tapText(const std::string& text)
    {
        // The condition does the tapping itself: it is tried until the text is on screen, and the
        // first tap that lands ends the wait, so there is just one.
        bool tapped = until([&] { return bool(UITestDriver::tapViewWithText(text)); }, 20);
        settle();
        return tapped;
    }
};

} // namespace

TEST_F(ClassicSettingsCloud, ANewNameIsStoredByTheCloudAndShownInTheList)
{
    auto page = openList();
    page->doModifyDeviceName("Garden gate bell");
    // The row is waited for, the store is then read at once: by the time the list shows the new
    // name the cloud must already have it.
    ASSERT_TRUE(until([&] { return page->sections()[0][0]["subTitle"] == Value("Garden gate bell"); }));
    EXPECT_EQ(cloud.store().device(kCamera)->name, "Garden gate bell");
}

TEST_F(ClassicSettingsCloud, RemovingTheCameraTakesItOutOfTheHomeAndLeavesTheSettings)
{
    auto page = openList();
    auto row = NSIndexPath::indexPathForRow_inSection(0, long(page->sections().size()) - 1);
    // The row above is found by its place, first in the last section. Checking its action stops
    // the test before a changed layout makes it tap something else.
    ASSERT_EQ(page->sections().back()[0]["action"], Value("removeDevice"));
    page->tableView_didSelectRowAtIndexPath(*page->table(), row);
    settle();
    // Selecting the row only brings up the question; the removal goes ahead from this answer.
    ASSERT_TRUE(tapText("Confirm"));
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == 1; })) << "back at the root";
    // The record may be gone or may only have left this home; either counts as removed. The check
    // for no record has to come first, since the second half reads through the pointer.
    ASSERT_TRUE(until([&] { return !cloud.store().device(kCamera) || cloud.store().device(kCamera)->homeId != homeId; }));
}

TEST_F(ClassicSettingsCloud, AnOfferedMainFirmwareShowsTheBadgeOnTheFirmwareRow)
{
    {
        // The first visit shows that the badge is not simply always there. The block lets go of
        // this page before the offer is made, so the second visit is a new page that has to ask
        // for itself.
        auto page = openList();
        EXPECT_FALSE(page->hasNewFirmware());
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    cloud.firmware().offerFirmware(kCamera, Value::array({ Value::dict({ { "type", 0 }, { "version", "2.0.0" },
        { "currentVersion", "1.0.0" }, { "upgradeStatus", 1 }, { "desc", "Faster wake-up" } }) }));
    auto page = openList();
    ASSERT_TRUE(until([&] { return page->hasNewFirmware(); }));
    // Counted from the end because the section above this one comes and goes: an owned camera has
    // four sections online and three offline, and the firmware row is in the last but one either
    // way, index 2 or 1.
    auto section = long(page->sections().size()) - 2;
    ASSERT_EQ(page->sections()[std::size_t(section)][1]["action"], Value("checkFirmwareUpdate"));
    // The cell is asked from the page's own table method, so the row need not be scrolled into
    // view.
    auto cell = std::dynamic_pointer_cast<JVCameraSettingCell>(
        page->tableView_cellForRowAtIndexPath(*page->table(), NSIndexPath::indexPathForRow_inSection(1, section)));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->redPointView()->isHidden());
    EXPECT_EQ(cell->redPointLabel()->text(), "1");
}

TEST_F(ClassicSettingsCloud, GivingBackAShareTheCloudRefusesShowsItsErrorAndTheListStays)
{
    // The record says shared, but the cloud knows this account owns the camera.
    JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel()->setIsShare(true);
    // The flag has to be set before the list opens, since the rows are chosen by it: the last
    // section then offers to give the share back instead of removing the camera.
    auto page = openList();
    ASSERT_EQ(page->sections().back()[0]["action"], Value("removeSharedDevice"));
    page->tableView_didSelectRowAtIndexPath(*page->table(), NSIndexPath::indexPathForRow_inSection(0, long(page->sections().size()) - 1));
    settle();
    ASSERT_TRUE(tapText("Confirm"));
    ASSERT_TRUE(until([] { return !JXProgressUtils::shownErrorText().empty(); }));
    EXPECT_EQ(nav->viewControllers().back(), page) << "the list stays";
    EXPECT_TRUE(cloud.store().device(kCamera)) << "the camera is still in the home";
}

TEST_F(ClassicSettingsCloud, GivingBackASharedCameraEndsTheShareAndLeavesTheSettings)
{
    // An earlier refusal's alert may still be up: this test reads its own.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    // The last check of this test reads the same text, so an error left from before would fail it
    // for the wrong reason. Better to stop here.
    ASSERT_TRUE(JXProgressUtils::shownErrorText().empty());
    // A friend's camera shared with this account.
    CloudHome friendHome;
    friendHome.ownerUid = "classic-friend";
    friendHome.name = "Friend's house";
    auto friendHomeId = cloud.store().createHome(friendHome);
    ASSERT_TRUE(friendHomeId);
    CloudShareRelations shares(cloud.store());
    // The order matters: the relation needs the friend's home, and the camera is then shared
    // through the relation.
    auto relation = shares.relationFor(*friendHomeId, "classic-friend", owner.uid, false);
    ASSERT_TRUE(relation);
    ASSERT_TRUE(shares.shareDevice(*relation, kCamera));
    // Here the record and the cloud agree that the camera is shared. In the refusal test above
    // only the record says so.
    JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel()->setIsShare(true);
    auto page = openList();
    ASSERT_EQ(page->sections().back()[0]["action"], Value("removeSharedDevice"));
    page->tableView_didSelectRowAtIndexPath(*page->table(), NSIndexPath::indexPathForRow_inSection(0, long(page->sections().size()) - 1));
    settle();
    ASSERT_TRUE(tapText("Confirm"));
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == 1; })) << "back at the root";
    // Asked of the cloud anew after the list has left, because leaving the page alone would not
    // prove that the relation dropped the camera.
    auto held = shares.devicesOf((*relation)["id"].intValue());
    EXPECT_EQ(std::count(held.begin(), held.end(), std::string(kCamera)), 0) << "the share ended in the cloud";
    EXPECT_TRUE(JXProgressUtils::shownErrorText().empty()) << JXProgressUtils::shownErrorText();
}
