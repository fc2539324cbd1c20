#include "features/camera/live/playback/JVCameraTimeSliceModel.h"

Value JVCameraTimeSliceModel::dictionary() const
{
    return Value::dict({ { "startTime", startTime }, { "endTime", stopTime } });
}

std::vector<JVCameraTimeSliceModel> JVCameraTimeSliceModel::modelsWithDictArray(const Value& array)
{
    std::vector<JVCameraTimeSliceModel> out;
    for (const auto& item : array.arrayValue()) {
        if (!item.contains("startTime") || !item.contains("endTime"))
            continue;
        out.push_back({ item["startTime"].intValue(), item["endTime"].intValue() });
    }
    return out;
}
