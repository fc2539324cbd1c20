#pragma once
// JVBLEChannelService: the beacon channel of a connected device, service
// 0x1920: requests are written to 0x2B24, replies notified on 0x2B23. A
// reply is text whose first character is "1" for success and "0" for
// failure, the rest describing it. docs/protocols.md 26.7.
//
//   auto channel = std::make_shared<JVBLEChannelService>();
//   channel->discoverBleChannelServices(peripheral, [](bool up) { ... });
//   channel->send("launch");
//
// Thread-safety: calls from any thread; replies on the main queue.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/ble/agent/JVBLEPeripheral.h"

class JVBLEChannelService : public std::enable_shared_from_this<JVBLEChannelService> {
public:
    using Reply = std::function<void(const std::string& reply)>;
    static constexpr std::size_t kMaxRequest = 20;

    void discoverBleChannelServices(const std::shared_ptr<JVBLEPeripheral>& peripheral,
        std::function<void(bool up)> done);
    bool isConnected() const;
    void setCompletionBlock(Reply reply);
    // False (and nothing sent) when the channel is down or the request does
    // not fit one write.
    bool send(const std::string& request);

private:
    mutable std::mutex m_lock;
    std::shared_ptr<JVBLECharacteristic> m_write;
    std::shared_ptr<JVBLECharacteristic> m_notify;
    Reply m_reply;
};
