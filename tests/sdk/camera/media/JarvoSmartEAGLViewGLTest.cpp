#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/gl/EAGLContext.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "tests/sdk/camera/media/VideoFrames.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace video_frames;

constexpr const char* kNeedsMesa = "OpenGL ES needs libegl-dev, libgles-dev and libgl1-mesa-dri (scripts/packages.txt): ";

// Colour ramps across and down, a checkered patch and saturated bars: every
// level of the luma, chroma that changes from texel to texel, and sharp
// edges where filtering shows.
PixelBufferRef pattern(int width, int height, PixelBuffer::ColorMatrix tag, int lumaStride = 0, int chromaStride = 0)
{
    auto frame = PixelBuffer::create(width, height, lumaStride, chromaStride);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int level = 16 + (x * 219) / std::max(width - 1, 1);
            if (x < width / 4 && y < height / 4)
                level = ((x / 3 + y / 3) % 2) ? 235 : 16;
            frame->lumaRow(y)[x] = static_cast<uint8_t>(level);
        }
    }
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            frame->chromaRow(y)[2 * x] = static_cast<uint8_t>(16 + (y * 224) / std::max(height / 2 - 1, 1));
            frame->chromaRow(y)[2 * x + 1] = static_cast<uint8_t>(x % 16 < 8 ? 40 : 220);
        }
    }
    frame->setColorMatrix(tag);
    return frame;
}

struct Setting {
    bool fill { false };
    float zoom { 1 };
    CGPoint offset { 0, 0 };
};

class JarvoSmartEAGLViewGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clock = ManualClock::install();
        m_scale = UIScreen::mainScreen()->scale();
        UIScreen::mainScreen()->setScale(2);
        m_contextsBefore = EAGLContext::liveCount();
    }

    void TearDown() override
    {
        UIScreen::mainScreen()->setScale(m_scale);
        EXPECT_EQ(EAGLContext::liveCount(), m_contextsBefore) << "a view's context outlives it";
    }

    // One tick of a 160 × 120 point view (320 × 240 pixels) drawing `frame`
    // with the renderer the environment picks.
    UIImagePtr drawn(const PixelBufferRef& frame, const Setting& setting, JVVideoRenderer expected)
    {
        auto view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 160, 120 });
        view->layoutSubviews();
        EXPECT_EQ(view->renderer(), expected) << (expected == JVVideoRenderer::OpenGLES ? kNeedsMesa : "") << view->rendererNote();
        view->setScaleToFill(setting.fill);
        view->jarvo_setScaled(setting.zoom);
        view->jarvo_setOffset(setting.offset);
        view->setPaused(false);
        view->displayPixelBuffer(frame);
        m_clock->advance(1.0 / 30 + 1e-5);
        auto image = view->presentedImage();
        view->destroy();
        return image;
    }

    UIImagePtr drawnWithGL(const PixelBufferRef& frame, const Setting& setting = {})
    {
        testsupport::ScopedEnv gpu("JV_VIDEO_RENDERER", "gl");
        return drawn(frame, setting, JVVideoRenderer::OpenGLES);
    }

    UIImagePtr drawnInSoftware(const PixelBufferRef& frame, const Setting& setting = {})
    {
        testsupport::ScopedEnv software("JV_VIDEO_RENDERER", "software");
        return drawn(frame, setting, JVVideoRenderer::Software);
    }

    std::shared_ptr<ManualClock> m_clock;
    double m_scale { 1 };
    int m_contextsBefore { 0 };
};

