#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/foundation/SandboxPaths.h"
#include "platform/gl/CVOpenGLESTextureCache.h"
#include "platform/gl/EAGLContext.h"
#include "platform/gl/GLESLibrary.h"

namespace {

constexpr const char* kNeedsMesa = "OpenGL ES needs libegl-dev, libgles-dev and libgl1-mesa-dri (scripts/packages.txt): ";

const char* const kVertex = R"(
attribute vec4 position;
attribute vec2 texCoord;
varying highp vec2 at;
void main() { gl_Position = position; at = texCoord; }
)";

// The plane's first two channels as red and green.
const char* const kFragment = R"(
precision mediump float;
varying highp vec2 at;
uniform sampler2D plane;
void main() { gl_FragColor = vec4(texture2D(plane, at).rg, 0.0, 1.0); }
)";

class EAGLContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        m_context = EAGLContext::create(why);
        ASSERT_TRUE(m_context) << kNeedsMesa << why;
    }

    // GL steps run on the GL thread, with the test's context current.
    void onGL(const std::function<void()>& steps)
    {
        EAGLContext::perform([&] {
            ASSERT_TRUE(m_context->setCurrent());
            steps();
        });
    }

    GLName program(const char* vertex, const char* fragment, std::string& log)
    {
        GLName v = m_context->compileShader(GLShaderStage::Vertex, vertex, log);
        if (!v)
            return 0;
        GLName f = m_context->compileShader(GLShaderStage::Fragment, fragment, log);
        if (!f)
            return 0;
        GLName p = m_context->createProgram();
        m_context->attachShader(p, v);
        m_context->attachShader(p, f);
        m_context->bindAttribLocation(p, 0, "position");
        m_context->bindAttribLocation(p, 1, "texCoord");
        bool linked = m_context->linkProgram(p, log);
        m_context->deleteShader(v);
        m_context->deleteShader(f);
        if (!linked) {
            m_context->deleteProgram(p);
            return 0;
        }
        return p;
    }

    std::shared_ptr<EAGLContext> m_context;
};

// The driver keeps compiled shaders in the data root's caches: named by
// main before any thread (the GL one among them) could read it.
TEST_F(EAGLContextTest, TheShaderCacheIsInTheDataRootsCaches)
{
    const char* cache = std::getenv("MESA_SHADER_CACHE_DIR");
    ASSERT_TRUE(cache);
    EXPECT_EQ(std::string(cache), cachesDirectory() + "/GLShaders");
}

TEST_F(EAGLContextTest, ShadersThatDoNotBuildSayWhy)
{
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    const Case cases[] = {
        { "vertex", "void main() { gl_Position = nothing; }", kFragment },
        { "fragment", kVertex, "void main() { gl_FragColor = ; }" },
        { "link", kVertex, "precision mediump float; varying vec2 elsewhere; void main() { gl_FragColor = vec4(elsewhere, 0.0, 1.0); }" },
    };
    onGL([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            std::string log;
            EXPECT_EQ(program(c.vertex, c.fragment, log), 0u);
            EXPECT_FALSE(log.empty());
            EXPECT_EQ(m_context->takeError(), 0u) << "a failed build is no GL error";
        }
        std::string log;
        GLName good = program(kVertex, kFragment, log);
        EXPECT_NE(good, 0u) << log;
        EXPECT_GE(m_context->uniformLocation(good, "plane"), 0);
        m_context->deleteProgram(good);
    });
}

// A plane drawn 1:1 and presented lands the right way up, with each
// channel where it belongs, whatever its row padding and whichever way
// the driver uploads and reads back.
TEST_F(EAGLContextTest, PlaneTexturesComeBackTopRowFirst)
{
    constexpr int kWidth = 8, kHeight = 6;
    struct Case {
        const char* name;
        int channels;
        int stride;
        bool driverExtensions;
    };
    const Case cases[] = {
        { "luma, packed", 1, kWidth, true },
        { "luma, padded rows", 1, 64, true },
        { "chroma pairs, padded rows", 2, 40, true },
        { "luma, padded, without row lengths or BGRA", 1, 64, false },
        { "chroma pairs, padded, without row lengths or BGRA", 2, 40, false },
    };
    onGL([&] {
        std::string log;
        GLName p = program(kVertex, kFragment, log);
        ASSERT_NE(p, 0u) << log;
        GLName framebuffer = m_context->genFramebuffer();
        m_context->bindFramebuffer(framebuffer);
        GLName colour = m_context->genRenderbuffer();
        m_context->bindRenderbuffer(colour);
        ASSERT_TRUE(m_context->renderbufferStorage(kWidth, kHeight));
        EXPECT_EQ(m_context->renderbufferWidth(), kWidth);
        EXPECT_EQ(m_context->renderbufferHeight(), kHeight);
        ASSERT_TRUE(m_context->framebufferColorAttachment(colour));
        auto cache = CVOpenGLESTextureCache::create(m_context);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            m_context->limitExtensions(c.driverExtensions, c.driverExtensions);
            // Texel (x, y), channel k: 10 + 20 × y + 2 × x + k; the padding 255.
            std::vector<std::uint8_t> bytes(static_cast<size_t>(c.stride) * kHeight, 255);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    for (int k = 0; k < c.channels; ++k)
                        bytes[static_cast<size_t>(y) * c.stride + x * c.channels + k] = static_cast<std::uint8_t>(10 + 20 * y + 2 * x + k);
            GLName texture = m_context->createPlaneTexture(0, bytes.data(), c.stride, kWidth, kHeight, c.channels);
            m_context->textureParameters(texture, GLTextureFilter::Nearest, GLTextureWrap::ClampToEdge);
            m_context->viewport(0, 0, kWidth, kHeight);
            m_context->clear(0, 0, 1, 1);
            m_context->useProgram(p);
            m_context->uniform1i(m_context->uniformLocation(p, "plane"), 0);
            const float positions[] = { -1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0 };
            const float texCoords[] = { 0, 1, 1, 1, 0, 0, 1, 0 };
            m_context->vertexAttribArray(0, 3, positions);
            m_context->vertexAttribArray(1, 2, texCoords);
            m_context->drawTriangleStrip(4);
            auto image = m_context->presentRenderbuffer(kWidth, kHeight, 2);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->pixelWidth(), kWidth);
            EXPECT_EQ(image->scale(), 2);
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    uint32_t pixel = image->pixelAt(x, y);
                    int red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
                    ASSERT_EQ(red, 10 + 20 * y + 2 * x) << x << ", " << y;
                    // One channel reads as red only.
                    ASSERT_EQ(green, c.channels == 2 ? 11 + 20 * y + 2 * x : 0) << x << ", " << y;
                    ASSERT_EQ(blue, 0);
                    ASSERT_EQ(pixel >> 24, 0xffu);
                }
            }
            m_context->deleteTexture(texture);
            EXPECT_EQ(m_context->takeError(), 0u);
        }
        m_context->deleteProgram(p);
        m_context->deleteFramebuffer(framebuffer);
        m_context->deleteRenderbuffer(colour);
    });
}

