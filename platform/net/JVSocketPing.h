#pragma once
// JVSocketPing: ICMP echo to one host over an unprivileged datagram ICMP
// socket (SOCK_DGRAM / IPPROTO_ICMP or IPPROTO_ICMPV6), so no raw-socket
// right is needed. The kernel owns the echo identifier of such a socket
// (its local "port"), adds or checks the checksum and hands replies
// without their IP header; the pinger reads that identifier back after
// binding and matches replies by it and by the sequence numbers it sent.
// A system that allows no such socket (net.ipv4.ping_group_range excludes
// the user) gets a raw socket where the process may open one (the reader
// then strips the IP header); without either, start() fails with
// kNotPermittedDomain / kNotPermitted ("ICMP not permitted").
//
//   auto ping = std::make_shared<JVSocketPing>("127.0.0.1");
//   ping->setDelegate(self);                 // held weakly
//   ping->start();                           // didStartWithAddress / didFailWithError
//   ping->sendPacket(ping->packetWithPingData(std::nullopt));
//
// Every delegate call comes on the main queue; replies are timed on the
// platform clock from the last send. The pinger never times a reply out:
// its user waits on the clock and stops it.
//
// Thread-safety: main queue only; the socket itself lives on the LAN
// I/O loop (JVSocketIOLoop).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/PeerActivity.h"
#include "platform/foundation/Value.h"

class JVSocketPing;

class JVSocketPingDelegate {
public:
    virtual ~JVSocketPingDelegate() = default;
    virtual void jv_socketPing_didStartWithAddress(JVSocketPing&, const std::string& /*address*/) { }
    virtual void jv_socketPing_didFailWithError(JVSocketPing&, const NSError&) { }
    virtual void jv_socketPing_didSendPacket(JVSocketPing&, const Bytes& /*packet*/, std::uint16_t /*sequence*/) { }
    virtual void jv_socketPing_didFailToSendPacket(JVSocketPing&, const Bytes&, std::uint16_t, const NSError&) { }
    // The reply without IP header; ttl 0 when the system gave none.
    virtual void jv_socketPing_didReceivePingResponsePacket(JVSocketPing&, const Bytes& /*packet*/, int /*ttl*/,
        std::uint16_t /*sequence*/, double /*elapsedSeconds*/) { }
    virtual void jv_socketPing_didReceiveUnexpectedPacket(JVSocketPing&, const Bytes&) { }
};

class JVSocketPing : public std::enable_shared_from_this<JVSocketPing> {
public:
    enum class AddressStyle { Any = 0, IPv4 = 1, IPv6 = 2 };
    static constexpr const char* kErrorDomain = "NSPOSIXErrorDomain";
    static constexpr const char* kNotPermittedDomain = "JVIcmpErrorDomain";
    static constexpr long kNotPermitted = 1;
    static constexpr std::size_t kDefaultPayloadSize = 56;
    // The default payload opens with 99 - (sequence mod 100), right-aligned
    // in this many characters.
    static constexpr std::size_t kCountdownWidth = 28;
    // start() fails in this domain: kResolveFailed when the lookup itself
    // failed (its getaddrinfo code rides as the underlying error, in the
    // kGetAddrInfoFailureKey domain), kHostNotFound when the name has no
    // address of the allowed family.
    static constexpr const char* kResolveErrorDomain = "kCFErrorDomainCFNetwork";
    static constexpr long kHostNotFound = 1;
    static constexpr long kResolveFailed = 2;
    static constexpr const char* kGetAddrInfoFailureKey = "kCFGetAddrInfoFailureKey";

    explicit JVSocketPing(std::string hostName);
    ~JVSocketPing();

    void setAddressStyle(AddressStyle style) { m_style = style; }
    void setDelegate(const std::shared_ptr<JVSocketPingDelegate>& delegate) { m_delegate = delegate; }

    void start();
    void stop();

    // An echo request for the resolved family carrying the next sequence
    // number; without data the payload is 56 bytes: the countdown, then a
    // fixed text.
    Bytes packetWithPingData(const std::optional<Bytes>& data) const;
    void sendPacket(const Bytes& packet);

    const std::string& hostName() const { return m_hostName; }
    // Numeric text of the resolved address; empty before start and after stop.
    const std::string& IPAddress() const { return m_address; }
    std::uint16_t identifier() const { return m_identifier; }
    std::uint16_t nextSequenceNumber() const { return m_nextSequence; }
    bool nextSequenceNumberHasWrapped() const { return m_wrapped; }
    bool isIPv6() const { return m_family == 10; }
    // The socket is raw (no datagram ICMP was allowed).
    bool isRaw() const { return m_raw; }

    // The 16-bit one's-complement sum of RFC 1071 over `data`.
    static std::uint16_t checksum(const std::uint8_t* data, std::size_t size);

    // What the delegate hears of one datagram read from the socket: the
    // echo reply it carries (the ICMP message without the IP header a raw
    // IPv4 socket leaves in front, its TTL, 0 for IPv6, and its sequence
    // number), or none for an unexpected packet, handed on as it came. A
    // reply answers one of the numbers `sent` (a send that failed has no
    // reply) inside the sequence window before `next`.
    struct Reply {
        Bytes packet;
        int ttl { 0 };
        std::uint16_t sequence { 0 };
    };
    static std::optional<Reply> replyInDatagram(const Bytes& datagram, int ttl, bool ipv6, bool raw,
        std::uint16_t identifier, std::uint16_t next, bool wrapped, const std::set<std::uint16_t>& sent);

private:
    struct Socket;
    void fail(const NSError& error);
    void opened(const std::string& address, int family, const std::string& sockaddr);
    void received(const Bytes& packet, int ttl);
    std::shared_ptr<JVSocketPingDelegate> delegate() const { return m_delegate.lock(); }

    std::string m_hostName;
    AddressStyle m_style { AddressStyle::Any };
    std::weak_ptr<JVSocketPingDelegate> m_delegate;
    std::string m_address;
    int m_family { 0 };
    std::uint16_t m_identifier { 0 };
    std::uint16_t m_nextSequence { 0 };
    bool m_wrapped { false };
    bool m_raw { false };
    std::set<std::uint16_t> m_sent;
    // An echo out counts as an exchange under way until its reply is read
    // (for at most a second of real time): a test moving its clock does
    // not time out a reply a loaded machine is still delivering.
    std::map<std::uint16_t, PeerActivity::Hold> m_awaiting;
    double m_lastSend { 0 };
    std::shared_ptr<Socket> m_socket;
    // Bumped by stop(): answers of an earlier start are dropped.
    std::uint64_t m_generation { 0 };
};