// The GPU's picture and the software rasterizer's agree: the same fit,
// zoom and pan, matrix, offsets and filtering, within rounding.
TEST_F(JarvoSmartEAGLViewGLTest, GLPictureAgreesWithTheSoftwarePicture)
{
    struct Case {
        const char* name;
        PixelBufferRef frame;
        Setting setting;
    };
    using M = PixelBuffer::ColorMatrix;
    const Case cases[] = {
        { "BT.709, the view's shape", pattern(96, 72, M::BT709), {} },
        { "BT.601, the view's shape", pattern(96, 72, M::BT601), {} },
        { "untagged", pattern(96, 72, M::Unspecified), {} },
        { "wider than the view, fitted", pattern(128, 48, M::BT709), {} },
        { "taller than the view, fitted", pattern(48, 96, M::BT601), {} },
        { "wider than the view, filling", pattern(128, 48, M::BT709), { .fill = true } },
        { "larger than the view, minified", pattern(1280, 720, M::BT709), {} },
        { "padded rows", pattern(96, 72, M::BT601, 128, 160), {} },
        { "zoom 2", pattern(96, 72, M::BT709), { .zoom = 2 } },
        { "zoom 2 panned right and down", pattern(96, 72, M::BT709), { .zoom = 2, .offset = { 40, 30 } } },
        { "zoom 2 panned left and up, filling", pattern(128, 48, M::BT601), { .fill = true, .zoom = 2, .offset = { -60, -20 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto gpu = drawnWithGL(c.frame, c.setting);
        auto software = drawnInSoftware(c.frame, c.setting);
        ASSERT_TRUE(gpu && software);
        ASSERT_EQ(gpu->pixelWidth(), software->pixelWidth());
        ASSERT_EQ(gpu->pixelHeight(), software->pixelHeight());
        // Where the quad's edge crosses a pixel centre the two may round it
        // to either side: a line of pixels along the picture's edge at most.
        int worst = 0, off = 0;
        for (int y = 0; y < gpu->pixelHeight(); ++y) {
            for (int x = 0; x < gpu->pixelWidth(); ++x) {
                uint32_t a = gpu->pixelAt(x, y), b = software->pixelAt(x, y);
                int d = std::max({ std::abs(red(a) - red(b)), std::abs(green(a) - green(b)), std::abs(blue(a) - blue(b)) });
                if (d > 2)
                    ++off;
                else
                    worst = std::max(worst, d);
            }
        }
        EXPECT_LE(off, gpu->pixelWidth() + gpu->pixelHeight()) << "pixels more than 2 levels apart";
        EXPECT_LE(worst, 2);
    }
}

// The renderer really draws with the frame's matrix and the view's zoom:
// pictures that should differ, differ.
TEST_F(JarvoSmartEAGLViewGLTest, GLPictureFollowsTheMatrixAndTheZoom)
{
    using M = PixelBuffer::ColorMatrix;
    auto centreOf = [](const UIImagePtr& image) { return image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2); };
    // A saturated red in BT.601 terms is orange-ish in BT.709's.
    auto bt601 = drawnWithGL(flat(64, 48, 81, 90, 240, M::BT601));
    auto bt709 = drawnWithGL(flat(64, 48, 81, 90, 240, M::BT709));
    ASSERT_TRUE(bt601 && bt709);
    EXPECT_NEAR(red(centreOf(bt601)), 255, 2);
    EXPECT_NEAR(green(centreOf(bt601)), 0, 2);
    EXPECT_GT(green(centreOf(bt709)), 20);

    auto frame = cross(64, 48, 32, 24);
    auto unzoomed = drawnWithGL(frame, { .fill = true });
    auto zoomed = drawnWithGL(frame, { .fill = true, .zoom = 2, .offset = { 80, 0 } });
    ASSERT_TRUE(unzoomed && zoomed);
    EXPECT_NEAR(brightestColumn(*unzoomed, 5), 162, 1);
    EXPECT_NEAR(brightestColumn(*zoomed, 5) - brightestColumn(*unzoomed, 5), 80 + 2, 2) << "zoom doubles the half-texel too";
    EXPECT_NEAR(brightestRow(*unzoomed, 5), 122, 1);
}

// A program that does not build is reported, and the view draws on in
// software.
TEST_F(JarvoSmartEAGLViewGLTest, ShaderThatDoesNotBuildFallsBackToSoftware)
{
    const auto& good = JVVideoShaderSources::standard();
    struct Case {
        const char* name;
        JVVideoShaderSources sources;
        const char* reported;
    };
    const Case cases[] = {
        { "vertex stage does not compile", { "void main() { gl_Position = undeclared; }", good.fragment }, "vertex shader does not compile" },
        { "fragment stage does not compile", { good.vertex, "void main() { gl_FragColor = vec4(1.0) + ; }" }, "fragment shader does not compile" },
        // A varying the fragment reads that the vertex stage never writes.
        { "stages do not link", { good.vertex,
              "precision mediump float; varying vec3 missing; void main() { gl_FragColor = vec4(missing, 1.0); }" },
            "does not link" },
    };
    testsupport::ScopedEnv gpu("JV_VIDEO_RENDERER", "gl");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 160, 120 }, c.sources);
        view->layoutSubviews();
        EXPECT_EQ(view->renderer(), JVVideoRenderer::Software);
        EXPECT_NE(view->rendererNote().find(c.reported), std::string::npos) << view->rendererNote();
        EXPECT_FALSE(view->context());
        EXPECT_EQ(EAGLContext::liveCount(), m_contextsBefore) << "the failed context is let go";
        view->setPaused(false);
        view->displayPixelBuffer(flat(64, 48, 150));
        m_clock->advance(1.0 / 30 + 1e-5);
        auto image = view->presentedImage();
        ASSERT_TRUE(image);
        EXPECT_NEAR(green(image->pixelAt(160, 120)), 156, 1) << "drawn in software";
        view->destroy();
    }
    auto view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 160, 120 });
    EXPECT_EQ(view->renderer(), JVVideoRenderer::OpenGLES) << kNeedsMesa << view->rendererNote();
    EXPECT_FALSE(view->rendererNote().empty()) << "names the driver";
    view->destroy();
}

