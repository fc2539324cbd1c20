// The diagnosis package's pure parts as tables: the Internet checksum, the
// echo layout and payload, the IPv4 header offset, the sequence window,
// reply validation, the DNS query and answer, and the local tables read
// from text.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <netinet/in.h>

#include <cstring>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/net/diagnosis/JVDnsMessage.h"
#include "platform/net/diagnosis/JVIcmpEcho.h"
#include "platform/net/diagnosis/JVLocalNetInfo.h"
#include "platform/net/diagnosis/JVTraceRoute.h"

namespace {

// An IPv4 datagram around `icmp`, as a raw socket hands it over.
Bytes withIPv4Header(const Bytes& icmp, std::uint8_t ihlWords = 5, std::uint8_t protocol = 1, std::uint8_t ttl = 63)
{
    Bytes d(std::size_t(ihlWords) * 4, 0);
    d[0] = std::uint8_t(0x40 | ihlWords);
    d[8] = ttl;
    d[9] = protocol;
    d.insert(d.end(), icmp.begin(), icmp.end());
    return d;
}

// The echo request turned into its reply, checksum redone.
Bytes replyTo(Bytes request, std::uint8_t type = JVIcmpEcho::kEchoReply4, std::uint8_t code = 0)
{
    request[0] = type;
    request[1] = code;
    request[2] = request[3] = 0;
    std::uint16_t sum = JVIcmpEcho::checksum(request.data(), request.size());
    request[2] = std::uint8_t(sum >> 8);
    request[3] = std::uint8_t(sum & 0xFF);
    return request;
}

} // namespace

TEST(JVNetDiagnosisPacketTest, ChecksumFollowsRfc1071)
{
    struct Case {
        Bytes data;
        std::uint16_t sum;
    };
    for (const auto& c : std::vector<Case> {
             { {}, 0xFFFF },
             { { 0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7 }, 0x220D }, // RFC 1071's own example
             { { 0xFF }, 0x00FF },                                           // an odd byte counts as the high half
             { { 0xFF, 0xFF, 0x00, 0x01 }, 0xFFFE },                         // the carry wraps around
         })
        EXPECT_EQ(JVIcmpEcho::checksum(c.data.data(), c.data.size()), c.sum);
}

TEST(JVNetDiagnosisPacketTest, EchoRequestLayoutAndDefaultPayload)
{
    struct Case {
        bool ipv6;
        std::uint16_t sequence;
        std::string number; // the payload's counter, trimmed
    };
    for (const auto& c : std::vector<Case> {
             { false, 0, "99" }, { false, 5, "94" }, { false, 99, "0" }, { false, 100, "99" }, { true, 65535, "64" } }) {
        SCOPED_TRACE(c.sequence);
        Bytes p = JVIcmpEcho::echoRequest(c.ipv6, 0xBEEF, c.sequence, std::nullopt);
        ASSERT_EQ(p.size(), 64u);
        EXPECT_EQ(p[0], c.ipv6 ? 128 : 8);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[4], 0xBE);
        EXPECT_EQ(p[5], 0xEF);
        EXPECT_EQ((p[6] << 8) | p[7], c.sequence);
        const std::string field(p.begin() + 8, p.begin() + 36);
        EXPECT_EQ(field.size(), 28u);
        EXPECT_EQ(field.substr(28 - c.number.size()), c.number);
        EXPECT_EQ(field.find_first_not_of(' '), 28 - c.number.size());
        if (c.ipv6)
            EXPECT_EQ(p[2] | p[3], 0) << "the system sums ICMPv6";
        else
            EXPECT_EQ(JVIcmpEcho::checksum(p.data(), p.size()), 0) << "a message carrying its sum adds up to 0";
    }
    Bytes custom = JVIcmpEcho::echoRequest(false, 1, 2, Bytes { 'a', 'b', 'c' });
    EXPECT_EQ(custom.size(), 11u);
    EXPECT_EQ(JVIcmpEcho::checksum(custom.data(), custom.size()), 0);
}

