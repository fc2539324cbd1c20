#pragma once
// CloudCameraPoints: the data points a camsim camera's product names in its
// schema and the values the camera starts with (docs/protocols.md 63.15):
// every camera has privacy "105", the SD card "110" and the siren "159";
// a PTZ camera also its motor, zoom, memory-point and cruise points. A
// base station has its siren "114" and its storage (230-236); a
// station's battery channel adds its level "145" and power source "146"
// ("1" on external power).

#include <string_view>

#include "platform/foundation/Value.h"

namespace CloudCameraPoints {
Value schema(bool motor);
Value initialPoints(bool motor);
Value stationSchema();
Value stationPoints();
Value channelSchema();
Value channelPoints(int battery);
// A sleeping battery doorbell (docs/protocols.md 63.18): the points above
// without the motor, plus wake "149", battery "145", power source "146",
// temperature "142", humidity "143" and the chime "165" and "166".
Value batteryDoorbellSchema();
Value batteryDoorbellPoints();
// What the classic settings pages touch of a camsim camera with
// "classicPoints" (docs/protocols.md 63.17 and 63.21), appended to a
// schema and merged into points with the values camsim starts with.
void addClassicSettingsSchema(Value& schema);
void addClassicSettingsPoints(Value& dps);
// What every camsim camera keeps for the settings pages: its detection
// points (docs/protocols.md 63.17) and its card's recording points
// (63.20), appended to a schema and merged into points as camsim starts
// them, so the settings list the rows a user can try on the camera.
void addDetectionAndRecordSchema(Value& schema);
void addDetectionAndRecordPoints(Value& dps);
// The basic settings of a mains camera: status light "101", flip "103",
// watermark "104", wide dynamic range "107", night vision "108", and on
// a motor's camera calibration "132"; camsim keeps them as its classic
// points (docs/protocols.md 63.21), listed by basicPointIds.
void addBasicSchema(Value& schema, bool motor);
void addBasicPoints(Value& dps, bool motor);
Value basicPointIds(bool motor);
// The classic camera's lamp "138" (off at first), which camsim keeps as a
// classic point.
void addLampSchema(Value& schema);
void addLampPoints(Value& dps);
// A classic camera's motion alarm "134" (on) and direction "119" with its
// stop "116", for the list-style panel's grid.
void addMotionAndDirectionSchema(Value& schema);
void addMotionAndDirectionPoints(Value& dps);
// The events a camera's automations wait for, raw points the cloud
// reports when the camera's event message comes in: "115" motion
// detected, and on a door bell "136" someone rings.
void addEventSchema(Value& schema, bool doorbell);
// The front door bell's newer settings pages (docs/protocols.md 63.21):
// the PIR level "152" and night vision "108", its work mode "189" and
// video layout "196", the chime "165"/"166" with its ring unit
// "155"-"157", the display's contrast "192" and brightness "193", the
// siren's duration "194" and volume "195", and the online Wi-Fi switch
// (code "ipc_wifi_switch", point 200). camsim keeps the ids listed.
void addDoorbellSettingsSchema(Value& schema);
void addDoorbellSettingsPoints(Value& dps);
Value doorbellSettingsPointIds();
// camsim's "classicPoints" for the bell: those ids, starting where the
// cloud's record does.
Value doorbellClassicPoints();
// The networks the front door bell sees and the one it is on, for
// camsim's online Wi-Fi switch (docs/protocols.md 63.14).
Value doorbellWifi();
// The point reported for an event message of `type` ("motion",
// "doorbell"), empty for one no automation waits for.
std::string_view eventCode(std::string_view type);
// The camera products' language pack: every point's name and the words
// for the values of its choices.
Value languagePack();
// The ids of the schema's points an automation may watch: the events,
// privacy, the siren, motion detection and the battery's readings, not
// the commands (format, turn, zoom) nor settings texts.
Value watchedPoints(const Value& schema);
} // namespace CloudCameraPoints
