// The push road as it runs on this machine: the local cloud hands each push
// to the token's inbox (CloudPushSpool), the desktop's push service
// (RemotePushStandIn) runs the real `alertext` for it, and what that listed
// is presented to the app while it is active. A missed push comes back
// through the extension's fetch; a failing extension leaves the push listed
// as it came, without a receipt. Behind another window the desktop's
// notification server shows the push (a stand-in on a bus of the test's
// own), and a click on it brings the app forward with that push.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/foundation/Hex.h"
#include "platform/foundation/UNDesktopNotifications.h"
#include "platform/uikit/app/RemotePushStandIn.h"
#include "platform/uikit/app/UIApplication.h"
#include "tests/extension/AlertextWorld.h"
#include "tests/support/FakeNotificationServer.h"
#include "tests/support/PrivateDBus.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudPushSpool.h"

namespace {

// Stores each offered notification as "identifier:title", so one string comparison checks both
// that the right push came and what it said. It answers at once with the alert option, as an app
// showing a banner would.
class RecordingPresenter : public UNUserNotificationCenterDelegate {
public:
    void userNotificationCenter_willPresentNotification(const std::shared_ptr<UNUserNotificationCenter>&,
        const UNNotification& notification, std::function<void(unsigned)> completionHandler) override
    {
        presented.push_back(notification.request.identifier + ":" + notification.request.content.title);
        completionHandler(UNNotificationPresentationOptionAlert);
    }
    std::vector<std::string> presented;
};

// Reads the application state inside the callback, because a later check could not tell whether
// the app came forward before or after the push was handed over. The flag holds the state of the
// latest call.
class OpenedPushes : public UIApplicationDelegate {
public:
    void application_didReceiveRemoteNotification_fetchCompletionHandler(const App& app, const Value& payload,
        std::function<void(UIBackgroundFetchResult)> completion) override
    {
        opened.push_back(payload);
        activeWhenOpened = app->applicationState() == UIApplicationState::Active;
        if (completion)
            completion(UIBackgroundFetchResult::NoData);
    }
    std::vector<Value> opened;
    bool activeWhenOpened { false };
};

} // namespace

class PushRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = std::make_unique<AlertextWorld>(testsupport::sourceDir(), ALERTEXT_PATH, folder.path());
        std::string failed = world->start();
        ASSERT_TRUE(failed.empty()) << failed;
        centre = world->emptyList();
        ASSERT_TRUE(centre);
        centre->setDelegate(presenter);

        app = std::make_shared<UIApplication>();
        UIApplication::setSharedApplication(app);
        app->becomeActive();
        standIn = makeStandIn(ALERTEXT_PATH);
        standIn->attach(app);
        world->cloud->pushes().setDeliverySink(CloudPushSpool::sinkInto(folder.path() / "spool"));
        std::string token = hexEncode(standIn->token().value());
        world->cloud->pushes().registerToken(AlertextWorld::kUid, JarvoSmartSDK::sharedInstance()->uuid().value_or("phone"), token);
    }

    void TearDown() override
    {
        standIn->stop();
        centre->setDelegate({});
        UIApplication::setSharedApplication(nullptr);
        world->stop();
    }

    std::shared_ptr<RemotePushStandIn> makeStandIn(const std::string& extension,
        std::shared_ptr<UNDesktopNotifications> desktop = nullptr)
    {
        RemotePushStandIn::Options options;
        // Never the desktop of whoever runs the tests.
        options.useDesktop = desktop != nullptr;
        options.desktop = desktop;
        options.spool = folder.path() / "spool";
        options.tokenFile = folder.path() / "PushService" / "token";
        options.extension = extension;
        options.extensionArguments = { "--bundle", (testsupport::sourceDir() / "app/bundle/PlugIns/alertext.appex").string(),
            "--data-root", ProcessInfo::processInfo()->dataRoot(), "--cloud", (folder.path() / "cloud.json").string() };
        return RemotePushStandIn::make(options);
    }

    // Moves the platform clock past one look at the inbox and waits for the push handled.
    bool handled(std::size_t count)
    {
        world->clock->advance(0.5);
        return NSRunLoop::runUntil([&] { return standIn->handledCount() >= count && !standIn->busy(); }, 30);
    }

    std::size_t inboxFiles()
    {
        std::error_code ec;
        std::size_t n = 0;
        // With the error code, a directory that does not exist gives an empty iteration and a
        // count of 0 instead of an exception.
        for (const auto& e : std::filesystem::directory_iterator(standIn->inbox(), ec))
            n += e.path().extension() == ".json" ? 1 : 0;
        return n;
    }

    testsupport::TempDir folder;
    std::unique_ptr<AlertextWorld> world;
    std::shared_ptr<UNUserNotificationCenter> centre;
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();
    std::shared_ptr<UIApplication> app;
    std::shared_ptr<RemotePushStandIn> standIn;
};

