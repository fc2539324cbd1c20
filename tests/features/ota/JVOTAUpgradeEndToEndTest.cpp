// The general upgrade screen end to end: a manual check opens it, the
// user taps through the warning, the signal check asks the cloud's limit
// and the simulated lamp's signal over MQTT, the cloud orders the firmware
// from the lamp, and the lamp's reports drive the screen: two modules one
// after the other, a failure at 40 %, a lamp that drops offline and one
// that stays silent, and the weak-signal branch.

#include <gtest/gtest.h>

#include "foundation/localization/NSStringJVLocalized.h"
#include "features/ota/general/JVOTAGeneralController.h"
#include "features/ota/service/JVOTAGeneralService.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVModule.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/features/ota/OTAWorldFixture.h"
#include "tools/cloud/CloudFault.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"

namespace {

class OTAUpgradeEndToEnd : public OTAWorldFixture { };

} // namespace

TEST_F(OTAUpgradeEndToEnd, TwoModulesUpgradeOneAfterTheOtherAndTheScreenCloses)
{
    ASSERT_NO_FATAL_FAILURE(publishMcu("2.0.0"));
    auto screen = openUpgradeScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->getNeedUpgradeModel().size(), 2u);
    EXPECT_TRUE(screen->isMutableUpgrade());
    EXPECT_TRUE(screen->showsUpgradeButton());
    EXPECT_EQ(screen->contentTitle(), "New version available");

    ASSERT_NO_FATAL_FAILURE(startFromButton());
    // The main module, then the MCU without a second warning.
    ASSERT_TRUE(until([&] { return cloudModule(0)["outcome"].stringValue() == "success"; })) << cloudModule(0).toJSON();
    ASSERT_TRUE(until([&] { return cloudModule(9)["outcome"].stringValue() == "success"; })) << cloudModule(9).toJSON();
    ASSERT_TRUE(until([&] { return nav->topViewController() != screen; })) << "the screen closes after the last success";
    EXPECT_FALSE(shows("firmware_upgrade_failure"));
    EXPECT_EQ(lamp->firmwareVersion(0), "1.1.0");
    EXPECT_EQ(lamp->firmwareVersion(9), "2.0.0");
    for (const auto& f : screen->upgradeModels())
        EXPECT_EQ(f.upgradeStatus, 0) << "type " << f.type;
    EXPECT_EQ(cloudModule(0)["currentVersion"].stringValue(), "1.1.0");
    EXPECT_EQ(cloudModule(9)["currentVersion"].stringValue(), "2.0.0");
}

namespace {

// The analytics service as the screen reaches it.
class OTARecordedEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(OTARecordedEvents, NSObject)
public:
    static inline std::vector<std::pair<std::string, Value>> events;
    void event(const std::string& eventId, const Value& attributes) override { events.emplace_back(eventId, attributes); }
};
JV_REGISTER_CLASS(OTARecordedEvents);

} // namespace

TEST(OTAGeneralSizeText, BytesThenKilobytesPastOneThenMegabytesPastOne)
{
    struct Case {
        double bytes;
        const char* text;
    };
    for (const Case& c : { Case { 0, "0B" }, Case { 1, "1B" }, Case { 1024, "1024B" }, Case { 1025, "1.00KB" },
             Case { 1048576, "1024.00KB" }, Case { 1048577, "1.00MB" }, Case { 5.5 * 1048576, "5.50MB" } })
        EXPECT_EQ(JVOTAGeneralController::sizeText(c.bytes), c.text) << c.bytes;
}

