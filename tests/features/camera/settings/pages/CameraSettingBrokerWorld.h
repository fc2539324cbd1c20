#pragma once
// A camera settings world over mosquitto with camsim as the camera: the
// camera's record holds the points camsim starts with (as the cloud would)
// under a schema naming them, the app's channel is connected, and a
// 375 x 667 key window holds a navigation controller. Waits are bounded
// real-time waits for camsim's own reports.

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "uikit/core/JVProgressHUD.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/AppResources.h"
#include "uikit/core/alert/JVAlertView.h"

namespace camerasettingworld {

inline constexpr const char* kCamera = "cam_det";
inline constexpr const char* kKey = "0123456789abcdef";
inline constexpr const char* kReferences = "tests/features/camera/settings/reference";

inline const char* kCameras = R"([
 {"devId": "cam_det", "name": "Porch", "kind": "standard", "p2pType": 4, "password": "pw-porch",
  "localKey": "0123456789abcdef", "productId": "camsim_standard", "width": 160, "height": 96}
])";

// The detection points as the camera's product names them.
// One read-write point of a product's schema.
inline void addSchemaPoint(Value& schema, int id, const char* code, Value property)
{
    schema.append(Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", property } }));
}

inline Value detectionSchema()
{
    Value schema = Value::array();
    auto point = [&](int id, const char* code, Value property) { addSchemaPoint(schema, id, code, std::move(property)); };
    auto boolean = [] { return Value::dict({ { "type", "bool" } }); };
    auto text = [] { return Value::dict({ { "type", "string" }, { "maxlen", 255 } }); };
    auto choices = [](std::initializer_list<const char*> r) {
        Value range = Value::array();
        for (const char* v : r)
            range.append(v);
        return Value::dict({ { "type", "enum" }, { "range", range } });
    };
    point(134, "motion_switch", boolean());
    point(106, "motion_sensitivity", choices({ "0", "1", "2" }));
    point(168, "motion_area_switch", boolean());
    point(169, "motion_area", text());
    point(170, "humanoid_filter", boolean());
    point(187, "pet_detection", boolean());
    point(198, "outline", boolean());
    point(139, "decibel_switch", boolean());
    point(140, "decibel_sensitivity", choices({ "0", "1" }));
    point(167, "cry_detection", boolean());
    point(135, "motion_timer_switch", boolean());
    point(114, "motion_timer_setting", text());
    point(133, "motion_interval", choices({ "1", "3", "5" }));
    point(120, "siren_on_alarm", boolean());
    return schema;
}

class StillDelegate : public JarvoSmartCameraSettingDelegate {
public:
    bool respondsTo(JarvoSmartCameraSettingOperation op) const override
    {
        return op == JarvoSmartCameraSettingOperation::Screenshot || (answersAlarm && op == JarvoSmartCameraSettingOperation::DpAlarm);
    }
    UIImagePtr screenshotForDevice(const SettingDevice&) override { return still; }
    void device_gotoDpAlarm(const SettingDevice&, const Value& alarm) override { alarms.push_back(alarm); }
    UIImagePtr still;
    bool answersAlarm { false };
    std::vector<Value> alarms;
};

class CameraSettingBrokerWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        std::string passwordFile = (broker.dir.path() / "device-password").string();
        testsupport::writeFile(passwordFile, std::string(MqttTestBroker::kDevicePassword) + "\n");
        camsim = std::make_unique<CamSimProcess>(camerasJSON(), std::vector<std::string> { "--mqtt-host", "127.0.0.1",
            "--mqtt-port", std::to_string(broker.broker->port()), "--mqtt-ca", broker.caFile, "--mqtt-user",
            MqttTestBroker::kDeviceUser, "--mqtt-password-file", passwordFile });
        ASSERT_TRUE(camsim->ok()) << camsim->ready().toJSON();
        // The record holds what the camera starts with, as the cloud would.
        Value points = camsim->control(kCamera, Value::dict())["detection"];
        ASSERT_TRUE(points.isDictionary());
        Value record = devicekit::deviceJSON(kCamera, 2.2, kKey);
        record.set("name", "Porch camera");
        Value schema = detectionSchema();
        Value moreSchema = extraSchema();
        for (const auto& extra : moreSchema.arrayValue())
            schema.append(extra);
        Value morePoints = extraPoints();
        for (const auto& [id, value] : morePoints.dictionaryValue())
            points.set(id, value);
        record.set("schema", schema.toJSON());
        record.set("dps", points);
        auto cache = JVHomeCacheService::sharedInstance();
        channel = devicekit::kitChannelTo(broker, cache);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(record) }, 1);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_camera_detect", kCamera));
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        delegate->still = UIImage::imageWithColor(UIColor::darkGrayColor(), { 160, 90 });
        JarvoSmartCameraSettingManager::sharedManager()->setDelegate(delegate);
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
        // The camera's preferences start unset.
        JarvoSmartCameraService::sharedService().setStateOutLineOfMode_forCamera(false, kCamera);
        JarvoSmartCameraService::sharedService().setAudioMode_forCamera(0, kCamera);
        dp = JarvoSmartCameraDPManager::initWithDeviceId(kCamera);
        // camsim's MQTT device may still be joining the broker: ask until it answers.
        bool answered = false;
        for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
            dp->valueForDP("134", [&](const Value&) { answered = true; }, [](const NSError&) { });
            NSRunLoop::runUntil([&] { return answered; }, 3);
        }
        ASSERT_TRUE(answered) << "camsim answers a query";
        // On a slow machine an earlier ask may answer after a later one was
        // sent: the later ones still wait and would count as the test's own
        // requests (and their answers would reach this frame's flag).
        dp->removeAllRequest();
        NSRunLoop::runUntilIdle();
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // Toasts still waiting to go (the cloud-less main page's, say) go now.
        if (nav)
            for (const auto& page : nav->viewControllers())
                JVProgressHUD::hideAllHUDFor(page->view());
        JarvoSmartCameraService::sharedService().setStateOutLineOfMode_forCamera(false, kCamera);
        JarvoSmartCameraService::sharedService().setAudioMode_forCamera(0, kCamera);
        if (nav)
            nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
        window.reset();
        nav.reset();
        JarvoSmartCameraSettingManager::sharedManager()->setDelegate(nullptr);
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
        if (dp)
            dp->removeAllRequest();
        dp.reset();
        NSRunLoop::runUntilIdle();
        resources.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
        UIScreen::mainScreen()->reset();
    }
    // Points the camera's product names beyond the detection ones, and the
    // values its record holds for them.
    virtual Value extraSchema() { return Value::array(); }
    // camsim's profile list; its camera is kCamera.
    virtual const char* camerasJSON() { return kCameras; }
    virtual Value extraPoints() { return Value::dict(); }
    // Waits (real time, bounded) for camsim's report to land.
    bool arrives(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 20); }
    // The broker has answered every publish of the app's channel. Its
    // answer waits on the held clock too: a test that jumps past the
    // publish limit first reads the write as never sent, not as unanswered
    // by the camera.
    bool publishesAnswered()
    {
        return arrives([] { return jvDeviceKitChannel()->unansweredPublishCount() == 0; });
    }
    // A write the camera reported.
    bool written(const char* point, const Value& value)
    {
        bool done = false;
        dp->setValue_forDP(value, point, [&](const Value&) { done = true; }, [](const NSError&) { });
        return arrives([&] { return done; });
    }
    Value kept(const char* point) { return camsim->control(kCamera, Value::dict())["detection"][point]; }
    bool motionAt(const char* at, Value box)
    {
        return camsim->control(kCamera, Value::dict({ { "moving", box }, { "at", at } }))["motion"].boolValue();
    }
    static Value box(int x, int y, int w, int h) { return Value::dict({ { "x", x }, { "y", y }, { "xlen", w }, { "ylen", h } }); }
    // The area page is landscape only.
    void landscape()
    {
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 667, 375));
        window->setFrame(CGRect::make(0, 0, 667, 375));
        nav->view()->setFrame(CGRect::make(0, 0, 667, 375));
    }
    template<class Page> std::shared_ptr<Page> top() { return std::dynamic_pointer_cast<Page>(nav->viewControllers().back()); }
    // A settings page of the camera sharing the world's DP manager, pushed.
    template<class Page> std::shared_ptr<Page> open()
    {
        auto page = std::make_shared<Page>();
        page->setDevId(kCamera);
        page->setDpManager(dp);
        nav->pushViewController(page, false);
        NSRunLoop::runUntilIdle();
        return page;
    }
    static std::vector<std::string> texts(const JarvoSmartCameraBaseSettingViewController& page)
    {
        std::vector<std::string> out;
        for (const auto& s : page.datas())
            for (const auto& r : s->rowModels)
                out.push_back(r->leftText().value_or("") + (r->rightText() && !r->rightText()->empty() ? "=" + *r->rightText() : ""));
        return out;
    }
    static std::shared_ptr<JarvoSmartCameraSettingRowModel> row(const JarvoSmartCameraBaseSettingViewController& page,
        const std::string& left)
    {
        for (const auto& s : page.datas())
            for (const auto& r : s->rowModels)
                if (r->leftText() == left)
                    return r;
        return nullptr;
    }

    MqttTestBroker broker;
    std::unique_ptr<CamSimProcess> camsim;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JarvoSmartCameraDPManager> dp;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<StillDelegate> delegate { std::make_shared<StillDelegate>() };
};

} // namespace camerasettingworld
