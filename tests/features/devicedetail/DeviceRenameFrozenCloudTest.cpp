// A device renamed while the cloud is frozen (SIGSTOP): the rename's answer
// does not come, yet the cloud carries it out when it goes on (SIGCONT).
// The page must not call it failed: it says the outcome is not known yet,
// reads the device again once the cloud answers, and shows the name the
// cloud holds; the typed name is never dropped.

#include <gtest/gtest.h>

#include "features/devicedetail/ui/JVDeviceDetailEditScreens.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/support/AppResources.h"
#include "tests/support/PhoneScreen.h"
#include "tests/support/ProgramCloudFixture.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

constexpr const char* kLamp = "demo-lamp-0001";

class DeviceRenameFrozenCloud : public ProgramCloudFixture {
protected:
    std::string programPath() const override { return KALVORCLOUD_PATH; }

    void SetUp() override
    {
        ProgramCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        resources.emplace();
        window = testsupport::phoneWindow();
        open(kLamp, "");
        ASSERT_TRUE(page->canEdit()) << "the demo account owns its home";
    }

    // The settings page of a device, or of a group when `groupId` is given.
    void open(const std::string& devId, const std::string& groupId)
    {
        page = std::make_shared<JVDeviceDetailEditViewController>();
        if (groupId.empty())
            page->setDevId(devId);
        else
            page->setGroupId(groupId);
        nav = JVNavigationController::initWithRootViewController(page);
        window->setRootViewController(nav);
        settle();
    }

    std::shared_ptr<JarvoSmartGroupModel> demoGroup()
    {
        for (const auto& group : JVHomeCacheService::sharedInstance()->getGroupListWithHomeId(homeId))
            if (group && group->name() == CloudDemo::kDemoGroup)
                return group;
        return nullptr;
    }

    std::string cloudGroupName(const std::string& groupId)
    {
        if (!loadHomeDetail())
            return "(not read)";
        for (const auto& group : JVHomeCacheService::sharedInstance()->getGroupListWithHomeId(homeId))
            if (group && group->groupId() == groupId)
                return group->name();
        return "(gone)";
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        window.reset();
        nav.reset();
        page.reset();
        resources.reset();
        UIScreen::mainScreen()->reset();
        ProgramCloudFixture::TearDown();
    }

    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            clock->advance(0.1);
            NSRunLoop::runUntilIdle();
        }
    }

    // Opens the dialog, types `name` and confirms.
    void rename(const std::string& name)
    {
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("edit_name"));
        settle();
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field"));
        ASSERT_TRUE(field) << UITestDriver::viewDump();
        field->setText("");
        ASSERT_TRUE(UITestDriver::typeText(name));
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("edit_name_confirm"));
        settle();
    }

    std::string cloudName()
    {
        bool done = false;
        auto device = JarvoSmartDevice::deviceWithDeviceId(kLamp);
        device->syncWithCloud([&] { done = true; }, [&](const NSError&) { done = true; });
        NSRunLoop::runUntil([&] { return done; }, 30.0);
        NSRunLoop::runUntilIdle();
        return device->deviceModel()->name();
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVDeviceDetailEditViewController> page;
};

TEST_F(DeviceRenameFrozenCloud, ARenameTheFrozenCloudCarriesOutLaterShowsTheNewNameNotAFailure)
{
    std::string before = page->shownName();
    freeze();
    rename("Reading lamp");
    ASSERT_TRUE(timeOutUntil([&] { return page->renameOutcomeUnknown() || !page->busy(); }));
    settle();
    EXPECT_TRUE(page->renameOutcomeUnknown()) << "a lost answer is no failure";
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_outcome_not_known_yet"))) << UITestDriver::viewDump();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("network_error")));
    EXPECT_EQ(page->shownName(), before);

    // A re-read the frozen cloud leaves unanswered changes nothing: the page keeps asking.
    clock->advance(JVDeviceDetailEditViewController::kRereadDelay + JarvoApi::kAttemptTimeout + 1);
    settle();
    EXPECT_TRUE(page->renameOutcomeUnknown());
    // Every read sent so far times out, so none waits in the cloud beside
    // the rename: the next one goes once the cloud has carried it out.
    ASSERT_TRUE(timeOutUntil([] { return JarvoApi::callsInFlight() == 0; }));
    EXPECT_TRUE(page->renameOutcomeUnknown());

    resume();
    ASSERT_TRUE(untilStored([&] { return storedDeviceName(kLamp) == "Reading lamp"; })) << "the held rename ran";
    ASSERT_TRUE(untilAnswered([&] { return !page->renameOutcomeUnknown(); }));
    settle();
    EXPECT_EQ(page->shownName(), "Reading lamp");
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_outcome_not_known_yet")));
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field")) << "nothing left to confirm";
    EXPECT_EQ(cloudName(), "Reading lamp");
}

