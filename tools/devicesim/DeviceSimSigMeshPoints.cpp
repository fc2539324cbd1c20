/*
 * Translates between the app's points and mesh messages by a product schema. The constructor fills
 * m_points, and the other methods only read it: setMessages() encodes a command, getMessages()
 * picks the queries and pointsOf() decodes a status. Switch, brightness, temperature and colour
 * use the standard mesh models, while the mode and the remaining points use vendor messages.
 * Encoding rounds up and decoding truncates, so the two have to be changed together. The caller
 * owns the transaction number that setMessages() advances.
 */
#include "tools/devicesim/DeviceSimSigMeshPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/foundation/Hex.h"

namespace {

// A three-byte vendor opcode: the first byte names the message, the other two are the company id,
// the same in all three opcodes here.
constexpr std::uint8_t kVendorWrite[] = { 0xC9, 0xD0, 0x07 };
constexpr std::uint8_t kVendorRead[] = { 0xCC, 0xD0, 0x07 };
// The same three bytes packed into one integer, the form in which pointsOf() gets an opcode.
constexpr std::uint32_t kVendorStatus = 0xCDD007;
// The position is the value on the wire: "white" is 0 and "music" is 3. Reordering changes the
// protocol.
const char* const kModes[] = { "white", "colour", "scene", "music" };

void putLe(Bytes& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

// Does not check bounds: the caller makes sure that b holds at least at + 2 bytes.
std::uint16_t le16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }

// Clamps before the cast, because converting a double outside the 16-bit range is undefined. Both
// limits must lie within 0 to 65535.
std::uint16_t clamp16(double v, double low, double high) { return std::uint16_t(std::clamp(v, low, high)); }

bool isSwitchCode(const std::string& code) { return code == "switch_led" || code == "switch_1"; }

// 5 and 5.0 pass, 5.5 does not.
bool whole(const Value& v) { return v.isInteger() || (v.isDouble() && std::trunc(v.doubleValue()) == v.doubleValue()); }

std::uint8_t typeByte(const std::string& type)
{
    return type == "bool" ? 1 : type == "value" ? 2 : type == "string" ? 3 : type == "enum" ? 4 : type == "bitmap" ? 5 : 0;
}

}

DeviceSimSigMeshPoints::DeviceSimSigMeshPoints(const Value& schema)
{
    for (const Value& entry : schema.arrayValue()) {
        const Value& property = entry["property"];
        Point p;
        p.id = int(entry["id"].intValue());
        p.code = entry["code"].stringValue();
        p.type = property["type"].stringValue();
        p.min = property["min"].doubleValue();
        p.max = property["max"].doubleValue();
        // The order matters: an enum value travels as its index in this list.
        for (const Value& r : property["range"].arrayValue())
            p.range.push_back(r.stringValue());
        // The id has to fit the single id byte of a vendor record. A later entry with the same id
        // replaces the earlier one.
        if (p.id >= 1 && p.id <= 255)
            m_points[p.id] = std::move(p);
    }
    // A schema without a usable entry still leaves a switch at point 1.
    if (m_points.empty())
        m_points[1] = Point { 1, "switch_led", "bool", 0, 0, {} };
}

const DeviceSimSigMeshPoints::Point* DeviceSimSigMeshPoints::byCode(const std::string& code) const
{
    for (const auto& [id, p] : m_points)
        if (p.code == code)
            return &p;
    return nullptr;
}

const DeviceSimSigMeshPoints::Point* DeviceSimSigMeshPoints::byId(int id) const
{
    auto it = m_points.find(id);
    return it == m_points.end() ? nullptr : &it->second;
}

// True for points that travel as records in the vendor frame. "work_mode" also uses the vendor
// opcodes but as a bare byte, so it is excluded here.
bool DeviceSimSigMeshPoints::isVendorPoint(const Point& p) const
{
    return !isSwitchCode(p.code) && p.code != "bright_value" && p.code != "temp_value" && p.code != "colour_data"
        && p.code != "work_mode";
}

bool DeviceSimSigMeshPoints::isLight() const
{
    return byCode("bright_value") || byCode("temp_value") || byCode("colour_data");
}

