#pragma once
// The timer module's two category records, read from the cloud's JSON: a
// timer category of a target (JXTimerCategoryModel) and a timer group of a
// category (JXTimerCategoryGroupListModel) with its repeat text. Entries of
// another form than expected read as empty or zero, never as an error.
//
//   auto group = JXTimerCategoryGroupListModel::modelWithJSON(json);
//   label->setText(group.loopsString);   // "Mon,Fri", "Every day", "Once"
//
// Thread-safety: plain values.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct JXTimerCategoryModel {
    std::string category;
    std::int64_t status { 0 };
    std::string name;
    std::string icon;
    bool click { false };

    static JXTimerCategoryModel modelWithJSON(const Value& json);
    // Element by element; a non-dictionary element gives an empty model so
    // the positions stay those of the array.
    static std::vector<JXTimerCategoryModel> modelArrayWithJSON(const Value& array);
};

struct JXTimerCategoryGroupListModel {
    std::string groupId;
    std::string sTime;
    std::string eTime;
    bool status { false };
    // Seven "0"/"1", Sunday first.
    std::string loops;
    std::string loopsString;

    static JXTimerCategoryGroupListModel modelWithJSON(const Value& json);
    // The day names of the "1"s joined by ","; "Once" when every character
    // is "0" (an empty mask too), "Every day" when none is. Only the first
    // seven characters name days; characters other than "0"/"1" are skipped.
    static std::string getLoopsLocalizedString(const std::string& loops);
};
