#pragma once
// SimNode: one simulated SIG mesh node, without a radio of its own. It
// serves PB-GATT provisioning (0x1827), the proxy service (0x1828) with its
// filter, the configuration server and Generic OnOff servers, relays
// network PDUs on the advertising bearer (TTL, replay list), and
// advertises unprovisioned, or as a proxy by network or node identity.
// Written from the Mesh Profile and docs/protocols.md alone.
//
// The world (SimWorld) carries advertising-bearer PDUs among neighbours;
// the radio (SimRadio) carries GATT and advertising to the air.
//
//   SimWorld world;
//   world.add(record);                   // node 0 is the proxy the app meets
//   world.node(0).gattWrite("phone", "2ADB", value);
//
// Thread-safety: one thread drives the world and every node.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "tools/sigmeshsim/SimCrypto.h"
#include "tools/sigmeshsim/SimLightServer.h"

namespace sim {

struct SimModel {
    std::uint16_t company { 0 };
    std::uint16_t id { 0 };
    bool vendor { false };
    bool operator<(const SimModel& o) const
    {
        return std::tie(vendor, company, id) < std::tie(o.vendor, o.company, o.id);
    }
    bool operator==(const SimModel& o) const = default;
};

struct SimNodeRecord {
    std::string name;          // the radio address
    std::string mac { "dc234d000001" };
    std::string type { "0101" }; // 4 hex digits; first digit with bit 0x4: quick provisioning
    std::string productId { "sigl0001" };
    int elements { 1 };
    // Already in a network (tests that start behind a proxy).
    bool provisioned { false };
    Bytes netKey;
    Bytes appKey;
    Bytes devKey;
    std::uint16_t address { 0 };
    std::uint32_t ivIndex { 0 };
    bool nodeIdentity { false };
    // "drop:STEP" leaves the provisioning step unanswered, "corrupt:STEP"
    // cuts its answer by a byte; STEP: invite, publicKey, confirmation,
    // random, data. "publicationModel" answers Model Publication Set for
    // another model; "unknownBindStatus" refuses Model App Bind with a
    // status code the profile does not list.
    std::string fault;
    bool onOff { false };
    // Quick provisioning (type with bit 0x4 in its first digit): the
    // factory's default keys; "silent" in fault leaves every quick message
    // unanswered, "refuseAddress" refuses every address it is given
    // ("refuseAddressOnce" the first only), "noReceipt" never answers a
    // receipt query.
    Bytes quickNetKey;
    Bytes quickAppKey;
    std::uint8_t quickMethod { 0x01 };
    std::uint16_t version { 0x0102 };
    // Composition page 0's product identifier and version (CID is the maker's).
    std::uint16_t pid { 0x0001 };
    std::uint16_t vid { 0x0001 };
    // A light: Light Lightness, CTL and HSL servers on the primary element.
    bool light { false };
    // Groups each model's subscription list holds (0: no limit); an Add
    // past it answers 0x05, insufficient resources.
    std::size_t subscriptionLimit { 0 };
    // Firmware services: "plain", "secure", "both" or none; the secure
    // service's packet size and test fault (SimSecureFirmware).
    std::string firmware;
    std::uint16_t firmwarePacketSize { 128 };
    std::string firmwareFault;
    // Where the node keeps its sequence number from one run to the next,
    // as a real node keeps it in flash: a block ahead is written before it
    // is used, so a restart never sends a number a listener has seen.
    // Empty: every run starts at 0.
    std::string sequenceFile;
};

class SimWorld;
class SimNodeFirmware;

class SimNode {
public:
    static constexpr std::uint8_t kDefaultTTL = 7;

    SimNode(SimNodeRecord record, SimWorld& world, std::size_t index);
    ~SimNode();

    // GATT, from the radio.
    void centralConnected(const std::string& central);
    void centralDisconnected(const std::string& central);
    void notifyEnabled(const std::string& central, const std::string& characteristic, bool on);
    void gattWrite(const std::string& central, const std::string& characteristic, const Bytes& value);
    // A read of the node's table: the firmware revision (0x2A26); nothing otherwise.
    std::optional<Bytes> gattRead(const std::string& characteristic) const;
    static std::string gattTable();
    // The table this node serves: gattTable() and its firmware services.
    std::string servedGattTable() const;
    SimNodeFirmware& firmware() { return *m_firmware; }
    bool quick() const;

    // Advertising bearer, from the world.
    void advReceived(const Bytes& networkPDU);

