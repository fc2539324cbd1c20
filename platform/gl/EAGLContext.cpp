/*
 * Runs OpenGL ES 2 off screen on a dedicated thread and turns what was drawn into images. Creating
 * a context loads the GL library, opens the shared display once, makes the context current and
 * checks the driver's extensions; a failure along the way returns null with a reason. Blocks
 * handed to perform() queue for the GL thread while their callers wait, and the drawing methods
 * are thin calls through the function table that act on the context current there. Most of them
 * rely on GL's bindings, so a buffer, texture or program has to be bound or in use before a step
 * that works on it. Uploads and read-backs go through scratch vectors in the context and adapt to
 * the extensions found at creation.
 */
#include "platform/gl/EAGLContext.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/foundation/ProcessEnvironment.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/gl/GLESLibrary.h"

namespace {

// The process's one EGL display, initialised with the first context and
// kept: terminating it under a context another view still holds would
// pull the driver from under it.
struct Display {
    // Stays EGL_NO_DISPLAY on any failure, a missing configuration included, so this one field
    // tells callers whether the rest can be used.
    EGLDisplay display { EGL_NO_DISPLAY };
    EGLConfig config { nullptr };
    // Set when the display cannot make contexts without a surface.
    bool needsSurface { false };
    std::string error;
};

// Looks for a whole word in a space-separated list, as a plain substring search would take
// "GL_OES_rgb8" as present in "GL_OES_rgb8_rgba8". There the match is followed by '_' and is
// refused, and the search resumes one character on.
bool hasExtension(const char* list, const char* name)
{
    // A null list means the query had no answer, for example EGL without client extensions or
    // glGetString() without a current context; it counts as having nothing.
    if (!list)
        return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        bool starts = at == list || at[-1] == ' ';
        bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

EGLDisplay openDisplay(const GLESLibrary& gl, bool& needsSurface)
{
    // Mesa's surfaceless platform needs neither a window system nor a
    // device node; the default display (X11 or GBM) is the fallback.
    const char* client = gl.eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Both are needed: one names the platform, the other supplies eglGetPlatformDisplayEXT(). If
    // the display then fails to initialise, control falls through to the default display.
    if (hasExtension(client, "EGL_MESA_platform_surfaceless") && hasExtension(client, "EGL_EXT_platform_base")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(gl.eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            EGLint major = 0, minor = 0;
            if (display != EGL_NO_DISPLAY && gl.eglInitialize(display, &major, &minor)) {
                needsSurface = !hasExtension(gl.eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
                return display;
            }
        }
    }
    EGLDisplay display = gl.eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !gl.eglInitialize(display, &major, &minor))
        return EGL_NO_DISPLAY;
    needsSurface = !hasExtension(gl.eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    return display;
}

// Mesa keeps compiled shaders on disk: in the app's own caches, as every
// cache of ours, not in the user's home (and a test's go with its data
// root). Set by main before any thread runs, as the driver reads it from
// whichever thread opens the display.
[[maybe_unused]] const bool kShaderCacheKeptInCaches = ProcessEnvironment::registerDefault(
    "MESA_SHADER_CACHE_DIR", [] { return cachesDirectory() + "/GLShaders"; });

// Opens the display on the first call and hands the same result to later ones. A failure is
// remembered too: it is not tried again, and its reason stays in `error`. The object is allocated
// and not freed, so no static destructor runs under a GL thread that is still alive at exit.
const Display& sharedDisplay(const GLESLibrary& gl)
{
    static Display& s = *new Display();
    static std::once_flag once;
    std::call_once(once, [&] {
        bool needsSurface = false;
        EGLDisplay display = openDisplay(gl, needsSurface);
        if (display == EGL_NO_DISPLAY) {
            s.error = "no EGL display can be opened";
            return;
        }
        // The surface type is a bit mask, so 0 asks for nothing. It must still be given: left out,
        // EGL defaults to EGL_WINDOW_BIT and would pass over configurations that cannot draw to
        // windows. The colour sizes are minimums.
        const EGLint attributes[] = { EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
            needsSurface ? EGL_PBUFFER_BIT : 0, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE };
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig() can succeed with no match, so the count is checked as well.
        if (!gl.eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
            s.error = "the EGL display has no OpenGL ES 2 configuration";
            return;
        }
        // Stored only once a configuration is found, which keeps `display` and `config` valid
        // together.
        s.display = display;
        s.config = config;
        s.needsSurface = needsSurface;
    });
    return s;
}

// For use once a context exists: the pointer is dereferenced unchecked, and createHere() makes no
// context without the library.
const GLESLibrary& gl()
{
    return *GLESLibrary::shared();
}

// Counts contexts that have a State. It is atomic because contexts are counted in on the GL thread
// but may be destroyed, or the count read, on another.
std::atomic<int> liveContexts { 0 };

// The one thread GL runs on, started with the first block and kept for
// the life of the process (its contexts may be current there to the end).
class GLThread {
public:
    // The thread is detached and uses this object until the process ends, so the object is not
    // destroyed at exit.
    static GLThread& shared()
    {
        static GLThread& thread = *new GLThread();
        return thread;
    }

    bool isCurrent() const { return std::this_thread::get_id() == m_id; }

    // Queues the block and sleeps until it has run. Since the caller is blocked, it must not hold
    // a lock the block needs, or both wait forever.
    void perform(const std::function<void()>& work)
    {
        // A nested call runs directly. Queued, it would wait for the very thread it is on and not
        // return.
        if (isCurrent()) {
            work();
            return;
        }
        std::unique_lock lock(m_mutex);
        bool done = false;
        // The task holds pointers into this caller's stack. They stay valid because the wait below
        // does not end until run() has set `done`.
        m_tasks.push_back({ &work, &done });
        m_wake.notify_all();
        // Callers share one condition variable, so each tests its own flag and goes back to sleep
        // when another's block has finished.
        m_finished.wait(lock, [&] { return done; });
    }

private:
    struct Task {
        const std::function<void()>* work;
        bool* done;
    };

    GLThread()
    {
        std::thread thread([this] { run(); });
        // Written before shared() first returns, hence before any block can be queued and ask
        // isCurrent().
        m_id = thread.get_id();
        thread.detach();
    }

    // Takes blocks in the order they were queued, one at a time, so two blocks from different
    // threads do not interleave their GL calls.
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_tasks.empty(); });
            Task task = m_tasks.front();
            m_tasks.pop_front();
            // The block runs unlocked, so other threads can queue work meanwhile.
            lock.unlock();
            (*task.work)();
            // `done` is set under the mutex so that a caller between testing it and going to sleep
            // cannot miss the wake-up. Once the lock is released again the caller may return, and
            // the task's pointers are then dead.
            lock.lock();
            *task.done = true;
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<Task> m_tasks;
    std::thread::id m_id;
};

}

