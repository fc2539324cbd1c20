// The Bluetooth upgrade screen of a single-point lamp and of a proprietary
// mesh node, opened by a manual check against the local cloud: the files
// come from the cloud's storage over verified HTTPS and go to a double of
// the Bluetooth kits. The bar follows the device's progress; the MCU goes
// first, then the module, then the screen closes; a failure in the middle
// of the transfer or Bluetooth turned off during a mesh transfer brings the
// offer back with its message; going to the background while a file is
// with the device leaves a notification, at no other time.

#include <gtest/gtest.h>

#include "foundation/sdk/JVSDKNotification.h"
#include "sdk/device/Service/JVNotificationObject.h"

#include <algorithm>
#include <atomic>

#include "features/ota/ble/JVOTABLEController.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "tests/features/ota/OTAWorldFixture.h"
#include "tests/support/ScopedLanguage.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

class KitDouble : public JVOTABLETransport {
public:
    bool poweredOn { true };
    struct Sent {
        unsigned otaType { 0 };
        std::string version;
        Bytes image;
        Done done;
        Failure failed;
    };
    std::vector<Sent> sent;
    std::vector<std::uint32_t> scans;

    bool isPoweredOn() const override { return poweredOn; }
    bool meshIsLogin() const override { return true; }
    bool sigMeshIsLogin() const override { return true; }
    void sendOTAPack(const std::string&, const std::string&, const Bytes& image, unsigned otaType,
        const std::string& version, Done d, Failure f) override
    {
        sent.push_back({ otaType, version, image, std::move(d), std::move(f) });
    }
    void startMeshScan(std::uint32_t address) override { scans.push_back(address); }
    void sendMeshOTAPack(std::int64_t, const std::string& version, const Bytes& image, Done d, Failure f) override
    {
        sent.push_back({ 0, version, image, std::move(d), std::move(f) });
    }
    void prepareSigMeshOTA(const std::string&) override { }
    void sendSigMeshOTAPack(const Bytes& image, const std::string& version, Done d, Failure f) override
    {
        sent.push_back({ 0, version, image, std::move(d), std::move(f) });
    }
};

class OTABLEControllerTest : public OTAWorldFixture {
protected:
    void SetUp() override
    {
        OTAWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        JVOTABLEController::setTransportMaker([this](const std::string&) { return kit; });
        NSNotificationCenter::defaultCenter().addObserver(noticeOwner, UNUserNotificationCenter::kDidAddNotification,
            [this](const NSNotification& n) { notices.push_back(n.userInfo["identifier"].stringValue()); });
        ASSERT_NO_FATAL_FAILURE(publishMcu("2.0.0"));
        ASSERT_NO_FATAL_FAILURE(publishModule("1.5.0"));
    }

    void TearDown() override
    {
        JVOTABLEController::setTransportMaker(nullptr);
        noticeOwner.reset();
        auto centre = UNUserNotificationCenter::currentNotificationCenter();
        centre->removeAllDeliveredNotifications();
        bool cleared = false;
        centre->getDeliveredNotificationsWithCompletionHandler([&cleared](auto) { cleared = true; });
        NSRunLoop::runUntil([&] { return cleared; }, 30);
        OTAWorldFixture::TearDown();
    }

    void publishModule(const std::string& version)
    {
        Bytes file(2048);
        for (std::size_t i = 0; i < file.size(); ++i)
            file[i] = std::uint8_t(i * 7 + 1);
        moduleImage = file;
        ASSERT_TRUE(cloud.firmware().publishFirmware("demo.lamp", Value::dict({ { "type", 1 }, { "version", version },
            { "fromVersion", "1.0.0" }, { "typeDesc", "Bluetooth module" }, { "desc", "Longer range" }, { "upgradeType", 0 },
            { "controlType", false }, { "upgradingDesc", "Upgrading the Bluetooth module" } }), file));
    }

    // The lamp as a device the phone reaches over Bluetooth.
    std::shared_ptr<JVOTABLEController> openAs(std::uint64_t kind)
    {
        auto record = JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel();
        record->setDeviceType(kind);
        record->setUuid("uuid-ota-lamp");
        record->setNodeId("12");
        record->setIsMeshBleOnline(true);
        return std::dynamic_pointer_cast<JVOTABLEController>(openUpgradeScreen());
    }

