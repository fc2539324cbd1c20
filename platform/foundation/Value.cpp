/*
 * Implements a tagged union for loose data: coercing reads, lookups that fall back to shared empty
 * values, in-place edits and equality. kind() is the variant's index, so the switches and std::get
 * calls hold only while the Kind enumerators and the variant's alternatives stay in the same
 * order. Numeric reads of texts go through the leading-number parsers, which ignore whatever
 * follows the number. Reads by reference point into the value or at a shared constant, so changing
 * the value can leave them dangling.
 */
#include "platform/foundation/Value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/foundation/NSObject.h"

namespace {

// Returned by reference when the kind does not match, so they have to outlive the call.
const Bytes kEmptyBytes;
const Value::Array kEmptyArray;
const Value::Dictionary kEmptyDictionary;

std::string_view skipLeadingSpace(std::string_view s)
{
    std::size_t i = 0;
    // The cast keeps bytes above 0x7F from reaching isspace as negative numbers, which is
    // undefined.
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

// The leading integer of a text, as the platform's text-to-number reads it:
// white space, an optional sign, digits; saturates instead of overflowing.
std::int64_t leadingInteger(std::string_view s)
{
    s = skipLeadingSpace(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    // The negative side reaches one further, to 2^63, because int64 holds -9223372036854775808 but
    // not its positive counterpart.
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        unsigned digit = unsigned(c - '0');
        // Tests whether magnitude * 10 + digit would pass the limit without computing it, since
        // the product could wrap. For "9223372036854775808" the last step compares
        // 922337203685477580 with (limit - 8) / 10 = 922337203685477579 and saturates.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    // A magnitude of 2^63 does not fit a positive int64, so the minimum is returned directly
    // instead of by negation.
    if (negative)
        return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(magnitude);
    return std::int64_t(magnitude);
}

// The leading decimal number of a text; 0 when there is none. Words such as
// "inf" and "nan" are not numbers here.
double leadingDouble(std::string_view s)
{
    s = skipLeadingSpace(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // from_chars would accept a second minus sign, so the first character left must be a digit or
    // a point: "-.5" gives -0.5, "--5" gives 0.
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.'))
        return 0;
    double d = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves `d` alone here; strtod saturates to infinity or
        // underflows to zero as the platform's reading does.
        d = std::strtod(std::string(s.data(), end).c_str(), nullptr);
    } else if (ec != std::errc()) {
        return 0;
    }
    return negative ? -d : d;
}

std::int64_t saturatingInt(double d)
{
    // Converting NaN or an out-of-range double to int64 is undefined, so those cases must leave
    // before the cast.
    if (std::isnan(d))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (d >= 9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::max();
    // -2^63 itself fits int64, hence the strict comparison.
    if (d < -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(d);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view s)
{
    s = skipLeadingSpace(s);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string formatDouble(double d)
{
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double:
    // 0.1 gives "0.1" and 3.0 gives "3".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc())
        return {};
    return std::string(buf, end);
}

// Integers and doubles are equal when they name the same number; the check
// avoids the rounding of a plain conversion above 2^53.
bool integerEqualsDouble(std::int64_t i, double d)
{
    // The negated form also rejects NaN, which fails both comparisons. The range has to be checked
    // before the cast below.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        return false;
    if (std::trunc(d) != d)
        return false;
    // Comparing as integers tells 9007199254740993 from 9007199254740992.0; converting the integer
    // to double would round it and call them equal.
    return std::int64_t(d) == i;
}

} // namespace

Value::Value(const char* s)
{
    if (s)
        m_v = std::string(s);
}

// JSON writing dereferences the object without a check, so an empty pointer must not be stored
// under Kind::Object.
Value::Value(std::shared_ptr<NSObject> o)
{
    if (o)
        m_v = std::move(o);
}

Value Value::dict(std::initializer_list<std::pair<std::string, Value>> pairs)
{
    Dictionary d;
    // A key given twice keeps its last value.
    for (const auto& [key, value] : pairs)
        d.insert_or_assign(key, value.isNil() ? null() : value);
    return Value(std::move(d));
}

bool Value::isEmpty() const
{
    switch (kind()) {
    case Kind::Nil:
    case Kind::Null:
        return true;
    case Kind::String:
        return std::get<std::string>(m_v).empty();
    case Kind::Data:
        return std::get<Bytes>(m_v).empty();
    case Kind::Array:
        return std::get<Array>(m_v).empty();
    case Kind::Dictionary:
        return std::get<Dictionary>(m_v).empty();
    // Numbers, booleans, dates and objects land here, so 0 and false do not count as empty.
    default:
        return false;
    }
}

bool Value::boolValue() const
{
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_v);
    case Kind::Integer:
        return std::get<std::int64_t>(m_v) != 0;
    case Kind::Double:
        return std::get<double>(m_v) != 0;
    case Kind::String: {
        std::string_view s = trimmed(std::get<std::string>(m_v));
        // The whole trimmed text must match the word. Other texts count by their leading number,
        // so "0.5" is true although intValue() reads it as 0.
        if (equalsIgnoringCase(s, "true") || equalsIgnoringCase(s, "yes"))
            return true;
        return leadingDouble(s) != 0;
    }
    default:
        return false;
    }
}

std::int64_t Value::intValue() const
{
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_v) ? 1 : 0;
    case Kind::Integer:
        return std::get<std::int64_t>(m_v);
    case Kind::Double:
        return saturatingInt(std::get<double>(m_v));
    case Kind::String:
        return leadingInteger(std::get<std::string>(m_v));
    default:
        return 0;
    }
}

double Value::doubleValue() const
{
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_v) ? 1 : 0;
    case Kind::Integer:
        return double(std::get<std::int64_t>(m_v));
    case Kind::Double:
        return std::get<double>(m_v);
    case Kind::String:
        return leadingDouble(std::get<std::string>(m_v));
    default:
        return 0;
    }
}

