// A noisy picture whose JPEG is about 20 KB, sealed under a camera key, as
// the cloud keeps event thumbnails. Header-only, for the camera benches.

#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/camera/coder/JVImageAESCoder.h"

namespace benchpictures {

inline Bytes sealedThumbnail(std::uint32_t seed, const std::string& key)
{
    std::mt19937 random(seed);
    std::vector<std::uint32_t> pixels(240 * 170);
    for (auto& p : pixels)
        p = 0xFF000000u | (random() & 0xFFFFFFu);
    auto jpeg = UIImage::imageWithPixels(240, 170, pixels)->jpegData(0.6);
    return *JVImageAESCoder::encryptData_encryptKey(*jpeg, key);
}

// A picture loader's fetch that answers "…/N" with the Nth sealed blob.
inline auto blobsByIndex(const std::vector<Bytes>& blobs)
{
    return [&blobs](const std::string& url, auto done) {
        done(200, blobs[std::size_t(std::stoi(url.substr(url.rfind('/') + 1)))], std::nullopt);
    };
}

} // namespace benchpictures
