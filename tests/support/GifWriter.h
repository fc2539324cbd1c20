#pragma once
// Small GIF files made in memory with giflib's encoder, for the decoder's
// and the animated views' tests: a palette, frames (a rectangle of palette
// indices each), their delays, disposal and transparent index, a loop count.
#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/foundation/Bytes.h"

namespace gifwriter {

struct Frame {
    int left { 0 }, top { 0 }, width { 0 }, height { 0 };
    std::vector<std::uint8_t> pixels; // width × height palette indices
    int delayCentiseconds { 10 };
    int disposal { DISPOSAL_UNSPECIFIED };
    int transparent { NO_TRANSPARENT_COLOR };
};

struct Gif {
    int width { 0 }, height { 0 };
    std::vector<std::uint32_t> palette; // 0xRRGGBB, a power of two entries
    std::vector<Frame> frames;
    int loops { -1 }; // -1: no loop block
};

inline int writeTo(GifFileType* gif, const GifByteType* data, int n)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

inline Frame filled(int width, int height, std::uint8_t index, int delay = 10)
{
    Frame f;
    f.width = width;
    f.height = height;
    f.pixels.assign(std::size_t(width) * std::size_t(height), index);
    f.delayCentiseconds = delay;
    return f;
}

inline Bytes encode(const Gif& desc)
{
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, writeTo, &err);
    if (!gif)
        return {};
    std::vector<GifColorType> colours;
    for (auto c : desc.palette)
        colours.push_back({ GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c) });
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, desc.width, desc.height, 8, 0, map);
    if (desc.loops >= 0) {
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        unsigned char loop[3] = { 1, std::uint8_t(desc.loops & 0xFF), std::uint8_t(desc.loops >> 8) };
        EGifPutExtensionBlock(gif, 3, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (const auto& f : desc.frames) {
        GraphicsControlBlock gcb { f.disposal, false, f.delayCentiseconds, f.transparent };
        GifByteType ext[4];
        std::size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr);
        std::vector<GifPixelType> row;
        for (int y = 0; y < f.height; ++y) {
            row.assign(f.pixels.begin() + std::ptrdiff_t(y) * f.width, f.pixels.begin() + std::ptrdiff_t(y + 1) * f.width);
            EGifPutLine(gif, row.data(), f.width);
        }
    }
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

// Three 8 × 8 frames, red, green, blue, 100 ms each, looping for ever.
inline Bytes threeColours()
{
    Gif g;
    g.width = 8;
    g.height = 8;
    g.palette = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF };
    g.loops = 0;
    g.frames = { filled(8, 8, 0), filled(8, 8, 1), filled(8, 8, 2) };
    return encode(g);
}

} // namespace gifwriter
