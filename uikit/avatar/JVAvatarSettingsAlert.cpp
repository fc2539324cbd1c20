#include "uikit/avatar/JVAvatarSettingsAlert.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

void JVAvatarSettingsAlert::show(const char* titleKey)
{
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_localized(titleKey), "", JVAlertViewStyle::Alert);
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
