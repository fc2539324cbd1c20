#pragma once
// JVBLEMeshNodeId: the text forms of a proprietary mesh node's number, kept
// in one place so that registration, the address pool and every look-up
// agree. The cloud and the gateway name node n by two lower-case hex digits
// ("0a"); the device record holds it in decimal, at least two digits ("10"),
// as the record's decoder turns the cloud's form; on the link and in the
// mesh object's calls a node is its 16-bit address n × 256 in decimal text
// ("2560"), a group its group address.
//
//   unsigned n = JVBLEMeshNodeId::fromRecord(device->nodeId());   // 10
//   std::string cid = JVBLEMeshNodeId::cloudText(n);               // "0a"
//
// Thread-safety: pure functions.

#include <cstdint>
#include <string>

namespace JVBLEMeshNodeId {

// Node number of a device record's nodeId; 0 when it holds none.
unsigned fromRecord(const std::string& nodeId);
// The record's form: "%02u".
std::string recordText(unsigned node);
// The cloud's and gateway's form: "%02x".
std::string cloudText(unsigned node);
// Node number of the cloud's form; 0 when it holds none.
unsigned fromCloud(const std::string& cid);
inline std::uint32_t address(unsigned node) { return (node & 0xFFu) << 8; }
// Decimal text of the node's address ("1280" for node 5).
std::string addressText(unsigned node);
// Decimal text as the mesh object's calls take it; 0 when it does not
// start with a number.
std::uint32_t addressOfText(const std::string& text);

} // namespace JVBLEMeshNodeId
