#pragma once
// JPEG bytes as a camera writes them: with an Exif block that says how the
// stored picture must turn to stand upright.

#include <cstdint>

#include "platform/foundation/Bytes.h"

namespace uikit_test {

// JPEG bytes with an Exif block that holds `orientation` (0: no Exif block).
inline Bytes withExifOrientation(Bytes jpeg, int orientation, bool bigEndian = true)
{
    if (orientation == 0)
        return jpeg;
    auto u16 = [&](int v) {
        return bigEndian ? Bytes { std::uint8_t(v >> 8), std::uint8_t(v) } : Bytes { std::uint8_t(v), std::uint8_t(v >> 8) };
    };
    Bytes tiff = bigEndian ? Bytes { 'M', 'M', 0, 42, 0, 0, 0, 8 } : Bytes { 'I', 'I', 42, 0, 8, 0, 0, 0 };
    for (const Bytes& part : { u16(1), u16(0x0112), u16(3), bigEndian ? Bytes { 0, 0, 0, 1 } : Bytes { 1, 0, 0, 0 },
             u16(orientation), Bytes { 0, 0, 0, 0, 0, 0 } })
        tiff.insert(tiff.end(), part.begin(), part.end());
    Bytes app1 = { 0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0 };
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    std::size_t length = app1.size() - 2;
    app1[2] = std::uint8_t(length >> 8), app1[3] = std::uint8_t(length);
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

} // namespace uikit_test
