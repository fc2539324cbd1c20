/*
 * Blurs a buffer in place by averaging along the rows and then the columns, three times over. One
 * line routine serves both directions because it is told the byte step between samples, and one
 * scratch vector is reused for all lines. The public entries differ only in the bytes per sample.
 */
#include "platform/uikit/graphics/PixelBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box pass along a line of `count` samples `step` bytes apart, for each
// of `channels` bytes of a sample; edges repeat the last sample.
void boxLine(std::uint8_t* line, int count, int step, int channels, int box, std::vector<std::uint32_t>& scratch)
{
    const int window = 2 * box + 1;
    scratch.resize(std::size_t(count) * std::size_t(channels));
    for (int c = 0; c < channels; ++c) {
        auto at = [&](int i) -> std::uint32_t { return line[std::clamp(i, 0, count - 1) * step + c]; };
        std::uint32_t sum = 0;
        for (int i = -box; i <= box; ++i)
            sum += at(i);
        // Averages go to scratch first, because later windows still need the original samples.
        for (int i = 0; i < count; ++i) {
            // Adding half the window rounds to nearest: with box 1, a sum of 10 gives 3 and 11
            // gives 4.
            scratch[std::size_t(i) * std::size_t(channels) + std::size_t(c)] = (sum + std::uint32_t(window / 2)) / std::uint32_t(window);
            sum += at(i + box + 1);
            sum -= at(i - box);
        }
    }
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c)
            line[i * step + c] = std::uint8_t(scratch[std::size_t(i) * std::size_t(channels) + std::size_t(c)]);
}

void blur(std::uint8_t* data, int width, int height, int stride, int channels, int box)
{
    if (box <= 0 || width <= 0 || height <= 0)
        return;
    std::vector<std::uint32_t> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            boxLine(data + std::ptrdiff_t(y) * stride, width, channels, channels, box, scratch);
        for (int x = 0; x < width; ++x)
            boxLine(data + std::ptrdiff_t(x) * channels, height, stride, channels, box, scratch);
    }
}

} // namespace

int pixelBlurBoxFor(double reach)
{
    // Written this way round, the test also turns NaN into 0, which blur treats as nothing to do.
    if (!(reach > 0))
        return 0;
    return std::max(1, int(std::lround(reach / 3)));
}

void blurAlphaPlane(std::uint8_t* data, int width, int height, int stride, int box)
{
    blur(data, width, height, stride, 1, box);
}

void blurColourPixels(std::uint8_t* data, int width, int height, int stride, int box)
{
    blur(data, width, height, stride, 4, box);
}
