/*
 * Turns a string of day flags into one localised phrase: the flagged days' names are collected,
 * the three set patterns are tried on them, and only then are the names joined.
 */
#include "features/messages/center/JVMessageRepeatText.h"

#include <algorithm>

#include "foundation/localization/NSStringJVLocalized.h"

std::vector<std::string> message_weekArray()
{
    std::vector<std::string> names;
    for (const char* key : { "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday" })
        names.push_back(jv_localized(key));
    return names;
}

std::string message_getRepeatTipFromLoop(const std::string& loop)
{
    const auto week = message_weekArray();
    std::vector<std::string> chosen;
    // Characters past the seventh, or other than '1', are ignored: "0100010" picks indexes 1 and
    // 5, Monday and Friday, and an empty loop ends as empty text.
    for (std::size_t i = 0; i < loop.size() && i < week.size(); ++i)
        if (loop[i] == '1')
            chosen.push_back(week[i]);
    const std::string& sunday = week[0];
    const std::string& saturday = week[6];
    // Days are matched by localised name, so the names must differ.
    auto has = [&](const std::string& name) { return std::find(chosen.begin(), chosen.end(), name) != chosen.end(); };
    if (chosen.size() == 7)
        return jv_localized("clock_timer_everyday");
    if (chosen.size() == 2 && has(sunday) && has(saturday))
        return jv_localized("clock_timer_weekEND");
    if (chosen.size() == 5 && !has(sunday) && !has(saturday))
        return jv_localized("clock_timer_weekday");
    std::string text;
    for (const auto& name : chosen)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}
