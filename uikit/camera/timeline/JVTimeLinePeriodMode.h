#pragma once
// One recording as the classic time line sees it, built from the period
// dictionary of the camera's time-slice query: "start" and "end" are dates
// written as the phone's wall-clock time in UTC, so 00:00 UTC of their day
// is local midnight; "startTime" and "endTime" are seconds since 1970, kept
// for the owner. The end is measured from the start's day, so a recording
// past midnight ends after 86400.

#include <optional>

#include "platform/foundation/Value.h"
#include "uikit/camera/timeline/JVCameraTimeLineViewSource.h"

class JVTimeLinePeriodMode : public JVTimeLineViewSourceModeType {
public:
    explicit JVTimeLinePeriodMode(const Value& period);

    double startTimeIntervalSinceTheDay() const override { return m_startInterval; }
    double endTimeIntervalSinceTheDay() const override { return m_endInterval; }
    // Seconds since 1970 of "start" and "end" (0 when missing).
    double startDate() const { return m_startDate; }
    double endDate() const { return m_endDate; }
    double startTimeInterval() const { return m_startInterval; }
    double endTimeInterval() const { return m_endInterval; }
    double startTimeIntervalOrigin() const { return m_startOrigin; }
    double endTimeIntervalOrigin() const { return m_endOrigin; }

    // 00:00 UTC of the date's UTC day, in seconds since 1970.
    static double playbackDate_yyyyMMdd(double secondsSince1970);

private:
    double m_startDate { 0 };
    double m_endDate { 0 };
    double m_startInterval { 0 };
    double m_endInterval { 0 };
    double m_startOrigin { 0 };
    double m_endOrigin { 0 };
};
