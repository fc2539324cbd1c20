#pragma once
// JarvoSmartBleMeshChannel: the GATT link to one node of the proprietary
// mesh. It connects (10 s), subscribes to the status characteristic, seals
// 20-byte command writes and opens 20-byte notifications with the session
// key of the current login, and offers plain writes and reads on the pair,
// status and firmware characteristics.
//
//   channel->connect(node, [](std::optional<NSError> error) { ... });
//   channel->write(frame, true, JarvoSmartBleMeshChannel::Command, nullptr);
//
// A notification is dropped when its MIC fails or when it repeats a
// sender's sequence number within the login; a pairing answer goes to the
// pairing parser, the rest to the delegate. The session key is wiped when
// the link goes down. Errors of the channel: 5088 nothing to send (or more
// than one sealed frame), 5089 not connected.
//
// Thread-safety: use on the main queue; the transport calls back there.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/ble/agent/JVBLEAgent.h"
#include "sdk/mesh/blemesh/JVBleMeshDeviceModel.h"
#include "sdk/mesh/blemesh/JVCryptoAction.h"

inline constexpr const char* JV_BLE_AGENT_BLE_MESH = "BLE_MESH";
inline constexpr const char* kBLEMeshServiceUUID = "00010203-0405-0607-0809-0A0B0C0D1910";
inline constexpr const char* kBLEMeshStatusUUID = "00010203-0405-0607-0809-0A0B0C0D1911";
inline constexpr const char* kBLEMeshCommandUUID = "00010203-0405-0607-0809-0A0B0C0D1912";
inline constexpr const char* kBLEMeshOtaUUID = "00010203-0405-0607-0809-0A0B0C0D1913";
inline constexpr const char* kBLEMeshPairUUID = "00010203-0405-0607-0809-0A0B0C0D1914";
inline constexpr const char* kBLEMeshInfoServiceUUID = "0000180a-0000-1000-8000-00805f9b34fb";
inline constexpr const char* kBLEMeshFirmwareUUID = "00002a26-0000-1000-8000-00805f9b34fb";
inline constexpr const char* kBLEMeshChannelErrorDomain = "JarvoSmartBleMeshChannel";

class JarvoSmartBleMeshChannelDelegate {
public:
    virtual ~JarvoSmartBleMeshChannelDelegate() = default;
    virtual void channelDidConnect(const std::shared_ptr<JVBleMeshDeviceModel>&) { }
    virtual void channelDidFailToConnect(const std::shared_ptr<JVBleMeshDeviceModel>&, const NSError&) { }
    virtual void channelDidDisconnect(const std::shared_ptr<JVBleMeshDeviceModel>&) { }
    // One opened 20-byte frame that is no pairing answer.
    virtual void channelDidReceiveData(const Bytes&) { }
};

class JarvoSmartBleMeshChannel : public JVBLEAgentDelegate, public std::enable_shared_from_this<JarvoSmartBleMeshChannel> {
public:
    enum Type : int { Command = 0, Pair = 1, Status = 2, Firmware = 3 };
    using ErrorCompletion = std::function<void(const std::optional<NSError>&)>;
    using ValueCompletion = std::function<void(const Bytes&, const std::optional<NSError>&)>;

    static std::shared_ptr<JarvoSmartBleMeshChannel> create();

    void setDelegate(std::weak_ptr<JarvoSmartBleMeshChannelDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<JarvoSmartBleMeshChannelDelegate> delegate() const { return m_delegate.lock(); }
    std::shared_ptr<JVBLEAgent> agent();
    // Takes the key's agent anew at next use (the hub's centrals changed).
    void resetAgent() { m_agent.reset(); m_current.reset(); }
    std::shared_ptr<JVBleMeshDeviceModel> currentPeripheral() const { return m_current; }
    bool isConnected() const;

    // Called once per attempt.
    void connect(const std::shared_ptr<JVBleMeshDeviceModel>& node, ErrorCompletion completion);
    void cancel();
    void write(const Bytes& data, bool encrypt, int writeType, ErrorCompletion completion);
    void read(int readType, ValueCompletion completion);

    // The frame as sealed for a write (20 bytes); nullopt for more than 20.
    static std::optional<Bytes> seal(const Bytes& frame, const JVMeshBlock& key, std::uint32_t mac);
    // Opens a notification in place; false when its MIC fails.
    static bool open(Bytes& frame, const JVMeshBlock& key, std::uint32_t mac);
    // Handles one notification as the link delivers it.
    void received(const Bytes& value);
    // Tests: the node the link is to, without a radio.
    void setCurrentPeripheralForTesting(std::shared_ptr<JVBleMeshDeviceModel> node) { m_current = std::move(node); }

    void onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& peripheral) override;

private:
    void startListening();
    static NSError error(long code, const std::string& text);

    std::weak_ptr<JarvoSmartBleMeshChannelDelegate> m_delegate;
    std::shared_ptr<JVBLEAgent> m_agent;
    std::shared_ptr<JVBleMeshDeviceModel> m_current;
    std::deque<std::uint32_t> m_seen;
};
