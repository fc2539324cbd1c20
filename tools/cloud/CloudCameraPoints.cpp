#include "tools/cloud/CloudCameraPoints.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

namespace {

void appendPoint(Value& schema, int id, const char* code, const char* mode, Value property)
{
    schema.append(Value::dict({ { "id", id }, { "code", code }, { "mode", mode }, { "type", "obj" }, { "property", property } }));
}

Value boolType() { return Value::dict({ { "type", "bool" } }); }
Value textType() { return Value::dict({ { "type", "string" }, { "maxlen", 255 } }); }
Value numberType(int min, int max) { return Value::dict({ { "type", "value" }, { "min", min }, { "max", max }, { "scale", 0 } }); }
Value choiceType(std::initializer_list<const char*> values)
{
    Value range = Value::array();
    for (const char* v : values)
        range.append(v);
    return Value::dict({ { "type", "enum" }, { "range", range } });
}

} // namespace

namespace CloudCameraPoints {

Value schema(bool motor)
{
    Value schema = Value::array();
    auto point = [&](int id, const char* code, const char* type) {
        Value property = Value::dict({ { "type", type } });
        if (std::string(type) == "value")
            property = Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 10 }, { "scale", 0 } });
        if (std::string(type) == "string")
            property = Value::dict({ { "type", "string" }, { "maxlen", 255 } });
        schema.append(Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" },
            { "property", property } }));
    };
    point(105, "basic_private", "bool");
    point(110, "sd_status", "value");
    point(159, "siren_switch", "bool");
    // The SD card camsim's cameras hold: capacity, format and its progress, unmount.
    point(109, "sd_storge", "string");
    point(111, "sd_format", "bool");
    point(112, "sd_umount", "bool");
    schema.append(Value::dict({ { "id", 117 }, { "code", "sd_format_state" }, { "mode", "ro" }, { "type", "obj" },
        { "property", Value::dict({ { "type", "value" }, { "min", -20000 }, { "max", 20000 }, { "scale", 0 } }) } }));
    if (!motor)
        return schema;
    point(116, "ptz_stop", "bool");
    point(119, "ptz_control", "string");
    point(161, "motion_tracking", "bool");
    point(163, "zoom_control", "string");
    point(164, "zoom_stop", "bool");
    point(174, "cruise_switch", "bool");
    point(175, "cruise_mode", "string");
    point(176, "cruise_time_mode", "string");
    point(177, "cruise_time", "string");
    point(178, "memory_point_set", "string");
    point(179, "cruise_status", "value");
    // Four preset slots: storing the pose and going back to it.
    Value slots = Value::dict({ { "type", "enum" }, { "range", Value::array({ "1", "2", "3", "4" }) } });
    for (const auto& [id, code] : { std::pair { 190, "ipc_preset_set" }, std::pair { 191, "ipc_preset_action" } })
        schema.append(Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" }, { "property", slots } }));
    return schema;
}

Value initialPoints(bool motor)
{
    Value dps = Value::dict({ { "105", false }, { "110", 1 }, { "159", false } });
    if (!motor)
        return dps;
    Value motorPoints = Value::dict({ { "116", false }, { "119", "0" }, { "161", false }, { "163", "0" }, { "164", false },
        { "174", false }, { "175", "0" }, { "176", "0" }, { "177", R"({"t_start":"00:00","t_end":"23:59"})" },
        { "178", "" }, { "179", 2 }, { "190", "1" }, { "191", "1" } });
    for (const auto& [id, value] : motorPoints.dictionaryValue())
        dps.set(id, value);
    return dps;
}

Value stationSchema()
{
    Value schema = Value::array({ Value::dict({ { "id", 114 }, { "code", "siren_switch" }, { "mode", "rw" }, { "type", "obj" },
        { "property", Value::dict({ { "type", "bool" } }) } }) });
    // The station's own storage (docs/protocols.md 63.22).
    auto point = [&](int id, const char* code, const char* mode, Value property) {
        appendPoint(schema, id, code, mode, std::move(property));
    };
    auto number = [](int max) { return numberType(0, max); };
    point(230, "supported_storage", "ro", number(3));
    point(231, "current_storage", "rw", number(2));
    point(232, "storage_status", "ro", number(5));
    point(233, "storage_capacity", "ro", Value::dict({ { "type", "string" }, { "maxlen", 255 } }));
    point(234, "storage_format", "rw", Value::dict({ { "type", "bool" } }));
    point(235, "storage_format_status", "ro", number(255));
    point(236, "storage_umount", "rw", Value::dict({ { "type", "bool" } }));
    // Its status light and restart, reported back as written.
    point(101, "basic_indicator", "rw", boolType());
    point(162, "device_restart", "rw", boolType());
    return schema;
}

