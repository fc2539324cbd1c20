#pragma once
// The keys of a time slice, one recorded span of an SD card as the camera
// implementation lists a day: "startTime" and "endTime" in seconds since
// 1970, "start" and "end" the same instants as local dates (read in GMT
// they show the wall clock).
//
//   camera->startPlaybackWithPlayTime_playbackSlice(play, slices[0], ...);
//
// Thread-safety: constants.

inline constexpr const char* kJarvoSmartTimeSliceStartDate = "start";
inline constexpr const char* kJarvoSmartTimeSliceStopDate = "end";
inline constexpr const char* kJarvoSmartTimeSliceStartTime = "startTime";
inline constexpr const char* kJarvoSmartTimeSliceStopTime = "endTime";
