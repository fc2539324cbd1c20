/*
 * Resolves text keys against a main bundle, then a default-language bundle, with a delegate able
 * to step in before and after. One mutex guards the two bundles and the weakly held delegate;
 * lookups copy these under the lock and do their work after releasing it. Registration swaps the
 * bundles, so a lookup already running finishes with the ones it copied.
 */
#include "foundation/localization/JVLanguageLoader.h"

#include "platform/foundation/NSBundle.h"

namespace {

// What the tables answer for a missing key, so "missing" and "translated as
// the empty string" stay apart.
constexpr std::string_view kMissing = "@_UNFIND_@";

std::shared_ptr<NSBundle> languageBundle(const std::shared_ptr<NSBundle>& bundle, std::string_view language)
{
    if (!bundle)
        return nullptr;
    // For "en" this looks for a resource "en" of type "lproj"; a bundle without it gives null,
    // meaning no fallback.
    auto path = bundle->pathForResource(language.empty() ? "en" : language, "lproj");
    return path ? NSBundle::bundleWithPath(*path) : nullptr;
}

std::string lookUp(const std::shared_ptr<NSBundle>& bundle, std::string_view key)
{
    return bundle ? bundle->localizedStringForKey(key, kMissing, {}) : std::string(kMissing);
}

} // namespace

JVLanguageLoader& JVLanguageLoader::sharedInstance()
{
    static JVLanguageLoader* loader = [] {
        auto* l = new JVLanguageLoader; // lives for the process, used from any thread at exit
        l->registerLocalizedBundle_defaultLangugae(NSBundle::mainBundle(), "en");
        return l;
    }();
    return *loader;
}

std::shared_ptr<JVLanguageLoaderDelegate> JVLanguageLoader::delegate() const
{
    std::lock_guard guard(m_lock);
    return m_delegate.lock();
}

void JVLanguageLoader::setDelegate(const std::shared_ptr<JVLanguageLoaderDelegate>& delegate)
{
    std::lock_guard guard(m_lock);
    m_delegate = delegate;
}

std::shared_ptr<NSBundle> JVLanguageLoader::bundle() const
{
    std::lock_guard guard(m_lock);
    return m_bundle;
}

std::shared_ptr<NSBundle> JVLanguageLoader::defaultBundle() const
{
    std::lock_guard guard(m_lock);
    return m_defaultBundle;
}

void JVLanguageLoader::registerLocalizedBundle(std::shared_ptr<NSBundle> bundle)
{
    std::lock_guard guard(m_lock);
    m_bundle = std::move(bundle);
}

void JVLanguageLoader::registerLocalizedBundle_defaultLangugae(std::shared_ptr<NSBundle> bundle,
    std::string_view defaultLanguage)
{
    // Resolved before the lock is taken, so other threads don't wait on the resource search, and
    // before `bundle` is moved from below.
    auto fallback = languageBundle(bundle, defaultLanguage);
    std::lock_guard guard(m_lock);
    m_bundle = std::move(bundle);
    m_defaultBundle = std::move(fallback);
}

std::string JVLanguageLoader::localizedString(std::string_view key) const
{
    std::shared_ptr<JVLanguageLoaderDelegate> delegate;
    std::shared_ptr<NSBundle> bundle;
    std::shared_ptr<NSBundle> fallback;
    {
        // The mutex is not recursive, so the lock ends with this block: a delegate may then call
        // back into the loader without deadlocking. The copied pointers keep delegate and bundles
        // alive for the whole lookup.
        std::lock_guard guard(m_lock);
        delegate = m_delegate.lock();
        bundle = m_bundle;
        fallback = m_defaultBundle;
    }
    const std::string keyText(key);
    if (delegate) {
        if (auto answer = delegate->beforeLocalizedWithKey(keyText))
            return *answer;
    }
    std::string text = lookUp(bundle, key);
    // An empty translation differs from the marker, so it counts as found and the fallback is not
    // asked.
    if (text == kMissing && fallback)
        text = lookUp(fallback, key);
    // Recorded before the key replaces the marker, because the delegate is told whether a table
    // had the text.
    const bool found = text != kMissing;
    if (!found)
        text = keyText;
    if (delegate) {
        if (auto answer = delegate->afterLocalizedWithKey(keyText, found, text))
            return *answer;
    }
    return text;
}

bool JVLanguageLoader::isExistLocalized(std::string_view key) const
{
    std::shared_ptr<NSBundle> bundle;
    std::shared_ptr<NSBundle> fallback;
    {
        std::lock_guard guard(m_lock);
        bundle = m_bundle;
        fallback = m_defaultBundle;
    }
    // Only the tables count here; the delegate is not asked.
    if (lookUp(bundle, key) != kMissing)
        return true;
    return fallback && lookUp(fallback, key) != kMissing;
}
