// The pinger's packets (layout, checksum, sequence wrap, which datagrams
// are replies) as tables, and real ICMP echo to loopback: the reply is
// matched, timed on the platform clock and handed over once; a host that
// does not resolve fails start.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/net/JVSocketPing.h"

namespace {

// Checks JVSocketPing at two levels: its packet building, checksum and reply matching without any
// network, and its start, send and stop on real sockets. The Recorder stands in as delegate and
// stores what the pinger reports, so a test acts, drives the run loop until the awaited entry
// appears, then compares the lists. The fixture sets up the main run loop and a manual clock
// first, since callbacks and round-trip times depend on them. Hand-built datagrams feed the
// matching table, so those cases do not lean on the pinger's own encoder.
struct Recorder : JVSocketPingDelegate {
    std::optional<std::string> started;
    std::optional<NSError> failed;
    std::vector<std::uint16_t> sent, replies;
    std::vector<int> ttls;
    std::vector<double> elapsed;
    std::vector<NSError> sendErrors;
    int unexpected { 0 };

    void jv_socketPing_didStartWithAddress(JVSocketPing&, const std::string& address) override { started = address; }
    void jv_socketPing_didFailWithError(JVSocketPing&, const NSError& e) override { failed = e; }
    void jv_socketPing_didSendPacket(JVSocketPing&, const Bytes&, std::uint16_t s) override { sent.push_back(s); }
    void jv_socketPing_didFailToSendPacket(JVSocketPing&, const Bytes&, std::uint16_t, const NSError& e) override
    {
        sendErrors.push_back(e);
    }
    void jv_socketPing_didReceivePingResponsePacket(JVSocketPing&, const Bytes&, int ttl, std::uint16_t s, double t) override
    {
        // The three lists grow together, so the same index in replies, ttls and elapsed describes
        // one reply.
        replies.push_back(s);
        ttls.push_back(ttl);
        elapsed.push_back(t);
    }
    void jv_socketPing_didReceiveUnexpectedPacket(JVSocketPing&, const Bytes&) override { ++unexpected; }
};

// Why this system gives no unprivileged ICMP socket, or nothing when it does.
std::optional<std::string> icmpUnavailable()
{
    // Opening a socket is the probe itself: a datagram ICMP socket is granted or refused at
    // creation, so nothing has to be sent. The descriptor is closed again at once on success.
    int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
        return std::string("no unprivileged ICMP socket here (") + std::strerror(errno)
            + "); net.ipv4.ping_group_range must include this user's group";
    ::close(fd);
    return std::nullopt;
}

// An ICMP message "ping" with its sum as worked out by hand: a bad sum
// stays bad whatever the pinger's own checksum code does.
Bytes icmp(std::uint8_t type, std::uint8_t code, std::uint16_t identifier, std::uint16_t sequence, std::uint16_t sum)
{
    // The 16-bit fields go out high byte first, as on the wire. Eight header bytes and the four
    // letters give 12 bytes, a length the reply test relies on when it cuts the message off the
    // end of a datagram.
    return { type, code, std::uint8_t(sum >> 8), std::uint8_t(sum), std::uint8_t(identifier >> 8), std::uint8_t(identifier),
        std::uint8_t(sequence >> 8), std::uint8_t(sequence), 'p', 'i', 'n', 'g' };
}

// As a raw IPv4 socket hands it over: a 20-byte header, TTL 63, protocol 1.
Bytes inIPv4(const Bytes& message)
{
    // The total length is a single byte here, 20 + 12 = 32 for the messages in this test, so a
    // message must stay at or below 235 bytes. The header's own checksum is left at zero.
    Bytes d { 0x45, 0, 0, std::uint8_t(20 + message.size()), 0, 0, 0, 0, 63, 1, 0, 0, 10, 77, 2, 2, 10, 77, 1, 2 };
    d.insert(d.end(), message.begin(), message.end());
    return d;
}

class JVSocketPingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before a test waits on callbacks: the thread running the test becomes the main
        // one, and NSRunLoop::runUntil then drives it.
        NSRunLoop::adoptCurrentThreadAsMain();
        // From here on time moves when a test advances it, which is what lets the loopback test
        // put an upper bound on a round trip.
        clock = ManualClock::install(1'700'000'000.0);
    }

    std::shared_ptr<ManualClock> clock;
};

} // namespace

