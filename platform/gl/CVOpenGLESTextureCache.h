#pragma once
// CVOpenGLESTextureCache: textures of a picture's planes for one context.
// A texture lives as long as its reference. At the next flush() a texture
// let go becomes a spare, which the next plane of its size and channel
// count takes (new contents, no new storage: a stream's frames keep their
// size); a spare still unused at the flush after is deleted.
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
    struct Spare {
        GLName name;
        int width, height, channels;
    };
    CVOpenGLESTexture(Spare spare, std::shared_ptr<std::vector<Spare>> released)
        : m_name(spare.name), m_width(spare.width), m_height(spare.height), m_channels(spare.channels), m_released(std::move(released)) {}
    GLName m_name;
    int m_width, m_height, m_channels;
    std::shared_ptr<std::vector<Spare>> m_released;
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
    // Deletes the spares no plane took since the last flush and keeps the
    // textures let go since as spares.
    void flush();
    // Textures made and not yet deleted, spares included.
    int liveTextureCount() const { return m_made - m_deleted; }
    // Textures made with new storage (not from a spare).
    int madeTextureCount() const { return m_made; }

private:
    using Spare = CVOpenGLESTexture::Spare;
    explicit CVOpenGLESTextureCache(std::shared_ptr<EAGLContext> context);
    void deleteAll(std::vector<Spare>& textures);
    std::shared_ptr<EAGLContext> m_context;
    std::shared_ptr<std::vector<Spare>> m_released;
    std::vector<Spare> m_spares;
    int m_made { 0 };
    int m_deleted { 0 };
};
