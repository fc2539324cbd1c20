/*
 * Reads texts and entries from bundles' Info dictionaries. The main bundle's id, name and version
 * come from the jv_ functions applied to the current bundle, while the key lookup and the
 * extension test use one cached dictionary guarded by a mutex.
 */
#include "foundation/helpers/JVBundleInfo.h"

#include <memory>
#include <mutex>

namespace {

// The Info dictionary of the current main bundle, read once per bundle (a
// test may swap the main bundle; the app never does).
Value mainBundleInfo()
{
    static std::mutex lock;
    static std::weak_ptr<NSBundle> cachedBundle;
    static Value cachedInfo;
    auto bundle = NSBundle::mainBundle();
    std::lock_guard guard(lock);
    if (!bundle)
        return Value();
    // The weak pointer lets the cache recognise its bundle without keeping it alive. Once that
    // bundle is gone, lock() gives null, which cannot equal the non-null `bundle`, so the
    // dictionary is read again.
    if (cachedBundle.lock() != bundle) {
        cachedInfo = bundle->infoDictionary();
        cachedBundle = bundle;
    }
    return cachedInfo;
}

std::string text(const Value& v)
{
    const std::string* s = v.asString();
    return s ? *s : std::string();
}

} // namespace

Value JV_MainBundleInfoWithKey(std::string_view key)
{
    return mainBundleInfo()[key];
}

std::string JV_MainBundleId()
{
    auto bundle = NSBundle::mainBundle();
    return bundle ? jv_bundleId(*bundle) : std::string();
}

std::string JV_MainBundleName()
{
    auto bundle = NSBundle::mainBundle();
    return bundle ? jv_bundleName(*bundle) : std::string();
}

std::string JV_MainBundleVersion()
{
    auto bundle = NSBundle::mainBundle();
    return bundle ? jv_bundleVersion(*bundle) : std::string();
}

std::string JV_AppVersion()
{
    return JV_MainBundleVersion();
}

bool JV_IsExtensionBundle()
{
    Value extension = JV_MainBundleInfoWithKey("NSExtension");
    // An ordinary app has no such entry and leaves here.
    if (!extension.isDictionary() || extension.count() == 0)
        return false;
    return extension["NSExtensionPointIdentifier"].isString();
}

std::string jv_bundleId(const NSBundle& bundle)
{
    return text(bundle.infoDictionary()["CFBundleIdentifier"]);
}

std::string jv_bundleName(const NSBundle& bundle)
{
    // Each fallback is taken only when the entry is not a text. A display name that is present but
    // empty ends the search and is returned as "".
    Value name = bundle.localizedInfoDictionary()["CFBundleDisplayName"];
    if (!name.isString())
        name = bundle.infoDictionary()["CFBundleDisplayName"];
    if (!name.isString())
        name = bundle.infoDictionary()["CFBundleName"];
    return text(name);
}

std::string jv_bundleVersion(const NSBundle& bundle)
{
    return text(bundle.infoDictionary()["CFBundleShortVersionString"]);
}
