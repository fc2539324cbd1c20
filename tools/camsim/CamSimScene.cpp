/*
 * Draws one frame with cairo and turns it into the three I420 planes an encoder reads. draw()
 * paints the scene, the caption and the band into the RGB surface, then toI420() fills the planes
 * from it, and for a fisheye scene throughLens() replaces the rows above the band with the filmed
 * ones. The surface and planes are allocated once and overwritten by each draw, so plane() and
 * aboveBand() show the last frame drawn. The band's height is worked out both in draw() and in
 * bandRows(), and the two must agree.
 */
#include "tools/camsim/CamSimScene.h"

#include "tools/camsim/CamSimFisheyeLens.h"

#include "platform/uikit/graphics/FontWorkUnwatched.h"

#include <cairo.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>

namespace {
// One switch for every scene in the process; atomic, so it can be set on one thread while another
// draws.
std::atomic<bool> g_timeCodeBand { true };
} // namespace

void CamSimScene::setTimeCodeBand(bool shown) { g_timeCodeBand = shown; }
bool CamSimScene::timeCodeBand() { return g_timeCodeBand; }

CamSimScene::CamSimScene(int width, int height, std::string name)
    : m_width(width), m_height(height), m_name(std::move(name))
{
    // RGB24 gives each pixel a 32-bit word, which toI420() takes apart. The planes are packed
    // without row padding, as stride() reports; an odd width or height rounds down for chroma.
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    m_planes[0].resize(std::size_t(width) * height);
    m_planes[1].resize(std::size_t(width / 2) * (height / 2));
    m_planes[2].resize(std::size_t(width / 2) * (height / 2));
}

CamSimScene::~CamSimScene() { cairo_surface_destroy(m_surface); }

// The sum covers the 14 bytes before it, at most 14 * 255 = 3570, so it can't overflow 16 bits.
// Pan and tilt go through uint16_t so that negative angles shift as plain bits: -2 becomes ff fe.
std::vector<std::uint8_t> CamSimScene::bandBytes(const CamSimSceneState& s)
{
    std::vector<std::uint8_t> b;
    for (int shift = 56; shift >= 0; shift -= 8)
        b.push_back(std::uint8_t(s.timeMs >> shift));
    b.push_back(std::uint8_t(std::uint16_t(s.pan) >> 8));
    b.push_back(std::uint8_t(s.pan));
    b.push_back(std::uint8_t(std::uint16_t(s.tilt) >> 8));
    b.push_back(std::uint8_t(s.tilt));
    b.push_back(s.zoom);
    b.push_back(s.cameraIndex);
    std::uint16_t sum = 0;
    for (auto byte : b)
        sum = std::uint16_t(sum + byte);
    b.push_back(std::uint8_t(sum >> 8));
    b.push_back(std::uint8_t(sum));
    return b;
}

