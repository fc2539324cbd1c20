// Property lists for Value, read and written by libplist.
//
// libplist trusts its input's shape: it recurses once per level of nesting
// and copies an object each time a binary list refers to it, so a small
// hostile file can exhaust the stack or memory. The guards below bound the
// nesting and the expanded size before libplist sees the bytes.

#include "platform/foundation/Value.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <plist/plist.h>
#include <unordered_map>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Utf8.h"

namespace {

// All failures in both directions share this domain, so the code is what separates a failed read
// from a failed write.
constexpr const char* kPlistErrorDomain = "NSCocoaErrorDomain";
constexpr long kPlistReadCorruptError = 3840;
constexpr long kWriteInvalidError = 3851;
// Counts containers, not values: 512 arrays inside one another pass and a 513th is refused.
// Reading and writing use the same limit, so a nesting that toPlist accepts is not too deep for
// fromPlist.
constexpr std::size_t kPlistMaxNesting = 512;
// Objects after expanding shared references; far above any settings file.
constexpr std::uint64_t kMaxExpandedObjects = 1u << 22;
// Plist dates count from 2001-01-01T00:00:00Z.
constexpr double kSecondsFrom1970To2001 = 978307200.0;

// Its length, 8, is also the lowest offset at which an object or the offset table may start.
constexpr std::string_view kBinaryMagic = "bplist00";

// Returning std::unexpected rather than a finished result lets the same call end functions with
// different return types, Status as well as the various Result<T>.
std::unexpected<NSError> readError(std::string message)
{
    return makeError(kPlistErrorDomain, kPlistReadCorruptError, std::move(message));
}

std::unexpected<NSError> writeError(std::string message)
{
    return makeError(kPlistErrorDomain, kWriteInvalidError, std::move(message));
}

// plist_free releases a node together with its children, so a PlistPtr must hold the root of a
// tree. A node that has been handed to a parent must no longer have a PlistPtr of its own.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// --- Guards ---------------------------------------------------------------

// The binary format ends in a 32-byte trailer that locates an offset table;
// every object is reached through it, containers hold object indexes. Walk
// the containers from the top object, depth-first and without recursion,
// measuring depth and the size of the tree libplist would build. Keys with a
// NUL character are refused here: libplist reads a key as a C string and
// aborts the process when its length disagrees.
class BinaryShape {
public:
    explicit BinaryShape(const Bytes& bytes) : m_bytes(bytes) {}

    // Validates the trailer before walk uses it. The helpers index m_bytes without checks of their
    // own and rely on the ranges established here.
    Status check()
    {
        const std::size_t size = m_bytes.size();
        // The smallest file is 8 bytes of magic, one object byte and the 32-byte trailer, 41 in
        // all. Testing this first keeps size - 32 from wrapping and the trailer reads inside the
        // buffer.
        if (size < kBinaryMagic.size() + 32 + 1)
            return readError("binary property list is truncated");
        std::size_t trailer = size - 32;
        m_offsetSize = m_bytes[trailer + 6];
        m_refSize = m_bytes[trailer + 7];
        m_objectCount = readUInt(trailer + 8, 8);
        std::uint64_t top = readUInt(trailer + 16, 8);
        m_tableOffset = readUInt(trailer + 24, 8);
        // Must come before the next test, which divides by m_offsetSize. Widths above 8 would also
        // push high bytes out of readUInt's 64-bit result.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return readError("binary property list has a bad trailer");
        // Dividing the room left avoids the overflow that count * width could cause, and
        // m_tableOffset > trailer is tested first so the subtraction cannot wrap. With the trailer
        // at 68, the table at 60 and 2-byte offsets there is room for 4 objects, so a count of 5
        // fails.
        if (m_objectCount == 0 || top >= m_objectCount || m_tableOffset < kBinaryMagic.size()
            || m_tableOffset > trailer || m_objectCount > (trailer - m_tableOffset) / m_offsetSize)
            return readError("binary property list's object table does not fit the file");
        return walk(top);
    }

private:
    struct Container {
        std::size_t firstRef { 0 };
        std::uint64_t refCount { 0 };
        // A dictionary's first half of references are its keys.
        bool dictionary { false };
    };
    // One open container on the walk's stack. `next` is the index of the reference to follow next,
    // and `expanded` starts at 1 to count the container itself.
    struct Visit {
        std::uint64_t object { 0 };
        Container container;
        std::uint64_t next { 0 };
        std::uint64_t expanded { 1 };
    };
    enum class State { InProgress, Done };
    // What is known of a container already met. InProgress means it is still on the stack; Done
    // means `expanded` is final and can be added again without another walk.
    struct Memo {
        State state { State::InProgress };
        std::uint64_t expanded { 1 };
    };

