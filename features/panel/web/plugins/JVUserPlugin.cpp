/*
 * Runs the shared account cancellation flow for older pages and turns its outcome into one text
 * envelope.
 */
#include "features/panel/web/plugins/JVUserPlugin.h"

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/plugins/JVHybridUserPlugin.h"

JV_HYBRID_REGISTER_OLD_PLUGIN(JVUserPlugin, "user");

JVUserPlugin::JVUserPlugin()
{
    async("logoff", [](const Value&, JVHybridCompletion done) {
        using Outcome = JVHybridUserPlugin::CancelOutcome;
        // The completion is copied into the inner block because the outcome arrives through that
        // second callback. Any outcome other than Cancelled or Declined counts as a failure, whose
        // error may be absent.
        JVHybridUserPlugin::confirmAndCancelAccount([done](Outcome outcome, std::optional<NSError> error) {
            JVHybridError answer = outcome == Outcome::Cancelled ? JVHybridError::hybridStatusSuccessWithData(Value::dict())
                : outcome == Outcome::Declined                    ? JVHybridError::hybridErrorUserCanceled()
                                                                  : JVHybridError::hybridErrorMessage(error ? error->message() : "");
            done(Value(answer.responseStr()), true);
        });
    });
}
