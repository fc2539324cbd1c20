/*
 * Brings locale names from callers and the environment into ICU's canonical form and answers
 * questions about them through ICU. Text passes through stripPosix and icuIdentifier before it is
 * stored in an NSLocale or turned into a language tag. The current locale and the preferred
 * languages each look at an override first and then at environment variables. Overrides and the
 * cached language list are shared by all threads under one lock, which is held for short reads and
 * writes and not during the conversion of the language list.
 */
#include "platform/foundation/NSLocale.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include <unicode/uloc.h>

#include "platform/foundation/ICUSupport.h"

using namespace icusupport;

namespace {

// Guards the four globals below. It is not recursive, so nothing called while it is held may take
// it again.
std::mutex g_localeLock;
std::optional<std::string> g_currentOverride;
std::optional<std::vector<std::string>> g_preferredOverride;
// Every text lookup asks for the preferred languages; the conversion is
// redone only when its inputs change.
std::vector<std::string> g_preferredInputs;
// Belongs to g_preferredInputs, and the two are written together. Empty means nothing has been
// cached yet, as a computed answer holds at least one tag.
std::vector<std::string> g_preferredAnswer;

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Drops a POSIX codeset and modifier ("zh_CN.UTF-8@euro" -> "zh_CN") while
// keeping ICU keywords ("de_DE@currency=EUR").
std::string stripPosix(std::string_view text)
{
    std::string s(text);
    // The part after '@' is cut off before the codeset is looked for, so a dot inside a keyword
    // value is left alone. Only a tail with '=' counts as ICU keywords: "@euro" is dropped,
    // "@currency=EUR" is put back at the end.
    auto at = s.find('@');
    std::string keywords;
    if (at != std::string::npos) {
        std::string tail = s.substr(at);
        s.erase(at);
        if (tail.find('=') != std::string::npos)
            keywords = tail;
    }
    auto dot = s.find('.');
    if (dot != std::string::npos)
        s.erase(dot);
    // Tested after the codeset is gone, so "C.UTF-8" becomes en_US as well.
    if (s == "C" || s == "POSIX")
        s = "en_US";
    return s + keywords;
}

// Returns the canonical ICU form, or an empty string when the text is empty or ICU reports a
// failure; callers treat empty as "no locale".
std::string icuIdentifier(std::string_view text)
{
    std::string s = stripPosix(text);
    if (s.empty())
        return {};
    char buf[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    // A hyphen without any underscore marks a language tag, such as "zh-Hans-CN", which needs
    // ICU's tag parser. All else, a bare "zh" included, is canonicalized as an identifier.
    if (s.find('-') != std::string::npos && s.find('_') == std::string::npos) {
        int32_t parsed = 0;
        uloc_forLanguageTag(s.c_str(), buf, sizeof buf, &parsed, &status);
    } else {
        uloc_canonicalize(s.c_str(), buf, sizeof buf, &status);
    }
    if (U_FAILURE(status))
        return {};
    return buf;
}

std::string languageTag(const std::string& identifier)
{
    char buf[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    // The false asks for lenient conversion: ICU leaves out fields that do not fit a tag instead
    // of failing on them.
    uloc_toLanguageTag(identifier.c_str(), buf, sizeof buf, false, &status);
    return U_FAILURE(status) ? std::string() : std::string(buf);
}

// Chinese is chosen by script, so "zh_CN" is preferred as "zh-Hans-CN" and
// "zh_TW" as "zh-Hant-TW"; other languages keep their form.
std::string preferredTag(std::string_view text)
{
    std::string id = icuIdentifier(text);
    if (id.empty())
        return {};
    icu::Locale loc(id.c_str());
    // A script already given is respected: "zh_Hant_CN" is not rewritten.
    if (std::string_view(loc.getLanguage()) == "zh" && std::string_view(loc.getScript()).empty()) {
        char buf[ULOC_FULLNAME_CAPACITY] = {};
        UErrorCode status = U_ZERO_ERROR;
        uloc_addLikelySubtags(id.c_str(), buf, sizeof buf, &status);
        if (U_SUCCESS(status)) {
            icu::Locale likely(buf);
            // Only the script is taken from ICU's guess; the region stays as the caller gave it.
            // "zh_CN" becomes "zh_Hans_CN", while a bare "zh" becomes "zh_Hans" without a guessed
            // region.
            std::string withScript = std::string("zh_") + likely.getScript();
            if (*loc.getCountry())
                withScript += std::string("_") + loc.getCountry();
            id = withScript;
        }
    }
    std::string tag = languageTag(id);
    // "und" is the tag for an undetermined language, which is no use as a preference, so it is
    // reported as empty and skipped by the caller.
    return tag == "und" ? std::string() : tag;
}

std::vector<std::string> nullTerminatedList(const char* const* list)
{
    std::vector<std::string> out;
    // A null list gives an empty result, as does one that starts with its terminator.
    for (; list && *list; ++list)
        out.emplace_back(*list);
    return out;
}

std::string displayOrEmpty(const icu::UnicodeString& shown, std::string_view code)
{
    std::string s = toUTF8(shown);
    // ICU echoes codes it cannot name; the platform answers nothing then.
    std::string upper(code), lower(code);
    // Both cases are compared because ICU may normalize a code before echoing it: an unknown
    // region "zq" can come back as "ZQ".
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (s.empty() || s == code || s == upper || s == lower)
        return {};
    return s;
}

} // namespace

// Text that cannot be read leaves the identifier empty, the same as the root locale. As the
// canonical form is stored, "en_US.UTF-8" and "en_US" compare equal.
NSLocale::NSLocale(std::string_view identifier) : m_identifier(icuIdentifier(identifier)) {}

NSLocale NSLocale::currentLocale()
{
    {
        std::lock_guard lock(g_localeLock);
        if (g_currentOverride)
            return NSLocale(*g_currentOverride);
    }
    // The first variable with a non-empty value wins; one that is set but empty counts as unset.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        std::string v = env(name);
        if (!v.empty())
            return NSLocale(v);
    }
    return NSLocale("en_US");
}

void NSLocale::setCurrentLocaleIdentifier(std::optional<std::string> identifier)
{
    std::lock_guard lock(g_localeLock);
    // Kept as given; it is canonicalized each time currentLocale builds a locale from it.
    g_currentOverride = std::move(identifier);
}

// Collects raw names from the first source that has any (override, LANGUAGE, then the locale
// variables), converts them to tags, and drops unusable and repeated ones while keeping their
// order.
std::vector<std::string> NSLocale::preferredLanguages()
{
    std::vector<std::string> raw;
    {
        std::lock_guard lock(g_localeLock);
        if (g_preferredOverride)
            raw = *g_preferredOverride;
    }
    // An override holding an empty list also falls through to the environment.
    if (raw.empty()) {
        std::string language = env("LANGUAGE");
        std::size_t pos = 0;
        while (!language.empty() && pos <= language.size()) {
            auto colon = language.find(':', pos);
            // For "zh_CN:en" the first pass takes "zh_CN" and moves to position 6, the second
            // takes "en" and stops. Empty entries between colons are kept here and dropped during
            // conversion.
            raw.push_back(language.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos));
            if (colon == std::string::npos)
                break;
            pos = colon + 1;
        }
    }
    if (raw.empty()) {
        for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
            std::string v = env(name);
            if (!v.empty()) {
                raw.push_back(v);
                break;
            }
        }
    }
    {
        std::lock_guard lock(g_localeLock);
        // The raw names are gathered anew on each call, so a changed variable or override misses
        // the cache without having to be announced.
        if (!g_preferredAnswer.empty() && g_preferredInputs == raw)
            return g_preferredAnswer;
    }
    std::vector<std::string> out;
    for (const auto& r : raw) {
        std::string tag = preferredTag(r);
        // Different raw names can give one tag: "en_US.UTF-8" and "en_US" both become "en-US",
        // kept at its first place.
        if (!tag.empty() && std::find(out.begin(), out.end(), tag) == out.end())
            out.push_back(tag);
    }
    if (out.empty())
        out.push_back("en");
    // Two threads may both have done the conversion; each stores its inputs and answer under one
    // lock, so the pair still matches.
    std::lock_guard lock(g_localeLock);
    g_preferredInputs = std::move(raw);
    g_preferredAnswer = out;
    return out;
}

