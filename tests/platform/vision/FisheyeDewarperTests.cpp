// The de-warp maps against OpenCV's own fisheye projection: for sample
// pixels of views that look straight, pan, tilt, zoom, hang from the
// ceiling, scale the template to another frame size and bend with
// distortion terms, the ray the view's pinhole sends (worked out here from
// the view's documented geometry) lands where cv::fisheye::distortPoints
// puts it, within half a pixel; rays outside the lens get no picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <opencv2/calib3d.hpp>

#include "platform/vision/FisheyeDewarper.h"

namespace {

double rad(double degrees) { return degrees * std::numbers::pi / 180; }

cv::Matx33d rx(double a) { return { 1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a) }; }
cv::Matx33d ry(double a) { return { std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a) }; }
cv::Matx33d rz(double a) { return { std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1 }; }

struct View {
    const char* name;
    const char* lens;
    int frameWidth, frameHeight;
    FisheyeViewState view;
    int outputWidth, outputHeight;
};

// The camera ray of a view pixel: the view's pinhole, turned as the view looks.
cv::Vec3d cameraRay(const View& v, double j, double i)
{
    double fov = std::min(80 / v.view.zoom, 150.0);
    // The field spans the shorter side: a wide view sees further each way.
    double f = std::min(v.outputWidth, v.outputHeight) / 2.0 / std::tan(rad(fov) / 2);
    cv::Vec3d ray((j - (v.outputWidth - 1) / 2.0) / f, (i - (v.outputHeight - 1) / 2.0) / f, 1);
    cv::Matx33d turn = v.view.mount == 1 ? rz(rad(v.view.yawDegrees)) * rx(rad(v.view.pitchDegrees - 45))
                                         : ry(rad(v.view.yawDegrees)) * rx(rad(v.view.pitchDegrees));
    return turn * ray;
}

const View kViews[] = {
    { "straight ahead", "536 536 536 1072 1072 T: 7", 1072, 1072, { 0, 0, 1, 0 }, 320, 180 },
    { "panned right and up", "536 536 536 1072 1072 T: 7", 1072, 1072, { 35, 20, 1, 0 }, 320, 180 },
    { "tall, panned left", "536 536 536 1072 1072 T: 7", 1072, 1072, { -20, 10, 1, 0 }, 180, 320 },
    { "panned left, down, zoomed in", "536 536 536 1072 1072 T: 7", 1072, 1072, { -50, -30, 3.5, 0 }, 320, 180 },
    { "zoomed out wide", "536 536 536 1072 1072 T: 7", 1072, 1072, { 40, 0, 0.5, 0 }, 300, 200 },
    { "ceiling, turned", "536 536 536 1072 1072 T: 7", 1072, 1072, { 130, 10, 1.5, 1 }, 320, 180 },
    { "template scaled to a smaller frame", "960 540 540 1920 1080 T: 7", 640, 360, { -20, 15, 1.2, 0 }, 225, 127 },
    { "off-centre circle, wider lens", "700 500 480 1400 1000 F: 200 T: 7", 1400, 1000, { 25, -10, 2, 0 }, 160, 90 },
    { "with distortion terms", "536 536 536 1072 1072 T: 7 D: 0.05 -0.01 0.002 0", 1072, 1072, { -15, 25, 1, 0 },
        320, 180 },
};

} // namespace

