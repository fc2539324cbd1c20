// The de-warped live view against the scene itself: camsim films its
// scene through its own equidistant lens, the picture goes through H.264
// as the live stream carries it, the decoded frame takes the frame path
// (NV12 to I420) into the renderer with camsim's lens template, and the
// centre of what the renderer shows matches camsim's pinhole picture of
// the same scene, straight ahead and after a drag, at 30 dB or better.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "features/camera/fisheye/JVFisheyeFrameConverter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/media/H264Decoder.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/vision/EPSingleFishRendererSDK.h"
#include "tools/camsim/CamSimFisheyeLens.h"
#include "tools/camsim/CamSimScene.h"
#include "tools/camsim/CamSimVideoEncoder.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

CamSimSceneState sceneState() { return { 1'700'000'123'456, 0, 0, 1, 3 }; }

// The picture the fisheye camera wraps round its lens.
CamSimPicture flatScene()
{
    CamSimScene scene(kWidth, kHeight, "Hall fisheye camera");
    scene.setFisheye(true);
    scene.draw(sceneState());
    return scene.aboveBand();
}

// The lens picture as the app decodes it from the live stream.
PixelBufferRef decodedLensPicture()
{
    CamSimScene scene(kWidth, kHeight, "Hall fisheye camera");
    scene.setFisheye(true);
    CamSimVideoEncoder encoder(kWidth, kHeight, 10, kWidth * kHeight / 300);
    H264Decoder decoder;
    PixelBufferRef last;
    // A few frames of the still scene, as a camera sends them; the last one
    // counts.
    for (int n = 0; n < 6; ++n) {
        scene.draw(sceneState());
        auto unit = encoder.encode(scene);
        if (unit.bytes.empty())
            continue;
        auto picture = decoder.decode(unit.bytes.data(), unit.bytes.size(), n * 100);
        if (picture && *picture)
            last = *picture;
    }
    for (auto& held : decoder.flush())
        last = held;
    return last;
}

double centrePSNR(const FisheyePicture& got, const CamSimPlane& want)
{
    double sum = 0;
    int count = 0;
    for (int i = got.height / 4; i < got.height * 3 / 4; ++i)
        for (int j = got.width / 4; j < got.width * 3 / 4; ++j) {
            double d = double(got.y[std::size_t(i * got.width + j)]) - want.bytes[std::size_t(i * want.width + j)];
            sum += d * d;
            ++count;
        }
    double mse = sum / count;
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

TEST(FisheyeLiveView, TheDewarpedViewMatchesTheCamerasPinholePicture)
{
    auto frame = decodedLensPicture();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), kWidth);
    Bytes i420 = JVFisheyeFrameConverter::toI420({ frame->lumaPlane(), std::size_t(frame->lumaStride()),
        frame->chromaPlane(), std::size_t(frame->chromaStride()), frame->width(), frame->height() });
    ASSERT_FALSE(i420.empty());
    CamSimPicture flat = flatScene();

    auto renderer = EPSingleFishRendererSDK::initEpRendererByEid_templateString(
        "", CamSimFisheyeLens::lensTemplate(kWidth, kHeight));
    ASSERT_TRUE(renderer->lens()) << renderer->templateError()->message();
    renderer->epBallScalePosWithPlayType_min_max_initDis(0, 0.5, 4.0, 1.0);
    // 64 × 36 points at the screen's scale: the view sees the lens's own detail.
    UIScreen::mainScreen()->setScale(3);
    auto view = renderer->GLView();
    view->setFrame({ 0, 0, 64, 36 });
    view->layoutIfNeeded();

    const struct {
        const char* name;
        int dragX, dragY; // points, from (32, 18); 80° over the 36-point height
        double yaw, pitch;
    } views[] = { { "straight ahead", 0, 0, 0, 0 }, { "dragged left and down", -9, 6, 20, 6 * 80.0 / 36 },
        { "dragged right and up", 9, -6, -20, -6 * 80.0 / 36 } };
    // The 36 points of the height span 80°: the width sees further each way.
    double wideField = 2 * std::atan(std::tan(40 * std::numbers::pi / 180) * 64 / 36) * 180 / std::numbers::pi;
    for (const auto& v : views) {
        renderer->epTouchDown_pointY(32, 18);
        renderer->epTouchMove_pointY(32 + v.dragX, 18 + v.dragY);
        renderer->epTouchUp();
        EXPECT_NEAR(renderer->viewState().yawDegrees, v.yaw, 1e-9) << v.name;
        EXPECT_NEAR(renderer->viewState().pitchDegrees, v.pitch, 1e-9) << v.name;
        renderer->epTranslateYUVData_width_height(i420, frame->width(), frame->height());
        auto shown = renderer->lastPicture();
        ASSERT_TRUE(shown) << v.name;
        ASSERT_EQ(shown->width, 192);
        ASSERT_EQ(shown->height, 108);
        CamSimPicture pinhole = CamSimFisheyeLens::pinhole(flat, wideField, v.yaw, v.pitch, 192, 108);
        double psnr = centrePSNR(*shown, pinhole.planes[0]);
        EXPECT_GE(psnr, 30.0) << v.name;
        // The same picture tilted 25° off is not a match: the check can fail.
        // (A turn sideways can land on as plain a stretch of sky and grass.)
        CamSimPicture elsewhere = CamSimFisheyeLens::pinhole(flat, wideField, v.yaw, v.pitch - 25, 192, 108);
        EXPECT_LT(centrePSNR(*shown, elsewhere.planes[0]), 25.0) << v.name;
        // Back to straight ahead for the next view.
        renderer->epTouchDown_pointY(32 + v.dragX, 18 + v.dragY);
        renderer->epTouchMove_pointY(32, 18);
        renderer->epTouchUp();
    }
    renderer->uninitEpRenderer();
    NSRunLoop::runUntilIdle();
}

