/*
 * Parses and writes JSON under option bits, reporting failures as errors, with simpler forms that
 * reduce any error to nil or nullopt. Writing shares jv_isJSONWritable with the app kit, so both
 * kits refuse the same contents.
 */
#include "foundation/helpers/NSObjectJVSDKJSON.h"

#include "foundation/helpers/NSObjectJVJSON.h"

namespace {

constexpr const char* kCocoaErrorDomain = "NSCocoaErrorDomain";
constexpr long kReadCorruptError = 3840;
constexpr long kWriteInvalidError = 3852;

} // namespace

Value jvsdk_objectFromJSONString(std::string_view text)
{
    auto parsed = Value::fromJSON(text);
    return parsed ? std::move(*parsed) : Value();
}

Result<Value> jvsdk_objectFromJSONString_error(std::string_view text, unsigned long options)
{
    JV_TRY(Value parsed, Value::fromJSON(text));
    // The top-level test needs a parsed value, so malformed text has already left with the
    // parser's own error. With options 0 the text "123" parses and is then refused here.
    if (!(options & kJVJSONReadingFragmentsAllowed) && !parsed.isArray() && !parsed.isDictionary())
        return makeError(kCocoaErrorDomain, kReadCorruptError, "JSON text did not start with array or object");
    return parsed;
}

std::optional<std::string> jvsdk_JSONString(const Value& object)
{
    // Options 0 means compact output and no bare top-level value, so a lone 5 gives nullopt.
    auto text = jvsdk_JSONStringWithOptions(object, 0);
    if (!text)
        return std::nullopt;
    return std::move(*text);
}

Result<std::string> jvsdk_JSONStringWithOptions(const Value& object, unsigned long options)
{
    // This test comes first, so a bare date is reported as a wrong top-level type; the same date
    // inside an array gets the second message.
    if (!(options & kJVJSONWritingFragmentsAllowed) && !object.isArray() && !object.isDictionary())
        return makeError(kCocoaErrorDomain, kWriteInvalidError, "Invalid top-level type in JSON write");
    if (!jv_isJSONWritable(object))
        return makeError(kCocoaErrorDomain, kWriteInvalidError, "Invalid type in JSON write");
    // Keys always come out sorted, so the sorted-keys option needs nothing.
    return object.toJSON((options & kJVJSONWritingPrettyPrinted) != 0);
}