// Back from the upgrade screen: by forced upgrade, upgrading control and
// progress, it pops one screen, goes to the root or asks first.
TEST_F(OTAUpgradeEndToEnd, BackPopsGoesHomeOrAsksByTheUpgradesState)
{
    auto screen = openUpgradeScreen();
    ASSERT_TRUE(screen);
    enum class Leaves { OneScreen, ToRoot, Asks };
    struct Case {
        bool force, control;
        std::optional<double> progress;
        Leaves leaves;
    };
    auto root = nav->viewControllers().front();
    auto middle = std::make_shared<UIViewController>();
    for (const Case& c : { Case { true, false, std::nullopt, Leaves::ToRoot }, Case { true, true, 40.0, Leaves::Asks },
             Case { false, true, 40.0, Leaves::OneScreen }, Case { false, false, std::nullopt, Leaves::OneScreen },
             Case { false, false, 40.0, Leaves::Asks } }) {
        SCOPED_TRACE(testing::Message() << c.force << c.control << c.progress.value_or(-1));
        nav->setViewControllers({ root, middle, screen }, false);
        settle();
        screen->setIsUpgradeForce(c.force);
        screen->setIsUpgradingControl(c.control);
        screen->setProgress(c.progress, false);
        screen->backButtonTapped();
        settle();
        if (c.leaves == Leaves::Asks) {
            ASSERT_TRUE(shows("ota_back_to_home_title"));
            tap("cancel");
            settle();
            EXPECT_EQ(nav->topViewController(), screen) << "cancel keeps the screen";
            screen->backButtonTapped();
            settle();
            tap("jv_confirm");
            settle();
            EXPECT_EQ(nav->topViewController(), root);
        } else {
            EXPECT_EQ(nav->topViewController(), c.leaves == Leaves::ToRoot ? root : middle);
        }
    }
    screen->setProgress(std::nullopt, false);
}

// An upgrade's event names the product, the device, the time limit and,
// when it is not 0, the whole seconds it took.
TEST_F(OTAUpgradeEndToEnd, AnUpgradesEventCarriesTheDeviceAndItsWholeSeconds)
{
    auto screen = openUpgradeScreen();
    ASSERT_TRUE(screen && screen->device());
    OTARecordedEvents::events.clear();
    JVModule::registService(OTARecordedEvents::kClassName, "JarvoSmartAPMEventProtocol");
    struct Unregister {
        ~Unregister() { JVModule::moduleService()->unregistServiceOfProtocol("JarvoSmartAPMEventProtocol"); }
    } unregister;
    const double now = clock->wallNow();
    screen->event(JV_EVENT_OTA_SUCCESS_3, now - 12.9);
    screen->event(JV_EVENT_OTA_FAILURE_3, now);
    ASSERT_EQ(OTARecordedEvents::events.size(), 2u);
    auto model = screen->device()->deviceModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(OTARecordedEvents::events[0].first, "facd282afba47b1ba81f15549d4b0d86");
    EXPECT_EQ(OTARecordedEvents::events[0].second, Value::dict({ { "pid", model->productId() }, { "devid", screen->device()->devId() },
                                                         { "upgradeTimeLimit", 60 }, { "duration", 12 } }));
    EXPECT_FALSE(OTARecordedEvents::events[1].second.contains("duration")) << "no whole second: left out";
}

namespace {

struct OTAEndCase {
    const char* mode;
    const char* alertKey;
    // The lamp says nothing: only the screen's watchdog ends the upgrade.
    bool silent;
};

class OTAUpgradeEnds : public OTAWorldFixture, public ::testing::WithParamInterface<OTAEndCase> { };

} // namespace

TEST_P(OTAUpgradeEnds, AnUpgradeTheLampDoesNotFinishNeverEndsAsSuccess)
{
    const auto& c = GetParam();
    lamp->setUpgradePlay(DeviceSimProfile::UpgradePlay { c.mode, 40 });
    auto screen = openUpgradeScreen();
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(startFromButton());
    if (c.silent) {
        // Started: the cloud answered and the screen shows the upgrading layout.
        ASSERT_TRUE(until([&] { return screen->isRunning() && screen->progress().has_value(); }))
            << UITestDriver::viewDump();
        EXPECT_FALSE(shows(c.alertKey));
        // Short of the watchdog nothing ends.
        clock->advance(double(JVOTAGeneralController::kUpgradeWait) - 10);
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(screen->isRunning());
        clock->advance(15);
        NSRunLoop::runUntilIdle();
    }
    ASSERT_TRUE(until([&] { return shows(c.alertKey); })) << c.mode << "\n" << UITestDriver::viewDump();
    EXPECT_FALSE(screen->isRunning());
    EXPECT_FALSE(shows("firmware_upgrade_success"));
    EXPECT_NE(cloudModule(0)["outcome"].stringValue(), "success");
    EXPECT_EQ(lamp->firmwareVersion(0), "") << "the lamp runs its old firmware";
    if (!c.silent) {
        // The list comes again: the firmware is offered again, the button is back.
        ASSERT_TRUE(until([&] { return screen->showsUpgradeButton(); }));
        ASSERT_EQ(screen->upgradeModels().size(), 1u);
        EXPECT_EQ(screen->upgradeModels()[0].upgradeStatus, 1);
    }
    // Late reports change nothing.
    screen->device_type_upgradeStatus(*JarvoSmartDevice::deviceWithDeviceId(kOTALamp), 0, 3);
    EXPECT_FALSE(shows("firmware_upgrade_success"));
}

