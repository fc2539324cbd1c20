#include "features/camera/live/playback/JVCameraTimeSliceModel.h"

#include <algorithm>

#include "features/camera/panel/JVCameraDateHelpers.h"

double JVCameraTimeSliceModel::startTimeIntervalSinceCurrentDay() const
{
    return startDate ? jv_timeIntervalSinceCurrentDay(NSDate::dateWithTimeIntervalSince1970(*startDate)) : 0;
}

double JVCameraTimeSliceModel::stopTimeIntervalSinceCurrentDay() const
{
    return std::min(kDaySeconds, startTimeIntervalSinceCurrentDay() + double(stopTime - startTime));
}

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
        JVCameraTimeSliceModel slice { item["startTime"].intValue(), item["endTime"].intValue() };
        if (item.contains("start"))
            slice.startDate = item["start"].doubleValue();
        if (item.contains("end"))
            slice.stopDate = item["end"].doubleValue();
        out.push_back(slice);
    }
    return out;
}
