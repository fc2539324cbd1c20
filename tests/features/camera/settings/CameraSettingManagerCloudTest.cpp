// The setting manager against the local cloud: which generation of pages
// and which theme a camera gets from its cached panel configuration, when a
// fetch goes out and what it leaves in the cache, the detection and
// base-station screens, the theme other camera pages ask for, the
// delegate's talk-mode answer, and the cache forgotten at sign-out.

#include <gtest/gtest.h>

#include "features/camera/module/JVCameraPanelProtocolImpl.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/pages/JarvoSmartCameraOfflineReminder.h"
#include "features/camera/settings/pages/JarvoSmartCameraThirdPartySection.h"
#include "tools/cloud/CloudDeviceDetailCalls.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "platform/foundation/NSFileManager.h"
#include "tests/features/camera/settings/CameraSettingPageStandIns.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudCameraSettingCalls.h"

namespace {

class TalkModeDelegate : public JarvoSmartCameraSettingDelegate {
public:
    bool respondsTo(JarvoSmartCameraSettingOperation op) const override
    {
        return op == JarvoSmartCameraSettingOperation::CouldChangeAudioTalkMode;
    }
    bool couldDeviceChangeAudioTalkMode(const SettingDevice& device) override
    {
        asked.push_back(device->devId());
        return true;
    }
    std::vector<std::string> asked;
};

class CameraSettingManagerCloudTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        config()->reset();
        cachePath = (dir / "ipc_panelConfig").string();
        manager = JarvoSmartCameraSettingManager::makeWithCachePath(cachePath, cameraSettingTestClasses());
    }
    void TearDown() override
    {
        manager.reset();
        config()->reset();
        DeviceCloudFixture::TearDown();
    }
    static std::shared_ptr<JarvoSmartCameraSettingPanelConfig> config()
    {
        return JarvoSmartCameraSettingPanelConfig::sharedConfig();
    }
    std::shared_ptr<JarvoSmartDeviceModel> model(const std::string& devId)
    {
        return JarvoSmartDevice::deviceWithDeviceId(devId)->deviceModel();
    }
    std::size_t fetches() const { return cloud->receivedCount(JarvoSmartCameraSettingManager::kPanelConfigApi); }
    std::string pageClass(const JarvoSmartCameraSettingManager::PageResult& page)
    {
        return page ? (*page)->className() : "error " + std::to_string(page.error().code());
    }

    testsupport::TempDir dir;
    std::string cachePath;
    std::shared_ptr<JarvoSmartCameraSettingManager> manager;
};

Value cameraPanelEntry(Value version, Value theme)
{
    Value entry = Value::dict({ { "other", "kept" } });
    if (!version.isNil())
        entry.set("settingPanelVersion", version);
    if (!theme.isNil())
        entry.set("settingTheme", theme);
    return entry;
}

} // namespace

TEST_F(CameraSettingManagerCloudTest, GenerationAndThemeFollowTheUiNameTheCachedEntryAndTheForcedFlag)
{
    // What the cloud answers a fetch for the lamp's product.
    ASSERT_TRUE(CloudCameraSettingCalls::putPanelConfig(cloud->store(), "lamp.p",
        Value::dict({ { "settingPanelVersion", 1 }, { "settingTheme", "1" } })));
    struct Case {
        const char* uiName;
        Value entry;
        bool forced;
        const char* page;
        std::uint64_t themeAtOnce;
        std::size_t fetches;
        std::uint64_t themeAfterFetch;
    };
    const std::vector<Case> cases {
        { "commonCamera2", cameraPanelEntry(0, "1"), false, "CameraSettingTestNewPage", 1, 0, 1 },
        { "commonCamera2", Value(), false, "CameraSettingTestNewPage", 0, 1, 1 },
        { "", cameraPanelEntry("2", 1), false, "CameraSettingTestNewPage", 1, 0, 1 },
        { "", cameraPanelEntry(1, "0"), false, "CameraSettingTestNewPage", 0, 0, 0 },
        { "", cameraPanelEntry(1, "2"), false, "CameraSettingTestNewPage", 0, 0, 0 },
        { "", cameraPanelEntry(1, Value()), false, "CameraSettingTestNewPage", 0, 0, 0 },
        { "", cameraPanelEntry("abc", "0"), false, "CameraSettingTestClassicPage", 1, 0, 1 },
        { "", cameraPanelEntry(Value(), "0"), false, "CameraSettingTestClassicPage", 1, 0, 1 },
        { "", Value(), false, "CameraSettingTestClassicPage", 1, 1, 1 },
        { "", Value(), true, "CameraSettingTestNewPage", 0, 1, 1 },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        model(kLamp)->setUiName(c.uiName);
        manager->setConfig_forDeivce(c.entry, kLamp);
        manager->setForceNewVersion(c.forced);
        config()->setTheme(c.themeAtOnce == 0 ? 1 : 0);
        std::size_t before = fetches();
        auto page = manager->settingViewControllerWithDeviceId(kLamp);
        EXPECT_EQ(pageClass(page), c.page);
        EXPECT_EQ(config()->theme(), c.themeAtOnce) << "the page is handed out before any fetch answers";
        ASSERT_TRUE(callsAnswered());
        EXPECT_EQ(fetches() - before, c.fetches);
        EXPECT_EQ(config()->theme(), c.themeAfterFetch);
        if (page) {
            EXPECT_EQ(std::dynamic_pointer_cast<CameraSettingTestPage>(*page)->givenDevId, kLamp);
        }
    }
    // The last fetches cached the cloud's answer, under the id's MD5.
    EXPECT_EQ(manager->configDict()[jv_md5String(kLamp)]["settingTheme"].stringValue(), "1");
}

