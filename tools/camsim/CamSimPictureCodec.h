#pragma once
// CamSimPictureCodec: JPEG and PNG pictures to 8-bit pixels and back to
// JPEG, on libjpeg and libpng. The same pixels OpenCV's codecs give (grey
// or blue-green-red rows), without OpenCV's codec module, whose
// dependencies (GDAL, GDCM and more than a hundred libraries) every
// program on the tools would load at its start.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

struct CamSimPixels {
    int width { 0 };
    int height { 0 };
    // 1: grey; 3: blue, green, red.
    int channels { 0 };
    // Rows of width * channels bytes, top first, no padding.
    Bytes data;
};

class CamSimPictureCodec {
public:
    // `channels` 1 or 3; nothing for bytes that are no JPEG or PNG picture,
    // or (`maxSide` above 0) one whose header declares a side longer than
    // `maxSide`: refused before any pixel is allocated.
    static std::optional<CamSimPixels> decode(const Bytes& encoded, int channels, int maxSide = 0);
    static std::optional<CamSimPixels> decodeFile(const std::string& path, int channels);
    // Blue-green-red rows `stride` bytes apart; empty on failure.
    static Bytes encodeJpeg(const std::uint8_t* bgr, int width, int height, std::size_t stride, int quality);
};
