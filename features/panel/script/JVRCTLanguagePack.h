#pragma once
// The language pack of a panel's product: the texts the panel store saved
// as "<Documents>/panel/<productId>_<i18nTime>.json" when it fetched the
// panel. The main module and the Public module both hand it to scripts.
//
// Thread rule: any thread (reads one file).
#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

// The decoded pack; the empty dictionary when i18nTime is 0 or less, the
// product id could leave the folder, or the file is missing, empty or not
// JSON.
Value JVRCTReadLanguagePack(const std::string& productId, std::int64_t i18nTime);
