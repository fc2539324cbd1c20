#pragma once
// The device SDK's lenient reads of loose values, separate from the app
// kit's jv_ twins (NSObjectJVConvert.h) and kept to the SDK's own rules:
// jvsdk_toString of the text "null" or of the null marker is "", not nil.
//
//   std::int64_t homeId = jvsdk_toInt(reply["homeId"]);
//   bool online = jvsdk_toBool(reply["isOnline"]);
//   jvsdk_safeSetObject(params, devId, "devId");   // skipped when devId is nil
//
// Thread-safety: pure functions.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

std::int64_t jvsdk_toInt(const Value& object);
std::uint64_t jvsdk_toUInt(const Value& object);
float jvsdk_toFloat(const Value& object);
double jvsdk_toDouble(const Value& object);
// Nil gives nullopt; the null marker and the text "null" (any case) give "".
std::optional<std::string> jvsdk_toString(const Value& object);
bool jvsdk_toBool(const Value& object);

// Sets `object` under `key` only when both are present (neither nil nor the
// null marker for the key). Keys that are not texts are used by their
// description. A nil `dictionary` becomes a dictionary first.
void jvsdk_safeSetObject(Value& dictionary, const Value& object, const Value& key);
