// JVRCTCameraManager: live controls and device queries.
#include "features/camera/script/bridge/JVRCTCameraManager.h"

#include "foundation/helpers/JVNetworkStatus.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "features/camera/script/bridge/JVCameraRNPermissionUtil.h"

namespace {

// Finds the device by the bound camera's id, not by m_devId, so the result is null once the camera
// is gone.
std::shared_ptr<JarvoSmartDevice> deviceOf(const std::shared_ptr<JarvoSmartCamera>& camera)
{
    return camera ? JarvoSmartDevice::deviceWithDeviceId(camera->devId()) : nullptr;
}

} // namespace

void JVRCTCameraManager::exportLiveControls()
{
    exportMethod("enableMute", [this](const ScriptCall& call) {
        // Argument 0 is the switch itself, which moves the callbacks to 1 and 2; the error index
        // has to match.
        if (auto camera = cameraOrReject(call, 2))
            camera->enableMute(call[0].boolValue(), [ok = call.callback(1)] { ok(); },
                [fail = call.callback(2)](const NSError& e) { fail(e); });
    });
    exportMethod("isMuting", [this](const ScriptCall& call) {
        auto camera = m_camera.lock();
        // Without a camera the answer is true, unlike the other yes/no queries here: no camera
        // means no sound.
        call.callback(0)({ camera ? camera->isMuted() : true });
    });
    exportMethod("enableHd", [this](const ScriptCall& call) {
        if (auto camera = cameraOrReject(call, 2))
            camera->enableHD(call[0].boolValue(), [ok = call.callback(1)] { ok(); },
                [fail = call.callback(2)](const NSError& e) { fail(e); });
    });
    exportMethod("isHDOn", [this](const ScriptCall& call) {
        auto camera = m_camera.lock();
        call.callback(0)({ camera ? camera->isHD() : false });
    });
    exportMethod("getCurViewHeight", [this](const ScriptCall& call) {
        auto camera = m_camera.lock();
        // The frame size is a (width, height) pair, so the height is its second part. Without a
        // camera both size queries answer 0.
        call.callback(0)({ camera ? camera->videoFrameSize().second : 0.0 });
    });
    exportMethod("getCurViewWidth", [this](const ScriptCall& call) {
        auto camera = m_camera.lock();
        call.callback(0)({ camera ? camera->videoFrameSize().first : 0.0 });
    });
    exportMethod("startTalk", [this](const ScriptCall& call) {
        auto camera = cameraOrReject(call, 1);
        if (!camera)
            return;
        auto ok = call.callback(0);
        auto fail = call.callback(1);
        // Shared by the branches below, so talk starts in the same way whether access was granted
        // just now or earlier. It takes the camera as a parameter and therefore does not keep it
        // alive.
        auto talk = [ok, fail](JarvoSmartCamera& c) { c.startTalk([ok] { ok(); }, [fail](const NSError& e) { fail(e); }); };
        if (JVCameraRNPermissionUtil::microNotDetermined()) {
            // Held weakly because the system prompt can stay open for long, and the camera should
            // not be kept alive by it.
            std::weak_ptr<JarvoSmartCamera> weakCamera = camera;
            JVCameraRNPermissionUtil::requestAccessForMicro([weakCamera, fail, talk](bool granted) {
                auto c = weakCamera.lock();
                if (granted && c)
                    talk(*c);
                else
                    fail(commonError(granted ? "ipc_errmsg_camera_unavailable" : "ipc_errmsg_mic_noauthority"));
            });
        } else if (JVCameraRNPermissionUtil::microDenied()) {
            fail(commonError("ipc_errmsg_mic_noauthority"));
        } else {
            talk(*camera);
        }
    });
    exportMethod("stopTalk", [this](const ScriptCall& call) {
        if (auto camera = m_camera.lock())
            camera->stopTalk();
        call.callback(0)();
    });
    auto query = [this](const char* name, bool (JarvoSmartCamera::*read)() const) {
        exportMethod(name, [this, read](const ScriptCall& call) {
            auto camera = m_camera.lock();
            call.callback(0)({ camera ? ((*camera).*read)() : false });
        });
    };
    query("isTalkBacking", &JarvoSmartCamera::isTalking);
    query("isSupportedTalk", &JarvoSmartCamera::isSupportTalk);
    query("isSupportedSound", &JarvoSmartCamera::isSupportSound);
    exportMethod("supportedAudioMode", [this](const ScriptCall& call) {
        auto camera = m_camera.lock();
        std::int64_t mode = camera ? camera->talkbackMode() : 0;
        call.callback(0)({ mode });
    });
    exportMethod("wakeUpDoorBell", [this](const ScriptCall&) {
        // Both handlers are empty because the call has no callbacks; the panel does not hear
        // whether the device woke up.
        if (auto device = deviceOf(m_camera.lock()))
            device->awakeDeviceWithSuccess([] { }, [](const NSError&) { });
    });
    exportMethod("updateName", [this](const ScriptCall& call) {
        auto device = deviceOf(m_camera.lock());
        if (!device) {
            call.callback(2)(commonError("ipc_errmsg_camera_unavailable"));
            return;
        }
        device->updateName(call[0].stringValue(), [ok = call.callback(1)] { ok(); },
            [fail = call.callback(2)](const NSError& e) { fail(e); });
    });
    exportMethod("obtainCameraConfigInfo", [this](const ScriptCall& call) {
        auto camera = m_camera.lock();
        const Value& config = camera ? camera->configInfoData() : Value();
        // A missing camera or an empty configuration is sent as an explicit null, so the callback
        // receives one argument in either case.
        call.callback(0)({ config.isNil() ? Value::null() : config });
    });
    exportMethod("obtainWifiSignal", [this](const ScriptCall& call) {
        // Looked up afresh for each query, then given this module as its delegate, since the
        // strength itself arrives through device_signal.
        m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
        if (!m_device) {
            call.callback(0)({ Value::dict({ { "error", jv_localized("ipc_errmsg_camera_unavailable") } }) });
            return;
        }
        m_device->setDelegate(std::static_pointer_cast<JVRCTCameraManager>(shared_from_this()));
        // A newer query takes the answer; the older one hears why it got none.
        answerWifi(Value::dict({ { "error", jv_localized("ipc_errmsg_request_replaced") } }));
        // Stored only after the older query has been answered; set earlier, the new callback would
        // receive the "replaced" error itself.
        m_wifiSignalBlock = call.callback(0);
        auto weak = weakSelf();
        // The previous timer was stopped by answerWifi just above. Left running, a timer from a
        // query at 0 s would fire at 10 s and end a query made at 6 s after only 4 s.
        m_wifiTimer = NSTimer::scheduledTimer(kWifiSignalSeconds, false, [weak] {
            if (auto self = weak.lock())
                self->answerWifi(Value::dict({ { "error", jv_localized("system_error") } }));
        });
        // Success means only that the request was accepted, so nothing is answered yet. The query
        // ends with the first of four events: a signal, this failure, the timer or a newer query.
        m_device->getWifiSignalStrengthWithSuccess([] { }, [weak](const NSError& error) {
            if (auto self = weak.lock()) {
                std::string text = error.localizedDescription();
                self->answerWifi(Value::dict({ { "error", text.empty() ? jv_localized("system_error") : text } }));
            }
        });
    });
    exportMethod("isMobileDataNetworkType", [](const ScriptCall& call) { call.callback(0)({ JV_NetworkWWANReachable() }); });
}

void JVRCTCameraManager::device_signal(JarvoSmartDevice&, const std::string& signal)
{
    // An empty signal is no answer; the query stays open and the timer can still end it.
    if (signal.empty())
        return;
    // The text is turned into an integer, so a panel can tell a strength from a failure by type: a
    // number against a dictionary with "error".
    answerWifi(Value(Value(signal).intValue()));
}

// The single exit for a Wi-Fi query. Each answer stops the timer and uses up the callback, so a
// late signal or error finds none and does nothing.
void JVRCTCameraManager::answerWifi(const Value& answer)
{
    if (m_wifiTimer) {
        m_wifiTimer->invalidate();
        m_wifiTimer.reset();
    }
    // The callback is moved out and the member cleared before the call. If the panel starts a new
    // query from inside its callback, that query's callback is then not wiped afterwards.
    auto pending = std::move(m_wifiSignalBlock);
    m_wifiSignalBlock = {};
    if (pending)
        pending({ answer });
}