TEST(FisheyeDewarper, MapsLandWhereOpenCVsFisheyeProjectionPutsTheirRays)
{
    for (const auto& v : kViews) {
        auto lens = FisheyeLensTemplate::parse(v.lens);
        ASSERT_TRUE(lens) << v.name;
        FisheyeDewarper dewarper(*lens);
        auto map = dewarper.sampleMap(v.frameWidth, v.frameHeight, v.view, v.outputWidth, v.outputHeight);
        ASSERT_TRUE(map) << v.name << ": " << map.error().message();
        double sx = double(v.frameWidth) / lens->width, sy = double(v.frameHeight) / lens->height;
        double half = rad(lens->fieldOfViewDegrees) / 2, f = lens->radius / half;
        cv::Matx33d K(f * sx, 0, lens->centreX * sx, 0, f * sy, lens->centreY * sy, 0, 0, 1);
        cv::Vec4d D(lens->distortion[0], lens->distortion[1], lens->distortion[2], lens->distortion[3]);
        int inside = 0, outside = 0;
        for (int i = 0; i < v.outputHeight; i += 7) {
            for (int j = 0; j < v.outputWidth; j += 5) {
                cv::Vec3d ray = cameraRay(v, j, i);
                double theta = std::atan2(std::hypot(ray[0], ray[1]), ray[2]);
                std::size_t k = std::size_t(i) * std::size_t(v.outputWidth) + std::size_t(j);
                if (theta > std::min(half, rad(89.99))) {
                    EXPECT_EQ(map->x[k], -1) << v.name << " at " << j << "," << i;
                    ++outside;
                    continue;
                }
                std::vector<cv::Point2d> in { { ray[0] / ray[2], ray[1] / ray[2] } }, out;
                cv::fisheye::distortPoints(in, out, K, D);
                EXPECT_NEAR(map->x[k], out[0].x, 0.5) << v.name << " at " << j << "," << i;
                EXPECT_NEAR(map->y[k], out[0].y, 0.5) << v.name << " at " << j << "," << i;
                ++inside;
            }
        }
        EXPECT_GT(inside, 100) << v.name;
        if (std::string(v.name) == "zoomed out wide") {
            EXPECT_GT(outside, 0) << "a 150° view turned 40° sees past the lens's 180°";
        }
    }
}

TEST(FisheyeDewarper, WithoutALensTheViewIsThePlainFrameScaled)
{
    FisheyeDewarper dewarper(std::nullopt);
    EXPECT_TRUE(dewarper.plain());
    auto map = dewarper.sampleMap(640, 360, { 40, 20, 3, 1 }, 320, 180);
    ASSERT_TRUE(map);
    EXPECT_FLOAT_EQ(map->x[0], 0.5f);
    EXPECT_FLOAT_EQ(map->y[0], 0.5f);
    EXPECT_FLOAT_EQ(map->x[319], 638.5f);
    EXPECT_FLOAT_EQ(map->y[179 * 320], 358.5f);

    // A frame: left half dark, right half bright, chroma split top and bottom.
    int w = 64, h = 32;
    Bytes frame(std::size_t(w * h + 2 * (w / 2) * (h / 2)));
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            frame[std::size_t(i * w + j)] = j < w / 2 ? 40 : 200;
    for (int i = 0; i < h / 2; ++i)
        for (int j = 0; j < w / 2; ++j) {
            frame[std::size_t(w * h + i * w / 2 + j)] = i < h / 4 ? 90 : 160;
            frame[std::size_t(w * h + w * h / 4 + i * w / 2 + j)] = 128;
        }
    auto picture = dewarper.dewarp(frame, w, h, {}, 32, 16);
    ASSERT_TRUE(picture) << picture.error().message();
    EXPECT_EQ(picture->y[3 * 32 + 4], 40);
    EXPECT_EQ(picture->y[3 * 32 + 28], 200);
    ASSERT_EQ(picture->u.size(), 16u * 8u);
    EXPECT_EQ(picture->u[1 * 16 + 5], 90);
    EXPECT_EQ(picture->u[6 * 16 + 5], 160);
}