TEST_F(JVSocketPingTest, ChecksumFollowsTheInternetSum)
{
    struct Case {
        std::vector<std::uint8_t> data;
        std::uint16_t sum;
    };
    // Covers the edges of the sum: no data leaves 0, complemented to 0xFFFF; a lone odd byte
    // counts as the high half of a word, so FF is 0xFF00 and gives 0x00FF. In the last row 0x0800
    // + 0x1234 + 0x0001 = 0x1A35, whose complement is 0xE5CA.
    for (const auto& c : std::vector<Case> {
             { {}, 0xFFFF },
             { { 0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7 }, 0x220D }, // RFC 1071's example, complemented
             { { 0xFF }, 0x00FF },
             { { 0xFF, 0xFF, 0xFF, 0xFF }, 0x0000 },
             { { 0x08, 0x00, 0x00, 0x00, 0x12, 0x34, 0x00, 0x01 }, 0xE5CA },
         }) {
        EXPECT_EQ(JVSocketPing::checksum(c.data.data(), c.data.size()), c.sum);
    }
}

TEST_F(JVSocketPingTest, AnEchoRequestCarriesIdentifierSequenceAndAValidSum)
{
    JVSocketPing ping("127.0.0.1");
    // No payload and an empty payload are different requests: the first gets the default body, the
    // second a bare 8-byte header. The three-byte one makes an 11-byte packet, so the sum also has
    // to cope with an odd length.
    for (auto payload : { std::optional<Bytes>(), std::optional<Bytes>(Bytes { 1, 2, 3 }), std::optional<Bytes>(Bytes {}) }) {
        Bytes packet = ping.packetWithPingData(payload);
        const std::size_t body = payload ? payload->size() : JVSocketPing::kDefaultPayloadSize;
        // Fatal on a mismatch, because the byte reads and the std::equal below would otherwise run
        // past the packet.
        ASSERT_EQ(packet.size(), 8 + body);
        EXPECT_EQ(packet[0], 8);
        EXPECT_EQ(packet[1], 0);
        EXPECT_EQ((packet[4] << 8) | packet[5], ping.identifier());
        // Still the next number after building: making a packet does not advance the sequence,
        // sending does.
        EXPECT_EQ((packet[6] << 8) | packet[7], ping.nextSequenceNumber());
        // A packet with its own sum in place sums to zero.
        EXPECT_EQ(JVSocketPing::checksum(packet.data(), packet.size()), 0);
        if (payload) {
            EXPECT_TRUE(std::equal(payload->begin(), payload->end(), packet.begin() + 8));
        }
    }
}

TEST_F(JVSocketPingTest, SendingUnstartedFailsWithAPosixErrorAndStillAdvances)
{
    JVSocketPing ping("127.0.0.1");
    auto recorder = std::make_shared<Recorder>();
    ping.setDelegate(recorder);
    for (int i = 0; i < 3; ++i)
        ping.sendPacket(ping.packetWithPingData(std::nullopt));
    // Checked without running the loop: the failures reach the delegate inside sendPacket itself.
    ASSERT_EQ(recorder->sendErrors.size(), 3u);
    EXPECT_EQ(recorder->sendErrors[0].domain(), JVSocketPing::kErrorDomain);
    EXPECT_EQ(recorder->sendErrors[0].code(), EBADF);
    EXPECT_TRUE(recorder->sent.empty());
    EXPECT_EQ(ping.nextSequenceNumber(), 3);
    EXPECT_FALSE(ping.nextSequenceNumberHasWrapped());
    EXPECT_TRUE(ping.IPAddress().empty());
}

TEST_F(JVSocketPingTest, TheSequenceNumberWrapsAfter65536Sends)
{
    JVSocketPing ping("127.0.0.1");
    // Unstarted sends advance the number too, so the whole 16-bit range can be walked without a
    // socket.
    for (int i = 0; i < 65535; ++i)
        ping.sendPacket(ping.packetWithPingData(Bytes {}));
    EXPECT_EQ(ping.nextSequenceNumber(), 65535);
    EXPECT_FALSE(ping.nextSequenceNumberHasWrapped());
    ping.sendPacket(ping.packetWithPingData(Bytes {}));
    EXPECT_EQ(ping.nextSequenceNumber(), 0);
    EXPECT_TRUE(ping.nextSequenceNumberHasWrapped());
    ping.sendPacket(ping.packetWithPingData(Bytes {}));
    EXPECT_TRUE(ping.nextSequenceNumberHasWrapped()) << "the flag stays once set";
}

