#include "sdk/camera/framework/JVVideoRasterizer.h"

#include <algorithm>
#include <cmath>

const float kJVColorConversion709[9] = { 1.164f, 1.164f, 1.164f, 0.0f, -0.213f, 2.112f, 1.793f, -0.533f, 0.0f };
const float kJVColorConversion601[9] = { 1.164f, 1.164f, 1.164f, 0.0f, -0.392f, 2.017f, 1.596f, -0.813f, 0.0f };

namespace {

constexpr uint32_t kOpaqueBlack = 0xff000000u;

// Where output columns or rows sample a texture: the texel before the
// sample point and the weight (0...256) of the one after it. Texels past
// the edge repeat the edge (clamping), so `first + 1` is always readable in
// a row padded by one texel.
void tapAt(float texel, int size, int32_t& first, int32_t& weight)
{
    float at = texel - 0.5f;
    int f = static_cast<int>(std::floor(at));
    int w = static_cast<int>(std::lround((at - static_cast<float>(f)) * 256.0f));
    if (w == 256) {
        w = 0;
        ++f;
    }
    if (f < 0) {
        f = 0;
        w = 0;
    } else if (f >= size - 1) {
        f = size - 1;
        w = 0;
    }
    first = f;
    weight = w;
}

// Two picture rows blended with `weight` (0...256) of the second, rounded,
// with the last `edge` bytes repeated once past the end.
void blendRows(const uint8_t* __restrict a, const uint8_t* __restrict b, int weight, uint8_t* __restrict out, int count, int edge)
{
    if (weight == 0) {
        std::copy(a, a + count, out);
    } else {
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<uint8_t>((a[i] * (256 - weight) + b[i] * weight + 128) >> 8);
    }
    for (int i = 0; i < edge; ++i)
        out[count + i] = out[count - edge + i];
}

// The colour stage in 1/4096 of a level: channel = Σ coefficient × sample
// + constant, the constants holding the 16/255 and one-half offsets. `k`
// holds red's Y, U and V factors, then green's, then blue's.
struct ColorStage {
    int32_t k[9];
    int32_t offset[3];
};

ColorStage colorStage(const JVVideoColor& c)
{
    ColorStage s {};
    const float* m = c.matrix;
    for (int channel = 0; channel < 3; ++channel) {
        float ky = m[channel] * c.lumaFactor;
        float ku = m[3 + channel] * c.chromaFactor;
        float kv = m[6 + channel] * c.chromaFactor;
        s.k[channel * 3] = static_cast<int32_t>(std::lround(ky * 4096.0f));
        s.k[channel * 3 + 1] = static_cast<int32_t>(std::lround(ku * 4096.0f));
        s.k[channel * 3 + 2] = static_cast<int32_t>(std::lround(kv * 4096.0f));
        // Y − 16 and chroma − 127.5 (one half of 255), plus rounding.
        s.offset[channel] = static_cast<int32_t>(std::lround((-16.0f * ky - 127.5f * ku - 127.5f * kv) * 4096.0f)) + 2048;
    }
    return s;
}

inline int32_t level(int32_t scaled)
{
    int32_t v = scaled >> 12;
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

}

void JVVideoRasterizer::clear(int width, int height, std::vector<uint32_t>& out)
{
    out.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), kOpaqueBlack);
}

// Built twice: for AVX2 processors, where the sampling and colour loops
// run twice as wide, and for any x86-64; the loader picks one. Not in the
// sanitized build: the loader runs the picker while it relocates, before
// the coverage hook every sanitized block calls can be reached.
#if defined(__x86_64__) && !defined(__clang__) && !defined(JV_SANITIZE)
#define JV_WIDE_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define JV_WIDE_LOOPS
#endif

