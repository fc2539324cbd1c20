/*
 * Supplies countries from the cloud, with the last stored answer and then a bundled list for
 * callers that cannot wait. getCountryList stores the raw reply before parsing it; the static
 * lookups start at getDefaultPhoneCodeList, which makes no request. Both routes share cacheKey and
 * listFromJSON, so a language change moves reader and writer to another entry together.
 */
#include "uikit/country/JXCountryService.h"

#include <fstream>
#include <iterator>

#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVPinyin.h"
#include "platform/foundation/NSBundle.h"

JV_REGISTER_CLASS(JXCountryService);

JXCountryModel JXCountryModel::fromJSON(const Value& json)
{
    JXCountryModel model;
    model.countryCode = json["c"].stringValue();
    model.countryAbb = json["a"].stringValue();
    model.countryName = json["n"].stringValue();
    // A country without a name, or whose name yields no initials, keeps an empty firstLetter,
    // which the picker groups like any other letter.
    if (!model.countryName.empty()) {
        std::string letter = jv_initialsOfPinyin(model.countryName).value_or("");
        for (auto& ch : letter)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        model.firstLetter = letter;
    }
    return model;
}

std::vector<JXCountryModel> JXCountryModel::listFromJSON(const Value& array)
{
    std::vector<JXCountryModel> out;
    for (const auto& entry : array.arrayValue())
        if (entry.isDictionary())
            out.push_back(fromJSON(entry));
    return out;
}

std::string JXCountryService::cacheKey()
{
    // Language "en" gives "kJXJarvoCountryListKey/en"; an unknown language leaves nothing after
    // the slash.
    return std::string(kCacheKey) + "/" + JV_SystemLanguage().value_or("");
}

std::string JXCountryService::shippedListName(const std::string& language)
{
    // Matching by prefix lets a region suffix through: "zh-Hans-CN" picks the Simplified list,
    // while "fr" ends at English.
    if (language.starts_with("zh-Hans"))
        return "countryList.zh-Hans";
    if (language.starts_with("zh-Hant"))
        return "countryList.zh-Hant";
    return "countryList.en";
}

void JXCountryService::getCountryList(CountriesBlock success, Failure failure)
{
    requestWithApiName(kApiName, Value(), "3.0",
        [success = std::move(success)](const Value& result) {
            // Stored as the cloud sent it: the class operations read it back.
            JVSLKVOperator::setArrayValue(result, cacheKey());
            if (success)
                success(JXCountryModel::listFromJSON(result));
        },
        std::move(failure));
}

std::vector<JXCountryModel> JXCountryService::getDefaultPhoneCodeList()
{
    Value list = JVSLKVOperator::arrayValueForKey(cacheKey());
    // Only an array counts as a cached list; anything else leads to the bundle.
    if (!list.isArray()) {
        auto path = NSBundle::mainBundle()->pathForResource(shippedListName(JV_SystemLanguage().value_or("")), "json");
        if (!path)
            return {};
        std::ifstream in(*path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Text that does not parse becomes a default Value instead of an error.
        list = Value::fromJSON(text).value_or(Value());
    }
    return JXCountryModel::listFromJSON(list);
}

std::optional<JXCountryModel> JXCountryService::getCountryCodeModel(const std::vector<JXCountryModel>& list, const std::string& text)
{
    // Comparison is exact and the first match wins, so a calling code shared by several countries,
    // such as "1", returns the earliest in the list.
    for (const auto& model : list)
        if (model.countryAbb == text || model.countryCode == text)
            return model;
    return std::nullopt;
}

std::optional<JXCountryModel> JXCountryService::getCountryModel(const std::string& text)
{
    return getCountryCodeModel(getDefaultPhoneCodeList(), text);
}

std::optional<JXCountryModel> JXCountryService::getCurrentCountryModel()
{
    auto region = JV_ISOCountryCode();
    if (!region)
        return std::nullopt;
    return getCountryModel(*region);
}