    // Everything asked of the notification centre so far is done, and its
    // announcements have reached the main thread.
    bool hasNotice()
    {
        auto done = std::make_shared<std::atomic<bool>>(false);
        UNUserNotificationCenter::currentNotificationCenter()->getDeliveredNotificationsWithCompletionHandler(
            [done](auto) { *done = true; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return done->load(); }, 30));
        NSRunLoop::runUntilIdle();
        return std::find(notices.begin(), notices.end(), JVOTABLEController::kBackgroundNoticeId) != notices.end();
    }

    // Posted in the background and delivered one second later on the clock.
    bool backgroundLeavesANotice()
    {
        notices.clear();
        NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
        clock->advance(JVOTABLEController::kBackgroundNoticeDelay / 2);
        if (hasNotice())
            return ADD_FAILURE() << "the notice came before its delay", false;
        clock->advance(JVOTABLEController::kBackgroundNoticeDelay);
        return hasNotice();
    }

    std::shared_ptr<KitDouble> kit = std::make_shared<KitDouble>();
    std::shared_ptr<int> noticeOwner = std::make_shared<int>(0);
    std::vector<std::string> notices;
    Bytes moduleImage;
};

TEST_F(OTABLEControllerTest, TheMcuThenTheModuleGoOutWithTheDevicesProgressAndTheScreenCloses)
{
    auto screen = openAs(1);
    ASSERT_TRUE(screen) << UITestDriver::viewDump();
    EXPECT_FALSE(screen->progress()) << "a Bluetooth upgrade screen opens with the offer";
    EXPECT_FALSE(backgroundLeavesANotice()) << "nothing is sent yet";

    ASSERT_NO_FATAL_FAILURE(startFromButton());
    ASSERT_TRUE(until([&] { return kit->sent.size() == 1; })) << UITestDriver::viewDump();
    EXPECT_EQ(kit->sent[0].otaType, 1u) << "the MCU's file goes first";
    EXPECT_EQ(kit->sent[0].version, "2.0.0");
    EXPECT_EQ(kit->sent[0].image.size(), 4096u) << "the file as the cloud stores it";
    EXPECT_EQ(screen->progress(), std::optional<double>(0));

    screen->flow()->progressReported(kOTALamp, 40);
    screen->flow()->progressReported("another-lamp", 90);
    EXPECT_EQ(screen->progress(), std::optional<double>(40)) << "only the lamp's own progress moves the bar";
    EXPECT_TRUE(backgroundLeavesANotice());
    auto delivered = UNUserNotificationCenter::currentNotificationCenter()->deliveredNow();
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered.back().request.content.title, "Firmware upgrade under way");
    EXPECT_EQ(delivered.back().request.content.body, "Come back to the app and keep the phone near the device until the upgrade is done.");

    kit->sent[0].done();
    ASSERT_TRUE(until([&] { return kit->sent.size() == 2; })) << "the module follows at once, unasked";
    EXPECT_EQ(kit->sent[1].otaType, 0u);
    EXPECT_EQ(kit->sent[1].image, moduleImage);
    EXPECT_EQ(nav->topViewController(), screen);
    screen->flow()->progressReported(kOTALamp, 100);
    kit->sent[1].done();
    // The last file fills the bar at once; the cloud's own flow then takes
    // the Wi-Fi module on, its bar moving as the lamp answers in real time.
    EXPECT_EQ(screen->progress(), std::optional<double>(100));
    EXPECT_FALSE(backgroundLeavesANotice()) << "the transfer has ended";
    EXPECT_TRUE(until([&] { return cloudModule(0)["outcome"].stringValue() == "success"; }))
        << "the Wi-Fi module went the cloud's way after them";
    EXPECT_TRUE(until([&] { return nav->topViewController() != screen; })) << "the screen closes after the last file";
    EXPECT_EQ(kit->sent.size(), 2u);
}

