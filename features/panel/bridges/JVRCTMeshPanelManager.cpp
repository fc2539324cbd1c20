/*
 * Turns one script call into a page opened by the group-handling service; service and panel
 * context are looked up anew on each call, as either can be absent.
 */
#include "features/panel/bridges/JVRCTMeshPanelManager.h"

#include "features/panel/bridges/JVGroupHandleProtocol.h"
#include "modulekit/JVModule.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTMeshPanelManager)

JVRCTMeshPanelManager::JVRCTMeshPanelManager()
    : JVRCTBridgeModule({ "jumpToMeshLocalGroup" })
{
    implement("jumpToMeshLocalGroup", [this](const ScriptCall& call) {
        auto service = JVModule::serviceOfProtocol<JVGroupHandleProtocol>();
        auto context = panelContext();
        if (!service || !context) {
            if (auto failure = call.callback(2))
                failure(error("not available"));
            return;
        }
        // Params that are no dictionary count as empty. "devId" is set last, so the panel's device
        // replaces one passed in.
        Value query = call[0].isDictionary() ? call[0] : Value::dict();
        query.set("devId", context->devId());
        service->presentMeshLocalGroupWithQueryData(query, true);
        if (auto success = call.callback(1))
            success(Value::Array {});
    });
}
