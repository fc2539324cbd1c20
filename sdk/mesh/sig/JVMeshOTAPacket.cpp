/*
 * Builds the upload's frames as pure functions, splitting each multi-byte value by shifts so that
 * the byte order does not depend on the host.
 */
#include "sdk/mesh/sig/JVMeshOTAPacket.h"

#include "sdk/ble/codec/JVBLECrc.h"

namespace JVMeshOTAPacket {

Bytes data(const Bytes& chunk, std::int64_t index)
{
    Bytes out { std::uint8_t(index & 0xFF), std::uint8_t((index >> 8) & 0xFF) };
    if (!chunk.empty()) {
        out.insert(out.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(std::min(chunk.size(), kChunk)));
        // The filling goes in before the CRC, which therefore covers it: a 5-byte chunk gets 11
        // bytes of 0xFF.
        out.resize(2 + kChunk, 0xFF);
    }
    std::uint16_t crc = OTACalcCRC(out.data(), int(out.size()));
    out.push_back(std::uint8_t(crc & 0xFF));
    out.push_back(std::uint8_t(crc >> 8));
    return out;
}

Bytes readVersion() { return { 0x00, 0xFF }; }

Bytes start() { return { 0x01, 0xFF }; }

Bytes end(std::int64_t lastIndex)
{
    // A last index of 0x0123 goes out as 02 FF 23 01 DC FE.
    std::uint16_t index = std::uint16_t(lastIndex & 0xFFFF);
    std::uint16_t complement = std::uint16_t(~index);
    return { 0x02, 0xFF, std::uint8_t(index & 0xFF), std::uint8_t(index >> 8), std::uint8_t(complement & 0xFF),
        std::uint8_t(complement >> 8) };
}

} // namespace JVMeshOTAPacket