void NSLocale::setPreferredLanguages(std::optional<std::vector<std::string>> languages)
{
    std::lock_guard lock(g_localeLock);
    g_preferredOverride = std::move(languages);
}

std::string NSLocale::canonicalLanguageIdentifierFromString(std::string_view text)
{
    std::string id = icuIdentifier(text);
    return id.empty() ? std::string() : languageTag(id);
}

std::string NSLocale::canonicalLocaleIdentifierFromString(std::string_view text)
{
    return icuIdentifier(text);
}

std::vector<std::string> NSLocale::availableLocaleIdentifiers()
{
    int32_t count = 0;
    // The array belongs to ICU and must not be freed; the names are copied out.
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    std::vector<std::string> out;
    out.reserve(std::size_t(count));
    for (int32_t i = 0; i < count; ++i)
        out.emplace_back(locales[i].getName());
    return out;
}

std::vector<std::string> NSLocale::ISOCountryCodes()
{
    return nullTerminatedList(icu::Locale::getISOCountries());
}

std::vector<std::string> NSLocale::ISOLanguageCodes()
{
    return nullTerminatedList(icu::Locale::getISOLanguages());
}

std::string NSLocale::languageCode() const
{
    // ICU returns a pointer into the temporary locale; it is copied into the returned string
    // before the temporary dies. The three accessors below rely on the same.
    return icu::Locale(m_identifier.c_str()).getLanguage();
}

