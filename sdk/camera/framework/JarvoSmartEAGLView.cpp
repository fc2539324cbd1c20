/*
 * Frames arrive on other threads through displayPixelBuffer(), and each display-link tick runs
 * drawAction(), which picks one and passes it to jv_drawPixelBuffer(). That works out the
 * rectangle and colours, stops if the layer already shows the same thing, and otherwise paints
 * through drawWithGL() or the rasterizer and hands the image to present(). Any GL failure frees
 * all GL state and yields a null picture, so the same call goes on to paint in software. m_lock
 * guards the queue, the model-view matrix and the plane textures. It is not recursive and is also
 * taken inside EAGLContext::perform(), so no caller may hold it when entering perform() or another
 * method that locks it.
 */
#include "sdk/camera/framework/JarvoSmartEAGLView.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/framework/JVVideoRasterizer.h"

namespace {
// The display link calls every second screen refresh.
constexpr int kScreenRefreshRate = 60;
// 60 / 2 asks the display link for 30 calls a second.
constexpr int kFrameInterval = 2;
// The size has no effect on what is seen, because the black frame is stretched over the whole view
// without fitting.
constexpr int kBlackWidth = 1920;
constexpr int kBlackHeight = 1080;

// Vertex attribute locations.
constexpr unsigned kAttribVertex = 0;
constexpr unsigned kAttribTexCoord = 1;

const char* const kVertexShader = R"(
attribute vec4 position;
attribute vec2 texCoord;
uniform float preferredRotation;
uniform mat4 modelView;
varying highp vec2 texCoordVarying;
void main()
{
    gl_Position = modelView * position;
    texCoordVarying = texCoord;
}
)";

// Video-range luma starts at 16, so a sample of 16 gives yuv.x = 0, and a sample of 0 gives about
// -0.063. Chroma is centred on 0.5 so that its two parts can be negative. JVVideoRasterizer does
// the same arithmetic, so a change here must be made there too or the two paths will show
// different colours.
const char* const kFragmentShader = R"(
precision mediump float;
varying highp vec2 texCoordVarying;
uniform float lumaThreshold;
uniform float chromaThreshold;
uniform sampler2D SamplerY;
uniform sampler2D SamplerUV;
uniform mat3 colorConversionMatrix;
void main()
{
    mediump vec3 yuv;
    yuv.x = (texture2D(SamplerY, texCoordVarying).r - (16.0 / 255.0)) * lumaThreshold;
    yuv.yz = (texture2D(SamplerUV, texCoordVarying).rg - vec2(0.5, 0.5)) * chromaThreshold;
    gl_FragColor = vec4(colorConversionMatrix * yuv, 1.0);
}
)";

// Indexed by the Uniform enum in loadShaders(), so the order must match it: entry 2 is
// lumaThreshold because UniformLuma is 2.
const char* const kUniformNames[] = { "SamplerY", "SamplerUV", "lumaThreshold", "chromaThreshold", "preferredRotation",
    "modelView", "colorConversionMatrix" };
}

const JVVideoShaderSources& JVVideoShaderSources::standard()
{
    static const JVVideoShaderSources sources { kVertexShader, kFragmentShader };
    return sources;
}

PixelBufferRef CreatePixelBuffer(int width, int height)
{
    return PixelBuffer::create(width, height);
}

// Creation takes two steps because setUp() asks for weak and shared references to the view, which
// need an owning shared_ptr that does not exist yet inside the constructor.
std::shared_ptr<JarvoSmartEAGLView> JarvoSmartEAGLView::viewWithFrame(const CGRect& frame, const JVVideoShaderSources& shaders)
{
    auto view = std::make_shared<JarvoSmartEAGLView>(frame);
    view->setUp(shaders);
    return view;
}

JarvoSmartEAGLView::JarvoSmartEAGLView(const CGRect& frame) : UIView(frame)
{
    m_contentScale = UIScreen::mainScreen()->scale();
    JVPixelBufferQueueCreate(&m_pixelBufferQueue, kQueueCapacity);
    setOpaque(true);
    m_preferredConversion = kJVColorConversion709;
    jvMatrixLoadIdentity(&m_modelViewMatrix);
}

