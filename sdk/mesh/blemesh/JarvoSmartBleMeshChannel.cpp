/*
 * Carries frames between one mesh node and the channel's delegate. A connect adopts the node,
 * forgets the ids seen before and subscribes to its status characteristic; from then on write()
 * seals command frames and received() opens, filters and hands on what comes back. Both directions
 * take the session key from the shared mesh context and mix the node's mac into the nonce, so a
 * login must have stored its key there before an encrypted write can work. The agent is fetched on
 * first use, and registering as its delegate is what brings in the disconnects that wipe the key.
 */
#include "sdk/mesh/blemesh/JarvoSmartBleMeshChannel.h"

#include <algorithm>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "sdk/mesh/blemesh/JVBLEMeshContext.h"
#include "sdk/mesh/blemesh/JVBLEMeshLog.h"
#include "sdk/mesh/blemesh/JVBleMeshParseService.h"

namespace {

// Number of accepted notification ids remembered. The 513th pushes out the oldest, which bounds
// both the memory and the linear search made for each sealed notification.
constexpr std::size_t kReplayWindow = 512;

const char* characteristicOf(int type)
{
    // Firmware maps to the OTA characteristic here, which suits writes; read() takes its own road
    // for that type. The nullptr for an unknown type is what makes write() refuse it.
    switch (type) {
    case JarvoSmartBleMeshChannel::Command: return kBLEMeshCommandUUID;
    case JarvoSmartBleMeshChannel::Pair: return kBLEMeshPairUUID;
    case JarvoSmartBleMeshChannel::Status: return kBLEMeshStatusUUID;
    case JarvoSmartBleMeshChannel::Firmware: return kBLEMeshOtaUUID;
    default: return nullptr;
    }
}

} // namespace

std::shared_ptr<JarvoSmartBleMeshChannel> JarvoSmartBleMeshChannel::create()
{
    return std::make_shared<JarvoSmartBleMeshChannel>();
}

NSError JarvoSmartBleMeshChannel::error(long code, const std::string& text)
{
    return NSError(kBLEMeshChannelErrorDomain, code, text);
}

std::shared_ptr<JVBLEAgent> JarvoSmartBleMeshChannel::agent()
{
    // Registers once per fetched agent, so repeated calls add no second delegate.
    // shared_from_this() needs the channel to be owned by a shared_ptr already, as create()
    // provides.
    if (!m_agent) {
        m_agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_BLE_MESH);
        if (m_agent)
            m_agent->addDelegate(shared_from_this());
    }
    return m_agent;
}

bool JarvoSmartBleMeshChannel::isConnected() const
{
    return m_current && m_current->device && m_current->device->isConnected();
}

void JarvoSmartBleMeshChannel::connect(const std::shared_ptr<JVBleMeshDeviceModel>& node, ErrorCompletion completion)
{
    JV_BLEMESH_LOG_DEBUG("connecting");
    std::weak_ptr<JarvoSmartBleMeshChannel> weak = weak_from_this();
    auto agent = this->agent();
    // This failure is reported before connect() returns, the completion first and the delegate
    // second, so callers must be ready for a callback inside their own call.
    if (!agent || !node || !node->device) {
        NSError e = error(5089, "channel lose connection! Please check and re-connect.");
        if (completion)
            completion(e);
        if (auto d = delegate())
            d->channelDidFailToConnect(node, e);
        return;
    }
    agent->connectPeripheral(node->device, kBLEMeshPairUUID, kBLEMeshServiceUUID, 10,
        [weak, node, completion](const std::shared_ptr<JVBLEPeripheral>&, const std::optional<NSError>& e) {
            // The channel is held weakly: if it is gone when the link comes up, neither the
            // completion nor the delegate is called.
            auto self = weak.lock();
            if (!self)
                return;
            if (e) {
                if (completion)
                    completion(e);
                if (auto d = self->delegate())
                    d->channelDidFailToConnect(node, *e);
                return;
            }
            // The node must be set before startListening(), which subscribes on m_current->device.
            // The completion comes after both, so a caller can write from it at once. A failed
            // attempt never gets here and leaves the former m_current in place.
            self->m_current = node;
            self->m_seen.clear();
            JVBLEMeshContext::sharedInstance()->setPeripheral(node);
            self->startListening();
            if (completion)
                completion(std::nullopt);
            if (auto d = self->delegate())
                d->channelDidConnect(node);
        });
}

void JarvoSmartBleMeshChannel::startListening()
{
    std::weak_ptr<JarvoSmartBleMeshChannel> weak = weak_from_this();
    agent()->notifyData(true, m_current->device, kBLEMeshStatusUUID, kBLEMeshServiceUUID,
        [weak](const Bytes& value, const std::optional<NSError>& e) {
            auto self = weak.lock();
            if (self && !e && !value.empty())
                self->received(value);
        });
}

void JarvoSmartBleMeshChannel::cancel()
{
    // Uses m_agent directly, so cancelling never fetches an agent just to drop a link. m_current
    // stays set, because the disconnect callback compares against it.
    if (m_current && m_current->device && m_agent && m_current->device->isConnected())
        m_agent->disconnectPeripheral(m_current->device);
}

void JarvoSmartBleMeshChannel::onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>& peripheral)
{
    // Other peripherals' disconnects must not wipe this login's key. m_current is kept afterwards;
    // isConnected() asks the device itself.
    if (!m_current || m_current->device != peripheral)
        return;
    // The login ends with its link: its key must not outlive it.
    JVBLEMeshContext::sharedInstance()->wipeSessionKey();
    m_seen.clear();
    if (auto d = delegate())
        d->channelDidDisconnect(m_current);
}

