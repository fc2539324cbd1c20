#include "sdk/camera/kit/image/JVEncryptImageView.h"

#include <map>

#include "sdk/camera/coder/JVImageAESCoder.h"
#include "sdk/camera/kit/image/JVEncryptWebImageSetter.h"

namespace {

struct Attached {
    std::weak_ptr<UIImageView> view;
    std::shared_ptr<JVEncryptWebImageSetter> setter;
};

// The setters of live views (main thread only). A released view's setter
// goes with the next load, so neither a list that scrolls through many
// cells keeps them all nor does a new view at a freed address inherit one.
std::map<const UIImageView*, Attached>& setters()
{
    static std::map<const UIImageView*, Attached> all;
    return all;
}

std::shared_ptr<JVEncryptWebImageSetter> setterOf(const std::shared_ptr<UIImageView>& view)
{
    // A released view's setter cancels its load as it goes.
    std::erase_if(setters(), [](const auto& entry) { return entry.second.view.expired(); });
    auto& attached = setters()[view.get()];
    attached.view = view;
    if (!attached.setter)
        attached.setter = std::make_shared<JVEncryptWebImageSetter>();
    return attached.setter;
}

JVEncryptWebImageManager*& managerSlot()
{
    static JVEncryptWebImageManager* manager = nullptr;
    return manager;
}

void cutQueries(JVEncryptWebImageManager& manager)
{
    if (!manager.cacheKeyFilter)
        manager.cacheKeyFilter = JVEncryptWebImageManager::cacheKeyWithoutQuery;
}

void registerKey(const std::string& path, const std::string& key)
{
    if (!key.empty())
        JVImageAESCoder::setEncryptKey_forImagePath(key, jv_aesImageManager().cacheKeyForURL(path));
}

// The caller's answer, on the main queue: one for a request the view has
// since replaced reads as cancelled.
void answer(const std::weak_ptr<JVEncryptWebImageSetter>& weakSetter,
    const std::shared_ptr<std::atomic<std::uint32_t>>& obtained, const JVEncryptWebImageManager::Completion& completion,
    UIImagePtr image, const std::string& url, int source, int stage, const std::optional<NSError>& error)
{
    auto setter = weakSetter.lock();
    if (setter && *obtained == 0) {
        // The operation answered before the setter queue knew its
        // sentinel: ask again once it does.
        JVEncryptWebImageSetter::setterQueue()->async([=] {
            DispatchQueue::main()->async([=] {
                *obtained = std::max<std::uint32_t>(*obtained, 1);
                answer(weakSetter, obtained, completion, image, url, source, stage, error);
            });
        });
        return;
    }
    if (setter && setter->sentinel() != *obtained) {
        if (completion)
            completion(nullptr, url, JVEncryptWebImageManager::kNone, 0, std::nullopt);
        return;
    }
    if (completion)
        completion(image, url, source, stage, error);
}

} // namespace

JVEncryptWebImageManager& jv_aesImageManager()
{
    auto& manager = managerSlot() ? *managerSlot() : JVEncryptWebImageManager::sharedManager();
    cutQueries(manager);
    return manager;
}

void jv_setAESImageManager(JVEncryptWebImageManager* manager)
{
    managerSlot() = manager;
    if (manager)
        cutQueries(*manager);
}

void jv_cancelAESImageLoad(const std::shared_ptr<UIImageView>& view)
{
    if (view)
        setterOf(view)->cancel();
}

std::size_t jv_aesImageSetterCount() { return setters().size(); }

void jv_aseEncryptWebImageWithPath_complete(const std::shared_ptr<UIImageView>& view, const std::string& path,
    JVEncryptWebImageManager::Completion completion)
{
    if (!view)
        return;
    auto& manager = jv_aesImageManager();
    auto setter = setterOf(view);
    std::uint32_t sentinel = setter->cancelWithNewURL(path);
    if (auto image = manager.cache().getImageForKey_withType(manager.cacheKeyForURL(path), JVEncryptImageCache::kMemory)) {
        view->setImage(image);
        if (completion)
            completion(image, path, JVEncryptWebImageManager::kMemoryAtView, 1, std::nullopt);
        return;
    }
    std::weak_ptr<JVEncryptWebImageSetter> weakSetter = setter;
    // The sentinel the request gets once the setter queue made it (0 until then).
    auto obtained = std::make_shared<std::atomic<std::uint32_t>>(0);
    JVEncryptWebImageSetter::setterQueue()->async([setter, sentinel, path, &manager, weakSetter, obtained, completion] {
        *obtained = setter->setOperationWithSentinel_url_manager_progress_completion(sentinel, path, manager, {},
            [weakSetter, obtained, completion](UIImagePtr image, const std::string& url, int source, int stage,
                const std::optional<NSError>& error) {
                DispatchQueue::main()->async([=] {
                    answer(weakSetter, obtained, completion, image, url, source, stage, error);
                });
            });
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
            // A cancelled (stale) answer leaves the view to its newer load:
            // clearing it would blank a picture the newer load showed.
            if (stage == 0)
                return;
            if (auto view = weak.lock())
                view->setImage(image);
        });
}