struct ScreenTexts {
    const char* language;
    const char* nearby;   // at opening
    const char* warning;  // the upgrade button's alert
    const char* upgradingTo;
    const char* newVersion;
    const char* done;
};

class OTABLEControllerTexts : public OTABLEControllerTest, public ::testing::WithParamInterface<ScreenTexts> { };

// In the user's language: the screen opens asking to keep the phone near,
// the warning says so too, each firmware is described while it goes out
// (the MCU first), and each one that the device took is told as done.
TEST_P(OTABLEControllerTexts, EachFirmwareIsDescribedAndToldDoneInTheUsersLanguage)
{
    const ScreenTexts& t = GetParam();
    testsupport::ScopedLanguage language(t.language);
    // Neither Wi-Fi nor cellular: the screen describes what goes over Bluetooth.
    JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel()->setCapability(0);
    auto screen = openAs(1);
    ASSERT_TRUE(screen) << UITestDriver::viewDump();
    EXPECT_EQ(screen->contentSubTitle(), t.nearby);
    EXPECT_TRUE(UITestDriver::findViewWithText(t.nearby)) << UITestDriver::viewDump();

    window->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("ota_upgrade"));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(t.warning)) << UITestDriver::viewDump();
    tap("ota_update_begin");
    ASSERT_TRUE(until([&] { return kit->sent.size() == 1; })) << UITestDriver::viewDump();

    struct Described {
        const char* version;
        const char* typeDesc;
        const char* desc;
        const char* upgradingDesc;
    };
    const Described sent[] = { { "2.0.0", "MCU", "Smoother dimming", "Upgrading the MCU" },
        { "1.5.0", "Bluetooth module", "Longer range", "Upgrading the Bluetooth module" } };
    // The success notes shown so far; each firmware adds one.
    std::vector<std::shared_ptr<UIView>> told;
    auto newNotes = [&] {
        std::size_t fresh = 0;
        for (auto& note : UITestDriver::findViewsWithText(t.done))
            if (std::find(told.begin(), told.end(), note) == told.end()) {
                told.push_back(note);
                ++fresh;
            }
        return fresh;
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(sent[i].version);
        if (i == 1) {
            ASSERT_TRUE(until([&] { return kit->sent.size() == 2; }));
        }
        EXPECT_EQ(screen->contentTitle(), std::string(t.upgradingTo) + ": V" + sent[i].version);
        EXPECT_EQ(screen->firmwareDesc(),
            std::string(sent[i].typeDesc) + " " + t.newVersion + ": \n" + sent[i].desc);
        EXPECT_EQ(screen->contentSubTitle(), sent[i].upgradingDesc);
        EXPECT_EQ(newNotes(), 0u) << "nothing more is done yet";
        kit->sent[i].done();
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(newNotes(), 1u) << UITestDriver::viewDump();
        EXPECT_EQ(nav->topViewController(), screen);
    }
    // What still waits (the lamp's Wi-Fi module) is the general flow's, which
    // a lamp without Wi-Fi cannot start: the screen stays.
    settle(1);
    EXPECT_EQ(nav->topViewController(), screen);
}

INSTANTIATE_TEST_SUITE_P(Languages, OTABLEControllerTexts,
    ::testing::Values(ScreenTexts { "en-US", "Keep the phone near the device during the upgrade.",
                          "Keep the phone near the device and the app open until the upgrade is done.", "Upgrading to",
                          "new version", "Upgrade complete" },
        ScreenTexts { "zh-Hans-CN", "升级期间请让手机靠近设备。", "升级完成前请让手机靠近设备并保持应用打开。",
            "正在升级到", "新版本", "升级完成" }),
    [](const auto& info) { return std::string(info.param.language[0] == 'z' ? "Chinese" : "English"); });

