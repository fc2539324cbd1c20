/*
 * Turns JPEG or PNG bytes into tightly packed grey or BGR samples, and BGR rows into JPEG bytes.
 * decode() picks the reader by the leading bytes, not by a file's name, and decodeFile() only
 * loads the bytes for it. Both libraries leave a fatal error by a long jump, so the two readers
 * and writeJpeg() each set a landing point that frees the library's state and returns false. The
 * pixels, row pointers and output buffer belong to their callers, which the jump does not skip.
 */
#include "tools/camsim/CamSimPictureCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

// The manager must stay the first member: leaveJpeg() gets only a pointer to it and casts that to
// the whole struct.
struct JpegErrors {
    jpeg_error_mgr manager {};
    std::jmp_buf jump {};
};

// libjpeg requires that this handler does not return; its default one ends the process.
void leaveJpeg(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Replaces libjpeg's default, which prints to stderr.
void quietJpeg(j_common_ptr) { }

bool isJpeg(const Bytes& bytes) { return bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF; }

bool isPng(const Bytes& bytes) { return bytes.size() > 8 && png_sig_cmp(bytes.data(), 0, 8) == 0; }

// Kept out of the function that calls setjmp: nothing there may need a
// destructor when libjpeg jumps back.
bool withinSide(std::uint64_t width, std::uint64_t height, int maxSide)
{
    // A limit of zero or less means no limit; otherwise a side equal to it still passes.
    return maxSide <= 0 || (width <= std::uint64_t(maxSide) && height <= std::uint64_t(maxSide));
}

bool readJpeg(const Bytes& encoded, int channels, int maxSide, CamSimPixels& out)
{
    jpeg_decompress_struct info {};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &leaveJpeg;
    errors.manager.output_message = &quietJpeg;
    // Errors below land here. info starts zeroed, so if creating it fails there is simply nothing
    // to free.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, encoded.data(), static_cast<unsigned long>(encoded.size()));
    jpeg_read_header(&info, TRUE);
    // Checked once the header is read and before the pixels are allocated, so an oversized picture
    // costs no pixel memory.
    if (!withinSide(info.image_width, info.image_height, maxSide)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Must follow jpeg_read_header(), which sets a default of its own. libjpeg does the
    // conversion; one it does not support ends in the error jump.
    info.out_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.channels = channels;
    std::size_t row = std::size_t(out.width) * std::size_t(channels);
    out.data.resize(row * std::size_t(out.height));
    while (info.output_scanline < info.output_height) {
        // Rows are packed without padding: at 640 pixels of BGR, row 10 starts at byte 19200.
        JSAMPROW line = out.data.data() + row * info.output_scanline;
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

struct PngSource {
    const Bytes* bytes;
    std::size_t offset;
};

void readPngBytes(png_structp png, png_bytep into, png_size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // offset does not pass the size, so the subtraction cannot wrap. png_error() does not return,
    // so a short source never reaches the copy.
    if (source->bytes->size() - source->offset < length)
        png_error(png, "truncated");
    std::memcpy(into, source->bytes->data() + source->offset, length);
    source->offset += length;
}

void quietPng(png_structp, png_const_charp) { }

bool readPng(const Bytes& encoded, int channels, int maxSide, CamSimPixels& out, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &quietPng);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source { &encoded, 0 };
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, &readPngBytes);
    png_read_info(png, info);
    // Raising an error here reuses the landing point above, which frees both structs.
    if (!withinSide(png_get_image_width(png, info), png_get_image_height(png, info), maxSide))
        png_error(png, "too large");
    int colour = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    // As OpenCV's reader: 8 bits a sample, no alpha, grey by its weights.
    if (depth == 16)
        png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if ((colour & PNG_COLOR_MASK_COLOR) == 0 && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Transparency is turned into an alpha channel and then stripped, so pixels keep their stored
    // colour and are not blended with a background.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_set_strip_alpha(png);
    bool colourSource = colour == PNG_COLOR_TYPE_PALETTE || (colour & PNG_COLOR_MASK_COLOR) != 0;
    if (channels == 1) {
        // The weights are red and green; blue gets the remaining 0.114. The 1 makes libpng convert
        // coloured pixels without a warning or an error.
        if (colourSource)
            png_set_rgb_to_gray(png, 1, 0.299, 0.587);
    } else {
        if (!colourSource)
            png_set_gray_to_rgb(png);
        png_set_bgr(png);
    }
    png_set_interlace_handling(png);
    // Applies the conversions requested above to info, so the size and row bytes read below
    // describe the output and not the file.
    png_read_update_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    out.channels = channels;
    std::size_t row = std::size_t(out.width) * std::size_t(channels);
    // libpng writes whole rows through the pointers below, so a longer row than planned would run
    // past the buffer.
    if (png_get_rowbytes(png, info) != row)
        png_error(png, "unexpected row size");
    out.data.resize(row * std::size_t(out.height));
    rows.resize(std::size_t(out.height));
    // The pointers lead into out.data, so it must have its final size first and not be resized
    // until the image is read.
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = out.data.data() + row * y;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its last pixel still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

std::optional<CamSimPixels> CamSimPictureCodec::decode(const Bytes& encoded, int channels, int maxSide)
{
    if (channels != 1 && channels != 3)
        return std::nullopt;
    CamSimPixels pixels;
    std::vector<png_bytep> rows;
    bool read = isJpeg(encoded) ? readJpeg(encoded, channels, maxSide, pixels)
        : isPng(encoded)        ? readPng(encoded, channels, maxSide, pixels, rows)
                                : false;
    if (!read || pixels.width <= 0 || pixels.height <= 0)
        return std::nullopt;
    return pixels;
}

std::optional<CamSimPixels> CamSimPictureCodec::decodeFile(const std::string& path, int channels)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // An empty file gives no bytes, matches neither signature and comes back as nullopt.
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decode(bytes, channels);
}

namespace {

bool writeJpeg(const std::uint8_t* bgr, int width, int height, std::size_t stride, int quality,
    unsigned char** buffer, unsigned long* size)
{
    jpeg_compress_struct info {};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &leaveJpeg;
    errors.manager.output_message = &quietJpeg;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // Both pointers lead to the caller's variables, so the caller can still free what libjpeg
    // allocated after a failed write.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The cast is needed because libjpeg's row type is not const; compression only reads the
        // row. The stride may include padding: width 100 with stride 320 skips 20 bytes a row.
        JSAMPROW line = const_cast<std::uint8_t*>(bgr + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

Bytes CamSimPictureCodec::encodeJpeg(const std::uint8_t* bgr, int width, int height, std::size_t stride, int quality)
{
    if (!bgr || width <= 0 || height <= 0 || stride < std::size_t(width) * 3)
        return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool written = writeJpeg(bgr, width, height, stride, quality, &buffer, &size);
    Bytes jpeg;
    if (written && buffer)
        jpeg.assign(buffer, buffer + size);
    // Runs after failure too, since libjpeg may have allocated the buffer before the error;
    // freeing null does nothing.
    std::free(buffer);
    return jpeg;
}