TEST_F(DeviceRenameFrozenCloud, ANameTheCloudDidNotTakeComesBackInTheDialogAsTyped)
{
    std::string before = page->shownName();
    freeze();
    rename("Desk lamp");
    ASSERT_TRUE(timeOutUntil([&] { return page->renameOutcomeUnknown() || !page->busy(); }));
    ASSERT_TRUE(page->renameOutcomeUnknown());
    // The cloud is killed and started again on the same store: the frozen
    // rename never ran, and the page learns the old name is kept.
    restartProgram();
    ASSERT_TRUE(ready.isDictionary()) << "the cloud did not start again";
    ASSERT_TRUE(untilAnswered([&] { return !page->renameOutcomeUnknown(); }));
    settle();
    EXPECT_EQ(page->shownName(), before);
    auto field = UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field");
    ASSERT_TRUE(field) << "the typed name waits in the dialog\n" << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText("Desk lamp"));
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_rename_not_taken")));
}

// A group's rename takes the same road: the home is read again, since the
// group's record comes with it.
TEST_F(DeviceRenameFrozenCloud, AGroupRenameIsReadAgainAfterALostAnswerWhetherTheCloudTookItOrNot)
{
    auto group = demoGroup();
    ASSERT_TRUE(group) << "the demo home has its group";
    std::string groupId = group->groupId();
    open("", groupId);
    ASSERT_TRUE(page->canEdit());
    ASSERT_EQ(page->shownName(), CloudDemo::kDemoGroup);

    // Carried out when the cloud goes on: the page shows the new name.
    freeze();
    rename("Evening lights");
    ASSERT_TRUE(timeOutUntil([&] { return page->renameOutcomeUnknown() || !page->busy(); }));
    settle();
    EXPECT_TRUE(page->renameOutcomeUnknown()) << "a lost answer is no failure";
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_outcome_not_known_yet"))) << UITestDriver::viewDump();
    EXPECT_EQ(page->shownName(), CloudDemo::kDemoGroup);
    // The home's re-read the frozen cloud leaves unanswered times out, so
    // the next one goes once the cloud has carried out the rename.
    ASSERT_TRUE(timeOutUntil([] { return JarvoApi::callsInFlight() == 0; }));
    EXPECT_TRUE(page->renameOutcomeUnknown());
    resume();
    ASSERT_TRUE(untilStored([&] { return storedGroupName(groupId) == "Evening lights"; })) << "the held rename ran";
    ASSERT_TRUE(untilAnswered([&] { return !page->renameOutcomeUnknown(); }));
    settle();
    EXPECT_EQ(page->shownName(), "Evening lights");
    EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field")) << "nothing left to confirm";
    EXPECT_EQ(cloudGroupName(groupId), "Evening lights");

    // Never run (the cloud killed where it stood): the old name stays and
    // the typed one waits in the dialog.
    freeze();
    rename("Night lights");
    ASSERT_TRUE(timeOutUntil([&] { return page->renameOutcomeUnknown() || !page->busy(); }));
    ASSERT_TRUE(page->renameOutcomeUnknown());
    restartProgram();
    ASSERT_TRUE(ready.isDictionary()) << "the cloud did not start again";
    ASSERT_TRUE(untilAnswered([&] { return !page->renameOutcomeUnknown(); }));
    settle();
    EXPECT_EQ(page->shownName(), "Evening lights");
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("edit_name_field")) << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText("Night lights"));
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_rename_not_taken")));
}

} // namespace