INSTANTIATE_TEST_SUITE_P(Modes, OTAUpgradeEnds,
    ::testing::Values(OTAEndCase { "fail", "firmware_upgrade_failure", false },
        OTAEndCase { "offline", "firmware_upgrade_failure", false },
        OTAEndCase { "silent", "ota_upgrade_timeout", true }),
    [](const auto& info) { return std::string(info.param.mode); });

TEST_F(OTAUpgradeEndToEnd, AWeakSignalAsksFirstAndStartsOnlyWhenTheUserInsists)
{
    // The lamp answers -55 dBm; the cloud wants -50 at least.
    cloud.firmware().setSignalLimit(kOTALamp, true, -50);
    auto screen = openUpgradeScreen();
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(startFromButton());
    ASSERT_TRUE(until([&] { return shows("ota_wifi_signal_weak_tips"); })) << UITestDriver::viewDump();
    tap("ota_I_know");
    EXPECT_FALSE(screen->isButtonLoading());
    EXPECT_EQ(cloudModule(0)["upgradeStatus"].intValue(), 1) << "nothing started";
    EXPECT_FALSE(screen->isRunning());

    ASSERT_NO_FATAL_FAILURE(startFromButton());
    ASSERT_TRUE(until([&] { return shows("ota_wifi_signal_weak_tips"); }));
    tap("ota_still_update");
    ASSERT_TRUE(until([&] { return cloudModule(0)["outcome"].stringValue() == "success"; })) << cloudModule(0).toJSON();
    EXPECT_EQ(lamp->firmwareVersion(0), "1.1.0");
}

TEST_F(OTAUpgradeEndToEnd, AnAutomaticCheckOffersTheUpgradeAndItsButtonOpensTheScreen)
{
    service = std::make_shared<JVOTAGeneralProtocolImpl>();
    auto model = JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel();
    service->checkFirmwareUpgrade(model, false, 0);
    auto first = service->service();
    // The panel appearing again while the list is on its way asks nothing more.
    service->checkFirmwareUpgrade(model, false, 0);
    EXPECT_EQ(service->service(), first);
    ASSERT_TRUE(until([&] { return shows("firmware_has_upgrade_title"); })) << UITestDriver::viewDump();
    service->checkFirmwareUpgrade(model, false, 0);
    EXPECT_EQ(service->service(), first) << "nor while its offer shows";
    auto general = std::dynamic_pointer_cast<JVOTAGeneralService>(service->service());
    ASSERT_TRUE(general);
    EXPECT_EQ(general->type(), JVOTAUpgradeType::Offer);
    ASSERT_TRUE(general->alertView());
    EXPECT_EQ(general->alertView()->message(), "Wi-Fi module : \nA steadier connection\n");
    tap("firmware_upgrade_now");
    std::shared_ptr<JVOTAGeneralController> screen;
    ASSERT_TRUE(until([&] {
        screen = std::dynamic_pointer_cast<JVOTAGeneralController>(nav->topViewController());
        return screen != nullptr;
    })) << UITestDriver::viewDump();
    EXPECT_FALSE(screen->isUpgradeForce());

    // Offline, the same offer is not made unasked.
    nav->popViewControllerAnimated(false);
    settle(1);
    model->setIsOnline(false);
    service->checkFirmwareUpgrade(model, false, 0);
    auto second = std::dynamic_pointer_cast<JVOTAGeneralService>(service->service());
    ASSERT_TRUE(until([&] { return second && !second->isWaiting(); }));
    EXPECT_FALSE(second->alertView());
}