TEST_F(JarvoSmartEAGLViewGLTest, SoftwareChosenInTheEnvironment)
{
    testsupport::ScopedEnv software("JV_VIDEO_RENDERER", "software");
    auto view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 160, 120 });
    EXPECT_EQ(view->renderer(), JVVideoRenderer::Software);
    EXPECT_NE(view->rendererNote().find("JV_VIDEO_RENDERER"), std::string::npos);
    EXPECT_EQ(EAGLContext::liveCount(), m_contextsBefore);
    view->destroy();
}

// Each drawn frame's textures serve the next of its size; destroy lets the program,
// the cache and the context go, and the view's last reference does the
// same for a view never destroyed.
TEST_F(JarvoSmartEAGLViewGLTest, TexturesLastOneFrameAndDestroyFreesTheContext)
{
    testsupport::ScopedEnv gpu("JV_VIDEO_RENDERER", "gl");
    auto view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 160, 120 });
    view->layoutSubviews();
    ASSERT_EQ(view->renderer(), JVVideoRenderer::OpenGLES) << kNeedsMesa << view->rendererNote();
    EXPECT_EQ(EAGLContext::liveCount(), m_contextsBefore + 1);
    view->setPaused(false);
    for (int i = 0; i < 6; ++i) {
        // A stream's frames keep their size; one of another size comes last.
        int width = i < 5 ? 64 : 96;
        view->displayPixelBuffer(flat(width, 48, static_cast<uint8_t>(60 + 20 * i)));
        // One tick takes out the frame shown before, the next draws this one.
        m_clock->advance(1.0 / 30 + 1e-5);
        m_clock->advance(1.0 / 30 + 1e-5);
        ASSERT_TRUE(view->videoTextureCache());
        EXPECT_EQ(view->videoTextureCache()->liveTextureCount(), i < 5 ? 2 : 4) << "the frame shown's, and spares for one flush, after " << i + 1;
        EXPECT_EQ(view->videoTextureCache()->madeTextureCount(), i < 5 ? 2 : 4) << "frames of one size reuse their textures";
    }
    // Luma 160: (160 − 16) × 1.164, less a third of a level for the chroma.
    EXPECT_NEAR(green(view->presentedImage()->pixelAt(160, 120)), 167, 1) << "the last frame shown";
    view->destroy();
    EXPECT_FALSE(view->context());
    EXPECT_FALSE(view->videoTextureCache());
    EXPECT_EQ(EAGLContext::liveCount(), m_contextsBefore);
    EXPECT_EQ(view->queuedFrameCount(), 0);

    auto forgotten = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 160, 120 });
    forgotten->layoutSubviews();
    forgotten->setPaused(false);
    m_clock->advance(1.0 / 30 + 1e-5);
    ASSERT_TRUE(forgotten->presentedImage());
    forgotten.reset();
    EXPECT_EQ(EAGLContext::liveCount(), m_contextsBefore);
}

}

// Left to decide, the view draws through OpenGL ES only on a driver that is
// a GPU: where the processor stands in for one (llvmpipe here), the
// rasterizer draws the same picture for a fraction of its time, and the
// note says why and how to take the driver anyway.
TEST_F(JarvoSmartEAGLViewGLTest, LeftToDecideAProcessorDriverGivesWayToTheRasterizer)
{
    const struct {
        const char* driver;
        bool processor;
    } drivers[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
        { "softpipe", true },
        { "Software Rasterizer (swrast)", true },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
        { "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false },
        { "", false },
    };
    for (const auto& d : drivers)
        EXPECT_EQ(eaglDriverDrawsOnTheProcessor(d.driver), d.processor) << d.driver;

    std::string driver;
    {
        testsupport::ScopedEnv gpu("JV_VIDEO_RENDERER", "gl");
        auto view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 160, 120 });
        ASSERT_EQ(view->renderer(), JVVideoRenderer::OpenGLES) << kNeedsMesa << view->rendererNote();
        driver = view->context()->rendererName();
        view->destroy();
    }
    testsupport::ScopedEnv undecided("JV_VIDEO_RENDERER", nullptr);
    auto view = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 160, 120 });
    view->layoutSubviews();
    if (eaglDriverDrawsOnTheProcessor(driver)) {
        EXPECT_EQ(view->renderer(), JVVideoRenderer::Software) << driver;
        EXPECT_NE(view->rendererNote().find(driver), std::string::npos) << view->rendererNote();
        EXPECT_NE(view->rendererNote().find("JV_VIDEO_RENDERER=gl"), std::string::npos) << view->rendererNote();
        EXPECT_EQ(EAGLContext::liveCount(), m_contextsBefore) << "the context is let go";
    } else {
        EXPECT_EQ(view->renderer(), JVVideoRenderer::OpenGLES) << driver;
    }
    view->destroy();
}
