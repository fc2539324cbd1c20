#pragma once
// The plus family as a node speaks it, written from docs/protocols.md 54
// without the app's kit: the keys of each kind (9 the auth key's first
// half with the cloud's random in front, 2 the pair key from it and the
// connection's random, 4 the login key, 5 the frame key), AES-128-ECB
// frames with their CRC, and the device-information answer. A frame that
// does not open, fails its CRC or does not come after the last one taken
// is dropped.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

namespace bleair {

struct NodePlusFrame {
    std::uint16_t sequence { 0 };
    std::uint8_t command { 0 };
    Bytes data;
    int kind { 0 };
};

// AES-128-ECB with PKCS #7; nothing for a wrong key or padding.
std::optional<Bytes> nodePlusEcb(bool encrypt, const Bytes& in, const Bytes& key);

// The upgrade session key: the CRC-8 mix of a device's 6 random bytes and
// its 6-character pairing password (docs/protocols.md 54.2).
Bytes nodeUpgradeKey(const Bytes& random, const std::string& password);

class NodePlusSession {
public:
    // A new connection: a fresh random and counters.
    NodePlusSession(const std::string& authKeyHex, const std::string& password);

    // `kind` is the first subpackage's frame-type nibble.
    std::optional<NodePlusFrame> open(const Bytes& sealed, int kind);
    // Nothing when the kind's key is not there; the device numbers its
    // frames from 1.
    std::optional<Bytes> seal(std::uint8_t command, const Bytes& data, int kind);
    const Bytes& random() const { return m_random; }
    // The first 16 bytes of the auth key.
    Bytes shownAuthKey() const;
    // The upgrade session key: the CRC-8 mix of the random and the login key.
    Bytes upgradeKey() const;

private:
    std::optional<Bytes> keyOf(int kind) const;
    std::string m_key1;
    std::string m_password;
    Bytes m_random;
    std::uint16_t m_out { 0 };
    std::optional<std::uint16_t> m_lastIn;
};

}
