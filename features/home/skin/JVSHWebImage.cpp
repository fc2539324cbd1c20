/*
 * Loads pictures into image views and uses the address attached to each view to tell a current
 * answer from an outdated one. Without an installed loader the work goes to the platform's
 * web-image call.
 */
#include "features/home/skin/JVSHWebImage.h"

#include <mutex>

#include "platform/uikit/webimage/UIImageViewWebImage.h"

namespace {

std::mutex g_webImageLock;
JVSHWebImageLoader g_webImageLoader;
// Only the address of this constant matters, as the key of the attachment.
const char kWebImageURLKey = 0;

JVSHWebImageLoader installedWebImageLoader()
{
    // Returns a copy, so the loader runs outside the lock and may itself install another one
    // without deadlock.
    std::lock_guard lock(g_webImageLock);
    return g_webImageLoader;
}

} // namespace

void jvsh_setWebImageLoader(JVSHWebImageLoader loader)
{
    std::lock_guard lock(g_webImageLock);
    g_webImageLoader = std::move(loader);
}

std::string jvsh_imageURL(const UIImageView& view)
{
    return view.attached<std::string>(&kWebImageURLKey).value_or("");
}

void jvsh_setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::string& url, UIImagePtr placeholder,
    JVSHWebImageDone completed)
{
    if (!view)
        return;
    // Recorded before any loading, as a loader may answer at once and its answer is checked
    // against this.
    view->setAttached(&kWebImageURLKey, url);
    auto loader = installedWebImageLoader();
    if (!loader) {
        jv_setImageWithURL(view, url, std::move(placeholder), 0,
            [completed = std::move(completed)](UIImagePtr image, const std::optional<NSError>&, JVWebImageCacheType) {
                if (image && completed)
                    completed(image);
            });
        return;
    }
    // Set before the loader runs, or the placeholder would cover a picture delivered at once.
    view->setImage(std::move(placeholder));
    if (url.empty())
        return;
    std::weak_ptr<UIImageView> weak = view;
    loader(url, [weak, url, completed = std::move(completed)](UIImagePtr image) {
        auto target = weak.lock();
        // If the view asked for A and then B, a late A no longer matches and is dropped.
        if (!target || jvsh_imageURL(*target) != url || !image)
            return;
        target->setImage(image);
        if (completed)
            completed(image);
    });
}
