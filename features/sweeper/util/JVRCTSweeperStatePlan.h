#pragma once
// JVRCTSweeperUpdatePlan: which shape kinds a map-state update touches, in
// order. Every kind but the state's own is reloaded (redrawn only when it
// has something to draw, then untouchable); the state's own kind comes last
// and is rebuilt for editing, or only reloaded on a typed map that the panel
// is not editing. States past 4 touch nothing.
//
//   for (auto step : JVRCTSweeperUpdatePlan(state, typed, editing)) ...
//
// Thread-safety: a pure function.

#include <cstdint>
#include <vector>

struct JVRCTSweeperKindStep {
    std::uint64_t type; // 1 pin, 2 cleaning zones, 3 no-go zones, 4 walls
    bool ownKind;
    bool rebuilt;
    bool operator==(const JVRCTSweeperKindStep&) const = default;
};

std::vector<JVRCTSweeperKindStep> JVRCTSweeperUpdatePlan(std::uint64_t state, bool typeMap, bool editing);
