#pragma once
// JVGroupHandleProtocol: the group editors, one per kind of group, that the
// group module serves. Each takes the query {"groupId", "productId",
// "groupName"} and whether to push on the current navigation stack (true)
// or present (false). The panel service's gotoAddGroupViewController picks
// the editor for a group's kind.
//
//   if (auto groups = JVModule::serviceOfProtocol<JVGroupHandleProtocol>())
//       groups->presentGroupWithQueryData(query, false);
//
// Thread-safety: main queue only.

#include "platform/foundation/Value.h"

class JVGroupHandleProtocol {
public:
    static constexpr const char* kProtocolName = "JVGroupHandleProtocol";
    virtual ~JVGroupHandleProtocol() = default;

    virtual void presentGroupWithQueryData(const Value& query, bool isNav) = 0;
    virtual void presentMeshGroupWithQueryData(const Value& query, bool isNav) = 0;
    virtual void presentZigbeeGroupWithQueryData(const Value& query, bool isNav) = 0;
    virtual void presentSIGMeshGroupWithQueryData(const Value& query, bool isNav) = 0;
};