TEST_F(OTAUpgradeEndToEnd, ADoneReportBeforeTheCloudsAnswerLeavesNoSpinnerBehind)
{
    // The lamp's word may overtake the cloud's answer to the start: the
    // answer must take away its own spinner, not the success indicator.
    lamp->setUpgradePlay(DeviceSimProfile::UpgradePlay { "silent", 0 });
    auto screen = openUpgradeScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->getNeedUpgradeModel().size(), 1u);
    auto device = JarvoSmartDevice::deviceWithDeviceId(kOTALamp);
    screen->startUpgrade();
    screen->device_type_upgradeStatus(*device, 0, 3);
    ASSERT_TRUE(until([&] { return cloudModule(0)["upgradeStatus"].intValue() == 2; })) << "the cloud took the start";
    ASSERT_TRUE(until([&] { return JarvoApi::callsInFlight() == 0; })) << "the answer came";
    ASSERT_TRUE(until([&] { return nav->topViewController() != screen; })) << "the screen closes after the success";
    settle(JVProgressHUD::kSuccessHideDelay + 1);
    EXPECT_TRUE(JVProgressHUD::allHUDForView(window).empty()) << UITestDriver::viewDump();
}

TEST_F(OTAUpgradeEndToEnd, AManualCheckReplacedByANewerOneStillEndsVisibly)
{
    // Two taps on the firmware row before the cloud answers: the older
    // check is replaced, yet its indicator goes with its answer, and only
    // the newer one opens the upgrade screen.
    service = std::make_shared<JVOTAGeneralProtocolImpl>();
    auto model = JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel();
    service->checkFirmwareUpgrade(model, true, 0);
    auto older = service->service();
    service->checkFirmwareUpgrade(model, true, 0);
    EXPECT_NE(service->service(), older) << "the newer check took over";
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVOTAGeneralController>(nav->topViewController()) != nullptr; }))
        << UITestDriver::viewDump();
    ASSERT_TRUE(until([] { return JarvoApi::callsInFlight() == 0; }));
    settle(1);
    int screens = 0;
    for (const auto& page : nav->viewControllers())
        screens += std::dynamic_pointer_cast<JVOTAGeneralController>(page) != nullptr;
    EXPECT_EQ(screens, 1);
    EXPECT_FALSE(JVProgressHUD::hideHUDForKeyWindow()) << "no indicator is left on the window";
    // Held here as something else might hold it: it heard its answer and
    // ended without a screen of its own.
    auto replaced = std::dynamic_pointer_cast<JVOTAGeneralService>(older);
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(replaced->isSuperseded());
    EXPECT_FALSE(replaced->isWaiting());
}

// A forced upgrade turned down from its offer leaves the device: back to
// the first screen.
TEST_F(OTAUpgradeEndToEnd, AForcedOfferTurnedDownGoesBackToTheFirstScreen)
{
    Bytes file(4096, 7);
    ASSERT_TRUE(cloud.firmware().publishFirmware("demo.lamp", Value::dict({ { "type", 9 }, { "version", "2.0.0" },
        { "fromVersion", "1.0.0" }, { "typeDesc", "MCU" }, { "desc", "Required fix" }, { "upgradeType", 2 },
        { "controlType", false }, { "upgradingDesc", "Upgrading the MCU" } }), file));
    auto root = nav->viewControllers().front();
    auto panel = std::make_shared<UIViewController>();
    nav->pushViewController(panel, false);
    settle();
    service = std::make_shared<JVOTAGeneralProtocolImpl>();
    service->checkFirmwareUpgrade(JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel(), false, 0);
    ASSERT_TRUE(until([&] { return shows("firmware_has_upgrade_title"); })) << UITestDriver::viewDump();
    auto general = std::dynamic_pointer_cast<JVOTAGeneralService>(service->service());
    ASSERT_TRUE(general);
    EXPECT_EQ(general->type(), JVOTAUpgradeType::Forced);
    tap("cancel");
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; })) << "the panel is left";
    EXPECT_EQ(cloudModule(9)["upgradeStatus"].intValue(), 1) << "nothing was started";
}

