#pragma once
// JVPermissionUtil: the photo-library and microphone checks the camera
// pages make before saving and before talking:
//
//   if (JVPermissionUtil::isPhotoLibraryNotDetermined())
//       JVPermissionUtil::requestPhotoPermission([](bool granted) { if (granted) save(); });
//   else if (JVPermissionUtil::isPhotoLibraryDenied())
//       JVPermissionUtil::showAppSettingsTip(jv_localized("ipc_errmsg_photos_noauthority"));
//   else
//       save();
//
// Every request ends in one call of its block on the main queue, with false
// when access was not given.

#include <functional>
#include <string>

class JVPermissionUtil {
public:
    static bool isPhotoLibraryDenied();
    static bool isPhotoLibraryNotDetermined();
    static void requestPhotoPermission(std::function<void(bool granted)> completion);
    static bool microNotDetermined();
    static bool microDenied();
    static void requestAccessForMicro(std::function<void(bool granted)> completion);
    // An alert with the message, "Cancel" and "Open settings"; the latter
    // opens the app's page of the system settings.
    static void showAppSettingsTip(const std::string& message);
};
