/*
 * Rebuilds a bitmap pixel by pixel so that it is stored the way it is shown, and cuts rectangles
 * out of the result. imageAtRect turns the picture upright first, so its coordinates refer to the
 * shown picture. Both write premultiplied pixels into a new image and keep the scale.
 */
#include "features/camera/settings/crop/TKImageOrientation.h"

#include <vector>

namespace TKImageOrientation {

namespace {
// Adding 127 rounds the division to nearest: 0x80FF0000 becomes 0x80800000, and zero alpha clears
// all channels.
std::uint32_t premultiplied(std::uint32_t argb)
{
    std::uint32_t a = argb >> 24;
    auto channel = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}
} // namespace

UIImagePtr fixOrientation(const UIImagePtr& image, int orientation)
{
    // These cases hand back the same image object, not a copy.
    if (!image || orientation <= Up || orientation > RightMirrored)
        return image;
    int W = image->pixelWidth(), H = image->pixelHeight();
    bool quarter = orientation == Left || orientation == Right || orientation == LeftMirrored || orientation == RightMirrored;
    // Quarter turns swap the sides. A stored 4 x 3 bitmap with Right is shown as 3 x 4, and its
    // shown pixel (0, 0) comes from stored (0, 2).
    int w = quarter ? H : W, h = quarter ? W : H;
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Where the shown pixel (x, y) lies in the stored bitmap.
            int sx = x, sy = y;
            switch (orientation) {
            case Down: sx = W - 1 - x, sy = H - 1 - y; break;
            case Left: sx = W - 1 - y, sy = x; break;
            case Right: sx = y, sy = H - 1 - x; break;
            case UpMirrored: sx = W - 1 - x, sy = y; break;
            case DownMirrored: sx = x, sy = H - 1 - y; break;
            case LeftMirrored: sx = y, sy = x; break;
            case RightMirrored: sx = W - 1 - y, sy = H - 1 - x; break;
            default: break;
            }
            out[std::size_t(y) * std::size_t(w) + std::size_t(x)] = premultiplied(image->pixelAt(sx, sy));
        }
    return UIImage::imageWithPixels(w, h, out, image->scale());
}

UIImagePtr imageAtRect(const UIImagePtr& image, int orientation, int x, int y, int width, int height)
{
    auto upright = fixOrientation(image, orientation);
    // A rectangle that is empty or reaches outside the upright picture gives null rather than a
    // clipped image.
    if (!upright || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > upright->pixelWidth()
        || y + height > upright->pixelHeight())
        return nullptr;
    std::vector<std::uint32_t> out(std::size_t(width) * std::size_t(height));
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            out[std::size_t(j) * std::size_t(width) + std::size_t(i)] = premultiplied(upright->pixelAt(x + i, y + j));
    return UIImage::imageWithPixels(width, height, out, upright->scale());
}

} // namespace TKImageOrientation
