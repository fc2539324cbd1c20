#pragma once
// The classic settings' world over mosquitto: camsim plays a doorbell that
// holds the classic settings' points, the camera's record holds the values
// camsim starts with under a schema naming them (as the cloud would), the
// app's channel is connected, and a 375 x 667 key window holds a
// navigation controller. Waits are bounded real-time waits for camsim's
// own reports; time-outs run on the manual clock against a camera told to
// ignore the point, so nothing races the clock.

#include <gtest/gtest.h>

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "features/camera/classicsettings/JVClassicSettingTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/base/api/JarvoApi.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindow.h"

namespace classicsettingsworld {

inline constexpr const char* kCamera = "cam_classic";
inline constexpr const char* kKey = "0123456789abcdef";
inline constexpr const char* kReferences = "tests/features/camera/classicsettings/reference";

inline const char* kCameras = R"([
 {"devId": "cam_classic", "name": "Back door", "kind": "doorbell", "p2pType": 4, "password": "pw-back",
  "localKey": "0123456789abcdef", "productId": "camsim_classic", "width": 160, "height": 96,
  "classicPoints": {"155": "1", "157": 40}}
])";

inline std::string L(const char* key) { return jv_localized(key); }

inline Value classicSchema()
{
    Value schema = Value::array();
    auto point = [&](int id, const char* code, Value property) {
        schema.append(Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", property } }));
    };
    auto boolean = [] { return Value::dict({ { "type", "bool" } }); };
    auto text = [] { return Value::dict({ { "type", "string" }, { "maxlen", 255 } }); };
    auto choices = [](std::vector<const char*> r) {
        Value range = Value::array();
        for (const char* v : r)
            range.append(v);
        return Value::dict({ { "type", "enum" }, { "range", range } });
    };
    auto number = [](int min, int max) { return Value::dict({ { "type", "value" }, { "min", min }, { "max", max } }); };
    point(105, "basic_private", boolean());
    point(134, "motion_switch", boolean());
    // The product offers a level the camera itself refuses.
    point(106, "motion_sensitivity", choices({ "0", "1", "2", "3" }));
    point(139, "decibel_switch", boolean());
    point(140, "decibel_sensitivity", choices({ "0", "1" }));
    point(135, "motion_timer_switch", boolean());
    point(114, "motion_timer_setting", text());
    point(133, "motion_interval", choices({ "1", "3", "5" }));
    point(110, "sd_status", number(1, 5));
    point(109, "sd_storge", text());
    point(111, "sd_format", boolean());
    point(117, "sd_format_state", number(0, 255));
    point(112, "sd_umount", boolean());
    point(150, "record_switch", boolean());
    point(151, "record_mode", choices({ "1", "2" }));
    for (auto [id, code] : { std::pair { 101, "basic_indicator" }, std::pair { 103, "basic_flip" }, std::pair { 104, "basic_osd" },
             std::pair { 107, "basic_wdr" }, std::pair { 153, "battery_lock" }, std::pair { 132, "ptz_calibration" },
             std::pair { 161, "motion_tracking" }, std::pair { 162, "device_restart" } })
        point(id, code, boolean());
    point(108, "basic_nightvision", choices({ "0", "1", "2" }));
    point(152, "basic_pir", choices({ "0", "1", "2", "3" }));
    point(145, "wireless_electricity", number(0, 100));
    point(146, "wireless_powermode", choices({ "0", "1" }));
    point(147, "wireless_lowpower", number(10, 50));
    point(155, "ring_exist", text());
    point(156, "ring_tune", text());
    point(157, "ring_volume", number(1, 100));
    point(165, "bell_mode", text());
    point(166, "bell_time", number(5, 30));
    return schema;
}

class ClassicSettingsWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        std::string passwordFile = (broker.dir.path() / "device-password").string();
        testsupport::writeFile(passwordFile, std::string(MqttTestBroker::kDevicePassword) + "\n");
        camsim = std::make_unique<CamSimProcess>(kCameras, std::vector<std::string> { "--mqtt-host", "127.0.0.1",
            "--mqtt-port", std::to_string(broker.broker->port()), "--mqtt-ca", broker.caFile, "--mqtt-user",
            MqttTestBroker::kDeviceUser, "--mqtt-password-file", passwordFile });
        ASSERT_TRUE(camsim->ok()) << camsim->ready().toJSON();
        // The record holds what the camera starts with, as the cloud would.
        Value state = camsim->control(kCamera, Value::dict());
        Value points = Value::dict({ { "105", false } });
        for (const char* part : { "detection", "sd", "classic" })
            for (const auto& [id, value] : state[part].dictionaryValue())
                points.set(id, value);
        points.set("145", 47);
        ASSERT_TRUE(points.contains("152")) << state.toJSON();
        Value record = devicekit::deviceJSON(kCamera, 2.2, kKey);
        record.set("name", "Back door bell");
        record.set("schema", classicSchema().toJSON());
        record.set("dps", points);
        auto cache = JVHomeCacheService::sharedInstance();
        channel = devicekit::kitChannelTo(broker, cache);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(record) }, 1);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_camera_classic_settings", kCamera));
        // Times read on a 24-hour clock unless a test says otherwise.
        NSLocale::setCurrentLocaleIdentifier("en_GB");
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        dp = JarvoSmartCameraDPManager::initWithDeviceId(kCamera);
        // camsim's MQTT device may still be joining the broker: ask until it answers.
        bool answered = false;
        for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
            dp->valueForDP("134", [&](const Value&) { answered = true; }, [](const NSError&) { });
            NSRunLoop::runUntil([&] { return answered; }, 3);
        }
        ASSERT_TRUE(answered) << "camsim answers a query";
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (nav)
            for (const auto& page : nav->viewControllers())
                JVProgressHUD::hideAllHUDFor(page->view());
        JXProgressUtils::hideHUDForView(nullptr, false);
        if (nav)
            nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
        window.reset();
        nav.reset();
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
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
    }

    bool arrives(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 20); }
    Value kept(const char* part, const char* point) { return camsim->control(kCamera, Value::dict())[part][point]; }
    void ignore(std::vector<std::string> points)
    {
        Value list = Value::array();
        for (const auto& p : points)
            list.append(p);
        camsim->control(kCamera, Value::dict({ { "ignorePoints", list } }));
    }
    std::shared_ptr<JarvoSmartDeviceModel> model() { return JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel(); }
    template<class Page> std::shared_ptr<Page> top() { return std::dynamic_pointer_cast<Page>(nav->viewControllers().back()); }
    template<class Page> std::shared_ptr<Page> open(bool shareDp = true)
    {
        auto page = std::make_shared<Page>();
        page->setDevId(kCamera);
        if (shareDp)
            page->setDpManager(dp);
        nav->pushViewController(page, false);
        NSRunLoop::runUntilIdle();
        return page;
    }
    // The shown texts of a page's rows, "title=subtitle" when it has one.
    static std::vector<std::vector<std::string>> texts(const JVClassicSettingTablePage& page)
    {
        std::vector<std::vector<std::string>> out;
        for (const auto& section : page.sections()) {
            std::vector<std::string> rows;
            for (const auto& item : section) {
                std::string sub = item["subTitle"].stringValue();
                rows.push_back(item["title"].stringValue() + (sub.empty() ? "" : "=" + sub));
            }
            out.push_back(rows);
        }
        return out;
    }
    static Value itemTitled(const JVClassicSettingTablePage& page, const std::string& title)
    {
        for (const auto& section : page.sections())
            for (const auto& item : section)
                if (item["title"].stringValue() == title)
                    return item;
        return Value();
    }
    // The open alert's button with this title, tapped once the alert is in.
    bool tapAlertButton(const std::string& title)
    {
        bool tapped = arrives([&] { return bool(UITestDriver::tapViewWithText(title)); });
        NSRunLoop::runUntilIdle();
        return tapped;
    }
    // Whether the loading indicators on the key window have gone.
    bool indicatorsGone()
    {
        return arrives([] { return JVProgressHUD::allHUDForView(JXProgressUtils::getKeyWindow()).empty(); });
    }
    // Whether the error alert with this text comes up.
    bool errorShown(const std::string& text)
    {
        return arrives([&] { return JXProgressUtils::shownErrorText() == text; });
    }

    MqttTestBroker broker;
    std::unique_ptr<CamSimProcess> camsim;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JarvoSmartCameraDPManager> dp;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
};

} // namespace classicsettingsworld
