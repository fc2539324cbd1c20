#pragma once
// JVRequestIdScope: the cloud calls started on this thread while it lives
// carry its request id instead of a new one each.
//
// A write whose answer was lost is sent again as the same request: a cloud
// that keeps the ids of such writes (docs/protocols.md 3.10) answers the
// second send with the first one's outcome instead of carrying it out twice.
//
//   std::string id = JVRequestIdScope::newRequestId();   // kept with the save
//   { JVRequestIdScope same(id); JarvoSmartScene::addNewSceneWithSceneModel(...); }
//   // after a time-out, the same again under `id`
//
// Only the calls started inside the scope take the id (a call started on
// the main thread builds its request at once); an empty id changes nothing.
//
// Thread-safety: a scope belongs to the thread that made it.

#include <string>

class JVRequestIdScope {
public:
    explicit JVRequestIdScope(std::string requestId);
    ~JVRequestIdScope();
    JVRequestIdScope(const JVRequestIdScope&) = delete;
    JVRequestIdScope& operator=(const JVRequestIdScope&) = delete;

    // The id of the innermost scope of this thread; empty outside any.
    static std::string current();
    // A new id in the form every request carries.
    static std::string newRequestId();

private:
    std::string m_requestId;
    const JVRequestIdScope* m_outer { nullptr };
};
