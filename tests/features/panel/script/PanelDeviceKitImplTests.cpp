// The panel module's kit over the real device objects, where no cloud or
// device is needed: what the cache does not hold and the roads this app has
// no kit for answer once, on the main queue, with an error.
#include <gtest/gtest.h>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

// Tests the kit over shared singletons: the home cache, the home store and the application object.
// Each test therefore starts and ends with a reset.
class PanelDeviceKitImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed first, so that time moves only when a test advances this clock.
        clock = ManualClock::install();
        devicekit::resetKit();
    }
    void TearDown() override
    {
        // The current home lives in a store of its own, so it is cleared here in addition to the
        // kit reset.
        JVSmartHomeDataProtocolImpl::sharedInstance()->clearCurrentHome();
        devicekit::resetKit();
    }

    std::shared_ptr<ManualClock> clock;
    // Built with the fixture object, before SetUp runs. The tests fill the shared cache later
    // still, so what the kit returns has to be read at the time of the call.
    JVRCTPanelDeviceKitImpl kit;
};

TEST_F(PanelDeviceKitImplTest, WhatTheKitCannotReachFailsOnceOnTheMainQueue)
{
    using Call = std::function<void(JVRCTPanelDeviceKit::Success, JVRCTPanelDeviceKit::Failure)>;
    // One row for each road: the lambda adapts a kit method with its own arguments to the common
    // pair of callbacks, and message is the error text expected from it.
    struct Case {
        const char* name;
        Call call;
        const char* message;
    };
    const Value dps = Value::dict({ { "1", true } });
    // Unknown device and group ids are told apart from roads that do not work here: "nope" and 404
    // give an invalid id message, while the mesh rows give "not available" or, for
    // publishBleMeshGroupDps, "system_error".
    const Case cases[] = {
        { "publish", [&](auto s, auto f) { kit.publishDps("nope", dps, JVRCTPanelDeviceKit::Mode::Automatic, s, f); },
            "device id invalid" },
        { "query", [&](auto s, auto f) { kit.queryDps("nope", Value::array({ 1 }), s, f); }, "device id invalid" },
        { "custom", [&](auto s, auto f) { kit.publishCustomMessage("nope", Value::dict(), 501, s, f); }, "device id invalid" },
        { "rename", [&](auto s, auto f) { kit.renameDevice("nope", "Lamp", s, f); }, "device id invalid" },
        { "remove", [&](auto s, auto f) { kit.removeDevice("nope", s, f); }, "device id invalid" },
        { "firmware", [&](auto s, auto f) { kit.firmwareUpgradeInfo("nope", s, f); }, "device id invalid" },
        { "sub-devices", [&](auto s, auto f) { kit.subDevices("nope", s, f); }, "device id invalid" },
        { "group", [&](auto s, auto f) { kit.publishGroupDps(404, dps, s, f); }, "group id invalid" },
        { "SIG mesh", [&](auto s, auto f) { kit.publishSigMeshDps("000a", {}, "dj01", dps, s, f); }, "not available" },
        { "mesh group roads", [&](auto s, auto f) { kit.publishBleMeshGroupDps(404, dps, s, f); }, "system_error" },
        { "mesh node", [&](auto s, auto f) { kit.publishMeshNodeDps("768", "dj01", dps, s, f); }, "not available" },
        { "mesh group", [&](auto s, auto f) { kit.publishMeshGroupDps("3", "dj01", dps, s, f); }, "not available" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Success and failure share one counter, so a second answer of either kind breaks the
        // count of one. A lone success is caught by the missing error.
        int answers = 0;
        std::optional<NSError> error;
        c.call([&](const Value&) { ++answers; }, [&](const NSError& e) {
            ++answers;
            error = e;
            EXPECT_TRUE(DispatchQueue::isMainThread());
        });
        EXPECT_EQ(answers, 0) << "answers come later, never inside the call";
        // The answer waits in the main queue until this runs. Callers can rely on their own code
        // after the call finishing before either callback.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers, 1);
        ASSERT_TRUE(error);
        // The code is the same for every row, so only the message tells the causes apart.
        EXPECT_EQ(error->code(), 1501);
        EXPECT_EQ(error->message(), c.message);
    }
}

TEST_F(PanelDeviceKitImplTest, RecordsAndTheCurrentHomeComeFromTheCacheAndTheHomeStore)
{
    auto cache = JVHomeCacheService::sharedInstance();
    cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 5 }, { "name", "Home" }, { "admin", true } })) });
    cache->updateDeviceList({ devicekit::device("lamp1") }, 5);
    EXPECT_TRUE(kit.deviceWithId("lamp1"));
    EXPECT_FALSE(kit.deviceWithId("lamp2"));
    EXPECT_EQ(kit.devicesOfHome(5).size(), 1u);
    EXPECT_FALSE(kit.currentHome());
    // The home's record says admin, but no home is current yet, so the answer is still no.
    EXPECT_FALSE(kit.isAdminOfCurrentHome());
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(5);
    ASSERT_TRUE(kit.currentHome());
    EXPECT_EQ(kit.currentHome()->homeId(), 5);
    // Screens this app does not have are not opened.
    EXPECT_FALSE(kit.openScreen("timerList", Value::dict()));
    // Only lamp1 was put in the cache, so a panel for lamp2 has no device to open with.
    EXPECT_FALSE(kit.openScreen("panel", Value::dict({ { "devId", "lamp2" } })));
}

