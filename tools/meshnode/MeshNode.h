#pragma once
// MeshWorld: nodes of one proprietary mesh on the air (docs/protocols.md
// 41), all played by one process so that a node relays to the others as a
// mesh would: the phone logs in to one node, and that node carries its
// commands to every node of the mesh (also those out of the phone's range)
// and forwards their reports.
//
//   meshnode::MeshWorld world(records, airPort);
//   world.start();
//   poll world.fds(); world.readable(i);
//
// A node record: {"uuid", "productId" (8 characters), "mac" (8 hex digits),
// "type" (1 light, 264 gateway), "node" (its number; 0 unpaired), "mesh",
// "password" (its mesh, when paired), "authKey", "version" ("12"),
// "refuseAddress" (answers the address step with another number),
// "silent" (hex opcodes of pairing commands it never answers, e.g. ["cf"],
// or of pair writes whose read it never answers: "0c" login, "06" network),
// "wrongProof" (answers a login with a proof of another mesh),
// "traceNetwork" (prints how the network step's writes and reads came),
// "place" (the mesh's radio carries only among nodes that share a place;
// an array names a node that stands where two or more places meet),
// "inRange" (false: out of the phone's range, it does not advertise)}. A
// gateway (type 264) also takes "meshId", "localKey" (the mesh's),
// "mqttUser", "mqttPassword" and "wifi" (true: already on the network);
// once on the network it bridges MQTT to the nodes of its place.
//
// Thread-safety: one thread drives the world.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/bluetooth/JVAirLink.h"
#include "platform/foundation/Value.h"
#include "tools/meshnode/MeshGatewayLink.h"
#include "tools/meshnode/MeshNodeCipher.h"

namespace meshnode {

struct NodeRecord {
    std::string uuid;
    std::string productId { "meshlt01" };
    std::uint32_t mac { 0 };
    std::uint16_t type { 1 };
    unsigned node { 0 };
    std::string mesh, password;
    std::string factoryPassword { "839170" };
    std::string authKey { "0123456789abcdef" };
    // The long-term key a pairing must write: byte i is base + i, the first
    // base for bytes 0-7, the second for 8-15.
    std::uint8_t longTermKeyBases[2] { 0xC0, 0xD0 };
    std::string version { "12" };
    bool refuseAddress { false };
    // Answers a login with a proof that does not match its mesh.
    bool wrongProof { false };
    // Tells how the network step came (see MeshWorld::setNetworkObserver).
    bool traceNetwork { false };
    // Pairing commands and pair writes (by opcode) it takes and never answers.
    std::set<std::uint8_t> silent;
    // The first of its places; `places` holds them all.
    std::string place;
    std::set<std::string> places { "" };
    bool inRange { true };
    std::string meshId, localKey, mqttUser, mqttPassword;
    bool wifi { false };

    bool isGateway() const { return type == 0x0108; }

    static std::optional<NodeRecord> fromJSON(const Value& v);
};

// Where gateways find their broker once on the network.
struct MeshBroker {
    std::string host { "127.0.0.1" };
    int port { 0 };
    std::string caFile;
};

class MeshWorld {
public:
    using Broker = MeshBroker;

    MeshWorld(std::vector<NodeRecord> records, std::uint16_t airPort, Broker broker = Broker());
    ~MeshWorld();
    bool start();
    std::vector<int> fds() const;
    // False once the air is gone.
    bool readable(std::size_t index);
    // The Wi-Fi a gateway took: {"ssid", "password", "token"}; the program
    // prints it for the cloud side of the gateway.
    void setWifiObserver(std::function<void(const std::string& uuid, const Value& wifi)> observer)
    {
        m_wifiObserver = std::move(observer);
    }
    // For a node with "traceNetwork": at the network step's last write, its
    // pair writes and reads since the login ("04 r 05 r 06").
    void setNetworkObserver(std::function<void(const std::string& uuid, const std::string& steps)> observer)
    {
        m_networkObserver = std::move(observer);
    }
    // Gateways that heard their mesh's topic since the last call (uuids).
    std::vector<std::string> newlyReadyGateways();

private:
    struct Peer {
        std::optional<Block> session;
        bool notifying { false };
        Bytes pairAnswer;
        Bytes phoneRandom;
        bool mute { false };
        // The network step's pair writes (opcodes) and reads ("r") since the login.
        std::string networkSteps;
    };
    struct Node {
        NodeRecord record;
        int fd { -1 };
        JVAirLinkDecoder decoder;
        std::map<std::string, Peer> peers;
        std::set<std::string> seenRandoms;
        std::set<std::uint16_t> groups;
        std::string newName, newPassword;
        Bytes image;
        unsigned nextPacket { 0 };
        bool imageBroken { false };
        unsigned pendingNumber { 0 };
        std::uint32_t sequence { 0x010101 };
        bool on { false };
        std::uint8_t brightness { 0 }, r { 0 }, g { 0 }, b { 0 }, warm { 0 }, cool { 0 };
        bool colour { false };
        Bytes wifiPayload;
        int wifiNext { 0 };
        std::unique_ptr<MeshGatewayLink> gateway;
        bool gatewayAnnounced { false };
    };

    void handle(Node& node, const JVAirLinkMessage& m);
    void onWifiChunk(Node& node, const std::uint8_t* chunk);
    void joinNetwork(Node& node);
    void onGatewayCommand(Node& gateway, const MeshGatewayLink::Command& command);
    void reportToGateway(Node& gateway, const Node& target);
    // The logged-in phone hears a change through a node of the target's place.
    void reportOverBluetooth(const Node& target);
    static bool samePlace(const Node& a, const Node& b)
    {
        return std::any_of(a.record.places.begin(), a.record.places.end(),
            [&](const std::string& p) { return b.record.places.contains(p); });
    }
    void onPairWrite(Node& node, Peer& peer, const Bytes& value);
    void onFirmware(Node& node, const Bytes& packet);
    void onCommand(Node& node, const std::string& central, Peer& peer, Bytes frame);
    // What a node does with a command frame it hears (20 bytes); its answer
    // frame, the same whichever road brought the command, or nothing.
    std::optional<Bytes> apply(Node& target, const Bytes& frame);
    static bool addressed(const Node& target, const Bytes& frame);
    static Bytes statusFrame(const Node& target);
    bool sameMesh(const Node& a, const Node& b) const;
    void notify(Node& via, const std::string& central, Bytes frame);
    void reportStatus(Node& via, const std::string& central, const Node& target);
    void reportOnline(Node& via, const std::string& central);
    void advertise(Node& node);
    void send(Node& node, const JVAirLinkMessage& m);
    static Bytes manufacturerData(const Node& node);

    std::vector<Node> m_nodes;
    std::uint16_t m_airPort;
    Broker m_broker;
    std::function<void(const std::string&, const Value&)> m_wifiObserver;
    std::function<void(const std::string&, const std::string&)> m_networkObserver;
};

}