TEST_F(PushRoad, APushGoesThroughTheExtensionIsConfirmedAndPresentedToTheActiveApp)
{
    Value pushed = world->push("m1", "Door open");
    ASSERT_FALSE(pushed.isNil());
    EXPECT_EQ(inboxFiles(), 1u);
    ASSERT_TRUE(handled(1));
    EXPECT_EQ(inboxFiles(), 0u);
    EXPECT_EQ(world->cloud->receivedCount("jarvo.m.push.msg.confirm"), 1u) << world->errors();
    EXPECT_TRUE(world->cloud->pushes().unconfirmedOf(AlertextWorld::kUid).empty());
    // A push that arrives as a file is listed under the file's name without its extension, and
    // that name is derived from the push's serial number.
    std::string id = std::filesystem::path(CloudPushSpool::fileNameOf(pushed["pushSerialNum"].stringValue())).stem().string();
    auto list = centre->deliveredNow();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].request.identifier, id);
    EXPECT_EQ(list[0].request.content.userInfo["pushRecordId"], pushed["pushRecordId"]);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !presenter->presented.empty(); }, 10));
    EXPECT_EQ(presenter->presented, (std::vector<std::string> { id + ":Door open" }));
}

TEST_F(PushRoad, AMissedPushComesBackWithTheNextOneAndBothArePresented)
{
    Value missed = world->push("m1", "Window open");
    // The first delivery is lost on its way.
    std::filesystem::remove_all(standIn->inbox());
    Value arriving = world->push("m2", "Door open");
    ASSERT_TRUE(handled(1));
    auto list = centre->deliveredNow();
    ASSERT_EQ(list.size(), 2u) << world->errors();
    // The fetched push had no file to lend it a name, so it is identified by its record id. It is
    // listed ahead of the push that caused the fetch.
    EXPECT_EQ(list[0].request.identifier, missed["pushRecordId"].stringValue());
    EXPECT_TRUE(list[0].request.content.title.ends_with("]Window open")) << list[0].request.content.title;
    EXPECT_EQ(list[1].request.content.userInfo["pushRecordId"], arriving["pushRecordId"]);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return presenter->presented.size() >= 2; }, 10));
    EXPECT_EQ(presenter->presented.size(), 2u);
    EXPECT_TRUE(world->cloud->pushes().unconfirmedOf(AlertextWorld::kUid).empty());
}

TEST_F(PushRoad, PushesAreTakenInTheOrderSentAndAnAppInTheBackgroundOnlyListsThem)
{
    app->resignActive();
    app->enterBackground();
    world->push("m1", "First");
    world->push("m2", "Second");
    ASSERT_TRUE(handled(2));
    auto list = centre->deliveredNow();
    ASSERT_EQ(list.size(), 2u) << world->errors();
    EXPECT_EQ(list[0].request.content.title, "First");
    EXPECT_EQ(list[1].request.content.title, "Second");
    // Drains whatever is queued first; an empty list checked straight away could just mean that a
    // presentation had not run yet.
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(presenter->presented.empty());
}

