/*
 * Decodes PNG, JPEG and GIF bytes into cairo surfaces, derives new images by drawing through a
 * CGContext, and encodes images as PNG or JPEG. Bytes go through decode, which picks a decoder by
 * the leading bytes and wraps the surface in a UIImage that holds its own reference. Named lookup
 * asks NamedImageCache first, with a version number that moves when the folder list changes, and
 * then searches the folders. Surfaces hold premultiplied pixels, which pixelAt converts to
 * straight ones. Each image surface is counted once for the memory report, however many images
 * share it.
 */
#include "platform/uikit/graphics/UIImage.h"

#include "platform/uikit/graphics/AnimatedImage.h"

#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/foundation/MemoryHolders.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/NamedImageCache.h"

JV_REGISTER_CLASS(UIImage);

namespace {

constexpr const char* kImageDomain = "UIImage";

// Built on first use, so the folder list can be set even while other statics are still being
// initialised.
std::mutex& pathsLock()
{
    static std::mutex m;
    return m;
}

// Moves whenever the resource folders do, so named pictures are looked up afresh.
std::atomic<std::uint64_t> foldersVersion { 1 };

// Callers must hold pathsLock() for as long as they use the returned reference.
std::vector<std::filesystem::path>& paths()
{
    static std::vector<std::filesystem::path> p;
    return p;
}

// A read position over bytes it does not own; they must outlive the decoding.
struct PngReader {
    const Bytes* data;
    std::size_t offset;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length)
{
    auto* r = static_cast<PngReader*>(closure);
    // Cairo needs exactly the length it asks for, so a short read is an error: with 10 bytes,
    // offset 8 and length 4, 12 > 10 fails and a truncated PNG is refused.
    if (r->offset + length > r->data->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data->data() + r->offset, length);
    r->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writePng(void* closure, const unsigned char* in, unsigned int length)
{
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), in, in + length);
    return CAIRO_STATUS_SUCCESS;
}

// mgr must stay the first member, because jpegFail casts libjpeg's pointer to it back to the whole
// struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which exits the process. libjpeg does not expect this call
// to return, so it jumps back to the caller's setjmp.
void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

