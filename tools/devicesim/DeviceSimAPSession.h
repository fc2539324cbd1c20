#pragma once
// DeviceSimAPSession: the device's half of the AP-mode exchange on its
// open hotspot (docs/protocols.md 30.4), without the socket: bytes from the
// app go in, bytes for the app come out, and once the sealed configuration
// opened, config() holds what the app sent. The device answers the
// configuration with its own verdict (see answer()).
//
//   DeviceSimAPSession session;
//   Bytes out = session.receive(bytesFromApp);   // the key frame after hello
//   if (auto config = session.config()) { send(session.answer(true, "")); }
//
// Anything out of order or that fails to open ends the session (failed()).
//
// Thread-safety: one thread at a time.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

struct DeviceSimAPConfig {
    std::string ssid;
    std::string password;
    std::string registerString;
};

class DeviceSimAPSession {
public:
    DeviceSimAPSession();
    ~DeviceSimAPSession();
    DeviceSimAPSession(const DeviceSimAPSession&) = delete;
    DeviceSimAPSession& operator=(const DeviceSimAPSession&) = delete;

    // Takes stream bytes; returns what to send back (possibly nothing).
    Bytes receive(const Bytes& data);
    const std::optional<DeviceSimAPConfig>& config() const { return m_config; }
    bool failed() const { return m_failed; }
    // The sealed result frame: {"ok": true} or {"ok": false, "reason"}.
    Bytes answer(bool ok, const std::string& reason);

private:
    Bytes handleFrame(std::uint8_t type, const Bytes& payload);

    Bytes m_buffer;
    Bytes m_privateKey;
    Bytes m_publicKey;
    Bytes m_appToDevice;
    Bytes m_deviceToApp;
    int m_stage { 0 };
    bool m_failed { false };
    std::optional<DeviceSimAPConfig> m_config;
};
