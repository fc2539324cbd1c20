/*
 * Turns a map's list of pixel integers into an image, plus a table for looking those integers up
 * again. build checks the size, runs median when asked, then premultiplies every entry into a
 * zero-filled word buffer. The same list, filtered or not, goes into the table, so a lookup
 * matches the pixel that was drawn. No state is kept between calls.
 */
#include "features/sweeper/laser/JVRCTLaserMapBitmap.h"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"

namespace {

constexpr const char* kLogModule = "JVRCTLaserMapManager";

double milliseconds(TimeInterval since) { return (Clock::current().monotonicNow() - since) * 1000; }

} // namespace

std::optional<std::int64_t> JVRCTLaserMapBitmap::PixelTable::at(unsigned column, unsigned row) const
{
    // Without this check a column past the width would land in the next row: at width 400, column
    // 400 of row 0 is index 400, the first pixel of row 1.
    if (column >= m_width)
        return std::nullopt;
    std::size_t k = std::size_t(row) * m_width + column;
    if (k >= m_pixels.size())
        return std::nullopt;
    return m_pixels[k];
}

std::uint32_t JVRCTLaserMapBitmap::premultiplied(std::int64_t v)
{
    // For 0x80640000 alpha is 128 and red 100: 100 × 128/255 = 50.2 is cut to 50, giving
    // 0x80320000. Alpha 0 clears the whole word.
    std::uint32_t a = std::uint32_t((v >> 24) & 0xFF);
    double f = double(float(a) / 255.0f);
    auto channel = [&](int shift) { return std::uint32_t(double((v >> shift) & 0xFF) * f); };
    return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

std::vector<std::int64_t> JVRCTLaserMapBitmap::median(const std::vector<std::int64_t>& pixels, unsigned width,
    unsigned height)
{
    // Working on a copy leaves the border pixels, which have no full window, as they were.
    std::vector<std::int64_t> out = pixels;
    if (width < 3 || height < 3)
        return out;
    auto read = [&](std::size_t k) { return k < pixels.size() ? pixels[k] : 0; };
    std::array<std::int64_t, 9> window;
    for (unsigned r = 1; r + 1 < height; ++r) {
        std::size_t rowStart = std::size_t(r) * width;
        if (rowStart >= out.size())
            break;
        for (unsigned c = 1; c + 1 < width; ++c) {
            std::size_t i = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    window[i++] = read(std::size_t(int(r) + dr) * width + std::size_t(int(c) + dc));
            // Only index 4 of the nine needs its sorted place. A lone stray pixel among eight
            // equal ones takes their value.
            std::nth_element(window.begin(), window.begin() + 4, window.end());
            std::size_t k = rowStart + c;
            if (k < out.size())
                out[k] = window[4];
        }
    }
    return out;
}

std::optional<JVRCTLaserMapBitmap::Result> JVRCTLaserMapBitmap::build(const std::vector<std::int64_t>& pixels,
    unsigned width, unsigned height, bool optimize)
{
    std::size_t n = pixels.size();
    if (width == 0 || height == 0 || n == 0)
        return std::nullopt;
    // A shorter list passes and its missing pixels stay 0, fully transparent; a longer one would
    // write past the end of words.
    if (width > kMaxSide || height > kMaxSide || n > std::size_t(width) * height) {
        JVLOG(0, kLogModule, "[LOG] Bitmap refused: %zu pixels for %u x %u (at most %u a side)", n, width, height,
            kMaxSide);
        return std::nullopt;
    }
    const std::vector<std::int64_t>* list = &pixels;
    std::vector<std::int64_t> filtered;
    if (optimize) {
        TimeInterval start = Clock::current().monotonicNow();
        filtered = median(pixels, width, height);
        list = &filtered;
        JVLOG(0, kLogModule, "[LOG] Median: %zu - %f ms", n, milliseconds(start));
    }
    TimeInterval start = Clock::current().monotonicNow();
    std::vector<std::uint32_t> words(std::size_t(width) * height, 0);
    for (std::size_t k = 0; k < n; ++k)
        words[k] = premultiplied((*list)[k]);
    Result result { UIImage::imageWithPixels(int(width), int(height), words), PixelTable(width, *list) };
    // Worded as the kit has always logged it ("widht" included): log readers match it.
    JVLOG(0, kLogModule, "[LOG] Bitmap: %zu (widht: %u height: %u) - %f ms", n, width, height, milliseconds(start));
    if (!result.image)
        return std::nullopt;
    return result;
}
