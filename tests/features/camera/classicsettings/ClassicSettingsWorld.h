#pragma once
// The classic settings' world: the camera settings' broker world (mosquitto,
// camsim, the app's channel, a 375 x 667 window) with camsim playing a
// doorbell that also holds the classic settings' points, all of them in the
// camera's record and schema as the cloud would have them. Times read on a
// 24-hour clock. Time-outs run on the manual clock against a camera told to
// ignore the point, so nothing races the clock.

#include <gtest/gtest.h>

#include "features/camera/classicsettings/JVClassicSettingTablePage.h"
#include "features/camera/classicsettings/JVClassicSettingTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSLocale.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "tests/features/camera/settings/pages/CameraSettingBrokerWorld.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIScreenJVNotch.h"
#include "uikit/core/alert/JVAlertViewWindow.h"

namespace classicsettingsworld {

using camerasettingworld::kCamera;
inline constexpr const char* kReferences = "tests/features/camera/classicsettings/reference";

inline std::string L(const char* key) { return jv_localized(key); }

class ClassicSettingsWorld : public camerasettingworld::CameraSettingBrokerWorld {
protected:
    void SetUp() override
    {
        NSLocale::setCurrentLocaleIdentifier("en_GB");
        CameraSettingBrokerWorld::SetUp();
        // The notch answer is kept once asked: ask it again for this screen.
        jv_forgetNotchScreen();
        if (auto device = JarvoSmartDevice::deviceWithDeviceId(kCamera))
            device->deviceModel()->setName("Back door bell");
    }
    void TearDown() override
    {
        JXProgressUtils::hideHUDForView(nullptr, false);
        CameraSettingBrokerWorld::TearDown();
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
        jv_forgetNotchScreen();
    }
    const char* camerasJSON() override
    {
        return R"([
 {"devId": "cam_det", "name": "Back door", "kind": "doorbell", "p2pType": 4, "password": "pw-back",
  "localKey": "0123456789abcdef", "productId": "camsim_classic", "width": 160, "height": 96,
  "classicPoints": {"155": "1", "157": 40}}
])";
    }
    Value extraSchema() override
    {
        Value schema = Value::array();
        auto point = [&](int id, const char* code, Value property) {
            camerasettingworld::addSchemaPoint(schema, id, code, std::move(property));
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
        // The product offers a motion level the camera itself refuses (the last entry counts).
        point(106, "motion_sensitivity", choices({ "0", "1", "2", "3" }));
        point(105, "basic_private", boolean());
        point(110, "sd_status", number(1, 5));
        point(109, "sd_storge", text());
        point(111, "sd_format", boolean());
        point(117, "sd_format_state", number(0, 255));
        point(112, "sd_umount", boolean());
        point(150, "record_switch", boolean());
        point(151, "record_mode", choices({ "1", "2" }));
        for (auto [id, code] : { std::pair { 101, "basic_indicator" }, std::pair { 103, "basic_flip" },
                 std::pair { 104, "basic_osd" }, std::pair { 107, "basic_wdr" }, std::pair { 153, "battery_lock" },
                 std::pair { 132, "ptz_calibration" }, std::pair { 161, "motion_tracking" }, std::pair { 162, "device_restart" } })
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
    // What camsim starts with beyond detection, as the cloud would record it.
    Value extraPoints() override
    {
        Value state = camsim->control(kCamera, Value::dict());
        Value points = Value::dict({ { "105", false }, { "145", 47 } });
        for (const char* part : { "sd", "classic" })
            for (const auto& [id, value] : state[part].dictionaryValue())
                points.set(id, value);
        return points;
    }

    Value kept(const char* part, const char* point) { return camsim->control(kCamera, Value::dict())[part][point]; }
    void ignore(std::vector<std::string> points)
    {
        Value list = Value::array();
        for (const auto& p : points)
            list.append(p);
        camsim->control(kCamera, Value::dict({ { "ignorePoints", list } }));
    }
    std::shared_ptr<JarvoSmartDeviceModel> model() { return JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel(); }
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
    bool indicatorsGone()
    {
        return arrives([] { return JVProgressHUD::allHUDForView(JXProgressUtils::getKeyWindow()).empty(); });
    }
    bool errorShown(const std::string& text)
    {
        return arrives([&] { return JXProgressUtils::shownErrorText() == text; });
    }
};

} // namespace classicsettingsworld
