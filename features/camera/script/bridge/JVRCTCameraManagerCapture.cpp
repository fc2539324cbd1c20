// JVRCTCameraManager: snapshots and recordings, from the camera's link
// (P2P) and from cloud playback, to the photo library or the album.
#include "features/camera/script/bridge/JVRCTCameraManager.h"

#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"

namespace {

// [latest thumbnail], or no values when the album has none.
Value::Array latestThumbnail()
{
    // The result is used as the whole argument list of the success callback, so an album without a
    // thumbnail still means success, just with no arguments.
    std::string text = JVRCTCameraManager::base64Png(JarvoCameraPhotoStorage::sharedStorage().fetchLatestResourceThumbnail());
    return text.empty() ? Value::Array {} : Value::Array { text };
}

// Wraps a given picture in the same way. An empty list also serves as the sign that the image was
// missing or could not be encoded.
Value::Array picture(const UIImagePtr& image)
{
    std::string text = JVRCTCameraManager::base64Png(image);
    return text.empty() ? Value::Array {} : Value::Array { text };
}

} // namespace

// For methods whose only arguments are ok (0) and fail (1). The camera is looked up after the
// permission step, because it may be released while the prompt is open; so a refused permission is
// reported even when the camera is missing too.
void JVRCTCameraManager::captureWithCamera(const ScriptCall& call, bool settingsTip, bool moduleDomain, CameraCapture capture)
{
    auto weak = m_camera;
    auto ok = call.callback(0), fail = call.callback(1);
    withPhotoPermission(call, 1, settingsTip, moduleDomain, [weak, ok, fail, capture] {
        if (auto camera = weak.lock())
            capture(*camera, ok, fail);
        else
            fail(commonError("ipc_errmsg_camera_unavailable"));
    });
}

void JVRCTCameraManager::captureWithCloud(const ScriptCall& call, bool settingsTip, CloudCapture capture)
{
    // Checked before the permission step so that the user is not prompted for a capture that has
    // no source.
    if (!cloudOrReject(call, 1))
        return;
    auto weak = weakSelf();
    auto ok = call.callback(0), fail = call.callback(1);
    withPhotoPermission(call, 1, settingsTip, false, [weak, ok, fail, capture] {
        auto self = weak.lock();
        // Checked a second time, since the module or its cloud manager may have gone while the
        // prompt was open. The capture gets the module as well, because recordings update
        // m_isRecording and m_recordItem.
        if (self && self->m_cloudManager)
            capture(*self, *self->m_cloudManager, ok, fail);
        else
            fail(commonError("ipc_errmsg_camera_unavailable"));
    });
}

void JVRCTCameraManager::exportCapture()
{
    exportMethod("snapShoot", [this](const ScriptCall& call) {
        captureWithCamera(call, false, false, [](JarvoSmartCamera& camera, ScriptCallback ok, ScriptCallback fail) {
            // The image is not passed on: the panel learns that the snapshot succeeded, not what
            // it looks like.
            camera.snapShoot([ok](const UIImagePtr&) { ok(); }, [fail](const NSError& e) { fail(e); });
        });
    });
    exportMethod("startRecord", [this](const ScriptCall& call) {
        captureWithCamera(call, true, false, [](JarvoSmartCamera& camera, ScriptCallback ok, ScriptCallback fail) {
            camera.startRecord([ok] { ok(); }, [fail](const NSError& e) { fail(e); });
        });
    });
    exportMethod("stopRecord", [this](const ScriptCall& call) {
        auto camera = m_camera.lock();
        // A missing camera is no error here: the call succeeds with the album's latest thumbnail,
        // as after a normal stop.
        if (!camera) {
            call.callback(0)(latestThumbnail());
            return;
        }
        // The thumbnail is fetched inside the success handler, so the album is read after the
        // camera has reported the stop and not before.
        camera->stopRecord([ok = call.callback(0)] { ok(latestThumbnail()); },
            [fail = call.callback(1)](const NSError& e) { fail(e); });
    });
    exportMethod("isRecording", [this](const ScriptCall& call) {
        auto camera = m_camera.lock();
        call.callback(0)({ camera ? camera->isRecording() : false });
    });
    exportMethod("snapShootToAlbum", [this](const ScriptCall& call) {
        // The last flag makes a refusal in the permission prompt come back in the module's own
        // error domain, with code 1501.
        captureWithCamera(call, false, true, [](JarvoSmartCamera& camera, ScriptCallback ok, ScriptCallback fail) {
            camera.snapShootToAlbum(
                [ok, fail](const JarvoCameraPhotoItem& item) {
                    // The item's path is turned into an absolute one and the picture is read back
                    // from that file, so success also shows that the file can be loaded.
                    std::string path = JarvoCameraPhotoStorage::sharedStorage().absolutePath(item.filePath);
                    auto values = picture(UIImage::imageWithContentsOfFile(path));
                    // Stops here so that the path is never sent alone. On success the panel gets
                    // two values, the Base64 text first and the path second.
                    if (values.empty()) {
                        fail(commonError("ipc_errmsg_photos_noauthority"));
                        return;
                    }
                    // The saved file after the picture, so that a panel can
                    // send it on (JVRCTImageEncryptUploadManager takes paths).
                    values.push_back(path);
                    ok(values);
                },
                [fail](const NSError& e) { fail(e); });
        });
    });
    exportMethod("startRecordToAlbum", [this](const ScriptCall& call) {
        captureWithCamera(call, true, false, [](JarvoSmartCamera& camera, ScriptCallback ok, ScriptCallback fail) {
            camera.startRecordToAlbum([ok] { ok(); }, [fail](const NSError& e) { fail(e); });
        });
    });
}

