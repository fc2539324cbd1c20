/*
 * Turns cloud JSON into category and timer group records and derives the repeat text of a group
 * from its day mask. Each reader starts from a default record and returns it unchanged when the
 * input is not a dictionary, so callers get a usable value in either case.
 */
#include "features/timer/category/JXTimerCategoryModels.h"

#include <array>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"

namespace {

// A value of another type, such as the number 5, reads as an empty string and is not converted.
std::string textOf(const Value& json, const char* key)
{
    return json[key].isString() ? json[key].stringValue() : std::string();
}

} // namespace

JXTimerCategoryModel JXTimerCategoryModel::modelWithJSON(const Value& json)
{
    JXTimerCategoryModel model;
    if (!json.isDictionary())
        return model;
    model.category = textOf(json, "category");
    model.status = jvsdk_toInt(json["status"]);
    model.name = textOf(json, "name");
    model.icon = textOf(json, "icon");
    model.click = json["click"].boolValue();
    return model;
}

std::vector<JXTimerCategoryModel> JXTimerCategoryModel::modelArrayWithJSON(const Value& array)
{
    std::vector<JXTimerCategoryModel> models;
    if (!array.isArray())
        return models;
    for (const Value& entry : array.arrayValue())
        models.push_back(modelWithJSON(entry));
    return models;
}

JXTimerCategoryGroupListModel JXTimerCategoryGroupListModel::modelWithJSON(const Value& json)
{
    JXTimerCategoryGroupListModel model;
    if (!json.isDictionary())
        return model;
    model.groupId = textOf(json, "groupId");
    model.sTime = textOf(json, "sTime");
    model.eTime = textOf(json, "eTime");
    // Only 1 means on; a missing key or another number such as 2 reads as off.
    model.status = json.contains("status") && jvsdk_toInt(json["status"]) == 1;
    // Without the key both texts stay empty. With the key present but not a string, the mask is
    // empty and the text becomes the "once" one.
    if (json.contains("loops")) {
        model.loops = textOf(json, "loops");
        model.loopsString = getLoopsLocalizedString(model.loops);
    }
    return model;
}

std::string JXTimerCategoryGroupListModel::getLoopsLocalizedString(const std::string& loops)
{
    static constexpr std::array<const char*, 7> kDayKeys = { "single_week_seven", "single_week_one",
        "single_week_two", "single_week_three", "single_week_four", "single_week_five", "single_week_six" };
    std::size_t zeros = 0;
    std::string joined;
    // For "0100010" the ones at 1 and 5 add the Monday and Friday names, giving "Mon,Fri,", and
    // zeros ends at 5.
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (loops[i] == '0') {
            ++zeros;
        } else if (loops[i] == '1') {
            // A mask longer than a week names no day past the seventh.
            if (i < kDayKeys.size())
                joined += jv_localized(kDayKeys[i]) + ",";
        }
    }
    if (!joined.empty())
        joined.pop_back();
    // Tested before the zero count below because an empty mask has zeros == 0 == size and must
    // read as "once".
    if (zeros == loops.size())
        return jv_localized("clock_timer_once");
    if (zeros == 0)
        return jv_localized("clock_timer_everyday");
    return joined;
}
