#pragma once
// JVWiredTokenSender: offers a pairing token to wired gateways on the local
// network (docs/protocols.md 30.6): one broadcast frame to port 30013 every
// second on the platform clock until stopped. A gateway of the named
// product (any product when empty) that has not been activated takes it
// and activates itself with the cloud.
//
//   auto sender = JVWiredTokenSender::start(registerString, productId, targets, onFailure);
//   sender->stop();
//
// The failure callback runs at most once, on the main queue, when the
// frame finds no route; the sender stops then.
//
// Thread rule: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/net/JVDatagramSender.h"

class JVWiredTokenSender : public std::enable_shared_from_this<JVWiredTokenSender> {
public:
    static constexpr std::uint16_t kPort = 30013;
    static constexpr std::uint8_t kFrameType = 0x20;
    static constexpr double kInterval = 1.0;
    using Failure = std::function<void(const NSError&)>;

    // The frame: "KV", 0x20, a big-endian 16-bit length, then the JSON
    // {"token": register string, "productId": product id}.
    static Bytes frame(const std::string& registerString, const std::string& productId);

    static Result<std::shared_ptr<JVWiredTokenSender>> start(const std::string& registerString,
        const std::string& productId, const std::string& interfaceAddress, const std::string& broadcastHost,
        std::uint16_t port, Failure failure);
    ~JVWiredTokenSender();
    void stop();
    std::size_t framesSent() const { return m_sent; }

private:
    JVWiredTokenSender() = default;
    void send();

    Bytes m_frame;
    std::string m_host;
    std::uint16_t m_port { kPort };
    Failure m_failure;
    std::unique_ptr<JVDatagramSender> m_socket;
    std::shared_ptr<NSTimer> m_timer;
    std::size_t m_sent { 0 };
};
