/*
 * Decodes GIF data into complete frames with delays and picks the frame for a given time.
 * decodeGIF reads memory through giflib, paints each frame onto one shared canvas, makes an image
 * of it, and then applies the frame's disposal before the next. The file and name loaders end in
 * decodeGIF, while withImage wraps a single still. frameIndexAtTime relies on m_frames and
 * m_delays having equal length and on m_duration being the sum of the delays.
 */
#include "platform/uikit/graphics/AnimatedImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kGifDomain = "AnimatedImage";

// A read position in borrowed bytes, which must outlive the giflib handle. It does not pass the
// end, since readGif clamps each step.
struct GifReader {
    const Bytes* data;
    std::size_t at;
};

int readGif(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* r = static_cast<GifReader*>(gif->UserData);
    if (wanted <= 0)
        return 0;
    // Near the end this gives fewer bytes than asked, and then 0, which giflib takes as a failed
    // read.
    std::size_t n = std::min<std::size_t>(std::size_t(wanted), r->data->size() - r->at);
    std::memcpy(out, r->data->data() + r->at, n);
    r->at += n;
    return int(n);
}

// Lets unique_ptr close the handle on every return path; the closing error is dropped.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int err = 0;
        DGifCloseFile(gif, &err);
    }
};

// Packs alpha, red, green and blue from the high byte down: red 255, green 128, blue 0 gives
// 0xFFFF8000. Alpha is full, so a canvas value of 0 can mean transparent.
std::uint32_t opaque(const GifColorType& c) { return 0xFF000000u | std::uint32_t(c.Red) << 16 | std::uint32_t(c.Green) << 8 | c.Blue; }

// The NETSCAPE2.0 application block's loop count; 0 (for ever) without one.
int loopCountOf(const GifFileType& gif)
{
    for (int i = 0; i < gif.ImageCount; ++i) {
        const SavedImage& image = gif.SavedImages[i];
        // The count sits in the block after the application block, hence the stop one short of the
        // end. It is stored low byte first: bytes 1, 0, 1 give 256.
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& app = image.ExtensionBlocks[e];
            const ExtensionBlock& sub = image.ExtensionBlocks[e + 1];
            if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11
                && std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && sub.ByteCount >= 3 && sub.Bytes[0] == 1)
                return sub.Bytes[1] | sub.Bytes[2] << 8;
        }
    }
    return 0;
}

} // namespace

bool AnimatedImage::isGIF(const Bytes& data)
{
    // The length test comes first and keeps the reads after it in range.
    return data.size() >= 6 && std::memcmp(data.data(), "GIF8", 4) == 0 && (data[4] == '7' || data[4] == '9') && data[5] == 'a';
}

namespace {

// giflib names only its error codes; a file with no frame and no error
// (code 0) has none, and a null name must not reach std::string.
std::string gifErrorText(int code)
{
    const char* text = GifErrorString(code);
    return text ? text : "no image in the file";
}

} // namespace

