#include "features/panel/web/plugins/JVHybridUserPlugin.h"

#include <utility>

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JXProgressUtils.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridUserPlugin);

void JVHybridUserPlugin::confirmAndCancelAccount(std::function<void(CancelOutcome, std::optional<NSError>)> done)
{
    // Deleting an account cannot be undone: the page alone may not. The
    // sheet answers once, whichever way it is left.
    auto answered = std::make_shared<bool>(false);
    auto once = [answered, done](CancelOutcome outcome, std::optional<NSError> error) {
        if (std::exchange(*answered, true))
            return;
        done(outcome, std::move(error));
    };
    auto sheet = JVAlertView::initSimpleAlertWithTitle(jv_localized("second_confirm_terminate_account"),
        jv_localized("terminate_account_introductions"), JVAlertViewStyle::ActionSheet);
    auto cancel = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel"),
        UIColor::colorWithHex(0x22242C), nullptr, [once] { once(CancelOutcome::Declined, std::nullopt); });
    cancel->setIsCancel(true);
    auto confirm = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("jv_alert_confirm"),
        UIColor::colorWithHex(0x495054), UIFont::systemFontOfSize(16), [once] {
            JarvoSmartUser::sharedInstance()->cancelAccount(
                [once] {
                    once(CancelOutcome::Cancelled, std::nullopt);
                    JVHybridContainerVC::environment().openRoute("jv_signout", JVRouteOrigin::App);
                },
                [once](const NSError& error) {
                    once(CancelOutcome::Failed, error);
                    JXProgressUtils::showError(error);
                });
        });
    confirm->setAccessibilityIdentifier("dialog_confirm");
    sheet->addAlertActions({ cancel, confirm });
    sheet->setScreenTapHandler([once](const JVAlertView::Ptr&) { once(CancelOutcome::Declined, std::nullopt); });
    sheet->show();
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
