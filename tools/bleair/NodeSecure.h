#pragma once
// The secure family as a node speaks it, written from docs/protocols.md 43
// without the app's kit: the device's keys (key 1 from its auth key, key 2
// from key 1 and the connection's random, key 4 and the session key from
// its pairing password), sealing and opening frames, and the
// device-information answer. A frame that does not open, fails its CRC or
// does not come after the last one taken is dropped.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

namespace bleair {

std::string nodeMd5Hex(const Bytes& data);
Bytes nodeRandomBytes(std::size_t count);

struct NodeSecureFrame {
    std::uint32_t sequence { 0 };
    std::uint16_t command { 0 };
    Bytes data;
    int kind { 0 };
};

class NodeSecureSession {
public:
    // A new connection: a fresh random and counters.
    NodeSecureSession(const std::string& authKeyHex, const std::string& pv, const std::string& password);

    std::optional<NodeSecureFrame> open(const Bytes& sealed);
    // Sealed under `kind` with a random IV; the device numbers its frames from 1.
    Bytes seal(std::uint16_t command, const Bytes& data, int kind);

    const Bytes& random() const { return m_random; }
    // The auth key as the device shows it (32 bytes; from 3.3 the second
    // half is zero).
    Bytes shownAuthKey() const;
    bool registersKeys() const;

private:
    std::optional<Bytes> keyOf(int kind) const;
    Bytes m_authKey;
    std::string m_pv;
    Bytes m_random;
    std::string m_key1, m_key2, m_key4, m_session;
    std::uint32_t m_out { 0 };
    std::optional<std::uint32_t> m_lastIn;
};

}
