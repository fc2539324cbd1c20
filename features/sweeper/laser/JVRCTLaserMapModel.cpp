/*
 * Turns a script dictionary into a map model and back, keeping the raw data and origin beside the
 * values parsed from them, so that writing the dictionary needs no re-encoding of pixels.
 */
#include "features/sweeper/laser/JVRCTLaserMapModel.h"

#include <cmath>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"

namespace {

// Narrows to 32 bits before the test, so 1e300, finite as a double, overflows to infinity and
// gives 0.
double finiteFloat(const Value& v)
{
    float f = float(v.doubleValue());
    return std::isfinite(f) ? double(f) : 0.0;
}

} // namespace

std::shared_ptr<JVRCTLaserMapModel> JVRCTLaserMapModel::fromDictionary(const Value& d)
{
    auto m = std::make_shared<JVRCTLaserMapModel>();
    m->data = d["data"].isString() ? d["data"].stringValue() : std::string();
    m->origin = d["origin"];
    m->optimize = d["optimize"].boolValue();
    m->scrollLimit = d["scrollLimit"].boolValue();
    m->width = finiteFloat(d["width"]);
    m->height = finiteFloat(d["height"]);
    m->mapSize = { m->width, m->height };
    if (d["origin"].isDictionary())
        m->originPoint = JVRCTConvertPointFromDic(d["origin"]);
    if (d["data"].isString()) {
        Value list = JVRCTObjectFromJSONString(d["data"]);
        if (list.isArray()) {
            std::vector<std::int64_t> pixels;
            pixels.reserve(list.count());
            // One entry that is not a number rejects the whole list: [1, 2, "x"] leaves
            // mapDataList unset, while [] sets it to an empty list.
            bool numbers = true;
            for (const Value& v : list.arrayValue()) {
                if (!v.isNumber()) {
                    numbers = false;
                    break;
                }
                pixels.push_back(v.intValue());
            }
            if (numbers)
                m->mapDataList = std::move(pixels);
        }
    }
    return m;
}

Value JVRCTLaserMapModel::toDictionary() const
{
    Value d = Value::dict({ { "width", width }, { "height", height }, { "optimize", optimize },
        { "scrollLimit", scrollLimit } });
    // Data that did not arrive as a string goes out as an empty string.
    d.set("data", data);
    d.set("origin", origin);
    return d;
}
