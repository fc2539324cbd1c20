#pragma once
// JVAPConfigClient: carries one AP-mode configuration to a device's
// hotspot over TCP (JVAPConfigExchange does the sealing) and tells once how
// it ended: the device took it (it answered "ok"), refused it (its reason),
// or the exchange broke or took longer than the time limit on the platform
// clock.
//
//   auto client = JVAPConfigClient::start("192.168.176.1", 6669, ssid, password, registerString, 10,
//       [](const std::optional<NSError>& error) { ... });   // once, on the main queue
//   client->cancel();   // no callback after this
//
// Thread rule: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/net/JVAsyncTcpSocket.h"
#include "sdk/activator/JVAPConfigExchange.h"

class JVAPConfigClient : public JVAsyncTcpSocketDelegate, public std::enable_shared_from_this<JVAPConfigClient> {
public:
    using Completion = std::function<void(const std::optional<NSError>&)>;

    static std::shared_ptr<JVAPConfigClient> start(const std::string& host, std::uint16_t port, std::string ssid,
        std::string password, std::string registerString, double timeLimit, Completion completion);
    ~JVAPConfigClient() override;
    void cancel();

    void socket_didConnectToHost(JVAsyncTcpSocket& socket, const std::string& host, std::uint16_t port) override;
    void socket_didReadData(JVAsyncTcpSocket& socket, const Bytes& data, long tag) override;
    void socketDidDisconnect(JVAsyncTcpSocket& socket, const std::optional<NSError>& error) override;

private:
    JVAPConfigClient() = default;
    void finish(std::optional<NSError> error);
    void wipe();

    std::shared_ptr<JVAsyncTcpSocket> m_socket;
    JVAPConfigExchange m_exchange;
    JVAPFrameReader m_reader;
    std::string m_ssid;
    std::string m_password;
    std::string m_registerString;
    bool m_configSent { false };
    Completion m_completion;
};
