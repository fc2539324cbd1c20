#include "features/sweeper/vision/JVRCTVisionManager.h"

#include <algorithm>

#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "platform/script/ScriptBridge.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTVisionManager)

JVRCTVisionManager::JVRCTVisionManager()
    : JVRCTBridgeModule({ "setVisionMapState", "refreshStateView", "addVisionMapRectWithType", "getVisionMapPoints" })
{
    implement("setVisionMapState", [](const ScriptCall& call) {
        JVRCTSweeperMapStateManager::setSweeperMapState(std::uint64_t(std::max<std::int64_t>(0, call[0].intValue())));
        if (auto done = call.callback(1))
            done(Value::Array {});
    });
    implement("refreshStateView", [](const ScriptCall&) { JVRCTSweeperMapStateManager::refreshSweeperStateView(); });
    implement("addVisionMapRectWithType", [](const ScriptCall& call) {
        JVRCTSweeperMapStateManager::setSweeperMapRectType(std::uint64_t(std::max<std::int64_t>(0, call[0].intValue())));
    });
    implement("getVisionMapPoints", [](const ScriptCall& call) {
        auto view = JVRCTSweeperMapStateManager::getContentView();
        if (auto done = call.callback(0))
            done({ view ? view->userInfo() : Value::dict({ { "type", 0 }, { "data", Value::array({}) } }) });
    });
}