bool DeviceSimSigMeshPoints::carries(const std::string& dpId) const
{
    // atoi alone would take "01" or "12ab"; turning the number back into text refuses both.
    // setMessages() relies on this check before it dereferences byId().
    int id = std::atoi(dpId.c_str());
    return std::to_string(id) == dpId && byId(id) != nullptr;
}

std::vector<Bytes> DeviceSimSigMeshPoints::setMessages(const Value& dps, std::uint8_t& tid) const
{
    std::vector<Bytes> sets;
    // Collects the records of all vendor points, so they go out as one write after the loop
    // instead of one each.
    Bytes frame { 0x01 };
    for (const auto& [key, value] : dps.dictionaryValue()) {
        if (!carries(key))
            continue;
        const Point& p = *byId(std::atoi(key.c_str()));
        if (isSwitchCode(p.code)) {
            // Each set gets a new transaction number, since a mesh node takes a repeated one from
            // the same sender as a retransmission and ignores it. It wraps from 255 to 0.
            if (value.isBool())
                sets.push_back(Bytes { 0x82, 0x02, std::uint8_t(value.boolValue() ? 1 : 0), ++tid });
        } else if (p.code == "bright_value") {
            if (!whole(value) || p.max <= 0)
                continue;
            Bytes set { 0x82, 0x4C };
            // With max 1000, 500 gives 32767.5, rounded up to 32768, which pointsOf() truncates
            // back to 500. The lower limit is 1 because lightness 0 would switch the light off.
            putLe(set, clamp16(std::ceil(value.doubleValue() / p.max * 65535), 1, 65535));
            set.push_back(++tid);
            sets.push_back(set);
        } else if (p.code == "temp_value") {
            if (!whole(value) || p.max <= p.min)
                continue;
            Bytes set { 0x82, 0x64 };
            // Maps min..max to the mesh range 800 to 20000. With 0 to 1000, 500 gives 9600 + 800 =
            // 10400.
            putLe(set, clamp16(std::ceil((value.doubleValue() - p.min) / (p.max - p.min) * 19200) + 800, 800, 20000));
            // The Delta UV field, which the message needs between temperature and transaction
            // number.
            putLe(set, 0);
            set.push_back(++tid);
            sets.push_back(set);
        } else if (p.code == "colour_data") {
            // Twelve hex digits are three big-endian 16-bit numbers: hue in degrees, then
            // saturation and value in thousandths. The length check makes the six byte reads below
            // valid.
            auto hsv = value.isString() && value.stringValue().size() == 12 ? hexDecode(value.stringValue()) : std::nullopt;
            if (!hsv)
                continue;
            double h = ((*hsv)[0] << 8 | (*hsv)[1]) / 360.0;
            double s = ((*hsv)[2] << 8 | (*hsv)[3]) / 1000.0;
            double v = ((*hsv)[4] << 8 | (*hsv)[5]) / 1000.0;
            // Converts HSV to HSL, with l2 being twice the lightness. Full red, "000003e803e8",
            // has s = v = 1, so l2 is 1 and the saturation 1; it is sent as lightness 32768, hue
            // 0, saturation 65535.
            double l2 = (2 - s) * v;
            double divisor = l2 <= 1 ? l2 : 2 - l2;
            // The divisor is 0 for black (l2 = 0) and for white (l2 = 2), where saturation has no
            // meaning.
            double saturation = divisor == 0 ? 0 : s * v / divisor;
            Bytes set { 0x82, 0x76 };
            putLe(set, clamp16(std::ceil(l2 / 2 * 65535), 1, 65535));
            putLe(set, clamp16(std::ceil(h * 65535), 0, 65535));
            putLe(set, clamp16(std::ceil(saturation * 65535), 0, 65535));
            set.push_back(++tid);
            sets.push_back(set);
        } else if (p.code == "work_mode") {
            auto mode = std::find(std::begin(kModes), std::end(kModes), value.stringValue());
            if (mode == std::end(kModes))
                continue;
            // The mode is one byte right after the opcode, without the 0x01 frame, so it needs its
            // own message: "colour" is C9 D0 07 01.
            Bytes set(std::begin(kVendorWrite), std::end(kVendorWrite));
            set.push_back(std::uint8_t(mode - std::begin(kModes)));
            sets.push_back(set);
        } else {
            // The vendor frame's record (49.2); a value that does not fit is left out.
            Bytes record { std::uint8_t(p.id), typeByte(p.type) };
            if (p.type == "bool" && value.isBool()) {
                record.push_back(value.boolValue() ? 1 : 0);
            } else if (p.type == "value" && whole(value) && value.doubleValue() >= std::numeric_limits<std::int32_t>::min()
                && value.doubleValue() <= std::numeric_limits<std::int32_t>::max()) {
                // Big-endian, unlike the fields of the standard messages: -2 becomes FF FF FF FE.
                // The range check comes first because casting a larger double would be undefined.
                auto v = std::uint32_t(std::int32_t(value.doubleValue()));
                record.insert(record.end(), { std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v) });
            } else if (p.type == "enum") {
                auto at = std::find(p.range.begin(), p.range.end(), value.stringValue());
                if (at == p.range.end() || at - p.range.begin() > 255)
                    continue;
                record.push_back(std::uint8_t(at - p.range.begin()));
            } else if (p.type == "string" && value.isString() && value.stringValue().size() <= 255) {
                // Strings carry a length byte before the text, hence the limit of 255.
                record.push_back(std::uint8_t(value.stringValue().size()));
                record.insert(record.end(), value.stringValue().begin(), value.stringValue().end());
            } else {
                continue;
            }
            frame.insert(frame.end(), record.begin(), record.end());
        }
    }
    // A size of 1 is just the frame's leading byte, so nothing is sent. Bool point 20 true and
    // value point 22 at 300 give 01 14 01 01 16 02 00 00 01 2C after the opcode.
    if (frame.size() > 1) {
        Bytes write(std::begin(kVendorWrite), std::end(kVendorWrite));
        write.insert(write.end(), frame.begin(), frame.end());
        sets.push_back(write);
    }
    return sets;
}

