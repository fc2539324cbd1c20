/*
 * Lookups and stores share one locked map of weak references. An entry answers only if its folder
 * number matches, its image is still held and its file's stamp is unchanged; a dead or outdated
 * one is erased on the spot, while a folder mismatch leaves it to be overwritten. Storing reads
 * the stamp before taking the lock.
 */
#include "platform/uikit/graphics/NamedImageCache.h"

#include <algorithm>

#include <vector>

NamedImageCache& NamedImageCache::shared()
{
    static auto* cache = new NamedImageCache();
    return *cache;
}

bool NamedImageCache::stampOf(const std::filesystem::path& file, FileStamp& out)
{
    out = FileStamp::ofPath(file.string());
    return out.isRegular;
}

std::shared_ptr<UIImage> NamedImageCache::find(const std::string& name, std::uint64_t folders)
{
    std::lock_guard lock(m_lock);
    auto it = m_entries.find(name);
    if (it == m_entries.end() || it->second.folders != folders)
        return nullptr;
    auto image = it->second.image.lock();
    FileStamp now;
    if (!image || !stampOf(it->second.file, now) || now != it->second.stamp) {
        m_entries.erase(it);
        return nullptr;
    }
    return image;
}

void NamedImageCache::remember(const std::string& name, const std::filesystem::path& file, std::uint64_t folders,
    const std::shared_ptr<UIImage>& image)
{
    FileStamp stamp;
    if (!image || !stampOf(file, stamp))
        return;
    std::lock_guard lock(m_lock);
    m_entries[name] = Entry { image, file, stamp, folders };
    if (m_entries.size() < m_pruneAt)
        return;
    // Names of pictures nobody holds any more go now and then.
    std::erase_if(m_entries, [](const auto& e) { return e.second.image.expired(); });
    // The next sweep waits for twice the survivors: 300 left gives 600, 50 left gives 256.
    m_pruneAt = std::max<std::size_t>(256, 2 * m_entries.size());
}