void JarvoSmartEAGLView::setUp(const JVVideoShaderSources& shaders)
{
    // The view owns the display link, so a strong reference in the link's handler would form a
    // cycle and the view would never be freed.
    std::weak_ptr<JarvoSmartEAGLView> weak = weakFromThis<JarvoSmartEAGLView>();
    m_displayLink = CADisplayLink::displayLink([weak](CADisplayLink&) {
        if (auto self = weak.lock())
            self->drawAction();
    });
    m_displayLink->setPreferredFramesPerSecond(kScreenRefreshRate / kFrameInterval);
    // Must come after the link is created: setPaused() passes the state on only to an existing
    // link.
    setPaused(true);
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JarvoSmartEAGLView>();
    auto main = DispatchQueue::main();
    // The three handlers run on the main queue because they change m_isEnterBackground, a plain
    // bool that drawing reads on the main thread.
    center.addObserver(self, UIApplicationWillResignActiveNotification, [weak](const NSNotification&) {
        if (auto view = weak.lock())
            view->willResignActive();
    }, nullptr, main);
    center.addObserver(self, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto view = weak.lock())
            view->didBecomeActive();
    }, nullptr, main);
    center.addObserver(self, UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        if (auto view = weak.lock())
            view->didEnterBackground();
    }, nullptr, main);
    // setupGL() may fail halfway with a context, buffers or a program already made. releaseGL()
    // frees whatever is there and leaves m_rendererNote alone, so the reason for the failure
    // survives.
    if (!setupGL(shaders))
        releaseGL();
    // Needed on both paths, since the software path also takes its bitmap size from here.
    configRenderBuffer();
}

JarvoSmartEAGLView::~JarvoSmartEAGLView()
{
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (m_displayLink)
        m_displayLink->invalidate();
    // After destroy() the queue is already released, so the teardown must not run a second time.
    if (!m_destroyed)
        _innerDestroy();
}

bool JarvoSmartEAGLView::setupGL(const JVVideoShaderSources& shaders)
{
    if (eaglSoftwareRendererChosen()) {
        m_rendererNote = "software renderer chosen (JV_VIDEO_RENDERER=software)";
        return false;
    }
    std::string why;
    m_context = EAGLContext::create(why);
    if (!m_context) {
        m_rendererNote = why;
        return false;
    }
    // A driver that itself draws on the processor is turned down unless OpenGL ES was asked for
    // explicitly. The context exists at this point, and the caller's releaseGL() frees it.
    if (!eaglOpenGLESChosen() && eaglDriverDrawsOnTheProcessor(m_context->rendererName())) {
        // Measured (bench camera_render): llvmpipe spends about seven times
        // the processor time a frame that the rasterizer does.
        m_rendererNote = "software renderer chosen: " + m_context->rendererName()
            + " draws on the processor (JV_VIDEO_RENDERER=gl takes it)";
        return false;
    }
    // Set only at the very end of the block, so each early return inside it counts as failure.
    bool ready = false;
    EAGLContext::perform([&] {
        if (!m_context->setCurrent()) {
            m_rendererNote = "the OpenGL ES context cannot be made current";
            return;
        }
        setupBuffers();
        if (!loadShaders(shaders))
            return;
        // Uniform calls act on the program in use, so this has to precede setUniforms().
        m_context->useProgram(m_program);
        jvMatrixLoadIdentity(&m_modelViewMatrix);
        setUniforms();
        if (!m_videoTextureCache)
            m_videoTextureCache = CVOpenGLESTextureCache::create(m_context);
        // GL keeps an error until it is read, so one check here covers the calls above.
        if (m_context->takeError() != 0) {
            m_rendererNote = "OpenGL ES failed while setting up";
            return;
        }
        m_rendererNote = m_context->rendererName();
        ready = true;
    });
    return ready;
}