TEST(FisheyeLiveView, CamsimsLensIsBlackOutsideItsCircleAndKeepsTheBandFlat)
{
    CamSimScene flat(kWidth, kHeight, "Hall");
    CamSimScene lens(kWidth, kHeight, "Hall");
    lens.setFisheye(true);
    flat.draw(sceneState());
    lens.draw(sceneState());
    // Corners above the band lie outside the circle.
    EXPECT_EQ(lens.plane(0)[10 * kWidth + 5], 16);
    EXPECT_EQ(lens.plane(0)[10 * kWidth + kWidth - 5], 16);
    // The band's rows are the flat picture's, so time codes still read.
    int band = int(std::floor(kHeight / 12.0 / 2.0) * 2.0);
    for (int row = kHeight - band; row < kHeight; ++row)
        for (int x = 0; x < kWidth; x += 13)
            ASSERT_EQ(lens.plane(0)[row * kWidth + x], flat.plane(0)[row * kWidth + x]) << row << "," << x;
    // Inside the circle the lens shows the scene, not black.
    EXPECT_GT(lens.plane(0)[kHeight / 3 * kWidth + kWidth / 2], 60);
}

TEST(FisheyeLiveView, ACeilingMountSeesTheSceneAllRoundNotBlack)
{
    auto frame = decodedLensPicture();
    ASSERT_TRUE(frame);
    Bytes i420 = JVFisheyeFrameConverter::toI420({ frame->lumaPlane(), std::size_t(frame->lumaStride()),
        frame->chromaPlane(), std::size_t(frame->chromaStride()), frame->width(), frame->height() });
    ASSERT_FALSE(i420.empty());
    auto renderer = EPSingleFishRendererSDK::initEpRendererByEid_templateString(
        "", CamSimFisheyeLens::lensTemplate(kWidth, kHeight));
    ASSERT_TRUE(renderer->lens()) << renderer->templateError()->message();
    renderer->epBallScalePosWithPlayType_min_max_initDis(0, 0.5, 4.0, 1.0);
    renderer->epSingleFishFixType(1);
    UIScreen::mainScreen()->setScale(3);
    auto view = renderer->GLView();

    // A wide view, and one as tall as the live page's portrait video area,
    // whose bottom edge reaches further from the lens axis than its centre.
    // Each drag turns the view a further quarter about the lens axis, so it
    // looks out toward the circle's side, then its top: clear of the flat
    // time-code band at the bottom.
    const struct {
        const char* name;
        double width, height;
    } shapes[] = { { "wide", 64, 36 }, { "tall", 36, 52 } };
    for (const auto& shape : shapes) {
        // Switching the mount back and forth starts from its own direction.
        renderer->epSingleFishFixType(0);
        renderer->epSingleFishFixType(1);
        view->setFrame({ 0, 0, shape.width, shape.height });
        view->layoutIfNeeded();
        int quarterTurn = int(std::lround(90 * std::min(shape.width, shape.height) / renderer->viewState().zoom / 80));
        for (const char* toward : { "the side", "the top" }) {
            renderer->epTouchDown_pointY(10, 10);
            renderer->epTouchMove_pointY(10 - quarterTurn, 10);
            renderer->epTouchUp();
            renderer->epTranslateYUVData_width_height(i420, frame->width(), frame->height());
            auto shown = renderer->lastPicture();
            ASSERT_TRUE(shown) << shape.name << " toward " << toward;
            int black = 0;
            for (int i = 0; i < shown->height; ++i)
                for (int j = 0; j < shown->width; ++j)
                    black += shown->y[std::size_t(i * shown->width + j)] <= 24;
            EXPECT_LT(black, shown->width * shown->height / 100)
                << shape.name << " toward " << toward << " (yaw " << renderer->viewState().yawDegrees
                << ", pitch " << renderer->viewState().pitchDegrees << "): " << black << " black pixels";
        }
    }
    renderer->uninitEpRenderer();
    NSRunLoop::runUntilIdle();
}

