/*
 * Turns typed values into stored text or bytes and back. Writers choose the form from the value's
 * own kind; readers of text go through objectStringValueForKey, differing only in the decoder they
 * pass, and that method turns to the user defaults when the store has no text. The object
 * operations append the suffix first and then reuse the same text writers and readers, except for
 * bytes and dates, which the store keeps as kinds of their own. No store state is held here: the
 * pointer is fetched again on each call and tested for null.
 */
#include "foundation/kv/JVSLKVOperator.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include "foundation/helpers/JVTextScan.h"
#include "foundation/kv/JVSLKVInstance.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

// The raw pointer outlives this call because the default instance owns the store and is never
// released.
JVSLKVStore* store()
{
    return JVSLKVInstance::defaultInstance()->kvInstance().get();
}

std::string suffixed(std::string_view key)
{
    return std::string(key) + std::string(JVSLKVOperator::kObjectKeySuffix);
}

Value userDefault(std::string_view key)
{
    return NSUserDefaults::standardUserDefaults()->objectForKey(key);
}

Value orDefault(Value value, const Value& defaultValue)
{
    return value.isNil() ? defaultValue : value;
}

std::optional<std::string> identityEncoder(const Value& value)
{
    if (auto* s = value.asString())
        return *s;
    return std::nullopt;
}

std::optional<std::string> numberEncoder(const Value& value)
{
    if (!value.isNumber())
        return std::nullopt;
    return value.stringValue();
}

// Text that does not parse becomes nil, which objectStringValueForKey turns into the caller's
// default.
Value jsonDecoder(const std::string& text)
{
    return Value::fromJSON(text).value_or(Value());
}

// Kept as a UTF-8 string, not a char, because a locale's separator may take more than one byte:
// the Arabic U+066B takes two.
std::string decimalSeparator()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icu::Locale::createCanonical(NSLocale::currentLocale().localeIdentifier().c_str()),
        status);
    if (U_FAILURE(status))
        return ".";
    std::string out;
    symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(out);
    return out.empty() ? "." : out;
}

// ASCII digits only, whatever the locale, so numberFromText refuses a text written in other
// digits.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Opens the store ahead of the first read or write, so the cost falls where the caller chooses;
// later calls find it already made.
void JVSLKVOperator::createKVInstance()
{
    JVSLKVInstance::defaultInstance();
}

// Nil is settled before the store is looked up, so it answers true even when no store could be
// opened. An empty encoder counts as a refusal.
bool JVSLKVOperator::setStringValue_forKey_withEncoder(const Value& value, std::string_view key, const Encoder& encoder)
{
    if (value.isNil())
        return true;
    auto text = encoder ? encoder(value) : std::nullopt;
    if (!text)
        return false;
    auto* kv = store();
    return kv && kv->setString(*text, key);
}

bool JVSLKVOperator::setStringValue_forKey(const Value& value, std::string_view key)
{
    return setStringValue_forKey_withEncoder(value, key, identityEncoder);
}

bool JVSLKVOperator::setNumberValue(const Value& value, std::string_view key)
{
    return setStringValue_forKey_withEncoder(value, key, numberEncoder);
}

// Bytes and dates become records of their own kind, while the other kinds are all stored as text;
// nothing in such a text says which it was, so the reader has to name the class. 3.5 under "w"
// becomes the text "3.5" under "w__v2". Collections come last, since testing them walks every
// item.
bool JVSLKVOperator::setObjectValue(const Value& value, std::string_view key)
{
    std::string k = suffixed(key);
    if (value.isString())
        return setStringValue_forKey(value, k);
    if (value.isNumber())
        return setNumberValue(value, k);
    auto* kv = store();
    if (value.isData())
        return kv && kv->setData(value.dataValue(), k);
    if (value.isDate())
        return kv && kv->setDate(value.dateValue(), k);
    if (isValidJSONObject(value))
        return setStringValue_forKey(Value(value.toJSON()), k);
    return false;
}

bool JVSLKVOperator::setArrayValue(const Value& value, std::string_view key)
{
    return setObjectValue(value, key);
}

// Stored text wins: if the decoder answers nil for it, the caller gets the default and the user
// defaults are not asked. Only when there is no text (no store, no entry, a record of another kind
// or one that fails to open) are they asked, and their object comes back undecoded, so its kind
// may differ from the one a typed reader normally answers.
Value JVSLKVOperator::objectStringValueForKey(std::string_view key, const Decoder& decoder, const Value& defaultValue)
{
    auto* kv = store();
    if (auto text = kv ? kv->getString(key) : std::nullopt)
        return orDefault(decoder ? decoder(*text) : Value(*text), defaultValue);
    return getValueForKeyFromUserDefault(key, defaultValue);
}

Value JVSLKVOperator::getValueForKeyFromUserDefault(std::string_view key, const Value& defaultValue)
{
    return orDefault(userDefault(key), defaultValue);
}

Value JVSLKVOperator::stringValueForKey(std::string_view key)
{
    return stringValueForKey_defaultValue(key, Value());
}