// Only creates and binds the two objects. The renderbuffer gets its storage, and the framebuffer
// its attachment, in configRenderBuffer(), which knows the size and runs again on each layout.
void JarvoSmartEAGLView::setupBuffers()
{
    m_context->disableDepthTest();
    m_frameBufferHandle = m_context->genFramebuffer();
    m_context->bindFramebuffer(m_frameBufferHandle);
    m_colorBufferHandle = m_context->genRenderbuffer();
    m_context->bindRenderbuffer(m_colorBufferHandle);
}

bool JarvoSmartEAGLView::loadShaders(const JVVideoShaderSources& shaders)
{
    m_program = m_context->createProgram();
    GLName vertex = 0, fragment = 0;
    // When a shader does not compile, m_program stays set and is deleted later by releaseGL().
    if (!compileShader(&vertex, GLShaderStage::Vertex, shaders.vertex))
        return false;
    if (!compileShader(&fragment, GLShaderStage::Fragment, shaders.fragment)) {
        m_context->deleteShader(vertex);
        return false;
    }
    m_context->attachShader(m_program, vertex);
    m_context->attachShader(m_program, fragment);
    // Attribute locations take effect at link time, so they must be bound before linkProgram().
    // drawHere() feeds its arrays to these same numbers.
    m_context->bindAttribLocation(m_program, kAttribVertex, "position");
    m_context->bindAttribLocation(m_program, kAttribTexCoord, "texCoord");
    if (!linkProgram(m_program)) {
        m_context->deleteShader(vertex);
        m_context->deleteShader(fragment);
        m_context->deleteProgram(m_program);
        // Zeroed so that releaseGL() does not delete the same program again.
        m_program = 0;
        return false;
    }
    // Each view links its own program in its own context, so each keeps
    // its own table of where the uniforms are.
    for (int i = 0; i < UniformCount; ++i)
        m_uniforms[i] = m_context->uniformLocation(m_program, kUniformNames[i]);
    // A linked program keeps its own executable, so the shader objects are no longer needed.
    m_context->detachShader(m_program, vertex);
    m_context->deleteShader(vertex);
    m_context->detachShader(m_program, fragment);
    m_context->deleteShader(fragment);
    return true;
}

bool JarvoSmartEAGLView::compileShader(GLName* shader, GLShaderStage type, const std::string& source)
{
    std::string log;
    *shader = m_context->compileShader(type, source, log);
    if (!*shader)
        m_rendererNote = std::string(type == GLShaderStage::Vertex ? "the vertex" : "the fragment") + " shader does not compile: " + log;
    return *shader != 0;
}

bool JarvoSmartEAGLView::linkProgram(GLName program)
{
    std::string log;
    if (m_context->linkProgram(program, log))
        return true;
    m_rendererNote = "the shader program does not link: " + log;
    return false;
}

void JarvoSmartEAGLView::setUniforms()
{
    // The samplers read texture units 0 and 1. These two are set only here, while drawHere() sends
    // the other uniforms again for each picture.
    m_context->uniform1i(m_uniforms[UniformY], 0);
    m_context->uniform1i(m_uniforms[UniformUV], 1);
    m_context->uniform1f(m_uniforms[UniformLuma], m_lumaThreshold);
    m_context->uniform1f(m_uniforms[UniformChroma], m_chromaThreshold);
    m_context->uniform1f(m_uniforms[UniformRotation], m_preferredRotation);
    m_context->uniformMatrix4(m_uniforms[UniformModelView], &m_modelViewMatrix.m[0][0]);
    m_context->uniformMatrix3(m_uniforms[UniformConversion], m_preferredConversion);
}

// Drops the references to the last frame's textures before flushing, because the cache can only
// let go of textures nobody holds. Does nothing harmful on the software path, where the cache and
// context are null.
void JarvoSmartEAGLView::cleanUpTextures()
{
    EAGLContext::perform([&] {
        std::lock_guard guard(m_lock);
        m_lumaTexture = nullptr;
        m_chromaTexture = nullptr;
        if (m_videoTextureCache && m_context && m_context->setCurrent())
            m_videoTextureCache->flush();
    });
}

