#pragma once
// How the face models read the cloud's loose JSON, as a JSON-to-model
// mapper would: a number given for a text becomes its decimal text, a
// numeric text given for a number becomes that number, and the picture key
// is read from the path "encryption.key".
//
// Thread-safety: pure functions.

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

namespace jvface {

std::string textOf(const Value& value);
std::int64_t numberOf(const Value& value);
std::string encryptionKeyOf(const Value& json);

} // namespace jvface
