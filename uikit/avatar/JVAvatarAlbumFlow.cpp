#include "uikit/avatar/JVAvatarAlbumFlow.h"

#include "foundation/log/JVLogger.h"
#include "uikit/avatar/JVAvatarAlbumViewController.h"
#include "uikit/avatar/JVAvatarSettingsAlert.h"
#include "uikit/core/JVUIKitFunctions.h"


void JVAvatarAlbumFlow::pick(std::function<void(const UIImagePtr&)> picked)
{
    JVAvatarAlbumViewController::requestPhotoLibraryPermission([picked](bool granted) {
        if (!granted)
            return JVAvatarSettingsAlert::show("jv_set_photoalbum");
        auto picker = std::make_shared<JVAvatarAlbumViewController>();
        picker->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
        picker->finishCapture = [picked](const UIImagePtr& image) {
            if (picked)
                picked(image);
        };
        picker->onError = [](const std::shared_ptr<JVAvatarPickingController>& controller, const NSError& error) {
            auto after = [error] {
                if (error.domain() == JVAvatarAlbumErrorDomain && error.code() == 20)
                    JVAvatarSettingsAlert::show("jv_set_photoalbum");
                else
                    JVLogger_impl(3, "OtherModule", __FILE__, __func__, __LINE__, "%s:%lld", error.domain().c_str(),
                        static_cast<long long>(error.code()));
            };
            if (controller)
                controller->dismissViewControllerAnimated(true, after);
            else
                after();
        };
        if (auto top = JV_TopViewController())
            top->presentViewController(picker, true);
    });
}
