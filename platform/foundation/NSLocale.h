#pragma once
// NSLocale: a locale by identifier ("en_US", "zh_Hans_CN"), the user's
// current locale and preferred languages, and display names through ICU.
//
// The current locale and the preferred languages come from the environment
// the way a Linux desktop sets them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG;
// "zh_CN.UTF-8" is read as zh_CN, preferred as "zh-Hans-CN"; C and POSIX
// read as en_US). Tests set both directly.
//
//   NSLocale::preferredLanguages();                 // {"zh-Hans-CN", "en"}
//   NSLocale::currentLocale().countryCode();        // "CN"
//   NSLocale("en").localizedStringForCountryCode("DE");   // "Germany"
//
// Thread-safety: values are immutable; the static overrides are guarded.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NSLocale {
public:
    // The root locale.
    NSLocale() = default;
    explicit NSLocale(std::string_view identifier);
    static NSLocale localeWithLocaleIdentifier(std::string_view identifier) { return NSLocale(identifier); }

    static NSLocale currentLocale();
    static NSLocale autoupdatingCurrentLocale() { return currentLocale(); }
    static NSLocale systemLocale() { return NSLocale(); }
    // nullopt goes back to the environment.
    static void setCurrentLocaleIdentifier(std::optional<std::string> identifier);

    // The user's languages, most wanted first, as language tags.
    static std::vector<std::string> preferredLanguages();
    static void setPreferredLanguages(std::optional<std::vector<std::string>> languages);

    // "zh-CN", "zh_CN.UTF-8" or "zh_Hans_CN" -> "zh-Hans-CN"; "en_US" -> "en-US".
    static std::string canonicalLanguageIdentifierFromString(std::string_view text);
    // Any of those forms -> the identifier form: "zh_Hans_CN", "en_US".
    static std::string canonicalLocaleIdentifierFromString(std::string_view text);

    static std::vector<std::string> availableLocaleIdentifiers();
    static std::vector<std::string> ISOCountryCodes();
    static std::vector<std::string> ISOLanguageCodes();

    const std::string& localeIdentifier() const { return m_identifier; }
    std::string languageCode() const;
    // The region, such as "US"; empty when the locale names none.
    std::string countryCode() const;
    std::string scriptCode() const;
    std::string variantCode() const;

    // Display names in this locale's language; empty when unknown.
    std::string localizedStringForLocaleIdentifier(std::string_view identifier) const;
    std::string localizedStringForLanguageCode(std::string_view code) const;
    std::string localizedStringForCountryCode(std::string_view code) const;
    std::string localizedStringForScriptCode(std::string_view code) const;

    bool operator==(const NSLocale& other) const { return m_identifier == other.m_identifier; }

private:
    std::string m_identifier;
};
