#include "features/camera/live/presenter/JVCameraBackgroundDisconnect.h"

#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "platform/foundation/Dispatch.h"

std::shared_ptr<NSTimer> jv_camera_disconnectLater(const std::shared_ptr<JVCameraPresenter>& presenter, double delay)
{
    std::weak_ptr<JVCameraPresenter> weak = presenter;
    return NSTimer::scheduledTimer(delay, false, [weak] {
        if (auto p = weak.lock())
            p->disConnect();
    });
}