Value stationPoints()
{
    return Value::dict({ { "114", false }, { "230", 3 }, { "231", 1 }, { "232", 1 }, { "233", "62914560|10485760|51380224" },
        { "234", false }, { "235", 0 }, { "236", false }, { "101", true }, { "162", false } });
}

Value channelSchema()
{
    Value out = schema(false);
    out.append(Value::dict({ { "id", 145 }, { "code", "wireless_electricity" }, { "mode", "ro" }, { "type", "obj" },
        { "property", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 100 }, { "scale", 0 } }) } }));
    out.append(Value::dict({ { "id", 146 }, { "code", "wireless_powermode" }, { "mode", "ro" }, { "type", "obj" },
        { "property", Value::dict({ { "type", "enum" }, { "range", Value::array({ "0", "1" }) } }) } }));
    return out;
}

Value channelPoints(int battery)
{
    Value dps = initialPoints(false);
    dps.set("145", battery);
    dps.set("146", "0");
    return dps;
}

Value batteryDoorbellSchema()
{
    Value schema = CloudCameraPoints::schema(false);
    auto point = [&](int id, const char* code, Value property) {
        appendPoint(schema, id, code, id == 145 || id == 149 ? "ro" : "rw", std::move(property));
    };
    auto number = numberType;
    point(142, "temperature_detect", number(-40, 80));
    point(143, "humidity_detect", number(0, 100));
    point(145, "wireless_electricity", number(0, 100));
    point(146, "wireless_powermode", Value::dict({ { "type", "string" }, { "maxlen", 8 } }));
    point(149, "wireless_awake", Value::dict({ { "type", "bool" } }));
    point(165, "bell_mode", Value::dict({ { "type", "string" }, { "maxlen", 8 } }));
    point(166, "bell_time", number(5, 30));
    return schema;
}

Value batteryDoorbellPoints()
{
    Value dps = initialPoints(false);
    // Its card as camsim starts it (63.20): the classic card page reads the
    // capacity from the record before it asks.
    Value battery = Value::dict({ { "142", 21 }, { "143", 40 }, { "145", 80 }, { "146", "0" }, { "149", false },
        { "165", 0 }, { "166", 5 }, { "109", "31115346|1048576|29000000" }, { "111", false }, { "112", false },
        { "117", 0 } });
    for (const auto& [id, value] : battery.dictionaryValue())
        dps.set(id, value);
    return dps;
}

void addClassicSettingsSchema(Value& schema)
{
    auto point = [&](int id, const char* code, Value property) { appendPoint(schema, id, code, "rw", std::move(property)); };
    auto boolean = boolType;
    auto text = textType;
    auto choices = choiceType;
    auto number = numberType;
    point(134, "motion_switch", boolean());
    point(106, "motion_sensitivity", choices({ "0", "1", "2" }));
    point(139, "decibel_switch", boolean());
    point(140, "decibel_sensitivity", choices({ "0", "1" }));
    point(135, "motion_timer_switch", boolean());
    point(114, "motion_timer_setting", text());
    point(133, "motion_interval", choices({ "1", "3", "5" }));
    point(152, "basic_pir", choices({ "0", "1", "2", "3" }));
    point(153, "battery_lock", boolean());
    point(101, "basic_indicator", boolean());
    point(103, "basic_flip", boolean());
    point(104, "basic_osd", boolean());
    point(108, "basic_nightvision", choices({ "0", "1", "2" }));
    point(147, "wireless_lowpower", number(10, 50));
    point(161, "motion_tracking", boolean());
    point(162, "device_restart", boolean());
    // The indoor ring unit the bell pairs with, its tune and its volume.
    point(155, "ring_unit_bound", choices({ "0", "1" }));
    point(156, "ring_tune", choices({ "1", "2", "3", "4" }));
    point(157, "ring_volume", number(1, 100));
}

void addClassicSettingsPoints(Value& dps)
{
    Value more = Value::dict({ { "134", true }, { "106", "1" }, { "139", false }, { "140", "0" }, { "135", false },
        { "114", "00:00|23:59" }, { "133", "1" }, { "152", "1" }, { "153", true }, { "101", true }, { "103", false },
        { "104", true }, { "108", "0" }, { "147", 20 }, { "161", false }, { "162", false }, { "155", "0" }, { "156", "1" },
        { "157", 50 } });
    for (const auto& [id, value] : more.dictionaryValue())
        dps.set(id, value);
}

