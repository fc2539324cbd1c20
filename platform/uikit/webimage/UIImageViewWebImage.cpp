#include "platform/uikit/webimage/UIImageViewWebImage.h"

#include <cstdint>

namespace {

// The view's current load; the generation tells a late answer from the
// current one even before the operation is known (memory hits answer
// inside loadImageWithURL).
struct ViewLoad {
    std::uint64_t generation { 0 };
    std::string url;
    std::shared_ptr<JVWebImageOperation> operation;
};

const char kViewLoadKey = 0;

std::uint64_t nextGeneration()
{
    static std::uint64_t generation = 0;
    return ++generation;
}

} // namespace

void jv_setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::string& url, UIImagePtr placeholder,
    unsigned options, JVWebImageCompletion completion, const std::shared_ptr<JVWebImageManager>& manager)
{
    if (!view)
        return;
    // The earlier load is cancelled only once the new one is asked for, so a
    // view redrawn with the same URL joins its own download, not restarts it.
    std::shared_ptr<JVWebImageOperation> previous;
    if (auto current = view->attached<ViewLoad>(&kViewLoadKey))
        previous = std::move(current->operation);
    const std::uint64_t generation = nextGeneration();
    view->setAttached(&kViewLoadKey, ViewLoad { generation, url, nullptr });
    view->setImage(std::move(placeholder));

    std::weak_ptr<UIImageView> weak = view;
    auto operation = manager->loadImageWithURL(url, options,
        [weak, generation, completion = std::move(completion)](UIImagePtr image, const std::optional<NSError>& error,
            JVWebImageCacheType cacheType) {
            auto view = weak.lock();
            if (view && image) {
                auto current = view->attached<ViewLoad>(&kViewLoadKey);
                if (current && current->generation == generation)
                    view->setImage(image);
            }
            if (completion)
                completion(std::move(image), error, cacheType);
        });
    if (previous)
        previous->cancel();
    if (operation->isFinished())
        return;
    if (auto current = view->attached<ViewLoad>(&kViewLoadKey); current && current->generation == generation) {
        current->operation = operation;
        view->setAttached(&kViewLoadKey, *current);
    }
}

void jv_cancelCurrentImageLoad(const std::shared_ptr<UIImageView>& view)
{
    if (!view)
        return;
    auto current = view->attached<ViewLoad>(&kViewLoadKey);
    if (!current || !current->operation)
        return;
    auto operation = std::move(current->operation);
    current->operation = nullptr;
    view->setAttached(&kViewLoadKey, *current);
    operation->cancel();
}

std::string jv_imageURL(const UIImageView& view)
{
    auto current = view.attached<ViewLoad>(&kViewLoadKey);
    return current ? current->url : std::string();
}