// Kept out of the header so that those who include it do not need the EGL headers. `surface` stays
// EGL_NO_SURFACE where contexts work without one.
struct EAGLContext::State {
    EGLDisplay display { EGL_NO_DISPLAY };
    EGLContext context { EGL_NO_CONTEXT };
    EGLSurface surface { EGL_NO_SURFACE };
};

// The match is exact and case-sensitive. An unset variable, or any other value, makes both this
// and eaglOpenGLESChosen() false.
bool eaglSoftwareRendererChosen()
{
    const char* choice = std::getenv("JV_VIDEO_RENDERER");
    return choice && std::strcmp(choice, "software") == 0;
}

bool eaglOpenGLESChosen()
{
    const char* choice = std::getenv("JV_VIDEO_RENDERER");
    return choice && std::strcmp(choice, "gl") == 0;
}

// Compares in lower case and by substring, as the name carries more than the word: "llvmpipe (LLVM
// 15.0.6, 256 bits)" matches on "llvmpipe".
bool eaglDriverDrawsOnTheProcessor(const std::string& rendererName)
{
    std::string name = rendererName;
    // tolower() is undefined for negative values, which a plain char above 127 may be; hence the
    // cast to unsigned char.
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : { "llvmpipe", "softpipe", "swrast" })
        if (name.find(word) != std::string::npos)
            return true;
    return false;
}