    Bytes advertisingData() const;
    const SimNodeRecord& record() const { return m_record; }
    bool provisioned() const { return m_provisioned; }
    std::uint16_t address() const { return m_address; }
    // The sequence number the next network PDU it sends will carry.
    std::uint32_t nextSequence() const { return m_seq; }
    static constexpr std::uint32_t kSequenceBlock = 1000;
    bool onOff(int element) const { return m_onOff.at(std::size_t(element)); }
    const SimLightServer& light() const { return m_light; }
    Bytes deviceUUID() const;

    // A node that plays a provisioner too (a gateway's own radio): it holds
    // its peers' device keys, sends them configuration and model messages
    // and hears every access message addressed to it.
    using AccessObserver = std::function<void(std::uint16_t src, std::uint32_t opcode, const Bytes& params)>;
    void setAccessObserver(AccessObserver observer) { m_accessObserver = std::move(observer); }
    void addPeerDeviceKey(std::uint16_t address, Bytes devKey) { m_peerDevKeys[address] = std::move(devKey); }
    // Under the application key; false without one.
    bool sendModelMessage(std::uint16_t dst, const Bytes& payload);
    // Under the peer's device key; false without one.
    bool sendConfigMessage(std::uint16_t dst, const Bytes& payload);

private:
    struct Reassembly {
        Bytes data;
        bool open { false };
    };
    struct Central {
        Reassembly provisioningIn;
        Reassembly proxyIn;
        bool provisioningNotify { false };
        bool proxyNotify { false };
        bool whiteList { true };
        std::set<std::uint16_t> filter;
    };
    struct Provisioning {
        Bytes invite, capabilities, start, provisionerKey, secret, confirmationSalt, confirmationKey;
        Bytes provisionerConfirmation, deviceRandom;
        std::unique_ptr<EcdhKey> key;
    };
    struct NetworkMessage {
        bool ctl { false };
        std::uint8_t ttl { 0 };
        std::uint32_t seq { 0 };
        std::uint16_t src { 0 };
        std::uint16_t dst { 0 };
        Bytes transport;
    };
    struct Segments {
        std::uint8_t segN { 0 };
        std::map<std::uint8_t, Bytes> parts;
        bool delivered { false };
        std::uint32_t seqAuth { 0 };
        std::uint8_t header { 0 };
    };

    // Provisioning.
    void provisioningPDU(const std::string& central, const Bytes& pdu);
    void provisioningAnswer(const std::string& central, const std::string& step, Bytes pdu);
    void provisioningFailed(const std::string& central, std::uint8_t code);
    void provisioningData(const std::string& central, const Bytes& sealed);

    // Proxy and network.
    std::optional<NetworkMessage> open(const Bytes& pdu, bool proxyConfiguration) const;
    Bytes seal(const NetworkMessage& m, bool proxyConfiguration) const;
    void fromClient(const std::string& central, const Bytes& pdu);
    void proxyConfiguration(const std::string& central, const Bytes& pdu);
    void network(const Bytes& pdu, const NetworkMessage& m, const std::string& fromCentral);
    // True for a PDU not newer than the last one taken from its source;
    // else it is noted as the newest.
    bool seen(std::uint16_t src, std::uint32_t seq);
    void toClients(const Bytes& pdu, std::uint16_t dst, const std::string& except);
    void notify(const std::string& central, const std::string& characteristic, std::uint8_t type, const Bytes& pdu);

    // Transport and access.
    void lowerTransport(const NetworkMessage& m);
    void upperTransport(std::uint8_t header, const Bytes& upper, std::uint32_t seqAuth, std::uint16_t src,
        std::uint16_t dst);
    void access(bool appKey, std::uint16_t src, std::uint16_t dst, const Bytes& payload);
    void config(std::uint16_t src, std::uint32_t opcode, const Bytes& p);
    void model(std::uint16_t src, std::uint16_t dst, std::uint32_t opcode, const Bytes& p);
    void lightModels(std::uint16_t src, std::uint16_t dst, std::uint32_t opcode, const Bytes& p);
    void sendAccess(std::uint16_t dst, bool appKey, const Bytes& payload, std::uint16_t src = 0,
        const Bytes* deviceKey = nullptr);
    void sendSegmentAck(std::uint16_t dst, std::uint16_t seqZero, std::uint32_t block);
    void sendNetwork(NetworkMessage m);
    void becomeUnprovisioned();
    void quickMessage(std::uint16_t src, std::uint16_t dst, std::uint8_t opcode, const Bytes& p);
    void applyQuickKeys();

    int elementOf(std::uint16_t address) const;
    bool hasModel(int element, const SimModel& model) const;
    Bytes compositionPage0() const;

