/*
 * Encodes a DNS question for a name's A records and extracts the IPv4 addresses from a response.
 * buildQuery() rejects names that do not fit the wire format by returning an empty buffer.
 * parseAnswer() walks the message with one offset, using skipName() to step over names, and checks
 * the remaining length before it reads a field.
 */
#include "platform/net/diagnosis/JVDnsMessage.h"

#include <cstdio>

namespace {

constexpr std::uint16_t kTypeA = 1, kClassIN = 1;

std::uint16_t dnsRead16(const Bytes& b, std::size_t at) { return std::uint16_t((b[at] << 8) | b[at + 1]); }

// The offset just past the name at `at`, or nothing when it runs out of the
// message or loops.
std::optional<std::size_t> skipName(const Bytes& b, std::size_t at)
{
    // A name of the 255 bytes allowed on the wire holds at most 127 one-byte labels and the
    // closing zero, so 128 rounds are enough.
    for (int labels = 0; labels < 128; ++labels) {
        if (at >= b.size())
            return std::nullopt;
        std::uint8_t length = b[at];
        if ((length & 0xC0) == 0xC0) {
            // A pointer ends the name in place; where it points is not read.
            if (at + 1 >= b.size())
                return std::nullopt;
            return at + 2;
        }
        // The top bits 01 and 10 mark neither a label nor a pointer, so the length cannot be
        // trusted.
        if (length & 0xC0)
            return std::nullopt;
        if (length == 0)
            return at + 1;
        at += 1 + length;
    }
    return std::nullopt;
}

} // namespace

namespace JVDnsMessage {

Bytes buildQuery(std::uint16_t id, const std::string& name)
{
    std::string host = name;
    // A fully qualified "example.com." is the same name; its final dot would otherwise produce an
    // empty label.
    if (!host.empty() && host.back() == '.')
        host.pop_back();
    if (host.empty() || host.size() > 253)
        return {};
    // The id, then flags 0x0100 (recursion desired), one question and three empty sections.
    Bytes out { std::uint8_t(id >> 8), std::uint8_t(id & 0xFF), 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0 };
    std::size_t start = 0;
    // The "<=" lets a dot left at the end show up as an empty label: "a.." becomes "a.", start
    // reaches 2, the size, and the name is refused. After a proper last label start is size + 1
    // and the loop ends.
    while (start <= host.size()) {
        std::size_t dot = host.find('.', start);
        if (dot == std::string::npos)
            dot = host.size();
        std::size_t length = dot - start;
        if (length == 0 || length > 63)
            return {};
        // Labels go out with their length in front: "a.bc" becomes 1 'a' 2 'b' 'c' 0.
        out.push_back(std::uint8_t(length));
        out.insert(out.end(), host.begin() + long(start), host.begin() + long(dot));
        start = dot + 1;
    }
    out.push_back(0);
    out.insert(out.end(), { 0, kTypeA, 0, kClassIN });
    return out;
}

std::optional<Answer> parseAnswer(const Bytes& b, std::uint16_t id)
{
    if (b.size() < 12 || dnsRead16(b, 0) != id || !(b[2] & 0x80))
        return std::nullopt;
    Answer answer;
    answer.rcode = b[3] & 0x0F;
    const std::uint16_t questions = dnsRead16(b, 4), answers = dnsRead16(b, 6);
    std::size_t at = 12;
    for (std::uint16_t i = 0; i < questions; ++i) {
        auto next = skipName(b, at);
        // The 4 bytes are the question's type and class.
        if (!next || *next + 4 > b.size())
            return std::nullopt;
        at = *next + 4;
    }
    for (std::uint16_t i = 0; i < answers; ++i) {
        auto next = skipName(b, at);
        // The fixed part of a record takes 10 bytes: type, class, a 4-byte time to live and the
        // data length. A record cut short discards the whole answer, including addresses already
        // collected.
        if (!next || *next + 10 > b.size())
            return std::nullopt;
        at = *next;
        const std::uint16_t type = dnsRead16(b, at), klass = dnsRead16(b, at + 2), length = dnsRead16(b, at + 8);
        at += 10;
        if (at + length > b.size())
            return std::nullopt;
        // Other records, such as the CNAMEs ahead of an address, are stepped over by their length.
        if (type == kTypeA && klass == kClassIN && length == 4) {
            char text[16];
            std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[at], b[at + 1], b[at + 2], b[at + 3]);
            answer.addresses.emplace_back(text);
        }
        at += length;
    }
    return answer;
}

} // namespace JVDnsMessage
