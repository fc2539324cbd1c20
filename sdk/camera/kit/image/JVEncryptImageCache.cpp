#include "sdk/camera/kit/image/JVEncryptImageCache.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SandboxPaths.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIScreen.h"
#include "sdk/camera/coder/JVImageAESCoder.h"

namespace {

std::atomic<std::uint64_t> g_entrySerial { 0 };

} // namespace

// A cache entry needs no durability, only never to be seen half-written:
// a private temporary name, then a rename; no sync to disk.
void JVEncryptImageCache::writeEntry(const std::string& path, const Bytes& bytes) const
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    std::string temporary = path + ".part" + std::to_string(g_entrySerial.fetch_add(1));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            return (void)std::filesystem::remove(temporary, error);
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::filesystem::remove(temporary, error);
}

JVEncryptImageCache& JVEncryptImageCache::sharedCache()
{
    // Lives for the app's run, past the exit's destruction of statics.
    static auto* cache = new JVEncryptImageCache(cachesDirectory() + "/jv_encrypt_images/images", kDefaultMemoryBytes);
    return *cache;
}

JVEncryptImageCache::JVEncryptImageCache(std::string folder, std::size_t memoryBytes)
    : m_folder(std::move(folder))
    , m_limit(memoryBytes)
{
    NSNotificationCenter::defaultCenter().addObserver(m_observing, UIApplicationDidEnterBackgroundNotification,
        [this](const NSNotification&) { clearMemory(); });
}

std::unique_ptr<JVEncryptImageCache> JVEncryptImageCache::initWithPath(const std::string& path, std::size_t memoryBytes)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error || !std::filesystem::is_directory(path, error))
        return nullptr;
    return std::make_unique<JVEncryptImageCache>(path, memoryBytes);
}

UIImagePtr JVEncryptImageCache::imageFromData(const Bytes& bytes, double scale)
{
    if (bytes.empty())
        return nullptr;
    return UIImage::imageWithData(bytes, scale > 0 ? scale : UIScreen::mainScreen()->scale());
}

std::string JVEncryptImageCache::scalePathForKey(const std::string& key) const { return pathForKey(key) + ".scale"; }

double JVEncryptImageCache::storedScaleForKey(const std::string& key) const
{
    auto slot = NSFileManager::defaultManager()->contentsAtPath(scalePathForKey(key));
    if (!slot)
        return 0;
    std::string text(slot->begin(), slot->end());
    char* end = nullptr;
    double scale = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(scale) && scale > 0 ? scale : 0;
}

JVEncryptImageCache::~JVEncryptImageCache() { NSNotificationCenter::defaultCenter().removeObserver(m_observing.get()); }

void JVEncryptImageCache::clearMemory()
{
    std::lock_guard guard(m_lock);
    m_entries.clear();
    m_uses.clear();
    m_bytes = 0;
}

std::size_t JVEncryptImageCache::imageCost(const UIImage& image)
{
    std::size_t cost = std::size_t(image.pixelHeight()) * std::size_t(image.pixelWidth()) * 4;
    return cost > 0 ? cost : 1;
}

std::string JVEncryptImageCache::pathForKey(const std::string& key) const
{
    return m_folder + "/" + hexEncode(JVCoreCrypto::sha256(Bytes(key.begin(), key.end())));
}

UIImagePtr JVEncryptImageCache::getImageForKey_withType(const std::string& key, int types)
{
    if (key.empty())
        return nullptr;
    if (types & kMemory) {
        std::lock_guard guard(m_lock);
        auto it = m_entries.find(key);
        if (it != m_entries.end()) {
            if (Clock::current().wallNow() - it->second.storedAt <= kMaxAgeSeconds) {
                m_uses.splice(m_uses.begin(), m_uses, it->second.use);
                return it->second.image;
            }
            m_bytes -= it->second.cost;
            m_uses.erase(it->second.use);
            m_entries.erase(it);
        }
    }
    if (!(types & kDisk))
        return nullptr;
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(pathForKey(key));
    if (!bytes)
        return nullptr;
    UIImagePtr image;
    if (auto aesKey = JVImageAESCoder::encryptKeyForImagePath(key)) {
        auto opened = JVImageAESCoder::decryptImageWithData_encryptKey(*bytes, *aesKey);
        image = opened ? *opened : nullptr;
    } else {
        image = imageFromData(*bytes, storedScaleForKey(key));
    }
    if (image && (types & kMemory))
        setImage_imageData_forKey_withType(image, {}, key, kMemory);
    return image;
}

void JVEncryptImageCache::setImage_imageData_forKey_withType(const UIImagePtr& image, const Bytes& bytes,
    const std::string& key, int types)
{
    if (key.empty() || (!image && bytes.empty()))
        return;
    if ((types & kMemory) && image) {
        std::lock_guard guard(m_lock);
        std::size_t cost = imageCost(*image);
        if (auto it = m_entries.find(key); it != m_entries.end()) {
            m_bytes -= it->second.cost;
            m_uses.erase(it->second.use);
            m_entries.erase(it);
        }
        // A picture larger than the whole tier is not kept in memory.
        if (cost <= m_limit) {
            m_uses.push_front(key);
            m_entries[key] = Entry { image, cost, Clock::current().wallNow(), m_uses.begin() };
            m_bytes += cost;
            trimLocked();
        }
    }
    if (types & kDisk) {
        Bytes stored;
        if (auto aesKey = JVImageAESCoder::encryptKeyForImagePath(key); aesKey && !bytes.empty()) {
            // Bytes given with a key are the sealed download itself.
            stored = bytes;
        } else if (aesKey) {
            // Keyed pictures never reach the disk in the clear.
            if (!image)
                return;
            auto sealed = JVImageAESCoder::encryptImageWithImage_encryptKey(*image, *aesKey);
            if (!sealed)
                return;
            stored = std::move(*sealed);
        } else if (!bytes.empty()) {
            stored = bytes;
        } else if (auto png = image->pngData()) {
            stored = std::move(*png);
        }
        if (stored.empty())
            return;
        writeEntry(pathForKey(key), stored);
        // The picture's scale beside its bytes, so a read from disk gives
        // back the size in points it was stored with; none for bytes alone.
        std::error_code error;
        if (image) {
            std::string scale = std::to_string(image->scale());
            writeEntry(scalePathForKey(key), Bytes(scale.begin(), scale.end()));
        } else {
            std::filesystem::remove(scalePathForKey(key), error);
        }
    }
}

void JVEncryptImageCache::trimLocked()
{
    while (m_bytes > m_limit && !m_uses.empty()) {
        auto it = m_entries.find(m_uses.back());
        m_bytes -= it->second.cost;
        m_entries.erase(it);
        m_uses.pop_back();
    }
}

void JVEncryptImageCache::setMemoryLimit(std::size_t bytes)
{
    std::lock_guard guard(m_lock);
    m_limit = bytes;
    trimLocked();
}

void JVEncryptImageCache::clearAllCache()
{
    clearMemory();
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
}

std::size_t JVEncryptImageCache::memoryBytes() const
{
    std::lock_guard guard(m_lock);
    return m_bytes;
}

std::size_t JVEncryptImageCache::memoryCount() const
{
    std::lock_guard guard(m_lock);
    return m_entries.size();
}
