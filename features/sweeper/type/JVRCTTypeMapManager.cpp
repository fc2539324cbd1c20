/*
 * Exposes map editing to scripts by turning each call's positional arguments into a lookup by map
 * id and a call on the view or the registry. The three area edits differ only in the member
 * function they pass to one shared helper, which answers through separate success and failure
 * callbacks. The other calls have no failure callback: a missing view is logged or answered with a
 * default.
 */
#include "features/sweeper/type/JVRCTTypeMapManager.h"

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "foundation/log/JVLogger.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/script/ScriptBridge.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTTypeMapManager)

namespace {

constexpr const char* kLogModule = "JVRCTTypeMapManager";

using AreaOperation = bool (JVRCTSweeperContentViewProtocol::*)(const Value&);

// The three area calls: parse, find the view, hand over, answer once;
// refusals are the kit's own errors, as the map views' other callers get.
void areaCall(const ScriptCall& call, AreaOperation operation)
{
    // Arguments are the map id, the JSON text, then success and failure. Either callback may be
    // missing, hence the tests before each use.
    auto success = call.callback(2), failure = call.callback(3);
    Value json = JVRCTObjectFromJSONString(call[1]);
    if (json.isNil()) {
        JVLOG(3, kLogModule, "json not be nil.");
        if (failure)
            failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "json not be nil"));
        return;
    }
    auto view = JVRCTSweeperMapStateManager::contentViewWithMapId(call[0].stringValue());
    // A view that does not take area operations is refused just like a missing one, before the
    // member call below.
    if (!view || !view->answersAreaOperations()) {
        JVLOG(1, kLogModule, "native view not be nil.");
        if (failure)
            failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "native view is nil"));
        return;
    }
    ((*view).*operation)(json);
    if (success)
        success(Value::Array {});
}

} // namespace

// The names listed here and those passed to implement below are the same six; keep them in step
// when adding or renaming a method.
JVRCTTypeMapManager::JVRCTTypeMapManager()
    : JVRCTBridgeModule({ "addArea", "updateAreaInfo", "removeAreaList", "getMapPointsInfo", "setMapStateAndEdit",
          "refreshStateViewWithMapId" })
{
    implement("addArea", [](const ScriptCall& call) { areaCall(call, &JVRCTSweeperContentViewProtocol::addAreaWithJSON); });
    implement("updateAreaInfo",
        [](const ScriptCall& call) { areaCall(call, &JVRCTSweeperContentViewProtocol::updateAreaInfoWithJSON); });
    implement("removeAreaList",
        [](const ScriptCall& call) { areaCall(call, &JVRCTSweeperContentViewProtocol::removeAreaListWithJSON); });
    implement("getMapPointsInfo", [](const ScriptCall& call) {
        if (auto done = call.callback(1))
            done({ mapPointsInfo(call[0].stringValue()) });
    });
    implement("setMapStateAndEdit", [](const ScriptCall& call) {
        // The state becomes unsigned, so negatives are raised to 0 first; -1 would otherwise wrap
        // to the largest 64-bit value.
        std::int64_t state = call[1].intValue();
        if (!JVRCTSweeperMapStateManager::setMapState_edit_mapId(std::uint64_t(std::max<std::int64_t>(0, state)),
                call[2].boolValue(), call[0].stringValue()))
            JVLOG(1, kLogModule, "native view not be nil.");
        // The callback runs whether or not a view was found, so a script cannot tell the two cases
        // apart from this answer.
        if (auto done = call.callback(3))
            done(Value::Array {});
    });
    implement("refreshStateViewWithMapId", [](const ScriptCall& call) {
        if (!JVRCTSweeperMapStateManager::refreshStateViewWithMapId(call[0].stringValue()))
            JVLOG(1, kLogModule, "native view not be nil.");
    });
}

Value JVRCTTypeMapManager::mapPointsInfo(const std::string& mapId)
{
    auto view = JVRCTSweeperMapStateManager::contentViewWithMapId(mapId);
    if (view) {
        Value info = view->getMapPointsInfo();
        if (info.isDictionary())
            return info;
    }
    // Callers get a dictionary in either case: type 0 without a view, or the view's own state when
    // its answer was not a dictionary, both with empty data.
    return Value::dict({ { "type", view ? std::int64_t(view->mapState()) : std::int64_t(0) }, { "data", Value::array({}) } });
}
