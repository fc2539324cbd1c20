#pragma once
// CloudFormBody: reads the form-encoded parameter text of an API request
// ("a=jarvo.p.time.get&v=1.0&...&").
//
// Pairs are split at "&" and at the first "=", and "%XX" escapes are decoded
// to bytes. The app writes a space as %20 and "+" as %2B, so a bare "+" is
// kept as it is. Empty pairs (the trailing "&") are skipped. A key that
// appears twice, an empty key or a broken escape makes the whole text
// invalid, so no parameter can be smuggled past the signature by repeating it.
//
//   auto params = CloudFormBody::parse("a=x&lang=zh%20CN&");
//   (*params)["lang"].stringValue();   // "zh CN"

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class CloudFormBody {
public:
    // A dictionary of texts.
    static Result<Value> parse(std::string_view text);
    static std::optional<std::string> percentDecode(std::string_view text);
};
