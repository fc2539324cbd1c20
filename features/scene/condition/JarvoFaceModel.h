#pragma once
// JarvoFaceModel: one entry of the face picker: a known person, a person
// group (both from the cloud's "jarvo.m.ai.face.person.group.get") or the
// fixed stranger entry, and whether it is ticked.
//
//   auto face = JarvoFaceModel::fromJSON(entry);
//
// Thread-safety: a plain value.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

struct JarvoFaceModel {
    enum Type { Person = 0, Group = 1, Stranger = 2 };
    std::string faceId;
    std::string name;
    std::string iconUrl;
    std::int32_t type { Group };
    bool selected { false };

    // One entry of "jarvo.m.ai.face.person.group.get".
    static JarvoFaceModel fromJSON(const Value& json);
    static JarvoFaceModel stranger();
};
