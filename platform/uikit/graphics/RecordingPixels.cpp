/*
 * Replays both recordings into separate images of the same size and compares their bytes. The ink
 * box is first widened to whole pixels, and empty or oversized boxes are settled before an image
 * is made. Both images are released here; the recordings stay the caller's.
 */
#include "platform/uikit/graphics/RecordingPixels.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace recordingpixels {

namespace {

cairo_surface_t* rasterize(cairo_surface_t* recording, double x0, double y0, int width, int height)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_t* cr = cairo_create(image);
    // The negative offset brings device point (x0, y0) to the image's top left pixel.
    cairo_set_source_surface(cr, recording, -x0, -y0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    return image;
}

} // namespace

bool samePixels(cairo_surface_t* a, cairo_surface_t* b, const CGRect& ink)
{
    if (!a || !b)
        return false;
    if (ink.size.width <= 0 || ink.size.height <= 0)
        return true;
    // Partly covered pixels count: an ink box from 1.5 to 3.2 starts at 1 and is 3 wide.
    double x0 = std::floor(ink.minX()), y0 = std::floor(ink.minY());
    double w = std::ceil(ink.maxX()) - x0, h = std::ceil(ink.maxY()) - y0;
    if (w * h > kMaxComparedPixels)
        return false;
    const int width = int(w), height = int(h);
    cairo_surface_t* pa = rasterize(a, x0, y0, width, height);
    cairo_surface_t* pb = pa ? rasterize(b, x0, y0, width, height) : nullptr;
    bool same = pa && pb;
    if (same) {
        // One stride serves both images, since they share format and width.
        const int stride = cairo_image_surface_get_stride(pa);
        const unsigned char* da = cairo_image_surface_get_data(pa);
        const unsigned char* db = cairo_image_surface_get_data(pb);
        same = std::memcmp(da, db, std::size_t(stride) * std::size_t(height)) == 0;
    }
    if (pa)
        cairo_surface_destroy(pa);
    if (pb)
        cairo_surface_destroy(pb);
    return same;
}

} // namespace recordingpixels
