/*
 * Runs through its checks in order and leaves at the first one that settles the matter; only a
 * camera found asleep gets a command, and the rest happens in its answer. Each step is optional
 * and tested before it is called.
 */
#include "features/camera/live/presenter/JVCameraWakeToPlay.h"

#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"
#include "uikit/core/JXProgressUtils.h"

void jv_camera_wakeToPlay(const std::shared_ptr<JVCameraPresenter>& presenter, JVCameraWakeSteps steps)
{
    if (!presenter || !presenter->isSupportSleep())
        return;
    if (presenter->isShare()) {
        JXProgressUtils::showError(jv_localized("ipc_errmsg_awaken_without_permission"));
        return;
    }
    if (!presenter->isSleep()) {
        if (steps.start)
            steps.start();
        return;
    }
    if (steps.status)
        steps.status(JVCameraStatusViewStatusLoading, "ipc_status_awake");
    // The answer holds the presenter weakly but owns a copy of the steps. If the presenter is gone
    // by then, none of them runs.
    std::weak_ptr<JVCameraPresenter> weak = presenter;
    presenter->enableSleep(false, [weak, steps](const std::optional<NSError>& error) {
        auto woken = weak.lock();
        if (!woken)
            return;
        if (!error) {
            // The woken report may already have started it.
            if (woken->connectState() != JVCameraConnectStateConnecting && steps.start)
                steps.start();
            return;
        }
        if (steps.status)
            steps.status(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip");
        if (steps.failed)
            steps.failed(error);
    });
}
