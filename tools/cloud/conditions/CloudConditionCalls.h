#pragma once
// CloudConditionCalls: the local cloud's calls behind the condition
// pickers (docs/protocols.md, section 45): the condition catalogue
// ("jarvo.m.linkage.condition.all", the weather's alone in
// "jarvo.m.linkage.condition.env"), the weather cities
// ("jarvo.p.weather.city.info.list", ".position", ".id"), the phone's
// geofence crossings ("jarvo.m.linkage.pass.fence.report"), a home's
// known faces ("jarvo.m.ai.face.person.group.get") and its door locks
// ("jarvo.m.linkage.cond.dev.list" with "type" 11: devices whose schema
// has "unlock_" points) and cameras ("jarvo.m.linkage.face.dev.list":
// a "face_recognition" point). Every call needs a
// session; home calls answer only the home's members.
//
//   CloudConditionCalls::registerInto(cloud, engine);   // with the scene calls
//
// Thread-safety: as the gateway's handlers; the engine and store lock
// themselves.

#include <memory>

class LocalCloud;
class CloudSceneEngine;

class CloudConditionCalls {
public:
    static constexpr const char* kFacePersonKind = "face-person";

    static void registerInto(LocalCloud& cloud, const std::weak_ptr<CloudSceneEngine>& engine);
};
