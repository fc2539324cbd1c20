/*
 * Registers the token plugin and answers its call before the handler returns, with a fixed success
 * envelope that ignores the arguments.
 */
#include "features/panel/web/plugins/JVTokenPlugin.h"

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"

JV_HYBRID_REGISTER_OLD_PLUGIN(JVTokenPlugin, "token");

JVTokenPlugin::JVTokenPlugin()
{
    async("getToken", [](const Value&, JVHybridCompletion done) {
        done(Value(JVHybridError::hybridStatusSuccessWithData(Value::dict({ { "token", "" } })).responseStr()), true);
    });
}
