#pragma once
// The checksums every Bluetooth LE family shares: the CRC-8 table and the
// session-key mix built on it, the CRC-16 that guards frames and upgrade
// packets (CRC-16/MODBUS) and the CRC-32 of upgrade images.
//
//   std::uint16_t crc = OTACalcCRC(frame.data(), int(frame.size()));
//
// Thread-safety: all pure; the table is filled once behind a guard, so any
// thread may call init_crc8 and read it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

extern "C" {
extern std::uint8_t jv_crc8_table[256];
// Fills jv_crc8_table (CRC-8, polynomial 0x07); returns its argument.
void* init_crc8(void* unused);
// Mixes `data` into the 16-byte `buf` through the table. Inputs shorter than
// 9 bytes extend only with the sums that lie inside the input.
void made_session_key(const std::uint8_t* data, std::uint8_t len, std::uint8_t* buf);
// CRC-16/MODBUS; 0xFFFF for a count of 0 or less.
std::uint16_t OTACalcCRC(const std::uint8_t* data, int len);
}

// The standard CRC-32 (as zlib computes it).
std::uint32_t jvBLECrc32(const std::uint8_t* data, std::size_t size);

class JVCRC32 {
public:
    // CRC-32 of the bytes the hex text stands for, as 8 upper-case digits;
    // "00000000" for no bytes or text that is not hex.
    static std::string crc32(std::string_view hex);
};
