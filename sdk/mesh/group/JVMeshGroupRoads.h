#pragma once
// JVMeshGroupRoads: which way the messages of a mesh group go, as pure
// functions of its members' records, so the decisions are tested as tables.
//
// Membership (MQTT protocol 202): every online SIG mesh node (kind 12)
// whose parent gateway is online goes to its own parent; one message per
// gateway names that gateway's nodes only. Publishing: the local mesh when
// any online member is reachable over Bluetooth mesh, plus one road per SIG
// mesh gateway (kind 11) hosting an online member. A proprietary mesh's
// nodes hang under no gateway device: its group goes over the link only
// when the link reaches every member, else once through the mesh's gateway.
//
//   auto plan = JVMeshGroupRoads::membership(members);
//   for (auto& [gateway, nodes] : plan) send202(gateway, nodes);
//
// Thread-safety: pure.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct JVMeshGroupMember {
    std::string devId;
    std::string nodeId;
    std::string parentId;
    std::uint64_t deviceType { 0 };
    bool online { false };
    bool meshBleOnline { false };
    // The parent's record, when the cache has one.
    bool parentKnown { false };
    bool parentOnline { false };
    std::uint64_t parentType { 0 };
};

struct JVMeshGroupPublishPlan {
    bool local { false };
    // One group command through the proprietary mesh's gateway.
    bool meshGateway { false };
    // Gateway id and the node id the gateway's message names, in the order
    // the gateways first appear among the members.
    std::vector<std::pair<std::string, std::string>> gateways;
    bool empty() const { return !local && !meshGateway && gateways.empty(); }
};

namespace JVMeshGroupRoads {
inline constexpr std::uint64_t kSigMeshNode = 12;
inline constexpr std::uint64_t kSigMeshGateway = 11;
inline constexpr std::int64_t kFirstLocalAddress = 0x8001;
inline constexpr std::int64_t kLocalAddresses = 8;

// "%04x" of the record's decimal local id ("32769" gives "8001"); nothing
// for text that is not a whole number in 1..0xFFFF.
std::optional<std::string> addressText(const std::string& decimalLocalId);
// The record's decimal form ("%04d") of an address given as hex text.
std::optional<std::string> recordLocalId(const std::string& hexLocalId);

std::vector<std::pair<std::string, std::vector<std::string>>> membership(const std::vector<JVMeshGroupMember>& members);
JVMeshGroupPublishPlan publish(const std::vector<JVMeshGroupMember>& members, bool proprietary = false);
}
