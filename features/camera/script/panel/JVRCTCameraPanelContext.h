#pragma once
// JVRCTCameraPanelContext: where a script camera panel's native pieces meet.
// The container puts its camera object here before the bundle runs; the
// bundle's camera module (JVRCTCameraManager) takes it, publishes the cloud
// manager it makes, and moves the newest time line registered here during
// playback; the player views take their video from here.
//
//   auto& context = JVRCTCameraPanelContext::sharedInstance();
//   if (auto camera = context.camera()) ...
//
// The camera, the cloud manager and the container are held weakly: they go
// with their owners. The newest time line is held until a newer one comes.
//
// Thread rule: main thread only.

#include <memory>

class JarvoSmartCamera;
class JarvoSmartCloudManager;
class UIViewController;
class JVRCTCameraTimeLineView;

class JVRCTCameraPanelContext {
public:
    static JVRCTCameraPanelContext& sharedInstance();

    std::shared_ptr<JarvoSmartCamera> camera() const { return m_camera.lock(); }
    void setCamera(const std::shared_ptr<JarvoSmartCamera>& camera) { m_camera = camera; }
    std::shared_ptr<JarvoSmartCloudManager> cloudCamera() const { return m_cloudCamera.lock(); }
    void setCloudCamera(const std::shared_ptr<JarvoSmartCloudManager>& manager) { m_cloudCamera = manager; }
    std::shared_ptr<UIViewController> rootVC() const { return m_rootVC.lock(); }
    void setRootVC(const std::shared_ptr<UIViewController>& vc) { m_rootVC = vc; }
    const std::shared_ptr<JVRCTCameraTimeLineView>& timeLineView() const { return m_timeLineView; }
    void setTimeLineView(std::shared_ptr<JVRCTCameraTimeLineView> view) { m_timeLineView = std::move(view); }
    bool isLandscape() const { return m_isLandscape; }
    void setIsLandscape(bool landscape) { m_isLandscape = landscape; }

    // Back to a fresh context (tests).
    void reset() { *this = JVRCTCameraPanelContext(); }

private:
    std::weak_ptr<JarvoSmartCamera> m_camera;
    std::weak_ptr<JarvoSmartCloudManager> m_cloudCamera;
    std::weak_ptr<UIViewController> m_rootVC;
    std::shared_ptr<JVRCTCameraTimeLineView> m_timeLineView;
    bool m_isLandscape { false };
};
