/*
 * Reads a path's JSON text into points, each with its place and style key value. parse first tries
 * RegularReader, a single pass that builds no general JSON tree for the whole list; when that
 * returns nullopt, the text goes through the general parser and fromList. Giving up therefore
 * costs only time, while a wrongly accepted text would change the result, so the reader has to
 * refuse whatever it might read differently. Both routes take the style key from the first point
 * alone.
 */
#include "features/sweeper/laser/JVRCTPathPoints.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"

namespace {

// The result views a string literal, so it stays valid after the parsed text is gone. "type" wins
// when both keys are present.
std::string_view styleKeyOf(const Value& first)
{
    if (first.contains("type"))
        return "type";
    if (first.contains("skip"))
        return "skip";
    return {};
}

// A reader of `[{"k":number,...},...]` that gives up, rather than guess,
// on anything else: strings, escapes, nesting, literals, bad syntax.
class RegularReader {
public:
    // The reader keeps views into the text and copies nothing, so the text has to outlive it.
    explicit RegularReader(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()), m_text(text) {}

    std::optional<JVRCTPathPoints> read()
    {
        JVRCTPathPoints out;
        out.isList = true;
        space();
        if (!take('['))
            return std::nullopt;
        space();
        // An empty list is still a list: isList is true, there are no points, and first and last
        // stay nil.
        if (take(']'))
            return finish(std::move(out));
        // Offsets of the first and last records, which are kept as sent.
        std::size_t firstStart = 0, firstEnd = 0, lastStart = 0, lastEnd = 0;
        for (bool first = true;; first = false) {
            space();
            std::size_t start = offset();
            JVRCTPathPoint point;
            // The style key is unknown during the first record, so record() leaves point.key unset
            // there; it is filled in below from the parsed record.
            if (!record(out.styleKey, point))
                return std::nullopt;
            if (first) {
                firstStart = start, firstEnd = offset();
                // Only the first and last records are parsed in full, since callers read further
                // fields from them, such as "isSmoothed" or "dataColors".
                auto parsed = Value::fromJSON(m_text.substr(firstStart, firstEnd - firstStart));
                if (!parsed)
                    return std::nullopt;
                out.first = std::move(*parsed);
                out.styleKey = styleKeyOf(out.first);
                point.key = out.styleKey.empty() ? Value() : out.first[out.styleKey];
            }
            lastStart = start, lastEnd = offset();
            out.points.push_back(std::move(point));
            space();
            if (take(']'))
                break;
            // After a comma another record must follow, so a trailing comma as in [{"x":1},] fails
            // at the next round and is left to the general parser.
            if (!take(','))
                return std::nullopt;
        }
        auto last = Value::fromJSON(m_text.substr(lastStart, lastEnd - lastStart));
        if (!last)
            return std::nullopt;
        out.last = std::move(*last);
        return finish(std::move(out));
    }

private:
    std::optional<JVRCTPathPoints> finish(JVRCTPathPoints out)
    {
        space();
        // Anything but white space after the closing bracket makes the whole text irregular.
        if (m_p != m_end)
            return std::nullopt;
        return out;
    }

    std::size_t offset() const { return std::size_t(m_p - m_text.data()); }

