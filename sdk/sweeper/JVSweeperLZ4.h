#pragma once
// LZ4 block compression of byte buffers, the two layouts robot map files use:
//   raw block:   one LZ4 block, no frame, header, checksum or end mark; the
//                reader must know (a bound of) the decompressed size;
//   sized block: a 4-byte little-endian uncompressed length, then one raw
//                block of those bytes.
//
//   auto sized = jv_compressLZ4(data);                  // level 0 only
//   auto back  = jv_decompressLZ4(*sized);              // == data
//   auto cells = jv_decompressLZ4WithLength(raw, 4096); // may be shorter than 4096
//
// Every failure is nullopt. The output capacity a caller or a header names
// is capped before anything is allocated: at most kMaxOutput bytes and at
// most kMaxRatio times the input (no LZ4 block expands further), so a short
// hostile input cannot make a large allocation. A capacity smaller than the
// real output fails rather than truncating.
//
// Thread-safety: pure functions; any thread.

#include <cstdint>
#include <optional>

#include "platform/foundation/Bytes.h"

inline constexpr std::uint64_t kJVSweeperLZ4MaxOutput = 64ull << 20;
inline constexpr std::uint64_t kJVSweeperLZ4MaxRatio = 255;

// The capacity actually used for `requested` bytes out of `inputSize` bytes in.
std::uint64_t jv_lz4Capacity(std::uint64_t requested, std::uint64_t inputSize);

std::optional<Bytes> jv_compressLZ4(const Bytes& data);
std::optional<Bytes> jv_compressLZ4WithLevel(const Bytes& data, std::uint64_t level);
std::optional<Bytes> jv_decompressLZ4WithLength(const Bytes& block, std::uint64_t length);
std::optional<Bytes> jv_decompressLZ4(const Bytes& sized);
// A raw block of `data` (no header), the layout the robot's map files carry.
std::optional<Bytes> jv_compressLZ4Block(const Bytes& data);