TEST_F(CameraSettingManagerCloudTest, DetectionAndStationScreensAndThePanelThemeReadTheCacheWithoutFetching)
{
    struct Case {
        Value entry;
        const char* uiName;
        const char* detect;
        std::uint64_t detectTheme;
        std::uint64_t stationTheme;
        std::uint64_t panelTheme;
    };
    const std::vector<Case> cases {
        { cameraPanelEntry(1, "1"), "", "CameraSettingTestDetectPage", 1, 1, 1 },
        { cameraPanelEntry(1, "0"), "", "CameraSettingTestDetectPage", 0, 0, 0 },
        { cameraPanelEntry(0, "1"), "", "CameraSettingTestClassicDetectPage", 1, 0, 1 },
        { Value(), "", "CameraSettingTestClassicDetectPage", 1, 0, 1 },
        { cameraPanelEntry(1, "1"), "commonCamera2", "CameraSettingTestDetectPage", 1, 1, 0 },
    };
    std::size_t before = fetches();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        manager->setConfig_forDeivce(c.entry, kLamp);
        model(kLamp)->setUiName(c.uiName);
        config()->setTheme(7);
        EXPECT_EQ(pageClass(manager->alarmSettingViewControllerWithDeviceId(kLamp)), c.detect);
        EXPECT_EQ(config()->theme(), c.detectTheme);
        config()->setTheme(7);
        EXPECT_EQ(pageClass(manager->stationSettingViewControllerWithDeviceId(kLamp)), "CameraSettingTestStationPage");
        EXPECT_EQ(config()->theme(), c.stationTheme);
        config()->setTheme(7);
        EXPECT_EQ(manager->panelThemeForDevice(*model(kLamp)), c.panelTheme);
        EXPECT_EQ(config()->theme(), 7u) << "asking for a device's theme changes nothing";
    }
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(fetches(), before);
}

TEST_F(CameraSettingManagerCloudTest, AnUnknownDeviceAndAnAbsentPageClassAnswerErrors)
{
    auto page = manager->settingViewControllerWithDeviceId("no-such-camera");
    ASSERT_FALSE(page);
    EXPECT_EQ(page.error().code(), JarvoSmartCameraSettingManager::kErrorNoSuchDevice);

    auto bare = JarvoSmartCameraSettingManager::makeWithCachePath((dir / "other").string(),
        { "CameraSettingTestNewPage", "NoClassicPageLinked", "NoDetectPageLinked", "NoClassicDetectPageLinked",
            "UIViewController" });
    struct Case {
        JarvoSmartCameraSettingManager::PageResult page;
        const char* what;
    };
    for (auto& c : std::vector<Case> { { bare->settingViewControllerWithDeviceId(kLamp), "classic" },
             { bare->alarmSettingViewControllerWithDeviceId(kLamp), "classic detection" },
             // A class that is no settings page is not available either.
             { bare->stationSettingViewControllerWithDeviceId(kLamp), "station" } }) {
        ASSERT_FALSE(c.page) << c.what;
        EXPECT_EQ(c.page.error().code(), JarvoSmartCameraSettingManager::kErrorNotAvailable) << c.what;
        EXPECT_EQ(c.page.error().domain(), JarvoSmartCameraSettingManager::kErrorDomain);
    }
    ASSERT_TRUE(callsAnswered());
}

