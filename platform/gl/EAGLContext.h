#pragma once
// EAGLContext: an OpenGL ES 2 context off screen, and the few GL steps the
// camera view draws with. The display is EGL's surfaceless platform (or a
// one-pixel pbuffer where that is missing), shared by every context of the
// process; a context renders into frame buffers of its own, and "present"
// reads the colour renderbuffer back into the image a layer shows.
//
//   std::string why;
//   auto context = EAGLContext::create(why);   // null, with why, without GL
//   context->setCurrent();
//   GLName program = context->createProgram();
//   GLName vertex = context->compileShader(GLShaderStage::Vertex, source, log);
//   ...
//   layer->setContents(context->presentRenderbuffer(width, height, scale));
//
// Names are GL's own (0 is none). Every step runs on the process's one GL
// thread, inside EAGLContext::perform(), and acts on the context current
// there, which setCurrent() makes this one: call it first in each block,
// as GL code does. The thread is GL's alone, so no other user of GL in the
// process (the desktop window's renderer on the main thread) finds its
// context swapped under it. Deleting the object destroys the context and
// everything made in it.
//
//   EAGLContext::perform([&] {
//       context->setCurrent();
//       context->clear(0, 0, 0, 1);
//   });
//
// Thread-safety: perform(), create() and the destructor from any thread;
// the rest inside perform().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/graphics/UIImage.h"

using GLName = unsigned int;

enum class GLShaderStage { Vertex, Fragment };
enum class GLTextureFilter { Nearest, Linear };
enum class GLTextureWrap { ClampToEdge, Repeat };

class EAGLContext {
public:
    // A new context; null when none can be made (no EGL or GLES library, no
    // driver, a driver without what the view needs), with `error` saying why.
    static std::shared_ptr<EAGLContext> create(std::string& error);
    // Runs `work` on the GL thread and returns when it has run (at once
    // when called there).
    static void perform(const std::function<void()>& work);
    // True on the GL thread.
    static bool isGLThread();
    ~EAGLContext();
    EAGLContext(const EAGLContext&) = delete;
    EAGLContext& operator=(const EAGLContext&) = delete;

    // Contexts alive in the process, for tests that nothing outlives its user.
    static int liveCount();

    // Makes this the calling thread's current context.
    bool setCurrent();
    // True when this is the calling thread's current context.
    bool isCurrent() const;
    // The driver's name for itself ("llvmpipe (LLVM 15.0.6, 256 bits)").
    const std::string& rendererName() const { return m_rendererName; }

    // Shaders and programs.
    GLName createProgram();
    // A compiled shader; 0 when it does not compile, with the compiler's
    // log in `log` and the shader deleted.
    GLName compileShader(GLShaderStage stage, const std::string& source, std::string& log);
    void attachShader(GLName program, GLName shader);
    void detachShader(GLName program, GLName shader);
    void deleteShader(GLName shader);
    void bindAttribLocation(GLName program, unsigned index, const char* name);
    // Links and checks the link status; false with the linker's log.
    bool linkProgram(GLName program, std::string& log);
    void deleteProgram(GLName program);
    void useProgram(GLName program);
    int uniformLocation(GLName program, const char* name);
    void uniform1i(int location, int value);
    void uniform1f(int location, float value);
    // Column order, not transposed.
    void uniformMatrix3(int location, const float* matrix);
    void uniformMatrix4(int location, const float* matrix);

    // The frame buffer and its colour renderbuffer.
    GLName genFramebuffer();
    void bindFramebuffer(GLName framebuffer);
    void deleteFramebuffer(GLName framebuffer);
    GLName genRenderbuffer();
    void bindRenderbuffer(GLName renderbuffer);
    void deleteRenderbuffer(GLName renderbuffer);
    // Storage of width × height RGBA8 pixels for the bound renderbuffer,
    // as a layer's drawable gives it; false when the driver refuses.
    bool renderbufferStorage(int width, int height);
    // The bound renderbuffer's size.
    int renderbufferWidth();
    int renderbufferHeight();
    // Attaches `renderbuffer` as colour attachment 0 of the bound frame
    // buffer; true when the frame buffer is then complete.
    bool framebufferColorAttachment(GLName renderbuffer);

    // Textures of one picture plane: one channel (red) or two (red, green)
    // of unsigned bytes, rows `stride` bytes apart, bound on `unit`.
    GLName createPlaneTexture(int unit, const std::uint8_t* bytes, int stride, int width, int height, int channels);
    // New contents for a texture made by createPlaneTexture() at the same
    // size and channel count: no new storage.
    void replacePlaneTexture(GLName texture, int unit, const std::uint8_t* bytes, int stride, int width, int height, int channels);
    void deleteTexture(GLName texture);
    void textureParameters(GLName texture, GLTextureFilter filter, GLTextureWrap wrap);

    // Drawing.
    void disableDepthTest();
    void viewport(int x, int y, int width, int height);
    void clear(float red, float green, float blue, float alpha);
    // A vertex attribute from client memory, kept until the next draw.
    void vertexAttribArray(unsigned index, int components, const float* values);
    void drawTriangleStrip(int vertices);
    void flush();
    // Drops the driver's row lengths for uploads and its BGRA read-back
    // when false (never adds them), for tests of the paths a driver
    // without them takes.
    void limitExtensions(bool unpackRowLength, bool readBGRA)
    {
        m_unpackRowLength = m_unpackRowLength && unpackRowLength;
        m_readBGRA = m_readBGRA && readBGRA;
    }

    // GL's first pending error (0 for none), clearing it.
    unsigned takeError();

    // The bound frame buffer's first width × height pixels as an image of
    // `scale` pixels a point, rows top first: the renderbuffer presented.
    // Null when reading fails.
    UIImagePtr presentRenderbuffer(int width, int height, double scale);

    struct State;

private:
    EAGLContext() = default;
    static std::shared_ptr<EAGLContext> createHere(std::string& error);
    void uploadPlane(GLName texture, int unit, const std::uint8_t* bytes, int stride, int width, int height, int channels, bool fresh);
    std::unique_ptr<State> m_state;
    std::string m_rendererName;
    bool m_unpackRowLength { false };
    bool m_readBGRA { false };
    std::vector<std::uint8_t> m_packed;
    std::vector<std::uint32_t> m_read;
};

// The renderer the camera view takes from the environment: "software"
// in JV_VIDEO_RENDERER keeps it off the GPU, "gl" takes OpenGL ES even
// where the driver draws on the processor; anything else lets it decide.
bool eaglSoftwareRendererChosen();
bool eaglOpenGLESChosen();
// Whether a driver (by its GL_RENDERER name) is the processor standing in
// for a GPU (Mesa's llvmpipe or softpipe): there the same picture costs
// several times the processor time the software rasterizer takes.
bool eaglDriverDrawsOnTheProcessor(const std::string& rendererName);