Result<std::shared_ptr<AnimatedImage>> AnimatedImage::decodeGIF(const Bytes& data, double scale)
{
    if (!isGIF(data))
        return makeError(kGifDomain, 1, "not a GIF image");
    // Declared before the handle so that it is destroyed after it.
    GifReader reader { &data, 0 };
    int err = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readGif, &err));
    if (!gif)
        return makeError(kGifDomain, 2, std::string("malformed GIF data: ") + gifErrorText(err));
    const int width = gif->SWidth, height = gif->SHeight;
    // Widened before multiplying, so a large canvas cannot overflow int, and tested before
    // DGifSlurp reads the frames.
    if (width <= 0 || height <= 0 || std::size_t(width) * std::size_t(height) > kMaxPixels)
        return makeError(kGifDomain, 3, "GIF canvas too large or empty");
    // A cut file shows the frames read before the one it ended in.
    bool whole = DGifSlurp(gif.get()) == GIF_OK;
    // After a failed read the last counted image is dropped: 4 counted leaves 3, and a file cut in
    // its first frame leaves none and is an error.
    int frames = whole ? gif->ImageCount : gif->ImageCount - 1;
    if (frames <= 0)
        return makeError(kGifDomain, 2, std::string("malformed GIF data: ") + gifErrorText(gif->Error));
    const std::size_t canvasPixels = std::size_t(width) * std::size_t(height);
    // Each frame is kept as a full canvas however small its own rectangle, so 50 frames of 1000 by
    // 1000 count as 50 million pixels.
    if (canvasPixels * std::size_t(frames) > kMaxTotalPixels)
        return makeError(kGifDomain, 3, "GIF animation too large");

    std::shared_ptr<AnimatedImage> out(new AnimatedImage());
    out->m_loopCount = loopCountOf(*gif);
    std::vector<std::uint32_t> canvas(canvasPixels, 0);
    std::vector<std::uint32_t> before;
    for (int i = 0; i < frames; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        // Defaults for a frame without a graphics control block: no disposal, no delay, no
        // transparent colour.
        GraphicsControlBlock gcb { DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR };
        DGifSavedExtensionToGCB(gif.get(), i, &gcb);
        // A frame's own colour table wins over the global one.
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        if (!map || !frame.RasterBits)
            return makeError(kGifDomain, 2, "GIF frame without colours or pixels");
        // Must be saved before drawing, as this frame is to be undone afterwards.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS)
            before = canvas;
        const int left = frame.ImageDesc.Left, top = frame.ImageDesc.Top;
        const int fw = frame.ImageDesc.Width, fh = frame.ImageDesc.Height;
        for (int y = 0; y < fh; ++y) {
            int cy = top + y;
            if (cy < 0 || cy >= height)
                continue;
            for (int x = 0; x < fw; ++x) {
                // A frame may reach past the canvas: at left 90 and 20 wide on a canvas of 100,
                // only its first ten columns are drawn.
                int cx = left + x;
                if (cx < 0 || cx >= width)
                    continue;
                int index = frame.RasterBits[std::size_t(y) * std::size_t(fw) + std::size_t(x)];
                // Transparent pixels keep what lies beneath. Indices past the table are skipped
                // too, as they have no colour to look up.
                if (index == gcb.TransparentColor || index >= map->ColorCount)
                    continue;
                canvas[std::size_t(cy) * std::size_t(width) + std::size_t(cx)] = opaque(map->Colors[index]);
            }
        }
        auto image = UIImage::imageWithPixels(width, height, canvas, scale);
        if (!image)
            return makeError(kGifDomain, 4, "GIF frame could not be drawn");
        out->m_frames.push_back(std::move(image));
        // Stored in hundredths of a second: 10 gives 0.1 and 2 gives 0.02, while 0 and 1 fall
        // below the limit and take kDefaultDelay.
        double delay = gcb.DelayTime / 100.0;
        out->m_delays.push_back(delay < 0.02 ? kDefaultDelay : delay);
        out->m_duration += out->m_delays.back();
        // What the next frame is drawn over.
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            // Only this frame's rectangle, clipped to the canvas, is cleared, and to transparent
            // rather than the file's background colour.
            for (int y = std::max(0, top); y < std::min(height, top + fh); ++y)
                for (int x = std::max(0, left); x < std::min(width, left + fw); ++x)
                    canvas[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 0;
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            canvas.swap(before);
        }
    }
    return out;
}

std::shared_ptr<AnimatedImage> AnimatedImage::animatedImageWithContentsOfFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = decodeGIF(bytes);
    // The decoding error is dropped; callers see only null.
    return decoded ? *decoded : nullptr;
}

std::shared_ptr<AnimatedImage> AnimatedImage::animatedImageNamed(std::string_view name)
{
    std::filesystem::path rel(std::string(name).ends_with(".gif") ? std::string(name) : std::string(name) + ".gif");
    // Joining an absolute path would replace the directory, and a ".." part could climb above it.
    if (rel.is_absolute() || std::find(rel.begin(), rel.end(), "..") != rel.end())
        return nullptr;
    for (const auto& dir : UIImage::resourcePaths()) {
        // With an error code, a path that cannot be examined counts as not found instead of
        // throwing. A file that fails to decode does not stop the search either.
        std::error_code ec;
        if (auto p = dir / rel; std::filesystem::is_regular_file(p, ec))
            if (auto image = animatedImageWithContentsOfFile(p))
                return image;
    }
    return nullptr;
}

std::shared_ptr<AnimatedImage> AnimatedImage::withImage(UIImagePtr image)
{
    if (!image)
        return nullptr;
    std::shared_ptr<AnimatedImage> out(new AnimatedImage());
    out->m_frames.push_back(std::move(image));
    // Keeps the two lists equal in length; m_duration is left alone, as a still has no timeline.
    out->m_delays.push_back(0);
    return out;
}

std::size_t AnimatedImage::frameIndexAtTime(double seconds) const
{
    if (m_frames.size() < 2 || !(m_duration > 0) || !std::isfinite(seconds))
        return 0;
    // Negative times count as 0 and later ones wrap. With delays 0.1, 0.2 and 0.1, a time of 0.95
    // wraps to 0.15, passes the first frame and lands in the second, index 1.
    double t = std::fmod(std::max(0.0, seconds), m_duration);
    for (std::size_t i = 0; i < m_delays.size(); ++i) {
        if (t < m_delays[i])
            return i;
        t -= m_delays[i];
    }
    // Reached only if rounding leaves a remainder after the last delay.
    return m_frames.size() - 1;
}