// A device that also has Wi-Fi (bit 0) or a cellular link (bit 1) keeps the
// general screen's description of the first waiting firmware, whatever the
// Bluetooth road sends first.
TEST_F(OTABLEControllerTest, ADeviceWithAnotherLinkKeepsTheGeneralDescription)
{
    for (unsigned bit : { 0u, 1u }) {
        SCOPED_TRACE(bit);
        kit = std::make_shared<KitDouble>();
        JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel()->setCapability(std::uint64_t(1) << bit);
        auto screen = openAs(1);
        ASSERT_TRUE(screen) << UITestDriver::viewDump();
        ASSERT_NO_FATAL_FAILURE(startFromButton());
        ASSERT_TRUE(until([&] { return kit->sent.size() == 1; })) << UITestDriver::viewDump();
        auto waiting = screen->getNeedUpgradeModel();
        ASSERT_FALSE(waiting.empty());
        ASSERT_NE(waiting.front().type, 9) << "the list must not start with what is sent first";
        EXPECT_EQ(kit->sent[0].otaType, 1u) << "the MCU still goes first";
        EXPECT_EQ(screen->contentTitle(), jv_localized("ota_upgrading_to") + ": V" + waiting.front().version);
        EXPECT_EQ(screen->contentSubTitle(), waiting.front().upgradingDesc);
        nav->popToRootViewControllerAnimated(false);
        settle(1);
    }
}