std::vector<Bytes> DeviceSimSigMeshPoints::getMessages(const Value& dpIds) const
{
    std::vector<const Point*> asked;
    // Ids the schema lacks are skipped; anything but a list asks for all points.
    if (dpIds.isArray()) {
        for (const Value& id : dpIds.arrayValue())
            if (const Point* p = id.isInteger() ? byId(int(id.intValue())) : nullptr)
                asked.push_back(p);
    } else {
        for (const auto& [id, p] : m_points)
            asked.push_back(&p);
    }
    // Generic OnOff Get leads even when the switch was not asked for, since the gateway's query()
    // judges by its answer whether the node is there.
    std::vector<Bytes> gets { Bytes { 0x82, 0x01 } };
    // Frame byte, count, then the ids: asking for 20 and 22 sends 01 02 14 16 after the opcode.
    Bytes query { 0x01, 0x00 };
    auto once = [&gets](Bytes get) {
        if (std::find(gets.begin(), gets.end(), get) == gets.end())
            gets.push_back(std::move(get));
    };
    for (const Point* p : asked) {
        if (p->code == "bright_value")
            once(Bytes { 0x82, 0x4B });
        else if (p->code == "temp_value")
            once(Bytes { 0x82, 0x61 });
        else if (p->code == "colour_data")
            once(Bytes { 0x82, 0x6D });
        else if (p->code == "work_mode")
            once(Bytes(std::begin(kVendorRead), std::end(kVendorRead)));
        else if (isVendorPoint(*p)) {
            query.push_back(std::uint8_t(p->id));
            ++query[1];
        }
    }
    if (query[1] > 0) {
        Bytes read(std::begin(kVendorRead), std::end(kVendorRead));
        read.insert(read.end(), query.begin(), query.end());
        gets.push_back(read);
    }
    return gets;
}

