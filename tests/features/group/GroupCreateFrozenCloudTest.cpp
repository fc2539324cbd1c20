// A group made around a device while the cloud is frozen (SIGSTOP): the
// add's answer does not come, and the cloud makes the group when it goes on
// (SIGCONT). The page says the outcome is not known yet and stays, the name
// dialog offers the typed name again, and the next Save is answered with
// the first add's outcome: one group, never two.

#include <gtest/gtest.h>

#include "features/group/JVGroupHandleProtocolImpl.h"
#include "features/group/standard/JVAddGroupDeviceViewController.h"
#include "features/panel/JVPanelProtocol.h"
#include "features/panel/screens/JVPanelProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "tests/support/PhoneScreen.h"
#include "tests/support/ProgramCloudFixture.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

constexpr const char* kLamp = "demo-lamp-0001";

// Gives each test a window whose root controller presents the group page. Whether the page is open
// is therefore read from root->presentedViewController(), both in the helpers and in the test.
class GroupCreateFrozenCloud : public ProgramCloudFixture {
protected:
    std::string programPath() const override { return KALVORCLOUD_PATH; }

    void SetUp() override
    {
        ProgramCloudFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here. TearDown still runs after such a failure, with root and window null.
        if (HasFatalFailure())
            return;
        resources.emplace();
        JVModuleManager::resetFramework();
        JVModule::registService(JVPanelProtocolImpl::kClassName, JVPanelProtocol::kProtocolName);
        // createAround reaches the page through JVGroupHandleProtocol, so this registration has to
        // be in place before it is called.
        JVModule::registService(JVGroupHandleProtocolImpl::kClassName, JVGroupHandleProtocol::kProtocolName);
        window = testsupport::phoneWindow();
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        settle();
    }

    void TearDown() override
    {
        // Alerts go first and the page after them, with the run loop drained after each step,
        // while the window and root that they hang on still exist.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        if (root && root->presentedViewController())
            root->dismissViewControllerAnimated(false);
        settle();
        JVModuleManager::resetFramework();
        window.reset();
        root.reset();
        resources.reset();
        UIScreen::mainScreen()->reset();
        ProgramCloudFixture::TearDown();
    }

    // Moves the fixture's clock on by one second, in ten steps of 0.1, and drains the run loop
    // after each, so work queued by one step runs before the next. It does not wait for an answer
    // from the cloud; the waits with a condition do that.
    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            clock->advance(0.1);
            NSRunLoop::runUntilIdle();
        }
    }

    // Opens the page as a device's settings ask for a new group around it.
    std::shared_ptr<JVAddGroupDeviceViewController> createAround()
    {
        auto product = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(kLamp);
        JVModule::serviceOfProtocol<JVGroupHandleProtocol>()->presentGroupWithQueryData(
            Value::dict({ { "devId", kLamp }, { "productId", product ? product->productId() : "demo.lamp" },
                { "groupName", "Lamp group" } }),
            true);
        settle();
        // If nothing was presented the cast gives null, and the caller gets nullptr instead of a
        // page.
        auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        auto page = std::dynamic_pointer_cast<JVAddGroupDeviceViewController>(nav->viewControllers().front());
        // Waits up to 30 seconds for the entries to load. Running out of time is not reported
        // here: the page is returned with no entries, so the caller has to check what it needs.
        if (page)
            NSRunLoop::runUntil([&] { return !page->entries().empty(); }, 30.0);
        settle();
        return page;
    }

    // Empties the field before typing, because the dialog may already offer a name; otherwise a
    // second call could leave "Reading lightsReading lights". A failed ASSERT leaves only this
    // helper, and the test goes on.
    void typeName(const std::string& name)
    {
        auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("group_name_field"));
        ASSERT_TRUE(field);
        field->setText("");
        ASSERT_TRUE(UITestDriver::typeText(name));
    }

    // Loads the home again before counting, so the number does not come from an older list. A
    // failed load gives -1, which matches neither the 0 nor the 1 the test expects, and two groups
    // of the same name count as 2.
    int groupsNamed(const std::string& name)
    {
        if (!loadHomeDetail())
            return -1;
        int n = 0;
        for (const auto& group : JVHomeCacheService::sharedInstance()->getGroupListWithHomeId(homeId))
            n += group && group->name() == name;
        return n;
    }

    // Optional so that the resources are created in SetUp, after the base fixture, and released in
    // TearDown before it.
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
};

TEST_F(GroupCreateFrozenCloud, AGroupMadeIntoTheSilenceIsMadeOnce)
{
    // Starting from none, the single group found at the end can only come from the saves below.
    ASSERT_EQ(groupsNamed("Reading lights"), 0);
    auto page = createAround();
    ASSERT_TRUE(page) << UITestDriver::viewDump();
    ASSERT_FALSE(page->memberList().empty()) << "the device the page opened from starts selected";

    // Frozen only now, since opening the page and filling its entries need the cloud to answer.
    freeze();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("group_devices_confirm"));
    settle();
    typeName("Reading lights");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_1"));
    // Waiting for the call to start comes first: the count is also 0 before anything is sent, so
    // the next wait alone could end at once.
    ASSERT_TRUE(NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() > 0; }, 10.0)) << "the add is sent";
    ASSERT_TRUE(timeOutUntil([] { return JarvoApi::callsInFlight() == 0; }));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_outcome_not_known_save_again")))
        << "a lost answer is no failure\n" << UITestDriver::viewDump();
    EXPECT_FALSE(page->isSaving());
    EXPECT_TRUE(root->presentedViewController()) << "the page stays for another Save";
    // The message is cleared away because the test later looks for the same text and expects not
    // to find it, and because "alert_1" should then belong to the name dialog.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    resume();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("group_devices_confirm"));
    settle();
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("group_name_field"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Reading lights") << "the dialog offers the typed name again";
    typeName("Reading lights");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_1"));
    // The page may be dismissed during this wait; the shared pointer held by the test keeps it
    // alive for isSaving.
    ASSERT_TRUE(untilAnswered([&] { return !page->isSaving(); }));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_outcome_not_known_save_again")));
    EXPECT_FALSE(root->presentedViewController()) << "the made group closed the page";
    // A closed page does not show how many groups were made, so they are counted from a fresh
    // load.
    EXPECT_EQ(groupsNamed("Reading lights"), 1) << "the second Save is answered with the first add's outcome";
}

} // namespace
