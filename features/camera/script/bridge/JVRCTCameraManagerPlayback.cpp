// JVRCTCameraManager: SD-card playback over the camera's link, and cloud
// playback through the module's cloud manager.
#include "features/camera/script/bridge/JVRCTCameraManager.h"

#include <algorithm>
#include <cstdio>

#include "features/camera/script/panel/JVRCTCameraPanelContext.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/storage/JarvoSmartPlaybackDate.h"
#include "sdk/camera/kit/util/JarvoSmartTimeSlice.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {

// Gives the days newest first as two-digit texts: {3, 12, 7} becomes "12", "07", "03". The vector
// comes by value, so the sort leaves the caller's list as it was.
Value dayTexts(std::vector<int> days)
{
    std::sort(days.begin(), days.end(), std::greater<int>());
    Value list = Value::array();
    for (int day : days) {
        char text[16];
        // Two digits keep every day of a month the same length; 16 bytes hold any 32-bit int with
        // its sign and end mark.
        std::snprintf(text, sizeof text, "%02d", day);
        list.append(std::string(text));
    }
    return list;
}

// Copies each slice and drops its two date entries, so the script gets the remaining ones, such as
// the start and stop times. An entry that is not a dictionary passes through unchanged.
Value withoutDates(const Value& slices)
{
    Value list = Value::array();
    for (const auto& slice : slices.arrayValue()) {
        Value copy = slice;
        if (copy.isDictionary()) {
            copy.remove(kJarvoSmartTimeSliceStartDate);
            copy.remove(kJarvoSmartTimeSliceStopDate);
        }
        list.append(copy);
    }
    return list;
}

} // namespace

// Callback numbers follow the script's argument list, so adding an argument shifts them. The two
// recording queries answer a lost camera with an empty list, while play, pause and resume go
// through cameraOrReject with their failure callback's number.
void JVRCTCameraManager::exportPlayback()
{
    // Arguments are year, month and the success callback. An error from the camera is also
    // answered with an empty list, so the script cannot tell a failed lookup from a month without
    // recordings.
    exportMethod("getBackDataByMonth", [this](const ScriptCall& call) {
        auto ok = call.callback(2);
        // The camera is held weakly and locked at each call, since its owner may have released it
        // after the methods were exported.
        auto camera = m_camera.lock();
        if (!camera) {
            ok({ Value::array() });
            return;
        }
        camera->playbackDaysInYear_month(unsigned(call[0].intValue()), unsigned(call[1].intValue()),
            [ok](const std::vector<int>& days) { ok({ dayTexts(days) }); }, [ok](const NSError&) { ok({ Value::array() }); });
    });
    exportMethod("requestPlaybackTimeSliceDataByDay", [this](const ScriptCall& call) {
        auto ok = call.callback(3);
        auto camera = m_camera.lock();
        if (!camera) {
            ok({ Value::array() });
            return;
        }
        // Year, month and day arrive as three separate numbers and make the date that the camera's
        // query expects.
        auto date = JarvoSmartPlaybackDate::playbackDateWithYear_month_day(int(call[0].intValue()), int(call[1].intValue()),
            int(call[2].intValue()));
        camera->recordTimeSliceWithPlaybackDate_complete(date, [ok](const Value& slices) { ok({ withoutDates(slices) }); });
    });
    // Shared by playbackStart and playbackSeek. Arguments 0 to 2 are the slice's start, its stop
    // and the time to play from, all as text; 3 is success and 4 failure. With "100", "200" and
    // "150" the slice runs from 100 to 200 and playback begins at 150.
    auto play = [this](const ScriptCall& call) {
        auto camera = cameraOrReject(call, 4);
        if (!camera)
            return;
        // The text is kept as the script sent it and handed back on success, so the reply matches
        // the request exactly, without a round trip through a number.
        std::string playTime = call[2].stringValue();
        Value slice = Value::dict({ { kJarvoSmartTimeSliceStartTime, Value(call[0].stringValue()).intValue() },
            { kJarvoSmartTimeSliceStopTime, Value(call[1].stringValue()).intValue() } });
        camera->startPlaybackWithPlayTime_playbackSlice(Value(playTime).intValue(), slice,
            [ok = call.callback(3), playTime] { ok({ playTime }); },
            [fail = call.callback(4)](const NSError&) { fail(commonError("ipc_errmsg_record_play_failed")); });
    };
    exportMethod("playbackStart", play);
    // Seeking is a new start with the same arguments, but an empty time is refused before it can
    // be turned into a number. The play block is captured by copy because it must outlive this
    // function.
    exportMethod("playbackSeek", [play](const ScriptCall& call) {
        if (call[0].stringValue().empty() || call[1].stringValue().empty() || call[2].stringValue().empty()) {
            call.callback(4)(commonError("ipc_errmsg_record_play_failed"));
            return;
        }
        play(call);
    });
    exportMethod("playbackPause", [this](const ScriptCall& call) {
        if (auto camera = cameraOrReject(call, 1))
            camera->pausePlayback([ok = call.callback(0)] { ok(); },
                [fail = call.callback(1)](const NSError&) { fail(commonError("ipc_errmsg_record_pause_failed")); });
    });
    exportMethod("playbackResume", [this](const ScriptCall& call) {
        if (auto camera = cameraOrReject(call, 1))
            camera->resumePlayback([ok = call.callback(0)] { ok(); },
                [fail = call.callback(1)](const NSError&) { fail(commonError("ipc_errmsg_record_play_failed")); });
    });
    // Stopping reports success at once, with or without a camera, so a panel that is closing does
    // not have to handle a failure.
    exportMethod("playbackStop", [this](const ScriptCall& call) {
        if (auto camera = m_camera.lock())
            camera->stopPlayback();
        call.callback(0)();
    });
    exportMethod("isPlaybackStarting", [this](const ScriptCall& call) {
        auto camera = m_camera.lock();
        call.callback(0)({ camera ? camera->isPlaybacking() : false });
    });
}