void JarvoSmartEAGLView::fallBackToSoftware(const std::string& why)
{
    // The note is written after the release. A caller inside a GL block must return at once, since
    // m_context is null from here on.
    releaseGL();
    m_rendererNote = why;
}

// Everything GL held, freed with the context; the software path draws on.
void JarvoSmartEAGLView::releaseGL()
{
    // Makes repeated calls harmless, as when a view that already fell back is destroyed.
    if (!m_context)
        return;
    EAGLContext::perform([&] {
        {
            std::lock_guard guard(m_lock);
            m_lumaTexture = nullptr;
            m_chromaTexture = nullptr;
        }
        // Object names can be deleted only with their context current. If that fails they are just
        // forgotten below.
        if (m_context->setCurrent()) {
            if (m_videoTextureCache)
                m_videoTextureCache->flush();
            if (m_program)
                m_context->deleteProgram(m_program);
            if (m_frameBufferHandle)
                m_context->deleteFramebuffer(m_frameBufferHandle);
            if (m_colorBufferHandle)
                m_context->deleteRenderbuffer(m_colorBufferHandle);
        }
        // The cache was created from the context, so it goes first. Resetting m_context inside the
        // block keeps its release with the other GL work, and from then on renderer() reports
        // Software.
        m_videoTextureCache.reset();
        m_program = 0;
        m_frameBufferHandle = 0;
        m_colorBufferHandle = 0;
        m_context.reset();
    });
}

void JarvoSmartEAGLView::_innerDestroy()
{
    cleanUpTextures();
    releaseGL();
    // Locked only now because both calls above take m_lock themselves.
    std::lock_guard guard(m_lock);
    PixelBufferRef frame;
    while (m_pixelBufferQueue && JVPixelBufferQueueDeQueue(m_pixelBufferQueue, &frame) > 0)
        frame = nullptr;
    // Freed and nulled under the lock, so a producer calling displayPixelBuffer() sees either a
    // live queue or null, never a freed one.
    JVPixelBufferQueueRelease(m_pixelBufferQueue);
    m_pixelBufferQueue = nullptr;
}

void JarvoSmartEAGLView::displayPixelBuffer(PixelBufferRef frame)
{
    if (!frame)
        return;
    std::lock_guard guard(m_lock);
    if (!m_pixelBufferQueue)
        return; // destroyed: the frame's reference goes with this call
    // A full ring keeps what it holds; `frame` is let go on return.
    JVPixelBufferQueueEnQueue(m_pixelBufferQueue, std::move(frame));
}

void JarvoSmartEAGLView::drawAction()
{
    if (!DispatchQueue::isMainThread()) {
        std::weak_ptr<JarvoSmartEAGLView> weak = weakFromThis<JarvoSmartEAGLView>();
        DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock())
                self->drawAction();
        });
        return;
    }
    if (m_isEnterBackground)
        return;
    PixelBufferRef frame;
    {
        // The lock covers only the choice of frame. It must be free again before
        // jv_drawPixelBuffer(), which takes it to copy the matrix.
        std::lock_guard guard(m_lock);
        if (!m_pixelBufferQueue)
            return;
        // With A, B and C queued, three ticks draw A, B and C, and C stays in the queue as the
        // picture to repeat. When D arrives the count is 2, so the next tick takes C out, finds it
        // already on the layer and paints nothing, and the tick after that shows D.
        if (m_pixelBufferQueue->count > 1)
            JVPixelBufferQueueDeQueue(m_pixelBufferQueue, &frame);
        else if (m_pixelBufferQueue->count == 1)
            JVPixelBufferQueueGetFront(m_pixelBufferQueue, &frame); // stays queued, drawn again
    }
    if (!frame) {
        // Made once and kept, because jv_drawPixelBuffer() recognises it by pointer.
        if (!m_blackFrame)
            m_blackFrame = CreatePixelBuffer(kBlackWidth, kBlackHeight);
        frame = m_blackFrame;
    }
    jv_drawPixelBuffer(std::move(frame));
}

