#pragma once
// JVWebImageMemoryCache: decoded pictures by URL, kept while their cost (the
// bytes of their pixels) fits the limit; the least recently used go first.
// A picture larger than the whole limit is not kept at all.
//
//   JVWebImageMemoryCache cache(32 << 20);
//   cache.setImage(url, image);
//   if (auto hit = cache.image(url)) ...
//
// Thread-safety: every method may be called from any thread.

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/uikit/graphics/UIImage.h"

class JVWebImageMemoryCache {
public:
    explicit JVWebImageMemoryCache(std::size_t costLimit);

    static std::size_t costOf(const UIImage& image);

    UIImagePtr image(const std::string& key);
    void setImage(const std::string& key, UIImagePtr image);
    void removeImage(const std::string& key);
    void removeAll();

    std::size_t totalCost() const;
    std::size_t count() const;
    std::size_t costLimit() const { return m_costLimit; }

private:
    struct Entry {
        std::string key;
        UIImagePtr image;
        std::size_t cost { 0 };
    };

    void evictLocked();

    const std::size_t m_costLimit;
    mutable std::mutex m_lock;
    std::list<Entry> m_entries; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
    std::size_t m_totalCost { 0 };
};
