#pragma once
// jv_camera_wakeToPlay: how a playback page wakes its sleeping camera. A
// camera that cannot sleep is left alone, a shared one may not be woken
// (said), an awake one starts at once; a sleeping one shows "waking",
// and once woken starts unless its woken report already started it; a
// failed wake shows the camera asleep again and says why.
//
//   jv_camera_wakeToPlay(presenter(), { .status = weakly(...), .start = weakly(...), .failed = weakly(...) });
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/NSError.h"

class JVCameraPresenter;

struct JVCameraWakeSteps {
    // The page's status cover: a JVCameraStatusViewStatus and its text key.
    std::function<void(std::uint64_t status, const char* textKey)> status;
    std::function<void()> start;
    std::function<void(const std::optional<NSError>& error)> failed;
};

void jv_camera_wakeToPlay(const std::shared_ptr<JVCameraPresenter>& presenter, JVCameraWakeSteps steps);