void EAGLContext::perform(const std::function<void()>& work)
{
    GLThread::shared().perform(work);
}

bool EAGLContext::isGLThread()
{
    return GLThread::shared().isCurrent();
}

// Capturing by reference works because perform() returns only after the block has run. On success
// `error` is left as it was, and the new context stays current on the GL thread.
std::shared_ptr<EAGLContext> EAGLContext::create(std::string& error)
{
    std::shared_ptr<EAGLContext> made;
    perform([&] { made = createHere(error); });
    return made;
}

std::shared_ptr<EAGLContext> EAGLContext::createHere(std::string& error)
{
    const GLESLibrary* library = GLESLibrary::shared();
    if (!library) {
        error = "OpenGL ES is not installed: " + GLESLibrary::loadError();
        return nullptr;
    }
    const Display& display = sharedDisplay(*library);
    if (display.display == EGL_NO_DISPLAY) {
        error = display.error;
        return nullptr;
    }
    const GLESLibrary& g = *library;
    // The bound API is per-thread EGL state that eglCreateContext() reads, so it is set here, on
    // the thread that makes the context.
    if (!g.eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL does not offer OpenGL ES";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<EAGLContext> context(new EAGLContext());
    context->m_state = std::make_unique<State>();
    // Counted as soon as the State exists, to pair with the destructor. Each early return below
    // drops the last reference, and the destructor then uncounts the context and releases whatever
    // had been made.
    ++liveContexts;
    State& state = *context->m_state;
    state.display = display.display;
    const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE };
    state.context = g.eglCreateContext(display.display, display.config, EGL_NO_CONTEXT, contextAttributes);
    if (state.context == EGL_NO_CONTEXT) {
        error = "EGL cannot make an OpenGL ES 2 context (error " + std::to_string(g.eglGetError()) + ")";
        return nullptr;
    }
    if (display.needsSurface) {
        const EGLint surfaceAttributes[] = { EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE };
        state.surface = g.eglCreatePbufferSurface(display.display, display.config, surfaceAttributes);
        if (state.surface == EGL_NO_SURFACE) {
            error = "EGL cannot make a pbuffer";
            return nullptr;
        }
    }
    // Must come before the glGetString() calls, which answer for the current context only.
    if (!context->setCurrent()) {
        error = "the OpenGL ES 2 context cannot be made current";
        return nullptr;
    }
    const char* extensions = reinterpret_cast<const char*>(g.glGetString(GL_EXTENSIONS));
    // Two-channel planes are read as red and green.
    if (!hasExtension(extensions, "GL_EXT_texture_rg")) {
        error = "the OpenGL ES driver has no red and red-green textures";
        return nullptr;
    }
    if (!hasExtension(extensions, "GL_OES_rgb8_rgba8")) {
        error = "the OpenGL ES driver has no RGBA8 renderbuffers";
        return nullptr;
    }
    // These two are optional: without them uploadPlane() packs rows itself and
    // presentRenderbuffer() reorders the channels.
    context->m_unpackRowLength = hasExtension(extensions, "GL_EXT_unpack_subimage");
    context->m_readBGRA = hasExtension(extensions, "GL_EXT_read_format_bgra");
    const char* renderer = reinterpret_cast<const char*>(g.glGetString(GL_RENDERER));
    context->m_rendererName = renderer ? renderer : "OpenGL ES";
    return context;
}

int EAGLContext::liveCount()
{
    return liveContexts.load();
}

