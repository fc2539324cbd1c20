#include "features/camera/live/playback/JVCameraPlaybackDay.h"

#include "features/camera/live/presenter/JVCameraPresenter.h"

JVCameraTimeLineSources jv_camera_daySources(JVCameraPresenter& presenter)
{
    JVCameraTimeLineSources sources;
    for (const auto& slice : presenter.playbackTimeSlices())
        sources.push_back(std::make_shared<JVTimeLineSlice>(slice.startTimeIntervalSinceCurrentDay(),
            slice.stopTimeIntervalSinceCurrentDay()));
    return sources;
}

std::optional<JVCameraTimeSliceModel> jv_camera_daySeekSlice(JVCameraPresenter& presenter, double seconds,
    const std::shared_ptr<JVCameraTimeLineViewSource>& source)
{
    // The bar's sources follow the presenter's slices one to one.
    std::optional<JVCameraTimeSliceModel> slice;
    if (source)
        for (const auto& s : presenter.playbackTimeSlices())
            if (s.startTimeIntervalSinceCurrentDay() == source->startTimeIntervalSinceCurrentDay())
                slice = s;
    if (seconds >= kJVCameraDayLastSeekSecond || !slice || presenter.isSleep())
        return std::nullopt;
    return slice;
}

const char* jv_camera_sdCardStopText(unsigned cardState)
{
    switch (cardState) {
    case kJVCameraSDCardAbnormal: return "ipc_errmsg_record_play_failed";
    case kJVCameraSDCardFormatting: return "ipc_status_sdcard_format";
    case kJVCameraSDCardNone: return "pps_no_sdcard";
    default: return nullptr;
    }
}
