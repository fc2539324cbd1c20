#pragma once
// JVSLKVOperator: the app's typed key-value store of small settings and
// caches, and the only way to reach it.
//
// Two key spaces live side by side:
//  - bare keys, for the text operations (setStringValue_forKey,
//    setNumberValue, stringValueForKey, boolValueForKey and kin), written
//    as text and decoded on read;
//  - suffixed keys (the caller's key + "__v2"), for the object operations
//    (setObjectValue, setArrayValue, objectValueForKey_objectClass,
//    arrayValueForKey), which keep texts, numbers (as text), bytes, dates
//    and JSON collections (as compact JSON).
// A value written in one space is not seen by reads of the other; only the
// removals act on both. A read that misses the store falls back to the
// standard user defaults, which the store never writes.
//
//   JVSLKVOperator::setNumberValue(Value(true), "pushOn");
//   bool on = JVSLKVOperator::boolValueForKey_defaultValue("pushOn", Value(false)).boolValue();
//   JVSLKVOperator::setObjectValue(Value::dict({{"id", 7}}), "lastHome");
//   Value home = JVSLKVOperator::objectValueForKey_objectClass("lastHome", "NSDictionary");
//
// Typed reads answer numbers as Values of their kind (bool, integer,
// double); a stored text that does not start with a number reads as 0, and
// the default is then not used. Nothing here raises or logs: writers answer
// false, readers the fallback or the default.
//
// Thread-safety: every operation may be called from any thread; each read,
// write or removal is one call into the store.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

class JVSLKVOperator {
public:
    // Turns a value into the text to store; nullopt refuses the write.
    using Encoder = std::function<std::optional<std::string>(const Value&)>;
    // Turns stored text into the value to answer; nil means "use the default".
    using Decoder = std::function<Value(const std::string&)>;

    static constexpr std::string_view kObjectKeySuffix = "__v2";

    static void createKVInstance();

    // A nil value answers true and leaves the earlier value in place.
    static bool setStringValue_forKey_withEncoder(const Value& value, std::string_view key, const Encoder& encoder);
    // Texts only; any other kind answers false.
    static bool setStringValue_forKey(const Value& value, std::string_view key);
    // Numbers and booleans, stored as their text ("1" for true, "3.5").
    static bool setNumberValue(const Value& value, std::string_view key);

    // Under key + "__v2": texts, numbers, bytes, dates or JSON collections.
    // Nil or any other value answers false and writes nothing.
    static bool setObjectValue(const Value& value, std::string_view key);
    static bool setArrayValue(const Value& value, std::string_view key);

    static Value objectStringValueForKey(std::string_view key, const Decoder& decoder, const Value& defaultValue);
    // The standard user defaults' object, as held there, else the default.
    static Value getValueForKeyFromUserDefault(std::string_view key, const Value& defaultValue);

    static Value stringValueForKey(std::string_view key);
    static Value stringValueForKey_defaultValue(std::string_view key, const Value& defaultValue);
    static Value boolValueForKey(std::string_view key);
    static Value boolValueForKey_defaultValue(std::string_view key, const Value& defaultValue);
    static Value intValueForKey(std::string_view key);
    static Value intValueForKey_defaultValue(std::string_view key, const Value& defaultValue);
    static Value integerValueForKey(std::string_view key);
    static Value integerValueForKey_defaultValue(std::string_view key, const Value& defaultValue);
    static Value longLongValueForKey(std::string_view key);
    static Value longLongValueForKey_defaultValue(std::string_view key, const Value& defaultValue);
    static Value floatValueForKey(std::string_view key);
    static Value floatValueForKey_defaultValue(std::string_view key, const Value& defaultValue);
    static Value doubleValueForKey(std::string_view key);
    static Value doubleValueForKey_defaultValue(std::string_view key, const Value& defaultValue);

    // Reads key + "__v2" as the class named: "NSString", "NSNumber",
    // "NSData", "NSDate", "NSDictionary", "NSMutableDictionary", "NSArray" or
    // "NSMutableArray" (exact names). Any other name reads only the user
    // defaults under the bare key.
    static Value objectDataValueForKey(std::string_view key, std::string_view objectClass, const Value& defaultValue);
    static Value objectValueForKey_objectClass_defaultValue(std::string_view key, std::string_view objectClass,
        const Value& defaultValue);
    static Value objectValueForKey_objectClass(std::string_view key, std::string_view objectClass);
    static Value arrayValueForKey(std::string_view key);
    static Value arrayValueForKey_defaultValue(std::string_view key, const Value& defaultValue);

    // Removes key + "__v2", then the bare key; the user defaults are untouched.
    static bool removeValueForKey(std::string_view key);
    // The suffixed keys in one store call, then the bare keys in a second.
    static bool removeValueForKeys(const std::vector<std::string>& keys);

    // The text decoders of the typed reads, for callers with their own
    // stored texts.
    static bool textBoolValue(std::string_view text);
    static std::int32_t textIntValue(std::string_view text);
    static std::int64_t textIntegerValue(std::string_view text);
    static float textFloatValue(std::string_view text);
    static double textDoubleValue(std::string_view text);
    // The whole text as a number in the current locale's notation
    // ("3.5", "-12"); nil when it is not one.
    static Value numberFromText(std::string_view text);
    // A dictionary or array holding only texts, numbers, booleans, nulls and
    // nested collections, with finite numbers.
    static bool isValidJSONObject(const Value& value);
};