    // Reads a big-endian number, so the bytes 01 02 give 258. The caller must have checked that at
    // + width lies inside the buffer and that width is at most 8.
    std::uint64_t readUInt(std::size_t at, std::size_t width) const
    {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i)
            v = (v << 8) | m_bytes[at + i];
        return v;
    }

    // An object's header: its type nibble, its count (of elements, bytes or
    // UTF-16 units) and where its body starts.
    struct Header {
        std::uint8_t type { 0 };
        std::uint64_t count { 0 };
        std::size_t body { 0 };
    };
    // Requires object < m_objectCount, which check tests for the top object and walk for each
    // child. On success, body is at most m_tableOffset, so callers can subtract it from
    // m_tableOffset without wrapping.
    Result<Header> headerOf(std::uint64_t object) const
    {
        std::uint64_t offset = readUInt(std::size_t(m_tableOffset + object * m_offsetSize), m_offsetSize);
        // Objects must lie between the magic and the offset table; an offset pointing into either,
        // or past them, is refused.
        if (offset < kBinaryMagic.size() || offset >= m_tableOffset)
            return readError("binary property list has an object outside the file");
        std::uint8_t marker = m_bytes[offset];
        // The marker 0xD3, for example, splits into type 0xD and count 3, a dictionary with three
        // entries.
        Header header { std::uint8_t(marker >> 4), std::uint64_t(marker & 0x0f), std::size_t(offset) + 1 };
        bool counted = header.type == 0x4 || header.type == 0x5 || header.type == 0x6 || header.type == 0x7
            || header.type == 0xA || header.type == 0xC || header.type == 0xD;
        // A low nibble of 0x0F says that the real count follows as an integer object. The bytes 5F
        // 10 14 are a string: 10 announces a one-byte integer, 14 gives the count 20, and the body
        // starts three bytes after the marker.
        if (counted && header.count == 0x0f) {
            std::size_t at = header.body;
            if (at >= m_tableOffset)
                return readError("binary property list is truncated inside an object");
            std::uint8_t intMarker = m_bytes[at];
            // The integer's low nibble is the power of two of its width, so 0x13 means 8 bytes.
            // Wider ones are refused because readUInt returns 64 bits.
            std::size_t width = std::size_t(1) << (intMarker & 0x0f);
            if ((intMarker >> 4) != 0x1 || width > 8 || at + 1 + width > m_tableOffset)
                return readError("binary property list has a bad object length");
            header.count = readUInt(at + 1, width);
            header.body = at + 1 + width;
        }
        return header;
    }

    // Where the object's references start and how many there are; nullopt
    // for scalars. Fails when the header or its references leave the file.
    Result<std::optional<Container>> containerOf(std::uint64_t object) const
    {
        JV_TRY(Header header, headerOf(object));
        if (header.type != 0xA && header.type != 0xC && header.type != 0xD)
            return std::optional<Container>();
        // The doubling can wrap: a count of 2^63 would give 0 references and pass the size test
        // below. The separate test of header.count against m_tableOffset catches that.
        std::uint64_t refs = header.type == 0xD ? header.count * 2 : header.count;
        if (header.count > m_tableOffset || refs > (m_tableOffset - header.body) / m_refSize)
            return readError("binary property list has a container larger than the file");
        return std::optional<Container>(Container { header.body, refs, header.type == 0xD });
    }