std::optional<Bytes> JarvoSmartBleMeshChannel::seal(const Bytes& frame, const JVMeshBlock& key, std::uint32_t mac)
{
    if (frame.size() > 20)
        return std::nullopt;
    // Layout of a sealed frame: bytes 0 to 2 stay readable and enter the nonce, 3 and 4 take the
    // MIC, 5 to 19 are encrypted in place. Shorter frames are padded with zeros, so a 12-byte
    // frame gains 8. With mac 0xA4C13801 the nonce is A4 C1 38 01 01 and then bytes 0 to 2.
    Bytes packet = frame;
    packet.resize(20, 0);
    std::uint8_t iv[8] = { std::uint8_t(mac >> 24), std::uint8_t(mac >> 16), std::uint8_t(mac >> 8), std::uint8_t(mac), 0x01,
        packet[0], packet[1], packet[2] };
    JVCryptoAction::encryptionPpacket(key.data(), iv, packet.data() + 3, 2, packet.data() + 5, 15);
    return packet;
}

bool JarvoSmartBleMeshChannel::open(Bytes& frame, const JVMeshBlock& key, std::uint32_t mac)
{
    // A notification is laid out differently from a write: the nonce is the top three mac bytes
    // plus bytes 0 to 4, the MIC sits in 5 and 6, and the 13 bytes from 7 on are decrypted. The
    // caller must pass at least 20 bytes, since the size is not checked here.
    std::uint8_t iv[8] = { std::uint8_t(mac >> 24), std::uint8_t(mac >> 16), std::uint8_t(mac >> 8), frame[0], frame[1],
        frame[2], frame[3], frame[4] };
    std::uint8_t mic[2] = { frame[5], frame[6] };
    return JVCryptoAction::decryptionPpacket(key.data(), iv, mic, 2, frame.data() + 7, 13);
}

void JarvoSmartBleMeshChannel::received(const Bytes& value)
{
    // Shorter values are dropped and longer ones cut to 20 bytes, which makes the fixed indexes
    // below and in open() valid.
    if (value.size() < 20 || !m_current)
        return;
    Bytes frame(value.begin(), value.begin() + 20);
    if (frame[0] || frame[1] || frame[2]) {
        auto context = JVBLEMeshContext::sharedInstance();
        if (!context->hasSessionKey() || !open(frame, context->sessionKey(), m_current->mac)) {
            JV_BLEMESH_LOG_ERROR("decrypt failed, notification dropped");
            return;
        }
        JV_BLEMESH_LOG_DEBUG("decrypt successed");
        // Bytes 0 to 3 as one number: 01 02 03 0A gives 0x0102030A. Equal leading bytes with a
        // different byte 3 therefore do not count as a repeat. The id is recorded after the MIC
        // has passed, so frames that fail it take no room in the window.
        std::uint32_t id = (std::uint32_t(frame[0]) << 24) | (std::uint32_t(frame[1]) << 16) | (std::uint32_t(frame[2]) << 8) | frame[3];
        if (std::find(m_seen.begin(), m_seen.end(), id) != m_seen.end()) {
            JV_BLEMESH_LOG_ERROR("repeated notification dropped");
            return;
        }
        m_seen.push_back(id);
        if (m_seen.size() > kReplayWindow)
            m_seen.pop_front();
    }
    // An auth-key chunk carries the node's key: never into the log.
    if (frame[7] != 0xDF)
        JV_BLEMESH_LOG_DEBUG("Notify " + jvsdk_hexString(frame));
    if (JVBLEMeshNotifyDataParseService::parseBuffer(frame))
        return;
    if (auto d = delegate())
        d->channelDidReceiveData(frame);
}

void JarvoSmartBleMeshChannel::write(const Bytes& data, bool encrypt, int writeType, ErrorCompletion completion)
{
    const char* characteristic = characteristicOf(writeType);
    // An unknown write type is answered with the same 5089 as a missing link.
    if (!isConnected() || !characteristic) {
        if (completion)
            completion(error(5089, "channel lose connection! Please check and re-connect."));
        return;
    }
    Bytes out = data;
    if (encrypt) {
        auto context = JVBLEMeshContext::sharedInstance();
        // A missing session key and a frame over 20 bytes both end as 5088; nothing is sent in
        // plain instead.
        auto sealed = context->hasSessionKey() ? seal(data, context->sessionKey(), m_current->mac) : std::nullopt;
        if (!sealed) {
            if (completion)
                completion(error(5088, "channel send nil data."));
            return;
        }
        out = *sealed;
        // Sealed bytes only: the plain ones may carry a network's password.
        JV_BLEMESH_LOG_DEBUG("encrypt result " + jvsdk_hexString(out));
    }
    // Matters for unencrypted writes, as a sealed frame has 20 bytes. Plain data goes out as
    // given, with no padding.
    if (out.empty()) {
        if (completion)
            completion(error(5088, "channel send nil data."));
        return;
    }
    agent()->writeData(out, m_current->device, characteristic, kBLEMeshServiceUUID, completion);
}

void JarvoSmartBleMeshChannel::read(int readType, ValueCompletion completion)
{
    // The range check also guarantees that characteristicOf() below finds a characteristic.
    if (!isConnected() || readType < 0 || readType > 3) {
        if (completion)
            completion({}, error(5089, "channel lose connection! Please check and re-connect."));
        return;
    }
    // Reads the firmware revision from the standard device information service, not the OTA
    // characteristic that a Firmware write goes to.
    if (readType == Firmware)
        agent()->readDataFromPeriphreral(m_current->device, kBLEMeshFirmwareUUID, kBLEMeshInfoServiceUUID, completion);
    else
        agent()->readDataFromPeriphreral(m_current->device, characteristicOf(readType), kBLEMeshServiceUUID, completion);
}