Value DeviceSimSigMeshPoints::pointsOf(std::uint32_t opcode, const Bytes& params) const
{
    Value points = Value::dict();
    // Stores a value under the id the schema gives the code. A code the schema lacks is dropped,
    // and the switch may go by either of its two codes.
    auto put = [&](const char* code, Value value) {
        const Point* p = byCode(code);
        if (!p && std::string(code) == "switch_led")
            p = byCode("switch_1");
        if (p)
            points.set(std::to_string(p->id), std::move(value));
    };
    switch (opcode) {
    case 0x8204:
        if (!params.empty())
            put("switch_led", params[0] != 0);
        return points;
    case 0x824E:
        if (const Point* p = byCode("bright_value"); p && params.size() >= 2)
            put("bright_value", std::int64_t(le16(params, 0) / 65535.0 * std::trunc(p->max)));
        return points;
    case 0x8266:
        if (const Point* p = byCode("temp_value"); p && params.size() >= 2) {
            // Clamping first keeps the result between the point's min and max, whatever the node
            // sent.
            double k = std::clamp(double(le16(params, 0)), 800.0, 20000.0);
            put("temp_value", std::int64_t(p->min + (k - 800) / 19200.0 * (p->max - p->min)));
        }
        return points;
    case 0x8278:
        if (params.size() >= 6) {
            double l2 = 2 * (le16(params, 0) / 65535.0);
            // Undoes the HSL conversion of setMessages(): d is saturation times value, and l2 is
            // 2v - d, so v is (l2 + d) / 2 and s is d / v. A sum of 0 is black and gets saturation
            // 0.
            double d = (l2 <= 1 ? l2 : 2 - l2) * (le16(params, 4) / 65535.0);
            double h = le16(params, 2) / 65535.0 * 360;
            double v = (l2 + d) / 2;
            double s = l2 + d == 0 ? 0 : 2 * d / (l2 + d);
            char text[16];
            // Truncated and masked to four digits each, the text is the 12 digits that
            // setMessages() reads.
            std::snprintf(text, sizeof text, "%04x%04x%04x", unsigned(std::trunc(h)) & 0xFFFF,
                unsigned(std::trunc(s * 1000)) & 0xFFFF, unsigned(std::trunc(v * 1000)) & 0xFFFF);
            put("colour_data", std::string(text));
        }
        return points;
    case kVendorStatus:
        break;
    default:
        return points;
    }
    // A single byte can only be the mode, as a record frame is longer. A number outside kModes
    // reads as "white".
    if (params.size() == 1) {
        put("work_mode", std::string(kModes[params[0] < 4 ? params[0] : 0]));
        return points;
    }
    if (params.empty() || params[0] != 0x01)
        return points;
    // A record cut short or of an unknown type ends the frame.
    std::size_t at = 1;
    while (at + 2 <= params.size()) {
        std::uint8_t id = params[at], type = params[at + 1];
        at += 2;
        // Bool and enum take one byte and value takes four. Types 0, 3 and 5 carry their own
        // length byte, read next.
        std::size_t length = type == 1 || type == 4 ? 1 : type == 2 ? 4 : 0;
        if (type == 0 || type == 3 || type == 5) {
            if (at >= params.size())
                break;
            length = params[at++];
        }
        if (type > 5 || at + length > params.size())
            break;
        Bytes value(params.begin() + std::ptrdiff_t(at), params.begin() + std::ptrdiff_t(at + length));
        // Moves on before the id is looked up, so a record for an unknown point is skipped and the
        // next one is still read.
        at += length;
        const Point* p = byId(id);
        if (!p)
            continue;
        std::string key = std::to_string(id);
        if (type == 1) {
            points.set(key, value[0] != 0);
        } else if (type == 2) {
            // Joined as unsigned and then made signed, so FF FF FF FE comes back as -2.
            auto v = std::int32_t(std::uint32_t(value[0]) << 24 | value[1] << 16 | value[2] << 8 | value[3]);
            points.set(key, std::int64_t(v));
        } else if (type == 4) {
            // An index past the schema's range has no name, so the point is left out.
            if (value[0] < p->range.size())
                points.set(key, p->range[value[0]]);
        } else if (type == 3) {
            points.set(key, std::string(value.begin(), value.end()));
        } else {
            // A bitmap is read as a big-endian number and type 0 is kept as hex text: the bytes 01
            // 02 give 258 or "0102".
            std::int64_t v = 0;
            for (std::uint8_t b : value)
                v = v << 8 | b;
            points.set(key, type == 5 ? Value(v) : Value(hexEncode(value)));
        }
    }
    return points;
}
