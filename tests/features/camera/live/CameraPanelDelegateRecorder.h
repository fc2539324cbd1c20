#pragma once
// A camera panel delegate that records which page the live page asked for
// (by device) and which firmware checks, and one that a test installs for
// its own run.

#include <memory>
#include <string>
#include <vector>

#include "features/camera/panel/JVCameraPanelSDK.h"

namespace cameralive {

// Which page the live page asked the panel's delegate for, by device.
class EntryRecorder : public JarvoSmartCameraPanelDelegate {
public:
    std::vector<std::string> asked;
    // The firmware checks asked, apart from the pages.
    std::vector<std::string> checks;
    void deviceGotoSettingPanel(const Device& d) override { asked.push_back("settings " + d->devId()); }
    void deviceGotoAlarmSettingPanel(const Device&) override { }
    void deviceGotoStationSettingPanel(const Device& d) override { asked.push_back("station settings " + d->devId()); }
    void device_checkOTAManual(const Device& d, bool manual) override
    {
        checks.push_back(d->devId() + (manual ? " by the user" : " on its own"));
    }
    void deviceGotoCloudServicePanel(const Device& d) override { asked.push_back("purchase " + d->devId()); }
    void gotoH5PanelWithUrl(const std::string&) override { }
    void deviceGotoActivatorPanelWithGatewayId(const std::string& gateway, const std::string& product) override
    {
        asked.push_back("pair " + product + " under " + gateway);
    }
    void deviceGotoCameraNewPlayBackPanel(const Device& d) override { asked.push_back("playback " + d->devId()); }
    void deviceGotoCameraCloudStoragePanel(const Device& d) override { asked.push_back("cloud " + d->devId()); }
    void deviceGotoCameraMessageCenterPanel(const Device& d) override { asked.push_back("messages " + d->devId()); }
    void deviceGotoPhotoLibrary(const Device& d) override { asked.push_back("album " + d->devId()); }
    void deviceGotoMultiPlayPanel(const Device& d) override { asked.push_back("grid " + d->devId()); }
    void deviceGotoPelmUnspportGuidePanel(const Device&) override { }
};

// The panel's delegate for one test.
struct ScopedEntryRecorder {
    std::shared_ptr<EntryRecorder> recorder = std::make_shared<EntryRecorder>();
    std::shared_ptr<JarvoSmartCameraPanelDelegate> before = JVCameraPanelSDK::sharedInstance()->delegate();
    ScopedEntryRecorder() { JVCameraPanelSDK::sharedInstance()->setDelegate(recorder); }
    ~ScopedEntryRecorder() { JVCameraPanelSDK::sharedInstance()->setDelegate(before); }
    EntryRecorder* operator->() const { return recorder.get(); }
};

} // namespace cameralive
