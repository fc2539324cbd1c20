/*
 * Gives access to a folder of resources: its Info.plist, its files and its translated texts. Text
 * lookups go from the user's languages through preferredLocalizations() and lookupOrder() to
 * table(), which reads each strings file once. What a bundle reads is cached under its own lock,
 * while a process-wide table with a separate mutex hands out shared bundles by cleaned path.
 * Methods let go of the bundle's lock before calling others that take it.
 */
#include "platform/foundation/NSBundle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <unicode/uloc.h>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SandboxPaths.h"

JV_REGISTER_ABSTRACT_CLASS(NSBundle);

namespace fs = std::filesystem;

namespace {

// Never destroyed: delegate queues and other threads may still ask for
// localized texts while the process exits, after static destructors ran.
struct BundleTable {
    std::mutex lock;
    std::shared_ptr<NSBundle> mainOverride;
    std::shared_ptr<NSBundle> main;
    // Weak, so the table keeps no bundle alive; bundleWithPath() refills or sweeps expired
    // entries.
    std::map<std::string, std::weak_ptr<NSBundle>> bundles;
};

BundleTable& bundleTable()
{
    static auto* t = new BundleTable();
    return *t;
}

std::string cleanPath(const std::string& path)
{
    std::error_code ec;
    // "/app/./x/../res/" becomes "/app/res". The result is the key for comparing bundles, and
    // since links are not resolved, one folder reached through two links counts as two.
    std::string s = fs::absolute(path, ec).lexically_normal().string();
    if (ec)
        s = path;
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// "zh_CN" and "ZH-cn" compare equal to "zh-CN".
std::string normalizeTag(std::string_view tag)
{
    std::string s(tag);
    for (char& c : s) {
        if (c == '_')
            c = '-';
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

struct LocaleParts {
    std::string language, script, region;
};

LocaleParts partsOf(const char* id)
{
    LocaleParts p;
    char buf[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(id, buf, sizeof buf, &status);
    p.language = U_SUCCESS(status) ? buf : "";
    // ICU calls do nothing when handed a failed status, so it is reset before each one; a part
    // that fails is left empty without losing the next.
    status = U_ZERO_ERROR;
    uloc_getScript(id, buf, sizeof buf, &status);
    p.script = U_SUCCESS(status) ? buf : "";
    status = U_ZERO_ERROR;
    uloc_getCountry(id, buf, sizeof buf, &status);
    p.region = U_SUCCESS(status) ? buf : "";
    return p;
}

// Forms of one preferred language to try, most specific first. The script a
// language is usually written in counts as given, so "zh-CN" matches
// "zh-Hans" and "zh-TW" matches "zh-Hant", while "en-GB" falls back to "en"
// and never to "en-US".
std::vector<std::string> candidateTags(const std::string& preference)
{
    std::vector<std::string> out;
    auto add = [&](const std::string& t) {
        std::string n = normalizeTag(t);
        if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end())
            out.push_back(std::move(n));
    };
    // For "zh-TW" the list becomes zh-tw, zh-hant-tw, zh-hant, zh; the second zh-tw is dropped as
    // a duplicate. A tag ICU cannot parse is still tried as written.
    add(preference);
    char id[ULOC_FULLNAME_CAPACITY] = {};
    char maxed[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t parsed = 0;
    uloc_forLanguageTag(normalizeTag(preference).c_str(), id, sizeof id, &parsed, &status);
    if (U_FAILURE(status))
        return out;
    LocaleParts given = partsOf(id);
    uloc_addLikelySubtags(id, maxed, sizeof maxed, &status);
    std::string script = given.script;
    if (script.empty() && U_SUCCESS(status))
        script = partsOf(maxed).script;
    const std::string& lang = given.language;
    if (lang.empty())
        return out;
    if (!given.region.empty()) {
        if (!script.empty())
            add(lang + "-" + script + "-" + given.region);
        add(lang + "-" + given.region);
    }
    if (!script.empty())
        add(lang + "-" + script);
    add(lang);
    return out;
}

bool isDirectory(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace

NSBundle::NSBundle(std::string path) : m_path(cleanPath(path)) {}

std::shared_ptr<NSBundle> NSBundle::mainBundle()
{
    {
        std::lock_guard lock(bundleTable().lock);
        if (bundleTable().mainOverride)
            return bundleTable().mainOverride;
    }
    std::string dir = cleanPath(ProcessInfo::processInfo()->bundleDirectory());
    std::lock_guard lock(bundleTable().lock);
    // A changed program folder gets a new bundle; callers still holding the old one keep it alive.
    if (!bundleTable().main || bundleTable().main->bundlePath() != dir)
        bundleTable().main = std::make_shared<NSBundle>(dir);
    return bundleTable().main;
}

void NSBundle::setMainBundle(std::shared_ptr<NSBundle> bundle)
{
    std::lock_guard lock(bundleTable().lock);
    // Null ends the override, and mainBundle() goes back to the program's own folder.
    bundleTable().mainOverride = std::move(bundle);
}

std::shared_ptr<NSBundle> NSBundle::bundleWithPath(const std::string& path)
{
    if (path.empty() || !isDirectory(path))
        return nullptr;
    std::string key = cleanPath(path);
    std::lock_guard lock(bundleTable().lock);
    // The main bundle is kept outside the map, so it is checked first to give back the same object
    // for its folder.
    if (bundleTable().main && bundleTable().main->bundlePath() == key)
        return bundleTable().main;
    auto& slot = bundleTable().bundles[key];
    if (auto existing = slot.lock())
        return existing;
    auto bundle = std::make_shared<NSBundle>(key);
    // Must be filled before the sweep below, which would otherwise remove this entry as expired.
    slot = bundle;
    // Drop entries whose bundles are gone, so the map stays small.
    std::erase_if(bundleTable().bundles, [](const auto& entry) { return entry.second.expired(); });
    return bundle;
}

const Value& NSBundle::infoDictionary() const
{
    std::lock_guard lock(m_lock);
    // Read on the first call only. A missing file, or one that does not parse to a dictionary, is
    // kept as an empty dictionary and not tried again. m_info is not replaced after that, so the
    // returned reference holds while the bundle lives.
    if (!m_info) {
        Value info = Value::dict();
        if (auto bytes = NSFileManager::defaultManager()->contentsAtPath(m_path + "/Info.plist")) {
            auto parsed = Value::fromPlist(*bytes);
            if (parsed && parsed->isDictionary())
                info = std::move(*parsed);
        }
        m_info = std::move(info);
    }
    return *m_info;
}

std::string NSBundle::bundleIdentifier() const
{
    const Value& id = infoDictionary()["CFBundleIdentifier"];
    return id.isString() ? *id.asString() : std::string();
}

Value NSBundle::localizedInfoDictionary() const
{
    for (const auto& lproj : preferredLocalizations()) {
        // The first preferred language with an InfoPlist table supplies the whole result; tables
        // are not merged.
        if (const StringsTable* t = table(lproj, "InfoPlist")) {
            Value out = Value::dict();
            for (const auto& [k, v] : *t)
                out.set(k, v);
            return out;
        }
    }
    return Value::dict();
}

Value NSBundle::objectForInfoDictionaryKey(std::string_view key) const
{
    for (const auto& lproj : preferredLocalizations()) {
        if (const StringsTable* t = table(lproj, "InfoPlist")) {
            auto it = t->find(key);
            if (it != t->end())
                return Value(it->second);
            // Only that one table counts. With fr before de, a key missing from the French table
            // comes from Info.plist, even if the German table has it.
            break;
        }
    }
    return infoDictionary()[key];
}

std::optional<std::string> NSBundle::pathForResource(std::string_view name, std::string_view type,
    std::string_view subdirectory) const
{
    if (name.empty())
        return std::nullopt;
    if (!type.empty() && type.front() == '.')
        type.remove_prefix(1);
    std::string file(name);
    if (!type.empty())
        file += "." + std::string(type);
    std::string folder = m_path;
    if (!subdirectory.empty()) {
        auto sub = safeJoin(m_path, subdirectory);
        if (!sub)
            return std::nullopt;
        folder = *sub;
    }
    // A file outside the language folders wins over translated ones. The empty last entry of
    // lookupOrder() means this same place, so the loop skips it.
    if (auto direct = safeJoin(folder, file); direct && exists(*direct))
        return direct;
    for (const auto& lproj : lookupOrder()) {
        if (lproj.empty())
            continue;
        auto path = safeJoin(folder, lproj + ".lproj/" + file);
        if (path && exists(*path))
            return path;
    }
    return std::nullopt;
}

std::vector<std::string> NSBundle::pathsForResourcesOfType(std::string_view type, std::string_view subdirectory) const
{
    std::vector<std::string> out;
    if (!type.empty() && type.front() == '.')
        type.remove_prefix(1);
    std::string folder = m_path;
    if (!subdirectory.empty()) {
        auto sub = safeJoin(m_path, subdirectory);
        if (!sub)
            return out;
        folder = *sub;
    }
    auto names = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(folder);
    if (!names)
        return out;
    std::string suffix = "." + std::string(type);
    for (const auto& n : *names) {
        // The name must be longer than the suffix, so a file called just ".png" does not match
        // "png"; an empty type takes every listed entry.
        if (type.empty() || (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0))
            out.push_back(folder + "/" + n);
    }
    return out;
}

std::vector<std::string> NSBundle::localizations() const
{
    std::lock_guard lock(m_lock);
    if (!m_localizations) {
        std::vector<std::string> found;
        std::error_code ec;
        for (fs::directory_iterator it(m_path, ec), end; !ec && it != end; it.increment(ec)) {
            std::string n = it->path().filename().string();
            // "fr.lproj" has 8 characters, so the first 2 are the language; a bare ".lproj" has 6
            // and is passed over.
            if (n.size() > 6 && n.ends_with(".lproj") && it->is_directory(ec)) {
                std::string lang = n.substr(0, n.size() - 6);
                if (lang != "Base")
                    found.push_back(lang);
            }
        }
        std::sort(found.begin(), found.end());
        m_localizations = std::move(found);
    }
    return *m_localizations;
}

std::string NSBundle::developmentLocalization() const
{
    const Value& region = infoDictionary()["CFBundleDevelopmentRegion"];
    if (region.isString() && !region.asString()->empty())
        return *region.asString();
    return "en";
}

std::vector<std::string> NSBundle::preferredLocalizations() const
{
    auto preferences = NSLocale::preferredLanguages();
    {
        std::lock_guard lock(m_lock);
        // The match is kept with the languages it was made for, so changed preferences bring a new
        // match. The lock is dropped after this because localizations() and
        // developmentLocalization() take it themselves.
        if (m_matchedFor == preferences)
            return m_matched;
    }
    auto available = localizations();
    auto matched = preferredLocalizationsFromArray(available, preferences);
    // With no match the development language stands in, if the bundle has a folder for it;
    // otherwise the result is empty.
    if (matched.empty()) {
        std::string dev = normalizeTag(developmentLocalization());
        for (const auto& l : available)
            if (normalizeTag(l) == dev)
                matched.push_back(l);
    }
    std::lock_guard lock(m_lock);
    m_matchedFor = std::move(preferences);
    m_matched = matched;
    return matched;
}

std::vector<std::string> NSBundle::preferredLocalizationsFromArray(const std::vector<std::string>& localizations,
    const std::vector<std::string>& preferences)
{
    std::vector<std::string> out;
    for (const auto& pref : preferences) {
        // Each preference yields at most one folder, for the first candidate that has one. With
        // en, fr and zh-Hans present, zh-CN and en-GB give zh-Hans, en; en-US after them finds en
        // again and adds nothing. Names are returned as spelled on disk, which opening the files
        // needs.
        for (const auto& candidate : candidateTags(pref)) {
            auto it = std::find_if(localizations.begin(), localizations.end(),
                [&](const std::string& l) { return normalizeTag(l) == candidate; });
            if (it != localizations.end()) {
                if (std::find(out.begin(), out.end(), *it) == out.end())
                    out.push_back(*it);
                break;
            }
        }
    }
    return out;
}

std::vector<std::string> NSBundle::lookupOrder() const
{
    // With fr matched and en as development language, both present, this gives fr, en, Base and
    // the empty name, which stands for the bundle's top folder.
    std::vector<std::string> order = preferredLocalizations();
    std::string dev = developmentLocalization();
    for (const auto& l : localizations())
        if (normalizeTag(l) == normalizeTag(dev) && std::find(order.begin(), order.end(), l) == order.end())
            order.push_back(l);
    order.push_back("Base");
    order.push_back("");
    return order;
}

const StringsTable* NSBundle::table(const std::string& lproj, const std::string& name) const
{
    std::string key = lproj + "/" + name;
    std::lock_guard lock(m_lock);
    auto it = m_tables.find(key);
    // An absent file is remembered as an empty optional, so it is not looked for again. Callers
    // use the returned pointer after the lock is gone, so an entry must not be replaced or removed
    // once made.
    if (it == m_tables.end()) {
        std::optional<StringsTable> loaded;
        std::string file = lproj.empty() ? name + ".strings" : lproj + ".lproj/" + name + ".strings";
        if (auto path = safeJoin(m_path, file)) {
            if (auto bytes = NSFileManager::defaultManager()->contentsAtPath(*path))
                loaded = parseStringsFile(*bytes);
        }
        it = m_tables.emplace(key, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

std::string NSBundle::localizedStringForKey(std::string_view key, std::string_view value, std::string_view tableName) const
{
    std::string name = tableName.empty() ? std::string("Localizable") : std::string(tableName);
    // The table name becomes part of a file path; one that fails this check is treated like a
    // missing key: the caller's default, or the key itself when that is empty.
    if (!isSafePathComponent(name + ".strings"))
        return value.empty() ? std::string(key) : std::string(value);
    for (const auto& lproj : lookupOrder()) {
        if (const StringsTable* t = table(lproj, name)) {
            // A missing key moves on to the next folder: if fr lacks "save", en is tried, then
            // Base, then the top folder. A key found with an empty text still ends the search.
            auto it = t->find(key);
            if (it != t->end())
                return it->second;
        }
    }
    return value.empty() ? std::string(key) : std::string(value);
}