void JarvoSmartEAGLView::jv_drawPixelBuffer(PixelBufferRef frame)
{
    if (!DispatchQueue::isMainThread()) {
        // Another thread's frame waits for the main thread's next tick.
        displayPixelBuffer(std::move(frame));
        return;
    }
    if (!frame || m_destroyed || m_isEnterBackground)
        return;
    // A view without area has nothing to paint. The frame on the queue is drawn once layout gives
    // the view a size.
    if (m_backingWidth <= 0 || m_backingHeight <= 0)
        return;
    // Chosen anew for each frame, so a stream may change its tag midway. JVVideoColor compares
    // this pointer, not the nine values, which works because it points at one of two fixed tables.
    m_preferredConversion = frame->colorMatrix() == PixelBuffer::ColorMatrix::BT601 ? kJVColorConversion601 : kJVColorConversion709;
    if (frame == m_blackFrame) {
        // Black in, black out, whatever the fit.
        DrawnFrom from { JVVideoQuad {}, JVVideoColor { nullptr }, m_backingWidth, m_backingHeight, m_contentScale };
        // The black key has a null matrix and ignores zoom, pan and colour factors, so changes to
        // those do not repaint a black view.
        if (keepsPicture(frame, from))
            return;
        UIImagePtr picture;
        if (m_context) {
            jvMatrix4 identity;
            jvMatrixLoadIdentity(&identity);
            picture = drawWithGL(*frame, 1, 1, identity);
        }
        // Null without a context, and also when GL failed just now and fell back, so this tick
        // still produces a picture.
        if (!picture) {
            JVVideoRasterizer::clear(m_backingWidth, m_backingHeight, m_renderBuffer);
            picture = UIImage::imageWithPixels(m_backingWidth, m_backingHeight, m_renderBuffer, m_contentScale);
        }
        present(std::move(picture));
        m_drawnFrom = from;
        m_drawnFrame = frame;
        return;
    }
    jvMatrix4 mv;
    {
        std::lock_guard guard(m_lock);
        mv = m_modelViewMatrix;
    }
    // Fit: the largest rectangle of the frame's shape inside the bounds.
    CGRect b = bounds();
    float sx = 1, sy = 1;
    // sx and sy are the shares of the view's width and height that the frame covers. A 1920 × 1080
    // frame in a 400 × 400 view fits as 400 × 225, so u = 1, v = 0.5625 and sy becomes 0.5625,
    // leaving black bars above and below.
    if (!m_scaleToFill && b.width() > 0 && b.height() > 0) {
        double frameAspect = static_cast<double>(frame->width()) / frame->height();
        double fitWidth = std::min(b.width(), b.height() * frameAspect);
        double fitHeight = std::min(b.height(), b.width() / frameAspect);
        double u = fitWidth / b.width(), v = fitHeight / b.height();
        if (u > v)
            sy = static_cast<float>(v / u);
        else
            sx = static_cast<float>(u / v);
    }
    // The model-view holds only zoom and pan: x' = m00·x + m30, y' = m11·y + m31.
    JVVideoQuad quad;
    // The same corners the vertex shader computes, worked out here for the rasterizer and for the
    // unchanged-picture check of both paths. With m00 = 2, m30 = 0.5 and sx = 1 the rectangle runs
    // from -1.5 to 2.5, and what lies beyond ±1 is cut off.
    float x0 = mv.m[0][0] * -sx + mv.m[3][0], x1 = mv.m[0][0] * sx + mv.m[3][0];
    float y0 = mv.m[1][1] * -sy + mv.m[3][1], y1 = mv.m[1][1] * sy + mv.m[3][1];
    quad.left = std::min(x0, x1);
    quad.right = std::max(x0, x1);
    quad.bottom = std::min(y0, y1);
    quad.top = std::max(y0, y1);
    JVVideoColor color { m_preferredConversion, m_lumaThreshold, m_chromaThreshold };
    DrawnFrom from { quad, color, m_backingWidth, m_backingHeight, m_contentScale };
    if (keepsPicture(frame, from))
        return;
    UIImagePtr picture;
    if (m_context)
        picture = drawWithGL(*frame, sx, sy, mv);
    if (!picture) {
        JVVideoRasterizer::draw(*frame, quad, color, m_backingWidth, m_backingHeight, m_renderBuffer);
        picture = UIImage::imageWithPixels(m_backingWidth, m_backingHeight, m_renderBuffer, m_contentScale);
    }
    present(std::move(picture));
    m_drawnFrom = from;
    m_drawnFrame = frame;
}

