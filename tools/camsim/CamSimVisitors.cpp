/*
 * Draws a door scene with cairo, optionally puts a visitor's face on it, and encodes the result as
 * JPEG in memory. A number picks the visitor through atEvent() and, given to doorPicture(), the
 * place of the face, so the same number gives the same picture. drawDoor() paints the whole
 * background and must come before drawFace(); jpegOf() then reads the finished pixels.
 */
#include "tools/camsim/CamSimVisitors.h"

#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <jpeglib.h>

namespace {

// Adds an ellipse to the path by scaling a unit circle; the caller fills it. The scale is undone
// before returning, so it does not distort later drawing.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void drawDoor(cairo_t* cr, double w, double h)
{
    // The gradient covers every pixel, so nothing of the fresh surface shows through.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.7, 0.85);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.35, 0.45, 0.3);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // The door frame behind the visitor.
    cairo_set_source_rgb(cr, 0.45, 0.32, 0.22);
    // Two posts, from 12 to 24 and from 76 to 88 percent of the width, leave the middle free for
    // the face.
    cairo_rectangle(cr, w * 0.12, h * 0.05, w * 0.12, h * 0.95);
    cairo_rectangle(cr, w * 0.76, h * 0.05, w * 0.12, h * 0.95);
    cairo_fill(cr);
}

// Paints from back to front, each part covering the last: shoulders, hair, skin, brows, eyes,
// nose, mouth, then glasses and freckles. The size is the face's height, and nearly all offsets
// are fractions of it or of the width, so the face scales with the picture.
void drawFace(cairo_t* cr, double cx, double cy, double size, const CamSimVisitor& v)
{
    double w = size * v.faceWidth, h = size;
    cairo_set_source_rgb(cr, v.shirt[0], v.shirt[1], v.shirt[2]);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + h);
    cairo_scale(cr, size * 0.9, size * 0.45);
    // With y pointing down, the angles from pi to two pi are the upper half of the circle. The
    // shoulders therefore peak at 0.55 of the height below the centre, just under the chin at 0.5.
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);

    cairo_set_source_rgb(cr, v.hair[0], v.hair[1], v.hair[2]);
    // Larger than the skin and shifted up, so after the skin is painted a rim of hair remains on
    // top and at the sides.
    ellipse(cr, cx, cy - h * 0.12, w * 0.56, h * 0.6);
    cairo_fill(cr);

    cairo_pattern_t* skin = cairo_pattern_create_radial(cx, cy - h * 0.05, 0, cx, cy, w * 0.55);
    // The highlight is capped at full intensity: a skin value of 0.98 would become 1.029. The
    // darker edge needs no cap.
    cairo_pattern_add_color_stop_rgb(skin, 0, std::min(1.0, v.skin[0] * 1.05), std::min(1.0, v.skin[1] * 1.05), std::min(1.0, v.skin[2] * 1.05));
    cairo_pattern_add_color_stop_rgb(skin, 1, v.skin[0] * 0.75, v.skin[1] * 0.75, v.skin[2] * 0.75);
    cairo_set_source(cr, skin);
    ellipse(cr, cx, cy, w * 0.5, h * 0.5);
    cairo_fill(cr);
    cairo_pattern_destroy(skin);

    double eyeY = cy - h * v.eyeLine, eyeX = w * v.eyeGap;
    cairo_set_source_rgb(cr, v.hair[0] * 0.8, v.hair[1] * 0.8, v.hair[2] * 0.8);
    cairo_set_line_width(cr, h * 0.035);
    // The two passes, -1 and 1, mirror the offset for the left and right side.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * eyeX - w * 0.11, eyeY - h * 0.08);
        cairo_line_to(cr, cx + side * eyeX + w * 0.11, eyeY - h * 0.09);
        cairo_stroke(cr);
    }
    for (int side = -1; side <= 1; side += 2) {
        // Shadow, white and pupil are filled in this order, each smaller than the one before.
        cairo_set_source_rgba(cr, 0.2, 0.12, 0.08, 0.35);
        ellipse(cr, cx + side * eyeX, eyeY, w * 0.14, h * 0.06);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        ellipse(cr, cx + side * eyeX, eyeY, w * 0.09, h * 0.035);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.07, 0.05);
        cairo_arc(cr, cx + side * eyeX, eyeY, h * 0.028, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, 0.3, 0.18, 0.12, 0.5);
    cairo_set_line_width(cr, h * 0.015);
    cairo_move_to(cr, cx, eyeY + h * 0.02);
    cairo_line_to(cr, cx - w * 0.05, cy + h * 0.1);
    cairo_line_to(cr, cx + w * 0.03, cy + h * 0.12);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.55, 0.2, 0.2);
    ellipse(cr, cx, cy + h * 0.25, w * v.mouthWidth, h * 0.035);
    cairo_fill(cr);
    if (v.glasses) {
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
        cairo_set_line_width(cr, h * 0.02);
        for (int side = -1; side <= 1; side += 2) {
            cairo_rectangle(cr, cx + side * eyeX - w * 0.13, eyeY - h * 0.06, w * 0.26, h * 0.12);
            cairo_stroke(cr);
        }
        // The bridge joins the inner edges of the two lenses: with an eye gap of 0.21 it spans
        // 0.16 of the face width.
        cairo_move_to(cr, cx - eyeX + w * 0.13, eyeY);
        cairo_line_to(cr, cx + eyeX - w * 0.13, eyeY);
        cairo_stroke(cr);
    }
    if (v.freckles) {
        cairo_set_source_rgba(cr, 0.45, 0.25, 0.15, 0.8);
        for (int i = 0; i < 6; ++i)
            for (int side = -1; side <= 1; side += 2) {
                // Six dots a cheek, in three columns and two rows. For i = 4 the column is 1 and
                // the row 1, so the dot sits 0.16 of the width out and 0.07 of the height down.
                cairo_arc(cr, cx + side * (w * 0.12 + w * 0.04 * (i % 3)), cy + h * 0.04 + h * 0.03 * (i / 3), h * 0.012, 0, 2 * M_PI);
                cairo_fill(cr);
            }
    }
}