void CamSimScene::draw(const CamSimSceneState& state)
{
    cairo_t* cr = cairo_create(m_surface);
    double w = m_width, h = m_height;
    // Rounded down to an even number, so each of the two rows is a whole number of pixels high:
    // 720 gives 60, 500 gives 40 rather than 41.
    double band = std::floor(h / 12.0 / 2.0) * 2.0;
    // The view pans across a wide world: hills whose x moves with pan.
    double sceneHeight = timeCodeBand() ? h - band : h;
    cairo_save(cr);
    if (state.flipped) {
        cairo_rectangle(cr, 0, 0, w, sceneHeight);
        cairo_clip(cr);
        // Moving the origin to the far corner and negating both axes puts scene point (x, y) at (w
        // - x, sceneHeight - y), a half turn that stays above the band.
        cairo_translate(cr, w, sceneHeight);
        cairo_scale(cr, -1, -1);
    }
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.35, 0.55, 0.85);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.75, 0.85, 0.95);
    // The stops at 0.6 and 0.61 lie close together, which makes a sharp horizon instead of a long
    // blend from sky to ground.
    cairo_pattern_add_color_stop_rgb(sky, 0.61, 0.30, 0.55, 0.25);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.20, 0.40, 0.15);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // A full turn of 360 moves the hills by one picture width: at width 1280 a pan of 90 shifts
    // them 320 pixels left. fmod keeps the sign, so a negative pan shifts them right.
    double shift = std::fmod(state.pan * w / 360.0, w);
    cairo_set_source_rgb(cr, 0.85, 0.35, 0.20);
    for (int i = -1; i < 3; ++i) {
        // Hills stand half a width apart, starting left of the picture so that one can slide in.
        // From M_PI to 2 * M_PI is the upper half circle, as cairo's y grows downwards; a larger
        // tilt therefore lowers the hills.
        cairo_arc(cr, i * w / 2 - shift, h * (0.62 + state.tilt / 900.0), h * 0.12 * state.zoom, M_PI, 2 * M_PI);
        cairo_fill(cr);
    }
    // Drawn before the restore, so the light turns with the scene when the camera is flipped.
    if (state.lit) {
        cairo_pattern_t* light = cairo_pattern_create_radial(w * 0.85, 0, 0, w * 0.85, 0, w * 0.7);
        cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.95, 0.6, 0.85);
        cairo_pattern_add_color_stop_rgba(light, 1, 1, 0.9, 0.5, 0);
        cairo_set_source(cr, light);
        cairo_rectangle(cr, 0, 0, w, sceneHeight);
        cairo_fill(cr);
        cairo_pattern_destroy(light);
    }
    // The caption is the camera's own overlay, laid over the picture after
    // the sensor's flip: it stays upright.
    cairo_restore(cr);
    // Clock of the frame's time as the camera's clock reads it: the local
    // zone (the home's in a world run for one), as its recordings' days.
    std::time_t seconds = std::time_t(state.timeMs / 1000);
    std::tm tm {};
    localtime_r(&seconds, &tm);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
        tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(state.timeMs % 1000));
    {
        FontWorkUnwatched unwatched;
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_source_rgb(cr, 1, 1, 1);
        if (m_fisheye) {
            // The lens wraps this picture round its half sphere, and the
            // app's flat view looks along the lens axis: near the left edge
            // the caption would sit by the circle's rim, where no flat view
            // reaches. Centred and small, it spans about 60° of the 80° the
            // view first shows across its shorter side, in the sky above
            // the hill.
            cairo_set_font_size(cr, h / 24);
            auto centred = [&](const char* line, double y) {
                cairo_text_extents_t extents;
                cairo_text_extents(cr, line, &extents);
                // The bearing is the gap between the pen position and the first ink. Taking it off
                // centres the ink itself: width 1000, text 200 wide, bearing 4 puts the pen at 396
                // and the ink at 400 to 600.
                cairo_move_to(cr, (w - extents.width) / 2 - extents.x_bearing, y);
                cairo_show_text(cr, line);
            };
            centred(m_name.c_str(), sceneHeight * 0.38);
            centred(text, sceneHeight * 0.45);
        } else {
            cairo_set_font_size(cr, h / 14);
            // Midway down on the left: the pages lay their recording badge
            // over the picture's top middle and their tools along its bottom.
            cairo_move_to(cr, w * 0.03, h * 0.43);
            cairo_show_text(cr, m_name.c_str());
            cairo_move_to(cr, w * 0.03, h * 0.53);
            cairo_show_text(cr, text);
        }
    }
    // Time-code band.
    auto bytes = bandBytes(state);
    for (int row = 0; row < (timeCodeBand() ? 2 : 0); ++row) {
        double y = h - band + row * band / 2;
        for (int bit = 0; bit < 64; ++bit) {
            // Bit 9 of the second row is byte 8 + 1 = 9, shifted right by 7 - 1 = 6: the most
            // significant bit is leftmost.
            int value = (bytes[std::size_t(row * 8 + bit / 8)] >> (7 - bit % 8)) & 1;
            cairo_set_source_rgb(cr, value, value, value);
            // Neighbouring cells round the same edge, so they meet without gap or overlap and stay
            // pure black or white. At width 1000 cell 1 runs from 16 to 31.
            double x0 = std::round(bit * w / 64), x1 = std::round((bit + 1) * w / 64);
            cairo_rectangle(cr, x0, y, x1 - x0, band / 2);
            cairo_fill(cr);
        }
    }
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the pixels are read directly. The lens works on the
    // planes, so it comes after the conversion.
    cairo_surface_flush(m_surface);
    toI420();
    if (m_fisheye)
        throughLens();
}