TEST_F(CameraSettingManagerCloudTest, TheDelegateTellsThePagesWhetherTheTalkModeMaySwitch)
{
    auto delegate = std::make_shared<TalkModeDelegate>();
    manager->setDelegate(delegate);
    manager->setConfig_forDeivce(cameraPanelEntry(1, "1"), kLamp);
    auto page = manager->settingViewControllerWithDeviceId(kLamp);
    ASSERT_TRUE(page);
    EXPECT_TRUE(std::dynamic_pointer_cast<CameraSettingTestPage>(*page)->givenAudioMode);
    EXPECT_EQ(delegate->asked, std::vector<std::string> { kLamp });
    delegate.reset();
    EXPECT_FALSE(manager->delegate()) << "the manager holds its delegate weakly";
    page = manager->settingViewControllerWithDeviceId(kLamp);
    EXPECT_FALSE(std::dynamic_pointer_cast<CameraSettingTestPage>(*page)->givenAudioMode);
}

TEST_F(CameraSettingManagerCloudTest, FetchesCacheWhatTheCloudSaysAndEndInOneAnswer)
{
    ASSERT_TRUE(CloudCameraSettingCalls::putPanelConfig(cloud->store(), "lamp.p",
        Value::dict({ { "settingPanelVersion", 1 }, { "settingTheme", "1" }, { "extra", Value::array({ 1, 2 }) } })));
    struct Got {
        int calls { 0 };
        Value config;
    };
    auto fetch = [&](const std::string& devId) {
        auto got = std::make_shared<Got>();
        manager->requestPanelConfigWithDeviceId(devId, [got](const Value& c) { got->calls++, got->config = c; });
        EXPECT_TRUE(callsAnswered());
        return *got;
    };
    Got got = fetch(kLamp);
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.config["extra"].toJSON(), "[1,2]");
    EXPECT_EQ(manager->configDict()[jv_md5String(kLamp)]["extra"].toJSON(), "[1,2]") << "other keys are kept";
    // The file holds the same, and a new manager reads it back.
    auto reread = JarvoSmartCameraSettingManager::makeWithCachePath(cachePath);
    EXPECT_EQ(reread->configDict().toJSON(), manager->configDict().toJSON());

    // A device the account does not see: the cloud refuses, the cache keeps its entries.
    std::string cached = manager->configDict().toJSON();
    got = fetch("someone-elses-camera");
    EXPECT_EQ(got.calls, 1);
    EXPECT_TRUE(got.config.isNil());
    EXPECT_EQ(manager->configDict().toJSON(), cached);

    // An empty id asks nothing and still answers once.
    std::size_t before = fetches();
    got = fetch("");
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(fetches(), before);

    // The product loses its configuration: the next fetch removes the entry, in memory and in the file.
    ASSERT_TRUE(CloudCameraSettingCalls::putPanelConfig(cloud->store(), "lamp.p", Value()));
    got = fetch(kLamp);
    EXPECT_EQ(got.calls, 1);
    EXPECT_TRUE(got.config.isNil());
    EXPECT_TRUE(manager->configDict()[jv_md5String(kLamp)].isNil());
    EXPECT_TRUE(JarvoSmartCameraSettingManager::makeWithCachePath(cachePath)->configDict().isEmpty());

    // Without a block the fetch still refreshes the cache.
    ASSERT_TRUE(CloudCameraSettingCalls::putPanelConfig(cloud->store(), "lamp.p", cameraPanelEntry(3, "1")));
    manager->requestPanelConfigWithDeviceId(kLamp, nullptr);
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(manager->configDict()[jv_md5String(kLamp)]["settingPanelVersion"].intValue(), 3);
}

TEST_F(CameraSettingManagerCloudTest, OpeningAPanelThroughTheCameraServiceRefreshesItsConfiguration)
{
    ASSERT_TRUE(CloudCameraSettingCalls::putPanelConfig(cloud->store(), "lamp.p",
        Value::dict({ { "settingPanelVersion", 1 }, { "settingTheme", "1" } })));
    std::size_t before = fetches();
    auto service = std::make_shared<JVCameraPanelProtocolImpl>();
    (void)service->viewControllerWithDeviceId(kLamp, "commonCamera2");
    EXPECT_TRUE(callsAnswered());
    EXPECT_EQ(fetches(), before + 1) << "the panel's configuration is asked for as the panel opens";
    EXPECT_EQ(JarvoSmartCameraSettingManager::sharedManager()->configDict()[jv_md5String(kLamp)]["settingTheme"].stringValue(), "1")
        << "and kept where the pages read it";
    (void)service->viewControllerWithDeviceId("", "commonCamera2");
    EXPECT_EQ(fetches(), before + 1) << "no id, no question";
    JarvoSmartCameraSettingManager::sharedManager()->setConfig_forDeivce(Value(), kLamp);
}

