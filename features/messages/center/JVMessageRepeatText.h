#pragma once
// The text of a week loop ("1000001": Sunday first, one character a day)
// as the message centre's do-not-disturb periods show it: every day,
// weekdays, weekends, else the chosen days' names joined by ", ".
//
//   message_getRepeatTipFromLoop("0100010");   // "Mon, Fri"
//
// Thread-safety: any thread once the texts are loaded.

#include <string>
#include <vector>

// The seven localised day names, Sunday first.
std::vector<std::string> message_weekArray();
std::string message_getRepeatTipFromLoop(const std::string& loop);
