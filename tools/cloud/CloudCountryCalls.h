#pragma once
// CloudCountryCalls: "jarvo.m.country.list" 3.0, the country list with
// calling codes in the caller's language.
//
// The language comes from the common parameter "lang": simplified Chinese
// ("zh-Hans...", "zh_CN", "zh-CN", "zh") and traditional Chinese
// ("zh-Hant...", "zh_TW", "zh-TW", "zh_HK", "zh-HK") have their own lists,
// anything else gets English. The lists start as the ones the app ships
// (built in); tests replace one with setList or make the call fail with
// setFailure. No session is needed.
//
//   CloudCountryCalls::setList(cloud, "en", Value::array({ ... }));
//
// Thread-safety: any thread.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudCountryCalls {
public:
    static void registerInto(LocalCloud& cloud);
    // "en", "zh-Hans" or "zh-Hant".
    static void setList(LocalCloud& cloud, const std::string& language, const Value& list);
    // Answers every call with this error code until cleared (nullopt).
    static void setFailure(LocalCloud& cloud, std::optional<std::string> errorCode);
    // The list key for a "lang" parameter.
    static std::string languageOf(const std::string& lang);
    // The built-in list of a language key (a JSON array).
    static Value builtInList(const std::string& language);
};
