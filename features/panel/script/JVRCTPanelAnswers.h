#pragma once
// Turns a script call's callback slot into a device-kit completion, so a
// kit answer settles the script's promise exactly as the kit reports it.
// Shared by the manager's method groups; runs wherever the kit answers.
#include "features/panel/script/JVRCTPanelManager.h"

// Success that answers the script with no value.
inline JVRCTPanelDeviceKit::Success answerEmpty(const ScriptCall& call, std::size_t index)
{
    return [cb = call.callback(index)](const Value&) { cb(); };
}

// Failure that answers the script with the kit's error.
inline JVRCTPanelDeviceKit::Failure answerError(const ScriptCall& call, std::size_t index)
{
    return [cb = call.callback(index)](const NSError& e) { cb(e); };
}