void addDetectionAndRecordSchema(Value& schema)
{
    auto point = [&](int id, const char* code, Value property) { appendPoint(schema, id, code, "rw", std::move(property)); };
    auto boolean = boolType;
    auto text = textType;
    auto choices = choiceType;
    point(134, "motion_switch", boolean());
    point(106, "motion_sensitivity", choices({ "0", "1", "2" }));
    point(168, "motion_area_switch", boolean());
    point(169, "motion_area", text());
    point(170, "humanoid_filter", boolean());
    point(187, "pet_detection", boolean());
    point(198, "humanoid_outline", boolean());
    point(139, "decibel_switch", boolean());
    point(140, "decibel_sensitivity", choices({ "0", "1" }));
    point(167, "cry_detection_switch", boolean());
    point(135, "motion_timer_switch", boolean());
    point(114, "motion_timer_setting", text());
    point(133, "motion_interval", choices({ "1", "3", "5" }));
    point(120, "siren_on_alarm", boolean());
    point(150, "record_switch", boolean());
    point(199, "record_loop", boolean());
    point(197, "record_mute", boolean());
    point(151, "record_mode", choices({ "1", "2" }));
}

void addDetectionAndRecordPoints(Value& dps)
{
    Value more = Value::dict({ { "134", true }, { "106", "1" }, { "168", false }, { "169", "" }, { "170", false },
        { "187", false }, { "198", false }, { "139", false }, { "140", "0" }, { "167", false }, { "135", false },
        { "114", "00:00|23:59" }, { "133", "1" }, { "120", false }, { "150", true }, { "199", true }, { "197", false },
        { "151", "1" } });
    for (const auto& [id, value] : more.dictionaryValue())
        dps.set(id, value);
}

void addBasicSchema(Value& schema, bool motor)
{
    auto point = [&](int id, const char* code, Value property) { appendPoint(schema, id, code, "rw", std::move(property)); };
    point(101, "basic_indicator", boolType());
    point(103, "basic_flip", boolType());
    point(104, "basic_osd", boolType());
    point(107, "basic_wdr", boolType());
    point(108, "basic_nightvision", choiceType({ "0", "1", "2" }));
    if (motor)
        point(132, "ptz_calibration", boolType());
}

void addBasicPoints(Value& dps, bool motor)
{
    Value more = Value::dict({ { "101", true }, { "103", false }, { "104", true }, { "107", false }, { "108", "0" } });
    if (motor)
        more.set("132", false);
    for (const auto& [id, value] : more.dictionaryValue())
        dps.set(id, value);
}

void addLampSchema(Value& schema) { appendPoint(schema, 138, "floodlight_switch", "rw", boolType()); }

void addLampPoints(Value& dps) { dps.set("138", false); }

void addMotionAndDirectionSchema(Value& schema)
{
    appendPoint(schema, 134, "motion_switch", "rw", boolType());
    appendPoint(schema, 116, "ptz_stop", "rw", boolType());
    appendPoint(schema, 119, "ptz_control", "rw", textType());
}

void addMotionAndDirectionPoints(Value& dps)
{
    dps.set("134", true);
    dps.set("116", false);
    dps.set("119", "0");
}

Value basicPointIds(bool motor)
{
    Value ids = Value::array({ "101", "103", "104", "107", "108" });
    if (motor)
        ids.append("132");
    return ids;
}

namespace {

struct DoorbellPoint {
    int id;
    const char* code;
    Value property;
    Value start;
};

std::vector<DoorbellPoint> doorbellSettingsPoints()
{
    return {
        { 152, "basic_pir", choiceType({ "0", "1", "2", "3" }), "2" },
        { 108, "basic_nightvision", choiceType({ "0", "1", "2" }), "0" },
        { 189, "basic_work_mode", choiceType({ "0", "1" }), "1" },
        { 196, "video_layout", choiceType({ "0", "1", "2" }), "0" },
        { 165, "bell_mode", choiceType({ "1", "2", "3" }), "2" },
        { 166, "bell_time", numberType(5, 30), 10 },
        { 155, "ring_unit_bound", choiceType({ "0", "1" }), "1" },
        { 156, "ring_tune", choiceType({ "1", "2", "3", "4" }), "1" },
        { 157, "ring_volume", numberType(1, 100), 60 },
        { 192, "display_contrast", numberType(0, 100), 50 },
        { 193, "display_brightness", numberType(0, 100), 60 },
        { 194, "siren_duration", numberType(10, 600), 30 },
        { 195, "siren_volume", numberType(1, 100), 80 },
    };
}

constexpr int kWifiSwitchPoint = 200;

} // namespace

