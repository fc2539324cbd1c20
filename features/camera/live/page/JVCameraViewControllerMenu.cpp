// The live page's ways out that the more menu and the entry bar share: each
// passes the recording guard first; settings goes to the panel's delegate.
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

// Asks through showRecordingAlert before leaving the live page, and goes on only when the answer
// is to leave. Playback, messages and the album then continue in openEntry, while settings and
// multi-view call the panel's delegate directly.
void JVCameraViewController::pushPlaybackVC()
{
    openEntryAfterRecording(Entry::Playback);
}

void JVCameraViewController::pushMessageVC()
{
    openEntryAfterRecording(Entry::Messages);
}

void JVCameraViewController::presentAlbumVC()
{
    openEntryAfterRecording(Entry::Album);
}

void JVCameraViewController::openEntryAfterRecording(Entry entry)
{
    showRecordingAlert(weakly([entry](JVCameraViewController& self, bool leave) {
        if (leave)
            self.openEntry(entry);
    }));
}

void JVCameraViewController::pushSettingVC()
{
    showRecordingAlert(weakly([](JVCameraViewController& self, bool leave) {
        // Looked up when the answer arrives, not when the question is asked, so a delegate or
        // device that went away in between is noticed.
        auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
        auto device = self.smartDevice();
        if (leave && delegate && device)
            delegate->deviceGotoSettingPanel(device->deviceModel());
    }));
}

// True for a device that is the user's own and stands alone: a shared one, one with a parent id,
// or one without a model gets no multi-view row in the menu.
bool JVCameraViewController::couldMultiPlay()
{
    auto device = smartDevice();
    auto model = device ? device->deviceModel() : nullptr;
    return model && !model->isShare() && model->parentId().empty();
}

void JVCameraViewController::pushMultiVC()
{
    showRecordingAlert(weakly([](JVCameraViewController& self, bool leave) {
        auto delegate = JVCameraPanelSDK::sharedInstance()->delegate();
        auto device = self.smartDevice();
        if (leave && delegate && device && device->deviceModel())
            delegate->deviceGotoMultiPlayPanel(device->deviceModel());
    }));
}