// Where nothing takes the settings link (the app's own opener takes only
// web addresses) the user is told where to switch Bluetooth on.
TEST_F(PanelDeviceKitImplTest, TheBluetoothSettingsOpenOrTheUserIsToldWhere)
{
    auto app = UIApplication::sharedApplication();
    ASSERT_TRUE(app);
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    const std::string notice = jv_localized("jv_ble_settings_not_opened");
    // Guards the comparison below: if the lookup handed back the key itself, the test would be
    // matching a key and not a sentence for the user.
    EXPECT_NE(notice, "jv_ble_settings_not_opened");
    for (bool taken : { true, false }) {
        SCOPED_TRACE(taken ? "the link is taken" : "the link is refused");
        std::vector<std::string> opened;
        app->setURLOpener([&opened, taken](const std::string& url) {
            opened.push_back(url);
            return taken;
        });
        // The answer is true in both passes. A refused link still counts as handled, because the
        // user gets the notice instead.
        EXPECT_TRUE(kit.openScreen("bluetoothSettings", Value::dict()));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(opened, std::vector<std::string> { "App-prefs:root=Bluetooth" });
        EXPECT_EQ(JXProgressUtils::shownErrorText(), taken ? "" : notice);
        // Takes the message down and lets the clock run on, so that shown text does not carry over
        // into the next pass or test.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        clock->advance(5);
        NSRunLoop::runUntilIdle();
    }
    // The last opener refers to a list that went out of scope with the loop, so it must not stay
    // on the shared application.
    app->setURLOpener(nullptr);
    NSBundle::setMainBundle(nullptr);
}

TEST_F(PanelDeviceKitImplTest, TheSigMeshIdIsTheCurrentHomesSigMesh)
{
    auto cache = JVHomeCacheService::sharedInstance();
    cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 5 }, { "name", "Home" } })),
        JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 6 }, { "name", "Garden" } })) });
    auto mesh = [](const char* id, std::int64_t home, const char* appKey) {
        auto m = std::make_shared<JarvoSmartBleMeshModel>();
        m->setMeshId(id);
        m->setHomeId(home);
        m->setAppKey(appKey);
        return m;
    };
    // This mesh belongs to home 5 as home-sig does later, so the kit has to judge the mesh itself
    // and cannot just take one that matches the home.
    cache->updateMeshModel(mesh("own-mesh", 5, ""));
    cache->updateMeshModel(mesh("garden-sig", 6, "0a0b0c"));
    // Cache updates are given the run loop before the kit is asked.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(kit.sigMeshId(), "") << "no current home";
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(5);
    EXPECT_EQ(kit.sigMeshId(), "") << "a proprietary mesh is not a SIG mesh";
    cache->updateMeshModel(mesh("home-sig", 5, "01020304"));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(kit.sigMeshId(), "home-sig");
    // No mesh is updated here: changing the current home alone has to change the answer.
    JVSmartHomeDataProtocolImpl::sharedInstance()->updateCurrentHomeId(6);
    EXPECT_EQ(kit.sigMeshId(), "garden-sig");
}

} // namespace
