#pragma once
// JVCameraRNPermissionUtil: the photo-library and microphone checks the
// camera bridge makes before snapshots, recordings, saving to the album
// and talk. The checks and requests are the camera pages' own
// (JVPermissionUtil), so a script panel asks and answers as a native one
// does: every request ends in one call of its block on the main queue,
// false when access was not given. The settings tip is the app's own
// alert (JVAlertView), as the bundle's other refusals show, where the
// native pages show the system-style one.
//
//   if (JVCameraRNPermissionUtil::microNotDetermined())
//       JVCameraRNPermissionUtil::requestAccessForMicro([](bool granted) { ... });
//   else if (JVCameraRNPermissionUtil::microDenied())
//       JVCameraRNPermissionUtil::showAppSettingsTip(jv_localized("ipc_errmsg_mic_noauthority"));
//
// Thread-safety: main thread.

#include <functional>
#include <string>

class JVCameraRNPermissionUtil {
public:
    static bool isPhotoLibraryDenied();
    static bool isPhotoLibraryNotDetermined();
    static void requestPhotoPermission(std::function<void(bool granted)> completion);
    static bool microNotDetermined();
    static bool microDenied();
    static void requestAccessForMicro(std::function<void(bool granted)> completion);
    // No title, the message, "open_permisions" and the cancel button
    // "action_cancel"; the former opens the app's page of the system
    // settings when something can open it.
    static void showAppSettingsTip(const std::string& message);
};
