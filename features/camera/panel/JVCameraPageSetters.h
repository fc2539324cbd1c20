#pragma once
// JVCameraPageSetters: what a camera page made by class name takes besides
// its device id (JVPanelScreenSetters::setDevId): the multi-camera grid its
// home and the camera to select, the album its theme, the clip player
// whether its clip is a video. A page overrides what
// it takes; the defaults do nothing.
//
//   auto grid = ClassRegistry::shared().createAs<UIViewController>("JVMultiCameraViewController");
//   if (auto setters = std::dynamic_pointer_cast<JVCameraPageSetters>(grid)) setters->setHomeId(homeId);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JarvoSmartDeviceModel;

class JVCameraPageSetters {
public:
    virtual ~JVCameraPageSetters() = default;
    virtual void setHomeId(std::int64_t) { }
    virtual void selectCamera(const std::string&) { }
    // The grid for a given list (a station's channels), kept as given.
    virtual void setDeviceList(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>&) { }
    virtual void setIsBlackTheme(bool) { }
    // The alarm clip player: a video clip (YES) or a sound clip.
    virtual void setIsVideo(bool) { }
};
