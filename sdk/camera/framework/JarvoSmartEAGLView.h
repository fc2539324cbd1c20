#pragma once
// JarvoSmartEAGLView: shows a camera's decoded frames. Producers (the
// framework's threads) hand frames to displayPixelBuffer(), which only
// queues them in a ring of ten; a display link at half the screen's rate
// draws on the main thread: the oldest waiting frame, or the last one again
// while no newer one has come, or black with none. Frames are converted
// from NV12 to RGB with the BT.709 or BT.601 matrix the frame is tagged
// with, fitted into the view (or filling it), zoomed and panned.
//
//   auto video = JarvoSmartEAGLView::viewWithFrame({ 0, 0, 375, 211 });
//   container->addSubview(video);
//   video->setPaused(false);             // when frames start to arrive
//   video->displayPixelBuffer(picture);  // from any thread
//
// Created paused. The app going to the background pauses it; coming back
// allows drawing again but does not un-pause. After destroy() frames are
// let go at once.
//
// Drawing goes through OpenGL ES 2 (a shader converts and a textured quad
// fits the picture; the rendered pixels are read back onto the layer; the
// GL steps run on platform/gl's own thread, the caller waiting) when
// a context can be made; otherwise, or with JV_VIDEO_RENDERER=software, the
// software rasterizer draws the same picture. renderer() says which.
//
// Thread-safety: displayPixelBuffer() from any thread; jarvo_clear() from
// any thread, its clearing and black redraw run on the main thread; the
// rest on the main thread. Drawing never runs on a producer's thread: a
// drawAction() called elsewhere is carried to the main thread and a frame
// handed to jv_drawPixelBuffer() there is queued instead.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/gl/CVOpenGLESTextureCache.h"
#include "platform/gl/EAGLContext.h"
#include "platform/media/PixelBuffer.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIView.h"
#include "sdk/camera/framework/JVMatrix4.h"
#include "sdk/camera/framework/JVPixelBufferQueue.h"
#include "sdk/camera/framework/JVVideoRasterizer.h"
#include "sdk/camera/framework/JarvoSmartVideoViewType.h"

class CADisplayLink;

// A new black NV12 frame (Y 0, CbCr 128), video range; null when it cannot
// be made.
PixelBufferRef CreatePixelBuffer(int width, int height);

enum class JVVideoRenderer { OpenGLES, Software };

// The shader program's two stages, as GLSL ES 1.00 sources.
struct JVVideoShaderSources {
    std::string vertex;
    std::string fragment;
    // The renderer's own: YUV to RGB with the frame's matrix.
    static const JVVideoShaderSources& standard();
};

class JarvoSmartEAGLView : public UIView, public JarvoSmartVideoViewType {
    JV_CLASS(JarvoSmartEAGLView, UIView)
public:
    static constexpr int kQueueCapacity = 10;

    static std::shared_ptr<JarvoSmartEAGLView> viewWithFrame(const CGRect& frame,
        const JVVideoShaderSources& shaders = JVVideoShaderSources::standard());
    explicit JarvoSmartEAGLView(const CGRect& frame); // use viewWithFrame()
    ~JarvoSmartEAGLView() override;

    void displayPixelBuffer(PixelBufferRef frame);
    // One display-link tick.
    void drawAction();
    void jv_drawPixelBuffer(PixelBufferRef frame);

    bool paused() const { return m_paused.load(); }
    void setPaused(bool paused);
    float scaled() const { return m_scaled; }
    void jarvo_setScaled(float scaled) override;
    CGPoint offset() const { return m_offset; }
    void jarvo_setOffset(CGPoint offset) override;
    void jarvo_clear() override;
    // The oldest queued frame as an image of its own size; null without one.
    UIImagePtr screenshot() override;
    bool scaleToFill() const override { return m_scaleToFill.load(); }
    void setScaleToFill(bool fill) override { m_scaleToFill = fill; }
    void destroy();

    void layoutSubviews() override;
    void willResignActive();
    void didBecomeActive();
    void didEnterBackground();

    void setPreferredRotation(float rotation) { m_preferredRotation = rotation; }
    void setLumaThreshold(float value) { m_lumaThreshold = value; }
    void setChromaThreshold(float value) { m_chromaThreshold = value; }