// Defined here because destroying `m_state` needs the complete State type. The block may use
// `this` because perform() waits for it.
EAGLContext::~EAGLContext()
{
    if (!m_state)
        return;
    --liveContexts;
    perform([this] {
        const GLESLibrary& g = gl();
        // A context that is current is only marked for deletion by eglDestroyContext(), and
        // likewise its surface, so it is released first for both to go at once.
        if (g.eglGetCurrentContext() == m_state->context)
            g.eglMakeCurrent(m_state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_state->context != EGL_NO_CONTEXT)
            g.eglDestroyContext(m_state->display, m_state->context);
        if (m_state->surface != EGL_NO_SURFACE)
            g.eglDestroySurface(m_state->display, m_state->surface);
    });
}

bool EAGLContext::isCurrent() const
{
    return gl().eglGetCurrentContext() == m_state->context;
}

// Skips the switch when this context is already current, so calling it at the start of each block
// costs little. The one surface serves for drawing and reading.
bool EAGLContext::setCurrent()
{
    const GLESLibrary& g = gl();
    if (isCurrent())
        return true;
    return g.eglMakeCurrent(m_state->display, m_state->surface, m_state->surface, m_state->context) == EGL_TRUE;
}

GLName EAGLContext::createProgram()
{
    return gl().glCreateProgram();
}

GLName EAGLContext::compileShader(GLShaderStage stage, const std::string& source, std::string& log)
{
    const GLESLibrary& g = gl();
    GLName shader = g.glCreateShader(stage == GLShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    if (!shader) {
        log = "no shader object";
        return 0;
    }
    const GLchar* text = source.c_str();
    // With no lengths given, GL reads the source up to its terminating null.
    g.glShaderSource(shader, 1, &text, nullptr);
    g.glCompileShader(shader);
    GLint status = GL_FALSE;
    g.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) {
        log.clear();
        return shader;
    }
    // The queried length includes the terminating null, the one written back does not: the log
    // "bad" gives 4, a 4-byte buffer, then 3, and the resize drops the null. The lower bound of 1
    // keeps the buffer from being empty when there is no log.
    GLint length = 0;
    g.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    log.assign(static_cast<size_t>(std::max(length, 1)), '\0');
    g.glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), &length, log.data());
    log.resize(static_cast<size_t>(std::max(length, 0)));
    if (log.empty())
        log = "the shader does not compile";
    g.glDeleteShader(shader);
    return 0;
}

void EAGLContext::attachShader(GLName program, GLName shader) { gl().glAttachShader(program, shader); }
void EAGLContext::detachShader(GLName program, GLName shader) { gl().glDetachShader(program, shader); }
// A shader still attached to a program is only marked, and goes when it is detached or the program
// is deleted.
void EAGLContext::deleteShader(GLName shader) { gl().glDeleteShader(shader); }
// Takes effect at the next linkProgram(), so it has to be called before linking.
void EAGLContext::bindAttribLocation(GLName program, unsigned index, const char* name) { gl().glBindAttribLocation(program, index, name); }

// Reports failure as compileShader() does, with a stock message when the driver gives no log, but
// leaves the program for the caller to delete.
bool EAGLContext::linkProgram(GLName program, std::string& log)
{
    const GLESLibrary& g = gl();
    g.glLinkProgram(program);
    GLint status = GL_FALSE;
    g.glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) {
        log.clear();
        return true;
    }
    GLint length = 0;
    g.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    log.assign(static_cast<size_t>(std::max(length, 1)), '\0');
    g.glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), &length, log.data());
    log.resize(static_cast<size_t>(std::max(length, 0)));
    if (log.empty())
        log = "the program does not link";
    return false;
}

void EAGLContext::deleteProgram(GLName program) { gl().glDeleteProgram(program); }
void EAGLContext::useProgram(GLName program) { gl().glUseProgram(program); }
// Gives -1 for a name that is not an active uniform, which includes one the linker dropped as
// unused. The uniform setters silently ignore that location.
int EAGLContext::uniformLocation(GLName program, const char* name) { return gl().glGetUniformLocation(program, name); }
// The uniform setters write to the program in use, so useProgram() comes first.
void EAGLContext::uniform1i(int location, int value) { gl().glUniform1i(location, value); }
void EAGLContext::uniform1f(int location, float value) { gl().glUniform1f(location, value); }
void EAGLContext::uniformMatrix3(int location, const float* matrix) { gl().glUniformMatrix3fv(location, 1, GL_FALSE, matrix); }
void EAGLContext::uniformMatrix4(int location, const float* matrix) { gl().glUniformMatrix4fv(location, 1, GL_FALSE, matrix); }

