#pragma once
// JVDatagramSender: datagrams sent from one chosen interface, for pairing
// runs that speak to devices on the Wi-Fi network alone. It binds to the
// interface's address (so a broadcast leaves there and not on a wired or
// cellular route) and sends multicast out of that interface too. Only the
// length and the destination of a datagram matter to the runs that use
// it, so it sends filler bytes.
//
//   auto sender = JVDatagramSender::open("192.168.1.20");
//   if (!sender) ... sender.error() says why (no such address: "no route")
//   Status sent = (*sender)->sendLength(515, "255.255.255.255", 30011);
//
// Errors: domain kErrorDomain; kNoRoute when the address is not one of this
// machine's or the network is unreachable, kSendFailed otherwise.
//
// Thread-safety: one thread at a time.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVDatagramSender {
public:
    static constexpr const char* kErrorDomain = "JVDatagramSenderErrorDomain";
    static constexpr long kNoRoute = 1;
    static constexpr long kSendFailed = 2;
    static constexpr std::size_t kMaxLength = 1472;

    // "0.0.0.0" leaves the choice to the routes.
    static Result<std::unique_ptr<JVDatagramSender>> open(const std::string& interfaceAddress);
    ~JVDatagramSender();
    JVDatagramSender(const JVDatagramSender&) = delete;
    JVDatagramSender& operator=(const JVDatagramSender&) = delete;

    Status sendLength(std::size_t length, const std::string& host, std::uint16_t port);
    // A datagram with these bytes, for the few frames whose content counts.
    Status sendData(const Bytes& data, const std::string& host, std::uint16_t port);

private:
    explicit JVDatagramSender(int fd)
        : m_fd(fd)
    {
    }
    Status sendBytes(const std::uint8_t* data, std::size_t length, const std::string& host, std::uint16_t port);
    int m_fd { -1 };
};