// A manual check: the cloud's refusal is said and no spinner stays; with
// nothing newer the alert says so on screen.
TEST_F(OTAUpgradeEndToEnd, AManualCheckSaysItsFailureOrThatNothingIsNewer)
{
    service = std::make_shared<JVOTAGeneralProtocolImpl>();
    auto model = JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel();
    // Whichever call the lamp's firmware takes.
    for (const char* api : { "s.m.upgrade.info", "jarvo.m.device.upgrade.info" })
        cloud.injectFault(CloudFault::serverError(api, "SYSTEM_BUSY", "The upgrade list is busy"));
    service->checkFirmwareUpgrade(model, true, 0);
    ASSERT_TRUE(until([&] { return JXProgressUtils::shownErrorText() == "The upgrade list is busy"; }))
        << JXProgressUtils::shownErrorText();
    settle(1);
    EXPECT_FALSE(JVProgressHUD::hideHUDForKeyWindow()) << "no indicator is left on the window";
    EXPECT_FALSE(std::dynamic_pointer_cast<JVOTAGeneralController>(nav->topViewController()));

    // The lamp already runs the newest firmware of every module.
    for (const char* api : { "s.m.upgrade.info", "jarvo.m.device.upgrade.info" })
        cloud.injectFault(CloudFault::overrideResult(api, Value::array({})));
    service->checkFirmwareUpgrade(model, true, 0);
    ASSERT_TRUE(until([&] { return shows("update_no_new_version"); })) << UITestDriver::viewDump();
    settle(1);
    EXPECT_FALSE(std::dynamic_pointer_cast<JVOTAGeneralController>(nav->topViewController()));
    EXPECT_FALSE(JVProgressHUD::hideHUDForKeyWindow());
}

// A dual-mode lamp is offered an upgrade unasked only while it is online
// through the cloud; one it reaches over Bluetooth alone is not.
TEST_F(OTAUpgradeEndToEnd, ADualModeDeviceIsOfferedOnlyWhenOnlineThroughTheCloud)
{
    auto model = JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel();
    model->setDeviceType(1);
    model->setCapability((1u << 0) | (1u << 10));
    JVBLEOnlineStatus::sharedInstance()->updateBLEOnlineStatusWithDevId(kOTALamp, true);
    struct Clear {
        ~Clear() { JVBLEOnlineStatus::sharedInstance()->clear(); }
    } clear;
    model->setIsOnline(false);
    ASSERT_TRUE(model->isOnline()) << "reachable over Bluetooth";
    ASSERT_FALSE(JVBLEOnlineStatus::sharedInstance()->isBLECloudOnline(kOTALamp));
    service = std::make_shared<JVOTAGeneralProtocolImpl>();
    service->checkFirmwareUpgrade(model, false, 0);
    auto first = std::dynamic_pointer_cast<JVOTAGeneralService>(service->service());
    ASSERT_TRUE(first) << "a dual-mode device is the cloud's to upgrade";
    ASSERT_TRUE(until([&] { return !first->isWaiting(); }));
    EXPECT_EQ(first->type(), JVOTAUpgradeType::Offer);
    EXPECT_FALSE(first->alertView()) << "not online through the cloud: no offer";

    model->setIsOnline(true);
    service->checkFirmwareUpgrade(model, false, 0);
    ASSERT_TRUE(until([&] { return shows("firmware_has_upgrade_title"); })) << UITestDriver::viewDump();
}

