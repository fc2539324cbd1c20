/*
 * Finds the panels' strings bundle and remembers it together with the main bundle it was found
 * under.
 */
#include "features/panel/screens/JVPanelSDKInternalUtility.h"

std::shared_ptr<NSBundle> JVPanelSDKInternalUtility::bundleForStrings()
{
    struct Cached {
        std::weak_ptr<NSBundle> main;
        std::shared_ptr<NSBundle> strings;
    };
    static Cached& cached = *new Cached();
    auto main = NSBundle::mainBundle();
    // The weak reference detects a replaced main bundle: lock() then no longer matches, and the
    // lookup runs again. The fallback to the main bundle is cached too.
    if (cached.strings && cached.main.lock() == main)
        return cached.strings;
    auto code = rn_bundle();
    auto path = code ? code->pathForResource(kStringsBundleName, "bundle") : std::nullopt;
    auto strings = path ? NSBundle::bundleWithPath(*path) : nullptr;
    cached = { main, strings ? strings : main };
    return cached.strings;
}

std::shared_ptr<NSBundle> JVPanelSDKInternalUtility::rn_bundle()
{
    // The bundle holding the panels' code: the app's own.
    return NSBundle::mainBundle();
}
