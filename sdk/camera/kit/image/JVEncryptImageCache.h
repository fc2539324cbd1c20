#pragma once
// JVEncryptImageCache: the two tiers of the camera pictures' loader. The
// memory tier keeps decoded pictures, least recently used first out, bounded
// by the bytes of their bitmaps (height × bytes per row) as well as by age
// (12 hours), and emptied when the app goes to the background; the disk tier keeps one file per picture in
// Caches/jv_encrypt_images/images, named by a hash of the cache key, and
// beside it ("<name>.scale") the scale the picture was stored at, which a
// plain picture is read back at (else at the screen's). A
// picture whose address has a key registered in JVImageAESCoder is written
// to disk sealed under that key (as downloaded), never in the clear; it
// is read back with the key registered at that time, so another key makes
// a miss.
//
//   auto& cache = JVEncryptImageCache::sharedCache();
//   if (auto image = cache.getImageForKey_withType(key, JVEncryptImageCache::kMemory | JVEncryptImageCache::kDisk)) ...
//
// Thread-safety: every call from any thread; one lock guards the memory tier.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/uikit/graphics/UIImage.h"

class JVEncryptImageCache {
public:
    static constexpr int kMemory = 1;
    static constexpr int kDisk = 2;
    static constexpr std::size_t kDefaultMemoryBytes = 48 * 1024 * 1024;
    static constexpr double kMaxAgeSeconds = 43200;

    static JVEncryptImageCache& sharedCache();
    JVEncryptImageCache(std::string folder, std::size_t memoryBytes);
    // A cache whose disk tier is the folder `path`; nothing when the folder
    // cannot be made.
    static std::unique_ptr<JVEncryptImageCache> initWithPath(const std::string& path,
        std::size_t memoryBytes = kDefaultMemoryBytes);
    ~JVEncryptImageCache();
    JVEncryptImageCache(const JVEncryptImageCache&) = delete;
    JVEncryptImageCache& operator=(const JVEncryptImageCache&) = delete;

    UIImagePtr getImageForKey_withType(const std::string& key, int types);
    // Both tiers.
    UIImagePtr getImageForKey(const std::string& key) { return getImageForKey_withType(key, kMemory | kDisk); }
    // `bytes`: the downloaded bytes to keep on disk as they came (the sealed
    // download of a keyed picture, an unkeyed JPEG or PNG); empty: the disk
    // tier gets an encoding of the image, sealed again when keyed.
    void setImage_imageData_forKey_withType(const UIImagePtr& image, const Bytes& bytes, const std::string& key,
        int types);
    void clearAllCache();
    // Empties the memory tier (the app went to the background or is short
    // of memory); the disk keeps everything.
    void clearMemory();

    std::size_t memoryBytes() const;
    std::size_t memoryCount() const;
    std::size_t memoryLimit() const { return m_limit; }
    void setMemoryLimit(std::size_t bytes);
    std::string pathForKey(const std::string& key) const;
    static std::size_t imageCost(const UIImage& image);
    // Unsealed cached bytes as a picture, decoded at once for display, at
    // `scale` pixels per point (none: the screen's).
    static UIImagePtr imageFromData(const Bytes& bytes, double scale = 0);
    // The scale kept in the entry's side slot; 0 without a usable one.
    double storedScaleForKey(const std::string& key) const;

private:
    struct Entry {
        UIImagePtr image;
        std::size_t cost { 0 };
        double storedAt { 0 };
        std::list<std::string>::iterator use;
    };
    void trimLocked();
    void writeEntry(const std::string& path, const Bytes& bytes) const;
    std::string scalePathForKey(const std::string& key) const;

    std::string m_folder;
    std::size_t m_limit;
    mutable std::mutex m_lock;
    std::map<std::string, Entry> m_entries;
    std::list<std::string> m_uses; // most recent first
    std::size_t m_bytes { 0 };
    std::shared_ptr<int> m_observing = std::make_shared<int>(0);
};