// An offer on screen goes when the device reports a finished upgrade.
TEST_F(OTAUpgradeEndToEnd, AnOfferGoesWhenTheDeviceReportsItsUpgradeDone)
{
    service = std::make_shared<JVOTAGeneralProtocolImpl>();
    service->checkFirmwareUpgrade(JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel(), false, 0);
    ASSERT_TRUE(until([&] { return shows("firmware_has_upgrade_title"); })) << UITestDriver::viewDump();
    auto general = std::dynamic_pointer_cast<JVOTAGeneralService>(service->service());
    ASSERT_TRUE(general && general->alertView());
    // As the SDK posts the device's upgrade state from the broker.
    JVSDKNotification::jvsdk_postNotificationName_object(kNotificationFirmwareUpgrade,
        JVNotificationPayload::make(Value::dict({ { "devId", kOTALamp }, { "firmwareType", 0 }, { "status", 2 } })));
    settle(1);
    EXPECT_TRUE(shows("firmware_has_upgrade_title")) << "an upgrade under way leaves the offer";
    JVSDKNotification::jvsdk_postNotificationName_object(kNotificationFirmwareUpgrade,
        JVNotificationPayload::make(Value::dict({ { "devId", kOTALamp }, { "firmwareType", 0 }, { "status", 3 } })));
    ASSERT_TRUE(until([&] { return !shows("firmware_has_upgrade_title"); })) << UITestDriver::viewDump();
    EXPECT_FALSE(general->alertView()->isShowing());
}

// An NB-IoT device reports no percentages: 30 once started, 95 once it
// says it upgrades, whatever numbers come after.
TEST_F(OTAUpgradeEndToEnd, AnNBIoTDeviceShowsFixedSteps)
{
    lamp->setUpgradePlay(DeviceSimProfile::UpgradePlay { "silent", 40 });
    JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel()->setDeviceType(3);
    auto screen = openUpgradeScreen();
    ASSERT_TRUE(screen);
    ASSERT_NO_FATAL_FAILURE(startFromButton());
    ASSERT_TRUE(until([&] { return screen->isRunning() && screen->progress().has_value(); })) << UITestDriver::viewDump();
    EXPECT_EQ(screen->progress(), std::optional<double>(30)) << "started";
    auto report = [&](const char* name, Value body) {
        body.set("devId", kOTALamp);
        body.set("firmwareType", 0);
        JVSDKNotification::jvsdk_postNotificationName_object(name, JVNotificationPayload::make(body));
        settle();
    };
    // As the SDK posts the device's reports from the broker.
    report(kNotificationFirmwareUpgradeProgress, Value::dict({ { "progress", 60 } }));
    EXPECT_EQ(screen->progress(), std::optional<double>(30)) << "a percentage moves nothing";
    report(kNotificationFirmwareUpgrade, Value::dict({ { "status", 2 } }));
    EXPECT_EQ(screen->progress(), std::optional<double>(95)) << "upgrading";
    report(kNotificationFirmwareUpgradeProgress, Value::dict({ { "progress", 40 } }));
    EXPECT_EQ(screen->progress(), std::optional<double>(95));
}

// An upgrade of a device that is offline is refused before anything is
// asked of it; a dual-mode device names its own road.
TEST_F(OTAUpgradeEndToEnd, AnOfflineDeviceIsNotStarted)
{
    struct Case {
        std::uint64_t capability;
        const char* alert;
    };
    auto model = JarvoSmartDevice::deviceWithDeviceId(kOTALamp)->deviceModel();
    for (const Case& c : { Case { 1u << 0, "equipment_network_error" },
             Case { (1u << 0) | (1u << 10), "dualmode_equipment_network_error" } }) {
        SCOPED_TRACE(c.alert);
        model->setCapability(c.capability);
        model->setIsOnline(true);
        auto screen = openUpgradeScreen();
        ASSERT_TRUE(screen);
        model->setIsOnline(false);
        ASSERT_NO_FATAL_FAILURE(startFromButton());
        ASSERT_TRUE(until([&] { return shows(c.alert); })) << UITestDriver::viewDump();
        EXPECT_FALSE(screen->isRunning());
        EXPECT_TRUE(screen->showsUpgradeButton());
        EXPECT_EQ(cloudModule(0)["upgradeStatus"].intValue(), 1) << "nothing started";
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        settle(1);
    }
}