bool isJpeg(const Bytes& b) { return b.size() > 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }
bool isPng(const Bytes& b) { return b.size() > 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G'; }

cairo_surface_t* decodeJpeg(const Bytes& data)
{
    jpeg_decompress_struct info {};
    JpegError err {};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    // Volatile because it is assigned after setjmp; a plain local would have an indeterminate
    // value once longjmp comes back.
    cairo_surface_t* volatile surface = nullptr;
    // Entered only through jpegFail. The surface is still null if the failure came before it was
    // created.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface)
            cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Must come after the header is read, which sets the defaults, and before decompression
    // starts. Greyscale files then also give three bytes per pixel, which the line buffer relies
    // on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = int(info.output_width), h = int(info.output_height);
    // Bounds the bitmap to 16384 * 16384 * 4 bytes, 1 GiB, before anything is allocated for it.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<unsigned char> line(std::size_t(w) * 3);
    while (info.output_scanline < info.output_height) {
        unsigned char* rows[1] = { line.data() };
        // Taken before the read, since jpeg_read_scanlines advances output_scanline.
        int y = int(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y) * stride);
        // Packs R 0x12, G 0x34, B 0x56 as 0xFF123456. JPEG has no alpha, so at 255 the
        // premultiplied and straight values are the same.
        for (int x = 0; x < w; ++x)
            out[x] = 0xFF000000u | std::uint32_t(line[x * 3]) << 16 | std::uint32_t(line[x * 3 + 1]) << 8 | line[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // The pixels were written behind cairo's back; this makes it drop anything it cached about
    // them.
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool safeRelative(std::string_view name)
{
    std::filesystem::path p(name);
    if (name.empty() || p.is_absolute() || p.has_root_name())
        return false;
    // Compares whole path components, so "a/../b" is refused while "a..b" is an ordinary name.
    for (const auto& part : p)
        if (part == "..")
            return false;
    return true;
}

Bytes readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // An unreadable file gives empty bytes, which decode then rejects as an unknown format.
    if (!in)
        return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixels every picture holds, each surface counted once however many
// pictures share it, for the memory report.
struct PicturePixels {
    std::atomic<std::uint64_t> bytes { 0 };
    std::atomic<std::uint64_t> surfaces { 0 };

    PicturePixels()
    {
        MemoryHolders::set("pictures", [this] { return MemoryHolders::Held { bytes.load(), surfaces.load() }; });
    }
};

PicturePixels& picturePixels()
{
    // Never deleted: the registered callback keeps its address, and surfaces released during
    // static destruction still subtract from it.
    static PicturePixels* shared = new PicturePixels;
    return *shared;
}

// Listed in every report, with nothing held before the first picture.
[[maybe_unused]] const bool kPicturesListed = (picturePixels(), true);

// Cairo matches user data by the key's address, so the value does not matter.
const cairo_user_data_key_t kCountedKey {};

// Tags the surface with its byte count and adds that to the totals; cairo runs the release
// callback when the last reference goes, which subtracts the same number. A 100 × 50 ARGB32
// surface with stride 400 counts 20000 bytes. A surface that already carries the tag is skipped,
// so sharing adds nothing.
void countSurface(cairo_surface_t* surface)
{
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE
        || cairo_surface_get_user_data(surface, &kCountedKey))
        return;
    auto bytes = new std::uint64_t(std::uint64_t(cairo_image_surface_get_stride(surface))
        * std::uint64_t(std::max(0, cairo_image_surface_get_height(surface))));
    if (cairo_surface_set_user_data(surface, &kCountedKey, bytes, [](void* data) {
            auto* counted = static_cast<std::uint64_t*>(data);
            picturePixels().bytes -= *counted;
            picturePixels().surfaces -= 1;
            delete counted;
        })
        != CAIRO_STATUS_SUCCESS) {
        // When setting the tag fails, cairo has not taken the number over, so it is freed here and
        // the surface stays uncounted.
        delete bytes;
        return;
    }
    // The image under construction holds a reference, so the release callback cannot subtract
    // before these additions.
    picturePixels().bytes += *bytes;
    picturePixels().surfaces += 1;
}

} // namespace

// Takes its own reference, which the destructor drops; the caller keeps and must release its own.
// A scale that is zero, negative or NaN becomes 1, because size() divides by it.
UIImage::UIImage(cairo_surface_t* surface, double scale) : m_surface(cairo_surface_reference(surface)), m_scale(scale > 0 ? scale : 1)
{
    countSurface(m_surface);
}

UIImage::~UIImage()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

Result<UIImagePtr> UIImage::decode(const Bytes& data, double scale)
{
    cairo_surface_t* surface = nullptr;
    if (isPng(data)) {
        PngReader reader { &data, 0 };
        surface = cairo_image_surface_create_from_png_stream(readPng, &reader);
        // Cairo reports failure through an error surface rather than null, so the status is
        // checked and the surface is still destroyed.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return makeError(kImageDomain, 2, "malformed PNG data");
        }
        // Cairo loads a PNG without alpha as RGB24, whose top byte is undefined. Painting it onto
        // ARGB32 sets that byte to 255, which code reading alpha from it needs.
        if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
            // Keep one pixel format everywhere.
            int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
            cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            cairo_t* cr = cairo_create(argb);
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            surface = argb;
        }
    } else if (isJpeg(data)) {
        surface = decodeJpeg(data);
        if (!surface)
            return makeError(kImageDomain, 3, "malformed JPEG data");
    } else if (AnimatedImage::isGIF(data)) {
        // A still use of an animated picture shows its first frame.
        auto gif = AnimatedImage::decodeGIF(data, scale);
        if (!gif)
            return std::unexpected(gif.error());
        return (*gif)->posterImage();
    } else {
        return makeError(kImageDomain, 1, "not a PNG, JPEG or GIF image");
    }
    auto image = std::make_shared<UIImage>(surface, scale);
    // The image has its own reference by now; this drops the one from decoding.
    cairo_surface_destroy(surface);
    return image;
}

UIImagePtr UIImage::imageWithData(const Bytes& data, double scale)
{
    auto r = decode(data, scale);
    return r ? *r : nullptr;
}

namespace {

UIImage::LoadHook& loadHook()
{
    static auto* hook = new UIImage::LoadHook();
    return *hook;
}

} // namespace

void UIImage::setLoadHook(LoadHook hook) { loadHook() = std::move(hook); }

UIImagePtr UIImage::imageWithContentsOfFile(const std::filesystem::path& path)
{
    auto image = loadFile(path);
    if (image && loadHook())
        loadHook()(*image, path.string());
    return image;
}

