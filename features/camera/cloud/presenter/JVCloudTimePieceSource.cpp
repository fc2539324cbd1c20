#include "features/camera/cloud/presenter/JVCloudTimePieceSource.h"

#include "features/camera/panel/JVCameraDateHelpers.h"

JVCloudTimePieceSource::JVCloudTimePieceSource(const JarvoSmartCloudTimePieceModel& piece)
    : m_start(jv_timeIntervalSinceCurrentDay(piece.startDate))
    // In doubles: a piece's times come from the cloud, and their difference
    // can be past any integer.
    , m_stop(m_start + (double(piece.endTime) - double(piece.startTime)))
{
}

JVCameraTimeLineSources JVCloudTimePieceSource::sourcesOf(const std::vector<JarvoSmartCloudTimePieceModel>& pieces)
{
    JVCameraTimeLineSources sources;
    sources.reserve(pieces.size());
    for (const auto& piece : pieces)
        sources.push_back(std::make_shared<JVCloudTimePieceSource>(piece));
    return sources;
}
