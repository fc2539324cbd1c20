/*
 * Computes a colour for each pixel from its angle around the centre and turns the result into an
 * image. newImageGradient packs the colours into words, lets angleGradient fill a bottom-up buffer
 * with red in the high byte, then flips the rows and moves alpha to the top byte for UIImage. No
 * state is kept between calls.
 */
#include "features/panel/bridges/JVRCTConicGradientLayer.h"

#include <cmath>
#include <numbers>

std::uint32_t JVRCTConicGradientLayer::colorWord(const UIColorPtr& color)
{
    // A null colour becomes transparent black instead of being dropped, so the word count still
    // matches the stops.
    if (!color)
        return 0;
    // Clamping keeps a component above 1 from spilling into the neighbouring byte; the product is
    // cut, not rounded, so 0.5 gives 127.
    auto byte = [](double c) { return std::uint32_t(std::clamp(c, 0.0, 1.0) * 255); };
    return byte(color->red()) << 24 | byte(color->green()) << 16 | byte(color->blue()) << 8 | byte(color->alpha());
}

void JVRCTConicGradientLayer::angleGradient(std::uint32_t* out, int width, int height,
    const std::vector<std::uint32_t>& colours, const std::vector<float>& stops)
{
    std::size_t count = colours.size();
    if (count == 0 || (!stops.empty() && stops.size() != count) || !out)
        return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double dy = double(y) - double(height) / 2, dx = double(x) - double(width) / 2;
            double a = std::atan2(dy, dx);
            // atan2 answers -pi to pi, so the negative half is moved up a full turn: dy = -1, dx =
            // 0 gives 3/2 pi and t = 0.75.
            if (dy < 0)
                a += 2 * std::numbers::pi;
            double t = a / (2 * std::numbers::pi);
            std::size_t i = 0, j = 0;
            double f = 0;
            if (stops.empty()) {
                // Three colours at t = 0.75 give p = 1.5, halfway between the second and the
                // third. The last colour belongs to the full turn, so it meets the first at t = 0.
                double p = double(count - 1) * t;
                i = std::size_t(p);
                f = p - double(i);
                j = std::min(i + 1, count - 1);
            } else {
                // Below the first stop the first colour holds.
                i = 0;
                // Searching from the end makes the later of two equal stops win, which gives a
                // hard edge there.
                for (std::size_t s = stops.size(); s-- > 0;)
                    if (double(stops[s]) <= t) {
                        i = s;
                        break;
                    }
                j = std::min(i + 1, stops.size() - 1);
                double span = double(stops[j]) - double(stops[i]);
                // From the last stop on, i equals j and the span is 0, so the last colour holds
                // and nothing is divided by zero.
                f = span > 0 ? std::clamp((t - double(stops[i])) / span, 0.0, 1.0) : 0;
            }
            i = std::min(i, count - 1);
            std::uint32_t c = colours[i], d = colours[j], mixed[4];
            for (int b = 0; b < 4; ++b) {
                int shift = 24 - 8 * b;
                double from = double((c >> shift) & 0xFF), to = double((d >> shift) & 0xFF);
                mixed[b] = std::uint32_t(from + f * (to - from));
            }
            // Premultiplied only after mixing, with the mixed alpha: a red of 200 at alpha 51
            // becomes 40.
            double alpha = double(mixed[3]) / 255;
            for (int b = 0; b < 3; ++b)
                mixed[b] = std::uint32_t(double(mixed[b]) * alpha);
            out[std::size_t(y) * std::size_t(width) + std::size_t(x)] = mixed[0] << 24 | mixed[1] << 16 | mixed[2] << 8 | mixed[3];
        }
}

UIImagePtr JVRCTConicGradientLayer::newImageGradient(int width, int height, const std::vector<UIColorPtr>& colours,
    const std::vector<double>& stops)
{
    if (width <= 0 || height <= 0 || colours.empty())
        return nullptr;
    std::vector<std::uint32_t> words;
    for (const auto& c : colours)
        words.push_back(colorWord(c));
    std::vector<float> used;
    // Stops that do not match the colours are dropped here, so the colours spread evenly;
    // angleGradient would leave the buffer untouched.
    if (!stops.empty() && stops.size() == colours.size())
        for (double s : stops)
            used.push_back(float(s));
    std::vector<std::uint32_t> rgba(std::size_t(width) * std::size_t(height), 0);
    angleGradient(rgba.data(), width, height, words, used);
    // Row 0 is the bottom on screen; the image's rows run from the top.
    std::vector<std::uint32_t> argb(rgba.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t w = rgba[std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)];
            // Alpha moves from the low byte to the high one: 0x11223344 becomes 0x44112233.
            argb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = (w & 0xFF) << 24 | (w >> 8);
        }
    return UIImage::imageWithPixels(width, height, argb);
}
