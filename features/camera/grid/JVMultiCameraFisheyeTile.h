#pragma once
// JVMultiCameraFisheyeTile: a fisheye camera's picture in the grid. The
// raw frame is a small circle of lens in a black field, so the tile
// de-warps each frame through the fisheye renderer (the camera's lens
// template for the grid's standard definition, else the default lens)
// and shows that in the tile's video area instead of the camera's own
// video view. No gestures: a swipe over the tile still pages the grid.
//
//   auto fisheye = std::make_shared<JVMultiCameraFisheyeTile>(camera);
//   camera->addObserver(fisheye);
//   tile->setVideoView(fisheye->view());
//
// Thread-safety: main thread only (the camera delivers frames to its
// observers on the main queue).

#include <memory>
#include <string>

#include "platform/uikit/view/UIView.h"
#include "platform/vision/EPSingleFishRendererSDK.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"

class JarvoSmartDeviceModel;

class JVMultiCameraFisheyeTile : public JarvoSmartCameraObserver {
public:
    static constexpr const char* kFisheyePanel = "singleHalfFisheyeCamera";

    explicit JVMultiCameraFisheyeTile(std::weak_ptr<JarvoSmartCamera> camera);
    ~JVMultiCameraFisheyeTile() override;

    // A camera whose own panel is the fisheye one.
    static bool isFisheye(const JarvoSmartDeviceModel& record);
    // The lens the grid draws with: the standard definition's, then the
    // high one's, then the default lens.
    static std::string lensTemplateOf(const Value& panoramicInfo);

    const std::shared_ptr<UIView>& view() const { return m_view; }
    const std::shared_ptr<EPSingleFishRendererSDK>& renderer() const { return m_renderer; }
    void close();

    void camera_didReceiveVideoFrame(JarvoSmartCamera& camera, const SampleBufferRef& sample,
        const JarvoSmartVideoFrameInfo& info) override;

private:
    std::weak_ptr<JarvoSmartCamera> m_camera;
    std::shared_ptr<UIView> m_view;
    std::shared_ptr<EPSingleFishRendererSDK> m_renderer;
};
