#pragma once
// JXCountryModel: one country of the country list: calling code ("c"),
// ISO abbreviation ("a"), display name in the list's language ("n"), and
// the letter it is grouped under (pinyin initial of a Chinese name, else
// the first letter without diacritics, upper-cased).
//
//   auto countries = JXCountryModel::listFromJSON(reply);   // list order kept

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JXCountryModel {
    std::string countryCode;
    std::string countryAbb;
    std::string countryName;
    std::string firstLetter;

    static JXCountryModel fromJSON(const Value& json);
    // Non-dictionary entries are skipped.
    static std::vector<JXCountryModel> listFromJSON(const Value& array);
};
