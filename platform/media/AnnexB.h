#pragma once
// Annex B byte streams: NAL units framed by 00 00 01 or 00 00 00 01 start
// codes. Splitting is pure and bounds-checked; it reads outside input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace annexb {

enum NalType : uint8_t {
    NalSlice = 1,
    NalIdrSlice = 5,
    NalSEI = 6,
    NalSPS = 7,
    NalPPS = 8,
    NalAUD = 9,
};

struct NalUnit {
    std::span<const uint8_t> bytes; // header byte first, start code excluded
    uint8_t type() const { return bytes.empty() ? 0 : (bytes[0] & 0x1f); }
};

// The NAL units of `data`, in order. Bytes before the first start code are
// skipped; empty units are left out.
std::vector<NalUnit> split(std::span<const uint8_t> data);

// True when the access unit holds an IDR slice.
bool containsIdr(std::span<const uint8_t> data);

}
