#pragma once
// How far two pictures of the same size lie apart, channel by channel.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/uikit/graphics/UIImage.h"

namespace uikit_test {

// The largest difference of any channel of any pixel.
inline int worstDifference(const UIImage& a, const UIImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            std::uint32_t p = a.pixelAt(x, y), q = b.pixelAt(x, y);
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return worst;
}

// Pixels off by more than rasteriser rounding, in thousandths of the
// picture (the reference images allow one).
inline double differingPerMille(const UIImage& a, const UIImage& b)
{
    long differing = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            std::uint32_t p = a.pixelAt(x, y), q = b.pixelAt(x, y);
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 3) {
                    ++differing;
                    break;
                }
        }
    return 1000.0 * double(differing) / (double(a.pixelWidth()) * a.pixelHeight());
}

} // namespace uikit_test