Value JVSLKVOperator::stringValueForKey_defaultValue(std::string_view key, const Value& defaultValue)
{
    return objectStringValueForKey(key, [](const std::string& text) { return Value(text); }, defaultValue);
}

Value JVSLKVOperator::boolValueForKey(std::string_view key)
{
    return boolValueForKey_defaultValue(key, Value());
}

Value JVSLKVOperator::boolValueForKey_defaultValue(std::string_view key, const Value& defaultValue)
{
    return objectStringValueForKey(key, [](const std::string& text) { return Value(textBoolValue(text)); },
        defaultValue);
}

Value JVSLKVOperator::intValueForKey(std::string_view key)
{
    return intValueForKey_defaultValue(key, Value());
}

Value JVSLKVOperator::intValueForKey_defaultValue(std::string_view key, const Value& defaultValue)
{
    return objectStringValueForKey(key, [](const std::string& text) { return Value(textIntValue(text)); },
        defaultValue);
}

Value JVSLKVOperator::integerValueForKey(std::string_view key)
{
    return integerValueForKey_defaultValue(key, Value());
}

Value JVSLKVOperator::integerValueForKey_defaultValue(std::string_view key, const Value& defaultValue)
{
    return objectStringValueForKey(key, [](const std::string& text) { return Value(textIntegerValue(text)); },
        defaultValue);
}

Value JVSLKVOperator::longLongValueForKey(std::string_view key)
{
    return longLongValueForKey_defaultValue(key, Value());
}

// The integer reader already decodes to 64 bits, so it serves here unchanged.
Value JVSLKVOperator::longLongValueForKey_defaultValue(std::string_view key, const Value& defaultValue)
{
    return integerValueForKey_defaultValue(key, defaultValue);
}

Value JVSLKVOperator::floatValueForKey(std::string_view key)
{
    return floatValueForKey_defaultValue(key, Value());
}

Value JVSLKVOperator::floatValueForKey_defaultValue(std::string_view key, const Value& defaultValue)
{
    return objectStringValueForKey(key, [](const std::string& text) { return Value(textFloatValue(text)); },
        defaultValue);
}

Value JVSLKVOperator::doubleValueForKey(std::string_view key)
{
    return doubleValueForKey_defaultValue(key, Value());
}

Value JVSLKVOperator::doubleValueForKey_defaultValue(std::string_view key, const Value& defaultValue)
{
    return objectStringValueForKey(key, [](const std::string& text) { return Value(textDoubleValue(text)); },
        defaultValue);
}

// Where a miss in the store leads depends on the class. Texts and numbers try the user defaults
// under the suffixed key, then under the bare key; bytes and dates try only the bare key;
// collections try only the suffixed key. The caller's default comes after these.
Value JVSLKVOperator::objectDataValueForKey(std::string_view key, std::string_view objectClass, const Value& defaultValue)
{
    std::string k = suffixed(key);
    auto bareOrDefault = [&] { return getValueForKeyFromUserDefault(key, defaultValue); };

    if (objectClass == "NSString") {
        Value text = stringValueForKey(k);
        return text.isNil() ? bareOrDefault() : text;
    }
    if (objectClass == "NSNumber") {
        Value found = stringValueForKey(k);
        if (found.isNil())
            return bareOrDefault();
        // Text that is not a number, such as "abc", gives the default at once; the bare key is not
        // tried, because an entry was found.
        if (auto* text = found.asString())
            return orDefault(numberFromText(*text), defaultValue);
        // Only a user-defaults entry under the suffixed key lands here.
        return found.isNumber() ? found : defaultValue;
    }
    // The store answers nothing for a record of another kind, so asking for NSData where a date
    // was stored counts as a miss and goes on to the bare key.
    if (objectClass == "NSData" || objectClass == "NSDate") {
        auto* kv = store();
        if (kv && objectClass == "NSData") {
            if (auto bytes = kv->getData(k))
                return Value(std::move(*bytes));
        }
        if (kv && objectClass == "NSDate") {
            if (auto date = kv->getDate(k))
                return Value::date(*date);
        }
        return bareOrDefault();
    }
    // The mutable names read exactly like the plain ones. The decoder takes whatever the JSON
    // holds, so the kind of the answer follows the stored text, not the name asked for.
    if (objectClass == "NSDictionary" || objectClass == "NSMutableDictionary" || objectClass == "NSArray"
        || objectClass == "NSMutableArray")
        return objectStringValueForKey(k, jsonDecoder, defaultValue);
    return bareOrDefault();
}

Value JVSLKVOperator::objectValueForKey_objectClass_defaultValue(std::string_view key, std::string_view objectClass,
    const Value& defaultValue)
{
    return objectDataValueForKey(key, objectClass, defaultValue);
}

Value JVSLKVOperator::objectValueForKey_objectClass(std::string_view key, std::string_view objectClass)
{
    return objectDataValueForKey(key, objectClass, Value());
}

Value JVSLKVOperator::arrayValueForKey(std::string_view key)
{
    return objectDataValueForKey(key, "NSArray", Value());
}

Value JVSLKVOperator::arrayValueForKey_defaultValue(std::string_view key, const Value& defaultValue)
{
    return objectDataValueForKey(key, "NSArray", defaultValue);
}