void addDoorbellSettingsSchema(Value& schema)
{
    for (const auto& p : doorbellSettingsPoints())
        appendPoint(schema, p.id, p.code, "rw", p.property);
    // The app offers the switch from the code alone; the point itself is never written.
    appendPoint(schema, kWifiSwitchPoint, "ipc_wifi_switch", "ro", boolType());
}

void addDoorbellSettingsPoints(Value& dps)
{
    for (const auto& p : doorbellSettingsPoints())
        dps.set(std::to_string(p.id), p.start);
    dps.set(std::to_string(kWifiSwitchPoint), true);
}

Value doorbellSettingsPointIds()
{
    Value ids = Value::array();
    for (const auto& p : doorbellSettingsPoints())
        ids.append(std::to_string(p.id));
    return ids;
}

Value doorbellClassicPoints()
{
    Value start = Value::dict();
    for (const auto& p : doorbellSettingsPoints())
        start.set(std::to_string(p.id), p.start);
    return Value::dict({ { "only", doorbellSettingsPointIds() }, { "start", start } });
}

Value doorbellWifi()
{
    auto network = [](const char* ssid, int signal, const char* freq, bool locked, const char* password) {
        return Value::dict({ { "ssid", ssid }, { "signal", signal }, { "freq", freq }, { "has_key", locked ? 1 : 0 },
            { "password", password } });
    };
    return Value::dict({ { "version", "2" }, { "current", "Kalvor-Home" },
        { "networks", Value::array({ network("Kalvor-Home", 82, "2.4", true, "home-wifi-2024"),
                          network("Kalvor-Garage", 54, "2.4", true, "garage-wifi-77"),
                          network("Neighbours", 21, "5", true, "not-yours-123") }) } });
}

void addEventSchema(Value& schema, bool doorbell)
{
    Value raw = Value::dict({ { "type", "raw" } });
    schema.append(Value::dict({ { "id", 115 }, { "code", "movement_detect_pic" }, { "mode", "ro" }, { "type", "raw" },
        { "property", raw } }));
    if (doorbell)
        schema.append(Value::dict({ { "id", 136 }, { "code", "doorbell_pic" }, { "mode", "ro" }, { "type", "raw" },
            { "property", raw } }));
}

std::string_view eventCode(std::string_view type)
{
    if (type == "motion")
        return "movement_detect_pic";
    if (type == "doorbell")
        return "doorbell_pic";
    return {};
}