UIImagePtr JarvoSmartEAGLView::drawWithGL(const PixelBuffer& frame, float sx, float sy, const jvMatrix4& modelView)
{
    UIImagePtr picture;
    // Capturing by reference is valid only because perform() waits until the block has finished.
    EAGLContext::perform([&] { picture = drawHere(frame, sx, sy, modelView); });
    return picture;
}

UIImagePtr JarvoSmartEAGLView::drawHere(const PixelBuffer& frame, float sx, float sy, const jvMatrix4& modelView)
{
    if (!m_context->setCurrent() || !m_videoTextureCache) {
        fallBackToSoftware("the OpenGL ES context was lost");
        return nullptr;
    }
    // Called before the lock below, which it takes itself.
    cleanUpTextures();
    {
        std::lock_guard guard(m_lock);
        m_lumaTexture = m_videoTextureCache->textureFromPlane(frame, 0, 0);
        m_chromaTexture = m_videoTextureCache->textureFromPlane(frame, 1, 1);
        // OpenGL ES 2 samples textures whose sides are not powers of two only with clamping to the
        // edge and without mipmaps, and video sizes are seldom powers of two.
        for (const auto& texture : { m_lumaTexture, m_chromaTexture })
            m_context->textureParameters(texture->name(), GLTextureFilter::Linear, GLTextureWrap::ClampToEdge);
    }
    m_context->bindFramebuffer(m_frameBufferHandle);
    m_context->viewport(0, 0, m_backingWidth, m_backingHeight);
    m_context->clear(0, 0, 0, 1);
    m_context->useProgram(m_program);
    // The setters only store their values, so they reach the shader here.
    m_context->uniform1f(m_uniforms[UniformLuma], m_lumaThreshold);
    m_context->uniform1f(m_uniforms[UniformChroma], m_chromaThreshold);
    m_context->uniform1f(m_uniforms[UniformRotation], m_preferredRotation);
    m_context->uniformMatrix4(m_uniforms[UniformModelView], &modelView.m[0][0]);
    m_context->uniformMatrix3(m_uniforms[UniformConversion], m_preferredConversion);
    // Strip order is bottom left, bottom right, top left, top right. The picture's rows are stored
    // top first, so the bottom corners take texture coordinate 1 and the top corners 0.
    const float positions[] = { -sx, -sy, 0, sx, -sy, 0, -sx, sy, 0, sx, sy, 0 };
    const float texCoords[] = { 0, 1, 1, 1, 0, 0, 1, 0 };
    m_context->vertexAttribArray(kAttribVertex, 3, positions);
    m_context->vertexAttribArray(kAttribTexCoord, 2, texCoords);
    m_context->drawTriangleStrip(4);
    m_context->bindRenderbuffer(m_colorBufferHandle);
    UIImagePtr picture = m_context->presentRenderbuffer(m_backingWidth, m_backingHeight, m_contentScale);
    m_context->flush();
    // Also catches errors from the drawing calls above. The caller then paints this same frame in
    // software.
    if (!picture || m_context->takeError() != 0) {
        fallBackToSoftware("OpenGL ES failed while drawing");
        return nullptr;
    }
    return picture;
}

