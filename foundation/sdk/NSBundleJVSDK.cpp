#include "foundation/sdk/NSBundleJVSDK.h"

#include <mutex>

#include "platform/foundation/NSBundle.h"

namespace {

constexpr const char* kSDKBundleName = "JarvoSmartUtil";

} // namespace

std::shared_ptr<NSBundle> jvsdk_bundle()
{
    // Never destroyed: a network answer may still want a text on a worker
    // thread while the process exits.
    struct Search {
        std::mutex lock;
        bool searched = false;
        std::weak_ptr<NSBundle> searchedIn;
        std::shared_ptr<NSBundle> found;
    };
    static auto* search = new Search();

    const auto main = NSBundle::mainBundle();
    std::lock_guard guard(search->lock);
    // The app never swaps its main bundle, so this searches once; tests do.
    if (!search->searched || search->searchedIn.lock() != main) {
        search->found = nullptr;
        if (main) {
            if (auto path = main->pathForResource(kSDKBundleName, "bundle"))
                search->found = NSBundle::bundleWithPath(*path);
        }
        search->searched = true;
        search->searchedIn = main;
    }
    return search->found;
}

std::string jvsdk_localizedStringForKey(std::string_view key, std::string_view value, std::string_view table)
{
    if (const auto main = NSBundle::mainBundle()) {
        std::string text = main->localizedStringForKey(key, value, table);
        if (text != key)
            return text;
    }
    if (const auto sdk = jvsdk_bundle())
        return sdk->localizedStringForKey(key, value, table);
    return std::string(key);
}

std::optional<std::string> jvsdk_getAppleLanguages()
{
    const auto main = NSBundle::mainBundle();
    if (!main)
        return std::nullopt;
    const auto preferred = main->preferredLocalizations();
    if (preferred.empty())
        return std::nullopt;
    return preferred.front();
}