TEST_F(OTABLEControllerTest, ATransferEndedMidwayBringsTheOfferBackWithItsMessage)
{
    struct Case {
        const char* what;
        std::uint64_t kind;
        std::function<void(JVOTABLEController&, KitDouble&)> end;
    };
    const Case cases[] = {
        { "the lamp's sender fails at 40 %", 1,
            [](JVOTABLEController&, KitDouble& k) { k.sent.back().failed(NSError("CoreBLEErrorDomain", 408, "timed out")); } },
        { "the link to the lamp drops", 1,
            [](JVOTABLEController&, KitDouble& k) { k.sent.back().failed(NSError("CoreBLEErrorDomain", 401, "disconnected")); } },
        { "Bluetooth turned off during a mesh transfer", 6,
            [](JVOTABLEController&, KitDouble&) {
                // As the mesh manager tells it when the phone's radio goes off.
                JVSDKNotification::jvsdk_postNotificationName_object("kNotificationUpdateBluetoothState",
                    JVNotificationPayload::make(Value(false)));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit = std::make_shared<KitDouble>();
        auto screen = openAs(c.kind);
        ASSERT_TRUE(screen) << UITestDriver::viewDump();
        ASSERT_NO_FATAL_FAILURE(startFromButton());
        if (c.kind == 6) {
            ASSERT_TRUE(until([&] { return !kit->scans.empty(); }));
            EXPECT_EQ(kit->scans[0], 3072u) << "node 12 of the proprietary mesh";
            screen->flow()->meshLoggedIn(3072);
        }
        ASSERT_TRUE(until([&] { return kit->sent.size() == 1; })) << UITestDriver::viewDump();
        screen->flow()->progressReported(kOTALamp, 40);
        EXPECT_EQ(screen->progress(), std::optional<double>(40));
        if (c.kind == 1) {
            JVSDKNotification::jvsdk_postNotificationName_object("kNotificationUpdateBluetoothState",
                JVNotificationPayload::make(Value(false)));
            settle();
            EXPECT_EQ(screen->progress(), std::optional<double>(40)) << "a single-point upgrade ends only by its sender";
        }

        c.end(*screen, *kit);
        settle();
        EXPECT_FALSE(screen->progress()) << "back to the offer";
        EXPECT_FALSE(screen->isSending());
        EXPECT_TRUE(shows("bluetooth_firmware_upgradefailure")) << UITestDriver::viewDump();
        EXPECT_EQ(nav->topViewController(), screen) << "the screen stays for another try";
        EXPECT_FALSE(backgroundLeavesANotice()) << "no transfer runs";
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(1);

        // The list stayed as it was: a new tap sends the same file again.
        if (c.kind == 1) {
            ASSERT_NO_FATAL_FAILURE(startFromButton());
            ASSERT_TRUE(until([&] { return kit->sent.size() == 2; }));
            EXPECT_EQ(kit->sent[1].version, kit->sent[0].version);
            kit->sent[1].failed(NSError("CoreBLEErrorDomain", 401, "disconnected"));
            settle();
        }
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        settle(1);
    }
}

// A list renewed while the screen is open (a newer file published, the
// screen given the cloud's list again) is what the next tap sends.
TEST_F(OTABLEControllerTest, ANextTrySendsTheRenewedListNotTheFirstCopy)
{
    auto screen = openAs(1);
    ASSERT_TRUE(screen) << UITestDriver::viewDump();
    ASSERT_NO_FATAL_FAILURE(startFromButton());
    ASSERT_TRUE(until([&] { return kit->sent.size() == 1; })) << UITestDriver::viewDump();
    EXPECT_EQ(kit->sent[0].version, "2.0.0");
    kit->sent[0].failed(NSError("CoreBLEErrorDomain", 401, "disconnected"));
    settle();
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle(1);

    ASSERT_NO_FATAL_FAILURE(publishMcu("2.1.0"));
    std::optional<std::vector<JarvoSmartFirmwareUpgradeModel>> renewed;
    screen->request()->getSortFirmwareUpgradeInfoWithDevice(kOTALamp,
        [&](const std::vector<JarvoSmartFirmwareUpgradeModel>& list) { renewed = list; }, [](const NSError&) {});
    ASSERT_TRUE(until([&] { return renewed.has_value(); }));
    screen->setUpgradeModels(*renewed);

    ASSERT_NO_FATAL_FAILURE(startFromButton());
    ASSERT_TRUE(until([&] { return kit->sent.size() == 2; }));
    EXPECT_EQ(kit->sent[1].otaType, 1u);
    EXPECT_EQ(kit->sent[1].version, "2.1.0") << "the renewed list, not the copy the first try took";
    kit->sent[1].failed(NSError("CoreBLEErrorDomain", 401, "disconnected"));
    settle();
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    nav->popToRootViewControllerAnimated(false);
    settle(1);
}

// While a file goes out the back item only warns; once it has ended the
// screen can be left. A device neither online nor reachable over the mesh
// is not checked: a manual check says so, an automatic one says nothing.
TEST_F(OTABLEControllerTest, TheBackItemWarnsWhileSendingAndAnUnreachableDeviceIsNotChecked)
{
    auto screen = openAs(1);
    ASSERT_TRUE(screen) << UITestDriver::viewDump();
    ASSERT_NO_FATAL_FAILURE(startFromButton());
    ASSERT_TRUE(until([&] { return kit->sent.size() == 1; })) << UITestDriver::viewDump();
    jv_naviBackItemAction(*screen, nullptr);
    settle();
    EXPECT_TRUE(shows("jv_ota_ble_back_tip")) << UITestDriver::viewDump();
    EXPECT_EQ(nav->topViewController(), screen) << "the transfer keeps the screen";
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle(1);
    kit->sent.back().failed(NSError("CoreBLEErrorDomain", 401, "disconnected"));
    settle();
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle(1);
    jv_naviBackItemAction(*screen, nullptr);
    ASSERT_TRUE(until([&] { return nav->topViewController() != screen; })) << "nothing sends: the screen goes";
    EXPECT_FALSE(shows("jv_ota_ble_back_tip"));

    auto record = JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel();
    record->setIsMeshBleOnline(false);
    record->setIsOnline(false);
    ASSERT_FALSE(record->isOnline());
    std::size_t lists = cloud.receivedCount("jarvo.m.device.upgrade.info") + cloud.receivedCount("s.m.upgrade.info");
    service->checkFirmwareUpgrade(record, false, 0);
    settle(1);
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "") << "an automatic check says nothing";
    service->checkFirmwareUpgrade(record, true, 0);
    settle(1);
    EXPECT_EQ(JXProgressUtils::shownErrorText(), jv_localized("bluemesh_device_disconnect_tip"));
    EXPECT_EQ(cloud.receivedCount("jarvo.m.device.upgrade.info") + cloud.receivedCount("s.m.upgrade.info"), lists)
        << "no list is asked for";
    EXPECT_FALSE(std::dynamic_pointer_cast<JVOTAGeneralController>(nav->topViewController()));
}

} // namespace
