#pragma once
// JVCameraPlaybackDay: what the SD-card playback pages (the camera's and
// the half fisheye's) read alike from their presenter: the day's slices
// as the time bar's sources, the slice a drag of the bar seeks into and
// the card states that stop playback.
//
//   m_timeLine->setSourceModels(jv_camera_daySources(*presenter()));
//   if (auto slice = jv_camera_daySeekSlice(*presenter(), seconds, source)) ...
//
// Thread-safety: main thread only.

#include <memory>
#include <optional>

#include "features/camera/live/playback/JVCameraTimeSliceModel.h"
#include "uikit/camera/timeline/JVCameraTimeLineViewSource.h"

class JVCameraPresenter;

// The card states the pages act on (data point 110).
inline constexpr unsigned kJVCameraSDCardAbnormal = 2;
inline constexpr unsigned kJVCameraSDCardFormatting = 4;
inline constexpr unsigned kJVCameraSDCardNone = 5;

// The last second a seek may land on; the end of the day seeks nothing.
inline constexpr double kJVCameraDayLastSeekSecond = 86399;

JVCameraTimeLineSources jv_camera_daySources(JVCameraPresenter& presenter);

// The slice of the presenter's day under `source`; nothing where the bar
// only goes back to the playing position (the day's end, no slice there,
// a sleeping camera).
std::optional<JVCameraTimeSliceModel> jv_camera_daySeekSlice(JVCameraPresenter& presenter, double seconds,
    const std::shared_ptr<JVCameraTimeLineViewSource>& source);

// The status text key of a card playback cannot read; null for a card it can.
const char* jv_camera_sdCardStopText(unsigned cardState);
