#include "features/camera/script/album/JVRCTEncryptImageDownloadManager.h"

#include <atomic>

#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/NSUUID.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/camera/coder/JVImageAESCoder.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

NSError downloadError(long code, std::string message)
{
    return NSError::errorWithDomain(JVRCTEncryptImageDownloadErrorDomain, code, std::move(message));
}

} // namespace

// One call's two callbacks, answered once. The download claims the call
// before it writes the picture, so the time-out cannot fire between its
// look and its write: a saved picture is always answered as saved.
struct JVRCTEncryptImageDownloadManager::Answer {
    ScriptCallback success;
    ScriptCallback failure;
    std::atomic<bool> claimed { false };
    bool claim() { return !claimed.exchange(true); }
    // Only by the one that claimed the call.
    void answer(const std::optional<NSError>& error)
    {
        if (error)
            failure(*error);
        else
            success({ Value::dict({ { "success", true } }) });
    }
    void fail(const NSError& error)
    {
        if (claim())
            failure(error);
    }
};

bool JVRCTEncryptImageDownloadManager::isWebAddress(const std::string& text)
{
    for (std::string_view scheme : { "https://", "http://" })
        if (text.size() > scheme.size() && std::string_view(text).substr(0, scheme.size()) == scheme)
            return true;
    return false;
}

namespace {

// The photo library is closed to the app: the user may open it in the
// app's own settings page.
void showPhotoLibraryClosedAlert()
{
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized("ipc_errmsg_photos_noauthority"), "", nullptr, JVAlertViewStyle::Alert,
        { jv_localized("jv_geofence_privacy_set") }, jv_localized("action_cancel"), [](const JVAlertView::Ptr&, long index) {
            if (index != 1)
                return;
            if (auto app = UIApplication::sharedApplication())
                app->openURL(jv_appPrefsApplicationSetting());
        });
}

} // namespace

void JVRCTEncryptImageDownloadManager::saveToAlbumWithImageURL_encryptKey(std::shared_ptr<Answer> answer,
    const std::string& url, const std::string& key)
{
    auto environment = JVApiEnvironment::current();
    if (!environment)
        return answer->fail(downloadError(JVRCTEncryptImageDownloadManager::kNoPicture, "no network session"));
    // Bounded on the platform clock, whatever the download does.
    DispatchQueue::main()->after(JVRCTEncryptImageDownloadManager::kTimeoutSeconds, [answer] {
        answer->fail(downloadError(JVRCTEncryptImageDownloadManager::kTimedOut, "the picture did not come in time"));
    });
    auto request = std::make_shared<NSMutableURLRequest>(url);
    request->setTimeoutInterval(JVRCTEncryptImageDownloadManager::kTimeoutSeconds + 5);
    auto session = NSURLSession::sessionWithConfiguration(environment->sessionConfiguration());
    session
        ->dataTaskWithRequest_completionHandler(request,
            [answer, key, session](const Bytes& body, const std::shared_ptr<NSURLResponse>& response,
                const std::optional<NSError>& error) {
                auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                int status = http ? http->statusCode() : 0;
                DispatchQueue::global()->async([answer, key, body, error, status] {
                    std::optional<NSError> failed = error;
                    Bytes png;
                    if (!failed && (status < 200 || status > 299))
                        failed = downloadError(JVRCTEncryptImageDownloadManager::kNoPicture, "status " + std::to_string(status));
                    if (!failed) {
                        auto image = JVImageAESCoder::decryptImageWithData_encryptKey(body, key);
                        auto encoded = !image ? Result<Bytes>(std::unexpected(image.error()))
                            : *image          ? (*image)->pngData()
                                              : Result<Bytes>(std::unexpected(downloadError(JVRCTEncryptImageDownloadManager::kNoPicture, "no picture")));
                        if (encoded)
                            png = std::move(*encoded);
                        else
                            failed = encoded.error();
                    }
                    // A call that already answered (its time ran out) saves nothing.
                    if (!answer->claim())
                        return;
                    if (!failed) {
                        auto path = PHPhotoLibrary::picturesDirectory() / ("jv_" + NSUUID().UUIDString() + ".png");
                        if (auto written = NSFileManager::writeAtomically(path.string(), png); !written)
                            failed = written.error();
                    }
                    DispatchQueue::main()->async([answer, failed] { answer->answer(failed); });
                });
            })
        ->resume();
}

void JVRCTEncryptImageDownloadManager::devicePermissionCheckPhotoLibraryAuthorized(std::function<void()> authorized,
    std::function<void()> refused)
{
    auto status = PHPhotoLibrary::authorizationStatus();
    if (status == PHAuthorizationStatus::NotDetermined) {
        // The user has just said no at the system's own question: asking
        // again to open the settings would argue with that answer.
        PHPhotoLibrary::requestAuthorization([authorized, refused](PHAuthorizationStatus answer) {
            if (answer == PHAuthorizationStatus::Authorized)
                authorized();
            else
                refused();
        });
        return;
    }
    if (status == PHAuthorizationStatus::Authorized)
        return authorized();
    DispatchQueue::main()->async([] { showPhotoLibraryClosedAlert(); });
    refused();
}

void JVRCTEncryptImageDownloadManager::impl_saveToAlbum_encryptKey_successCb_failureCb(const std::string& url,
    const std::string& key, ScriptCallback success, ScriptCallback failure)
{
    auto answer = std::make_shared<Answer>();
    answer->success = std::move(success);
    answer->failure = std::move(failure);
    // Only the cloud's pictures: a file address would copy the phone's own files out.
    if (!isWebAddress(url))
        return answer->fail(downloadError(kNotAnAddress, "not an http(s) address"));
    devicePermissionCheckPhotoLibraryAuthorized([answer, url, key] { saveToAlbumWithImageURL_encryptKey(answer, url, key); },
        [answer] { answer->fail(downloadError(kNoPermission, "no access to the photo library")); });
}

JVRCTEncryptImageDownloadManager::JVRCTEncryptImageDownloadManager()
{
    exportMethod("saveToAlbum", [](const ScriptCall& call) {
        impl_saveToAlbum_encryptKey_successCb_failureCb(call[0].stringValue(), call[1].stringValue(), call.callback(2),
            call.callback(3));
    });
}

JV_REGISTER_SCRIPT_MODULE(JVRCTEncryptImageDownloadManager)