    // A string key (ASCII, UTF-16 or UTF-8) must not hold a NUL character.
    Status checkKey(std::uint64_t object) const
    {
        // Keys of other types are let through here; this check concerns string contents alone.
        JV_TRY(Header header, headerOf(object));
        if (header.type != 0x5 && header.type != 0x6 && header.type != 0x7)
            return {};
        // For UTF-16 the count is in units of two bytes, so the body is twice as long as the
        // count.
        std::size_t unit = header.type == 0x6 ? 2 : 1;
        if (header.count > (m_tableOffset - header.body) / unit)
            return readError("binary property list has a key longer than the file");
        for (std::size_t i = 0; i < header.count; ++i) {
            std::size_t at = header.body + i * unit;
            // In UTF-16 a single zero byte is ordinary, since "A" is 00 41; a NUL needs both bytes
            // of the unit to be zero.
            if (m_bytes[at] == 0 && (unit == 1 || m_bytes[at + 1] == 0))
                return readError("binary property list has a key with a NUL character");
        }
        return {};
    }

    Status walk(std::uint64_t top)
    {
        // Holds containers only; scalars are looked at afresh at each reference. If array A refers
        // twice to array B, which holds 3 scalars, B finishes with 4, A grows from 1 to 5, and the
        // second reference adds the remembered 4 to make 9.
        std::unordered_map<std::uint64_t, Memo> memo;
        std::vector<Visit> stack;
        // Pushes the object if it is a container and returns true; returns false for a scalar,
        // which leaves the stack as it was.
        auto enter = [&](std::uint64_t object) -> Result<bool> {
            JV_TRY(auto container, containerOf(object));
            if (!container)
                return false;
            if (stack.size() >= kPlistMaxNesting)
                return readError("binary property list nests deeper than " + std::to_string(kPlistMaxNesting) + " levels");
            // Recorded before its children are visited, so that a reference back from below finds
            // it InProgress.
            memo.emplace(object, Memo {});
            stack.push_back(Visit { object, *container, 0, 1 });
            return true;
        };
        JV_TRY(bool topIsContainer, enter(top));
        if (!topIsContainer)
            return {};
        while (!stack.empty()) {
            Visit& visit = stack.back();
            // All references have been followed, or there were none. The size is copied out first
            // because pop_back destroys `visit`.
            if (visit.next == visit.container.refCount) {
                std::uint64_t expanded = visit.expanded;
                memo[visit.object] = Memo { State::Done, expanded };
                stack.pop_back();
                if (!stack.empty())
                    stack.back().expanded += expanded;
                // Repeated sharing grows the tree exponentially. If each array holds two
                // references to the next, the sizes run 1, 3, 7 and so on: 22 levels give 4194303,
                // just under the limit, and a 23rd is refused.
                if (expanded > kMaxExpandedObjects)
                    return readError("binary property list expands to too many objects");
                continue;
            }
            // containerOf has already checked that the whole reference list lies before the offset
            // table, so this read needs no test.
            std::uint64_t child = readUInt(visit.container.firstRef + visit.next * m_refSize, m_refSize);
            // A dictionary with 3 entries has 6 references: 0 to 2 are keys and 3 to 5 their
            // values.
            bool key = visit.container.dictionary && visit.next < visit.container.refCount / 2;
            ++visit.next;
            if (child >= m_objectCount)
                return readError("binary property list refers to a missing object");
            if (key)
                JV_TRY_STATUS(checkKey(child));
            if (auto it = memo.find(child); it != memo.end()) {
                // The child is one of the open ancestors, so expanding it would never end.
                if (it->second.state == State::InProgress)
                    return readError("binary property list contains itself");
                visit.expanded += it->second.expanded;
                if (visit.expanded > kMaxExpandedObjects)
                    return readError("binary property list expands to too many objects");
                continue;
            }
            // enter may push and so move the stack's storage, after which `visit` must not be
            // used. For a scalar nothing was pushed, and stack.back() is still the parent.
            JV_TRY(bool isContainer, enter(child));
            if (!isContainer)
                ++stack.back().expanded;
        }
        return {};
    }

