#pragma once
// JVRCTImageEncryptUploadManager: the panels' door to the picture upload
// engine (JVDeviceImageEncryptUploader). A panel names a camera and album
// or picked files and gets the batch id at once; "batchUploadProgress"
// follows after each picture ({"complete": false, "batchTaskId",
// "uploaded", "failed", "currentImage", "encryptFileId", "error"?}) and
// once at the end or on cancel ({"complete": true, ..., "canceled",
// "uploadedImages"?, "failedImages"}), each as an app event of the panel
// and as the module's own event. Errors travel as {"code", "message"}: the
// cloud's error code text for cloud errors, else the number as text.
//
//   NativeModules.JVRCTImageEncryptUploadManager.batchUploadToDevice(devId, [path], function (batchId) { ... });
//
// Thread rule: methods on the main queue, where the uploader lives.

#include <memory>

#include "features/camera/script/upload/JVDeviceImageEncryptUploader.h"
#include "platform/script/ScriptModule.h"

class JVRCTImageEncryptUploadManager : public ScriptEventEmitter {
    JV_CLASS(JVRCTImageEncryptUploadManager, ScriptEventEmitter)
public:
    static constexpr const char* kEvent = "batchUploadProgress";

    JVRCTImageEncryptUploadManager();
    std::vector<std::string> supportedEvents() const override { return { kEvent }; }

    static Value convertNSErrorToJSError(const NSError& error);

private:
    void impl_batchUploadToDevice_imageFilePaths_success(const std::string& deviceId, const Value& imageFilePaths,
        ScriptCallback success);
    void impl_cancelBatchUpload(const std::string& taskId);
    void sendEvent_batchUploadProgress(const Value& body);
    std::shared_ptr<JVDeviceImageEncryptUploader> uploader();

    std::shared_ptr<JVDeviceImageEncryptUploader> m_uploader;
};
