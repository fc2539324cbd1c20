#include "features/panel/web/plugins/JVHybridUserPlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridUserPlugin);

void JVHybridUserPlugin::confirmAndCancelAccount(std::function<void(CancelOutcome, std::optional<NSError>)> done)
{
    // Deleting an account cannot be undone: the page alone may not.
    JVAlertView::alertWithTitle_message_cancelTitle_otherTitles_clickAction(
        jv_localized("second_confirm_terminate_account"), jv_localized("terminate_account_introductions"),
        jv_localized("cancel"), { jv_localized("jv_alert_confirm") }, [done](const JVAlertView::Ptr&, long index) {
            if (index != 1) {
                done(CancelOutcome::Declined, std::nullopt);
                return;
            }
            JarvoSmartUser::sharedInstance()->cancelAccount(
                [done] {
                    done(CancelOutcome::Cancelled, std::nullopt);
                    JVHybridContainerVC::environment().openRoute("jv_signout", JVRouteOrigin::App);
                },
                [done](const NSError& error) {
                    done(CancelOutcome::Failed, error);
                    JXProgressUtils::showError(error);
                });
        });
}

JVHybridUserPlugin::JVHybridUserPlugin()
{
    async("logout", [](const Value&, JVHybridCompletion done) {
        confirmAndCancelAccount([done](CancelOutcome outcome, std::optional<NSError> error) {
            if (outcome == CancelOutcome::Declined)
                done(JVP_RetError(JVHybridErrorCancelled, "user_canceled"), true);
            else if (outcome == CancelOutcome::Cancelled)
                done(JVP_RetVoid(), true);
            else
                done(JVP_RetError(JVHybridErrorFailed, error ? error->message() : std::string()), true);
        });
    });
}
