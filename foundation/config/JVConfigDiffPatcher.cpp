#include "foundation/config/JVConfigDiffPatcher.h"

std::optional<JVConfigMetaData> JVConfigDiffPatcher::applyPatch(const JVConfigPatch& patch, const Value& currentData,
    Value& patchedData)
{
    auto record = JVConfigMetaData::createMetaDataWithGroup(patch.group, patch.name, patch.version, patch.dataId,
        patch.appVersion);
    const Value& changes = patch.patchData();
    if (patch.isFull) {
        patchedData = changes.isDictionary() ? changes : Value();
        return record;
    }
    Value next = currentData.isDictionary() ? currentData : Value::dict();
    for (const char* member : { "i", "c" }) {
        if (const auto* set = changes[member].asDictionary())
            for (const auto& [key, value] : *set)
                next.set(key, value.isNil() ? Value::null() : value);
    }
    if (const auto* del = changes["d"].asDictionary())
        for (const auto& entry : *del)
            next.remove(entry.first);
    patchedData = std::move(next);
    return record;
}
