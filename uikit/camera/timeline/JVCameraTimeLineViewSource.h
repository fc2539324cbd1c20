#pragma once
// Recordings as the time lines draw them: seconds since 00:00 of the day
// shown. Lists are sorted by start with no overlaps and are replaced as a
// whole, never changed in place (the drawing reads them off the main thread).

#include <memory>
#include <vector>

// The scrolling time bar's recordings.
class JVCameraTimeLineViewSource {
public:
    virtual ~JVCameraTimeLineViewSource() = default;
    virtual double startTimeIntervalSinceCurrentDay() const = 0;
    virtual double stopTimeIntervalSinceCurrentDay() const = 0;
};
using JVCameraTimeLineSources = std::vector<std::shared_ptr<JVCameraTimeLineViewSource>>;

// The zoomable time line's recordings.
class JVTimeLineViewSourceModeType {
public:
    virtual ~JVTimeLineViewSourceModeType() = default;
    virtual double startTimeIntervalSinceTheDay() const = 0;
    virtual double endTimeIntervalSinceTheDay() const = 0;
};
using JVTimeLineSourceModes = std::vector<std::shared_ptr<JVTimeLineViewSourceModeType>>;

// A plain recording of either kind, for owners that have no model of their own.
class JVTimeLineSlice : public JVCameraTimeLineViewSource, public JVTimeLineViewSourceModeType {
public:
    JVTimeLineSlice(double start, double stop) : m_start(start), m_stop(stop) { }
    double startTimeIntervalSinceCurrentDay() const override { return m_start; }
    double stopTimeIntervalSinceCurrentDay() const override { return m_stop; }
    double startTimeIntervalSinceTheDay() const override { return m_start; }
    double endTimeIntervalSinceTheDay() const override { return m_stop; }

private:
    double m_start;
    double m_stop;
};
