// A home or a room added while the cloud is frozen (SIGSTOP): the add's
// answer does not come, and the cloud makes the record when it goes on
// (SIGCONT). The page must not call it failed: it says the outcome is not
// known yet and keeps the name, and the next Save, sent once the cloud is
// back, is answered with the first add's outcome: one record, never two.

#include <gtest/gtest.h>

#include "features/family/room/JVAddRoomViewController.h"
#include "features/family/ui/JVAddFamilyViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "tests/support/PhoneScreen.h"
#include "tests/support/ProgramCloudFixture.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

class FamilyAddFrozenCloud : public ProgramCloudFixture {
protected:
    std::string programPath() const override { return KALVORCLOUD_PATH; }

    void SetUp() override
    {
        ProgramCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        resources.emplace();
        window = testsupport::phoneWindow();
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        window.reset();
        nav.reset();
        resources.reset();
        UIScreen::mainScreen()->reset();
        ProgramCloudFixture::TearDown();
    }

    void show(const std::shared_ptr<UIViewController>& page)
    {
        nav = JVNavigationController::initWithRootViewController(page);
        window->setRootViewController(nav);
        settle();
        // What the page asks the cloud for on opening comes in first.
        NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 30.0);
        settle();
    }

    void settle()
    {
        for (int i = 0; i < 10; ++i) {
            clock->advance(0.1);
            NSRunLoop::runUntilIdle();
        }
    }

    void dismissAlerts()
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }

    // One Save into the frozen cloud, one after it is back; `count` reads
    // the records of the typed name from the cloud.
    void expectOneRecord(const std::function<void()>& save, const std::function<std::string()>& typed,
        const std::string& name, const std::function<int()>& count)
    {
        ASSERT_EQ(count(), 0);
        freeze();
        save();
        ASSERT_TRUE(NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() > 0; }, 10.0)) << "the add is sent";
        ASSERT_TRUE(timeOutUntil([] { return JarvoApi::callsInFlight() == 0; }));
        settle();
        EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_outcome_not_known_save_again")))
            << "a lost answer is no failure\n" << UITestDriver::viewDump();
        EXPECT_EQ(typed(), name) << "the typed name stays";
        dismissAlerts();

        resume();
        save();
        ASSERT_TRUE(untilAnswered([] { return JarvoApi::callsInFlight() == 0; }));
        settle();
        EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_outcome_not_known_save_again")));
        EXPECT_EQ(count(), 1) << "the second Save is answered with the first add's outcome";
    }

    int homesNamed(const std::string& name)
    {
        bool listed = false;
        auto manager = std::make_shared<JarvoSmartHomeManager>();
        manager->getHomeListWithSuccess([&](const auto&) { listed = true; }, [&](const NSError&) { listed = true; });
        NSRunLoop::runUntil([&] { return listed; }, 30.0);
        JVHomeCacheService::sharedInstance()->drain();
        int n = 0;
        for (const auto& home : JVHomeCacheService::sharedInstance()->getHomeList())
            n += home && home->name() == name;
        return n;
    }

    int roomsNamed(const std::string& name)
    {
        if (!loadHomeDetail())
            return -1;
        int n = 0;
        for (const auto& room : JVHomeCacheService::sharedInstance()->getRoomListWithHomeId(homeId))
            n += room && room->name() == name;
        return n;
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
};

TEST_F(FamilyAddFrozenCloud, AHomeAddedIntoTheSilenceIsMadeOnce)
{
    auto page = std::make_shared<JVAddFamilyViewController>();
    show(page);
    page->setFamilyName("Beach house");
    expectOneRecord([&] { page->doneBtnAction(); }, [&] { return page->familyName(); }, "Beach house",
        [&] { return homesNamed("Beach house"); });
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("family_create_suc"))) << "the page tells it is made";
}

TEST_F(FamilyAddFrozenCloud, ARoomAddedIntoTheSilenceIsMadeOnce)
{
    auto page = std::make_shared<JVAddRoomViewController>();
    page->setHomeId(homeId);
    show(page);
    page->setName("Attic");
    expectOneRecord([&] { page->done(); }, [&] { return page->name(); }, "Attic", [&] { return roomsNamed("Attic"); });
}

TEST_F(FamilyAddFrozenCloud, AnotherNameAfterALostAnswerIsAnAddOfItsOwn)
{
    auto page = std::make_shared<JVAddRoomViewController>();
    page->setHomeId(homeId);
    show(page);
    page->setName("Attic");
    freeze();
    page->done();
    ASSERT_TRUE(timeOutUntil([] { return JarvoApi::callsInFlight() == 0; }));
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_outcome_not_known_save_again")));
    dismissAlerts();
    EXPECT_TRUE(page->addOutcomeUnknown());
    // Another name is another add: it does not take the first one's answer.
    resume();
    page->setName("Cellar");
    page->done();
    ASSERT_TRUE(untilAnswered([] { return JarvoApi::callsInFlight() == 0; }));
    settle();
    EXPECT_FALSE(page->addOutcomeUnknown());
    EXPECT_EQ(roomsNamed("Cellar"), 1);
    EXPECT_LE(roomsNamed("Attic"), 1);
}

} // namespace