bool JarvoSmartEAGLView::keepsPicture(const PixelBufferRef& frame, const DrawnFrom& from) const
{
    // A frame that was let go locks to null and cannot equal the live frame passed in, even if the
    // new one sits at the same address. Before the first draw m_drawnFrom is empty and matches
    // nothing.
    return m_drawnFrom == from && m_drawnFrame.lock() == frame;
}

void JarvoSmartEAGLView::present(UIImagePtr image)
{
    if (!m_isEnterBackground && image)
        layer()->setContents(std::move(image));
}

void JarvoSmartEAGLView::setPaused(bool paused)
{
    m_paused = paused;
    if (m_displayLink)
        m_displayLink->setPaused(paused);
}

void JarvoSmartEAGLView::jarvo_setScaled(float scaled)
{
    // Written as a negated comparison so that NaN also becomes 1, as does 0.5.
    if (!(scaled >= 1.0f))
        scaled = 1.0f;
    m_scaled = scaled;
    // An unzoomed picture has no pan, so the offset is dropped and does not return with the next
    // zoom.
    if (scaled == 1.0f)
        m_offset = { 0, 0 };
    adjustContentMatrix();
}

void JarvoSmartEAGLView::jarvo_setOffset(CGPoint offset)
{
    // An offset is ignored until the view is zoomed, so set the scale first. The exact comparison
    // holds because jarvo_setScaled() stores precisely 1.0f for anything smaller.
    if (m_scaled == 1.0f)
        return;
    m_offset = offset;
    adjustContentMatrix();
}

void JarvoSmartEAGLView::jarvo_clear()
{
    if (!DispatchQueue::isMainThread()) {
        // Playback ends on a framework thread; drawing belongs to the main one.
        std::weak_ptr<JarvoSmartEAGLView> weak = weakFromThis<JarvoSmartEAGLView>();
        DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock())
                self->clearOnMain();
        });
        return;
    }
    clearOnMain();
}

void JarvoSmartEAGLView::clearOnMain()
{
    m_scaled = 1.0f;
    m_offset = { 0, 0 };
    {
        std::lock_guard guard(m_lock);
        PixelBufferRef frame;
        while (m_pixelBufferQueue && JVPixelBufferQueueDeQueue(m_pixelBufferQueue, &frame) > 0)
            frame = nullptr;
        frame = nullptr;
        JVPixelBufferQueueClear(m_pixelBufferQueue);
        // Reset directly, since adjustContentMatrix() would take the lock already held here.
        jvMatrixLoadIdentity(&m_modelViewMatrix);
    }
    // With the queue empty this paints black, and being a direct call it does so even while the
    // display link is paused.
    drawAction();
}

UIImagePtr JarvoSmartEAGLView::screenshot()
{
    PixelBufferRef frame;
    {
        std::lock_guard guard(m_lock);
        // Only looks at the front frame, which stays queued for drawing.
        JVPixelBufferQueueGetFront(m_pixelBufferQueue, &frame);
    }
    if (!frame)
        return nullptr;
    const float* matrix = frame->colorMatrix() == PixelBuffer::ColorMatrix::BT601 ? kJVColorConversion601 : kJVColorConversion709;
    std::vector<uint32_t> pixels;
    // Uses the rasterizer even when the view draws with GL, and the full rectangle at the frame's
    // own size, so zoom, pan and fitting do not show. The pixels go to a local buffer and leave
    // the view's bitmap untouched.
    JVVideoRasterizer::draw(*frame, JVVideoQuad {}, JVVideoColor { matrix, m_lumaThreshold, m_chromaThreshold },
        frame->width(), frame->height(), pixels);
    return UIImage::imageWithPixels(frame->width(), frame->height(), pixels, 1.0);
}

void JarvoSmartEAGLView::destroy()
{
    if (m_displayLink)
        m_displayLink->invalidate();
    if (m_destroyed)
        return;
    // Tells the destructor that the teardown is done, and makes jv_drawPixelBuffer() ignore later
    // frames.
    m_destroyed = true;
    _innerDestroy();
}

