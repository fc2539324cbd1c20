/*
 * Entries sit in a list ordered by last use, while a hash index holds an iterator to each list
 * node. Both change together under one mutex, along with the running cost total. Lookups move an
 * entry to the front, and inserts trim from the back.
 */
#include "platform/uikit/webimage/JVWebImageMemoryCache.h"

JVWebImageMemoryCache::JVWebImageMemoryCache(std::size_t costLimit)
    : m_costLimit(costLimit)
{
}

std::size_t JVWebImageMemoryCache::costOf(const UIImage& image)
{
    // Converting each side first makes the multiplication run in size_t: 1000 × 500 pixels cost
    // 2,000,000 bytes.
    return std::size_t(image.pixelWidth()) * std::size_t(image.pixelHeight()) * 4;
}

UIImagePtr JVWebImageMemoryCache::image(const std::string& key)
{
    std::lock_guard lock(m_lock);
    auto it = m_index.find(key);
    if (it == m_index.end())
        return nullptr;
    // Splicing relinks the node in place, so the iterator stored in the index stays valid.
    m_entries.splice(m_entries.begin(), m_entries, it->second);
    return it->second->image;
}

void JVWebImageMemoryCache::setImage(const std::string& key, UIImagePtr image)
{
    // This must come before the lock is taken, because removeImage() locks the same non-recursive
    // mutex.
    if (!image)
        return removeImage(key);
    std::size_t cost = costOf(*image);
    std::lock_guard lock(m_lock);
    // The old entry goes before the size check, so a picture too large to keep still displaces its
    // predecessor.
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_totalCost -= it->second->cost;
        m_entries.erase(it->second);
        m_index.erase(it);
    }
    if (cost > m_costLimit)
        return;
    m_entries.push_front({ key, std::move(image), cost });
    m_index[key] = m_entries.begin();
    m_totalCost += cost;
    evictLocked();
}

void JVWebImageMemoryCache::removeImage(const std::string& key)
{
    std::lock_guard lock(m_lock);
    auto it = m_index.find(key);
    if (it == m_index.end())
        return;
    m_totalCost -= it->second->cost;
    m_entries.erase(it->second);
    m_index.erase(it);
}

void JVWebImageMemoryCache::removeAll()
{
    std::lock_guard lock(m_lock);
    m_entries.clear();
    m_index.clear();
    m_totalCost = 0;
}

std::size_t JVWebImageMemoryCache::totalCost() const
{
    std::lock_guard lock(m_lock);
    return m_totalCost;
}

void JVWebImageMemoryCache::evictLocked()
{
    while (m_totalCost > m_costLimit && !m_entries.empty()) {
        auto& last = m_entries.back();
        m_totalCost -= last.cost;
        // The key lives in the list node, so the index is cleared before the node is popped.
        m_index.erase(last.key);
        m_entries.pop_back();
    }
}

std::size_t JVWebImageMemoryCache::count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_index.size();
}
