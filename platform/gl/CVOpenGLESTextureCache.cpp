#include "platform/gl/CVOpenGLESTextureCache.h"

CVOpenGLESTexture::~CVOpenGLESTexture()
{
    m_released->push_back(m_name);
}

std::unique_ptr<CVOpenGLESTextureCache> CVOpenGLESTextureCache::create(std::shared_ptr<EAGLContext> context)
{
    if (!context)
        return nullptr;
    return std::unique_ptr<CVOpenGLESTextureCache>(new CVOpenGLESTextureCache(std::move(context)));
}

CVOpenGLESTextureCache::CVOpenGLESTextureCache(std::shared_ptr<EAGLContext> context)
    : m_context(std::move(context)), m_released(std::make_shared<std::vector<GLName>>())
{
}

CVOpenGLESTextureCache::~CVOpenGLESTextureCache()
{
    EAGLContext::perform([this] {
        if (m_context->setCurrent())
            flush();
    });
}

CVOpenGLESTextureRef CVOpenGLESTextureCache::textureFromPlane(const PixelBuffer& picture, int plane, int unit)
{
    GLName name = 0;
    int width = 0, height = 0;
    if (plane == 0) {
        width = picture.width();
        height = picture.height();
        name = m_context->createPlaneTexture(unit, picture.lumaPlane(), picture.lumaStride(), width, height, 1);
    } else if (plane == 1) {
        width = picture.chromaWidth();
        height = picture.chromaHeight();
        name = m_context->createPlaneTexture(unit, picture.chromaPlane(), picture.chromaStride(), width, height, 2);
    }
    if (!name)
        return nullptr;
    ++m_made;
    return CVOpenGLESTextureRef(new CVOpenGLESTexture(name, width, height, m_released));
}

void CVOpenGLESTextureCache::flush()
{
    for (GLName name : *m_released)
        m_context->deleteTexture(name);
    m_deleted += static_cast<int>(m_released->size());
    m_released->clear();
}
