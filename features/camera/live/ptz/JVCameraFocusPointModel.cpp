/*
 * Turns the cloud's list of memory points into records of plain text and puts them in order. Each
 * record is read field by field, so a field of an unexpected type becomes an empty text and the
 * rest of the record still stands.
 */
#include "features/camera/live/ptz/JVCameraFocusPointModel.h"

#include <algorithm>

namespace {
// Numbers and texts alike, as the cloud may send either.
std::string textOf(const Value& value)
{
    return value.isString() || value.isNumber() ? value.stringValue() : std::string();
}
} // namespace

JVCameraFocusPointModel JVCameraFocusPointModel::fromDictionary(const Value& d)
{
    JVCameraFocusPointModel point;
    point.devId = textOf(d["devId"]);
    point.pointId = textOf(d["id"]);
    point.mpId = textOf(d["mpId"]);
    point.name = textOf(d["name"]);
    point.pic = textOf(d["pic"]);
    // A structured position is kept whole as JSON text; a plain one goes through textOf like the
    // other fields.
    point.pos = d["pos"].isDictionary() || d["pos"].isArray() ? d["pos"].toJSON() : textOf(d["pos"]);
    point.encryption = textOf(d["encryption"]["key"]);
    return point;
}

std::vector<JVCameraFocusPointModel> JVCameraFocusPointModel::modelsWithDictArray(const Value& array)
{
    std::vector<JVCameraFocusPointModel> out;
    for (const auto& item : array.arrayValue())
        if (item.isDictionary())
            out.push_back(fromDictionary(item));
    return out;
}

void JVCameraFocusPointModel::sortByMpId(std::vector<JVCameraFocusPointModel>& points)
{
    // Stable, so points that share an mpId, such as an empty one, keep the order they came in.
    std::stable_sort(points.begin(), points.end(),
        [](const JVCameraFocusPointModel& a, const JVCameraFocusPointModel& b) { return a.mpId < b.mpId; });
}
