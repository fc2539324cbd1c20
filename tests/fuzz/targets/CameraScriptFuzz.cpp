// The camera module of script panels takes whatever a panel's script
// passes: the input is one call, {"method": name, "args": [...]}, its
// callbacks written as {"__jvCallback": n}. Every method coerces what it
// gets without failing, and a call settles at most once.

#include "features/camera/script/bridge/JVRCTCameraManager.h"
#include "platform/script/ScriptCallState.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int cameraScriptArguments(const std::uint8_t* data, std::size_t size)
{
    auto call = Value::fromJSON(std::string(reinterpret_cast<const char*>(data), size));
    if (!call || !call->isDictionary() || !(*call)["method"].isString())
        return 0;
    auto module = std::make_shared<JVRCTCameraManager>();
    auto names = module->methodNames();
    std::string method = (*call)["method"].stringValue();
    if (std::find(names.begin(), names.end(), method) == names.end())
        return 0;
    Value args = (*call)["args"].isArray() ? (*call)["args"] : Value::array();
    auto state = std::make_shared<ScriptCallState>();
    JV_FUZZ_CHECK(module->invoke(method, ScriptCall(args, state)));
    ScriptCall again(args, state);
    // Whatever answered, nothing answers a second time.
    if (state->settled.load())
        JV_FUZZ_CHECK(!again.callback(0)(Value::Array {}) && !again.callback(1)(Value::Array {}));
    return 0;
}

} // namespace jvfuzz
