#include "tools/cloud/CloudRobotDemo.h"

#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"
#include "tools/cloud/CloudBrokerAccess.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudRobotStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

Value robotPoint(int id, const char* code, const char* mode, Value property)
{
    return Value::dict({ { "id", id }, { "code", code }, { "mode", mode }, { "type", "obj" }, { "property", property } });
}

Value robotValue(int max, const char* unit, int scale = 0)
{
    return Value::dict({ { "type", "value" }, { "min", 0 }, { "max", max }, { "scale", scale }, { "step", 1 },
        { "unit", unit } });
}

} // namespace

Value CloudRobotDemo::schema()
{
    Value boolean = Value::dict({ { "type", "bool" } });
    Value status = Value::dict({ { "type", "enum" },
        { "range", Value::array({ "standby", "cleaning", "paused", "docking", "charging", "fault" }) } });
    return Value::array({ robotPoint(1, "power_go", "rw", boolean), robotPoint(2, "pause", "rw", boolean),
        robotPoint(3, "switch_charge", "rw", boolean), robotPoint(5, "status", "ro", status),
        robotPoint(6, "clean_area", "ro", robotValue(99999, "m²", 1)), robotPoint(7, "clean_time", "ro", robotValue(9999, "min")),
        robotPoint(8, "electricity_left", "ro", robotValue(100, "%")),
        robotPoint(11, "fault", "ro", Value::dict({ { "type", "bitmap" }, { "maxlen", 8 } })),
        robotPoint(20, "forbidden_area", "rw", Value::dict({ { "type", "string" }, { "maxlen", 1024 } })),
        robotPoint(21, "room_clean", "rw", Value::dict({ { "type", "string" }, { "maxlen", 255 } })),
        robotPoint(22, "spot_clean", "rw", Value::dict({ { "type", "string" }, { "maxlen", 255 } })),
        robotPoint(23, "zone_clean", "rw", Value::dict({ { "type", "string" }, { "maxlen", 255 } })),
        robotPoint(24, "room_split", "rw", Value::dict({ { "type", "string" }, { "maxlen", 255 } })),
        robotPoint(25, "clean_refused", "ro", Value::dict({ { "type", "string" }, { "maxlen", 255 } })) });
}

Value CloudRobotDemo::languagePack()
{
    return Value::dict({ { "dp_power_go", "Clean" }, { "dp_power_go_on", "Cleaning" }, { "dp_power_go_off", "Not cleaning" },
        { "dp_pause", "Pause" }, { "dp_switch_charge", "Go to the charger" }, { "dp_status", "Status" },
        { "dp_status_standby", "Ready" }, { "dp_status_cleaning", "Cleaning" }, { "dp_status_paused", "Paused" },
        { "dp_status_docking", "Returning to dock" }, { "dp_status_charging", "Charging" }, { "dp_status_fault", "Needs help" },
        { "dp_clean_area", "Cleaned area" }, { "dp_clean_time", "Cleaning time" }, { "dp_electricity_left", "Battery" },
        { "dp_fault", "Fault" }, { "dp_forbidden_area", "No-go zones" },
        { "dp_room_clean", "Clean rooms" }, { "dp_spot_clean", "Clean a spot" },
        { "dp_zone_clean", "Clean a zone" }, { "dp_room_split", "Divide a room" },
        { "dp_clean_refused", "Cleaning refused" } });
}

Status CloudRobotDemo::seed(LocalCloud& cloud, std::int64_t homeId)
{
    CloudStore& store = cloud.store();
    CloudHomeStore homes(store);
    if (homeId == 0) {
        auto account = store.accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        if (!account)
            return makeError("JVLocalCloudErrorDomain", 23, "the demo account is not seeded");
        for (const auto& home : homes.homesOf(account->uid))
            if (home.ownerUid == account->uid && home.name == "Demo home")
                homeId = home.homeId;
        if (homeId == 0)
            return makeError("JVLocalCloudErrorDomain", 23, "the demo home is not seeded");
    }
    JV_TRY_STATUS(homes.putProduct(Value::dict({ { "id", kProduct }, { "name", "Robot cleaner" },
        { "iconUrl", CloudPictures::url(cloud, "device_robot.png") }, { "category", "sd" }, { "categoryCode", "sd" },
        { "schemaInfo", Value::dict({ { "schema", schema().toJSON() } }) },
        { "shortcut", Value::dict({ { "switchDp", "1" } }) }, { "i18n", Value::dict({ { "en", languagePack() } }) },
        // Whether it cleans, what it does and its battery are worth waiting
        // for; going to the charger and pausing are commands.
        { "conditionDps", Value::array({ 1, 5, 8 }) } })));
    CloudPanelProduct panel;
    panel.productId = kProduct;
    panel.uiId = kPanel;
    panel.uiVersion = "1.0.0";
    panel.uiType = "RN";
    panel.i18nTime = 1;
    panel.langPack = Value::dict({ { "en", Value::dict({ { "dp_power_go", "Clean" } }) } });
    CloudPanelCalls::putProduct(cloud, panel);
    if (!store.device(kRobot)) {
        CloudDevice robot;
        robot.devId = kRobot;
        robot.homeId = homeId;
        robot.name = kName;
        robot.productId = kProduct;
        robot.localKey = hexEncode(CloudCrypto::randomBytes(8));
        robot.online = true;
        robot.dps = Value::dict({ { "1", false }, { "2", false }, { "3", false }, { "5", "standby" }, { "6", 0 },
            { "7", 0 }, { "8", 100 }, { "11", 0 } });
        JV_TRY_STATUS(store.putDevice(robot));
        JV_TRY_STATUS(homes.putDeviceExtras(kRobot, Value::dict({ { "robot", true } })));
    }
    return {};
}

Value CloudRobotDemo::robotRecord(LocalCloud& cloud)
{
    auto robot = cloud.store().device(kRobot);
    if (!robot)
        return Value();
    Value entry = Value::dict({ { "gwId", robot->devId }, { "localKey", robot->localKey }, { "pv", 2.2 },
        { "dps", robot->dps }, { "storeUrl", "https://" + CloudRobotStore::host() + ":" + std::to_string(cloud.port()) },
        { "storeAddress", cloud.hostAddressOverrides()[CloudRobotStore::host()] } });
    if (auto* broker = cloud.brokerAccess()) {
        auto [user, password] = broker->deviceLogin(robot->devId);
        entry.set("mqttUser", user);
        entry.set("mqttPassword", password);
    }
    return entry;
}

Status CloudRobotDemo::writeRobotFile(LocalCloud& cloud, const std::filesystem::path& path)
{
    Value list = Value::array();
    if (Value entry = robotRecord(cloud); !entry.isNil())
        list.append(entry);
    std::string text = list.toJSON();
    if (!NSFileManager::writeAtomically(path.string(), Bytes(text.begin(), text.end())))
        return makeError("JVLocalCloudErrorDomain", 22, "cannot write " + path.string());
    return {};
}
