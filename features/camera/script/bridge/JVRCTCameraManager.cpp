/*
 * Exports the camera panel's script methods and turns camera and cloud notices into panel events.
 * The constructor registers the handlers before a camera is known; panelContextDidSetup later
 * binds the device id, the camera and the device, and adds the module as their observer and
 * delegate. Handlers look the camera up at call time through a weak pointer, so a camera that has
 * gone away leads to a rejection or a default answer. Notices travel the other way: sendEvent
 * hands them to the panel context, while playback frames reach the time line by way of the main
 * queue.
 */
#include "features/camera/script/bridge/JVRCTCameraManager.h"

#include "features/camera/script/panel/JVRCTCameraPanelContext.h"
#include "features/camera/script/panel/JVRCTCameraTimeLineView.h"
#include "features/panel/script/JVRCTBridge.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "features/camera/script/bridge/JVCameraRNPermissionUtil.h"

JVRCTCameraManager::JVRCTCameraManager()
{
    exportConnection();
    exportLiveControls();
    exportPlayback();
    exportCloudPlayback();
    exportCapture();
    exportCloudCapture();
    exportNavigation();
}

JVRCTCameraManager::~JVRCTCameraManager()
{
    // The timer's block holds the module weakly, so a late firing would find nobody; stopping it
    // here just ends the wait early.
    if (m_wifiTimer)
        m_wifiTimer->invalidate();
}

NSError JVRCTCameraManager::commonError(const char* key, long code)
{
    // The player's codes keep their sign.
    return NSError(JVSDKErrorDomain, code, jv_localized(key));
}

// Same text lookup as commonError but in this module's own error domain. Mind the swapped
// parameters: the code comes first here, the key second.
NSError JVRCTCameraManager::moduleError(long code, const char* key)
{
    return NSError(kJVRCTCameraManagerErrorDomain, code, jv_localized(key));
}

std::string JVRCTCameraManager::base64Png(const UIImagePtr& image)
{
    if (!image)
        return {};
    // A picture that cannot be encoded gives the same empty string as a null one, so callers need
    // a single empty() test for "no picture".
    auto png = image->pngData();
    return png && !png->empty() ? base64Encode(*png) : std::string();
}

void JVRCTCameraManager::panelContextDidSetup()
{
    // Without a context the earlier m_devId stays. It has to be set before the device lookup
    // below, which uses it.
    if (auto context = panelContext())
        m_devId = context->devId();
    auto camera = JVRCTCameraPanelContext::sharedInstance().camera();
    m_camera = camera;
    // shared_from_this needs a shared_ptr owner, so this binding cannot move into the constructor.
    auto self = std::static_pointer_cast<JVRCTCameraManager>(shared_from_this());
    if (camera)
        camera->addObserver(self);
    m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    if (m_device)
        m_device->setDelegate(self);
}

std::shared_ptr<JarvoSmartDeviceModel> JVRCTCameraManager::deviceModel() const
{
    return m_device ? m_device->deviceModel() : nullptr;
}

// errorIndex is the position of the failure callback among the script arguments: 1 for connect(ok,
// fail), 2 for startPreviewWithDefinition(definition, ok, fail). On null the call is already
// rejected, so the caller must simply return; rejecting again would answer twice.
std::shared_ptr<JarvoSmartCamera> JVRCTCameraManager::cameraOrReject(const ScriptCall& call, std::size_t errorIndex) const
{
    auto camera = m_camera.lock();
    if (!camera)
        call.callback(errorIndex)(commonError("ipc_errmsg_camera_unavailable"));
    return camera;
}

std::shared_ptr<JarvoSmartCloudManager> JVRCTCameraManager::cloudOrReject(const ScriptCall& call,
    std::size_t errorIndex) const
{
    if (!m_cloudManager)
        call.callback(errorIndex)(commonError("ipc_errmsg_camera_unavailable"));
    return m_cloudManager;
}

void JVRCTCameraManager::withPhotoPermission(const ScriptCall& call, std::size_t errorIndex, bool settingsTip,
    bool moduleDomain, std::function<void()> capture)
{
    // Taken out of the call now because the permission answer may come after this method has
    // returned, when the call reference can no longer be relied on.
    auto failure = call.callback(errorIndex);
    if (JVCameraRNPermissionUtil::isPhotoLibraryNotDetermined()) {
        auto weak = weakSelf();
        JVCameraRNPermissionUtil::requestPhotoPermission([weak, failure, moduleDomain, capture](bool granted) {
            if (!weak.lock())
                return;
            // moduleDomain matters only for a refusal given in this prompt. A refusal made earlier
            // goes through the branch below and uses the SDK domain.
            if (granted)
                capture();
            else
                failure(moduleDomain ? moduleError(kCommonError, "fail") : commonError("ipc_errmsg_photos_noauthority"));
        });
        return;
    }
    if (JVCameraRNPermissionUtil::isPhotoLibraryDenied()) {
        // The tip comes in addition to the rejection, not instead of it.
        if (settingsTip)
            JVCameraRNPermissionUtil::showAppSettingsTip(jv_localized("ipc_errmsg_photos_noauthority"));
        failure(commonError("ipc_errmsg_photos_noauthority"));
        return;
    }
    capture();
}

