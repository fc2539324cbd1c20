/*
 * Keeps the light and vendor state of one node and turns each access message into the status to
 * send back, or nothing. handle() passes the three vendor opcodes to vendor() and works the light
 * opcodes itself, where a set stores its fields and falls through to the matching get, so the
 * status is built from what was stored. Size and range checks come before the first store, so a
 * refused message changes nothing. The returned bytes start with the status opcode and are ready
 * to be sealed.
 */
#include "tools/sigmeshsim/SimLightServer.h"

namespace sim {

namespace lightserver {

// Reads two bytes without a bounds check, so callers test the size first.
std::uint16_t le16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }

void putLe(Bytes& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

// High byte first, in three bytes above 0xFFFF and two otherwise: 0xCDD007 gives CD D0 07, 0x824E
// gives 82 4E.
Bytes status(std::uint32_t opcode)
{
    if (opcode > 0xFFFF)
        return Bytes { std::uint8_t(opcode >> 16), std::uint8_t(opcode >> 8), std::uint8_t(opcode) };
    return Bytes { std::uint8_t(opcode >> 8), std::uint8_t(opcode) };
}

}

bool SimLightServer::isLightOpcode(std::uint32_t opcode)
{
    switch (opcode) {
    case 0x824B: case 0x824C: case 0x824D:
    case 0x8261: case 0x8264: case 0x8265:
    case 0x826D: case 0x8276: case 0x8277:
        return true;
    default:
        return false;
    }
}

bool SimLightServer::isVendorOpcode(std::uint32_t opcode)
{
    return opcode == kVendorWrite || opcode == kVendorWriteUnacknowledged || opcode == kVendorRead;
}

std::optional<Bytes> SimLightServer::handle(std::uint32_t opcode, const Bytes& p, std::uint16_t dst, bool toGroup)
{
    using namespace lightserver;
    if (isVendorOpcode(opcode))
        return vendor(opcode, p, dst, toGroup);
    Bytes answer;
    switch (opcode) {
    case 0x824C:
    case 0x824D:
        // The third byte must be there but is not read, and longer messages are accepted too.
        if (p.size() < 3)
            return std::nullopt;
        m_lightness = le16(p, 0);
        [[fallthrough]];
    case 0x824B:
        answer = status(0x824E);
        putLe(answer, m_lightness);
        return opcode == 0x824D ? std::nullopt : std::optional(answer);
    case 0x8264:
    case 0x8265: {
        if (p.size() < 5)
            return std::nullopt;
        std::uint16_t kelvin = le16(p, 0);
        // Outside 800-20000 K is prohibited: the set is ignored.
        if (kelvin < 800 || kelvin > 20000)
            return std::nullopt;
        m_temperature = kelvin;
        m_deltaUV = le16(p, 2);
        [[fallthrough]];
    }
    case 0x8261:
        answer = status(0x8266);
        putLe(answer, m_temperature);
        putLe(answer, m_deltaUV);
        return opcode == 0x8265 ? std::nullopt : std::optional(answer);
    case 0x8276:
    case 0x8277:
        if (p.size() < 7)
            return std::nullopt;
        // The same field as the lightness set uses, so either kind of set shows up in both
        // statuses.
        m_lightness = le16(p, 0);
        m_hue = le16(p, 2);
        m_saturation = le16(p, 4);
        [[fallthrough]];
    case 0x826D:
        answer = status(0x8278);
        putLe(answer, m_lightness);
        putLe(answer, m_hue);
        putLe(answer, m_saturation);
        return opcode == 0x8277 ? std::nullopt : std::optional(answer);
    default:
        return std::nullopt;
    }
}

std::optional<Bytes> SimLightServer::record(std::uint8_t dpId) const
{
    auto it = m_records.find(dpId);
    if (it == m_records.end())
        return std::nullopt;
    return it->second;
}

// Starts after the frame's first byte and keys each whole record, header included, by its id. 01
// 14 01 01 03 02 00 00 00 64 gives 14 01 01 and 03 02 00 00 00 64. A repeated id keeps the last
// record; a frame of one byte gives an empty map, not a failure.
std::optional<std::map<std::uint8_t, Bytes>> SimLightServer::records(const Bytes& frame)
{
    std::map<std::uint8_t, Bytes> out;
    std::size_t at = 1;
    while (at < frame.size()) {
        // No record is shorter than three bytes, so type and length can be read after this test.
        if (frame.size() - at < 3)
            return std::nullopt;
        std::uint8_t type = frame[at + 1];
        std::size_t size = 0;
        if (type == 0 || type == 3 || type == 5)
            size = 3 + std::size_t(frame[at + 2]);
        else if (type == 1 || type == 4)
            size = 3;
        else if (type == 2)
            size = 6;
        else
            return std::nullopt;
        if (frame.size() - at < size)
            return std::nullopt;
        out[frame[at]] = Bytes(frame.begin() + std::ptrdiff_t(at), frame.begin() + std::ptrdiff_t(at + size));
        at += size;
    }
    return out;
}

std::optional<Bytes> SimLightServer::vendor(std::uint32_t opcode, const Bytes& p, std::uint16_t dst, bool toGroup)
{
    Bytes answer = lightserver::status(kVendorStatus);
    if (opcode == kVendorRead) {
        if (p.empty()) {
            answer.push_back(m_mode);
            return answer;
        }
        // A query is 01, a count and that many ids: 01 02 14 15 asks for two.
        if (p.size() < 2 || p[0] != 0x01 || p.size() != 2 + std::size_t(p[1]))
            return std::nullopt;
        answer.push_back(0x01);
        // Id 0 matches every stored record; an id without a record adds nothing.
        for (std::size_t i = 2; i < p.size(); ++i)
            for (const auto& [id, record] : m_records)
                if (p[i] == 0 || p[i] == id)
                    answer.insert(answer.end(), record.begin(), record.end());
        // Three opcode bytes and the 01 make four, so a longer answer holds at least one record.
        return answer.size() > 4 ? std::optional(answer) : std::nullopt;
    }
    bool acknowledged = opcode == kVendorWrite;
    if (p.size() == 2 && p[0] == 0x82 && p[1] == 0x00) {
        if (!toGroup)
            return std::nullopt;
        answer.insert(answer.end(), { 0x82, 0x02, std::uint8_t(dst >> 8), std::uint8_t(dst) });
        return answer;
    }
    if (p.size() == 1) {
        m_mode = p[0];
        if (!acknowledged)
            return std::nullopt;
        answer.push_back(m_mode);
        return answer;
    }
    if (p.empty() || p[0] != 0x01)
        return std::nullopt;
    auto written = records(p);
    if (!written)
        return std::nullopt;
    // Reached once the whole frame has parsed, so a malformed one stores nothing. Records with
    // other ids stay.
    for (const auto& [id, record] : *written)
        m_records[id] = record;
    if (!acknowledged)
        return std::nullopt;
    answer.insert(answer.end(), p.begin(), p.end());
    return answer;
}

}
