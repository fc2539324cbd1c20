// The network diagnosis reads datagrams from the network: ICMP echo replies
// (with or without their IPv4 header), DNS answers and the traceroute's
// queued errors take any bytes. Its
// developer tools open sealed files and heal any text.

#include <arpa/inet.h>

#include <algorithm>

#include "features/diagnostics/netdiag/debug/JVDebugData.h"
#include "platform/foundation/Utf8.h"
#include "platform/net/diagnosis/JVDnsMessage.h"
#include "platform/net/diagnosis/JVIcmpEcho.h"
#include "platform/net/diagnosis/JVTraceRoute.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

// The first byte picks the family, the header mode and the sequence window;
// a reply that validates lies inside the datagram, sums to zero and carries
// an acceptable sequence.
int diagEchoReply(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const bool ipv6 = data[0] & 1, withHeader = data[0] & 2, wrapped = data[0] & 4;
    const std::uint16_t next = std::uint16_t((data[1] << 8) | data[2]);
    const Bytes datagram(data + 3, data + size);
    std::int64_t ttl = -1;
    const std::size_t offset = JVIcmpEcho::icmpHeaderOffsetInIPv4Packet(datagram, &ttl);
    if (offset != JVIcmpEcho::kNotFound)
        JV_FUZZ_CHECK(offset >= 20 && offset + 8 <= datagram.size() && ttl >= 0 && ttl <= 255);
    const std::uint16_t identifier = datagram.size() >= 6 ? std::uint16_t((datagram[4] << 8) | datagram[5]) : 0;
    if (auto reply = JVIcmpEcho::validateReply(datagram, ipv6, withHeader, identifier, next, wrapped)) {
        JV_FUZZ_CHECK(reply->offset + 8 <= datagram.size());
        JV_FUZZ_CHECK(JVIcmpEcho::sequenceAcceptable(reply->sequence, next, wrapped));
        if (!ipv6)
            JV_FUZZ_CHECK(JVIcmpEcho::checksum(datagram.data() + reply->offset, datagram.size() - reply->offset) == 0);
    }
    return 0;
}

// An answer that parses gives only dotted IPv4 addresses.
int diagDnsAnswer(const std::uint8_t* data, std::size_t size)
{
    const Bytes datagram(data, data + size);
    const std::uint16_t id = size >= 2 ? std::uint16_t((data[0] << 8) | data[1]) : 0;
    if (auto answer = JVDnsMessage::parseAnswer(datagram, id)) {
        JV_FUZZ_CHECK(answer->rcode >= 0 && answer->rcode <= 15);
        for (const auto& address : answer->addresses) {
            in_addr parsed {};
            JV_FUZZ_CHECK(inet_pton(AF_INET, address.c_str(), &parsed) == 1);
        }
    }
    return 0;
}

// An error-queue message that parses names a dotted IPv4 offender.
int diagTraceError(const std::uint8_t* data, std::size_t size)
{
    if (auto error = JVTraceRoute::parseQueuedError(data, size)) {
        in_addr parsed {};
        JV_FUZZ_CHECK(inet_pton(AF_INET, error->offender.c_str(), &parsed) == 1);
    }
    return 0;
}

// Healed bytes are valid UTF-8, and valid UTF-8 heals to itself.
int debugUtf8Healing(const std::uint8_t* data, std::size_t size)
{
    const Bytes in(data, data + size);
    const Bytes healed = debug_dataByHealingUTF8Stream(in);
    const std::string text = stringFromBytes(healed);
    JV_FUZZ_CHECK(isValidUTF8(text));
    JV_FUZZ_CHECK(debug_dataByHealingUTF8Stream(healed) == healed);
    JV_FUZZ_CHECK(debug_UTF8String(in) == text);
    if (isValidUTF8(stringFromBytes(in)))
        JV_FUZZ_CHECK(healed == in);
    return 0;
}

// The first byte is the passphrase's length; the rest is taken as a sealed
// file. Whatever opens seals again and opens to the same bytes.
int debugOpensslFormat(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t keyLength = std::min<std::size_t>(data[0], size - 1);
    const std::string key(reinterpret_cast<const char*>(data + 1), keyLength);
    const Bytes sealed(data + 1 + keyLength, data + size);
    if (auto opened = debug_AES256DecryptWithKey(sealed, key)) {
        JV_FUZZ_CHECK(opened->size() + 16 + 1 <= sealed.size());
        auto again = debug_AES256EncryptWithKey(*opened, key);
        JV_FUZZ_CHECK(again && debug_AES256DecryptWithKey(*again, key) == opened);
    }
    return 0;
}

} // namespace jvfuzz
