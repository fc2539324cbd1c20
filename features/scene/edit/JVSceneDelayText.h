#pragma once
// JVSceneDelayText: a delay as the user reads it, "1h30min", "45s"
// ("1时30分", "45秒"): each number against its unit, parts of zero left
// out, nothing for no time. The editor's delay row and the run card's
// delayed actions share it.
//
//   JVSceneDelayText::ofProperty(action.executorProperty); // {"minutes": "90", "seconds": "0"}
//   JVSceneDelayText::ofSeconds(5400);                     // "1h30min"
//
// Main thread (the units are localised).

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace JVSceneDelayText {

// A delay action's "minutes" (hours folded in as 60 minutes each) and
// "seconds", numbers or texts.
std::string ofProperty(const Value& executorProperty);
std::string ofSeconds(std::int64_t seconds);

} // namespace JVSceneDelayText
