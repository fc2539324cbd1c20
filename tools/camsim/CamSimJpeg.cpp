/*
 * Compresses a scene's three planes into JPEG bytes in memory, row by row. Each row is widened to
 * interleaved YCbCr at full size, and libjpeg halves the chroma again; as each 2 × 2 block repeats
 * one sample, averaging gives that sample back.
 */
#include "tools/camsim/CamSimJpeg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "tools/camsim/CamSimScene.h"

Bytes CamSimJpeg::encode(const CamSimScene& scene, int quality)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(scene.width());
    info.image_height = JDIMENSION(scene.height());
    // The component count and colour space must be set before jpeg_set_defaults(), which derives
    // the file's layout from them.
    info.input_components = 3;
    info.in_color_space = JCS_YCbCr;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(scene.width()) * 3);
    while (info.next_scanline < info.image_height) {
        int y = int(info.next_scanline);
        const std::uint8_t* luma = scene.plane(0) + y * scene.stride(0);
        const std::uint8_t* cb = scene.plane(1) + (y / 2) * scene.stride(1);
        const std::uint8_t* cr = scene.plane(2) + (y / 2) * scene.stride(2);
        for (int x = 0; x < scene.width(); ++x) {
            // Video range to the full range JPEG's YCbCr means.
            auto full = [](int v, int low, int span) { return std::uint8_t(std::clamp((v - low) * 255 / span, 0, 255)); };
            // Luma 16 becomes 0 and 235 becomes (235 - 16) * 255 / 219 = 255; values outside that
            // range are clamped.
            row[3 * x] = full(luma[x], 16, 219);
            row[3 * x + 1] = std::uint8_t(std::clamp(128 + (cb[x / 2] - 128) * 255 / 224, 0, 255));
            row[3 * x + 2] = std::uint8_t(std::clamp(128 + (cr[x / 2] - 128) * 255 / 224, 0, 255));
        }
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress(). libjpeg allocated the
    // buffer with malloc, so it is copied and then freed here.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}
