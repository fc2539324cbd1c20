#pragma once
// The data points of the live panel's PTZ camera, as the cloud's camera
// products name them and camsim's PTZ camera starts with, and the SD card
// camsim's camera holds (capacity, format and its progress, unmount).

#include "tools/cloud/CloudCameraPoints.h"

namespace cameralive {
inline Value ptzSchema()
{
    Value schema = CloudCameraPoints::schema(true);
    auto point = [&](int id, const char* code, Value property) {
        schema.append(Value::dict({ { "id", id }, { "code", code }, { "mode", "rw" }, { "type", "obj" },
            { "property", property } }));
    };
    point(109, "sd_storge", Value::dict({ { "type", "string" }, { "maxlen", 255 } }));
    point(111, "sd_format", Value::dict({ { "type", "bool" } }));
    point(112, "sd_umount", Value::dict({ { "type", "bool" } }));
    point(117, "sd_format_state", Value::dict({ { "type", "value" }, { "min", -20000 }, { "max", 20000 }, { "scale", 0 } }));
    return schema;
}
inline Value ptzPoints() { return CloudCameraPoints::initialPoints(true); }
} // namespace cameralive
