/*
 * Hands out textures filled from picture planes and reuses their storage. A texture that dies puts
 * its name on a list shared with the cache, flush() turns that list into spares, and
 * textureFromPlane() takes a fitting spare before it makes a new texture.
 */
#include "platform/gl/CVOpenGLESTextureCache.h"

#include <cstdint>

CVOpenGLESTexture::~CVOpenGLESTexture()
{
    // Makes no GL call, only notes the name. Shared ownership keeps the list valid even if the
    // cache has gone first.
    m_released->push_back({ m_name, m_width, m_height, m_channels });
}

std::unique_ptr<CVOpenGLESTextureCache> CVOpenGLESTextureCache::create(std::shared_ptr<EAGLContext> context)
{
    if (!context)
        return nullptr;
    return std::unique_ptr<CVOpenGLESTextureCache>(new CVOpenGLESTextureCache(std::move(context)));
}

CVOpenGLESTextureCache::CVOpenGLESTextureCache(std::shared_ptr<EAGLContext> context)
    : m_context(std::move(context)), m_released(std::make_shared<std::vector<Spare>>())
{
}

CVOpenGLESTextureCache::~CVOpenGLESTextureCache()
{
    EAGLContext::perform([this] {
        // Names can be deleted only with their context current; if that fails, they are left
        // alone.
        if (!m_context->setCurrent())
            return;
        deleteAll(m_spares);
        deleteAll(*m_released);
    });
}

CVOpenGLESTextureRef CVOpenGLESTextureCache::textureFromPlane(const PixelBuffer& picture, int plane, int unit)
{
    if (plane != 0 && plane != 1)
        return nullptr;
    const bool luma = plane == 0;
    const int width = luma ? picture.width() : picture.chromaWidth();
    const int height = luma ? picture.height() : picture.chromaHeight();
    const int channels = luma ? 1 : 2;
    const std::uint8_t* bytes = luma ? picture.lumaPlane() : picture.chromaPlane();
    const int stride = luma ? picture.lumaStride() : picture.chromaStride();
    for (auto it = m_spares.begin(); it != m_spares.end(); ++it) {
        // The match must be exact, because the spare's storage is refilled and not resized.
        if (it->width == width && it->height == height && it->channels == channels) {
            Spare spare = *it;
            m_spares.erase(it);
            m_context->replacePlaneTexture(spare.name, unit, bytes, stride, width, height, channels);
            return CVOpenGLESTextureRef(new CVOpenGLESTexture(spare, m_released));
        }
    }
    GLName name = m_context->createPlaneTexture(unit, bytes, stride, width, height, channels);
    if (!name)
        return nullptr;
    // Counts new storage only; a reused spare leaves it unchanged, and so does a failed creation.
    ++m_made;
    return CVOpenGLESTextureRef(new CVOpenGLESTexture({ name, width, height, channels }, m_released));
}

void CVOpenGLESTextureCache::flush()
{
    deleteAll(m_spares);
    // Deleting first leaves m_spares empty, so the swap also empties the released list. It swaps
    // contents, not the pointer, because live textures still hold that same list.
    m_spares.swap(*m_released);
}

void CVOpenGLESTextureCache::deleteAll(std::vector<Spare>& textures)
{
    for (const Spare& texture : textures)
        m_context->deleteTexture(texture.name);
    m_deleted += static_cast<int>(textures.size());
    textures.clear();
}