TEST(JVNetDiagnosisPacketTest, IPv4HeaderOffset)
{
    const Bytes icmp(8, 0);
    struct Case {
        const char* name;
        Bytes datagram;
        std::size_t offset;
        std::int64_t ttl; // -1: not read
    };
    Bytes v6 = withIPv4Header(icmp);
    v6[0] = 0x65;
    for (const auto& c : std::vector<Case> {
             { "plain header", withIPv4Header(icmp), 20, 63 },
             { "options", withIPv4Header(icmp, 6), 24, 63 },
             { "longest header", withIPv4Header(Bytes(8, 0), 15, 1, 7), 60, 7 },
             { "27 bytes", withIPv4Header(Bytes(7, 0)), JVIcmpEcho::kNotFound, -1 },
             { "not version 4", v6, JVIcmpEcho::kNotFound, 63 },
             { "UDP, not ICMP", withIPv4Header(icmp, 5, 17), JVIcmpEcho::kNotFound, 63 },
             { "header longer than the rest", withIPv4Header(Bytes(4, 0), 6), JVIcmpEcho::kNotFound, 63 },
             { "length below 20", [] { Bytes d = withIPv4Header(Bytes(8, 0)); d[0] = 0x44; return d; }(), JVIcmpEcho::kNotFound, 63 },
         }) {
        SCOPED_TRACE(c.name);
        std::int64_t ttl = -1;
        EXPECT_EQ(JVIcmpEcho::icmpHeaderOffsetInIPv4Packet(c.datagram, &ttl), c.offset);
        EXPECT_EQ(ttl, c.ttl);
    }
}

TEST(JVNetDiagnosisPacketTest, SequenceWindowBeforeAndAfterTheWrap)
{
    struct Case {
        std::uint16_t sequence, next;
        bool wrapped, acceptable;
    };
    for (const auto& c : std::vector<Case> {
             { 0, 1, false, true },
             { 1, 1, false, false }, // not sent yet
             { 5, 3, false, false },
             { 65535, 0, true, true }, // the last one before the wrap
             { 65500, 10, true, true },
             { 65000, 10, true, false }, // too far behind
             { 100, 220, true, false },  // exactly 120 behind
             { 101, 220, true, true },
         }) {
        SCOPED_TRACE(testing::Message() << c.sequence << " next " << c.next << (c.wrapped ? " wrapped" : ""));
        EXPECT_EQ(JVIcmpEcho::sequenceAcceptable(c.sequence, c.next, c.wrapped), c.acceptable);
    }
}

TEST(JVNetDiagnosisPacketTest, ReplyValidation)
{
    const Bytes request = JVIcmpEcho::echoRequest(false, 0x4242, 3, std::nullopt);
    const Bytes reply = replyTo(request);
    Bytes badSum = withIPv4Header(reply);
    badSum[30] ^= 0x01;
    struct Case {
        const char* name;
        Bytes datagram;
        bool ipv6, withHeader;
        std::optional<std::size_t> offset;
    };
    Bytes reply6 = JVIcmpEcho::echoRequest(true, 0x4242, 3, std::nullopt);
    reply6[0] = JVIcmpEcho::kEchoReply6;
    for (const auto& c : std::vector<Case> {
             { "raw IPv4 reply", withIPv4Header(reply), false, true, 20 },
             { "datagram IPv4 reply", reply, false, false, 0 },
             { "wrong checksum", badSum, false, true, std::nullopt },
             { "non-zero code", withIPv4Header(replyTo(request, 0, 1)), false, true, std::nullopt },
             { "our own request", withIPv4Header(request), false, true, std::nullopt },
             { "another pinger", withIPv4Header(replyTo(JVIcmpEcho::echoRequest(false, 0x4243, 3, std::nullopt))), false, true, std::nullopt },
             { "not yet sent", withIPv4Header(replyTo(JVIcmpEcho::echoRequest(false, 0x4242, 4, std::nullopt))), false, true, std::nullopt },
             { "short", Bytes(7, 0), false, false, std::nullopt },
             { "IPv6 reply, sum not ours to check", reply6, true, false, 0 },
             { "IPv6 request", JVIcmpEcho::echoRequest(true, 0x4242, 3, std::nullopt), true, false, std::nullopt },
         }) {
        SCOPED_TRACE(c.name);
        auto r = JVIcmpEcho::validateReply(c.datagram, c.ipv6, c.withHeader, 0x4242, 4, false);
        ASSERT_EQ(r.has_value(), c.offset.has_value());
        if (r) {
            EXPECT_EQ(r->offset, *c.offset);
            EXPECT_EQ(r->sequence, 3);
        }
    }
}