void JVRCTCameraManager::exportCloudCapture()
{
    exportMethod("jarvoSnapShoot", [this](const ScriptCall& call) {
        captureWithCloud(call, false, [](JVRCTCameraManager&, JarvoSmartCloudManager& cloud, ScriptCallback ok, ScriptCallback fail) {
            // The cloud manager reports by return value, so the answer is given at once, without
            // handlers.
            if (cloud.snapShoot())
                ok();
            else
                fail(commonError("fail"));
        });
    });
    exportMethod("jarvoStartRecord", [this](const ScriptCall& call) {
        captureWithCloud(call, false, [](JVRCTCameraManager& self, JarvoSmartCloudManager& cloud, ScriptCallback ok, ScriptCallback) {
            cloud.startRecord();
            // jarvoIsRecording and isCloudRecording() read this flag and do not ask the cloud
            // manager, so each cloud start and stop has to keep it up to date.
            self.m_isRecording = true;
            ok();
        });
    });
    exportMethod("jarvoStopRecord", [this](const ScriptCall& call) {
        if (!cloudOrReject(call, 1))
            return;
        // Stopping needs no photo permission, hence no captureWithCloud. The flag is cleared
        // whatever the result, and 0 means success. Another result, say -3, rejects with the
        // default code 1501, whereas cloudStorageStopRecordToAlbum passes -3 on as the error code.
        int result = m_cloudManager->stopRecord();
        m_isRecording = false;
        if (result == 0)
            call.callback(0)(latestThumbnail());
        else
            call.callback(1)(commonError("ipc_errmsg_record_failed"));
    });
    exportMethod("jarvoIsRecording", [this](const ScriptCall& call) { call.callback(0)({ m_isRecording }); });
    exportMethod("cloudStorageSnapShootToAlbum", [this](const ScriptCall& call) {
        captureWithCloud(call, false, [](JVRCTCameraManager& self, JarvoSmartCloudManager& cloud, ScriptCallback ok, ScriptCallback fail) {
            auto& album = JarvoCameraPhotoStorage::sharedStorage();
            // The item comes first because it supplies both target paths. The second argument is
            // false for a picture and true for the recording further down.
            auto item = album.makePhotoItemForCamera(self.m_devId, false);
            auto image = cloud.snapShootAtPath_thumbnilPath(album.absolutePath(item.filePath), album.absolutePath(item.thumbnail));
            // Only a picture taken becomes an album item.
            if (!image || !album.saveItem(item)) {
                fail(commonError("fail"));
                return;
            }
            // Only the picture is sent, without the file path that snapShootToAlbum adds.
            ok(picture(image));
        });
    });
    exportMethod("cloudStorageStartRecordToAlbum", [this](const ScriptCall& call) {
        captureWithCloud(call, true, [](JVRCTCameraManager& self, JarvoSmartCloudManager& cloud, ScriptCallback ok, ScriptCallback) {
            auto& album = JarvoCameraPhotoStorage::sharedStorage();
            // Kept in a member because the stop arrives as a separate script call and needs the
            // same item to file the recording in the album.
            self.m_recordItem = album.makePhotoItemForCamera(self.m_devId, true);
            cloud.startRecordAtPath(album.absolutePath(self.m_recordItem->filePath));
            self.m_isRecording = true;
            ok();
        });
    });
    exportMethod("cloudStorageStopRecordToAlbum", [this](const ScriptCall& call) {
        if (!cloudOrReject(call, 1))
            return;
        int result = m_cloudManager->stopRecord();
        m_isRecording = false;
        if (result != 0) {
            call.callback(1)(commonError("ipc_errmsg_record_failed", result));
            return;
        }
        // Empty when the recording was started by jarvoStartRecord, which makes no album item; the
        // stop then just answers.
        if (m_recordItem) {
            auto& album = JarvoCameraPhotoStorage::sharedStorage();
            // The order matters: the duration is worked out once the recording has stopped and
            // before the item is saved, so the saved item carries it. The reset keeps a later stop
            // from saving the same item again.
            album.calcVideoDurationTimeForItem(*m_recordItem);
            (void)album.saveItem(*m_recordItem);
            m_recordItem.reset();
        }
        // Read after the save, so that the item just stored can be the one returned.
        call.callback(0)(latestThumbnail());
    });
}
