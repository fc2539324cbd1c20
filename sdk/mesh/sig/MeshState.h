#pragma once
// MeshState: the picture of the one SIG mesh the phone takes part in as
// provisioner and configuration client; MeshStateManager holds the shared
// copy.
//
// Keys, addresses and the IV index are byte strings of their wire width,
// most significant byte first. The activators and the search fill the state
// before any traffic; the layers read a copy per message.
//
//   auto& manager = *MeshStateManager::manager();
//   MeshState state = manager.meshState();
//   state.netKey = netKey;
//   state.appKeys = { { "JVAppKey", appKey } };
//   manager.setMeshState(state);
//
// Thread-safety: MeshStateManager's operations may run on any thread; a
// MeshState is a plain value.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <set>
#include <vector>

#include "platform/foundation/Bytes.h"

struct MeshNodeEntry {
    Bytes nodeUnicast;
    Bytes deviceKey;
};

struct MeshState {
    Bytes netKey;
    Bytes keyIndex { 0x00, 0x00 };
    Bytes ivIndex { 0x00, 0x00, 0x00, 0x00 };
    Bytes flags { 0x00 };
    // Name to key; the system keeps one, "JVAppKey", and uses the first.
    std::vector<std::pair<std::string, Bytes>> appKeys;
    Bytes sourceAddress;
    Bytes unicastAddr;
    std::vector<MeshNodeEntry> provisionedNodes;
    Bytes tempPairDeviceKey;
    Bytes commonSubscriptionAddress { 0xD0, 0x00 };
    std::vector<Bytes> prepareAppModels { { 0x10, 0x00 }, { 0x13, 0x00 }, { 0x13, 0x03 }, { 0x13, 0x06 },
        { 0x13, 0x07 }, { 0x07, 0xD0, 0x00, 0x04 } };

    // The first application key, empty when there is none.
    Bytes appKey() const { return appKeys.empty() ? Bytes {} : appKeys.front().second; }

    // The node's device key, else the key of the node provisioned last;
    // nullopt when neither is known.
    std::optional<Bytes> deviceKeyForUnicast(const Bytes& address) const;

    // The models to configure for a group on a node: 0x1000, then for a
    // product code longer than 3 characters the vendor model on a node whose
    // address has its low three bits clear, then the light models for a code
    // starting with "1".
    static std::vector<Bytes> appModelsForProductIdentify(const std::string& pcc, std::uint32_t nodeId);
};

class SequenceNumber;

class MeshStateManager {
public:
    static std::shared_ptr<MeshStateManager> manager();

    // The app's one sequence counter, opened on its store by whoever starts
    // the mesh; null until then.
    std::shared_ptr<SequenceNumber> sequenceNumber() const;
    void setSequenceNumber(std::shared_ptr<SequenceNumber> counter);

    MeshState meshState() const;
    void setMeshState(MeshState state);
    void updateSourceAddress(const Bytes& address);
    // The home's keys from their hex texts: the network key, and the one
    // application key under "JVAppKey".
    void configKeys(const std::string& netKeyHex, const std::string& appKeyHex);

    // A network key and at least one application key are set.
    bool checkMeshIntegrity() const;

    // Node identity advertisement (17 bytes: type, hash, random) of the node
    // `unicast` in this network.
    bool verifyNodeIdentity(const Bytes& serviceData, const Bytes& unicast) const;
    // Network identity advertisement (type 0x00, then the network ID).
    bool verifyNetworkIdentity(const Bytes& serviceData) const;

    // The sources the app hears from now: the mesh's nodes (their blocks
    // of eight) and the app's own addresses, in the mesh's network. A full
    // replay list makes room only from other sources.
    struct CurrentSources {
        mutable std::mutex lock;
        Bytes networkId;
        std::set<std::uint16_t> blocks;
        bool has(const Bytes& network, std::uint16_t src) const;
    };

private:
    void noteSources(const MeshState& state);

    mutable std::mutex m_lock;
    MeshState m_state;
    std::shared_ptr<SequenceNumber> m_sequenceNumber;
    std::shared_ptr<CurrentSources> m_sources { std::make_shared<CurrentSources>() };
};
