#pragma once
// Node: one simulated single-point device on the air, made from its factory
// record. It advertises, answers discovery, takes subpackages on 0x2B11,
// answers base frames on 0x2B10 and keeps its data points; a bound node
// advertises so. Secure nodes speak the secure family (docs/protocols.md
// 43): sealed frames, pairing with their factory key's start, data points,
// unbinding, Wi-Fi credentials and firmware upgrades. Plus nodes speak the
// plus family (docs/protocols.md 54): ECB frames under the kind in the
// frame-type nibble, pairing with the uuid and their factory key's start,
// data points and reset. docs/protocols.md 26.
//
//   bleair::Node node(record, airPort);
//   node.start();                 // false when the air is not there
//   poll node.fd(); node.readable();
//
// Thread-safety: one thread drives every node.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/bluetooth/JVAirLink.h"
#include "tools/bleair/NodeProtocol.h"
#include "tools/bleair/NodePlus.h"
#include "tools/bleair/NodeSecure.h"

namespace bleair {

class Node {
public:
    Node(NodeFactoryRecord record, std::uint16_t airPort);
    ~Node();
    bool start();
    int fd() const { return m_fd; }
    // False once the air is gone.
    bool readable();
    const NodeFactoryRecord& record() const { return m_record; }

private:
    struct Peer {
        NodeJoiner joiner;
        bool notifying { false };
        bool channelNotifying { false };
        std::shared_ptr<NodeSecureSession> secure;
        std::shared_ptr<NodePlusSession> plus;
        // The plain BLE+Wi-Fi road: bytes of a frame coming in, the session key.
        bool wifiNotifying { false };
        Bytes wifiIn;
        Bytes wifiSession;
        bool paired { false };
    };
    struct Point {
        std::uint8_t type;
        Bytes value;
    };

    void handle(const JVAirLinkMessage& m);
    void onWrite(const std::string& central, const JVAirLinkMessage& m);
    void onFrame(const std::string& central, const NodeFrame& frame);
    void onSecureFrame(const std::string& central, const Bytes& sealed);
    void secureAnswer(const std::string& central, std::uint16_t command, const Bytes& data, int kind);
    Bytes secureDeviceInfo(const Peer& peer) const;
    // NodePlusDevice.cpp: the plus family's commands.
    void onPlusFrame(const std::string& central, const Bytes& sealed, int kind);
    void plusAnswer(const std::string& central, std::uint8_t command, const Bytes& data, int kind);
    // NodePlusOta.cpp: the plus family's upgrades and the newer road of
    // base and plus nodes; false for another command.
    bool onPlusOta(const std::string& central, std::uint8_t command, const Bytes& data, int kind);
    bool onNewerUpgradeCommand(const std::string& central, std::uint8_t command, const Bytes& data,
        const std::function<void(const Bytes&)>& reply);
    Bytes newerStartAnswer(bool allowed) const;
    void onUpgradeFrame(const std::string& central, const Bytes& frame, std::uint8_t type);
    void upgradeFrameAnswer(const std::string& central, std::uint8_t frameType, const Bytes& payload);
    void plusOlderVerdict(const std::string& central, bool ok);
    bool plusSealsFileInfo() const;
    // The key that seals the newer upgrade's records on this link; empty
    // when the node has none.
    Bytes upgradeKeyOf(const Peer& peer) const;
    // The base family's random in its device information.
    static Bytes baseRandom() { return { 0x11, 0x22, 0x33, 0x44, 0x55, 0x66 }; }
    bool plusSealsPackets() const;
    // NodeWifiConfig.cpp: the plain BLE+Wi-Fi road's frames.
    void onWifiConfigWrite(const std::string& central, const Bytes& chunk);
    void wifiConfigAnswer(const std::string& central, std::uint8_t command, const Bytes& payload);
    // NodeSecureOta.cpp: commands 12 to 16.
    void onSecureOta(const std::string& central, const NodeSecureFrame& f);
    // Base upgrade packets written to 0x2B12.
    void onBasePacket(const std::string& central, const Bytes& packet);
    void answer(const std::string& central, std::uint16_t sequence, std::uint8_t command, Bytes data);
    void report(const std::string& central, const Bytes& klv);
    // A node without a clock prints the app's answer to its time request:
    // "blenode time <uuid> <hex of the body>".
    void printTimeAnswer(const Bytes& body) const;
    Bytes allPoints() const;
    // Applies KLV records; false when they do not decode. `changed` gets
    // the records as applied.
    bool apply(const Bytes& klv, Bytes& changed);
    void advertise();
    void send(const JVAirLinkMessage& m);

    NodeFactoryRecord m_record;
    std::uint16_t m_airPort;
    int m_fd { -1 };
    JVAirLinkDecoder m_decoder;
    bool m_bound { false };
    Bytes m_authKey;
    std::uint16_t m_sequence { 0 };
    std::map<std::string, Peer> m_peers;
    std::map<std::uint8_t, Point> m_points;
    bool m_secure { false };
    bool m_plus { false };
    std::string m_devId;
    // What a Wi-Fi device was told last: {"ssid", "pwd", "token"}.
    std::string m_credentials;
    // The network error a BLE+Wi-Fi node reports on its next connection.
    std::uint8_t m_networkError { 0 };
    struct Upgrade {
        int type { -1 };
        Bytes image;
        Bytes expectedMd5;
        std::uint32_t expectedLength { 0 };
        std::uint32_t expectedCrc { 0 };
        std::uint16_t packetSize { 0 };
        std::uint32_t nextPacket { 0 };
        bool lie { false };
    };
    Upgrade m_upgrade;
    struct BaseUpgrade {
        bool open { false };
        Bytes image;
        std::uint16_t next { 0 };
        bool ended { false };
        std::uint32_t length { 0 };
        std::uint32_t crc { 0 };
    };
    BaseUpgrade m_baseUpgrade;
    // A secure or plus node of upgrade protocol below 3 takes base packets.
    bool m_olderOta { false };
    std::uint8_t m_olderOtaType { 0 };
    // A secure node on the older road tells its verdict on its own.
    void secureOlderVerdict(const std::string& central, bool ok);
};

}
