#pragma once
// JVMeshGroupCloud: a mesh group's calls to the cloud: a free group
// address of the mesh, the group's creation (cached with its local id in
// the cache's decimal form), its members, one member more or less, and
// the group's deletion. The nodes themselves are told by the group object
// (JarvoSmartBleMeshGroup) or the mesh managers, not here.
//
//   auto cloud = std::make_shared<JVMeshGroupCloud>();
//   cloud->allocateAddress(meshId, true, [](std::int64_t a) { ... }, onError);
//
// Every call ends in exactly one of its blocks, on the main queue, never
// inside the call; a reply that is not what the call expects is the
// network error.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JarvoSmartRequest;

class JVMeshGroupCloud : public std::enable_shared_from_this<JVMeshGroupCloud> {
public:
    using Done = std::function<void()>;
    using IdDone = std::function<void(std::int64_t)>;
    using MembersDone = std::function<void(const std::vector<std::string>& devIds)>;
    using Failure = std::function<void(const NSError&)>;

    JVMeshGroupCloud();

    // The lowest free address of the mesh ("8001" read as hex).
    void allocateAddress(const std::string& meshId, bool sigMesh, IdDone done, Failure failure);
    // Creates the group at `localIdHex` ("%lx") and adds its record to the
    // home in the cache; answers the new group id.
    void createGroup(const std::string& name, const std::string& meshId, const std::string& localIdHex,
        const std::string& pcc, bool sigMesh, std::int64_t homeId, IdDone done, Failure failure);
    void members(std::int64_t groupId, MembersDone done, Failure failure);
    // One member more or less, in the cloud and the cache's relation.
    void addMember(std::int64_t groupId, const std::string& devId, Done done, Failure failure);
    void removeMember(std::int64_t groupId, const std::string& devId, Done done, Failure failure);
    // Deletes the group in the cloud and the cache.
    void dismiss(std::int64_t groupId, Done done, Failure failure);

private:
    void call(const std::string& api, const Value& params, const std::string& version,
        std::function<void(const Value&)> done, Failure failure);
    void memberChange(const std::string& api, std::int64_t groupId, const std::string& devId, bool add, Done done,
        Failure failure);

    std::shared_ptr<JarvoSmartRequest> m_request;
};
