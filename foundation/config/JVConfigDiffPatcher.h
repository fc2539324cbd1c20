#pragma once
// JVConfigDiffPatcher: turns held data and a patch into the new record and
// data. A full patch's data replaces everything; an incremental one sets
// "i", then "c" (so "c" wins for a key in both), then removes "d".
//
//   Value next;
//   auto record = JVConfigDiffPatcher::applyPatch(patch, current, next);
//
// Thread-safety: stateless.

#include <optional>

#include "foundation/config/JVConfigPatch.h"

class JVConfigDiffPatcher {
public:
    // The new record (nullopt when the patch lacks group or name); `patchedData`
    // receives the new data (nil for a full patch without data).
    static std::optional<JVConfigMetaData> applyPatch(const JVConfigPatch& patch, const Value& currentData,
        Value& patchedData);
};