bool JVSLKVOperator::removeValueForKey(std::string_view key)
{
    auto* kv = store();
    if (!kv)
        return false;
    // Two named results rather than one && expression, so the bare key is removed even when the
    // first removal fails. A key missing from either space still counts as removed, as the store
    // takes "not found" for success.
    bool removedObject = kv->removeValueForKey(suffixed(key));
    bool removedText = kv->removeValueForKey(key);
    return removedObject && removedText;
}

bool JVSLKVOperator::removeValueForKeys(const std::vector<std::string>& keys)
{
    auto* kv = store();
    if (!kv)
        return false;
    // Two transactions in all, however many keys there are. Each batch is removed whole or not at
    // all, but the two are independent: if the second fails, the suffixed entries are already gone
    // and the answer is false.
    std::vector<std::string> objectKeys;
    objectKeys.reserve(keys.size());
    for (const auto& key : keys)
        objectKeys.push_back(suffixed(key));
    bool removedObjects = kv->removeValuesForKeys(objectKeys);
    bool removedTexts = kv->removeValuesForKeys(keys);
    return removedObjects && removedTexts;
}

// Skips blanks, then zeros, and judges by the first character left: " 01" stops at '1' and is
// true, "yes" is true, "000" runs out and is false, "no" is false.
bool JVSLKVOperator::textBoolValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i == text.size())
        return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// Clamps instead of wrapping: "3000000000" gives 2147483647, where a plain cast would give a
// negative number.
std::int32_t JVSLKVOperator::textIntValue(std::string_view text)
{
    std::int64_t v = jvtext::leadingInt64(text);
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(v);
}

std::int64_t JVSLKVOperator::textIntegerValue(std::string_view text)
{
    return jvtext::leadingInt64(text);
}

// Parsed as a double, then narrowed, so "0.1" becomes the nearest float, about 0.100000001.
float JVSLKVOperator::textFloatValue(std::string_view text)
{
    return float(jvtext::leadingDouble(text));
}

double JVSLKVOperator::textDoubleValue(std::string_view text)
{
    return jvtext::leadingDouble(text);
}

// Checks the shape first (sign, digits, separator, digits, nothing after) and only then converts,
// so blanks, exponents and grouping marks give nil. With a comma as separator, "-12,5" has two
// whole digits and one fraction digit, is rebuilt as "-12.5" and becomes a double. One side of the
// separator may lack digits, but not both.
Value JVSLKVOperator::numberFromText(std::string_view text)
{
    static const std::string separator = decimalSeparator();
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t intStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    std::size_t intDigits = i - intStart;
    std::size_t fracDigits = 0;
    bool hasFraction = text.substr(i).starts_with(separator);
    if (hasFraction) {
        i += separator.size();
        std::size_t fracStart = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        fracDigits = i - fracStart;
    }
    if (i != text.size() || intDigits + fracDigits == 0)
        return Value();
    std::string plain(text.substr(0, intStart + intDigits));
    // Whole numbers stay exact as 64-bit integers. One outside that range, such as
    // 9223372036854775808, makes from_chars report an error and is then read as a double below.
    if (fracDigits == 0) {
        std::int64_t v = 0;
        // from_chars takes a leading minus but not a plus, so the plus is stepped over.
        const char* first = plain.data() + (plain.starts_with('+') ? 1 : 0);
        auto [end, ec] = std::from_chars(first, plain.data() + plain.size(), v);
        if (ec == std::errc() && end == plain.data() + plain.size())
            return Value(v);
    }
    // The fraction digits are the last ones of the text, as the check above left nothing after
    // them; joining them with "." frees the parser from the locale.
    if (fracDigits)
        plain += "." + std::string(text.substr(text.size() - fracDigits));
    return Value(jvtext::leadingDouble(plain));
}

// A single bytes or date item at any depth lands in the default case and refuses the whole
// collection, so setObjectValue writes nothing rather than a part.
bool JVSLKVOperator::isValidJSONObject(const Value& value)
{
    // The lambda is handed itself so that it can recurse. Depth counts the collections around a
    // value; beyond 512 the answer is false, which bounds the stack used on deep nesting.
    auto leafOrCollection = [](auto& self, const Value& v, int depth) -> bool {
        if (depth > 512)
            return false;
        switch (v.kind()) {
        case Value::Kind::Null:
        case Value::Kind::Bool:
        case Value::Kind::Integer:
        case Value::Kind::String:
            return true;
        case Value::Kind::Double:
            // JSON has no notation for infinity or NaN.
            return std::isfinite(v.doubleValue());
        case Value::Kind::Array:
            for (const auto& item : v.arrayValue())
                if (!self(self, item, depth + 1))
                    return false;
            return true;
        case Value::Kind::Dictionary:
            for (const auto& [k, item] : v.dictionaryValue())
                if (!self(self, item, depth + 1))
                    return false;
            return true;
        default:
            return false;
        }
    };
    return (value.isArray() || value.isDictionary()) && leafOrCollection(leafOrCollection, value, 0);
}
