#pragma once
// JVRCTEncryptImageDownloadManager: lets a panel save a sealed picture of
// the cloud into the phone's photo library in plain form: the picture is
// fetched from an http(s) address (never a file of the phone), opened
// with the key the panel passes, and written to the library as PNG.
//
//   NativeModules.JVRCTEncryptImageDownloadManager.saveToAlbum(url, key, function (r) { ... }, function (e) { ... });
//   // r: {"success": true}
//
// Every call answers once, in one of its two callbacks: a refused
// address, a refused or withheld permission (the library's alert is the
// app's, the panel still hears why), a download that fails or takes more
// than 12 s of the platform clock, a wrong key. Each call keeps its own
// callbacks.
//
// Thread rule: methods on the main queue; the picture opens off it.

#include <functional>
#include <memory>
#include <string>

#include "platform/script/ScriptModule.h"

inline constexpr const char* JVRCTEncryptImageDownloadErrorDomain = "JVRCTEncryptImageDownloadErrorDomain";

class JVRCTEncryptImageDownloadManager : public ScriptModule {
    JV_CLASS(JVRCTEncryptImageDownloadManager, ScriptModule)
public:
    static constexpr long kNotAnAddress = 1;
    static constexpr long kNoPermission = 2;
    static constexpr long kTimedOut = 3;
    static constexpr long kNoPicture = 4;
    static constexpr double kTimeoutSeconds = 12;

    JVRCTEncryptImageDownloadManager();

    static bool isWebAddress(const std::string& text);

private:
    struct Answer;
    static void impl_saveToAlbum_encryptKey_successCb_failureCb(const std::string& url, const std::string& key,
        ScriptCallback success, ScriptCallback failure);
    // Runs `authorized` once the library may be written, asking first if
    // the user never said; otherwise shows the settings alert and runs `refused`.
    static void devicePermissionCheckPhotoLibraryAuthorized(std::function<void()> authorized, std::function<void()> refused);
    static void saveToAlbumWithImageURL_encryptKey(std::shared_ptr<Answer> answer, const std::string& url,
        const std::string& key);
};