UIImagePtr UIImage::loadFile(const std::filesystem::path& path)
{
    // "name@2x.png" carries its scale in the name.
    std::string stem = path.stem().string();
    double scale = 1;
    if (stem.ends_with("@2x"))
        scale = 2;
    else if (stem.ends_with("@3x"))
        scale = 3;
    return imageWithData(readAll(path), scale);
}

UIImagePtr UIImage::imageNamed(std::string_view name)
{
    if (!safeRelative(name))
        return nullptr;
    std::string base(name);
    std::vector<std::string> candidates;
    std::string ext = std::filesystem::path(base).extension().string();
    // A name with its extension keeps its kind; a GIF gives its first frame.
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif") {
        std::string stem = base.substr(0, base.size() - ext.size());
        candidates = { stem + "@3x" + ext, stem + "@2x" + ext, base };
    } else {
        candidates = { base + "@3x.png", base + "@2x.png", base + ".png", base + ".jpg", base + ".jpeg" };
    }
    // Read before the folder list, so if the folders change during the search the picture is
    // remembered under the older number, not the new one.
    std::uint64_t folders = foldersVersion.load();
    if (auto kept = NamedImageCache::shared().find(base, folders)) {
        // The hook hears of cached pictures too, not just of those read from disk.
        if (loadHook())
            loadHook()(*kept, base);
        return kept;
    }
    // Iterates over a copy, so the lock is not held while files are read. Folders are the outer
    // loop: a plain ".png" in an earlier folder beats an "@3x" in a later one.
    for (const auto& dir : resourcePaths()) {
        for (const auto& c : candidates) {
            std::error_code ec;
            auto p = dir / c;
            // The error_code form treats an unreadable path as absent instead of throwing. A file
            // that exists but does not decode lets the search go on to the next candidate.
            if (std::filesystem::is_regular_file(p, ec))
                if (auto image = loadFile(p)) {
                    if (loadHook())
                        loadHook()(*image, base);
                    NamedImageCache::shared().remember(base, p, folders, image);
                    return image;
                }
        }
    }
    return nullptr;
}

UIImagePtr UIImage::imageWithPixels(int width, int height, const std::vector<std::uint32_t>& argb, double scale)
{
    // The signs are checked first, so the conversions to size_t cannot wrap; a 3 × 2 image needs
    // exactly 6 words.
    if (width <= 0 || height <= 0 || argb.size() != std::size_t(width) * std::size_t(height))
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row, because cairo chooses the stride and it may be larger than width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(data + std::size_t(y) * std::size_t(stride), argb.data() + std::size_t(y) * std::size_t(width),
            std::size_t(width) * 4);
    cairo_surface_mark_dirty(surface);
    auto image = std::make_shared<UIImage>(surface, scale);
    cairo_surface_destroy(surface);
    return image;
}

UIImagePtr UIImage::imageWithColor(const UIColorPtr& color, CGSize size, double scale)
{
    auto ctx = CGContext::bitmap(size, scale);
    if (!ctx)
        return nullptr;
    ctx->setFillColor(color);
    ctx->fillRect(CGRect { {}, size });
    return ctx->makeImage();
}

void UIImage::setResourcePaths(std::vector<std::filesystem::path> p)
{
    std::lock_guard lock(pathsLock());
    paths() = std::move(p);
    ++foldersVersion;
}

void UIImage::addResourcePath(const std::filesystem::path& p)
{
    std::lock_guard lock(pathsLock());
    // Adding a folder twice changes nothing and leaves the version alone, so remembered pictures
    // stay valid.
    if (std::find(paths().begin(), paths().end(), p) == paths().end()) {
        paths().push_back(p);
        ++foldersVersion;
    }
}

std::vector<std::filesystem::path> UIImage::resourcePaths()
{
    std::lock_guard lock(pathsLock());
    return paths();
}

int UIImage::pixelWidth() const { return m_surface ? cairo_image_surface_get_width(m_surface) : 0; }
int UIImage::pixelHeight() const { return m_surface ? cairo_image_surface_get_height(m_surface) : 0; }
CGSize UIImage::size() const { return { pixelWidth() / m_scale, pixelHeight() / m_scale }; }

// Shares the pixels rather than copying them: the new image references the same surface. A field
// added to UIImage must be copied here too, or the derived images lose it.
UIImagePtr UIImage::copyWithSurface() const
{
    auto copy = std::make_shared<UIImage>(m_surface, m_scale);
    copy->m_renderingMode = m_renderingMode;
    copy->m_capInsets = m_capInsets;
    copy->m_resizable = m_resizable;
    copy->m_accessibilityIdentifier = m_accessibilityIdentifier;
    return copy;
}