Value languagePack()
{
    static const std::pair<const char*, const char*> kTexts[] = {
        { "movement_detect_pic", "Motion detected" },
        { "doorbell_pic", "Someone rings the bell" },
        { "doorbell_snapshot", "Picture of the visitor" },
        { "face_recognition", "Face" },
        { "basic_private", "Privacy mode" },
        { "sd_status", "SD card status" },
        { "siren_switch", "Siren" },
        { "sd_storge", "SD card capacity" },
        { "sd_format", "Format the SD card" },
        { "sd_umount", "Eject the SD card" },
        { "sd_format_state", "SD card formatting progress" },
        { "ptz_stop", "Stop turning" },
        { "ptz_control", "Turn" },
        { "motion_tracking", "Motion tracking" },
        { "zoom_control", "Zoom" },
        { "zoom_stop", "Stop zooming" },
        { "cruise_switch", "Patrol" },
        { "cruise_mode", "Patrol mode" },
        { "cruise_time_mode", "Patrol schedule" },
        { "cruise_time", "Patrol hours" },
        { "memory_point_set", "Memory points" },
        { "cruise_status", "Patrol status" },
        { "ipc_preset_set", "Save the position" },
        { "ipc_preset_action", "Go to a saved position" },
        { "supported_storage", "Storage kinds" },
        { "current_storage", "Storage in use" },
        { "storage_status", "Storage status" },
        { "storage_capacity", "Storage capacity" },
        { "storage_format", "Format the storage" },
        { "storage_format_status", "Storage formatting progress" },
        { "storage_umount", "Eject the storage" },
        { "wireless_electricity", "Battery" },
        { "wireless_powermode", "Power source" },
        { "wireless_powermode_0", "Battery" },
        { "wireless_powermode_1", "Mains power" },
        { "temperature_detect", "Temperature" },
        { "humidity_detect", "Humidity" },
        { "wireless_awake", "Awake" },
        { "bell_mode", "Chime type" },
        { "bell_time", "Chime length" },
        { "bell_mode_1", "Mechanical chime" },
        { "bell_mode_2", "Digital chime" },
        { "bell_mode_3", "No chime" },
        { "basic_work_mode", "Camera mode" },
        { "basic_work_mode_0", "Power saving" },
        { "basic_work_mode_1", "Always on" },
        { "video_layout", "Video layout" },
        { "video_layout_0", "Wide and close-up" },
        { "video_layout_1", "Wide" },
        { "video_layout_2", "Close-up" },
        { "display_contrast", "Contrast" },
        { "display_brightness", "Brightness" },
        { "siren_duration", "Siren time" },
        { "siren_volume", "Siren volume" },
        { "ipc_wifi_switch", "Wi-Fi switch" },
        { "motion_switch", "Motion detection" },
        { "motion_sensitivity", "Motion sensitivity" },
        { "motion_sensitivity_0", "Low" },
        { "motion_sensitivity_1", "Medium" },
        { "motion_sensitivity_2", "High" },
        { "decibel_switch", "Sound detection" },
        { "decibel_sensitivity", "Sound sensitivity" },
        { "decibel_sensitivity_0", "Low" },
        { "decibel_sensitivity_1", "High" },
        { "motion_timer_switch", "Detection schedule" },
        { "motion_timer_setting", "Detection hours" },
        { "motion_interval", "Alarm interval" },
        { "motion_interval_1", "1 minute" },
        { "motion_interval_3", "3 minutes" },
        { "motion_interval_5", "5 minutes" },
        { "basic_pir", "PIR sensitivity" },
        { "basic_pir_0", "Off" },
        { "basic_pir_1", "Low" },
        { "basic_pir_2", "Medium" },
        { "basic_pir_3", "High" },
        { "battery_lock", "Battery lock" },
        { "basic_indicator", "Status light" },
        { "basic_flip", "Flip the picture" },
        { "floodlight_switch", "Lamp" },
        { "basic_osd", "Time watermark" },
        { "basic_wdr", "Wide dynamic range" },
        { "ptz_calibration", "Calibrate the motor" },
        { "basic_nightvision", "Night vision" },
        { "basic_nightvision_0", "Auto" },
        { "basic_nightvision_1", "Off" },
        { "basic_nightvision_2", "On" },
        { "wireless_lowpower", "Low battery alert" },
        { "device_restart", "Restart" },
        { "motion_area_switch", "Activity zone" },
        { "motion_area", "Activity zone area" },
        { "humanoid_filter", "People only" },
        { "pet_detection", "Pet detection" },
        { "humanoid_outline", "Outline people" },
        { "cry_detection_switch", "Crying detection" },
        { "siren_on_alarm", "Siren on alarm" },
        { "record_switch", "SD card recording" },
        { "record_loop", "Loop recording" },
        { "record_mute", "Record without sound" },
        { "record_mode", "Recording mode" },
        { "record_mode_1", "On events" },
        { "record_mode_2", "Continuous" },
        { "ring_unit_bound", "Indoor chime" },
        { "ring_unit_bound_0", "Not paired" },
        { "ring_unit_bound_1", "Paired" },
        { "ring_tune", "Ring tune" },
        { "ring_tune_1", "Ding dong" },
        { "ring_tune_2", "Chimes" },
        { "ring_tune_3", "Bird song" },
        { "ring_tune_4", "Classic bell" },
        { "ring_volume", "Ring volume" },
    };
    Value pack = Value::dict();
    for (const auto& [code, text] : kTexts)
        pack.set(std::string("dp_") + code, text);
    // The four saved positions, by number.
    for (const char* code : { "ipc_preset_set", "ipc_preset_action" })
        for (int slot = 1; slot <= 4; ++slot)
            pack.set(std::string("dp_") + code + "_" + std::to_string(slot), "Position " + std::to_string(slot));
    return pack;
}

Value watchedPoints(const Value& schema)
{
    static const std::string_view kWatched[] = { "movement_detect_pic", "doorbell_pic", "basic_private", "siren_switch",
        "motion_switch", "wireless_electricity", "temperature_detect", "humidity_detect" };
    Value ids = Value::array();
    for (const auto& point : schema.arrayValue())
        if (std::find(std::begin(kWatched), std::end(kWatched), point["code"].stringValue()) != std::end(kWatched))
            ids.append(point["id"].intValue());
    return ids;
}

} // namespace CloudCameraPoints
