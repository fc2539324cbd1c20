#pragma once
// JVLogRedaction: what of a cloud or device value may reach a log line.
// A value is hidden for its name (passwords, tokens, session ids, local and
// mesh keys) and for its shape, because keys also travel under plain names:
// a SIG mesh's network key is its "name", a device record may carry a key
// under a field no list foresaw. Shapes that count as key material:
//   - hex text of 16 characters or more, anywhere but under an id's name;
//   - inside a device or mesh record (a dictionary with "devId", "meshId"
//     or "gwId", and everything below it), any token of 16 characters or
//     more without spaces that mixes letters and digits with high entropy.
// Texts that hold JSON are redacted inside and written back as JSON.
//
//   JV_BASE_LOG_INFO("reply " + JVLogRedaction::redacted(reply).toJSON());
//
// Thread-safety: pure functions.

#include <string_view>

#include "platform/foundation/Value.h"

class JVLogRedaction {
public:
    static constexpr const char* kRedacted = "<redacted>";

    static Value redacted(const Value& value);
    // A field name that always holds a secret.
    static bool isSecretName(std::string_view name);
    // Hex of 16 characters or more.
    static bool isHexKey(std::string_view text);
    // A key-shaped token as device and mesh records carry them.
    static bool isKeyToken(std::string_view text);
};