GLName EAGLContext::genFramebuffer()
{
    GLName name = 0;
    gl().glGenFramebuffers(1, &name);
    return name;
}

void EAGLContext::bindFramebuffer(GLName framebuffer) { gl().glBindFramebuffer(GL_FRAMEBUFFER, framebuffer); }
void EAGLContext::deleteFramebuffer(GLName framebuffer) { gl().glDeleteFramebuffers(1, &framebuffer); }

GLName EAGLContext::genRenderbuffer()
{
    GLName name = 0;
    gl().glGenRenderbuffers(1, &name);
    return name;
}

void EAGLContext::bindRenderbuffer(GLName renderbuffer) { gl().glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer); }
void EAGLContext::deleteRenderbuffer(GLName renderbuffer) { gl().glDeleteRenderbuffers(1, &renderbuffer); }

// Sizes below 1 are raised to 1, so an empty layer still gets storage: 0 × 20 allocates 1 × 20,
// and renderbufferWidth() then reports 1.
bool EAGLContext::renderbufferStorage(int width, int height)
{
    const GLESLibrary& g = gl();
    // Clears an error left by an earlier step, so that the check below speaks for this allocation.
    takeError();
    g.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, std::max(width, 1), std::max(height, 1));
    return takeError() == GL_NO_ERROR;
}

int EAGLContext::renderbufferWidth()
{
    GLint value = 0;
    gl().glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &value);
    return value;
}

int EAGLContext::renderbufferHeight()
{
    GLint value = 0;
    gl().glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &value);
    return value;
}

// The renderbuffer needs its storage first, as a frame buffer with an attachment of no size is not
// complete.
bool EAGLContext::framebufferColorAttachment(GLName renderbuffer)
{
    const GLESLibrary& g = gl();
    g.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    return g.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// The texture is left bound on `unit`. GL's default minifying filter expects mipmaps, which are
// not made here, so textureParameters() must follow before the texture can be sampled.
GLName EAGLContext::createPlaneTexture(int unit, const std::uint8_t* bytes, int stride, int width, int height, int channels)
{
    GLName texture = 0;
    gl().glGenTextures(1, &texture);
    uploadPlane(texture, unit, bytes, stride, width, height, channels, true);
    return texture;
}

void EAGLContext::replacePlaneTexture(GLName texture, int unit, const std::uint8_t* bytes, int stride, int width, int height, int channels)
{
    uploadPlane(texture, unit, bytes, stride, width, height, channels, false);
}

// Uploads one plane, allocating storage when `fresh` and overwriting the existing storage
// otherwise. Rows with padding are skipped by the driver if it knows row lengths, or copied
// together first if not.
void EAGLContext::uploadPlane(GLName texture, int unit, const std::uint8_t* bytes, int stride, int width, int height, int channels, bool fresh)
{
    const GLESLibrary& g = gl();
    g.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    g.glBindTexture(GL_TEXTURE_2D, texture);
    GLenum format = channels == 1 ? GL_RED_EXT : GL_RG_EXT;
    int rowBytes = width * channels;
    // GL assumes rows start on 4-byte boundaries by default: a one-channel plane 5 wide would be
    // read 8 bytes a row. Here rows follow each other directly.
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint8_t* pixels = bytes;
    if (stride != rowBytes) {
        if (m_unpackRowLength) {
            // The row length counts pixels, not bytes: a two-channel stride of 704 gives 352.
            g.glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, stride / channels);
        } else {
            // Without row lengths the rows go packed.
            m_packed.resize(static_cast<size_t>(rowBytes) * height);
            for (int y = 0; y < height; ++y)
                std::memcpy(m_packed.data() + static_cast<size_t>(y) * rowBytes, bytes + static_cast<size_t>(y) * stride, rowBytes);
            // GL has copied the pixels by the time the upload call returns, so the buffer can be
            // reused for the next plane.
            pixels = m_packed.data();
        }
    }
    if (fresh)
        g.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    else
        g.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
    // The row length is context state. Left set, it would skew the next upload whose rows have no
    // padding, as that one does not set it.
    if (stride != rowBytes && m_unpackRowLength)
        g.glPixelStorei(GL_UNPACK_ROW_LENGTH_EXT, 0);
}

