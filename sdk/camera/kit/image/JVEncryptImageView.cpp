#include "sdk/camera/kit/image/JVEncryptImageView.h"

#include <map>

#include "sdk/camera/coder/JVImageAESCoder.h"

namespace {

// One per image view: the address it was given last, its load, and a
// sentinel that only grows, so an answer to an older request reads as
// cancelled.
struct JVEncryptWebImageSetter {
    std::weak_ptr<UIImageView> view;
    std::string imageURL;
    std::uint32_t sentinel { 0 };
    std::uint64_t ticket { 0 };

    void cancel(JVEncryptWebImageManager& manager)
    {
        ++sentinel;
        if (auto running = std::exchange(ticket, 0))
            manager.cancel(running);
    }
    std::uint32_t cancelWithNewURL(const std::string& url, JVEncryptWebImageManager& manager)
    {
        cancel(manager);
        imageURL = url;
        return sentinel;
    }
};

// The setters of live views (main thread only). A released view's setter
// goes with the next load, so neither a list that scrolls through many
// cells keeps them all nor does a new view at a freed address inherit one.
std::map<const UIImageView*, JVEncryptWebImageSetter>& setters()
{
    static std::map<const UIImageView*, JVEncryptWebImageSetter> all;
    return all;
}

JVEncryptWebImageSetter& setterOf(const std::shared_ptr<UIImageView>& view)
{
    // A released view's load is cancelled once its setter is out of the
    // map: a cancel answers at once, and its caller may load again.
    std::vector<std::uint64_t> orphaned;
    std::erase_if(setters(), [&](const auto& entry) {
        if (!entry.second.view.expired())
            return false;
        if (entry.second.ticket)
            orphaned.push_back(entry.second.ticket);
        return true;
    });
    for (auto ticket : orphaned)
        jv_aesImageManager().cancel(ticket);
    auto& setter = setters()[view.get()];
    setter.view = view;
    return setter;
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
    setterOf(view).cancel(jv_aesImageManager());
}

std::size_t jv_aesImageSetterCount() { return setters().size(); }

void jv_aseEncryptWebImageWithPath_complete(const std::shared_ptr<UIImageView>& view, const std::string& path,
    JVEncryptWebImageManager::Completion completion)
{
    if (!view)
        return;
    auto& manager = jv_aesImageManager();
    auto& setter = setterOf(view);
    std::uint32_t sentinel = setter.cancelWithNewURL(path, manager);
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