    void space()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    bool take(char c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    // One record; `styleKey` is empty while the first is read (its key is
    // taken from the record as parsed).
    bool record(std::string_view styleKey, JVRCTPathPoint& point)
    {
        if (!take('{'))
            return false;
        Value x, y;
        bool seenX = false, seenY = false, seenKey = false;
        space();
        if (take('}'))
            return place(point, x, y);
        while (true) {
            space();
            std::string_view key;
            if (!name(key))
                return false;
            space();
            if (!take(':'))
                return false;
            space();
            Value number;
            // Each value has to be a number, even under a key that is not used, so a nested
            // "dataColors" sends the whole text to the general parser.
            if (!this->number(number))
                return false;
            // A repeated key is left to the general parser's rule.
            auto once = [](bool& seen) { return !std::exchange(seen, true); };
            if (key == "x") {
                if (!once(seenX))
                    return false;
                x = number;
            } else if (key == "y") {
                if (!once(seenY))
                    return false;
                // Keys may come in any order; x and y are turned into a place only once the record
                // closes.
                y = number;
            } else if (!styleKey.empty() && key == styleKey) {
                if (!once(seenKey))
                    return false;
                point.key = number;
            }
            space();
            if (take('}'))
                return place(point, x, y);
            if (!take(','))
                return false;
        }
    }

    // As the point reader takes numbers: single precision, 0 unless finite.
    static double coordinate(const Value& v)
    {
        // Has to agree with JVRCTConvertPointFromDic, which fromList uses, or a path would shift
        // with the route taken. Going through float rounds: 16777217 becomes 16777216.
        float f = float(v.doubleValue());
        return std::isfinite(f) ? double(f) : 0.0;
    }

    static bool place(JVRCTPathPoint& point, const Value& x, const Value& y)
    {
        point.at = { coordinate(x), coordinate(y) };
        return true;
    }

    // A key of plain ASCII, without escapes.
    bool name(std::string_view& key)
    {
        if (!take('"'))
            return false;
        const char* start = m_p;
        while (m_p != m_end && *m_p != '"') {
            unsigned char c = static_cast<unsigned char>(*m_p);
            if (c < 0x20 || c >= 0x80 || c == '\\')
                return false;
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        key = std::string_view(start, std::size_t(m_p - start));
        ++m_p;
        return true;
    }

    // A JSON number: whole ones of up to 18 digits stay integers, others
    // are read as the nearest double, as the general parser does.
    bool number(Value& out)
    {
        const char* start = m_p;
        // The sign is optional, so the result is not looked at; a digit has to follow either way.
        take('-');
        if (m_p == m_end || *m_p < '0' || *m_p > '9')
            return false;
        // JSON allows no leading zeros. For 01 the number ends after the 0, and record() then
        // fails on the 1, where it expects a comma or a brace.
        if (*m_p == '0') {
            ++m_p;
        } else {
            while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
        }
        bool whole = true;
        if (m_p != m_end && *m_p == '.') {
            whole = false;
            ++m_p;
            if (!digits())
                return false;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            whole = false;
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!digits())
                return false;
        }
        if (whole) {
            // Eighteen digits fit in 64 bits. The length includes a minus sign, so a negative
            // number may have 17 digits here; longer ones go to the general parser.
            if (m_p - start > 18)
                return false;
            std::int64_t v = 0;
            auto [end, ec] = std::from_chars(start, m_p, v);
            if (ec != std::errc() || end != m_p)
                return false;
            out = Value(v);
            return true;
        }
        double d = 0;
        auto [end, ec] = std::from_chars(start, m_p, d);
        // A value outside the range of double, such as 1e999, is reported as an error and also
        // left to the general parser.
        if (ec != std::errc() || end != m_p)
            return false;
        out = Value(d);
        return true;
    }

    // At least one digit is required, which rejects 1. and 1e.
    bool digits()
    {
        const char* start = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return m_p != start;
    }

    const char* m_p;
    const char* m_end;
    std::string_view m_text;
};

} // namespace

std::optional<JVRCTPathPoints> JVRCTPathPoints::parseRegular(std::string_view text)
{
    return RegularReader(text).read();
}

JVRCTPathPoints JVRCTPathPoints::fromList(const Value& list)
{
    JVRCTPathPoints out;
    if (!list.isArray())
        return out;
    out.isList = true;
    const auto& items = list.arrayValue();
    if (items.empty())
        return out;
    // Reached only with at least one item, as front() and back() need.
    out.first = items.front();
    out.last = items.back();
    out.styleKey = styleKeyOf(out.first);
    out.points.reserve(items.size());
    for (const auto& item : items)
        out.points.push_back({ JVRCTConvertPointFromDic(item), out.styleKey.empty() ? Value() : item[out.styleKey] });
    return out;
}

JVRCTPathPoints JVRCTPathPoints::parse(const Value& text)
{
    // A value that is no string, or a string the reader refuses, falls through to the general
    // parser.
    if (const std::string* s = text.asString())
        if (auto regular = parseRegular(*s))
            return std::move(*regular);
    return fromList(JVRCTObjectFromJSONString(text));
}
