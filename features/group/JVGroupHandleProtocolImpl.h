#pragma once
// JVGroupHandleProtocolImpl: opens a group's editor modally, in a
// navigation controller of its own, over the top-most screen; the flag
// asking for a push is not read. Each kind has its editor: standard
// (Wi-Fi), Zigbee gateway, SIG mesh and proprietary mesh cloud groups, and
// a mesh's local group addresses (no cloud group).
//
//   JVModule::serviceOfProtocol<JVGroupHandleProtocol>()->presentGroupWithQueryData(
//       Value::dict({ { "groupId", "1001" }, { "productId", "lamp.p" }, { "groupName", "Lights" } }), false);
//
// Thread-safety: main thread.

#include "features/panel/JVGroupHandleProtocol.h"
#include "platform/foundation/NSObject.h"

class JVGroupHandleProtocolImpl : public NSObject, public JVGroupHandleProtocol {
    JV_CLASS(JVGroupHandleProtocolImpl, NSObject)
public:
    void presentGroupWithQueryData(const Value& query, bool isNav) override;
    void presentMeshGroupWithQueryData(const Value& query, bool isNav) override;
    void presentZigbeeGroupWithQueryData(const Value& query, bool isNav) override;
    void presentSIGMeshGroupWithQueryData(const Value& query, bool isNav) override;
    void presentMeshLocalGroupWithQueryData(const Value& query, bool isNav) override;
};