TEST_F(PushRoad, AFailingExtensionLeavesThePushListedAsItCameWithoutAReceipt)
{
    standIn->stop();
    standIn = makeStandIn("/bin/false");
    standIn->attach(app);
    Value pushed = world->push("m1", "Door open");
    ASSERT_TRUE(handled(1));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return centre->deliveredNow().size() == 1; }, 10));
    auto list = centre->deliveredNow();
    EXPECT_EQ(list[0].request.content.title, "Door open");
    EXPECT_EQ(list[0].request.content.body, "at the door");
    EXPECT_EQ(world->cloud->receivedCount("jarvo.m.push.msg.confirm"), 0u);
    EXPECT_EQ(world->cloud->pushes().unconfirmedOf(AlertextWorld::kUid).size(), 1u);
    EXPECT_EQ(inboxFiles(), 0u);
}

TEST_F(PushRoad, TheTokenIsKeptForTheInstallAndNamesItsInboxOnlyByItsDigest)
{
    auto first = standIn->token();
    ASSERT_TRUE(first);
    auto again = makeStandIn("")->token();
    ASSERT_TRUE(again);
    EXPECT_EQ(*first, *again);
    EXPECT_EQ(first->size(), 32u);
    std::string hex = hexEncode(*first);
    EXPECT_EQ(standIn->inbox().filename().string(), CloudPushSpool::inboxName(hex));
    // The 32 bytes make 64 hex digits, and none of the directory's name may give them away as a
    // whole.
    EXPECT_EQ(standIn->inbox().filename().string().find(hex), std::string::npos);
    auto perms = std::filesystem::status(folder.path() / "PushService" / "token").permissions();
    // Masks out everything but the group and other bits: mode 0600 leaves 0 and passes, while 0640
    // leaves 040 and fails.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
}

TEST_F(PushRoad, BehindAnotherWindowAPushShowsOnTheDesktopAndAClickOpensIt)
{
    testsupport::PrivateBus bus(folder.path());
    ASSERT_FALSE(bus.address.empty()) << "dbus-daemon did not start";
    testsupport::FakeNotificationServer server;
    ASSERT_TRUE(server.start(bus.address));
    standIn->stop();
    standIn = makeStandIn(ALERTEXT_PATH, std::make_shared<UNDesktopNotifications>(bus.address));
    standIn->attach(app);
    auto delegate = std::make_shared<OpenedPushes>();
    app->setDelegate(delegate);
    // Inactive but not in the background is how the app stands behind another window; the
    // background test goes one step further with enterBackground().
    app->resignActive();

    Value pushed = world->push("m1", "Door open");
    ASSERT_TRUE(handled(1));
    EXPECT_EQ(standIn->shownOnDesktopCount(), 1u) << world->errors();
    auto shown = server.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].app, "Kalvor Smart");
    EXPECT_EQ(shown[0].summary, "Door open");
    EXPECT_EQ(shown[0].body, "at the door");
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(presenter->presented.empty()) << "not the in-app banner behind another window";
    EXPECT_EQ(world->cloud->receivedCount("jarvo.m.push.msg.confirm"), 1u) << "the extension ran first";

    // The click: on the stand-in's next look the app comes forward with the push.
    server.invoke(shown[0].id, "default");
    // The click travels through the bus in real time; each look is one tick.
    ASSERT_TRUE(testsupport::waitMovingClock(*world->clock, [&] { return !delegate->opened.empty(); }, 0.5, 10));
    EXPECT_TRUE(delegate->activeWhenOpened);
    EXPECT_EQ(delegate->opened[0]["pushRecordId"], pushed["pushRecordId"]);

    // In front again: the next push is the app's to present, not the desktop's.
    world->push("m2", "Window open");
    ASSERT_TRUE(handled(2));
    // The server's list still holds just the first push, since the click made the app active again
    // and the second one went to the presenter.
    EXPECT_EQ(server.shown().size(), 1u);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !presenter->presented.empty(); }, 10));
    app->setDelegate(nullptr);
}