std::shared_ptr<JVRCTPanelContext> JVRCTCameraManager::panelContext() const
{
    // The panel of this module's own bridge, else the one on top.
    if (auto bridge = std::dynamic_pointer_cast<JVRCTBridge>(this->bridge()))
        if (auto context = bridge->jv_panelContext())
            return context;
    return JVRCTPanelContext::currentPanelContext();
}

void JVRCTCameraManager::sendEvent(const char* name, const Value& body)
{
    // Without a panel context the event is dropped; it is not queued for a later panel.
    if (auto context = panelContext())
        context->eventDispatcher(name, body);
}

void JVRCTCameraManager::followTimeLine(std::uint64_t frameTime)
{
    // Just the number is captured, and the time line is looked up when the block runs, so a view
    // replaced in the meantime gets the update. A frame time of 1700 arrives as the text "1700".
    DispatchQueue::main()->async([frameTime] {
        if (auto& line = JVRCTCameraPanelContext::sharedInstance().timeLineView())
            line->setCurrentTime(std::to_string(frameTime));
    });
}

void JVRCTCameraManager::cameraDidDisconnected(JarvoSmartCamera&)
{
    sendEvent("sessionDidDisconnected");
}

void JVRCTCameraManager::cameraPlaybackDidFinished(JarvoSmartCamera&)
{
    sendEvent("playbackFinished");
}

void JVRCTCameraManager::camera_playbackDidFinishedWithStatus(JarvoSmartCamera& camera, std::int64_t status)
{
    // Status 1 sends nothing; another value, such as 0 or 2, is reported as "playbackFinished"
    // without the status itself.
    if (status != 1)
        cameraPlaybackDidFinished(camera);
}

void JVRCTCameraManager::camera_didReceiveFirstFrame(JarvoSmartCamera& camera, const UIImagePtr& image)
{
    // The event goes out even when the frame carries no image, and before the snapshot is stored,
    // so a failed save does not hold it back.
    sendEvent("didReceivedFirstFrame");
    if (image)
        (void)JVCameraPanelUtil::saveSnapShoot_forDevice(image, camera.devId());
}

void JVRCTCameraManager::camera_didReceiveDefinitionState(JarvoSmartCamera&, bool hd)
{
    sendEvent("hd_status", Value::dict({ { "isHd", hd } }));
}

void JVRCTCameraManager::camera_didReceiveVideoFrame(JarvoSmartCamera& camera, const SampleBufferRef&,
    const JarvoSmartVideoFrameInfo& info)
{
    // Live frames must not move the time line, so it follows the camera's frames only while no
    // preview is running.
    if (!camera.isPreviewing())
        followTimeLine(info.timeSeconds);
}

void JVRCTCameraManager::cloudManager_didReceivedFrame_videoFrameInfo(JarvoSmartCloudManager&, const SampleBufferRef&,
    const JarvoSmartVideoFrameInfo& info)
{
    followTimeLine(info.timeSeconds);
}

// Connection and preview.
void JVRCTCameraManager::exportConnection()
{
    exportMethod("connect", [this](const ScriptCall& call) {
        if (auto camera = cameraOrReject(call, 1))
            camera->connect([ok = call.callback(0)] { ok(); }, [fail = call.callback(1)](const NSError& e) { fail(e); });
    });
    exportMethod("disconnect", [this](const ScriptCall&) {
        if (auto camera = m_camera.lock())
            camera->disConnect();
    });
    exportMethod("startPreview", [this](const ScriptCall& call) {
        if (auto camera = cameraOrReject(call, 1))
            camera->startPreview([ok = call.callback(0)] { ok(); }, [fail = call.callback(1)](const NSError& e) { fail(e); });
    });
    exportMethod("startPreviewWithDefinition", [this](const ScriptCall& call) {
        if (auto camera = cameraOrReject(call, 2)) {
            std::int64_t definition = call[0].intValue();
            // A negative definition would wrap to a huge number in the unsigned cast, so it is
            // raised to 0 first: -1 becomes 0, 2 stays 2.
            camera->startPreviewWithDefinition(unsigned(definition < 0 ? 0 : definition),
                [ok = call.callback(1)] { ok(); }, [fail = call.callback(2)](const NSError& e) { fail(e); });
        }
    });
    exportMethod("stopPreview", [this](const ScriptCall& call) {
        if (auto camera = m_camera.lock())
            camera->stopPreview();
        // Answers at once and also without a camera, since there is then no preview left to stop.
        call.callback(0)();
    });
    // Registers one yes/no getter under a script name. The member pointer is captured by value
    // because this helper is gone by the time the script calls; without a camera the answer is
    // false.
    auto query = [this](const char* name, bool (JarvoSmartCamera::*read)() const) {
        exportMethod(name, [this, read](const ScriptCall& call) {
            auto camera = m_camera.lock();
            call.callback(0)({ camera ? ((*camera).*read)() : false });
        });
    };
    query("isConnected", &JarvoSmartCamera::isConnected);
    query("isConnecting", &JarvoSmartCamera::isConnecting);
    query("isPreviewOn", &JarvoSmartCamera::isPreviewing);
}

JV_REGISTER_SCRIPT_MODULE(JVRCTCameraManager)