Bytes jpegOf(cairo_surface_t* surface)
{
    // Completes any pending cairo drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates and grows one itself; it is released with free()
    // below.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Picks its defaults from the input colour space, so that must be set first, and the quality
    // after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    // Each jpeg_write_scanlines() call advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        // cairo's RGB24 is one native-endian 32-bit word per pixel: 0x00RRGGBB.
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + std::size_t(info.next_scanline) * std::size_t(stride));
        for (int x = 0; x < width; ++x) {
            // The word 0x00336699 becomes the bytes 0x33, 0x66, 0x99.
            row[std::size_t(x) * 3] = std::uint8_t(pixels[x] >> 16);
            row[std::size_t(x) * 3 + 1] = std::uint8_t(pixels[x] >> 8);
            row[std::size_t(x) * 3 + 2] = std::uint8_t(pixels[x]);
        }
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copied only after compression has finished, when the pointer and size are final.
    Bytes jpeg(out, out + size);
    free(out);
    return jpeg;
}

} // namespace

const std::vector<CamSimVisitor>& CamSimVisitors::all()
{
    // Built once, on first use, so references and indexes stay good. The order matters: atEvent()
    // and indexNamed() both count in it. Entries that leave out the last two flags have neither
    // glasses nor freckles.
    static const std::vector<CamSimVisitor> visitors {
        { "Ada", 0.78, 0.20, 0.08, 0.16, { 0.93, 0.76, 0.62 }, { 0.25, 0.15, 0.08 }, { 0.2, 0.3, 0.5 }, false, true },
        { "Bram", 0.85, 0.22, 0.10, 0.20, { 0.65, 0.45, 0.32 }, { 0.08, 0.06, 0.05 }, { 0.55, 0.15, 0.15 } },
        { "Cleo", 0.72, 0.19, 0.06, 0.13, { 0.98, 0.85, 0.75 }, { 0.75, 0.6, 0.3 }, { 0.15, 0.45, 0.25 } },
        { "Dario", 0.80, 0.21, 0.08, 0.18, { 0.62, 0.44, 0.32 }, { 0.2, 0.2, 0.2 }, { 0.35, 0.35, 0.4 }, true, false },
    };
    return visitors;
}

// With four visitors, event 5 brings index 1, Bram.
const CamSimVisitor& CamSimVisitors::atEvent(std::uint64_t event) { return all()[event % all().size()]; }

std::optional<std::size_t> CamSimVisitors::indexNamed(const std::string& name)
{
    for (std::size_t i = 0; i < all().size(); ++i)
        if (all()[i].name == name)
            return i;
    return std::nullopt;
}

Bytes CamSimVisitors::doorPicture(const CamSimVisitor& visitor, int width, int height, std::uint64_t sighting)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    double w = width, h = height;
    drawDoor(cr, w, h);
    // Three steps each across and up: sightings differ but repeat.
    double dx = double(int(sighting % 3) - 1) * w * 0.06;
    double dy = double(int((sighting / 3) % 3) - 1) * h * 0.03;
    drawFace(cr, w * 0.5 + dx, h * 0.5 + dy, h * 0.4, visitor);
    cairo_destroy(cr);
    Bytes jpeg = jpegOf(surface);
    cairo_surface_destroy(surface);
    return jpeg;
}

Bytes CamSimVisitors::emptyDoorPicture(int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    drawDoor(cr, width, height);
    cairo_destroy(cr);
    Bytes jpeg = jpegOf(surface);
    cairo_surface_destroy(surface);
    return jpeg;
}