    // Borrowed, so the bytes must outlive this object; fromPlist uses it as a temporary within one
    // statement.
    const Bytes& m_bytes;
    std::size_t m_offsetSize { 0 };
    std::size_t m_refSize { 0 };
    std::uint64_t m_objectCount { 0 };
    std::uint64_t m_tableOffset { 0 };
};

// Nesting of <array> and <dict> elements in XML text. Comments, CDATA and
// processing instructions are skipped; anything else that looks like one of
// the two tags counts, so the bound can only err on the safe side.
Status checkXMLNesting(std::string_view text)
{
    std::size_t depth = 0;
    std::size_t i = 0;
    // Without an end marker the rest of the text is skipped and the search loop stops.
    auto skipPast = [&](std::string_view end) {
        auto found = text.find(end, i);
        i = found == std::string_view::npos ? text.size() : found + end.size();
    };
    auto isTagEnd = [](char c) { return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // The character after the name must end it, so <dictionary> is not taken for <dict>. `at` must
    // not exceed text.size(), or substr throws; the callers pass a position just after characters
    // they have matched.
    auto named = [&](std::size_t at, std::string_view name) {
        return text.substr(at, name.size()) == name && at + name.size() < text.size() && isTagEnd(text[at + name.size()]);
    };
    while ((i = text.find('<', i)) != std::string_view::npos) {
        std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            skipPast("-->");
        } else if (rest.starts_with("<![CDATA[")) {
            skipPast("]]>");
        } else if (rest.starts_with("<?")) {
            skipPast("?>");
        } else if (rest.starts_with("</")) {
            // The depth > 0 test keeps a stray closing tag from wrapping the unsigned counter to a
            // huge value.
            if ((named(i + 2, "array") || named(i + 2, "dict")) && depth > 0)
                --depth;
            ++i;
        } else if (named(i + 1, "array") || named(i + 1, "dict")) {
            auto close = text.find('>', i);
            // <dict/> opens nothing and leaves the depth alone. A tag with no '>' after it is
            // counted as open.
            bool selfClosing = close != std::string_view::npos && text[close - 1] == '/';
            if (!selfClosing && ++depth > kPlistMaxNesting)
                return readError("property list nests deeper than " + std::to_string(kPlistMaxNesting) + " levels");
            ++i;
        } else {
            ++i;
        }
    }
    return {};
}

// --- Conversion -------------------------------------------------------------