void JarvoSmartEAGLView::layoutSubviews()
{
    UIView::layoutSubviews();
    // Both the pixel size and the pan shares derive from the bounds. Nothing is painted here: the
    // next tick sees a changed size and repaints.
    configRenderBuffer();
    adjustContentMatrix();
}

void JarvoSmartEAGLView::configRenderBuffer()
{
    CGRect b = bounds();
    // Points to pixels: 375 × 211 at scale 2 gives 750 × 422.
    m_backingWidth = static_cast<int>(std::lround(b.width() * m_contentScale));
    m_backingHeight = static_cast<int>(std::lround(b.height() * m_contentScale));
    if (!m_context || m_backingWidth <= 0 || m_backingHeight <= 0)
        return;
    EAGLContext::perform([&] {
        if (!m_context->setCurrent()) {
            fallBackToSoftware("the OpenGL ES context cannot be made current");
            return;
        }
        // The layer's drawable: as many pixels as the view's bounds hold.
        m_context->bindRenderbuffer(m_colorBufferHandle);
        // On failure the sizes computed from the bounds stay in place and serve the software path.
        if (!m_context->renderbufferStorage(m_backingWidth, m_backingHeight)) {
            fallBackToSoftware("OpenGL ES has no renderbuffer of " + std::to_string(m_backingWidth) + " × " + std::to_string(m_backingHeight));
            return;
        }
        // The driver may grant another size than requested. Viewport and read-back must use the
        // real one.
        m_backingWidth = m_context->renderbufferWidth();
        m_backingHeight = m_context->renderbufferHeight();
        m_context->bindFramebuffer(m_frameBufferHandle);
        if (!m_context->framebufferColorAttachment(m_colorBufferHandle))
            fallBackToSoftware("the OpenGL ES frame buffer is not complete");
    });
}

void JarvoSmartEAGLView::adjustContentMatrix()
{
    CGRect b = bounds();
    double w = b.width(), h = b.height(), s = m_scaled;
    // Leaves the old matrix and avoids dividing by zero below. m_offset is kept, so the next
    // layout with a real size applies it.
    if (w * s < 1 || h * s < 1)
        return;
    std::lock_guard guard(m_lock);
    jvMatrixLoadIdentity(&m_modelViewMatrix);
    jvMatrixScale(&m_modelViewMatrix, static_cast<float>(s), static_cast<float>(s), 1.0f);
    // The offset becomes a share of the zoomed size: 75 points in a 375-point view at zoom 2 gives
    // 75 / 750 = 0.1. y changes sign because view coordinates run down and clip coordinates up.
    if (s > 1)
        jvMatrixTranslate(&m_modelViewMatrix, static_cast<float>(m_offset.x / (w * s)), static_cast<float>(-m_offset.y / (h * s)), 0.0f);
}

void JarvoSmartEAGLView::willResignActive()
{
    // Pending GL commands are pushed out before the app loses the foreground, where iOS does not
    // allow GL work.
    if (m_context) {
        EAGLContext::perform([&] {
            if (m_context->setCurrent())
                m_context->flush();
        });
    }
    // Only stops drawing; the link keeps its state, so after a short interruption
    // didBecomeActive() is enough to resume. Once didEnterBackground() has paused the link,
    // someone must also call setPaused(false).
    m_isEnterBackground = true;
}

void JarvoSmartEAGLView::didBecomeActive()
{
    m_isEnterBackground = false;
}

void JarvoSmartEAGLView::didEnterBackground()
{
    m_isEnterBackground = true;
    setPaused(true);
}

jvMatrix4 JarvoSmartEAGLView::modelViewMatrix() const
{
    std::lock_guard guard(m_lock);
    return m_modelViewMatrix;
}

int JarvoSmartEAGLView::queuedFrameCount() const
{
    std::lock_guard guard(m_lock);
    // The queue is null after destroy(), which counts as no frames.
    return m_pixelBufferQueue ? m_pixelBufferQueue->count : 0;
}