std::string NSLocale::countryCode() const
{
    return icu::Locale(m_identifier.c_str()).getCountry();
}

std::string NSLocale::scriptCode() const
{
    return icu::Locale(m_identifier.c_str()).getScript();
}

std::string NSLocale::variantCode() const
{
    return icu::Locale(m_identifier.c_str()).getVariant();
}

std::string NSLocale::localizedStringForLocaleIdentifier(std::string_view identifier) const
{
    std::string id = icuIdentifier(identifier);
    if (id.empty())
        return {};
    icu::UnicodeString out;
    icu::Locale(id.c_str()).getDisplayName(icu::Locale(m_identifier.c_str()), out);
    return displayOrEmpty(out, id);
}

std::string NSLocale::localizedStringForLanguageCode(std::string_view code) const
{
    if (code.empty())
        return {};
    std::string c(code);
    icu::UnicodeString out;
    icu::Locale(c.c_str()).getDisplayLanguage(icu::Locale(m_identifier.c_str()), out);
    return displayOrEmpty(out, code);
}

std::string NSLocale::localizedStringForCountryCode(std::string_view code) const
{
    if (code.empty())
        return {};
    std::string c(code);
    icu::UnicodeString out;
    // The language is left undetermined, as only the region is asked for. The locale passed in the
    // call decides the language of the answer.
    icu::Locale("und", c.c_str()).getDisplayCountry(icu::Locale(m_identifier.c_str()), out);
    return displayOrEmpty(out, code);
}

std::string NSLocale::localizedStringForScriptCode(std::string_view code) const
{
    if (code.empty())
        return {};
    // The script is read only from its place after a language, so "Latn" is asked for as
    // "und_Latn".
    std::string id = "und_" + std::string(code);
    icu::UnicodeString out;
    icu::Locale(id.c_str()).getDisplayScript(icu::Locale(m_identifier.c_str()), out);
    return displayOrEmpty(out, code);
}