TEST(FisheyeDewarper, BuildsMapsOnlyForANewSizeOrView)
{
    auto lens = FisheyeLensTemplate::parse("32 32 32 64 64 T: 7");
    ASSERT_TRUE(lens);
    FisheyeDewarper dewarper(*lens);
    // An even grey lens picture, black outside its circle.
    Bytes frame(64 * 64 + 2 * 32 * 32, 128);
    std::fill(frame.begin(), frame.begin() + 64 * 64, std::uint8_t(120));
    FisheyeViewState straight, turned { 20, 0, 1, 0 };
    const struct {
        FisheyeViewState view;
        int outputWidth;
        int builds;
    } steps[] = { { straight, 40, 1 }, { straight, 40, 1 }, { turned, 40, 2 }, { turned, 40, 2 }, { turned, 48, 3 },
        { straight, 48, 4 } };
    for (const auto& s : steps) {
        auto picture = dewarper.dewarp(frame, 64, 64, s.view, s.outputWidth, 24);
        ASSERT_TRUE(picture);
        EXPECT_EQ(dewarper.mapBuilds(), s.builds);
        EXPECT_EQ(picture->y[std::size_t(12 * s.outputWidth + s.outputWidth / 2)], 120);
    }
    // Looking past the lens: the picture's far edge is black.
    auto edge = dewarper.dewarp(frame, 64, 64, { 60, 0, 0.5, 0 }, 40, 24);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->y[12 * 40 + 39], 16);
    EXPECT_EQ(edge->u[6 * 20 + 19], 128);
}

TEST(FisheyeDewarper, RefusesFramesThatDoNotMatchTheirSize)
{
    FisheyeDewarper dewarper(FisheyeLensTemplate::parse(kFisheyeDefaultLensTemplate).value());
    const struct {
        std::size_t bytes;
        int w, h, ow, oh;
    } cases[] = { { 100, 10, 10, 10, 10 }, { 151, 10, 10, 10, 10 }, { 6, 1, 4, 10, 10 }, { 150, 10, 10, 0, 10 },
        { 150, 10, 10, 10, 9000 }, { 0, 0, 0, 10, 10 }, { 150, -10, -10, 10, 10 } };
    for (const auto& c : cases) {
        auto picture = dewarper.dewarp(Bytes(c.bytes), c.w, c.h, {}, c.ow, c.oh);
        ASSERT_FALSE(picture) << c.bytes << " bytes " << c.w << "x" << c.h;
        EXPECT_EQ(picture.error().domain(), kFisheyeErrorDomain);
    }
    // Odd sizes round the chroma down, as the frame path packs it.
    EXPECT_TRUE(dewarper.dewarp(Bytes(9 * 7 + 2 * 4 * 3), 9, 7, {}, 5, 5));
}

TEST(FisheyeDewarper, ConvertsVideoRangeBT709ToOpaqueColours)
{
    // BT.709 video-range colours (from the standard's own matrix) and what they show.
    const struct {
        std::uint8_t y, u, v;
        int r, g, b;
    } colours[] = { { 16, 128, 128, 0, 0, 0 }, { 235, 128, 128, 255, 255, 255 }, { 63, 102, 240, 255, 0, 0 },
        { 173, 42, 26, 0, 255, 0 }, { 32, 240, 118, 0, 0, 255 }, { 126, 128, 128, 128, 128, 128 } };
    for (const auto& c : colours) {
        // Three pixels share one chroma sample: a 3 × 1 view has two.
        FisheyePicture picture { 3, 1, { c.y, c.y, c.y }, { c.u, 128 }, { c.v, 128 } };
        auto argb = picture.argb();
        ASSERT_EQ(argb.size(), 3u);
        for (int k = 0; k < 2; ++k) {
            std::uint32_t got = argb[std::size_t(k)];
            EXPECT_EQ(got >> 24, 0xFFu);
            EXPECT_NEAR(int(got >> 16 & 0xFF), c.r, 2) << int(c.y);
            EXPECT_NEAR(int(got >> 8 & 0xFF), c.g, 2) << int(c.y);
            EXPECT_NEAR(int(got & 0xFF), c.b, 2) << int(c.y);
        }
    }
    FisheyePicture shortChroma { 4, 2, Bytes(8, 16), Bytes(1, 128), Bytes(2, 128) };
    EXPECT_TRUE(shortChroma.argb().empty()) << "planes that do not fit give nothing";
}