TEST_F(CameraSettingManagerCloudTest, SigningOutForgetsTheCachedConfigurations)
{
    manager->setConfig_forDeivce(cameraPanelEntry(1, "1"), kLamp);
    ASSERT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(cachePath));
    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(manager->configDict().isEmpty());
    EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(cachePath));
    EXPECT_EQ(manager->panelThemeForDevice(*model(kLamp)), JarvoSmartCameraSettingThemeLight)
        << "a signed-out camera has no entry: classic theme";
}

TEST_F(CameraSettingManagerCloudTest, ThePartnerListComesFromTheCloudAndNeedsTheAppKey)
{
    ASSERT_TRUE(cloud->store().putDocument("partnerService", "ECHO_SUPPORT",
        Value::dict({ { "attributeKey", "ECHO_SUPPORT" }, { "attributeSign", 5 }, { "iconMini", "ipc_echo_icon" },
            { "url", "https://partner.example.test/echo" }, { "remark", "Echo" } })));
    struct Got {
        int calls { 0 };
        Value result;
        std::optional<NSError> error;
    };
    for (const std::string& appKey : { std::string(kAppKey), std::string() }) {
        auto got = std::make_shared<Got>();
        JarvoSmartCameraThirdPartySection::fetch("1.0.0", appKey, [got](const Value& r) { got->calls++, got->result = r; },
            [got](const NSError& e) { got->calls++, got->error = e; });
        ASSERT_TRUE(callsAnswered());
        EXPECT_EQ(got->calls, 1);
        if (appKey.empty()) {
            EXPECT_TRUE(got->error) << "no app key: refused";
            continue;
        }
        ASSERT_FALSE(got->error) << got->error->description();
        Value kept = JarvoSmartCameraThirdPartySection::retainedServices(got->result, 1u << 5, 0);
        ASSERT_EQ(kept.arrayValue().size(), 1u);
        EXPECT_EQ(kept[0]["iconMini"].stringValue(), "ipc_echo_icon_black");
        EXPECT_EQ(kept[0]["remark"].stringValue(), "Echo");
    }
}

TEST_F(CameraSettingManagerCloudTest, TheOfflineReminderIsOfferedReadAndSwitchedThroughTheCloud)
{
    auto reminder = JarvoSmartCameraOfflineReminder::make(kLamp);
    struct Got {
        int calls { 0 };
        bool shown { false }, enabled { false };
        std::optional<std::string> text;
        std::optional<NSError> error;
    };
    auto got = std::make_shared<Got>();
    reminder->loadSupport([got](bool s, bool e) { got->calls++, got->shown = s, got->enabled = e; },
        [got](const NSError& e) { got->calls++, got->error = e; });
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(got->calls, 1);
    EXPECT_TRUE(got->shown);
    EXPECT_FALSE(got->enabled) << "off until switched";

    ASSERT_TRUE(CloudDeviceDetailCalls::putClientText(cloud->store(), "offlineSwitchRemind", "You hear when the hall camera goes."));
    for (bool on : { true, false }) {
        got = std::make_shared<Got>();
        reminder->setEnabled(on, [got](const std::optional<std::string>& t) { got->calls++, got->text = t; },
            [got](const NSError& e) { got->calls++, got->error = e; });
        ASSERT_TRUE(callsAnswered());
        EXPECT_EQ(got->calls, 1);
        ASSERT_FALSE(got->error) << got->error->description();
        EXPECT_EQ(got->text, on ? std::optional<std::string>("You hear when the hall camera goes.") : std::nullopt);
        EXPECT_EQ(CloudDeviceDetailCalls::offlineReminderOn(cloud->store(), "owner-uid", kLamp), on);
        EXPECT_EQ(reminder->isEnabled(), on);
    }
    // A camera the account does not see: one failure, nothing switched.
    auto stranger = JarvoSmartCameraOfflineReminder::make("someone-elses-camera");
    got = std::make_shared<Got>();
    stranger->loadSupport([got](bool, bool) { got->calls++; }, [got](const NSError& e) { got->calls++, got->error = e; });
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(got->calls, 1);
    EXPECT_TRUE(got->error);
    EXPECT_FALSE(stranger->isShown());
}