TEST(JVNetDiagnosisPacketTest, DnsQueryNames)
{
    const Bytes q = JVDnsMessage::buildQuery(0xA1B2, "a.bc.");
    const Bytes expected { 0xA1, 0xB2, 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0, 1, 'a', 2, 'b', 'c', 0, 0, 1, 0, 1 };
    EXPECT_EQ(q, expected);
    for (const std::string& bad : { std::string(), std::string("a..b"), std::string(64, 'x') + ".com", std::string("."),
             std::string(254, 'a') })
        EXPECT_TRUE(JVDnsMessage::buildQuery(1, bad).empty()) << bad.size();
    EXPECT_FALSE(JVDnsMessage::buildQuery(1, std::string(63, 'x') + ".com").empty());
}

TEST(JVNetDiagnosisPacketTest, DnsAnswers)
{
    // A response to "a.bc": a CNAME to itself by pointer, then two A records.
    Bytes answer = JVDnsMessage::buildQuery(0x0102, "a.bc");
    answer[2] = 0x81;
    answer[3] = 0x80;
    answer[7] = 3;
    const Bytes cname { 0xC0, 12, 0, 5, 0, 1, 0, 0, 0, 60, 0, 2, 0xC0, 12 };
    const Bytes a1 { 0xC0, 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 10, 77, 2, 2 };
    const Bytes a2 { 0xC0, 12, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 192, 0, 2, 200 };
    for (const Bytes* part : { &cname, &a1, &a2 })
        answer.insert(answer.end(), part->begin(), part->end());

    auto parsed = JVDnsMessage::parseAnswer(answer, 0x0102);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->rcode, 0);
    EXPECT_EQ(parsed->addresses, (std::vector<std::string> { "10.77.2.2", "192.0.2.200" }));

    Bytes nxdomain = JVDnsMessage::buildQuery(7, "gone.bc");
    nxdomain[2] = 0x81;
    nxdomain[3] = 0x83;
    auto none = JVDnsMessage::parseAnswer(nxdomain, 7);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->rcode, 3);
    EXPECT_TRUE(none->addresses.empty());

    struct Bad {
        const char* name;
        Bytes datagram;
        std::uint16_t id;
    };
    Bytes query = JVDnsMessage::buildQuery(0x0102, "a.bc");
    Bytes loopingLabel = answer;
    loopingLabel[12] = 0x80; // a label length with reserved bits
    for (const auto& c : std::vector<Bad> {
             { "another id", answer, 0x0103 },
             { "a query, not a response", query, 0x0102 },
             { "cut inside a record", Bytes(answer.begin(), answer.end() - 3), 0x0102 },
             { "cut inside the header", Bytes(answer.begin(), answer.begin() + 11), 0x0102 },
             { "reserved label bits", loopingLabel, 0x0102 },
         })
        EXPECT_FALSE(JVDnsMessage::parseAnswer(c.datagram, c.id)) << c.name;
}