std::string Value::stringValue() const
{
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_v) ? "1" : "0";
    case Kind::Integer:
        return std::to_string(std::get<std::int64_t>(m_v));
    case Kind::Double:
        return formatDouble(std::get<double>(m_v));
    case Kind::String:
        return std::get<std::string>(m_v);
    default:
        return {};
    }
}

const Bytes& Value::dataValue() const
{
    if (auto* b = std::get_if<Bytes>(&m_v))
        return *b;
    return kEmptyBytes;
}

double Value::dateValue() const
{
    if (auto* d = std::get_if<DateTag>(&m_v))
        return d->secondsSince1970;
    return 0;
}

const Value::Array& Value::arrayValue() const
{
    if (auto* a = asArray())
        return *a;
    return kEmptyArray;
}

const Value::Dictionary& Value::dictionaryValue() const
{
    if (auto* d = asDictionary())
        return *d;
    return kEmptyDictionary;
}

std::shared_ptr<NSObject> Value::objectValue() const
{
    if (auto* o = std::get_if<std::shared_ptr<NSObject>>(&m_v))
        return *o;
    return nullptr;
}

const Value& Value::operator[](std::string_view key) const
{
    if (auto* d = asDictionary()) {
        // The dictionary's transparent comparator finds a string_view without building a
        // std::string.
        auto it = d->find(key);
        if (it != d->end())
            return it->second;
    }
    // Returning the shared nil keeps chained lookups going: in reply["a"]["b"] a missing "a" makes
    // the second lookup run on nil.
    return nil();
}

const Value& Value::operator[](std::size_t index) const
{
    if (auto* a = asArray(); a && index < a->size())
        return (*a)[index];
    return nil();
}

bool Value::contains(std::string_view key) const
{
    auto* d = asDictionary();
    return d && d->find(key) != d->end();
}

std::size_t Value::count() const
{
    if (auto* a = asArray())
        return a->size();
    if (auto* d = asDictionary())
        return d->size();
    return 0;
}

Value& Value::set(std::string key, Value v)
{
    if (isNil())
        m_v = Dictionary {};
    if (auto* d = asDictionary()) {
        // Only nil erases; the null marker is stored like other values.
        if (v.isNil()) {
            auto it = d->find(key);
            if (it != d->end())
                d->erase(it);
        } else {
            d->insert_or_assign(std::move(key), std::move(v));
        }
    }
    return *this;
}

Value& Value::remove(std::string_view key)
{
    // Unlike set(), this leaves a nil value nil instead of making it a dictionary.
    if (auto* d = asDictionary()) {
        auto it = d->find(key);
        if (it != d->end())
            d->erase(it);
    }
    return *this;
}

// Taking `v` by value makes it possible to append an array to itself, as the copy exists before
// the push.
Value& Value::append(Value v)
{
    if (isNil())
        m_v = Array {};
    if (auto* a = asArray())
        a->push_back(std::move(v));
    return *this;
}

// Walks down all keys but the last, then leaves the final step to set(), so a nil `v` erases the
// last key. On a nil value, the path {"a", "b"} with 1 makes this a dictionary, adds an empty one
// under "a" and sets "b" there, giving {"a":{"b":1}}.
Value& Value::setPath(std::initializer_list<std::string_view> path, Value v)
{
    if (path.size() == 0)
        return *this;
    Value* node = this;
    auto last = path.end() - 1;
    for (auto it = path.begin(); it != last; ++it) {
        if (node->isNil()) {
            // Removing through a path that does not exist changes nothing.
            if (v.isNil())
                return *this;
            node->m_v = Dictionary {};
        }
        auto* d = node->asDictionary();
        // The null marker stops the walk too; only nil or a missing key is turned into a
        // dictionary.
        if (!d)
            return *this;
        auto found = d->find(*it);
        if (found == d->end()) {
            if (v.isNil())
                return *this;
            found = d->emplace(std::string(*it), Value(Dictionary {})).first;
        }
        node = &found->second;
    }
    node->set(std::string(*last), std::move(v));
    return *this;
}

const Value& Value::nil()
{
    // A function-local static is built on first use, so lookups also work while other static
    // objects are being initialised.
    static const Value kNil;
    return kNil;
}

bool Value::operator==(const Value& other) const
{
    Kind a = kind();
    Kind b = other.kind();
    if (a == Kind::Integer && b == Kind::Double)
        return integerEqualsDouble(std::get<std::int64_t>(m_v), std::get<double>(other.m_v));
    if (a == Kind::Double && b == Kind::Integer)
        return integerEqualsDouble(std::get<std::int64_t>(other.m_v), std::get<double>(m_v));
    // Same kind: the variant compares members, shared_ptr by address.
    return m_v == other.m_v;
}
