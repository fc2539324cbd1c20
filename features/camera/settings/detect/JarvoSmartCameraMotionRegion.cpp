/*
 * Converts the motion region between its four numbers and the JSON text, reading leniently and
 * writing one fixed layout.
 */
#include "features/camera/settings/detect/JarvoSmartCameraMotionRegion.h"

#include "foundation/helpers/NSObjectJVConvert.h"
#include "platform/foundation/Value.h"

JarvoSmartCameraMotionRegion JarvoSmartCameraMotionRegion::parse(const std::string& text)
{
    if (text.empty())
        return {};
    auto object = Value::fromJSON(text);
    // Text that is not JSON, not an object or lacks a "region0" object ends as the zero region, so
    // callers get no separate error.
    if (!object || !object->isDictionary() || !(*object)["region0"].isDictionary())
        return {};
    const Value& r = (*object)["region0"];
    return { jv_int(r["x"]), jv_int(r["y"]), jv_int(r["xlen"]), jv_int(r["ylen"]) };
}

std::string JarvoSmartCameraMotionRegion::text() const
{
    // Built by hand: the camera reads the keys in this order.
    return "{\"num\":1,\"region0\":{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y)
        + ",\"xlen\":" + std::to_string(xlen) + ",\"ylen\":" + std::to_string(ylen) + "}}";
}
