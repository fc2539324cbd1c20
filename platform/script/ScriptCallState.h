#pragma once
// The shared settlement of one native call: its script function ids and
// whether one of them already ran. Private to the runtime.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class ScriptBridge;

struct ScriptCallState {
    std::weak_ptr<ScriptBridge> bridge;
    std::vector<std::int64_t> ids;
    std::atomic<bool> settled { false };
    ~ScriptCallState();
};
