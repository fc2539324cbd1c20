#pragma once
// CloudTexts: the local cloud's own texts a screen shows (failure messages,
// weather conditions, city names) in the language of the call.
//
// A call's common parameter "lang" chooses: simplified Chinese (as the
// country list reads it: "zh", "zh-Hans…", "zh_CN", "zh-CN") gets the
// Chinese text of the table, anything else, or an id the table lacks, the
// English text the handler gave. Names people typed are data and never
// pass through here.
//
//   reply = CloudTexts::localized(std::move(reply), call.common["lang"].stringValue());
//   std::string shown = CloudTexts::text("weather_sunny", "Sunny", lang);
//
// Thread-safety: any thread (the table is constant).

#include <string>
#include <string_view>

#include "tools/cloud/CloudApi.h"

namespace CloudTexts {

// True when `lang` asks for simplified Chinese.
bool isChinese(std::string_view lang);
// The text for `id` in `lang`: the table's Chinese one, else `english`.
std::string text(std::string_view id, std::string_view english, std::string_view lang);
// A failure with its message in `lang`, by its error code; a success as it is.
CloudReply localized(CloudReply reply, std::string_view lang);

} // namespace CloudTexts
