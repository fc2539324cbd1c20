#include "sdk/camera/framework/JVVideoRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>

const float kJVColorConversion709[9] = { 1.164f, 1.164f, 1.164f, 0.0f, -0.213f, 2.112f, 1.793f, -0.533f, 0.0f };
const float kJVColorConversion601[9] = { 1.164f, 1.164f, 1.164f, 0.0f, -0.392f, 2.017f, 1.596f, -0.813f, 0.0f };

namespace {

constexpr uint32_t kOpaqueBlack = 0xff000000u;

// Where one output column or row samples a texture of `size` texels: the
// two texels either side and the weight (0...256) of the second.
struct Tap {
    int first;
    int second;
    int weight;
};

Tap tapAt(float texel, int size)
{
    float at = texel - 0.5f;
    int first = static_cast<int>(std::floor(at));
    int weight = static_cast<int>(std::lround((at - static_cast<float>(first)) * 256.0f));
    if (weight == 256) {
        weight = 0;
        ++first;
    }
    int second = first + 1;
    first = std::clamp(first, 0, size - 1);
    second = std::clamp(second, 0, size - 1);
    return { first, second, weight };
}

// Per-channel lookup tables of the colour stage: each channel is a sum of
// the Y, U and V terms, kept in 1/4096 of full scale.
struct ColorTables {
    int32_t y[256 * 16];
    int32_t rv[256 * 16], gu[256 * 16], gv[256 * 16], bu[256 * 16];
};

// Sample values arrive with 4 fractional bits (0...4080).
void buildTables(const JVVideoColor& c, ColorTables& t)
{
    const float* m = c.matrix;
    for (int i = 0; i < 256 * 16; ++i) {
        float v = static_cast<float>(i) / (255.0f * 16.0f);
        float y = (v - 16.0f / 255.0f) * c.lumaFactor;
        float ch = (v - 0.5f) * c.chromaFactor;
        // Only the matrix terms of the two standard matrices are non-zero
        // here; a matrix's Y column feeds all three channels alike.
        t.y[i] = static_cast<int32_t>(std::lround(y * m[0] * 4096.0f * 255.0f));
        t.rv[i] = static_cast<int32_t>(std::lround(ch * m[6] * 4096.0f * 255.0f));
        t.gu[i] = static_cast<int32_t>(std::lround(ch * m[4] * 4096.0f * 255.0f));
        t.gv[i] = static_cast<int32_t>(std::lround(ch * m[7] * 4096.0f * 255.0f));
        t.bu[i] = static_cast<int32_t>(std::lround(ch * m[5] * 4096.0f * 255.0f));
    }
}

inline uint32_t channel(int32_t scaled)
{
    // 1/4096 of a level, rounded to the nearest level.
    int32_t level = (scaled + 2048) >> 12;
    return static_cast<uint32_t>(std::clamp(level, 0, 255));
}

// The shape of the standard matrices: one Y factor for all channels, no U
// term in red and no V term in blue. Other matrices take the float path.
bool standardShape(const float* m)
{
    return m[0] == m[1] && m[1] == m[2] && m[3] == 0.0f && m[8] == 0.0f;
}

}

void JVVideoRasterizer::clear(int width, int height, std::vector<uint32_t>& out)
{
    out.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), kOpaqueBlack);
}

