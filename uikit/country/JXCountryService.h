#pragma once
// JXCountryService: the country list with calling codes. The picker asks
// the cloud ("jarvo.m.country.list" 3.0); every good answer is cached per
// app language in the key-value store ("kJXJarvoCountryListKey/<lang>").
// The class operations read that cache, else the list shipped in the
// bundle for the language (countryList.zh-Hans / .zh-Hant / .en).
//
//   auto service = std::make_shared<JXCountryService>();
//   service->getCountryList([](const auto& countries) { ... }, [](const NSError& e) { ... });
//   auto mine = JXCountryService::getCurrentCountryModel();   // by the device's region
//
// Thread-safety: requests start on the main thread and answer there; the
// class operations are safe from any thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "uikit/country/JXCountryModel.h"

class JXCountryService : public JarvoSmartRequest {
    JV_CLASS(JXCountryService, JarvoSmartRequest)
public:
    static constexpr const char* kApiName = "jarvo.m.country.list";
    static constexpr const char* kCacheKey = "kJXJarvoCountryListKey";

    using CountriesBlock = std::function<void(const std::vector<JXCountryModel>&)>;
    void getCountryList(CountriesBlock success, Failure failure);

    static std::vector<JXCountryModel> getDefaultPhoneCodeList();
    static std::optional<JXCountryModel> getCurrentCountryModel();
    static std::optional<JXCountryModel> getCountryModel(const std::string& text);
    static std::optional<JXCountryModel> getCountryCodeModel(const std::vector<JXCountryModel>& list, const std::string& text);
    // The bundle file for a language: "countryList.zh-Hans" for "zh-Hans...",
    // "countryList.zh-Hant" for "zh-Hant...", else "countryList.en".
    static std::string shippedListName(const std::string& language);
    static std::string cacheKey();
};