TEST_F(JVSocketPingTest, OnlyAReplyToAnEchoSentReachesTheDelegateWithoutItsIPHeader)
{
    const Bytes reply3 = icmp(0, 0, 0x4242, 3, 0xdee9);
    // The sum is arbitrary, and the IPv6 row still expects a match, so the pinger must not verify
    // it.
    const Bytes reply6 = icmp(129, 0, 0x4242, 3, 0x1234); // the kernel checks an ICMPv6 sum
    struct Case {
        const char* name;
        Bytes datagram;
        bool ipv6, raw;
        // The next number to be sent, whether numbering has already wrapped, and the numbers whose
        // sends succeeded. A reply must pass both the range check and the membership check.
        std::uint16_t next;
        bool wrapped;
        std::set<std::uint16_t> sent;
        std::optional<int> ttl; // none: unexpected
    };
    // Each rejected IPv4 message carries a sum that is right for its changed field, except the
    // checksum row, so just one thing is wrong at a time. Setting the code to 1 adds one to the
    // sum and turns 0xdee9 into 0xdee8, for example. After the wrap, with 10 next, 0xFFFA (65530)
    // is 16 behind and accepted, while 0xFDE8 (65000) is 546 behind and refused although it is in
    // the sent set.
    for (const auto& c : std::vector<Case> {
             { "raw IPv4 reply: the header's TTL, the header gone", inIPv4(reply3), false, true, 5, false, { 1, 3 }, 63 },
             { "datagram IPv4 reply: the socket's TTL", reply3, false, false, 5, false, { 3 }, 7 },
             { "IPv6 reply: no TTL", reply6, true, false, 5, false, { 3 }, 0 },
             { "wrong checksum", inIPv4(icmp(0, 0, 0x4242, 3, 0xdee8)), false, true, 5, false, { 3 }, std::nullopt },
             { "non-zero code", inIPv4(icmp(0, 1, 0x4242, 3, 0xdee8)), false, true, 5, false, { 3 }, std::nullopt },
             { "our own request", inIPv4(icmp(8, 0, 0x4242, 3, 0xd6e9)), false, true, 5, false, { 3 }, std::nullopt },
             { "another pinger's identifier", inIPv4(icmp(0, 0, 0x4243, 3, 0xdee8)), false, true, 5, false, { 3 }, std::nullopt },
             { "a number whose send failed", inIPv4(icmp(0, 0, 0x4242, 2, 0xdeea)), false, true, 5, false, { 1, 3 }, std::nullopt },
             { "a number not sent yet", inIPv4(icmp(0, 0, 0x4242, 5, 0xdee7)), false, true, 5, false, { 3 }, std::nullopt },
             { "a raw socket's datagram without its header", reply3, false, true, 5, false, { 3 }, std::nullopt },
             { "after the wrap, a few behind", icmp(0, 0, 0x4242, 0xFFFA, 0xdef1), false, false, 10, true, { 0xFFFA }, 7 },
             { "after the wrap, too far behind", icmp(0, 0, 0x4242, 0xFDE8, 0xe103), false, false, 10, true, { 0xFDE8 },
                 std::nullopt },
         }) {
        SCOPED_TRACE(c.name);
        // The 7 is the TTL reported by the socket. It should show up just for the IPv4 datagram
        // socket: a raw one takes 63 from the header, and IPv6 yields 0.
        auto reply = JVSocketPing::replyInDatagram(c.datagram, 7, c.ipv6, c.raw, 0x4242, c.next, c.wrapped, c.sent);
        ASSERT_EQ(reply.has_value(), c.ttl.has_value());
        if (!reply)
            continue;
        EXPECT_EQ(reply->ttl, *c.ttl);
        // Counting 12 bytes back from the end finds the ICMP message whether or not an IP header
        // precedes it.
        const Bytes message(c.datagram.end() - 12, c.datagram.end());
        EXPECT_EQ(reply->packet, message);
        EXPECT_EQ(reply->sequence, (message[6] << 8) | message[7]);
    }
}

TEST_F(JVSocketPingTest, TheDefaultPayloadCountsDownFromNinetyNine)
{
    JVSocketPing ping("127.0.0.1");
    // Builds without sending, so calling it leaves the count where it was.
    auto payloadOf = [&] {
        Bytes packet = ping.packetWithPingData(std::nullopt);
        EXPECT_EQ(packet.size(), 64u);
        return std::string(packet.begin() + 8, packet.end());
    };
    const std::string first = payloadOf();
    // The number is right-aligned in a 28-character field. With the 28 characters of text after it
    // the body is 56 bytes, and the 8-byte header makes 64.
    EXPECT_EQ(first.substr(0, JVSocketPing::kCountdownWidth), std::string(26, ' ') + "99");
    const std::string text = first.substr(JVSocketPing::kCountdownWidth);
    EXPECT_EQ(text.size(), 28u);
    // The NUL is built by length because a "\0" literal would convert to an empty search set,
    // which matches nothing.
    EXPECT_EQ(text.find_first_of(std::string(1, '\0')), std::string::npos);
    // Sends move the count on, whether they reach a socket or not.
    for (const auto& [sends, count] : std::vector<std::pair<int, std::string>> { { 1, "98" }, { 9, "89" }, { 89, "0" }, { 1, "99" } }) {
        for (int i = 0; i < sends; ++i)
            ping.sendPacket(ping.packetWithPingData(std::nullopt));
        const std::string payload = payloadOf();
        EXPECT_EQ(payload.substr(0, JVSocketPing::kCountdownWidth), std::string(28 - count.size(), ' ') + count)
            << "at sequence " << ping.nextSequenceNumber();
        EXPECT_EQ(payload.substr(JVSocketPing::kCountdownWidth), text);
    }
}

