#pragma once
// A cloud piece as the time bars draw it: its start as seconds since local
// midnight (the piece's local date read on its own UTC day) and its stop
// that many seconds of length later.
//
//   bar->setSourceModels(JVCloudTimePieceSource::sourcesOf(presenter->timeSliceModels()));
//
// Thread-safety: immutable after construction.

#include <memory>
#include <vector>

#include "sdk/camera/kit/cloud/JarvoSmartCloudModels.h"
#include "uikit/camera/timeline/JVCameraTimeLineViewSource.h"

class JVCloudTimePieceSource : public JVCameraTimeLineViewSource {
public:
    explicit JVCloudTimePieceSource(const JarvoSmartCloudTimePieceModel& piece);
    double startTimeIntervalSinceCurrentDay() const override { return m_start; }
    double stopTimeIntervalSinceCurrentDay() const override { return m_stop; }

    static JVCameraTimeLineSources sourcesOf(const std::vector<JarvoSmartCloudTimePieceModel>& pieces);

private:
    double m_start;
    double m_stop;
};