// A texture let go is kept one flush as a spare, which the next plane of
// its size and channel count takes with its new contents; a spare no plane
// took is deleted at the flush after, and the cache's end deletes the rest.
TEST_F(EAGLContextTest, TextureCacheReusesSparesAndDeletesTheUnused)
{
    auto cache = CVOpenGLESTextureCache::create(m_context);
    onGL([&] {
        auto picture = PixelBuffer::create(16, 8);
        auto luma = cache->textureFromPlane(*picture, 0, 0);
        auto chroma = cache->textureFromPlane(*picture, 1, 1);
        ASSERT_TRUE(luma && chroma);
        EXPECT_EQ(luma->width(), 16);
        EXPECT_EQ(chroma->width(), 8);
        EXPECT_EQ(chroma->height(), 4);
        EXPECT_FALSE(cache->textureFromPlane(*picture, 2, 0)) << "NV12 has two planes";
        EXPECT_EQ(cache->madeTextureCount(), 2);
        const GLName lumaName = luma->name();
        luma.reset();
        chroma.reset();
        cache->flush();
        EXPECT_EQ(cache->liveTextureCount(), 2) << "kept as spares";

        // The next picture of the size takes both; its luma goes where the
        // old one was, with the new picture's levels.
        auto next = PixelBuffer::create(16, 8);
        std::memset(next->lumaPlane(), 200, static_cast<size_t>(next->lumaStride()) * 8);
        luma = cache->textureFromPlane(*next, 0, 0);
        chroma = cache->textureFromPlane(*next, 1, 1);
        EXPECT_EQ(luma->name(), lumaName);
        EXPECT_EQ(cache->madeTextureCount(), 2) << "no new storage";
        EXPECT_EQ(cache->liveTextureCount(), 2);

        // Another size finds no spare; the unused spares go at the flush after.
        luma.reset();
        chroma.reset();
        cache->flush();
        auto larger = PixelBuffer::create(32, 16);
        luma = cache->textureFromPlane(*larger, 0, 0);
        EXPECT_EQ(cache->madeTextureCount(), 3);
        EXPECT_EQ(cache->liveTextureCount(), 3);
        cache->flush();
        EXPECT_EQ(cache->liveTextureCount(), 1);
        luma.reset();
        cache->flush();
        cache->flush();
        EXPECT_EQ(cache->liveTextureCount(), 0);
        EXPECT_EQ(m_context->takeError(), 0u);
    });
    EXPECT_FALSE(EAGLContext::isGLThread()) << "the test's own thread is not GL's";
}

TEST_F(EAGLContextTest, ContextsAreCountedUntilTheirEnd)
{
    int before = EAGLContext::liveCount();
    std::string why;
    auto second = EAGLContext::create(why);
    ASSERT_TRUE(second) << why;
    EXPECT_EQ(EAGLContext::liveCount(), before + 1);
    EAGLContext::perform([&] {
        ASSERT_TRUE(second->setCurrent());
        EXPECT_TRUE(second->isCurrent());
        EXPECT_FALSE(m_context->isCurrent());
    });
    second.reset();
    EXPECT_EQ(EAGLContext::liveCount(), before);
    EAGLContext::perform([&] { EXPECT_TRUE(m_context->setCurrent()) << "the first goes on after the second, current, ended"; });
}

}

namespace {

// Another user of GL on the caller's thread (the desktop window's renderer
// on the main thread) keeps its context: the blocks run elsewhere, and
// nothing is left current where they were asked for.
TEST(EAGLContextThread, BlocksRunOnTheGLThreadAndLeaveTheCallersContextAlone)
{
    std::string why;
    auto context = EAGLContext::create(why);
    ASSERT_TRUE(context) << kNeedsMesa << why;
    const GLESLibrary& gl = *GLESLibrary::shared();
    bool there = false, current = false;
    EAGLContext::perform([&] {
        there = EAGLContext::isGLThread();
        current = context->setCurrent() && context->isCurrent();
        // A block inside a block runs at once, on the same thread.
        EAGLContext::perform([&] { there = there && EAGLContext::isGLThread(); });
    });
    EXPECT_TRUE(there);
    EXPECT_TRUE(current);
    EXPECT_FALSE(EAGLContext::isGLThread());
    EXPECT_EQ(gl.eglGetCurrentContext(), EGL_NO_CONTEXT) << "the caller's thread has no context of ours";
}

}
