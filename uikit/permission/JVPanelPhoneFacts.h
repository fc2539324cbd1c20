#pragma once
// The phone facts a device panel may read (its "mobile info"), shared by
// the web and the script panels so both answer alike. The position reaches
// downloaded panel code only with the user's location permission; the
// battery is the machine's, "-100" when it has none.
//
//   Value facts = JVPanelPhoneFacts::mobileInfo();   // {"os": "iOS", "lat": "", ...}
//
// Thread-safety: main thread, like the panels that ask.

#include <string>

#include "platform/foundation/Value.h"

namespace JVPanelPhoneFacts {

bool locationAllowed();
// The battery level in per cent as text: "83", or "-100" without a battery.
std::string batteryPercentText();
// os, appVersion, osSystem, lat, lon, lang, ele, platform, ttid, service,
// countryCode and phoneCode.
Value mobileInfo();

} // namespace JVPanelPhoneFacts