// Fills `out`; an out-parameter rather than Result<Value> keeps the
// recursion free of moves through std::expected.
Status toValue(plist_t node, std::size_t depth, Value& out)
{
    // The root has depth 0, so a scalar inside 512 nested containers has depth 512 and is still
    // accepted.
    if (depth > kPlistMaxNesting)
        return readError("property list nests deeper than " + std::to_string(kPlistMaxNesting) + " levels");
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out = Value(b != 0);
        return {};
    }
    case PLIST_UINT: {
        std::uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // Negative integers arrive as their two's complement.
        out = Value(std::int64_t(u));
        return {};
    }
    // Value gets a plain integer, so a UID read here is written back by toPlistNode as an integer
    // node.
    case PLIST_UID: {
        std::uint64_t u = 0;
        plist_get_uid_val(node, &u);
        out = Value(std::int64_t(u));
        return {};
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        out = Value(d);
        return {};
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        std::uint64_t length = 0;
        // The pointer belongs to the node, so the text is copied, by length rather than up to a
        // terminator.
        const char* s = plist_get_string_ptr(node, &length);
        out = Value(std::string(s ? s : "", s ? std::size_t(length) : 0));
        return {};
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        auto* p = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
        out = Value(p ? Bytes(p, p + length) : Bytes());
        return {};
    }
    case PLIST_DATE: {
        std::int32_t sec = 0;
        std::int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // libplist truncates its stored double into a 32-bit count, which
        // lands on INT32_MIN when the date is out of that range.
        if (sec == std::numeric_limits<std::int32_t>::min())
            return readError("property list date is outside the years 1933 to 2069");
        // It also hands back the fraction without its sign; before 2001 it
        // belongs with the negative seconds. (Within the one second before
        // 2001 the sign is lost altogether.)
        double fraction = std::abs(usec) / 1e6;
        // A stored -10.25 arrives as sec -10 and usec 250000. Subtracting gives -10.25 again,
        // where adding would give -9.75.
        double since2001 = sec < 0 ? sec - fraction : sec + fraction;
        out = Value::date(since2001 + kSecondsFrom1970To2001);
        return {};
    }
    case PLIST_ARRAY: {
        Value::Array items;
        std::uint32_t n = plist_array_get_size(node);
        items.reserve(n);
        // Each element is built in place in its slot. If one fails, the local array is dropped and
        // `out` has not been assigned.
        for (std::uint32_t i = 0; i < n; ++i)
            JV_TRY_STATUS(toValue(plist_array_get_item(node, i), depth + 1, items.emplace_back()));
        out = Value(std::move(items));
        return {};
    }
    case PLIST_DICT: {
        Value::Dictionary entries;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        // libplist allocates the iterator with malloc and leaves it to the caller; the owner also
        // frees it when a nested toValue returns early.
        std::unique_ptr<void, decltype(&std::free)> iterOwner(it, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            // Each key is a fresh copy to be freed, while `item` still belongs to the tree. A null
            // item marks the end of the dictionary.
            std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
            if (!item)
                break;
            JV_TRY_STATUS(toValue(item, depth + 1, entries[std::string(key ? key : "")]));
        }
        out = Value(std::move(entries));
        return {};
    }
    case PLIST_NONE:
        break;
    }
    // Reached for PLIST_NONE and for node types the switch does not list.
    return readError("property list holds a value of unknown type");
}

// The inverse of toValue. Each level owns its unfinished node through a PlistPtr, so an error deep
// inside frees the partial trees on the way out.
Result<PlistPtr> toPlistNode(const Value& v, std::size_t depth)
{
    if (depth > kPlistMaxNesting)
        return writeError("value nests deeper than " + std::to_string(kPlistMaxNesting) + " levels");
    switch (v.kind()) {
    case Value::Kind::Nil:
        return writeError("nil cannot be written to a property list");
    case Value::Kind::Null:
        return writeError("the null marker cannot be written to a property list");
    case Value::Kind::Object:
        return writeError("an object of class " + std::string(v.objectValue()->className())
            + " cannot be written to a property list");
    case Value::Kind::Bool:
        return PlistPtr(plist_new_bool(v.boolValue() ? 1 : 0));
    case Value::Kind::Integer:
        return PlistPtr(plist_new_uint(std::uint64_t(v.intValue())));
    case Value::Kind::Double:
        return PlistPtr(plist_new_real(v.doubleValue()));
    case Value::Kind::String: {
        const std::string& s = *v.asString();
        if (!isValidUTF8(s))
            return writeError("a string that is not UTF-8 cannot be written to a property list");
        // plist_new_string takes a C string, so "ab", a zero and "cd" would be silently cut to
        // "ab".
        if (s.find('\0') != std::string::npos)
            return writeError("a string holding a zero character cannot be written to a property list");
        return PlistPtr(plist_new_string(s.c_str()));
    }
    case Value::Kind::Data: {
        const Bytes& b = v.dataValue();
        return PlistPtr(plist_new_data(reinterpret_cast<const char*>(b.data()), b.size()));
    }
    case Value::Kind::Date: {
        double since2001 = v.dateValue() - kSecondsFrom1970To2001;
        // Truncation is toward zero, so -10.25 splits into -10 and -0.25, which becomes usec
        // -250000.
        double whole = std::trunc(since2001);
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too. INT32_MIN itself is excluded because toValue reads it as out of range.
        if (!(whole > std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()))
            return writeError("a date outside the years 1933 to 2069 cannot be written to a property list");
        // libplist stores sec + usec / 1e6, so the fraction keeps the sign.
        auto usec = std::int32_t(std::llround((since2001 - whole) * 1e6));
        return PlistPtr(plist_new_date(std::int32_t(whole), usec));
    }
    case Value::Kind::Array: {
        PlistPtr array(plist_new_array());
        for (const Value& item : *v.asArray()) {
            JV_TRY(PlistPtr node, toPlistNode(item, depth + 1));
            // The array takes ownership, hence release(). This happens after the item has
            // converted, so a failure leaves nothing half attached.
            plist_array_append_item(array.get(), node.release());
        }
        return array;
    }
    case Value::Kind::Dictionary: {
        PlistPtr dict(plist_new_dict());
        for (const auto& [key, item] : *v.asDictionary()) {
            // Keys are also passed as C strings, so a zero inside would shorten them and could
            // make two different keys equal.
            if (!isValidUTF8(key) || key.find('\0') != std::string::npos)
                return writeError("a key that is not UTF-8 text cannot be written to a property list");
            JV_TRY(PlistPtr node, toPlistNode(item, depth + 1));
            plist_dict_set_item(dict.get(), key.c_str(), node.release());
        }
        return dict;
    }
    }
    return writeError("value cannot be written to a property list");
}

} // namespace

