/*
 * Wraps the system's photo and microphone permission state in yes-or-no questions, requests
 * access, and offers the way to the settings once access is refused. The requests move the
 * system's answer to the main queue before calling the caller's block, so callers may touch views
 * there.
 */
#include "uikit/camera/overlay/JVPermissionUtil.h"

#include "foundation/blocks/UIAlertControllerBlocksKit.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/helpers/JVDispatch.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/app/UIApplication.h"

bool JVPermissionUtil::isPhotoLibraryDenied()
{
    auto status = PHPhotoLibrary::authorizationStatus();
    // Restricted counts as denied: the app has no access in either case, and asking again would
    // not bring up the system prompt.
    return status == PHAuthorizationStatus::Restricted || status == PHAuthorizationStatus::Denied;
}

bool JVPermissionUtil::isPhotoLibraryNotDetermined() { return PHPhotoLibrary::authorizationStatus() == PHAuthorizationStatus::NotDetermined; }

void JVPermissionUtil::requestPhotoPermission(std::function<void(bool granted)> completion)
{
    PHPhotoLibrary::requestAuthorization([completion = std::move(completion)](PHAuthorizationStatus status) {
        // The photo library may answer on any queue. The status is reduced to a bool first, and
        // only Authorized counts as granted.
        jv_async_on_main([completion, granted = status == PHAuthorizationStatus::Authorized] {
            if (completion)
                completion(granted);
        });
    });
}

bool JVPermissionUtil::microNotDetermined() { return JVMicrophonePermission::state() == JVMicrophonePermission::State::Undetermined; }

bool JVPermissionUtil::microDenied() { return JVMicrophonePermission::state() == JVMicrophonePermission::State::Denied; }

void JVPermissionUtil::requestAccessForMicro(std::function<void(bool granted)> completion)
{
    JVMicrophonePermission::request([completion = std::move(completion)](bool granted) {
        jv_async_on_main([completion, granted] {
            // Calling an empty std::function throws, so a caller may pass none.
            if (completion)
                completion(granted);
        });
    });
}

void JVPermissionUtil::showAppSettingsTip(const std::string& message)
{
    bk_showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_handler("", message, jv_localized("action_cancel"),
        { jv_localized("open_permisions") }, [](UIAlertController&, long index) {
            // Index 1 is the single other button, which opens the settings; any other index, such
            // as cancel, does nothing.
            if (index != 1)
                return;
            auto app = UIApplication::sharedApplication();
            auto settings = jv_appPrefsApplicationSetting();
            if (app && app->canOpenURL(settings))
                app->openURL(settings);
        });
}
