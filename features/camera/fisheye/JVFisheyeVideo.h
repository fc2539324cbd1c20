#pragma once
// JVFisheyeVideo: the video of the fisheye pages that hold a presenter of
// their own (live and SD card): a black, clipped video area, the fisheye
// surface on it, and a presenter that leaves drawing to the surface and
// hands its frames to the page. Made on the page's first use of its
// presenter, so the surface is there before any frame can come.
//
//   auto video = JVFisheyeVideo::make(JVFisheyeSurface::Page::Live, devId(), "jarvo_ipc_fisheye_video", hooks, self);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/camera/fisheye/JVFisheyeSurface.h"

class JVCameraNewStatusView;
class JVCameraPresenter;
class JVCameraPresenterDelegate;

struct JVFisheyeVideo {
    std::shared_ptr<UIView> videoArea;
    std::shared_ptr<JVFisheyeSurface> surface;
    std::shared_ptr<JVCameraPresenter> presenter;

    // `identifier` names the video area for tests.
    static JVFisheyeVideo make(JVFisheyeSurface::Page page, const std::string& devId, const std::string& identifier,
        JVFisheyeSurface::Hooks hooks, const std::shared_ptr<JVCameraPresenterDelegate>& delegate);
};

// The status overlay in `state` with the localised `textKey`; the hidden
// state hides the overlay itself, so it does not cover the video.
void jv_fisheye_showStatus(JVCameraNewStatusView& view, std::uint64_t state, const std::optional<std::string>& textKey);