    SimNodeRecord m_record;
    SimWorld& m_world;
    std::size_t m_index;
    bool m_provisioned { false };
    Bytes m_netKey, m_devKey;
    NetworkKeys m_keys;
    std::uint32_t m_ivIndex { 0 };
    std::uint16_t m_address { 0 };
    std::uint32_t m_seq { 0 };
    std::uint32_t m_seqReserved { 0 };
    std::uint32_t takeSequence();
    void reserveSequence(std::uint32_t until);
    bool m_nodeIdentity { false };
    std::map<std::uint16_t, Bytes> m_appKeys;
    std::vector<std::vector<SimModel>> m_models;
    std::map<std::pair<int, SimModel>, bool> m_bound;
    std::map<std::pair<int, SimModel>, std::set<std::uint16_t>> m_subscriptions;
    std::map<std::pair<int, SimModel>, std::uint16_t> m_publication;
    std::vector<bool> m_onOff;
    SimLightServer m_light;
    std::uint8_t m_networkTransmit { 0 };
    // Quick provisioning: running under the default keys, the keys handed
    // out (applied after the switch time), the switch asked for.
    bool m_quickRunning { false };
    Bytes m_quickHomeNetKey, m_quickHomeAppKey;
    std::uint32_t m_quickHomeIV { 0 };
    bool m_quickSwitch { false };
    bool m_quickRefused { false };
    std::map<std::string, Central> m_centrals;
    std::optional<std::pair<std::string, Provisioning>> m_provisioning;
    // The replay list: per source, the IV index and highest SEQ taken, for
    // as long as the node stays in its network, however many sources.
    struct Heard {
        std::uint32_t ivIndex { 0 };
        std::uint32_t seq { 0 };
    };
    std::map<std::uint16_t, Heard> m_heard;
    std::map<std::pair<std::uint16_t, std::uint16_t>, Segments> m_segments;
    std::unique_ptr<SimNodeFirmware> m_firmware;
    AccessObserver m_accessObserver;
    std::map<std::uint16_t, Bytes> m_peerDevKeys;
};

// The nodes and who hears whom on the advertising bearer: by default a
// chain, node i hearing i-1 and i+1, so node k is k hops from node 0.
class SimWorld {
public:
    using Notifier = std::function<void(std::size_t node, const std::string& central, const std::string& service,
        const std::string& characteristic, const Bytes& value)>;
    using AdvertisingChanged = std::function<void(std::size_t node)>;
    // The node drops its link to a central (a restart).
    using Disconnecter = std::function<void(std::size_t node, const std::string& central)>;

    SimNode& add(SimNodeRecord record);
    SimNode& node(std::size_t i) { return *m_nodes.at(i); }
    std::size_t size() const { return m_nodes.size(); }
    void setNeighbours(std::size_t a, std::size_t b, bool hear);
    // Every node hears every other (a room of devices rather than a row).
    void setAllHear(bool all) { m_allHear = all; }
    bool hears(std::size_t a, std::size_t b) const;

    // A node's PDU on the advertising bearer reaches every neighbour, in
    // order, after the current delivery has finished.
    void broadcast(std::size_t from, const Bytes& networkPDU);
    void setNotifier(Notifier n) { m_notifier = std::move(n); }
    void setAdvertisingChanged(AdvertisingChanged a) { m_advertisingChanged = std::move(a); }
    void setDisconnecter(Disconnecter d) { m_disconnecter = std::move(d); }
    void disconnect(std::size_t node, const std::string& central);
    void notify(std::size_t node, const std::string& central, const std::string& service,
        const std::string& characteristic, const Bytes& value);
    void advertisingChanged(std::size_t node);
    // PDUs put on the advertising bearer so far (benchmarks, tests).
    std::size_t advertisingPDUs() const { return m_advertised; }

private:
    void pump();

    std::vector<std::unique_ptr<SimNode>> m_nodes;
    std::set<std::pair<std::size_t, std::size_t>> m_cut;
    std::set<std::pair<std::size_t, std::size_t>> m_extra;
    std::deque<std::pair<std::size_t, Bytes>> m_queue;
    bool m_pumping { false };
    bool m_allHear { false };
    std::size_t m_advertised { 0 };
    Notifier m_notifier;
    AdvertisingChanged m_advertisingChanged;
    Disconnecter m_disconnecter;
};

// Proxy PDU segmentation (SAR) at a given write length, and its reassembly.
std::vector<Bytes> proxySegments(std::uint8_t type, const Bytes& pdu, std::size_t mtu);

}
