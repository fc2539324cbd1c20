/*
 * Turns messages into length-prefixed frames and a byte stream back into messages. Encoding builds
 * the body first and puts its length in front; decoding collects bytes until a whole body is there
 * and then parses it strictly. Both directions apply the same size limits, and numbers wider than
 * a byte travel high byte first. A message that breaks a limit encodes to empty bytes, while a bad
 * frame stops its decoder for good.
 */
#include "platform/bluetooth/JVAirLink.h"

#include <optional>

namespace {

bool airPutText(Bytes& out, const std::string& text)
{
    if (text.size() > JVAirLink::kMaxText)
        return false;
    out.push_back(std::uint8_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    return true;
}

struct AirReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at { 0 };

    // Compares with what is left instead of adding n to the position, so a large n cannot
    // overflow. u8 checks nothing itself: call has first.
    bool has(std::size_t n) const { return size - at >= n; }
    std::uint8_t u8() { return data[at++]; }
    std::optional<std::string> text()
    {
        if (!has(1))
            return std::nullopt;
        std::size_t n = u8();
        if (n > JVAirLink::kMaxText || !has(n))
            return std::nullopt;
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

std::optional<JVAirLinkMessage> airDecodeBody(const std::uint8_t* data, std::size_t size)
{
    AirReader r { data, size };
    // The fixed head is 7 bytes: type 1, id 4, flags 1, rssi 1.
    if (!r.has(7))
        return std::nullopt;
    JVAirLinkMessage m;
    std::uint8_t type = r.u8();
    if (!JVAirLink::knownType(type))
        return std::nullopt;
    m.type = JVAirType(type);
    for (int i = 0; i < 4; ++i)
        m.id = (m.id << 8) | r.u8();
    m.flags = r.u8();
    m.rssi = std::int8_t(r.u8());
    for (std::string* field : { &m.peer, &m.service, &m.characteristic }) {
        auto t = r.text();
        if (!t)
            return std::nullopt;
        *field = std::move(*t);
    }
    if (!r.has(2))
        return std::nullopt;
    std::size_t n = std::size_t(r.u8()) << 8;
    n |= r.u8();
    // The value must fill the body exactly; bytes left over make the frame bad just as missing
    // ones do.
    if (n > JVAirLink::kMaxValue || r.size - r.at != n)
        return std::nullopt;
    m.value.assign(data + r.at, data + r.size);
    return m;
}

} // namespace

bool JVAirLink::knownType(std::uint8_t type)
{
    // 4 is a gap in JVAirType. A type added to the enum must be let in here too, or the decoder
    // fails on its first frame.
    return (type >= 1 && type <= 3) || (type >= 5 && type <= 22);
}

Bytes JVAirLink::encodeClock(long long milliseconds)
{
    Bytes out(8);
    auto v = std::uint64_t(milliseconds);
    // Fills from the last byte back: 1000 is 0x3E8, so the bytes end in 03 E8 after six zeros.
    // Negative readings survive the trip through the unsigned type.
    for (int i = 7; i >= 0; --i, v >>= 8)
        out[std::size_t(i)] = std::uint8_t(v & 0xff);
    return out;
}

std::optional<long long> JVAirLink::decodeClock(const Bytes& value)
{
    if (value.size() != 8)
        return std::nullopt;
    std::uint64_t v = 0;
    for (auto b : value)
        v = (v << 8) | b;
    return (long long)(v);
}

Bytes JVAirLink::encode(const JVAirLinkMessage& m)
{
    if (m.value.size() > kMaxValue)
        return {};
    Bytes body;
    body.push_back(std::uint8_t(m.type));
    for (int i = 3; i >= 0; --i)
        body.push_back(std::uint8_t(m.id >> (8 * i)));
    body.push_back(m.flags);
    body.push_back(std::uint8_t(m.rssi));
    if (!airPutText(body, m.peer) || !airPutText(body, m.service) || !airPutText(body, m.characteristic))
        return {};
    body.push_back(std::uint8_t(m.value.size() >> 8));
    body.push_back(std::uint8_t(m.value.size()));
    body.insert(body.end(), m.value.begin(), m.value.end());
    // With the present limits the largest body is 7 + 3 * 65 + 2 + 512 = 716 bytes, well inside
    // kMaxBody.
    if (body.size() > kMaxBody)
        return {};
    Bytes out { std::uint8_t(body.size() >> 8), std::uint8_t(body.size()) };
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<JVAirLinkMessage> JVAirLinkDecoder::append(const std::uint8_t* data, std::size_t size)
{
    std::vector<JVAirLinkMessage> out;
    if (m_failed)
        return out;
    m_buffer.insert(m_buffer.end(), data, data + size);
    std::size_t at = 0;
    while (m_buffer.size() - at >= 2) {
        std::size_t n = (std::size_t(m_buffer[at]) << 8) | m_buffer[at + 1];
        // Checked before waiting for the body, so a wild length fails at once and an unfinished
        // frame never holds more than kMaxBody bytes plus its prefix.
        if (n > JVAirLink::kMaxBody) {
            m_failed = true;
            break;
        }
        if (m_buffer.size() - at - 2 < n)
            break;
        auto m = airDecodeBody(m_buffer.data() + at + 2, n);
        // There is no marker to find the next frame by, so one bad body ends the stream. Frames
        // decoded earlier in this call are still returned; handle them, then ask failed().
        if (!m) {
            m_failed = true;
            break;
        }
        out.push_back(std::move(*m));
        at += 2 + n;
    }
    // Finished frames are erased in one go after the loop; the tail of an unfinished one stays for
    // the next append.
    if (m_failed)
        m_buffer.clear();
    else
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(at));
    return out;
}
