#pragma once
// JVMeshOTAPacket: the plain firmware upload's frames on the proxy node's
// OTA characteristic. A data packet is 20 bytes: the packet index (u16,
// little-endian), 16 image bytes (a short last chunk filled with 0xFF) and
// the CRC-16/MODBUS of the 18 bytes before it (little-endian). The control
// frames read the version, start and end the upload. docs/protocols.md 50.1.
//
//   Bytes p = JVMeshOTAPacket::data(chunk, index);
//
// Thread-safety: pure.

#include <cstdint>

#include "platform/foundation/Bytes.h"

namespace JVMeshOTAPacket {
inline constexpr std::size_t kChunk = 16;
// Only the low 16 bits of an index go out, so a longer image would repeat
// indexes the node cannot tell apart.
inline constexpr std::size_t kMaxPackets = 65536;

// A chunk of at most 16 bytes; an empty chunk gives the 4-byte packet of
// the index alone.
Bytes data(const Bytes& chunk, std::int64_t index);
Bytes readVersion();
Bytes start();
// 0x02 0xFF, the last index and its complement, both little-endian.
Bytes end(std::int64_t lastIndex);
}
