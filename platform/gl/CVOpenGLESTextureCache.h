#pragma once
// CVOpenGLESTextureCache: textures of a picture's planes for one context.
// A texture lives as long as its reference; its GL name is deleted at the
// cache's next flush(), on the context's thread, not where the last
// reference happened to go.
//
//   auto cache = CVOpenGLESTextureCache::create(context);
//   auto luma = cache->textureFromPlane(*frame, 0, 0);   // unit 0, red
//   auto chroma = cache->textureFromPlane(*frame, 1, 1); // unit 1, red + green
//   ...
//   luma.reset(); chroma.reset(); cache->flush();
//
// Plane 0 is the luma plane (width × height, one channel), plane 1 the
// Cb/Cr plane (half width and height, two channels). The bytes are copied
// into the texture: the picture may be let go once it is made.
//
// Thread-safety: inside EAGLContext::perform() only; the destructor from
// any thread.

#include <memory>
#include <vector>

#include "platform/gl/EAGLContext.h"
#include "platform/media/PixelBuffer.h"

class CVOpenGLESTexture {
public:
    GLName name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    ~CVOpenGLESTexture();
    CVOpenGLESTexture(const CVOpenGLESTexture&) = delete;
    CVOpenGLESTexture& operator=(const CVOpenGLESTexture&) = delete;

private:
    friend class CVOpenGLESTextureCache;
    CVOpenGLESTexture(GLName name, int width, int height, std::shared_ptr<std::vector<GLName>> released)
        : m_name(name), m_width(width), m_height(height), m_released(std::move(released)) {}
    GLName m_name;
    int m_width, m_height;
    std::shared_ptr<std::vector<GLName>> m_released;
};
using CVOpenGLESTextureRef = std::shared_ptr<CVOpenGLESTexture>;

class CVOpenGLESTextureCache {
public:
    static std::unique_ptr<CVOpenGLESTextureCache> create(std::shared_ptr<EAGLContext> context);
    // Deletes the names still waiting (on the GL thread, from any thread).
    ~CVOpenGLESTextureCache();

    // A texture of `plane` bound on texture `unit`; null for a plane the
    // picture does not have. The context must be current.
    CVOpenGLESTextureRef textureFromPlane(const PixelBuffer& picture, int plane, int unit);
    // Deletes the textures let go since the last flush.
    void flush();
    // Textures made and not yet deleted.
    int liveTextureCount() const { return m_made - m_deleted; }

private:
    explicit CVOpenGLESTextureCache(std::shared_ptr<EAGLContext> context);
    std::shared_ptr<EAGLContext> m_context;
    std::shared_ptr<std::vector<GLName>> m_released;
    int m_made { 0 };
    int m_deleted { 0 };
};
