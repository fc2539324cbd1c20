/*
 * Passes a page's phone number on to JVPhoneService. Only the type is checked here, so an empty
 * text still reaches the service, whose actions then do nothing with it.
 */
#include "features/panel/web/plugins/JVPhonePlugin.h"

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/plugins/JVPhoneService.h"

JV_HYBRID_REGISTER_OLD_PLUGIN(JVPhonePlugin, "phone");

JVPhonePlugin::JVPhonePlugin()
{
    sync("handlePhoneNumber", [](const Value& argument) {
        if (!argument["phoneNumber"].isString())
            return Value(JVHybridError::hybridErrorInvalidParam("phoneNumber").responseStr());
        JVPhoneService::sharedInstance()->handlePhoneNumber(argument["phoneNumber"].stringValue());
        return Value(std::string());
    });
}