JV_WIDE_LOOPS void JVVideoRasterizer::draw(const PixelBuffer& picture, const JVVideoQuad& quad, const JVVideoColor& color, int width,
    int height, std::vector<uint32_t>& out)
{
    if (width <= 0 || height <= 0 || quad.right <= quad.left || quad.top <= quad.bottom) {
        clear(width, height, out);
        return;
    }
    const int w = picture.width(), h = picture.height();
    const int cw = picture.chromaWidth(), ch = picture.chromaHeight();

    // Output pixels whose centres fall inside the rectangle.
    float x0 = (quad.left + 1.0f) * 0.5f * static_cast<float>(width);
    float x1 = (quad.right + 1.0f) * 0.5f * static_cast<float>(width);
    float y0 = (1.0f - quad.top) * 0.5f * static_cast<float>(height);
    float y1 = (1.0f - quad.bottom) * 0.5f * static_cast<float>(height);
    int firstColumn = std::max(0, static_cast<int>(std::ceil(x0 - 0.5f)));
    int lastColumn = std::min(width - 1, static_cast<int>(std::ceil(x1 - 0.5f)) - 1);
    int firstRow = std::max(0, static_cast<int>(std::ceil(y0 - 0.5f)));
    int lastRow = std::min(height - 1, static_cast<int>(std::ceil(y1 - 0.5f)) - 1);
    if (firstColumn > lastColumn || firstRow > lastRow) {
        clear(width, height, out);
        return;
    }
    const int columns = lastColumn - firstColumn + 1;
    // Only the bars around the picture are cleared; the picture overwrites
    // the rest.
    out.resize(static_cast<size_t>(width) * height);
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(firstRow) * width, kOpaqueBlack);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(lastRow + 1) * width, out.end(), kOpaqueBlack);
    for (int y = firstRow; y <= lastRow; ++y) {
        uint32_t* row = out.data() + static_cast<size_t>(y) * width;
        std::fill(row, row + firstColumn, kOpaqueBlack);
        std::fill(row + lastColumn + 1, row + width, kOpaqueBlack);
    }

    // Per column: where it samples the luma and the chroma row. Chroma
    // positions are kept in bytes (two per Cb/Cr pair).
    std::vector<int32_t> lumaAt(columns), lumaWeight(columns), chromaAt(columns), chromaWeight(columns);
    for (int i = 0; i < columns; ++i) {
        float u = (static_cast<float>(firstColumn + i) + 0.5f - x0) / (x1 - x0);
        tapAt(u * static_cast<float>(w), w, lumaAt[i], lumaWeight[i]);
        tapAt(u * static_cast<float>(cw), cw, chromaAt[i], chromaWeight[i]);
        chromaAt[i] *= 2;
    }
    const ColorStage stage = colorStage(color);

    std::vector<uint8_t> lumaRow(static_cast<size_t>(w) + 1);
    std::vector<uint8_t> chromaRow(static_cast<size_t>(cw) * 2 + 2);
    std::vector<int32_t> ys(columns), us(columns), vs(columns);
    for (int y = firstRow; y <= lastRow; ++y) {
        // The two picture rows around the sample point, blended first.
        float v = (static_cast<float>(y) + 0.5f - y0) / (y1 - y0);
        int32_t lumaRowAt, lumaRowWeight, chromaRowAt, chromaRowWeight;
        tapAt(v * static_cast<float>(h), h, lumaRowAt, lumaRowWeight);
        tapAt(v * static_cast<float>(ch), ch, chromaRowAt, chromaRowWeight);
        blendRows(picture.lumaRow(lumaRowAt), picture.lumaRow(std::min(lumaRowAt + 1, h - 1)), lumaRowWeight, lumaRow.data(), w, 1);
        blendRows(picture.chromaRow(chromaRowAt), picture.chromaRow(std::min(chromaRowAt + 1, ch - 1)), chromaRowWeight,
            chromaRow.data(), cw * 2, 2);

        // Then each column samples the blended rows...
        const uint8_t* __restrict lr = lumaRow.data();
        const uint8_t* __restrict cr = chromaRow.data();
        for (int i = 0; i < columns; ++i) {
            const uint8_t* l = lr + lumaAt[i];
            int lw = lumaWeight[i];
            ys[i] = (l[0] * (256 - lw) + l[1] * lw + 128) >> 8;
            const uint8_t* c = cr + chromaAt[i];
            int cwt = chromaWeight[i];
            us[i] = (c[0] * (256 - cwt) + c[2] * cwt + 128) >> 8;
            vs[i] = (c[1] * (256 - cwt) + c[3] * cwt + 128) >> 8;
        }
        // ...and the colour stage runs over the row.
        uint32_t* __restrict row = out.data() + static_cast<size_t>(y) * width + firstColumn;
        const int32_t* __restrict py = ys.data();
        const int32_t* __restrict pu = us.data();
        const int32_t* __restrict pv = vs.data();
        for (int i = 0; i < columns; ++i) {
            int32_t r = level(stage.k[0] * py[i] + stage.k[1] * pu[i] + stage.k[2] * pv[i] + stage.offset[0]);
            int32_t g = level(stage.k[3] * py[i] + stage.k[4] * pu[i] + stage.k[5] * pv[i] + stage.offset[1]);
            int32_t b = level(stage.k[6] * py[i] + stage.k[7] * pu[i] + stage.k[8] * pv[i] + stage.offset[2]);
            row[i] = kOpaqueBlack | static_cast<uint32_t>(r << 16) | static_cast<uint32_t>(g << 8) | static_cast<uint32_t>(b);
        }
    }
}
