#pragma once
// JVBLERequest: one frame on its way to a device, and what waits for its
// answer. The writer sends it; the write/notify service that made it
// matches the device's answer to it. It ends once: answered, failed, or
// (for requests that expect no answer) written; once ended it holds
// neither block, so blocks may hold the service that keeps the request.
//
// Thread-safety: finish calls from any thread; the blocks run on the main
// queue.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class JVBLERequest : public std::enable_shared_from_this<JVBLERequest> {
public:
    using Writer = std::function<void(const Bytes& subpackage, std::function<void(const std::optional<NSError>&)> done)>;
    using Success = std::function<void(const Bytes& answer)>;
    using Failure = std::function<void(const NSError& error)>;

    // How the writer sends it: 1 base frame, 2 secure, 3 BLE+Wi-Fi
    // pairing, 4 plus. A new record has 0; the writer drops a request of
    // any other value (failing it) and goes on with the next.
    int requestType { 0 };
    // The command code.
    int secType { 0 };
    // The frame type nibble of the subpackages.
    int bleProtocolV { 0 };
    std::uint8_t sequence { 0 };
    bool isSIGMesh { false };
    bool expectsAnswer { true };
    // The uuid of the device it goes to, and its cloud id.
    std::string uuid;
    std::string devId;
    // The data points a publish carries; nil for other commands.
    Value dps;
    // The key kind that sealed the frame (the first byte of a secure
    // frame), and the key as hex text: never written to a log.
    std::uint64_t secretType { 0 };
    std::string secretKey;
    double time { 0 };
    // How long the writer waits for its answer; 0: the writer's own.
    double timeout { 0 };
    // The whole frame.
    Bytes data;
    // Writes one subpackage; `done` gets the write's result.
    Writer write;
    Success success;
    Failure failure;

    bool isFinished() const { return m_finished.load(); }
    void succeed(const Bytes& answer);
    void fail(const NSError& error);
    // The writer's hook: runs (once, on the caller's thread) when the request ends.
    void setOnFinished(std::function<void()> hook);

private:
    bool claim();
    std::atomic<bool> m_finished { false };
    std::mutex m_lock;
    std::function<void()> m_onFinished;
};