Result<Value> Value::fromPlist(const Bytes& bytes)
{
    if (bytes.empty())
        return readError("property list is empty");
    // libplist takes a 32-bit length; without this test the cast below would drop the high bits
    // and describe a shorter buffer.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return readError("property list is larger than 4 GB");
    const char* data = reinterpret_cast<const char*>(bytes.data());
    auto length = std::uint32_t(bytes.size());
    plist_t root = nullptr;
    // The length is compared first so that memcmp stays inside short inputs. Whatever lacks the
    // magic is treated as XML.
    bool binary = bytes.size() >= kBinaryMagic.size() && std::memcmp(data, kBinaryMagic.data(), kBinaryMagic.size()) == 0;
    if (binary) {
        // Must run before plist_from_bin, since its purpose is to refuse the input before the
        // parser recurses or expands it.
        JV_TRY_STATUS(BinaryShape(bytes).check());
        plist_from_bin(data, length, &root);
    } else {
        JV_TRY_STATUS(checkXMLNesting(std::string_view(data, length)));
        plist_from_xml(data, length, &root);
    }
    // A root still null is the sign that parsing failed, for both formats.
    if (!root)
        return readError(binary ? "binary property list is malformed" : "XML property list is malformed");
    // Takes ownership before the conversion so that the tree is freed when toValue fails. toValue
    // copies strings and data, so the result does not depend on the tree.
    PlistPtr owner(root);
    Value value;
    JV_TRY_STATUS(toValue(root, 0, value));
    return value;
}

Result<Bytes> Value::toPlist(PlistFormat format) const
{
    JV_TRY(PlistPtr root, toPlistNode(*this, 0));
    char* out = nullptr;
    std::uint32_t length = 0;
    if (format == PlistFormat::XML)
        plist_to_xml(root.get(), &out, &length);
    else
        plist_to_bin(root.get(), &out, &length);
    // `out` stays null when the writer fails, so this is the test for both formats.
    if (!out)
        return writeError("property list could not be written");
    // Copied first because libplist owns the buffer's allocation; it then goes back through the
    // free function that matches its writer.
    Bytes bytes(reinterpret_cast<std::uint8_t*>(out), reinterpret_cast<std::uint8_t*>(out) + length);
    if (format == PlistFormat::XML)
        plist_to_xml_free(out);
    else
        plist_to_bin_free(out);
    return bytes;
}
