/*
 * Reads loosely typed values as text, numbers, booleans or containers by switching on their kind.
 * jv_description is the base: the number and text reads fall back on it for kinds they do not
 * convert directly, so a change to its output also changes what those reads return. Containers are
 * described by describeInto, which calls itself for nested containers and returns to
 * jv_description for scalars. The results are computed from the argument alone, with no state kept
 * between calls.
 */
#include "foundation/helpers/NSObjectJVConvert.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/helpers/JVTextScan.h"
#include "platform/foundation/NSObject.h"

namespace {

// Without a format argument to_chars writes the shortest text that reads back as the same double,
// so 0.1 gives "0.1" and 3.0 gives "3" with no decimal point.
std::string describeDouble(double d)
{
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d < 0 ? "-inf" : "inf";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string describeDate(double secondsSince1970)
{
    using namespace std::chrono;
    // Rounding down rather than toward zero keeps times before 1970 in the right second: -0.5
    // becomes -1, which prints as 1969-12-31 23:59:59.
    auto whole = static_cast<std::int64_t>(std::floor(secondsSince1970));
    sys_seconds tp { seconds(whole) };
    auto day = floor<days>(tp);
    year_month_day ymd { day };
    hh_mm_ss hms { tp - day };
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d +0000", int(ymd.year()), unsigned(ymd.month()),
        unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count()));
    return buf;
}

std::string describeData(const Bytes& data)
{
    static const char* kHex = "0123456789abcdef";
    std::string out = "<";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            out.push_back(' ');
        out.push_back(kHex[data[i] >> 4]);
        out.push_back(kHex[data[i] & 0xF]);
    }
    out.push_back('>');
    return out;
}

// Decides whether a text can stand bare inside a described container. An empty text needs quotes
// or nothing would show in its place. Spaces, hyphens and the bytes of non-ASCII characters are
// not in the plain set, so "living-room" is quoted while "a/b:1" is not.
bool needsQuotes(const std::string& s)
{
    if (s.empty())
        return true;
    for (char c : s) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
            || c == '$' || c == '/' || c == ':';
        if (!plain)
            return true;
    }
    return false;
}

std::string quoted(const std::string& s)
{
    if (!needsQuotes(s))
        return s;
    std::string out = "\"";
    for (char c : s) {
        // Quotes and backslashes get a leading backslash so that the closing quote stays
        // unambiguous. A line feed is written as two characters, which keeps the entry on one
        // line.
        if (c == '"' || c == '\\')
            out.push_back('\\');
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Appends the description of v to out. The caller has already written the indentation for the
// first line, so only the following lines are padded here: items one level deeper than indent, the
// closing bracket at indent itself. An array of 1 and "a b" at indent 0 gives "(", then 1 and a
// comma four spaces in, then the quoted text four spaces in, then ")" at the margin. Array items
// are separated by commas, while dictionary entries each end in a semicolon.
void describeInto(std::string& out, const Value& v, int indent, bool nested)
{
    const std::string pad(std::size_t(indent) * 4, ' ');
    const std::string inner(std::size_t(indent + 1) * 4, ' ');
    switch (v.kind()) {
    case Value::Kind::Array: {
        const auto& items = v.arrayValue();
        out += "(";
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += "\n" + inner;
            describeInto(out, items[i], indent + 1, true);
            if (i + 1 < items.size())
                out += ",";
        }
        out += items.empty() ? ")" : "\n" + pad + ")";
        return;
    }
    case Value::Kind::Dictionary: {
        const auto& entries = v.dictionaryValue();
        out += "{";
        for (const auto& [key, item] : entries) {
            out += "\n" + inner + quoted(key) + " = ";
            describeInto(out, item, indent + 1, true);
            out += ";";
        }
        out += entries.empty() ? "}" : "\n" + pad + "}";
        return;
    }
    case Value::Kind::String:
        out += nested ? quoted(*v.asString()) : *v.asString();
        return;
    // This cannot loop: jv_description comes back here only for arrays and dictionaries, and both
    // are handled above.
    default:
        out += jv_description(v);
    }
}

} // namespace

std::string jv_description(const Value& object)
{
    switch (object.kind()) {
    case Value::Kind::Nil:
        return "(null)";
    case Value::Kind::Null:
        return "<null>";
    case Value::Kind::Bool:
        return object.boolValue() ? "1" : "0";
    case Value::Kind::Integer:
        return std::to_string(object.intValue());
    case Value::Kind::Double:
        return describeDouble(object.doubleValue());
    case Value::Kind::String:
        return *object.asString();
    case Value::Kind::Data:
        return describeData(object.dataValue());
    case Value::Kind::Date:
        return describeDate(object.dateValue());
    case Value::Kind::Array:
    case Value::Kind::Dictionary: {
        std::string out;
        describeInto(out, object, 0, false);
        return out;
    }
    case Value::Kind::Object: {
        auto obj = object.objectValue();
        return obj ? obj->description() : "(null)";
    }
    }
    return {};
}

