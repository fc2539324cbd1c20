#pragma once
// JVSplashMediaCache: the disk cache of splash media, keyed by the media's
// URL (file name: MD5 of the URL plus its extension, under the caches
// folder's "jv_splash_media"). The splash shows only what is already here;
// prefetch() fills it in the background.
//
//   auto cache = JVSplashMediaCache::shared();
//   if (cache->diskImageDataExistsWithKey(url)) show(cache->cachePathForKey(url));
//
// Thread-safety: every call is safe from any thread.

#include <memory>
#include <string>
#include <vector>

class JVSplashMediaCache {
public:
    static std::shared_ptr<JVSplashMediaCache> shared();

    std::string cachePathForKey(const std::string& url) const;
    bool diskImageDataExistsWithKey(const std::string& url) const;
    void removeImageForKey(const std::string& url) const;
    // Downloads each URL not on disk yet; a failed one is left out.
    void prefetchURLs(const std::vector<std::string>& urls) const;
    // Stores bytes for a URL (what a finished download does).
    bool storeData(const std::string& url, const std::string& bytes) const;
};
