// The push road as it runs on this machine: the local cloud hands each push
// to the token's inbox (CloudPushSpool), the desktop's push service
// (RemotePushStandIn) runs the real `alertext` for it, and what that listed
// is presented to the app while it is active. A missed push comes back
// through the extension's fetch; a failing extension leaves the push listed
// as it came, without a receipt.

#include <gtest/gtest.h>

#include "platform/foundation/Hex.h"
#include "platform/uikit/app/RemotePushStandIn.h"
#include "platform/uikit/app/UIApplication.h"
#include "tests/extension/AlertextWorld.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudPushSpool.h"

namespace {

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

    std::shared_ptr<RemotePushStandIn> makeStandIn(const std::string& extension)
    {
        RemotePushStandIn::Options options;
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
    EXPECT_EQ(standIn->inbox().filename().string().find(hex), std::string::npos);
    auto perms = std::filesystem::status(folder.path() / "PushService" / "token").permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
}
