#pragma once
// JVCoreHttpsSign: the request signature, the per-request data key and the
// log-data encryption of the cloud API (docs/protocols.md, sections 3.2 to
// 3.7). The request builder and the reply check use it; the local cloud
// checks the same bytes.
//
//   std::string key = JVCoreHttpsSign::dataKey(ecode, requestId);     // 16 characters
//   std::string sign = JVCoreHttpsSign::sign(appKey, secret, ecode, commonParams, postData);
//
// Thread-safety: stateless apart from the core's credentials; any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

class JVCoreHttpsSign {
public:
    // The text a parameter's value travels as: texts as they are ("null" in
    // any case reads as empty), integers in decimal, doubles in their
    // shortest round-trip form, booleans 1/0, nil and null empty; arrays
    // and dictionaries as their JSON text.
    static std::string textForm(const Value& value);
    // The payload's text: a text as it is, a non-empty dictionary or array
    // as its JSON, anything else empty.
    static std::string payloadText(const Value& payload);

    // `payload` is the business-parameter dictionary in plain mode, the
    // "postData" text in encrypted mode, or nil without parameters.
    static std::string sign(std::string_view appKey, std::string_view appSecret, std::string_view ecode,
        const Value& commonParams, const Value& payload);
    // The bytes the signature's HMAC covers (tests and the local cloud).
    static Bytes canonicalMessage(const Value& commonParams, std::string_view payloadText);

    static std::string dataKey(std::string_view ecode, std::string_view requestId);

    // Base64 of version byte 1 and the sealed JSON of the parameters.
    static std::string logDataEncrypt(const Value& params, std::string_view appSecret, std::string_view requestId);
    // The JSON text inside, or nullopt when it does not open.
    static std::optional<std::string> logDataDecrypt(std::string_view text, std::string_view appSecret,
        std::string_view requestId);
};
