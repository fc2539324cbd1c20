/*
 * Turns a photo asset into an image: the bytes of its first resource are parsed here when the type
 * is BMP and go to UIImage::decode otherwise. The bitmap path checks the header, the dimensions
 * and the amount of data before it reads pixels, and reports what it cannot take as an error
 * Result.
 */
#include "platform/uikit/photos/PHImageManager.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr const char* kDomain = "PHPhotosErrorDomain";

// Does no bounds check: the caller must know that at + 4 bytes exist.
std::uint32_t le32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16
        | std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t le16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

} // namespace

Result<UIImagePtr> PHImageManager::decodeBitmap(const Bytes& bmp)
{
    // 54 bytes are the 14-byte file header and the 40-byte info header, so the fixed offsets read
    // below, up to byte 33, exist.
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M')
        return makeError(kDomain, 3302, "not a bitmap");
    std::uint32_t offset = le32(bmp, 10);
    std::int32_t width = std::int32_t(le32(bmp, 18));
    std::int32_t height = std::int32_t(le32(bmp, 22));
    std::uint16_t bits = le16(bmp, 28);
    std::uint32_t compression = le32(bmp, 30);
    if (width <= 0 || height == 0 || width > 16384 || std::abs(height) > 16384 || (bits != 24 && bits != 32)
        || (compression != 0 && compression != 3))
        return makeError(kDomain, 3302, "unsupported bitmap");
    // A negative height marks rows stored from the top down; a positive one means the bottom row
    // comes first.
    bool bottomUp = height > 0;
    int rows = std::abs(height);
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as 16.
    std::size_t stride = (std::size_t(width) * bits / 8 + 3) & ~std::size_t(3);
    // The offset is compared first, because the unsigned subtraction would wrap if it lay past the
    // end.
    if (offset > bmp.size() || bmp.size() - offset < stride * std::size_t(rows))
        return makeError(kDomain, 3302, "truncated bitmap");
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(rows));
    for (int y = 0; y < rows; ++y) {
        // For 3 bottom-up rows, y = 0 reads stored row 2, so the output runs from the top down.
        const std::uint8_t* row = bmp.data() + offset + stride * std::size_t(bottomUp ? rows - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + std::size_t(x) * bits / 8;
            // Stored blue, green, red; the fourth byte of 32-bit rows is not alpha in plain bitmaps.
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]
                = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
        }
    }
    auto image = UIImage::imageWithPixels(width, rows, pixels);
    if (!image)
        return makeError(kDomain, 3302, "unsupported bitmap");
    return image;
}

Result<UIImagePtr> PHImageManager::requestImageForAsset(const PHAsset& asset)
{
    auto resources = PHAssetResource::assetResourcesForAsset(asset);
    if (resources.empty())
        return makeError(kDomain, 3303, "The photo has no picture");
    JV_TRY(auto bytes, PHAssetResourceManager::dataForAssetResource(resources.front()));
    if (asset.uniformTypeIdentifier == kUTTypeBMP)
        return decodeBitmap(bytes);
    return UIImage::decode(bytes);
}