UIImagePtr UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const
{
    auto copy = copyWithSurface();
    copy->m_renderingMode = mode;
    return copy;
}

UIImagePtr UIImage::resizableImageWithCapInsets(UIEdgeInsets insets) const
{
    auto copy = copyWithSurface();
    copy->m_capInsets = insets;
    copy->m_resizable = true;
    return copy;
}

UIImagePtr UIImage::imageByResizingToSize(CGSize size) const
{
    if (size.width <= 0 || size.height <= 0 || !m_surface)
        return nullptr;
    // Keeps this image's scale, so 10 × 10 points at scale 2 gives a 20 × 20 pixel bitmap.
    auto ctx = CGContext::bitmap(size, m_scale);
    if (!ctx)
        return nullptr;
    ctx->drawImage(CGRect { {}, size }, *this);
    return ctx->makeImage();
}

UIImagePtr UIImage::imageWithTintColor(const UIColorPtr& color) const
{
    if (!m_surface || !color)
        return nullptr;
    auto ctx = CGContext::bitmap(size(), m_scale);
    if (!ctx)
        return nullptr;
    ctx->setFillColor(color);
    ctx->fillRect(CGRect { {}, size() });
    // The fill must come first: DestinationIn keeps what is already drawn, multiplied by the alpha
    // of the image drawn next. Where that alpha is 128, about half of the colour remains.
    ctx->setBlendMode(CGBlendMode::DestinationIn);
    ctx->drawImage(CGRect { {}, size() }, *this);
    return ctx->makeImage();
}

std::uint32_t UIImage::pixelAt(int x, int y) const
{
    if (!m_surface || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight())
        return 0;
    // Finishes any pending drawing before the memory is read directly.
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * cairo_image_surface_get_stride(m_surface) + std::size_t(x) * 4);
    std::uint32_t a = p >> 24;
    // Also keeps the division below from dividing by zero.
    if (a == 0)
        return 0;
    // Undoes premultiplication, rounding to nearest: c = 64 with a = 128 gives (64 * 255 + 64) /
    // 128 = 128. The cap covers a component larger than its alpha, which would overflow its byte.
    auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
}

Result<Bytes> UIImage::pngData() const
{
    if (!m_surface)
        return makeError(kImageDomain, 4, "image has no bitmap");
    Bytes out;
    if (cairo_surface_write_to_png_stream(m_surface, writePng, &out) != CAIRO_STATUS_SUCCESS)
        return makeError(kImageDomain, 5, "PNG encoding failed");
    return out;
}

Result<Bytes> UIImage::jpegData(double quality) const
{
    if (!m_surface)
        return makeError(kImageDomain, 4, "image has no bitmap");
    jpeg_compress_struct info {};
    JpegError err {};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    // libjpeg allocates this buffer through jpeg_mem_dest and leaves it to the caller, so both the
    // failure path and the normal one free it.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        free(buffer);
        return makeError(kImageDomain, 6, "JPEG encoding failed");
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = JDIMENSION(pixelWidth());
    info.image_height = JDIMENSION(pixelHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality runs from 0 to 1: 0.5 becomes 50, while 0 is raised to 1 and 1.5 is cut to 100.
    jpeg_set_quality(&info, std::clamp(int(quality * 100), 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> line(std::size_t(pixelWidth()) * 3);
    for (int y = 0; y < pixelHeight(); ++y) {
        for (int x = 0; x < pixelWidth(); ++x) {
            // Transparent pixels go on white, as the platform flattens them.
            std::uint32_t p = pixelAt(x, y);
            double a = (p >> 24) / 255.0;
            for (int c = 0; c < 3; ++c) {
                // The shift picks red, green, then blue for c = 0, 1, 2. Black at alpha 128 gives
                // 0 + 255 * (1 - 128 / 255) = 127, a mid grey.
                double v = ((p >> (16 - 8 * c)) & 0xFF) * a + 255 * (1 - a);
                line[std::size_t(x) * 3 + c] = static_cast<unsigned char>(std::lround(v));
            }
        }
        unsigned char* rows[1] = { line.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes out the remaining data and settles buffer and length, so it has to precede the copy
    // into out.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + length);
    free(buffer);
    return out;
}
