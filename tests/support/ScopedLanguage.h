#pragma once
// The language the app shows, for as long as the object lives: the user's
// preferred languages become the one given ("zh-Hans-CN", "en-US"), then
// the environment's again. Header-only.
//
//   testsupport::ScopedLanguage chinese("zh-Hans-CN");
//   EXPECT_EQ(jv_localized("cancel"), "取消");   // with the app's tables loaded

#include <string>
#include <vector>

#include "platform/foundation/NSLocale.h"

namespace testsupport {

class ScopedLanguage {
public:
    explicit ScopedLanguage(const std::string& language)
    {
        NSLocale::setPreferredLanguages(std::vector<std::string> { language });
    }
    ~ScopedLanguage() { NSLocale::setPreferredLanguages(std::nullopt); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};

} // namespace testsupport