    // What draws the frames (software after destroy()), and why the
    // software path when it is that one (or the GL driver's name).
    JVVideoRenderer renderer() const { return m_context ? JVVideoRenderer::OpenGLES : JVVideoRenderer::Software; }
    const std::string& rendererNote() const { return m_rendererNote; }
    // The GL objects, for tests of their lifetime; null on the software path
    // and after destroy().
    const EAGLContext* context() const { return m_context.get(); }
    const CVOpenGLESTextureCache* videoTextureCache() const { return m_videoTextureCache.get(); }

    // What the view shows now (the last presented picture), for tests and
    // snapshots; null before the first draw.
    UIImagePtr presentedImage() const { return layer()->contents(); }
    int backingWidth() const { return m_backingWidth; }
    int backingHeight() const { return m_backingHeight; }
    jvMatrix4 modelViewMatrix() const;
    int queuedFrameCount() const;
    bool isEnterBackground() const { return m_isEnterBackground; }
    CADisplayLink* displayLink() const { return m_displayLink.get(); }

private:
    void setUp(const JVVideoShaderSources& shaders);
    void configRenderBuffer();
    void adjustContentMatrix();
    void clearOnMain();
    void present(UIImagePtr image);

    // The GL path; each false return leaves the software path in place.
    bool setupGL(const JVVideoShaderSources& shaders);
    void setupBuffers();
    bool loadShaders(const JVVideoShaderSources& shaders);
    bool compileShader(GLName* shader, GLShaderStage type, const std::string& source);
    bool linkProgram(GLName program);
    void setUniforms();
    void cleanUpTextures();
    UIImagePtr drawWithGL(const PixelBuffer& frame, float sx, float sy, const jvMatrix4& modelView);
    UIImagePtr drawHere(const PixelBuffer& frame, float sx, float sy, const jvMatrix4& modelView);
    void fallBackToSoftware(const std::string& why);
    void releaseGL();
    void _innerDestroy();

    enum Uniform { UniformY, UniformUV, UniformLuma, UniformChroma, UniformRotation, UniformModelView, UniformConversion, UniformCount };
    std::shared_ptr<EAGLContext> m_context;
    std::unique_ptr<CVOpenGLESTextureCache> m_videoTextureCache;
    CVOpenGLESTextureRef m_lumaTexture;
    CVOpenGLESTextureRef m_chromaTexture;
    GLName m_frameBufferHandle { 0 };
    GLName m_colorBufferHandle { 0 };
    GLName m_program { 0 };
    int m_uniforms[UniformCount] {};
    std::string m_rendererNote;

    int m_backingWidth { 0 };
    int m_backingHeight { 0 };
    double m_contentScale { 1 };
    std::vector<uint32_t> m_renderBuffer;
    JVPixelBufferQueue* m_pixelBufferQueue { nullptr };
    const float* m_preferredConversion { nullptr };
    jvMatrix4 m_modelViewMatrix {};
    std::shared_ptr<CADisplayLink> m_displayLink;
    mutable std::mutex m_lock;
    bool m_isEnterBackground { false };
    std::atomic<bool> m_scaleToFill { false };
    // Set on main, read on the decoder's thread by whoever feeds the view.
    std::atomic<bool> m_paused { true };
    bool m_destroyed { false };
    float m_preferredRotation { 0 };
    float m_chromaThreshold { 1.0f };
    float m_lumaThreshold { 1.0f };
    float m_scaled { 1.0f };
    CGPoint m_offset { 0, 0 };
    PixelBufferRef m_blackFrame;
    // What the picture on the layer was drawn from. A tick that would draw
    // it from the same keeps it: the one frame left queued is drawn again on
    // every tick, and repainting an unchanged picture at full size costs a
    // core's worth of a small machine for nothing a user sees.
    // The frame is watched, not held: one let go matches nothing.
    struct DrawnFrom {
        JVVideoQuad quad;
        JVVideoColor color { nullptr };
        int width { 0 }, height { 0 };
        double scale { 0 };
        bool operator==(const DrawnFrom&) const = default;
    };
    std::optional<DrawnFrom> m_drawnFrom;
    std::weak_ptr<PixelBuffer> m_drawnFrame;
    bool keepsPicture(const PixelBufferRef& frame, const DrawnFrom& from) const;
};