// Reads a whole number without failing. Doubles lose their fraction toward zero, so -2.7 gives -2,
// and out-of-range ones stop at the nearest limit.
std::int64_t jv_int(const Value& object)
{
    switch (object.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null:
        // The null marker's description "<null>" has no digits either.
        return 0;
    case Value::Kind::Bool:
        return object.boolValue() ? 1 : 0;
    case Value::Kind::Integer:
        return object.intValue();
    case Value::Kind::Double: {
        double d = object.doubleValue();
        if (std::isnan(d))
            return 0;
        // The bound is 2^63, since the largest 64-bit integer itself has no exact double. Casting
        // a double at or above it is undefined, so the comparison has to come before the cast.
        if (d >= 9.2233720368547758e18)
            return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2233720368547758e18)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    case Value::Kind::String:
        return jvtext::leadingInt64(*object.asString());
    default:
        // Data, dates, containers and objects are read from their description. A date therefore
        // gives its year, 2023 for "2023-11-14 22:13:20 +0000", and an array gives 0 because its
        // text starts with a bracket.
        return jvtext::leadingInt64(jv_description(object));
    }
}

std::uint64_t jv_uInt(const Value& object)
{
    // Doubles are handled here first because jv_int would stop at 2^63 - 1: 1e19 has to come out
    // as 10000000000000000000. Negative doubles fall through to jv_int and wrap, so -1.5 becomes
    // -1 and then 18446744073709551615.
    if (object.kind() == Value::Kind::Double) {
        double d = object.doubleValue();
        if (std::isnan(d))
            return 0;
        if (d >= 1.8446744073709552e19)
            return std::numeric_limits<std::uint64_t>::max();
        if (d >= 0)
            return static_cast<std::uint64_t>(d);
    }
    return static_cast<std::uint64_t>(jv_int(object));
}

double jv_double(const Value& object)
{
    switch (object.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null:
        return 0;
    case Value::Kind::Bool:
        return object.boolValue() ? 1 : 0;
    case Value::Kind::Integer:
        return double(object.intValue());
    case Value::Kind::Double:
        return object.doubleValue();
    case Value::Kind::String:
        return jvtext::leadingDouble(*object.asString());
    default:
        return jvtext::leadingDouble(jv_description(object));
    }
}

double jv_float(const Value& object)
{
    return double(static_cast<float>(jv_double(object)));
}

bool jv_bool(const Value& object)
{
    switch (object.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null:
        return false;
    case Value::Kind::Bool:
        return object.boolValue();
    case Value::Kind::Integer:
        return object.intValue() != 0;
    case Value::Kind::Double:
        return object.doubleValue() != 0;
    case Value::Kind::String:
        return !jvtext::equalsIgnoringASCIICase(*object.asString(), "null");
    case Value::Kind::Object:
        return object.objectValue() != nullptr;
    // Data, dates and containers count as true even when empty, so use jv_isArrayAndNotEmpty or
    // jv_isDictionaryAndNotEmpty to test for content.
    default:
        return true;
    }
}

std::optional<std::string> jv_string(const Value& object)
{
    switch (object.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null:
        return std::nullopt;
    case Value::Kind::String:
        // Only the word itself counts as absent. An empty text is returned as a present, empty
        // string, so callers that need content must still check for it.
        if (jvtext::equalsIgnoringASCIICase(*object.asString(), "null"))
            return std::nullopt;
        return *object.asString();
    default:
        return jv_description(object);
    }
}

// Never converts: a value of another kind, a text holding JSON included, gives the nil value.
const Value& jv_array(const Value& object)
{
    return object.isArray() ? object : Value::nil();
}

const Value& jv_dictionary(const Value& object)
{
    return object.isDictionary() ? object : Value::nil();
}

bool jv_isArrayAndNotEmpty(const Value& object)
{
    return object.isArray() && object.count() > 0;
}

bool jv_isDictionaryAndNotEmpty(const Value& object)
{
    return object.isDictionary() && object.count() > 0;
}

// The text "null" passes this test, although jv_string gives nullopt for it.
bool jv_isStringAndNotEmpty(const Value& object)
{
    return object.isString() && !object.asString()->empty();
}
