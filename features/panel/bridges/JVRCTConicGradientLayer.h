#pragma once
// JVRCTConicGradientLayer: the pixels of a conic (angle) gradient. Colours
// are laid around the centre by angle, evenly or at their stops (fractions
// of the full turn, used only when there is one per colour), interpolated
// per byte and premultiplied. Seen on screen, t = 0 lies at 3 o'clock and t
// grows counter-clockwise.
//
//   std::vector<std::uint32_t> px(w * h);
//   JVRCTConicGradientLayer::angleGradient(px.data(), w, h, colours, stops);
//
// Thread-safety: stateless; any thread.
#include <cstdint>
#include <vector>

#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

class JVRCTConicGradientLayer {
public:
    // 0xRRGGBBAA words (red high, alpha low) of the colours.
    static std::uint32_t colorWord(const UIColorPtr& color);
    // Fills `out` (width × height words, row 0 first; row 0 is the bottom
    // on screen) with RR GG BB AA words; nothing for no colours or stops
    // whose count differs from the colours'.
    static void angleGradient(std::uint32_t* out, int width, int height, const std::vector<std::uint32_t>& colours,
        const std::vector<float>& stops);
    // The gradient as an image of `width` × `height` pixels, drawn the way
    // up the screen shows it.
    static UIImagePtr newImageGradient(int width, int height, const std::vector<UIColorPtr>& colours,
        const std::vector<double>& stops);
};
