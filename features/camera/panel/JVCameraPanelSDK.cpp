#include "features/camera/panel/JVCameraPanelSDK.h"

#include <mutex>

#include "platform/foundation/NSBundle.h"
#include "sdk/camera/kit/camera/JarvoSmartCamera.h"

std::shared_ptr<JVCameraPanelSDK> JVCameraPanelSDK::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVCameraPanelSDK>());
    return instance;
}

std::shared_ptr<NSBundle> JVCameraPanelSDK::bundleForStrings()
{
    struct Cached {
        std::mutex lock;
        std::weak_ptr<NSBundle> main;
        std::shared_ptr<NSBundle> strings;
    };
    static Cached& cached = *new Cached();
    auto main = NSBundle::mainBundle();
    std::lock_guard guard(cached.lock);
    if (cached.strings && cached.main.lock() == main)
        return cached.strings;
    // The factory's code is the app's own, so its bundle is the main bundle.
    auto path = main ? main->pathForResource(kStringsBundleName, "bundle") : std::nullopt;
    auto strings = path ? NSBundle::bundleWithPath(*path) : nullptr;
    cached.main = main;
    cached.strings = strings ? strings : main;
    return cached.strings;
}

std::map<std::string, std::string> JVCameraPanelSDK::defaultPanelDict()
{
    return {
        { "commonCamera", "JVCameraPanelViewController" },
        { "commonCamera2", "JVCameraViewController" },
        { "CameraPbList", "JVCameraPanelViewController" },
        { "KAVRICamera", "JVCameraPanelViewController" },
        { "singleHalfFisheyeCamera", "JVSingleHalfFisheyeCameraViewController" },
        { "ipcBaseStation", "JVIPCBaseStationViewController" },
    };
}

std::shared_ptr<JVBaseCameraViewController> JVCameraPanelSDK::cameraViewControllerWithDeviceId(const std::string& devId,
    const std::string& uiName)
{
    if (devId.empty() || uiName.empty())
        return nullptr;
    auto found = m_panelDict.find(uiName);
    if (found == m_panelDict.end())
        return nullptr;
    auto panel = ClassRegistry::shared().createAs<JVBaseCameraViewController>(found->second);
    if (!panel)
        return nullptr;
    panel->setDevId(devId);
    if (auto camera = panel->currentCamera())
        m_cameraTable[devId] = camera;
    return panel;
}

std::vector<std::shared_ptr<JarvoSmartCamera>> JVCameraPanelSDK::currentActiveCameras() const
{
    std::vector<std::shared_ptr<JarvoSmartCamera>> cameras;
    for (const auto& [id, weak] : m_cameraTable)
        if (auto camera = weak.lock())
            cameras.push_back(camera);
    return cameras;
}

std::shared_ptr<JarvoSmartCamera> JVCameraPanelSDK::activeCameraForDevice(const std::string& devId) const
{
    auto found = m_cameraTable.find(devId);
    return found == m_cameraTable.end() ? nullptr : found->second.lock();
}

void JVCameraPanelSDK::setActiveCamera(const std::shared_ptr<JarvoSmartCamera>& camera, const std::string& devId)
{
    if (camera && !devId.empty())
        m_cameraTable[devId] = camera;
}
