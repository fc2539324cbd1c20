#include "uikit/avatar/JVAvatarAlbumFlow.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/avatar/JVAvatarAlbumViewController.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

void showRefused()
{
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized("jv_set_photoalbum"), "", JVAlertViewStyle::Alert);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("action_cancel"),
        UIColor::blackColor(), UIFont::systemFontOfSize(16), nullptr);
    cancel->setAccessibilityIdentifier("cancel");
    auto settings = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_geofence_privacy_set"),
        UIColor::blackColor(), UIFont::boldSystemFontOfSize(16), [] {
            if (auto app = UIApplication::sharedApplication())
                app->openURL("app-settings:");
        });
    settings->setAccessibilityIdentifier("sure");
    alert->addAlertActions({ cancel, settings });
    alert->show();
}

} // namespace

void JVAvatarAlbumFlow::pick(std::function<void(const UIImagePtr&)> picked)
{
    JVAvatarAlbumViewController::requestPhotoLibraryPermission([picked](bool granted) {
        if (!granted)
            return showRefused();
        auto picker = std::make_shared<JVAvatarAlbumViewController>();
        picker->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
        picker->finishCapture = [picked](const UIImagePtr& image) {
            if (picked)
                picked(image);
        };
        picker->onError = [](const std::shared_ptr<JVAvatarPickingController>& controller, const NSError& error) {
            auto after = [error] {
                if (error.domain() == JVAvatarAlbumErrorDomain && error.code() == 20)
                    showRefused();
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
