#pragma once
// NSBundle: a folder of resources with an Info.plist — the brand's app
// bundle (app/bundle for the default brand) and the sub-bundles inside it
// ("JVNavigationRes.bundle", "JarvoSmartUtil.bundle").
//
//   auto bundle = NSBundle::mainBundle();
//   auto path = bundle->pathForResource("custom", "json");            // optional
//   std::string title = bundle->localizedStringForKey("login_title", "", "");
//   auto nav = NSBundle::bundleWithPath(*bundle->pathForResource("JVNavigationRes", "bundle"));
//
// The main bundle is the folder given by --bundle or JV_BUNDLE_DIR (see
// ProcessInfo), or whatever a test set with setMainBundle().
//
// Localised texts come from "<lang>.lproj/<table>.strings". A key is looked
// up in the bundle's localisations that match the user's preferred
// languages, in the user's order, then in the development localisation
// (CFBundleDevelopmentRegion, else "en"), then in Base.lproj, then in a table
// at the bundle's top level; when no table has it, the result is the value
// given, or the key itself when that value is empty.
//
// Resource names, types and sub-folders that would leave the bundle folder
// ("..", absolute paths) find nothing.
//
// Thread-safety: every call is safe from any thread; tables are read once
// and kept.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/StringsFile.h"
#include "platform/foundation/Value.h"

class NSBundle : public NSObject {
    JV_CLASS(NSBundle, NSObject)
public:
    static std::shared_ptr<NSBundle> mainBundle();
    // nullptr goes back to the folder ProcessInfo names.
    static void setMainBundle(std::shared_ptr<NSBundle> bundle);
    // nullptr when `path` is not a folder. One object per folder while it lives.
    static std::shared_ptr<NSBundle> bundleWithPath(const std::string& path);

    // Prefer bundleWithPath(); public for std::make_shared.
    explicit NSBundle(std::string path);

    const std::string& bundlePath() const { return m_path; }
    const std::string& resourcePath() const { return m_path; }
    std::string bundleIdentifier() const;
    // The Info.plist (XML or binary) as a dictionary; empty when missing or bad.
    const Value& infoDictionary() const;
    // InfoPlist.strings of the best localisation.
    Value localizedInfoDictionary() const;
    // The localised value first, then the Info.plist's.
    Value objectForInfoDictionaryKey(std::string_view key) const;

    // `type` may be empty when `name` carries its extension. Looks in the
    // (sub)folder, then its .lproj folders in localisation order.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type,
        std::string_view subdirectory = {}) const;
    // Every file with that extension (any, when empty) in the (sub)folder, sorted.
    std::vector<std::string> pathsForResourcesOfType(std::string_view type, std::string_view subdirectory = {}) const;

    // Names of the bundle's .lproj folders ("en", "zh-Hans"), without Base.
    std::vector<std::string> localizations() const;
    std::string developmentLocalization() const;
    // The localisations that match the user's preferred languages, best
    // first; the development localisation when none matches.
    std::vector<std::string> preferredLocalizations() const;
    // The entries of `localizations` that match `preferences` (language tags
    // such as "zh-Hans-CN", "en-US"), in the preferences' order.
    static std::vector<std::string> preferredLocalizationsFromArray(const std::vector<std::string>& localizations,
        const std::vector<std::string>& preferences);

    // `table` empty means "Localizable".
    std::string localizedStringForKey(std::string_view key, std::string_view value, std::string_view table) const;

private:
    const StringsTable* table(const std::string& lproj, const std::string& name) const;
    std::vector<std::string> lookupOrder() const;

    std::string m_path;
    mutable std::mutex m_lock;
    mutable std::optional<Value> m_info;
    mutable std::optional<std::vector<std::string>> m_localizations;
    // The last preferred languages matched, and the answer: lookups repeat them.
    mutable std::optional<std::vector<std::string>> m_matchedFor;
    mutable std::vector<std::string> m_matched;
    // Key: "<lproj>/<table>"; an empty lproj is the top level.
    mutable std::map<std::string, std::optional<StringsTable>> m_tables;
};
