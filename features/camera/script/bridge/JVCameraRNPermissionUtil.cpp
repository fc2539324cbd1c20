#include "features/camera/script/bridge/JVCameraRNPermissionUtil.h"

#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIApplication.h"
#include "uikit/camera/overlay/JVPermissionUtil.h"
#include "uikit/core/alert/JVAlertView.h"

bool JVCameraRNPermissionUtil::isPhotoLibraryDenied() { return JVPermissionUtil::isPhotoLibraryDenied(); }

bool JVCameraRNPermissionUtil::isPhotoLibraryNotDetermined() { return JVPermissionUtil::isPhotoLibraryNotDetermined(); }

void JVCameraRNPermissionUtil::requestPhotoPermission(std::function<void(bool granted)> completion)
{
    JVPermissionUtil::requestPhotoPermission(std::move(completion));
}

bool JVCameraRNPermissionUtil::microNotDetermined() { return JVPermissionUtil::microNotDetermined(); }

bool JVCameraRNPermissionUtil::microDenied() { return JVPermissionUtil::microDenied(); }

void JVCameraRNPermissionUtil::requestAccessForMicro(std::function<void(bool granted)> completion)
{
    JVPermissionUtil::requestAccessForMicro(std::move(completion));
}

void JVCameraRNPermissionUtil::showAppSettingsTip(const std::string& message)
{
    JVAlertView::showAlertViewWithTitle_message_view_style_buttonTitles_cancelButtonTitle_actionHandler("", message, nullptr,
        JVAlertViewStyle::Alert, { jv_localized("open_permisions") }, jv_localized("action_cancel"),
        [](const JVAlertView::Ptr&, long index) {
            if (index != 1)
                return;
            auto app = UIApplication::sharedApplication();
            auto settings = jv_appPrefsApplicationSetting();
            if (app && app->canOpenURL(settings))
                app->openURL(settings);
        });
}