TEST_F(PushRoad, WithoutANotificationServerAPushBehindAnotherWindowIsOnlyListed)
{
    testsupport::PrivateBus bus(folder.path());
    ASSERT_FALSE(bus.address.empty());
    standIn->stop();
    standIn = makeStandIn(ALERTEXT_PATH, std::make_shared<UNDesktopNotifications>(bus.address));
    standIn->attach(app);
    app->resignActive();
    testing::internal::CaptureStderr();
    world->push("m1", "Door open");
    // The result is kept and the capture ended before anything is asserted. An ASSERT that
    // returned earlier would leave stderr captured for the tests that follow.
    bool done = handled(1);
    std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    EXPECT_EQ(standIn->shownOnDesktopCount(), 0u);
    EXPECT_EQ(centre->deliveredNow().size(), 1u);
    EXPECT_NE(logged.find("desktop notifications: no notification server"), std::string::npos) << logged;
}

TEST_F(PushRoad, APushFileNamedLikeAnOptionIsOnlyAFile)
{
    Value pushed = world->push("m1", "Door open");
    ASSERT_FALSE(pushed.isNil());
    std::filesystem::path sent = standIn->inbox() / CloudPushSpool::fileNameOf(pushed["pushSerialNum"].stringValue());
    // The new name reads like the extension's own --cloud argument. The receipt below arriving at
    // this test's cloud shows that the name was not taken as another cloud file, and the listed
    // identifier is simply the name without .json.
    std::filesystem::rename(sent, standIn->inbox() / "--cloud=planted.json");
    ASSERT_TRUE(handled(1));
    EXPECT_EQ(world->cloud->receivedCount("jarvo.m.push.msg.confirm"), 1u) << world->errors();
    auto list = centre->deliveredNow();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].request.identifier, "--cloud=planted");
}

TEST_F(PushRoad, APushThatCannotBeDeletedIsHandledOnceAndItsErrorSaidOnce)
{
    Value pushed = world->push("m1", "Door open");
    ASSERT_FALSE(pushed.isNil());
    std::filesystem::path sent = standIn->inbox() / CloudPushSpool::fileNameOf(pushed["pushSerialNum"].stringValue());
    // Read-only for anyone but the superuser, whom only the immutable mark stops.
    std::filesystem::permissions(standIn->inbox(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The exit status tells whether the mark could be set, which needs privileges and a file
    // system that knows it. The cleanup undoes it only in that case.
    bool immutable = std::system(("chattr +i '" + sent.string() + "' 2>/dev/null").c_str()) == 0;
    // Both locks have to be lifted before the temporary folder is removed, or its contents could
    // not be deleted.
    auto restore = [&] {
        if (immutable)
            (void)std::system(("chattr -i '" + sent.string() + "'").c_str());
        std::filesystem::permissions(standIn->inbox(), std::filesystem::perms::owner_all);
    };
    std::error_code probe;
    // Tries out whether the read-only directory really binds this user. If the probe file appears,
    // permissions do not hold, and without the immutable mark the push could be deleted after all,
    // so the test is skipped.
    std::ofstream(standIn->inbox() / "probe");
    if (std::filesystem::exists(standIn->inbox() / "probe", probe) && !immutable) {
        std::filesystem::remove(standIn->inbox() / "probe", probe);
        restore();
        GTEST_SKIP() << "nothing here keeps a file from being deleted";
    }
    std::filesystem::remove(standIn->inbox() / "probe", probe);
    ASSERT_TRUE(handled(1));
    for (int look = 0; look < 4; ++look) {
        world->clock->advance(0.5);
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !standIn->busy(); }, 30));
    }
    EXPECT_EQ(standIn->handledCount(), 1u);
    EXPECT_EQ(world->cloud->receivedCount("jarvo.m.push.msg.confirm"), 1u) << world->errors();
    EXPECT_EQ(centre->deliveredNow().size(), 1u);
    ASSERT_EQ(standIn->problems().size(), 1u);
    EXPECT_NE(standIn->problems()[0].find("cannot delete"), std::string::npos) << standIn->problems()[0];
    restore();
}
