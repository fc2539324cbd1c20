#pragma once
// JVGroupHandleProtocol: the group editors, one per kind of group, that the
// group module serves. Each takes the query the editor reads ({"groupId",
// "productId", "groupName"}, with "devId" and "pcc" around a device; the
// local mesh editor {"localId", "vendorIds", "devId"}) and whether the
// caller would push (true) or present (false); every editor is presented
// in a navigation controller of its own either way. The panel service's
// gotoAddGroupViewController picks the editor for a group's kind, the mesh
// panel's bridge the local mesh one. An implementation serves the editors
// it has; the others do nothing.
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

    virtual void presentGroupWithQueryData(const Value& /*query*/, bool /*isNav*/) { }
    virtual void presentMeshGroupWithQueryData(const Value& /*query*/, bool /*isNav*/) { }
    virtual void presentZigbeeGroupWithQueryData(const Value& /*query*/, bool /*isNav*/) { }
    virtual void presentSIGMeshGroupWithQueryData(const Value& /*query*/, bool /*isNav*/) { }
    virtual void presentMeshLocalGroupWithQueryData(const Value& /*query*/, bool /*isNav*/) { }
};