TEST_F(JVSocketPingTest, StartFailsAsNotFoundOrAsAFailedLookup)
{
    struct Case {
        const char* host;
        JVSocketPing::AddressStyle style;
        long code;
        bool lookupCode;
    };
    for (const Case& c : std::vector<Case> {
             // Only an IPv6 address, IPv4 asked for: the host is not found.
             { "::1", JVSocketPing::AddressStyle::IPv4, JVSocketPing::kHostNotFound, false },
             { "127.0.0.1", JVSocketPing::AddressStyle::IPv6, JVSocketPing::kHostNotFound, false },
             // The lookup itself fails: its getaddrinfo code goes along.
             { "no-such-host.invalid", JVSocketPing::AddressStyle::Any, JVSocketPing::kResolveFailed, true },
         }) {
        auto ping = std::make_shared<JVSocketPing>(c.host);
        ping->setAddressStyle(c.style);
        auto recorder = std::make_shared<Recorder>();
        ping->setDelegate(recorder);
        ping->start();
        // Waits for either outcome, so an unexpected start ends the wait at once and is reported
        // by the next check instead of by a time-out.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return recorder->failed || recorder->started; }, 20.0)) << c.host;
        ASSERT_TRUE(recorder->failed) << c.host;
        EXPECT_FALSE(recorder->started) << c.host;
        EXPECT_EQ(recorder->failed->domain(), JVSocketPing::kResolveErrorDomain) << c.host;
        EXPECT_EQ(recorder->failed->code(), c.code) << c.host;
        // Null when the lookup worked but gave no address of the wanted family; there is no
        // resolver code to pass on then.
        const NSError* lookup = recorder->failed->underlyingError();
        EXPECT_EQ(lookup != nullptr, c.lookupCode) << c.host;
        if (lookup) {
            EXPECT_EQ(lookup->domain(), JVSocketPing::kGetAddrInfoFailureKey);
            EXPECT_NE(lookup->code(), 0);
        }
        EXPECT_TRUE(ping->IPAddress().empty()) << c.host;
    }
}

TEST_F(JVSocketPingTest, EchoesToLoopbackAreAnsweredAndTimedOnTheClock)
{
    if (auto why = icmpUnavailable())
        GTEST_SKIP() << *why;
    auto ping = std::make_shared<JVSocketPing>("localhost");
    ping->setAddressStyle(JVSocketPing::AddressStyle::IPv4);
    auto recorder = std::make_shared<Recorder>();
    ping->setDelegate(recorder);
    ping->start();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return recorder->failed || recorder->started; }, 20.0));
    ASSERT_FALSE(recorder->failed) << recorder->failed->message();
    EXPECT_EQ(*recorder->started, "127.0.0.1");
    EXPECT_EQ(ping->IPAddress(), "127.0.0.1");

    for (std::uint16_t i = 0; i < 3; ++i) {
        ping->sendPacket(ping->packetWithPingData(std::nullopt));
        // Each round waits for its reply before the next send, so a single advance of 0.25 falls
        // within a round trip. Sending all three first could let the earliest reply measure up to
        // 0.75.
        clock->advance(0.25);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return recorder->replies.size() == i + 1u; }, 10.0));
    }
    EXPECT_EQ(recorder->sent, (std::vector<std::uint16_t> { 0, 1, 2 }));
    EXPECT_EQ(recorder->replies, (std::vector<std::uint16_t> { 0, 1, 2 }));
    // Timed on the platform clock: never more than it moved.
    for (double t : recorder->elapsed) {
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 0.25);
    }
    for (int ttl : recorder->ttls)
        EXPECT_GT(ttl, 0);
    // Zero also means the pinger's own requests, which loopback carries too, were not reported as
    // stray packets.
    EXPECT_EQ(recorder->unexpected, 0);

    ping->stop();
    EXPECT_TRUE(ping->IPAddress().empty());
    // A send after stop fails.
    ping->sendPacket(ping->packetWithPingData(std::nullopt));
    // The sends before stop all succeeded, so this one error belongs to the send after it.
    EXPECT_EQ(recorder->sendErrors.size(), 1u);
    // Drains pending callbacks before counting, so a reply delivered late would show up as a
    // fourth entry.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->replies.size(), 3u);
}
