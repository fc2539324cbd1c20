#include "sdk/camera/kit/image/JVEncryptImageView.h"

#include <map>

#include "sdk/camera/coder/JVImageAESCoder.h"

namespace {

struct Setter {
    std::uint32_t sentinel { 0 };
    std::uint64_t ticket { 0 };
};

// One setter per view (main thread only).
std::map<const UIImageView*, Setter>& setters()
{
    static std::map<const UIImageView*, Setter> all;
    return all;
}

JVEncryptWebImageManager*& managerSlot()
{
    static JVEncryptWebImageManager* manager = nullptr;
    return manager;
}

void registerKey(const std::string& path, const std::string& key)
{
    if (!key.empty())
        JVImageAESCoder::setEncryptKey_forImagePath(key, JVEncryptWebImageManager::cacheKeyForURL(path));
}

} // namespace

JVEncryptWebImageManager& jv_aesImageManager()
{
    return managerSlot() ? *managerSlot() : JVEncryptWebImageManager::sharedManager();
}

void jv_setAESImageManager(JVEncryptWebImageManager* manager) { managerSlot() = manager; }

void jv_cancelAESImageLoad(const std::shared_ptr<UIImageView>& view)
{
    if (!view)
        return;
    auto& setter = setters()[view.get()];
    ++setter.sentinel;
    if (auto ticket = std::exchange(setter.ticket, 0))
        jv_aesImageManager().cancel(ticket);
}

void jv_aseEncryptWebImageWithPath_complete(const std::shared_ptr<UIImageView>& view, const std::string& path,
    JVEncryptWebImageManager::Completion completion)
{
    if (!view)
        return;
    jv_cancelAESImageLoad(view);
    auto& manager = jv_aesImageManager();
    auto& setter = setters()[view.get()];
    std::uint32_t sentinel = setter.sentinel;
    std::string key = JVEncryptWebImageManager::cacheKeyForURL(path);
    if (auto image = manager.cache().getImageForKey_withType(key, JVEncryptImageCache::kMemory)) {
        view->setImage(image);
        if (completion)
            completion(image, path, JVEncryptWebImageManager::kMemoryAtView, 1, std::nullopt);
        return;
    }
    std::weak_ptr<UIImageView> weak = view;
    const UIImageView* raw = view.get();
    setter.ticket = manager.requestImageWithURL(path,
        [weak, raw, sentinel, completion](UIImagePtr image, const std::string& url, int source, int stage,
            const std::optional<NSError>& error) {
            auto it = setters().find(raw);
            bool current = weak.lock() && it != setters().end() && it->second.sentinel == sentinel;
            if (!current) {
                if (completion)
                    completion(nullptr, url, JVEncryptWebImageManager::kNone, 0, std::nullopt);
                return;
            }
            it->second.ticket = 0;
            if (completion)
                completion(image, url, source, stage, error);
        });
}

void jv_setAESImageWithPath_encryptKey_completed(const std::shared_ptr<UIImageView>& view, const std::string& path,
    const std::string& key, JVEncryptWebImageManager::Completion completion)
{
    registerKey(path, key);
    jv_aseEncryptWebImageWithPath_complete(view, path, std::move(completion));
}

void jv_setAESImageWithPath_encryptKey(const std::shared_ptr<UIImageView>& view, const std::string& path,
    const std::string& key)
{
    registerKey(path, key);
    std::weak_ptr<UIImageView> weak = view;
    jv_aseEncryptWebImageWithPath_complete(view, path,
        [weak](UIImagePtr image, const std::string&, int, int stage, const std::optional<NSError>&) {
            // A cancelled (stale) answer leaves the view to its newer load.
            if (stage == 0)
                return;
            if (auto view = weak.lock())
                view->setImage(image);
        });
}