void JVVideoRasterizer::draw(const PixelBuffer& picture, const JVVideoQuad& quad, const JVVideoColor& color, int width,
    int height, std::vector<uint32_t>& out)
{
    clear(width, height, out);
    if (width <= 0 || height <= 0 || quad.right <= quad.left || quad.top <= quad.bottom)
        return;
    const int w = picture.width(), h = picture.height();
    const int cw = picture.chromaWidth(), ch = picture.chromaHeight();

    // Output pixels whose centres fall inside the rectangle.
    auto toColumn = [&](float clip) { return (clip + 1.0f) * 0.5f * static_cast<float>(width); };
    auto toRow = [&](float clip) { return (1.0f - clip) * 0.5f * static_cast<float>(height); };
    float x0 = toColumn(quad.left), x1 = toColumn(quad.right);
    float y0 = toRow(quad.top), y1 = toRow(quad.bottom);
    int firstColumn = std::max(0, static_cast<int>(std::ceil(x0 - 0.5f)));
    int lastColumn = std::min(width - 1, static_cast<int>(std::ceil(x1 - 0.5f)) - 1);
    int firstRow = std::max(0, static_cast<int>(std::ceil(y0 - 0.5f)));
    int lastRow = std::min(height - 1, static_cast<int>(std::ceil(y1 - 0.5f)) - 1);
    if (firstColumn > lastColumn || firstRow > lastRow)
        return;

    std::vector<Tap> lumaColumns, chromaColumns;
    lumaColumns.reserve(static_cast<size_t>(lastColumn - firstColumn + 1));
    chromaColumns.reserve(lumaColumns.capacity());
    for (int x = firstColumn; x <= lastColumn; ++x) {
        float u = (static_cast<float>(x) + 0.5f - x0) / (x1 - x0);
        lumaColumns.push_back(tapAt(u * static_cast<float>(w), w));
        chromaColumns.push_back(tapAt(u * static_cast<float>(cw), cw));
    }

    // The tables are rebuilt only when the colour stage changes.
    static thread_local ColorTables tables;
    static thread_local std::array<float, 11> tablesFor {};
    std::array<float, 11> key;
    std::copy(color.matrix, color.matrix + 9, key.begin());
    key[9] = color.lumaFactor;
    key[10] = color.chromaFactor;
    const bool tabled = standardShape(color.matrix);
    if (tabled && key != tablesFor) {
        buildTables(color, tables);
        tablesFor = key;
    }

    // Each output row blends two picture rows first (8.8 fixed point), then
    // samples that blended row per column.
    std::vector<uint16_t> lumaRow(static_cast<size_t>(w));
    std::vector<uint16_t> chromaRow(static_cast<size_t>(cw) * 2);
    for (int y = firstRow; y <= lastRow; ++y) {
        float v = (static_cast<float>(y) + 0.5f - y0) / (y1 - y0);
        Tap ly = tapAt(v * static_cast<float>(h), h);
        Tap cy = tapAt(v * static_cast<float>(ch), ch);
        const uint8_t* la = picture.lumaRow(ly.first);
        const uint8_t* lb = picture.lumaRow(ly.second);
        for (int i = 0; i < w; ++i)
            lumaRow[i] = static_cast<uint16_t>(la[i] * (256 - ly.weight) + lb[i] * ly.weight);
        const uint8_t* ca = picture.chromaRow(cy.first);
        const uint8_t* cb = picture.chromaRow(cy.second);
        for (int i = 0; i < cw * 2; ++i)
            chromaRow[i] = static_cast<uint16_t>(ca[i] * (256 - cy.weight) + cb[i] * cy.weight);

        uint32_t* row = out.data() + static_cast<size_t>(y) * width;
        for (int x = firstColumn; x <= lastColumn; ++x) {
            const Tap& lx = lumaColumns[x - firstColumn];
            const Tap& cx = chromaColumns[x - firstColumn];
            // 16 fractional bits in, 4 kept.
            int yv = (lumaRow[lx.first] * (256 - lx.weight) + lumaRow[lx.second] * lx.weight + 2048) >> 12;
            int uv = (chromaRow[2 * cx.first] * (256 - cx.weight) + chromaRow[2 * cx.second] * cx.weight + 2048) >> 12;
            int vv = (chromaRow[2 * cx.first + 1] * (256 - cx.weight) + chromaRow[2 * cx.second + 1] * cx.weight + 2048) >> 12;
            uint32_t r, g, b;
            if (tabled) {
                int32_t luma = tables.y[yv];
                r = channel(luma + tables.rv[vv]);
                g = channel(luma + tables.gu[uv] + tables.gv[vv]);
                b = channel(luma + tables.bu[uv]);
            } else {
                const float* m = color.matrix;
                float fy = (static_cast<float>(yv) / 4080.0f - 16.0f / 255.0f) * color.lumaFactor;
                float fu = (static_cast<float>(uv) / 4080.0f - 0.5f) * color.chromaFactor;
                float fv = (static_cast<float>(vv) / 4080.0f - 0.5f) * color.chromaFactor;
                auto level = [](float c) { return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
                r = level(m[0] * fy + m[3] * fu + m[6] * fv);
                g = level(m[1] * fy + m[4] * fu + m[7] * fv);
                b = level(m[2] * fy + m[5] * fu + m[8] * fv);
            }
            row[x] = kOpaqueBlack | (r << 16) | (g << 8) | b;
        }
    }
}
