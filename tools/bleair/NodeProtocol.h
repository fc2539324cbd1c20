#pragma once
// The radio protocols as a node speaks them, written from docs/protocols.md
// section 26 without the app's kit: subpackages, base frames, advertising
// data and the GATT table text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"

namespace bleair {

std::uint16_t nodeCrc16(const Bytes& data, std::size_t size);

// Subpackages of at most 20 bytes.
std::vector<Bytes> nodeSplit(const Bytes& frame, std::uint8_t type, std::uint8_t sequence);

class NodeJoiner {
public:
    // A whole frame once the last subpackage came; nothing otherwise (bad
    // or out-of-order subpackages start over).
    std::optional<Bytes> take(const Bytes& sub);
    // The frame type nibble of the last frame begun.
    std::uint8_t frameType() const { return m_header >> 4; }

private:
    std::uint8_t m_header { 0 };
    Bytes m_frame;
    std::uint32_t m_total { 0 };
    std::uint32_t m_next { 0 };
    bool m_open { false };
};

struct NodeFrame {
    std::uint16_t sequence { 0 };
    std::uint8_t command { 0 };
    Bytes data;
};

Bytes nodeEncodeFrame(const NodeFrame& frame);
std::optional<NodeFrame> nodeDecodeFrame(const Bytes& bytes);

struct NodeFactoryRecord {
    std::string uuid;
    std::string productId;
    // "base", "plus", "plus-wifi", "secure", "secure-wifi".
    std::string family;
    std::string factoryKey;
    std::string mac;
    bool bound { false };
    // Secure family: the auth key (64 hex digits; empty: the factory rule
    // of docs/protocols.md 43.5) and the protocol version it reports.
    std::string authKey;
    std::string pv { "3.2" };
    // Upgrades: image bytes per packet, and a node that lies about what it
    // already holds (tests of the app's checks).
    int otaPacketSize { 128 };
    bool lieAboutOffsets { false };
    // A secure or plus node's upgrade protocol: below 3 it takes the older road.
    int otaProtocol { 3 };
    // A base or plus node that shows no auth key (the 11-byte device information).
    bool noAuthKey { false };
    // A plus or secure node that answers its information query with no data.
    bool emptyDeviceInfo { false };
    // A node without a clock: it asks the app for the calendar time after
    // each query of all its points and prints the answer it gets.
    bool asksTime { false };
    // Commands the node takes without a word, as a device that is slow,
    // whose radio drops them or that says its verdict another way.
    std::vector<int> silent;
    bool keepsSilentOn(int command) const
    {
        for (int c : silent)
            if (c == command)
                return true;
        return false;
    }
    // The services and characteristics the node offers, in the table form
    // of nodeGattTable ("" offers none); unset, its family's own table.
    std::optional<std::string> gatt;
    // A BLE+Wi-Fi node's network: credentials with another password make
    // it report a network error (code 3) on its next connection.
    std::string wifiPassword;
    // The report's byte for such a password (03: wrong password).
    std::uint8_t wrongPasswordReport { 0x03 };
    // A plain BLE+Wi-Fi node's pairing key (32 hex digits; docs/protocols.md 54.5).
    std::string pairingKey { "6b616c766f722d626c652d7769666921" };
    // A plus node's newer upgrade: encryption mode (0-3) and key id (0-2);
    // mode 1 with key id 1 or 2 seals the file information, with key id 2
    // the packets too (docs/protocols.md 58.2).
    int otaEncryption { 0 };
    int otaEncryptId { 0 };
};

// The record's auth key, or the factory rule's.
std::string nodeAuthKeyOf(const NodeFactoryRecord& record);

int nodeBleType(const std::string& family);
Bytes nodeManufacturerData(const NodeFactoryRecord& record, bool bound);
// Flags, complete local name, the 16-bit service list and the manufacturer data.
Bytes nodeAdvertisingData(const NodeFactoryRecord& record, bool bound);
std::string nodeGattTable(const std::string& family);

}