TEST(FisheyeLiveView, AWallMountDraggedToItsEndsStaysInsideTheCircle)
{
    // Without the time-code band, whose dark marks would count as black
    // where the view looks down.
    struct BandOff {
        BandOff() { CamSimScene::setTimeCodeBand(false); }
        ~BandOff() { CamSimScene::setTimeCodeBand(true); }
    };
    PixelBufferRef frame;
    {
        BandOff bandOff;
        frame = decodedLensPicture();
    }
    ASSERT_TRUE(frame);
    Bytes i420 = JVFisheyeFrameConverter::toI420({ frame->lumaPlane(), std::size_t(frame->lumaStride()),
        frame->chromaPlane(), std::size_t(frame->chromaStride()), frame->width(), frame->height() });
    ASSERT_FALSE(i420.empty());
    auto renderer = EPSingleFishRendererSDK::initEpRendererByEid_templateString(
        "", CamSimFisheyeLens::lensTemplate(kWidth, kHeight));
    ASSERT_TRUE(renderer->lens()) << renderer->templateError()->message();
    renderer->epBallScalePosWithPlayType_min_max_initDis(0, 0.5, 4.0, 1.0);
    UIScreen::mainScreen()->setScale(3);
    auto view = renderer->GLView();

    // Dragged as far as it goes each way and into the corners; the tall
    // shape is the live page's portrait video area.
    const struct {
        const char* name;
        double width, height;
    } shapes[] = { { "wide", 64, 36 }, { "tall", 36, 52 } };
    const struct {
        const char* name;
        int dx, dy;
    } drags[] = { { "up", 0, 400 }, { "down", 0, -400 }, { "left", 400, 0 }, { "up and right", -400, 400 },
        { "down and left", 400, -400 } };
    for (const auto& shape : shapes) {
        view->setFrame({ 0, 0, shape.width, shape.height });
        view->layoutIfNeeded();
        for (const auto& drag : drags) {
            renderer->epSingleFishFixType(1); // back to straight ahead
            renderer->epSingleFishFixType(0);
            renderer->epTouchDown_pointY(10, 10);
            renderer->epTouchMove_pointY(10 + drag.dx, 10 + drag.dy);
            renderer->epTouchUp();
            renderer->epTranslateYUVData_width_height(i420, frame->width(), frame->height());
            auto shown = renderer->lastPicture();
            ASSERT_TRUE(shown) << shape.name << " " << drag.name;
            int black = 0;
            for (int i = 0; i < shown->height; ++i)
                for (int j = 0; j < shown->width; ++j)
                    black += shown->y[std::size_t(i * shown->width + j)] <= 24;
            EXPECT_EQ(black, 0) << shape.name << " dragged " << drag.name << " (yaw "
                                << renderer->viewState().yawDegrees << ", pitch "
                                << renderer->viewState().pitchDegrees << ")";
        }
    }
    renderer->uninitEpRenderer();
    NSRunLoop::runUntilIdle();
}
