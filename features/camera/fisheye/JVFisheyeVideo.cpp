#include "features/camera/fisheye/JVFisheyeVideo.h"

#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"

JVFisheyeVideo JVFisheyeVideo::make(JVFisheyeSurface::Page page, const std::string& devId,
    const std::string& identifier, JVFisheyeSurface::Hooks hooks, const std::shared_ptr<JVCameraPresenterDelegate>& delegate)
{
    JVFisheyeVideo video;
    video.videoArea = std::make_shared<UIView>();
    video.videoArea->setBackgroundColor(UIColor::blackColor());
    video.videoArea->setClipsToBounds(true);
    video.videoArea->setAccessibilityIdentifier(identifier);
    video.surface = JVFisheyeSurface::make(page, video.videoArea, devId, std::move(hooks));
    video.presenter = JVCameraPresenter::initWithDevid(devId);
    video.presenter->setAutoRender(false);
    video.presenter->setCameraPresenterDelegate(delegate);
    return video;
}

void jv_fisheye_showStatus(JVCameraNewStatusView& view, std::uint64_t state, const std::optional<std::string>& textKey)
{
    std::optional<std::string> text;
    if (textKey)
        text = jv_localized(*textKey);
    view.setStatus_text(state, text);
    view.setHidden(state == JVCameraStatusViewStatusHidden);
}

