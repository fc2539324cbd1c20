#include "features/panel/web/plugins/JVHybridUserPlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridUserPlugin);

JVHybridUserPlugin::JVHybridUserPlugin()
{
    async("logout", [](const Value&, JVHybridCompletion done) {
        // Deleting an account cannot be undone: the page alone may not.
        JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(
            jv_localized("second_confirm_terminate_account"), jv_localized("terminate_account_introductions"),
            jv_localized("cancel"), { jv_localized("jv_alert_confirm") }, [done](const JVAlertView::Ptr&, long index) {
                if (index != 1) {
                    done(JVP_RetError(JVHybridErrorCancelled, "user_canceled"), true);
                    return;
                }
                JarvoSmartUser::sharedInstance()->cancelAccount(
                    [done] {
                        done(JVP_RetVoid(), true);
                        JVHybridContainerVC::environment().openRoute("jv_signout", JVRouteOrigin::App);
                    },
                    [done](const NSError& error) {
                        done(JVP_RetError(JVHybridErrorFailed, error.message()), true);
                        JXProgressUtils::showError(error);
                    });
            });
    });
}