// These methods share m_cloudManager, which createDevice sets and destoryDevice clears. Without a
// manager each call has its own outcome: configCloudData does nothing, configCloudDataV2 fails,
// and pause, resume and stop report success.
void JVRCTCameraManager::exportCloudPlayback()
{
    exportMethod("createDevice", [this](const ScriptCall&) {
        // The older manager stops and forgets before the new one takes over.
        if (m_cloudManager) {
            m_cloudManager->stopPlayCloudVideo();
            m_cloudManager->destroy();
        }
        // The manager may come back null, hence the check before the delegate is set. The context
        // keeps only a weak reference, so this member is what keeps the manager alive for the
        // player views.
        m_cloudManager = JarvoSmartCloudManager::initWithDeviceId(m_devId);
        JVRCTCameraPanelContext::sharedInstance().setCloudCamera(m_cloudManager);
        if (m_cloudManager)
            m_cloudManager->setDelegate(std::static_pointer_cast<JVRCTCameraManager>(shared_from_this()));
    });
    // The order matters: video stops first, then the manager is destroyed, and only then is the
    // reference dropped. Calling this twice is harmless, as the second call finds no manager.
    exportMethod("destoryDevice", [this](const ScriptCall&) {
        if (!m_cloudManager)
            return;
        m_cloudManager->stopPlayCloudVideo();
        m_cloudManager->destroy();
        m_cloudManager.reset();
        // Clearing the context explicitly hides the manager from the player views even while
        // someone else still holds a reference to it.
        JVRCTCameraPanelContext::sharedInstance().setCloudCamera(nullptr);
    });
    exportMethod("configCloudData", [this](const ScriptCall& call) {
        if (m_cloudManager)
            m_cloudManager->configCloudDataTags(call[0].stringValue());
    });
    // An empty result means failure, and a missing manager takes the same path by standing in an
    // empty text. Callback 1 receives the result, callback 2 the error.
    exportMethod("configCloudDataV2", [this](const ScriptCall& call) {
        std::string result = m_cloudManager ? m_cloudManager->configCloudDataTagsV2(call[0].stringValue()) : std::string();
        if (result.empty())
            call.callback(2)(moduleError(-1, "fail"));
        else
            call.callback(1)({ result });
    });
    exportMethod("cloudPlaybackStart", [this](const ScriptCall& call) {
        auto manager = cloudOrReject(call, 6);
        if (!manager)
            return;
        // The authority and key go to the manager alone.
        manager->setAuthJson(call[3].stringValue());
        // Both credentials are set before the play call below, so the manager has them when
        // playback begins.
        manager->setEncryptKey(call[4].stringValue());
        std::string playTime = call[0].stringValue();
        // The finish block is handed to the manager itself; a strong reference inside it could
        // keep the manager alive for as long as it stores the block.
        std::weak_ptr<JarvoSmartCloudManager> weakManager = manager;
        manager->playCloudVideoWithStartTime(Value(playTime).intValue(), Value(call[1].stringValue()).intValue(),
            call[2].boolValue(),
            [ok = call.callback(5), fail = call.callback(6), playTime](int code) {
                // Code 0 echoes the requested time to the script; any other code travels inside
                // the error.
                if (code == 0)
                    ok({ playTime });
                else
                    fail(commonError("ipc_errmsg_record_play_failed", code));
            },
            [weakManager](int) {
                // The view is cleared so that the last frame does not stay on screen. The block
                // may run after the manager is gone, so both the manager and its view are checked.
                if (auto m = weakManager.lock())
                    if (auto view = m->videoView())
                        view->jarvo_clear();
            });
    });
    // Exports one cloud operation that takes no arguments and returns a code. Callback 0 is
    // success and callback 1 failure. The key is kept as a bare pointer, so pass only text that
    // lives as long as the export, such as a literal.
    auto control = [this](const char* name, int (JarvoSmartCloudManager::*op)(), const char* key) {
        exportMethod(name, [this, op, key](const ScriptCall& call) {
            // A missing manager counts as code 0: with nothing playing, pause, resume and stop
            // have nothing to fail at.
            int code = m_cloudManager ? ((*m_cloudManager).*op)() : 0;
            if (code == 0)
                call.callback(0)();
            else
                call.callback(1)(commonError(key, code));
        });
    };
    control("cloudPlaybackPause", &JarvoSmartCloudManager::pausePlayCloudVideo, "ipc_errmsg_record_pause_failed");
    control("cloudPlaybackResume", &JarvoSmartCloudManager::resumePlayCloudVideo, "ipc_errmsg_record_play_failed");
    control("cloudPlaybackStop", &JarvoSmartCloudManager::stopPlayCloudVideo, "ipc_errmsg_record_pause_failed");
    // Unlike the playback commands, a failure here passes the manager's own error on to the script
    // unchanged.
    exportMethod("enableCloudMute", [this](const ScriptCall& call) {
        if (auto manager = cloudOrReject(call, 2))
            manager->enableMute(call[0].boolValue(), [ok = call.callback(1)] { ok(); },
                [fail = call.callback(2)](const NSError& e) { fail(e); });
    });
    // The device is looked up by the camera's id while the camera lives; otherwise the module's
    // own m_device is used. With no device or no model the answer is false.
    exportMethod("isSupportedCloudStorage", [this](const ScriptCall& call) {
        auto camera = m_camera.lock();
        auto device = camera ? JarvoSmartDevice::deviceWithDeviceId(camera->devId()) : m_device;
        auto model = device ? device->deviceModel() : nullptr;
        call.callback(0)({ model ? model->attributeIsSupport(13) : false });
    });
    // Without a user the id is an empty text, so the script still receives a dictionary with the
    // userId key.
    exportMethod("getCloudRequestInfo", [](const ScriptCall& call) {
        auto user = JarvoUser::sharedInstance();
        call.callback(0)({ Value::dict({ { "userId", user ? user->uid() : std::string() } }) });
    });
}