TEST(JVNetDiagnosisPacketTest, LocalTablesFromText)
{
    const std::string route = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                              "eth0\t00010A0A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                              "eth0\t00000000\t01010A0A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    EXPECT_EQ(JVLocalNetInfo::parseRouteTable(route), "10.10.1.1");
    EXPECT_EQ(JVLocalNetInfo::parseRouteTable(route.substr(0, route.rfind("eth0"))), "") << "no default route";
    const std::string down = "Iface\tDestination\tGateway\tFlags\neth0\t00000000\t01010A0A\t0002\n";
    EXPECT_EQ(JVLocalNetInfo::parseRouteTable(down), "") << "a route that is not up";

    const std::string resolv = "# generated\nsearch lab.test\nnameserver 10.77.2.2\nnameserver   fd00::53\n"
                               "nameserver not-an-address\noptions ndots:1\nnameserver 9.9.9.9 # second\n";
    EXPECT_EQ(JVLocalNetInfo::parseResolvConf(resolv), (std::vector<std::string> { "10.77.2.2", "fd00::53", "9.9.9.9" }));

    // /proc/net/ipv6_route: destination, its prefix, source, its prefix,
    // next hop, metric, references, use, flags, interface.
    const std::string zero(32, '0');
    const std::string v6Local = "fd000000000000000000000000000000 40 " + zero + " 00 " + zero
        + " 00000100 00000001 00000000 00000001 eth0\n";
    const std::string v6Default = zero + " 00 " + zero + " 00 fe800000000000000000000000000001 00000400 00000001 "
        + "00000000 00000003 eth0\n";
    const std::string v6Unreachable = zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200 lo\n";
    EXPECT_EQ(JVLocalNetInfo::parseIPv6RouteTable(v6Local + v6Unreachable + v6Default), "fe80::1");
    EXPECT_EQ(JVLocalNetInfo::parseIPv6RouteTable(v6Local + v6Unreachable), "") << "no default route with a next hop";
    std::string v6Down = v6Default;
    v6Down.replace(v6Down.rfind("00000003"), 8, "00000002");
    EXPECT_EQ(JVLocalNetInfo::parseIPv6RouteTable(v6Down), "") << "a route that is not up";
    std::string v6Bad = v6Default;
    v6Bad.replace(v6Bad.find("fe80"), 4, "fgzz");
    EXPECT_EQ(JVLocalNetInfo::parseIPv6RouteTable(v6Bad), "");
    // The machine itself has at least its loopback.
    auto names = JVLocalNetInfo::interfaceNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "lo"), names.end());
}

// What the error queue hands over: the extended error, then the offender.
TEST(JVNetDiagnosisPacketTest, QueuedTraceRouteErrorsNameTheirOffender)
{
    auto queued = [](std::uint8_t origin, std::uint8_t type, std::uint8_t code, const char* offender, sa_family_t family) {
        sock_extended_err error {};
        error.ee_origin = origin;
        error.ee_type = type;
        error.ee_code = code;
        sockaddr_in from {};
        from.sin_family = family;
        inet_pton(AF_INET, offender, &from.sin_addr);
        std::vector<std::uint8_t> bytes(sizeof error + sizeof from);
        std::memcpy(bytes.data(), &error, sizeof error);
        std::memcpy(bytes.data() + sizeof error, &from, sizeof from);
        return bytes;
    };
    auto exceeded = queued(SO_EE_ORIGIN_ICMP, 11, 0, "10.1.0.1", AF_INET);
    auto parsed = JVTraceRoute::parseQueuedError(exceeded.data(), exceeded.size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->offender, "10.1.0.1");
    EXPECT_EQ(parsed->type, 11);
    auto unreachable = queued(SO_EE_ORIGIN_ICMP, 3, 3, "10.77.2.2", AF_INET);
    parsed = JVTraceRoute::parseQueuedError(unreachable.data(), unreachable.size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->offender, "10.77.2.2");
    EXPECT_EQ(parsed->code, 3);

    EXPECT_FALSE(JVTraceRoute::parseQueuedError(exceeded.data(), exceeded.size() - 1)) << "cut short";
    EXPECT_FALSE(JVTraceRoute::parseQueuedError(exceeded.data(), sizeof(sock_extended_err)));
    EXPECT_FALSE(JVTraceRoute::parseQueuedError(exceeded.data(), 0));
    auto local = queued(SO_EE_ORIGIN_LOCAL, 0, 0, "10.1.0.1", AF_INET);
    EXPECT_FALSE(JVTraceRoute::parseQueuedError(local.data(), local.size())) << "not from ICMP";
    auto noFamily = queued(SO_EE_ORIGIN_ICMP, 11, 0, "10.1.0.1", AF_UNSPEC);
    EXPECT_FALSE(JVTraceRoute::parseQueuedError(noFamily.data(), noFamily.size())) << "no IPv4 offender";
}
