// JSON reading and writing for Value. Reading runs nlohmann's parser in SAX
// mode so the tree is built directly as Values and nesting can be bounded;
// writing is done here to get sorted keys, the non-JSON kinds as strings and
// no exceptions.

#include "platform/foundation/Value.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/foundation/Base64.h"
#include "platform/foundation/NSObject.h"

namespace {

constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
constexpr long kReadCorruptError = 3840;
// Deep enough for any real reply, shallow enough that recursive walks of the
// result (copies, writing, destruction) stay far from the stack limit.
constexpr std::size_t kMaxNesting = 512;

NSError parseError(std::string_view text, std::size_t offset, std::string_view reason)
{
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    std::string message = "JSON text is malformed";
    if (offset >= text.size())
        message += " at the end of the text";
    message += " around line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1)
        + " (byte " + std::to_string(offset) + "): ";
    message += reason;
    return NSError(kErrorDomain, kReadCorruptError, std::move(message));
}

// nlohmann's messages read "[json.exception.parse_error.101] parse error at
// line 1, column 2: syntax error ...; last read: '<text>'; expected ...". The
// position is reported our way, and the echoed input stays out of messages
// that end up in logs.
std::string reasonOf(const std::exception& ex)
{
    std::string what = ex.what();
    if (what.starts_with("[json.exception.")) {
        if (auto end = what.find("] "); end != std::string::npos)
            what.erase(0, end + 2);
    }
    if (what.starts_with("parse error at line ")) {
        auto colon = what.find(": ", what.find("column "));
        if (colon != std::string::npos)
            what.erase(0, colon + 2);
    }
    auto echo = what.find("; last read: '");
    if (echo != std::string::npos) {
        auto expected = what.rfind("'; expected ");
        if (expected != std::string::npos && expected > echo)
            what.erase(echo, expected + 1 - echo);
        else
            what.erase(echo);
    }
    return what;
}

// Byte offset of the bracket that first goes deeper than `limit`, which SAX
// events do not carry. Only structure outside strings counts.
std::size_t offsetOfNestingOverflow(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

class ValueBuilder {
public:
    using json = nlohmann::json;

    bool null() { return add(Value::null()); }
    bool boolean(bool b) { return add(Value(b)); }
    bool number_integer(json::number_integer_t i) { return add(Value(std::int64_t(i))); }
    // Beyond int64 there is no integer kind to hold it.
    bool number_unsigned(json::number_unsigned_t u)
    {
        if (u <= json::number_unsigned_t(std::numeric_limits<std::int64_t>::max()))
            return add(Value(std::int64_t(u)));
        return add(Value(double(u)));
    }
    // nlohmann reports numbers beyond a double as errors itself.
    bool number_float(json::number_float_t d, const json::string_t&) { return add(Value(d)); }
    bool string(json::string_t& s) { return add(Value(std::move(s))); }
    bool binary(json::binary_t& b) { return add(Value(Bytes(b.begin(), b.end()))); }

    bool start_object(std::size_t) { return open(Value(Value::Dictionary {})); }
    bool key(json::string_t& k)
    {
        m_stack.back().key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Value(Value::Array {})); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex)
    {
        m_errorPosition = position;
        m_errorReason = reasonOf(ex);
        return false;
    }

    bool nestingExceeded() const { return m_nestingExceeded; }
    std::size_t errorPosition() const { return m_errorPosition; }
    const std::string& errorReason() const { return m_errorReason; }
    Value takeResult() { return std::move(m_root); }

private:
    struct Frame {
        Value container;
        std::string key;
    };

    bool open(Value container)
    {
        if (m_stack.size() >= kMaxNesting) {
            m_nestingExceeded = true;
            return false;
        }
        m_stack.push_back(Frame { std::move(container), {} });
        return true;
    }

    bool close()
    {
        Value done = std::move(m_stack.back().container);
        m_stack.pop_back();
        return add(std::move(done));
    }

    // By reference: a value is moved once, into its container.
    bool add(Value&& v)
    {
        if (m_stack.empty()) {
            m_root = std::move(v);
            return true;
        }
        Frame& top = m_stack.back();
        if (auto* a = top.container.asArray()) {
            a->push_back(std::move(v));
        } else {
            // Keys mostly come sorted, so the end is the usual place.
            auto* d = top.container.asDictionary();
            d->insert_or_assign(d->end(), std::move(top.key), std::move(v));
        }
        return true;
    }

    std::vector<Frame> m_stack;
    Value m_root;
    bool m_nestingExceeded { false };
    std::size_t m_errorPosition { 0 };
    std::string m_errorReason;
};

// Writes `s` as a JSON string. Bytes that are not UTF-8 become U+FFFD so the
// output is always valid JSON.
void writeString(std::string& out, std::string_view s)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xf];
                } else {
                    out += char(c);
                }
            }
            ++i;
            continue;
        }
        std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 0;
        bool valid = length != 0 && c <= 0xf4 && i + length <= s.size();
        std::uint32_t cp = 0;
        if (valid) {
            cp = c & (0x7f >> length);
            for (std::size_t k = 1; k < length; ++k) {
                auto cc = static_cast<unsigned char>(s[i + k]);
                if ((cc & 0xc0) != 0x80) {
                    valid = false;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3f);
            }
        }
        static constexpr std::uint32_t kMinForLength[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (valid && (cp < kMinForLength[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)))
            valid = false;
        if (valid) {
            out.append(s.substr(i, length));
            i += length;
        } else {
            out += "\xef\xbf\xbd";
            ++i;
        }
    }
    out += '"';
}