int CamSimScene::bandRows() const { return timeCodeBand() ? int(std::floor(m_height / 12.0 / 2.0) * 2.0) : 0; }

// With a fisheye the planes already hold the filmed picture, so the copy kept by throughLens() is
// returned; it is empty until the first draw.
CamSimPicture CamSimScene::aboveBand() const { return m_fisheye ? m_beforeLens : planesAboveBand(); }

CamSimPicture CamSimScene::planesAboveBand() const
{
    int rows = m_height - bandRows();
    CamSimPicture flat;
    for (int k = 0; k < 3; ++k) {
        int w = k == 0 ? m_width : m_width / 2, h = k == 0 ? rows : rows / 2;
        // Packed rows make the part above the band a simple prefix of each plane. At height 720
        // that is 660 luma rows and 330 chroma rows.
        flat.planes[k] = { w, h, std::vector<std::uint8_t>(m_planes[k].begin(), m_planes[k].begin() + std::ptrdiff_t(w) * h) };
    }
    return flat;
}

void CamSimScene::throughLens()
{
    // Saved first, because the loop below overwrites the planes it came from.
    m_beforeLens = planesAboveBand();
    CamSimPicture filmed = CamSimFisheyeLens::film(m_beforeLens, m_width, m_height);
    int band = bandRows();
    for (int k = 0; k < 3; ++k) {
        const auto& from = filmed.planes[k];
        int keep = from.height - (k == 0 ? band : band / 2);
        // Only rows above the band are copied, which leaves the flat band from toI420() in place.
        // The filmed planes must be as wide as the scene's, or the rows would slip.
        std::copy(from.bytes.begin(), from.bytes.begin() + std::ptrdiff_t(keep) * from.width, m_planes[k].begin());
    }
}

void CamSimScene::toI420()
{
    const std::uint8_t* data = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    // BT.709, video range.
    auto rgbAt = [&](int x, int y, double& r, double& g, double& b) {
        // Cairo's stride can exceed width * 4, so rows are stepped by stride. The word is in
        // native byte order, with red in bits 16 to 23.
        std::uint32_t px = *reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride + x * 4);
        r = (px >> 16 & 0xff) / 255.0;
        g = (px >> 8 & 0xff) / 255.0;
        b = (px & 0xff) / 255.0;
    };
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            double r, g, b;
            rgbAt(x, y, r, g, b);
            double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            // Black gives 16 and white 16 + 219 = 235.
            m_planes[0][std::size_t(y) * m_width + x] = std::uint8_t(std::lround(16 + 219 * luma));
        }
    }
    for (int y = 0; y < m_height / 2; ++y) {
        for (int x = 0; x < m_width / 2; ++x) {
            double cb = 0, cr = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    double r, g, b;
                    rgbAt(2 * x + dx, 2 * y + dy, r, g, b);
                    double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
                    // The divisors scale each difference to -0.5 to 0.5: pure blue gives (1 -
                    // 0.0722) / 1.8556 = 0.5, stored as 128 + 112 = 240. Grey gives 128. The sum
                    // over four pixels is averaged by the / 4 below.
                    cb += (b - luma) / 1.8556;
                    cr += (r - luma) / 1.5748;
                }
            std::size_t at = std::size_t(y) * (m_width / 2) + x;
            m_planes[1][at] = std::uint8_t(std::lround(128 + 224 * cb / 4));
            m_planes[2][at] = std::uint8_t(std::lround(128 + 224 * cr / 4));
        }
    }
}
