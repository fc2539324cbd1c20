#include "uikit/avatar/JVAvatarCameraFlow.h"

#include "foundation/log/JVLogger.h"
#include "uikit/avatar/JVAvatarCameraViewController.h"
#include "uikit/avatar/JVAvatarSettingsAlert.h"
#include "uikit/core/JVUIKitFunctions.h"

void JVAvatarCameraFlow::pick(std::string module, std::function<void(const UIImagePtr&)> picked)
{
    JVAvatarCameraViewController::requestCameraPermission([module, picked](bool granted) {
        if (!granted)
            return JVAvatarSettingsAlert::show("jv_set_photo");
        auto picker = std::make_shared<JVAvatarCameraViewController>();
        picker->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
        picker->finishCapture = [picked](const UIImagePtr& image) {
            if (picked)
                picked(image);
        };
        picker->onError = [module](const std::shared_ptr<JVAvatarPickingController>& controller, const NSError& error) {
            auto after = [module, error] {
                if (error.domain() == JVAvatarCameraErrorDomain && error.code() == 10)
                    JVAvatarSettingsAlert::show("jv_set_photo");
                else
                    JVLogger_impl(3, module, __FILE__, __func__, __LINE__, "%s:%lld", error.domain().c_str(),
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
