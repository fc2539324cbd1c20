#pragma once
// JVCameraPanelSDK: the factory of native camera panels. A device's panel
// name picks a panel class from the table below; the class is made by name
// from the class registry, so a panel built in its own library plugs in by
// registering itself (JV_REGISTER_CLASS) and a name whose class this build
// lacks gives nothing, as an unknown name does.
//
//   "commonCamera2"           JVCameraViewController (live panel)
//   "commonCamera", "CameraPbList", "KAVRICamera"
//                             JVCameraPanelViewController (classic panel)
//   "singleHalfFisheyeCamera" JVSingleHalfFisheyeCameraViewController
//   "ipcBaseStation"          JVIPCBaseStationViewController
//
//   auto panel = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(devId, "commonCamera2");
//   if (!panel) ...   // no native panel for that name in this build
//
// Panel names match exactly (case counts). The factory also keeps a table
// of the panels' camera objects, held weakly, and carries the delegate
// through which camera pages navigate out (the camera module's responder).
// The panels' strings come from the resource bundle "JVCameraPanelSDK.bundle"
// inside the bundle of the factory's code (the app's main bundle) when the
// app ships one, else from the main bundle itself.
//
// Thread-safety: sharedInstance() and bundleForStrings() from any thread;
// the rest main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/camera/panel/JVBaseCameraViewController.h"
#include "features/camera/panel/JarvoSmartCameraPanelDelegate.h"

class JarvoSmartCamera;
class NSBundle;

class JVCameraPanelSDK {
public:
    static constexpr const char* kStringsBundleName = "JVCameraPanelSDK";
    // Device id -> the camera, held weakly: an entry whose camera is gone
    // reads as absent.
    using CameraTable = std::map<std::string, std::weak_ptr<JarvoSmartCamera>>;

    static std::shared_ptr<JVCameraPanelSDK> sharedInstance();
    // Worked out once for each main bundle the process installs (once in
    // the app).
    static std::shared_ptr<NSBundle> bundleForStrings();
    // The factory's built-in table: panel name -> class name.
    static std::map<std::string, std::string> defaultPanelDict();

    // A new panel for the device with its id set; null for an empty id or
    // name, a name not in the table, or a class this build lacks.
    std::shared_ptr<JVBaseCameraViewController> cameraViewControllerWithDeviceId(const std::string& devId,
        const std::string& uiName);

    // The camera objects still alive in the table.
    std::vector<std::shared_ptr<JarvoSmartCamera>> currentActiveCameras() const;
    std::shared_ptr<JarvoSmartCamera> activeCameraForDevice(const std::string& devId) const;
    // Stored when the camera is set and the id is not empty.
    void setActiveCamera(const std::shared_ptr<JarvoSmartCamera>& camera, const std::string& devId);

    std::shared_ptr<JarvoSmartCameraPanelDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<JarvoSmartCameraPanelDelegate>& delegate) { m_delegate = delegate; }
    std::int64_t homeId() const { return m_homeId; }
    void setHomeId(std::int64_t id) { m_homeId = id; }
    const std::map<std::string, std::string>& panelDict() const { return m_panelDict; }
    void setPanelDict(std::map<std::string, std::string> dict) { m_panelDict = std::move(dict); }
    const CameraTable& cameraTable() const { return m_cameraTable; }
    void setCameraTable(CameraTable table) { m_cameraTable = std::move(table); }

private:
    std::weak_ptr<JarvoSmartCameraPanelDelegate> m_delegate;
    std::int64_t m_homeId { 0 };
    std::map<std::string, std::string> m_panelDict { defaultPanelDict() };
    CameraTable m_cameraTable;
};
