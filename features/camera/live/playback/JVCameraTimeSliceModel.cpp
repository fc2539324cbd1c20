#include "features/camera/live/playback/JVCameraTimeSliceModel.h"

#include <algorithm>

#include "features/camera/panel/JVCameraDateHelpers.h"

void JVCameraTimeSliceModel::setStartDate(std::optional<double> date)
{
    m_startDate = date;
    m_startTimeIntervalCurrentDay = date ? jv_timeIntervalSinceCurrentDay(NSDate::dateWithTimeIntervalSince1970(*date)) : 0;
    // The end read before lay after the old start.
    m_stopTimeIntervalCurrentDay = 0;
}

double JVCameraTimeSliceModel::stopTimeIntervalSinceCurrentDay() const
{
    if (m_stopTimeIntervalCurrentDay == 0)
        m_stopTimeIntervalCurrentDay = std::min(kDaySeconds, m_startTimeIntervalCurrentDay + double(stopTime - startTime));
    return m_stopTimeIntervalCurrentDay;
}

bool JVCameraTimeSliceModel::operator==(const JVCameraTimeSliceModel& other) const
{
    return startTime == other.startTime && stopTime == other.stopTime && m_startDate == other.m_startDate
        && m_stopDate == other.m_stopDate;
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
            slice.setStartDate(item["start"].doubleValue());
        if (item.contains("end"))
            slice.setStopDate(item["end"].doubleValue());
        out.push_back(slice);
    }
    return out;
}
