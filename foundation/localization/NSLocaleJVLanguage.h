#pragma once
// The language the app shows and the user's country.
//
//   JV_SystemLanguage();       // "zh-Hans": the first of the main bundle's preferred localisations
//   JV_SystemLanguageCode();   // "zh"; "tw" for any "zh-Hant..." language
//   JV_IsChineseLanguage();    // true for "zh..."
//   JV_ISOCountryCode();       // "CN": the SIM carrier's country, else the locale's
//
// The language helpers give nullopt when the main bundle has no
// localisation. Thread-safety: any thread.

#include <optional>
#include <string>
#include <string_view>

std::optional<std::string> JV_SystemLanguage();
std::optional<std::string> JV_SystemLanguageCode();
bool JV_IsChineseLanguage();
std::optional<std::string> JV_ISOCountryCode();

// The same under the names of the locale class's helpers.
inline std::optional<std::string> jv_systemLanguage() { return JV_SystemLanguage(); }
inline std::optional<std::string> jv_systemLanguageCode() { return JV_SystemLanguageCode(); }
inline bool jv_isChineseLanguate() { return JV_IsChineseLanguage(); }
inline std::optional<std::string> jv_ISOCountryCode() { return JV_ISOCountryCode(); }

// The code rule on its own: "tw" for "zh-Hant...", else the part before the
// first "-".
std::string jv_languageCodeOfLanguage(std::string_view language);
