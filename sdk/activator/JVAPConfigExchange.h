#pragma once
// JVAPConfigExchange: the app's half of the AP-mode exchange with a
// device's open hotspot (docs/protocols.md 30.4). The hotspot has no
// password, so the Wi-Fi password and the register string never cross it
// in clear: both sides agree on keys with X25519, derive one AES-256-GCM
// key per direction with HKDF-SHA256, and the app sends its one sealed
// configuration, to which the device answers with one sealed result.
//
//   JVAPConfigExchange exchange;
//   send(exchange.hello());
//   auto config = exchange.configFrame(deviceReply, ssid, password, registerString);
//   send(*config);
//   auto result = exchange.readResult(resultFrame);   // {"ok": true} or an error
//
// Frames: "KV", type (1 hello, 2 device key, 3 configuration, 4 result),
// a big-endian 16-bit payload length, the payload. JVAPFrameReader cuts
// them out of a TCP stream.
//
// Thread-safety: one exchange per thread at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

struct JVAPFrame {
    static constexpr std::uint16_t kPort = 6669;
    static constexpr std::size_t kHeader = 5;
    static constexpr std::size_t kMaxPayload = 1024;
    enum Type : std::uint8_t { Hello = 1, DeviceKey = 2, Config = 3, Result = 4 };

    std::uint8_t type { 0 };
    Bytes payload;

    Bytes encode() const;
};

// Cuts whole frames out of a byte stream; a frame with a bad magic or a
// payload past kMaxPayload breaks the stream for good.
class JVAPFrameReader {
public:
    void append(const Bytes& data);
    std::optional<JVAPFrame> next();
    bool broken() const { return m_broken; }

private:
    Bytes m_buffer;
    bool m_broken { false };
};

class JVAPConfigExchange {
public:
    static constexpr const char* kInfo = "kalvor/ap-config/v1";

    JVAPConfigExchange();
    ~JVAPConfigExchange();
    JVAPConfigExchange(const JVAPConfigExchange&) = delete;
    JVAPConfigExchange& operator=(const JVAPConfigExchange&) = delete;

    // The hello frame with this exchange's public key.
    Bytes hello() const;
    // From the device's key frame: the sealed configuration frame.
    Result<Bytes> configFrame(const JVAPFrame& deviceKey, std::string_view ssid, std::string_view password,
        std::string_view registerString);
    // The device's answer, opened: {"ok": true} or {"ok": false, "reason"}.
    Result<Value> readResult(const JVAPFrame& result) const;

private:
    struct Keys;
    Bytes m_privateKey;
    Bytes m_publicKey;
    Bytes m_receiveKey;
};
