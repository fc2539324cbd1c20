/*
 * Finds the language the app shows from the main bundle and the user's country from the SIM
 * carrier or the locale. JV_SystemLanguage does the one bundle lookup; the language code and the
 * Chinese check both work from its result, so they see the same missing language.
 */
#include "foundation/localization/NSLocaleJVLanguage.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/WifiInfo.h"

namespace {

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

std::string jv_languageCodeOfLanguage(std::string_view language)
{
    if (language.starts_with("zh-Hant"))
        return "tw";
    // Without a hyphen find gives npos and substr keeps the whole text: "en-GB" gives "en", "en"
    // stays "en".
    return std::string(language.substr(0, language.find('-')));
}

std::optional<std::string> JV_SystemLanguage()
{
    const auto bundle = NSBundle::mainBundle();
    if (!bundle || bundle->localizations().empty())
        return std::nullopt;
    const auto preferred = bundle->preferredLocalizations();
    if (preferred.empty())
        return std::nullopt;
    return preferred.front();
}

std::optional<std::string> JV_SystemLanguageCode()
{
    auto language = JV_SystemLanguage();
    if (!language)
        return std::nullopt;
    return jv_languageCodeOfLanguage(*language);
}

bool JV_IsChineseLanguage()
{
    const auto language = JV_SystemLanguage();
    return language && language->starts_with("zh");
}

std::optional<std::string> JV_ISOCountryCode()
{
    std::string code = WifiInfo::carrierISOCountryCode();
    if (code.empty())
        code = NSLocale::currentLocale().countryCode();
    if (code.empty())
        return std::nullopt;
    // Upper-cased because either source may supply the code, so callers compare one form.
    return upper(code);
}