void writeDouble(std::string& out, double d)
{
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    std::string_view text(buf, ec == std::errc() ? std::size_t(end - buf) : 0);
    out += text;
    // Keep the kind across a round trip: 3.0 reads back as a double.
    if (text.find_first_of(".eE") == std::string_view::npos)
        out += ".0";
}

// ISO-8601 in UTC, with milliseconds when the date has a fraction.
std::string iso8601(double secondsSince1970)
{
    using namespace std::chrono;
    if (!std::isfinite(secondsSince1970) || std::fabs(secondsSince1970) > 1e14)
        return {};
    auto ms = milliseconds(std::llround(secondsSince1970 * 1000));
    auto day = floor<days>(ms);
    year_month_day ymd { sys_days(day) };
    hh_mm_ss hms { ms - day };
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", int(ymd.year()), unsigned(ymd.month()),
        unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count()));
    std::string s(buf, std::size_t(n));
    if (auto fraction = hms.subseconds().count()) {
        std::snprintf(buf, sizeof buf, ".%03d", int(fraction));
        s += buf;
    }
    return s + "Z";
}

void newline(std::string& out, int indent)
{
    out += '\n';
    out.append(std::size_t(indent) * 2, ' ');
}

void writeValue(std::string& out, const Value& v, bool pretty, int indent)
{
    switch (v.kind()) {
    case Value::Kind::Nil:
    case Value::Kind::Null:
        out += "null";
        return;
    case Value::Kind::Bool:
        out += v.boolValue() ? "true" : "false";
        return;
    case Value::Kind::Integer: {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.intValue());
        out.append(buf, ec == std::errc() ? std::size_t(end - buf) : 0);
        return;
    }
    case Value::Kind::Double:
        writeDouble(out, v.doubleValue());
        return;
    case Value::Kind::String:
        writeString(out, *v.asString());
        return;
    case Value::Kind::Data:
        writeString(out, base64Encode(v.dataValue()));
        return;
    case Value::Kind::Date:
        writeString(out, iso8601(v.dateValue()));
        return;
    case Value::Kind::Object:
        writeString(out, v.objectValue()->className());
        return;
    case Value::Kind::Array: {
        const auto& items = *v.asArray();
        out += '[';
        bool first = true;
        for (const Value& item : items) {
            if (!first)
                out += ',';
            first = false;
            if (pretty)
                newline(out, indent + 1);
            writeValue(out, item, pretty, indent + 1);
        }
        if (pretty && !items.empty())
            newline(out, indent);
        out += ']';
        return;
    }
    case Value::Kind::Dictionary: {
        const auto& entries = *v.asDictionary();
        out += '{';
        bool first = true;
        for (const auto& [key, item] : entries) {
            if (!first)
                out += ',';
            first = false;
            if (pretty)
                newline(out, indent + 1);
            writeString(out, key);
            out += pretty ? ": " : ":";
            writeValue(out, item, pretty, indent + 1);
        }
        if (pretty && !entries.empty())
            newline(out, indent);
        out += '}';
        return;
    }
    }
}

} // namespace

Result<Value> Value::fromJSON(std::string_view text)
{
    // nlohmann stops at a zero byte as at the end of a C string, which would
    // let anything after it through. A raw zero byte is never valid JSON.
    if (auto zero = text.find('\0'); zero != std::string_view::npos)
        return std::unexpected(parseError(text, zero, "unexpected zero byte"));

    ValueBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
    } catch (const nlohmann::json::exception& ex) {
        return std::unexpected(parseError(text, text.size(), reasonOf(ex)));
    }
    if (ok)
        return builder.takeResult();
    if (builder.nestingExceeded()) {
        return std::unexpected(parseError(text, offsetOfNestingOverflow(text, kMaxNesting),
            "arrays and objects nest deeper than " + std::to_string(kMaxNesting) + " levels"));
    }
    // The parser counts the offending byte itself; report its offset.
    std::size_t position = builder.errorPosition();
    return std::unexpected(parseError(text, position > 0 ? position - 1 : 0, builder.errorReason()));
}

std::string Value::toJSON(bool pretty) const
{
    std::string out;
    writeValue(out, *this, pretty, 0);
    return out;
}