void EAGLContext::deleteTexture(GLName texture) { gl().glDeleteTextures(1, &texture); }

// Binds the texture on whichever unit is active, replacing the one bound there. In plain OpenGL ES
// 2 a texture whose sides are not powers of two can be sampled only with ClampToEdge.
void EAGLContext::textureParameters(GLName texture, GLTextureFilter filter, GLTextureWrap wrap)
{
    const GLESLibrary& g = gl();
    g.glBindTexture(GL_TEXTURE_2D, texture);
    GLint f = filter == GLTextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    GLint w = wrap == GLTextureWrap::ClampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

void EAGLContext::disableDepthTest() { gl().glDisable(GL_DEPTH_TEST); }
void EAGLContext::viewport(int x, int y, int width, int height) { gl().glViewport(x, y, width, height); }

// Fills the whole bound frame buffer, whatever the viewport.
void EAGLContext::clear(float red, float green, float blue, float alpha)
{
    gl().glClearColor(red, green, blue, alpha);
    gl().glClear(GL_COLOR_BUFFER_BIT);
}

// A stride of 0 means tightly packed values. Only the pointer is recorded here, and the draw reads
// through it: 4 vertices of 2 components take 8 floats.
void EAGLContext::vertexAttribArray(unsigned index, int components, const float* values)
{
    gl().glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, values);
    gl().glEnableVertexAttribArray(index);
}

// Each vertex after the second adds a triangle, so 4 vertices make the two triangles of a
// rectangle.
void EAGLContext::drawTriangleStrip(int vertices) { gl().glDrawArrays(GL_TRIANGLE_STRIP, 0, vertices); }
void EAGLContext::flush() { gl().glFlush(); }
unsigned EAGLContext::takeError() { return gl().glGetError(); }

UIImagePtr EAGLContext::presentRenderbuffer(int width, int height, double scale)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const GLESLibrary& g = gl();
    // Widened before multiplying, so that a large picture does not overflow int.
    size_t count = static_cast<size_t>(width) * height;
    m_read.resize(count);
    g.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // An earlier error would otherwise be taken for a failed read below.
    takeError();
    // Bytes B, G, R, A are the image's words 0xAARRGGBB as they lie in
    // memory: no pixel needs touching, only the rows turning over.
    g.glReadPixels(0, 0, width, height, m_readBGRA ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE, m_read.data());
    if (takeError() != GL_NO_ERROR)
        return nullptr;
    // Turns R, G, B, A bytes into 0xAARRGGBB words with alpha set to opaque: bytes 10, 20, 30
    // (hex) become 0xff102030. The word is built from the old bytes before it replaces them.
    if (!m_readBGRA) {
        for (std::uint32_t& pixel : m_read) {
            auto* bytes = reinterpret_cast<std::uint8_t*>(&pixel);
            pixel = 0xff000000u | std::uint32_t(bytes[0]) << 16 | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]);
        }
    }
    // GL's rows run bottom first, the image's top first.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(m_read.begin() + static_cast<std::ptrdiff_t>(top) * width,
            m_read.begin() + static_cast<std::ptrdiff_t>(top + 1) * width, m_read.begin() + static_cast<std::ptrdiff_t>(bottom) * width);
    // The rows were swapped in place, outermost pair first: with height 5, rows 0 and 4, then 1
    // and 3, while row 2 stays.
    return UIImage::imageWithPixels(width, height, m_read, scale);
}
