/*
 * Runs simulated Bluetooth mesh nodes and the world that carries messages between them. GATT
 * writes are reassembled into PDUs for provisioning, the proxy filter or the network layer, while
 * radio PDUs enter at advReceived(). From network() a message climbs through lowerTransport(),
 * upperTransport() and access() to the configuration, light, OnOff or quick provisioning handlers;
 * answers go down through sendAccess() and sendNetwork() to proxy clients and neighbours. These
 * layers share the node's keys, IV index, address and sequence counter, so the keys must be in
 * place before anything can be opened or sealed. SimWorld queues broadcasts and delivers them one
 * at a time.
 */
#include "tools/sigmeshsim/SimNode.h"
#include "tools/sigmeshsim/SimNodeFirmware.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "platform/foundation/Hex.h"

namespace sim {

namespace {

constexpr std::uint8_t kProxyNetwork = 0x00;
constexpr std::uint8_t kProxyConfiguration = 0x02;
constexpr std::uint8_t kProxyProvisioning = 0x03;
// Counts the proxy header byte, so a notification carries at most 19 bytes of the PDU.
constexpr std::size_t kMtu = 20;
constexpr std::uint16_t kCompany = 0x07D0;

std::uint16_t le16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
void putLe16(Bytes& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
bool isUnicast(std::uint16_t a) { return a != 0 && a < 0x8000; }
// Takes in 0xFFFF as well, so code that means a real group must exclude it. Addresses from 0x8000
// to 0xBFFF are neither unicast nor group here.
bool isGroup(std::uint16_t a) { return a >= 0xC000; }

// The result has exactly the size asked for, so callers can index it unchecked: undecodable text
// becomes zeros, short text is filled with zeros at the end and long text is cut.
Bytes hexOr(const std::string& text, std::size_t size)
{
    auto b = hexDecode(text);
    Bytes out = b ? *b : Bytes {};
    out.resize(size, 0);
    return out;
}

// Model identifier of a configuration message: 2 bytes SIG, 4 bytes vendor.
std::optional<SimModel> modelAt(const Bytes& p, std::size_t at)
{
    // The identifier must end the message, so its length alone tells the two kinds apart. With at
    // = 4, a 6-byte message names a SIG model and an 8-byte one a vendor model, company first.
    if (p.size() == at + 2)
        return SimModel { 0, le16(p, at), false };
    if (p.size() == at + 4)
        return SimModel { le16(p, at), le16(p, at + 2), true };
    return std::nullopt;
}

void putModel(Bytes& b, const SimModel& m)
{
    if (m.vendor)
        putLe16(b, m.company);
    putLe16(b, m.id);
}

// Builds the 13 bytes that open() and seal() must agree on. The proxy configuration type 0x03 has
// a zero where the other type carries CTL and TTL, so a PDU sealed as one kind does not open as
// the other.
Bytes networkNonce(std::uint8_t type, bool ctl, std::uint8_t ttl, std::uint32_t seq, std::uint16_t src,
    std::uint32_t iv)
{
    Bytes n { type, std::uint8_t(type == 0x03 ? 0x00 : ((ctl ? 0x80 : 0) | ttl)) };
    return concat({ n, be24(seq), be16(src), Bytes { 0, 0 }, be32(iv) });
}

}

// Cuts a PDU into pieces that fit mtu, each with its own header byte. With mtu 20 a 45-byte PDU
// becomes 19, 19 and 7 bytes marked 1, 2 and 3 in the top two bits. An empty PDU still gives one
// header byte. The mtu must be at least 2, or the loop would not advance.
std::vector<Bytes> proxySegments(std::uint8_t type, const Bytes& pdu, std::size_t mtu)
{
    std::vector<Bytes> out;
    if (pdu.size() + 1 <= mtu) {
        Bytes one { type };
        one.insert(one.end(), pdu.begin(), pdu.end());
        out.push_back(one);
        return out;
    }
    std::size_t chunk = mtu - 1;
    for (std::size_t at = 0; at < pdu.size(); at += chunk) {
        std::size_t n = std::min(chunk, pdu.size() - at);
        // The PDU is longer than one chunk here, so the first piece can't also be the last and
        // testing at == 0 first is enough.
        std::uint8_t sar = at == 0 ? 1 : (at + n >= pdu.size() ? 3 : 2);
        Bytes part { std::uint8_t((sar << 6) | type) };
        part.insert(part.end(), pdu.begin() + std::ptrdiff_t(at), pdu.begin() + std::ptrdiff_t(at + n));
        out.push_back(part);
    }
    return out;
}

std::uint32_t SimNode::takeSequence()
{
    // The higher limit goes to the file before a number beyond the old one is handed out. A
    // restarted node resumes at the stored limit, skipping unused numbers rather than repeating
    // used ones, which its peers would drop as replays.
    if (!m_record.sequenceFile.empty() && m_seq >= m_seqReserved)
        reserveSequence(m_seq + kSequenceBlock);
    return m_seq++;
}

// Written whole and renamed, so a node killed mid-write keeps the last block.
void SimNode::reserveSequence(std::uint32_t until)
{
    std::string temporary = m_record.sequenceFile + ".tmp";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::trunc);
        out << until << "\n";
        if (!out.flush())
            return;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, m_record.sequenceFile, ec);
    // After a failed write or rename the old limit stands, so the next takeSequence() that reaches
    // it tries again.
    if (!ec)
        m_seqReserved = until;
}

SimNode::SimNode(SimNodeRecord record, SimWorld& world, std::size_t index)
    : m_record(std::move(record))
    , m_world(world)
    , m_index(index)
    , m_firmware(std::make_unique<SimNodeFirmware>(m_record))
{
    int elements = std::max(1, m_record.elements);
    m_models.resize(std::size_t(elements));
    // Configuration server, OnOff server and the vendor model sit on the primary element; the
    // other elements get OnOff alone. Light models are added to the primary element too, which is
    // why lightModels() looks at m_models[0].
    m_models[0] = { { 0, 0x0000, false }, { 0, 0x1000, false }, { kCompany, 0x0004, true } };
    if (m_record.light)
        for (std::uint16_t id : { 0x1300, 0x1303, 0x1306, 0x1307 })
            m_models[0].push_back({ 0, id, false });
    for (int e = 1; e < elements; ++e)
        m_models[std::size_t(e)] = { { 0, 0x1000, false } };
    m_onOff.assign(std::size_t(elements), m_record.onOff);
    if (!m_record.sequenceFile.empty()) {
        std::ifstream kept(m_record.sequenceFile);
        std::uint64_t stored = 0;
        // Sequence numbers travel in three bytes, so a larger stored value is held at 0xFFFFFF.
        if (kept >> stored)
            m_seq = std::uint32_t(std::min<std::uint64_t>(stored, 0xFFFFFF));
        // Moves the stored limit on before anything is sent, so another restart begins a block
        // higher even if this run stays quiet.
        reserveSequence(m_seq + kSequenceBlock);
    }
    // A quick device can open mesh traffic from the start under the record's quick keys at IV
    // index 0, although nobody has provisioned it. Without two 16-byte keys it starts as an
    // ordinary unprovisioned node.
    if (!m_record.provisioned && quick() && m_record.quickNetKey.size() == 16 && m_record.quickAppKey.size() == 16) {
        m_quickRunning = true;
        m_provisioned = true;
        m_netKey = m_record.quickNetKey;
        m_keys = deriveNetworkKeys(m_netKey);
        m_ivIndex = 0;
        m_appKeys[0] = m_record.quickAppKey;
    }
    if (m_record.provisioned) {
        m_provisioned = true;
        m_netKey = m_record.netKey;
        m_devKey = m_record.devKey;
        m_keys = deriveNetworkKeys(m_netKey);
        m_ivIndex = m_record.ivIndex;
        m_address = m_record.address;
        m_nodeIdentity = m_record.nodeIdentity;
        // A record with an application key stands for a node already configured, so its models are
        // bound here as well, except the configuration server, which works under the device key.
        // Without the key they wait for Model App Bind.
        if (!m_record.appKey.empty()) {
            m_appKeys[0] = m_record.appKey;
            for (int e = 0; e < elements; ++e)
                for (const SimModel& m : m_models[std::size_t(e)])
                    if (m.id != 0x0000 || m.vendor)
                        m_bound[{ e, m }] = true;
        }
    }
}

std::string SimNode::gattTable() { return "1827:2ADB/W,2ADC/n;1828:2ADD/W,2ADE/n;7FDD:2ADD/W,2ADE/n"; }

std::string SimNode::servedGattTable() const { return gattTable() + ";180A:2A26/r" + m_firmware->gattTable(); }

std::optional<Bytes> SimNode::gattRead(const std::string& characteristic) const
{
    if (characteristic != "2A26" && characteristic != "2a26")
        return std::nullopt;
    return m_firmware->revision();
}

SimNode::~SimNode() = default;

bool SimNode::quick() const
{
    // The flag is bit 2 of the first type byte's upper half: 0x40 gives 4 and is quick, 0x10 gives
    // 1 and is not.
    Bytes type = hexOr(m_record.type, 2);
    return (type[0] >> 4) & 0x4;
}

// Always 16 bytes: six of MAC, two of type and eight of product id, filled with spaces or cut to
// fit.
Bytes SimNode::deviceUUID() const
{
    Bytes uuid = hexOr(m_record.mac, 6);
    Bytes type = hexOr(m_record.type, 2);
    uuid.insert(uuid.end(), type.begin(), type.end());
    Bytes product = bytesFromString(m_record.productId);
    product.resize(8, ' ');
    uuid.insert(uuid.end(), product.begin(), product.end());
    return uuid;
}

Bytes SimNode::advertisingData() const
{
    Bytes ad { 0x02, 0x01, 0x06 };
    // Tested before m_provisioned, because a quick device has that flag set too and would
    // otherwise advertise as a finished node.
    if (m_quickRunning) {
        Bytes data = concat({ Bytes { 0xDD, 0x7F }, deviceUUID(), Bytes { 0x00, 0x00 } });
        ad.insert(ad.end(), { 0x03, 0x03, 0xDD, 0x7F, std::uint8_t(data.size() + 1), 0x16 });
        ad.insert(ad.end(), data.begin(), data.end());
        return ad;
    }
    if (!m_provisioned) {
        // Service UUIDs go low byte first, so 27 18 is 0x1827. The length byte also counts the
        // 0x16 after it: 2 + 16 + 2 bytes of data give 21. The whole advertisement comes to 29
        // bytes, within the 31 of a legacy one.
        Bytes data = concat({ Bytes { 0x27, 0x18 }, deviceUUID(), Bytes { 0x00, 0x00 } });
        ad.insert(ad.end(), { 0x03, 0x03, 0x27, 0x18, std::uint8_t(data.size() + 1), 0x16 });
        ad.insert(ad.end(), data.begin(), data.end());
        return ad;
    }
    Bytes data { 0x28, 0x18 };
    if (m_nodeIdentity) {
        // The random part is drawn anew on each call, so two calls give different data for the
        // same node. A client that has the network key repeats the hash over six zeros, this
        // random and the address, and compares the last eight bytes.
        Bytes random = randomBytes(8);
        Bytes hashed = aesEcb(m_keys.identityKey, concat({ Bytes(6, 0x00), random, be16(m_address) }));
        data.push_back(0x01);
        data.insert(data.end(), hashed.begin() + 8, hashed.end());
        data.insert(data.end(), random.begin(), random.end());
    } else {
        data.push_back(0x00);
        data.insert(data.end(), m_keys.networkId.begin(), m_keys.networkId.end());
    }
    ad.insert(ad.end(), { 0x03, 0x03, 0x28, 0x18, std::uint8_t(data.size() + 1), 0x16 });
    ad.insert(ad.end(), data.begin(), data.end());
    return ad;
}

// Assigning a fresh Central drops what an earlier link of the same name left behind: filter,
// subscriptions and half-received PDUs.
void SimNode::centralConnected(const std::string& central) { m_centrals[central] = Central {}; }

void SimNode::centralDisconnected(const std::string& central)
{
    m_firmware->centralDisconnected(central);
    m_centrals.erase(central);
    // An exchange begun by another central goes on.
    if (m_provisioning && m_provisioning->first == central)
        m_provisioning.reset();
}

void SimNode::notifyEnabled(const std::string& central, const std::string& characteristic, bool on)
{
    m_firmware->notifyEnabled(central, characteristic, on);
    auto& c = m_centrals[central];
    if (characteristic == "2ADC")
        c.provisioningNotify = on;
    else if (characteristic == "2ADE")
        c.proxyNotify = on;
}

void SimNode::gattWrite(const std::string& central, const std::string& characteristic, const Bytes& value)
{
    // The header byte is read below, so an empty write must stop here.
    if (value.empty())
        return;
    // Before provisioning a node's firmware service speaks the factory's key.
    int installs = m_firmware->installs();
    // The firmware services see each write first; a true result means the write was theirs. The
    // install count taken before the call shows whether this write completed an image.
    if (m_firmware->gattWrite(central, characteristic, value, m_devKey.empty() ? m_record.devKey : m_devKey,
            [this, central](const std::string& service, const std::string& ch, const Bytes& v) {
                m_world.notify(m_index, central, service, ch, v);
            })) {
        // A new image installed: the node restarts, dropping its link.
        if (m_firmware->installs() != installs) {
            centralDisconnected(central);
            m_world.disconnect(m_index, central);
            m_world.advertisingChanged(m_index);
        }
        // Going on would also bring an erased central back, since the lookup in m_centrals below
        // creates what it does not find.
        return;
    }
    auto& c = m_centrals[central];
    bool provisioning = characteristic == "2ADB";
    if (!provisioning && characteristic != "2ADD")
        return;
    Reassembly& in = provisioning ? c.provisioningIn : c.proxyIn;
    // The top two bits tell a whole PDU (0) from a first (1), middle (2) or last (3) piece; the
    // low six hold the type. 0xC3 is the last piece of a provisioning PDU.
    std::uint8_t sar = value[0] >> 6;
    std::uint8_t type = value[0] & 0x3F;
    Bytes body(value.begin() + 1, value.end());
    if (sar == 0 || sar == 1) {
        // A whole or first piece replaces anything unfinished, so pieces of two PDUs are not
        // joined when a last piece went missing.
        in.data = body;
        in.open = sar == 1;
        if (sar == 1)
            return;
    } else {
        // A middle or last piece with no first one before it is dropped.
        if (!in.open)
            return;
        in.data.insert(in.data.end(), body.begin(), body.end());
        if (sar == 2)
            return;
        in.open = false;
    }
    Bytes pdu = std::move(in.data);
    // A moved-from vector has no promised content, so it is emptied explicitly for the next PDU.
    in.data.clear();
    // Provisioning is heard until the node has its keys and proxy traffic from then on; other
    // combinations are dropped without an answer. The type comes from the piece that completed the
    // PDU.
    if (provisioning && type == kProxyProvisioning && !m_provisioned)
        provisioningPDU(central, pdu);
    else if (!provisioning && m_provisioned && type == kProxyNetwork)
        fromClient(central, pdu);
    else if (!provisioning && m_provisioned && type == kProxyConfiguration)
        proxyConfiguration(central, pdu);
}

void SimNode::notify(const std::string& central, const std::string& characteristic, std::uint8_t type, const Bytes& pdu)
{
    auto it = m_centrals.find(central);
    if (it == m_centrals.end())
        return;
    // Each characteristic has its own switch; with it off, or the central gone, the PDU is dropped
    // and not kept for later.
    bool on = characteristic == "2ADC" ? it->second.provisioningNotify : it->second.proxyNotify;
    if (!on)
        return;
    // While quick provisioning runs, the proxy characteristic is served under 7FDD instead of
    // 1828.
    std::string service = characteristic == "2ADC" ? "1827" : (m_quickRunning ? "7FDD" : "1828");
    for (const Bytes& part : proxySegments(type, pdu, kMtu))
        m_world.notify(m_index, central, service, characteristic, part);
}

// ---- Provisioning (PB-GATT), No OOB, FIPS P-256 ----

void SimNode::provisioningAnswer(const std::string& central, const std::string& step, Bytes pdu)
{
    // The faults touch the answer alone: by the time a step answers, the node has already stored
    // that step's state. A corrupt answer is one byte short.
    if (m_record.fault == "drop:" + step)
        return;
    if (m_record.fault == "corrupt:" + step && !pdu.empty())
        pdu.pop_back();
    notify(central, "2ADC", kProxyProvisioning, pdu);
}

// Ends the exchange, so the provisioner has to begin again with an invite. This destroys the
// Provisioning object, so callers holding a reference into it must not use it afterwards.
void SimNode::provisioningFailed(const std::string& central, std::uint8_t code)
{
    notify(central, "2ADC", kProxyProvisioning, Bytes { 0x09, code });
    m_provisioning.reset();
}

void SimNode::provisioningPDU(const std::string& central, const Bytes& pdu)
{
    if (pdu.empty())
        return;
    std::uint8_t type = pdu[0];
    if (type == 0x00) {
        if (pdu.size() != 2)
            return provisioningFailed(central, 0x02);
        // An invite is accepted at any point before provisioning and replaces an exchange already
        // under way. The later steps check their order by looking for what the earlier ones filled
        // in: start before the public key, confirmation key before the confirmation, confirmation
        // before the random.
        Provisioning p;
        // Bodies are kept without their type byte, because that is how they enter the confirmation
        // inputs.
        p.invite = Bytes(pdu.begin() + 1, pdu.end());
        std::uint8_t elements = std::uint8_t(m_models.size());
        // Eleven bytes: the element count, algorithm bit 0 for P-256, and zeros for the
        // out-of-band options, none of which is offered.
        p.capabilities = { elements, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };
        m_provisioning = std::make_pair(central, std::move(p));
        provisioningAnswer(central, "invite", concat({ Bytes { 0x01 }, m_provisioning->second.capabilities }));
        return;
    }
    if (!m_provisioning || m_provisioning->first != central)
        return provisioningFailed(central, 0x03);
    Provisioning& p = m_provisioning->second;
    switch (type) {
    case 0x02:
        // Algorithm, public key and authentication method must be 0, matching the capabilities
        // sent. The last two bytes are not checked but do count in the confirmation inputs.
        if (pdu.size() != 6 || pdu[1] != 0 || pdu[2] != 0 || pdu[3] != 0)
            return provisioningFailed(central, 0x02);
        p.start = Bytes(pdu.begin() + 1, pdu.end());
        break;
    case 0x03: {
        if (pdu.size() != 65 || p.start.empty())
            return provisioningFailed(central, 0x02);
        p.provisionerKey = Bytes(pdu.begin() + 1, pdu.end());
        p.key = std::make_unique<EcdhKey>();
        auto secret = p.key->sharedSecret(p.provisionerKey);
        // A key that gives no shared secret ends the exchange.
        if (!secret)
            return provisioningFailed(central, 0x02);
        p.secret = *secret;
        // Both sides hash these bodies in this order, 1 + 11 + 5 + 64 + 64 = 145 bytes, so one
        // differing byte makes the confirmations disagree.
        Bytes inputs = concat({ p.invite, p.capabilities, p.start, p.provisionerKey, p.key->publicKey() });
        p.confirmationSalt = s1(inputs);
        p.confirmationKey = k1(p.secret, p.confirmationSalt, bytesFromString("prck"));
        // Drawn once and kept: the confirmation commits the node to this value, and the random
        // step must reveal the same one.
        p.deviceRandom = randomBytes(16);
        provisioningAnswer(central, "publicKey", concat({ Bytes { 0x03 }, p.key->publicKey() }));
        break;
    }
    case 0x05: {
        if (pdu.size() != 17 || p.confirmationKey.empty())
            return provisioningFailed(central, 0x02);
        p.provisionerConfirmation = Bytes(pdu.begin() + 1, pdu.end());
        // The 16 zeros take the place of the authentication value, as there is no out-of-band
        // data. The check of the provisioner's confirmation below needs the same zeros.
        Bytes confirmation = cmac(p.confirmationKey, concat({ p.deviceRandom, Bytes(16, 0) }));
        provisioningAnswer(central, "confirmation", concat({ Bytes { 0x05 }, confirmation }));
        break;
    }
    case 0x06: {
        if (pdu.size() != 17 || p.provisionerConfirmation.empty())
            return provisioningFailed(central, 0x02);
        Bytes random(pdu.begin() + 1, pdu.end());
        // Only now is the provisioner's random known, so its earlier confirmation can be
        // recomputed and compared. A mismatch ends the exchange before the node reveals its own
        // random.
        if (cmac(p.confirmationKey, concat({ random, Bytes(16, 0) })) != p.provisionerConfirmation)
            return provisioningFailed(central, 0x04);
        Bytes salt = s1(concat({ p.confirmationSalt, random, p.deviceRandom }));
        p.confirmationSalt = salt; // now the provisioning salt
        provisioningAnswer(central, "random", concat({ Bytes { 0x06 }, p.deviceRandom }));
        break;
    }
    case 0x07:
        // One type byte, 25 bytes of data and an 8-byte MIC.
        if (pdu.size() != 34)
            return provisioningFailed(central, 0x02);
        provisioningData(central, Bytes(pdu.begin() + 1, pdu.end()));
        break;
    default:
        provisioningFailed(central, 0x01);
    }
}

// Derives session key, nonce and device key from the shared secret and the provisioning salt,
// which the random step left in confirmationSalt. The node takes on its new identity only if the
// sealed data opens under them.
void SimNode::provisioningData(const std::string& central, const Bytes& sealed)
{
    Provisioning& p = m_provisioning->second;
    const Bytes& salt = p.confirmationSalt;
    Bytes sessionKey = k1(p.secret, salt, bytesFromString("prsk"));
    Bytes nonce = k1(p.secret, salt, bytesFromString("prsn"));
    // k1 gives 16 bytes and the CCM nonce is the last 13.
    nonce.erase(nonce.begin(), nonce.begin() + 3);
    auto data = ccmDecrypt(sessionKey, nonce, sealed, 8);
    if (!data || data->size() != 25)
        return provisioningFailed(central, 0x03);
    // The layout is network key in 0-15, key index in 16-17, flags in 18, IV index in 19-22 and
    // address in 23-24, the numbers high byte first. Key index and flags are not read.
    m_netKey = Bytes(data->begin(), data->begin() + 16);
    m_ivIndex = (std::uint32_t((*data)[19]) << 24) | ((*data)[20] << 16) | ((*data)[21] << 8) | (*data)[22];
    m_address = std::uint16_t(((*data)[23] << 8) | (*data)[24]);
    m_devKey = k1(p.secret, salt, bytesFromString("prdk"));
    m_keys = deriveNetworkKeys(m_netKey);
    // Both data faults come after the keys are stored but before m_provisioned is set, so the node
    // goes on advertising as unprovisioned.
    if (m_record.fault == "drop:data")
        return;
    if (m_record.fault == "corrupt:data")
        return provisioningFailed(central, 0x03);
    m_provisioned = true;
    // From here p and salt refer to a destroyed object.
    m_provisioning.reset();
    // Sequence numbers heard before belong to another network and would make seen() reject valid
    // messages in this one.
    m_heard.clear();
    notify(central, "2ADC", kProxyProvisioning, Bytes { 0x08 });
    m_world.advertisingChanged(m_index);
}

// Forgets the network but leaves the sequence counter, so numbers go on rising after the node is
// provisioned again. m_keys stays as well; open() refuses everything while m_provisioned is false.
void SimNode::becomeUnprovisioned()
{
    m_provisioned = false;
    m_netKey.clear();
    m_devKey.clear();
    m_appKeys.clear();
    m_bound.clear();
    m_subscriptions.clear();
    m_publication.clear();
    m_address = 0;
    m_nodeIdentity = false;
    m_heard.clear();
    m_world.advertisingChanged(m_index);
}

// ---- Network layer ----

std::optional<SimNode::NetworkMessage> SimNode::open(const Bytes& pdu, bool proxyConfiguration) const
{
    // Unmasking needs bytes 7 to 13, hence at least 14. The top bit of the first byte carries the
    // low bit of the IV index and is left out of the NID comparison.
    if (!m_provisioned || pdu.size() < 14 || (pdu[0] & 0x7F) != m_keys.nid)
        return std::nullopt;
    // The header has to be unmasked first, because the nonce for decryption is made of its fields.
    // The mask comes from five zeros, the IV index and the first seven encrypted bytes, 16 in all.
    Bytes pecb = aesEcb(m_keys.privacyKey,
        concat({ Bytes(5, 0), be32(m_ivIndex), Bytes(pdu.begin() + 7, pdu.begin() + 14) }));
    Bytes header(6);
    for (int i = 0; i < 6; ++i)
        header[std::size_t(i)] = pdu[std::size_t(1 + i)] ^ pecb[std::size_t(i)];
    NetworkMessage m;
    m.ctl = header[0] & 0x80;
    m.ttl = header[0] & 0x7F;
    m.seq = (std::uint32_t(header[1]) << 16) | (header[2] << 8) | header[3];
    m.src = std::uint16_t((header[4] << 8) | header[5]);
    // Control messages carry an 8-byte MIC, access messages a 4-byte one.
    std::size_t mic = m.ctl ? 8 : 4;
    if (pdu.size() < 7 + 2 + mic)
        return std::nullopt;
    Bytes nonce = networkNonce(proxyConfiguration ? 0x03 : 0x00, m.ctl, m.ttl, m.seq, m.src, m_ivIndex);
    auto plain = ccmDecrypt(m_keys.encryptionKey, nonce, Bytes(pdu.begin() + 7, pdu.end()), mic);
    if (!plain || plain->size() < 2)
        return std::nullopt;
    m.dst = std::uint16_t(((*plain)[0] << 8) | (*plain)[1]);
    m.transport = Bytes(plain->begin() + 2, plain->end());
    return m;
}

// The reverse of open(), in the opposite order: encryption first, since the header mask is taken
// from the encrypted bytes. The transport part needs at least one byte; with a 4-byte MIC, two
// address bytes alone would give six where the mask reads seven.
Bytes SimNode::seal(const NetworkMessage& m, bool proxyConfiguration) const
{
    Bytes nonce = networkNonce(proxyConfiguration ? 0x03 : 0x00, m.ctl, m.ttl, m.seq, m.src, m_ivIndex);
    Bytes sealed = ccmEncrypt(m_keys.encryptionKey, nonce, concat({ be16(m.dst), m.transport }), m.ctl ? 8 : 4);
    Bytes header = concat({ Bytes { std::uint8_t((m.ctl ? 0x80 : 0) | m.ttl) }, be24(m.seq), be16(m.src) });
    Bytes pecb = aesEcb(m_keys.privacyKey, concat({ Bytes(5, 0), be32(m_ivIndex), Bytes(sealed.begin(), sealed.begin() + 7) }));
    Bytes pdu { std::uint8_t(((m_ivIndex & 1) << 7) | m_keys.nid) };
    for (int i = 0; i < 6; ++i)
        pdu.push_back(header[std::size_t(i)] ^ pecb[std::size_t(i)]);
    pdu.insert(pdu.end(), sealed.begin(), sealed.end());
    return pdu;
}

// A test that also records: a message found new becomes the latest for its source. After number
// 100, both 99 and 100 are refused and 101 passes; a higher IV index lets the numbers start low
// again. Call it once per message, since a second call reports it as seen.
bool SimNode::seen(std::uint16_t src, std::uint32_t seq)
{
    auto it = m_heard.find(src);
    if (it != m_heard.end()
        && (m_ivIndex < it->second.ivIndex || (m_ivIndex == it->second.ivIndex && seq <= it->second.seq)))
        return true;
    m_heard[src] = Heard { m_ivIndex, seq };
    return false;
}

void SimNode::fromClient(const std::string& central, const Bytes& pdu)
{
    auto m = open(pdu, false);
    if (!m)
        return;
    auto& c = m_centrals[central];
    // A white list learns its client's own address from what it sends.
    if (c.whiteList && isUnicast(m->src))
        c.filter.insert(m->src);
    network(pdu, *m, central);
}

void SimNode::advReceived(const Bytes& pdu)
{
    auto m = open(pdu, false);
    if (m)
        network(pdu, *m, "");
}

// Delivers, relays and forwards one opened message. One for an element of this node stops here,
// while a group message is both delivered and passed on.
void SimNode::network(const Bytes& pdu, const NetworkMessage& m, const std::string& fromCentral)
{
    if (seen(m.src, m.seq) || m.src == m_address)
        return;
    bool own = elementOf(m.dst) >= 0;
    if (own || isGroup(m.dst))
        lowerTransport(m);
    // A TTL of 0 or 1 is not relayed, so the copy sent on carries at least 1.
    if (!own && m.ttl >= 2) {
        NetworkMessage relayed = m;
        relayed.ttl = std::uint8_t(m.ttl - 1);
        // The TTL is part of header and nonce, so the copy must be sealed again. Source and
        // sequence number stay, which lets seen() in the other nodes recognise copies arriving by
        // several paths.
        m_world.broadcast(m_index, seal(relayed, false));
    }
    // Proxy clients get the PDU as received, without the lower TTL; the client it came from is
    // left out.
    if (!own)
        toClients(pdu, m.dst, fromCentral);
    // The home keys take over only once this PDU has gone on under the old ones.
    if (m_quickSwitch)
        applyQuickKeys();
}

void SimNode::toClients(const Bytes& pdu, std::uint16_t dst, const std::string& except)
{
    for (auto& [central, c] : m_centrals) {
        if (central == except || !c.proxyNotify)
            continue;
        bool listed = c.filter.count(dst) > 0;
        // An empty white list passes nothing, an empty black list passes everything.
        if (c.whiteList ? listed : !listed)
            notify(central, "2ADE", kProxyNetwork, pdu);
    }
}

void SimNode::proxyConfiguration(const std::string& central, const Bytes& pdu)
{
    auto m = open(pdu, true);
    // Filter messages must be control messages sealed with the proxy nonce. They share seen() with
    // network traffic, so a client has to use one rising sequence for both.
    if (!m || !m->ctl || m->transport.empty() || seen(m->src, m->seq))
        return;
    auto& c = m_centrals[central];
    const Bytes& t = m->transport;
    switch (t[0]) {
    case 0x00:
        if (t.size() != 2 || t[1] > 1)
            return;
        // Choosing a type also empties the list, even when the type stays the same.
        c.whiteList = t[1] == 0;
        c.filter.clear();
        break;
    case 0x01:
    case 0x02:
        // Addresses come in pairs of bytes, high byte first: 01 C0 00 C0 01 adds C000 and C001. A
        // single byte left at the end is ignored.
        for (std::size_t at = 1; at + 1 < t.size(); at += 2) {
            std::uint16_t a = std::uint16_t((t[at] << 8) | t[at + 1]);
            if (t[0] == 0x01)
                c.filter.insert(a);
            else
                c.filter.erase(a);
        }
        break;
    default:
        return;
    }
    // Each accepted change is answered with the filter type and the size of the list after the
    // change. TTL 0 and destination 0 keep the message on this link.
    NetworkMessage status { true, 0, takeSequence(), m_address, 0x0000,
        concat({ Bytes { 0x03, std::uint8_t(c.whiteList ? 0 : 1) }, be16(std::uint16_t(c.filter.size())) }) };
    notify(central, "2ADE", kProxyConfiguration, seal(status, true));
}

void SimNode::sendNetwork(NetworkMessage m)
{
    Bytes pdu = seal(m, false);
    // Called to record the number, not for its result. An echo of a message sent from a secondary
    // element would get past the comparison with m_address in network(), but not past this record.
    seen(m.src, m.seq);
    // A message to one of this node's own elements is neither delivered nor sent.
    if (elementOf(m.dst) >= 0)
        return;
    toClients(pdu, m.dst, "");
    m_world.broadcast(m_index, pdu);
}

// ---- Lower and upper transport ----

void SimNode::lowerTransport(const NetworkMessage& m)
{
    const Bytes& t = m.transport;
    if (t.empty())
        return;
    if (m.ctl)
        return; // acknowledgements of our own segments: sent once, nothing to resend
    if (!(t[0] & 0x80)) {
        // An unsegmented message is its own first segment, so its sequence number serves as
        // SeqAuth in the nonce.
        upperTransport(t[0], Bytes(t.begin() + 1, t.end()), m.seq, m.src, m.dst);
        return;
    }
    if (t.size() < 5)
        return;
    // Three bytes hold a 13-bit SeqZero and two 5-bit segment numbers. 01 08 21 gives SeqZero (1
    // << 6) | 2 = 66, SegO 1 and SegN 1, the second of two segments.
    std::uint16_t seqZero = std::uint16_t(((t[1] & 0x7F) << 6) | (t[2] >> 2));
    std::uint8_t segO = std::uint8_t(((t[2] & 0x03) << 3) | (t[3] >> 5));
    std::uint8_t segN = t[3] & 0x1F;
    if (segO > segN)
        return;
    auto& s = m_segments[{ m.src, seqZero }];
    // Recovers the full number of the first segment from its low 13 bits. With seq 0x2003 and
    // SeqZero 0x1FFE the difference is 5, so SeqAuth is 0x1FFE, correct across the 13-bit
    // boundary.
    std::uint32_t seqAuth = m.seq - ((m.seq - seqZero) & 0x1FFF);
    // SeqZero repeats after 8192 numbers, so an entry with another SeqAuth is an older message and
    // is started over.
    if (s.parts.empty() || s.seqAuth != seqAuth) {
        s = Segments {};
        s.segN = segN;
        s.seqAuth = seqAuth;
        s.header = t[0];
    }
    s.parts[segO] = Bytes(t.begin() + 4, t.end());
    bool unicast = isUnicast(m.dst);
    // Nothing is acknowledged until all segments are here, and groups get no acknowledgement at
    // all.
    if (s.parts.size() != std::size_t(segN) + 1)
        return;
    // One bit per segment: SegN 2 gives 0b111. SegN 31 is handled apart because shifting a 32-bit
    // value by 32 is undefined.
    std::uint32_t block = segN == 31 ? 0xFFFFFFFF : ((1u << (segN + 1)) - 1);
    if (unicast)
        sendSegmentAck(m.src, seqZero, block);
    // The parts stay after delivery, so a segment sent again with a new number still finds the
    // message complete. It is acknowledged once more but not handed up twice.
    if (s.delivered)
        return;
    s.delivered = true;
    Bytes upper;
    for (auto& [o, part] : s.parts)
        upper.insert(upper.end(), part.begin(), part.end());
    upperTransport(std::uint8_t(s.header & 0x7F), upper, seqAuth, m.src, m.dst);
}

// SeqZero goes back at the same bit position it had in the segment, followed by the 32-bit block
// of received segments.
void SimNode::sendSegmentAck(std::uint16_t dst, std::uint16_t seqZero, std::uint32_t block)
{
    Bytes t { 0x00, std::uint8_t(seqZero >> 6), std::uint8_t((seqZero & 0x3F) << 2) };
    Bytes b = be32(block);
    t.insert(t.end(), b.begin(), b.end());
    sendNetwork({ true, kDefaultTTL, takeSequence(), m_address, dst, t });
}

// Picks the key, decrypts and hands the payload to access(). Under an application key the six AID
// bits select it; device key messages are taken for the primary address only.
void SimNode::upperTransport(std::uint8_t header, const Bytes& upper, std::uint32_t seqAuth, std::uint16_t src,
    std::uint16_t dst)
{
    bool akf = header & 0x40;
    Bytes key;
    if (akf) {
        for (auto& [index, k] : m_appKeys)
            if (aid(k) == (header & 0x3F))
                key = k;
    } else if (dst == m_address) {
        // A peer answering its provisioner seals under its own device key.
        auto peer = m_peerDevKeys.find(src);
        key = peer != m_peerDevKeys.end() ? peer->second : m_devKey;
    }
    if (key.empty())
        return;
    // Must match the nonce in sendAccess() byte for byte, so a segmented message needs the number
    // of its first segment here, not its last.
    Bytes nonce = concat({ Bytes { std::uint8_t(akf ? 0x01 : 0x02), 0x00 }, be24(seqAuth), be16(src), be16(dst), be32(m_ivIndex) });
    auto payload = ccmDecrypt(key, nonce, upper, 4);
    // A known peer may also be configuring this node, and then seals under this node's device key
    // instead of its own.
    if (!payload && !akf && key != m_devKey)
        payload = ccmDecrypt(m_devKey, nonce, upper, 4);
    if (payload && !payload->empty())
        access(akf, src, dst, *payload);
}

// False means that nothing was sent: no network, no application key or an empty payload.
bool SimNode::sendModelMessage(std::uint16_t dst, const Bytes& payload)
{
    if (!m_provisioned || m_appKeys.empty() || payload.empty())
        return false;
    sendAccess(dst, true, payload);
    return true;
}

bool SimNode::sendConfigMessage(std::uint16_t dst, const Bytes& payload)
{
    auto peer = m_peerDevKeys.find(dst);
    if (!m_provisioned || peer == m_peerDevKeys.end() || payload.empty())
        return false;
    // The peer opens configuration messages with its own device key, so that key is passed in
    // place of this node's.
    sendAccess(dst, false, payload, 0, &peer->second);
    return true;
}

void SimNode::sendAccess(std::uint16_t dst, bool appKey, const Bytes& payload, std::uint16_t src,
    const Bytes* deviceKey)
{
    // Source 0 stands for the primary element; handlers answering for another element pass its
    // address.
    if (!src)
        src = m_address;
    Bytes key = appKey ? (m_appKeys.empty() ? Bytes {} : m_appKeys.begin()->second) : (deviceKey ? *deviceKey : m_devKey);
    if (key.empty())
        return;
    // Reads the next number without taking it. The first sendNetwork() below takes exactly this
    // one, so no other message may be sent in between, or the nonce would no longer fit the number
    // on the air.
    std::uint32_t seqAuth = m_seq;
    Bytes nonce = concat({ Bytes { std::uint8_t(appKey ? 0x01 : 0x02), 0x00 }, be24(seqAuth), be16(src), be16(dst), be32(m_ivIndex) });
    Bytes upper = ccmEncrypt(key, nonce, payload, 4);
    std::uint8_t header = appKey ? std::uint8_t(0x40 | aid(key)) : 0x00;
    // Eleven payload bytes and the 4-byte MIC still fit one unsegmented message.
    if (upper.size() <= 15) {
        sendNetwork({ false, kDefaultTTL, takeSequence(), src, dst, concat({ Bytes { header }, upper }) });
        return;
    }
    std::uint16_t seqZero = std::uint16_t(seqAuth & 0x1FFF);
    // The index of the last segment, not the count: 24 bytes give 1 and 25 bytes give 2, sent as
    // 12, 12 and 1.
    std::uint8_t segN = std::uint8_t((upper.size() - 1) / 12);
    for (std::uint8_t segO = 0; segO <= segN; ++segO) {
        Bytes t { std::uint8_t(0x80 | header), std::uint8_t(seqZero >> 6),
            std::uint8_t(((seqZero & 0x3F) << 2) | (segO >> 3)), std::uint8_t(((segO & 0x07) << 5) | segN) };
        std::size_t at = std::size_t(segO) * 12;
        t.insert(t.end(), upper.begin() + std::ptrdiff_t(at), upper.begin() + std::ptrdiff_t(std::min(at + 12, upper.size())));
        // Each segment takes a number of its own while seqZero stays fixed. Numbers may skip if
        // the node sends something else during the loop, as the receiver works back from seqZero.
        sendNetwork({ false, kDefaultTTL, takeSequence(), src, dst, t });
    }
}

// ---- Access layer: configuration server and Generic OnOff ----

int SimNode::elementOf(std::uint16_t address) const
{
    // Elements have consecutive addresses: a node at 0x0005 with two elements gives 0 for 5, 1 for
    // 6 and -1 for 7. Groups and nodes without an address also give -1.
    if (!m_provisioned || !m_address || !isUnicast(address) || address < m_address
        || address >= m_address + m_models.size())
        return -1;
    return int(address - m_address);
}

bool SimNode::hasModel(int element, const SimModel& model) const
{
    if (element < 0 || element >= int(m_models.size()))
        return false;
    for (const SimModel& m : m_models[std::size_t(element)])
        if (m == model)
            return true;
    return false;
}

Bytes SimNode::compositionPage0() const
{
    Bytes b;
    putLe16(b, kCompany);   // CID
    putLe16(b, m_record.pid);
    putLe16(b, m_record.vid);
    putLe16(b, 0x000A);     // CRPL
    putLe16(b, 0x0003);     // features: relay, proxy
    // Each element lists a location, both counts, its SIG ids and then its vendor ids. The counts
    // come before the ids, hence the separate passes over the models.
    for (const auto& models : m_models) {
        putLe16(b, 0x0000);
        std::uint8_t numS = 0, numV = 0;
        for (const SimModel& m : models)
            (m.vendor ? numV : numS)++;
        b.push_back(numS);
        b.push_back(numV);
        for (const SimModel& m : models)
            if (!m.vendor)
                putLe16(b, m.id);
        for (const SimModel& m : models)
            if (m.vendor)
                putModel(b, m);
    }
    return b;
}

// Splits off the opcode, whose length is in its top bits: 00 is one byte, 82 02 is two (0x8202)
// and C2 D0 07 is three (0xC2D007). The payload must not be empty, which upperTransport() checks.
void SimNode::access(bool appKey, std::uint16_t src, std::uint16_t dst, const Bytes& payload)
{
    std::uint32_t opcode = 0;
    std::size_t length = 0;
    std::uint8_t b0 = payload[0];
    if (!(b0 & 0x80)) {
        if (b0 == 0x7F)
            return;
        opcode = b0;
        length = 1;
    } else if ((b0 & 0xC0) == 0x80) {
        if (payload.size() < 2)
            return;
        opcode = (std::uint32_t(b0) << 8) | payload[1];
        length = 2;
    } else {
        if (payload.size() < 3)
            return;
        opcode = (std::uint32_t(b0) << 16) | (payload[1] << 8) | payload[2];
        length = 3;
    }
    Bytes p(payload.begin() + std::ptrdiff_t(length), payload.end());
    // The observer sees messages to this node's own elements, not those to groups, and before they
    // take effect.
    if (m_accessObserver && elementOf(dst) >= 0)
        m_accessObserver(src, opcode, p);
    // Configuration needs the device key, so a configuration opcode sent under an application key
    // goes to model() instead of config().
    if (!appKey) {
        if (dst == m_address)
            config(src, opcode, p);
        return;
    }
    model(src, dst, opcode, p);
}

void SimNode::config(std::uint16_t src, std::uint32_t opcode, const Bytes& p)
{
    auto answer = [&](Bytes message) { sendAccess(src, false, message); };
    switch (opcode) {
    case 0x8008: // Composition Data Get
        answer(concat({ Bytes { 0x02, 0x00 }, compositionPage0() }));
        break;
    case 0x00: { // AppKey Add
        // Three bytes with two packed 12-bit indexes, then the 16-byte key. 00 10 00 is network
        // index 0 and application index 1.
        if (p.size() != 19)
            return;
        std::uint16_t netIndex = std::uint16_t(p[0] | ((p[1] & 0x0F) << 8));
        std::uint16_t appIndex = std::uint16_t((p[1] >> 4) | (p[2] << 4));
        Bytes key(p.begin() + 3, p.end());
        std::uint8_t status = 0;
        // Adding the same key again succeeds, so a repeated message does no harm; another key at a
        // used index is refused and the old one stays.
        if (netIndex != 0)
            status = 0x04;
        else if (m_appKeys.count(appIndex) && m_appKeys[appIndex] != key)
            status = 0x06;
        else
            m_appKeys[appIndex] = key;
        answer(concat({ Bytes { 0x80, 0x03, status }, Bytes(p.begin(), p.begin() + 3) }));
        break;
    }
    case 0x803D:
    case 0x803F: { // Model App Bind / Unbind
        if (p.size() != 6 && p.size() != 8)
            return;
        std::uint16_t element = le16(p, 0);
        std::uint16_t appIndex = le16(p, 2);
        auto m = modelAt(p, 4);
        int e = elementOf(element);
        // The checks run element, model, key, and the first failure sets the status. The binding
        // changes in the last branch alone, so a refused request leaves it as it was. The fault
        // below alters the reported status but not the binding already made.
        std::uint8_t status = 0;
        if (e < 0)
            status = 0x01;
        else if (!m || !hasModel(e, *m))
            status = 0x02;
        else if (!m_appKeys.count(appIndex))
            status = 0x03;
        else
            m_bound[{ e, *m }] = opcode == 0x803D;
        // A refusal with a code newer than the ones the profile lists.
        if (m_record.fault == "unknownBindStatus")
            status = 0x20;
        answer(concat({ Bytes { 0x80, 0x3E, status }, p }));
        break;
    }
    case 0x8024: // Network Transmit Set
        if (p.size() != 1)
            return;
        m_networkTransmit = p[0];
        answer(Bytes { 0x80, 0x25, p[0] });
        break;
    case 0x03: { // Model Publication Set
        // Element, address, key index, TTL, period and retransmit take nine bytes before the model
        // identifier. Of these settings the address alone is stored.
        if (p.size() != 11 && p.size() != 13)
            return;
        int e = elementOf(le16(p, 0));
        auto m = modelAt(p, 9);
        // The key index is the low 12 bits; the bits above it are flags.
        std::uint16_t appIndex = le16(p, 4) & 0x0FFF;
        std::uint8_t status = 0;
        if (e < 0)
            status = 0x01;
        else if (!m || !hasModel(e, *m))
            status = 0x02;
        else if (!m_appKeys.count(appIndex))
            status = 0x03;
        else
            m_publication[{ e, *m }] = le16(p, 2);
        // The fault changes this copy, so the stored publication still belongs to the model asked
        // for.
        Bytes echoed = p;
        // A node that answers for another model than the one asked about.
        if (m_record.fault == "publicationModel")
            echoed[9] ^= 0x01;
        answer(concat({ Bytes { 0x80, 0x19, status }, echoed }));
        break;
    }
    case 0x801B:
    case 0x801C: { // Model Subscription Add / Delete
        if (p.size() != 6 && p.size() != 8)
            return;
        int e = elementOf(le16(p, 0));
        std::uint16_t group = le16(p, 2);
        auto m = modelAt(p, 4);
        // The limit applies to new groups. With a limit of 2 and C000 and C001 stored, adding C002
        // gives 0x05, while adding C001 again succeeds. Deleting a group that isn't there also
        // reports success.
        std::uint8_t status = 0;
        if (e < 0)
            status = 0x01;
        else if (!m || !hasModel(e, *m))
            status = 0x02;
        else if (!isGroup(group))
            status = 0x01;
        else if (opcode == 0x801B && m_record.subscriptionLimit > 0 && !m_subscriptions[{ e, *m }].count(group)
            && m_subscriptions[{ e, *m }].size() >= m_record.subscriptionLimit)
            status = 0x05;
        else if (opcode == 0x801B)
            m_subscriptions[{ e, *m }].insert(group);
        else
            m_subscriptions[{ e, *m }].erase(group);
        answer(concat({ Bytes { 0x80, 0x1F, status }, p }));
        break;
    }
    case 0x8047: { // Node Identity Set
        if (p.size() != 3 || p[2] > 1)
            return;
        std::uint8_t status = le16(p, 0) == 0 ? 0 : 0x04;
        if (!status)
            m_nodeIdentity = p[2] == 1;
        answer(concat({ Bytes { 0x80, 0x48, status }, p }));
        m_world.advertisingChanged(m_index);
        break;
    }
    case 0x8049: // Node Reset
        // The answer must go out first: becomeUnprovisioned() clears the device key and address it
        // is sent with.
        answer(Bytes { 0x80, 0x4A });
        becomeUnprovisioned();
        break;
    default:
        break;
    }
}

void SimNode::model(std::uint16_t src, std::uint16_t dst, std::uint32_t opcode, const Bytes& p)
{
    // Until the home keys are in use the node takes just the quick provisioning opcodes: C1 to C7
    // followed by D0 07. 0xC2D007 passes with 0xC2 as its short opcode; OnOff and light messages
    // are ignored.
    if (m_quickRunning) {
        if ((opcode & 0xFFFF) == 0xD007 && (opcode >> 16) >= 0xC1 && (opcode >> 16) <= 0xC7)
            quickMessage(src, dst, std::uint8_t(opcode >> 16), p);
        return;
    }
    if (SimLightServer::isVendorOpcode(opcode) || (m_record.light && SimLightServer::isLightOpcode(opcode))) {
        lightModels(src, dst, opcode, p);
        return;
    }
    const SimModel onOffServer { 0, 0x1000, false };
    std::vector<int> elements;
    if (int e = elementOf(dst); e >= 0) {
        elements.push_back(e);
    } else {
        // A group message acts on each subscribed element, and 0xFFFF on all of them.
        for (int e = 0; e < int(m_models.size()); ++e)
            if (dst == 0xFFFF || m_subscriptions[{ e, onOffServer }].count(dst))
                elements.push_back(e);
    }
    for (int e : elements) {
        // Looking up a model that was never bound creates a false entry, so it counts as unbound.
        if (!m_bound[{ e, onOffServer }])
            continue;
        std::uint16_t element = std::uint16_t(m_address + e);
        switch (opcode) {
        case 0x8201:
            // The answer comes from the element's own address, so a client asking a group can tell
            // the elements apart.
            sendAccess(src, true, Bytes { 0x82, 0x04, std::uint8_t(m_onOff[std::size_t(e)] ? 1 : 0) }, element);
            break;
        case 0x8202:
        case 0x8203:
            // The second byte must be present but is not looked at; values above 1 are ignored.
            if (p.size() < 2 || p[0] > 1)
                break;
            m_onOff[std::size_t(e)] = p[0] == 1;
            if (opcode == 0x8202)
                sendAccess(src, true, Bytes { 0x82, 0x04, p[0] }, element);
            break;
        default:
            break;
        }
    }
}

// The light and vendor models live on the primary element; a group reaches
// them when any of its models is subscribed to it.
void SimNode::lightModels(std::uint16_t src, std::uint16_t dst, std::uint32_t opcode, const Bytes& p)
{
    bool toGroup = isGroup(dst);
    bool reached = dst == m_address || dst == 0xFFFF;
    for (const SimModel& m : m_models[0])
        reached = reached || (toGroup && m_subscriptions[{ 0, m }].count(dst));
    if (!reached)
        return;
    // isGroup() counts 0xFFFF as a group, but handle() must not: its group-member query would
    // otherwise be answered with 0xFFFF as the group.
    if (auto answer = m_light.handle(opcode, p, dst, toGroup && dst != 0xFFFF))
        sendAccess(src, true, *answer, m_address);
}

// ---- The world ----

SimNode& SimWorld::add(SimNodeRecord record)
{
    // The size before the insertion is the new node's index. The node is held by pointer, so the
    // returned reference stays valid when more are added.
    m_nodes.push_back(std::make_unique<SimNode>(std::move(record), *this, m_nodes.size()));
    return *m_nodes.back();
}

void SimWorld::setNeighbours(std::size_t a, std::size_t b, bool hear)
{
    // Hearing works both ways, so the pair is ordered first: (3, 1) and (1, 3) share one key. Each
    // call also removes the opposite entry, leaving the pair in one of the two sets.
    auto key = std::minmax(a, b);
    if (hear) {
        m_cut.erase(key);
        m_extra.insert(key);
    } else {
        m_extra.erase(key);
        m_cut.insert(key);
    }
}

bool SimWorld::hears(std::size_t a, std::size_t b) const
{
    if (a == b)
        return false;
    // A cut pair is deaf even when everyone hears everyone. Otherwise neighbours in index order
    // hear each other, so node 1 hears 0 and 2, and added pairs extend that chain.
    auto key = std::minmax(a, b);
    if (m_cut.count(key))
        return false;
    return m_allHear || key.second == key.first + 1 || m_extra.count(key);
}

void SimWorld::broadcast(std::size_t from, const Bytes& networkPDU)
{
    // Counts transmissions, not receivers: a PDU that nobody hears still adds one.
    ++m_advertised;
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (hears(from, i))
            m_queue.emplace_back(i, networkPDU);
    pump();
}

void SimWorld::pump()
{
    // A node that receives may broadcast in turn and arrive here again. The inner call returns and
    // leaves its PDUs to the loop already running, which keeps delivery in queue order and the
    // stack shallow.
    if (m_pumping)
        return;
    m_pumping = true;
    while (!m_queue.empty()) {
        // Taken out before delivery, because advReceived() may add to the queue.
        auto [to, pdu] = std::move(m_queue.front());
        m_queue.pop_front();
        m_nodes[to]->advReceived(pdu);
    }
    m_pumping = false;
}

void SimWorld::notify(std::size_t node, const std::string& central, const std::string& service,
    const std::string& characteristic, const Bytes& value)
{
    if (m_notifier)
        m_notifier(node, central, service, characteristic, value);
}

void SimWorld::disconnect(std::size_t node, const std::string& central)
{
    if (m_disconnecter)
        m_disconnecter(node, central);
}

void SimWorld::advertisingChanged(std::size_t node)
{
    if (m_advertisingChanged)
        m_advertisingChanged(node);
}

}

namespace sim {

// ---- Quick provisioning (vendor opcodes of company 0x07D0) ----

void SimNode::quickMessage(std::uint16_t src, std::uint16_t dst, std::uint8_t opcode, const Bytes& p)
{
    if (m_record.fault == "silent")
        return;
    // Before it has an address, a device is reached through 0xFFFF alone.
    bool toMe = dst == 0xFFFF || (m_address && dst == m_address);
    if (!toMe)
        return;
    switch (opcode) {
    case 0xC2: { // address assignment: MAC, address low byte first
        // Six bytes of MAC and two of address. The message may reach many devices, and those with
        // another MAC stay silent.
        if (p.size() != 8 || Bytes(p.begin(), p.begin() + 6) != hexOr(m_record.mac, 6))
            return;
        std::uint16_t address = le16(p, 6);
        if (!isUnicast(address))
            return;
        // A device that says no answers its address alone (2 parameter bytes).
        if (m_record.fault == "refuseAddress" || (m_record.fault == "refuseAddressOnce" && !m_quickRefused)) {
            m_quickRefused = true;
            Bytes refusal { 0xC3, 0xD0, 0x07 };
            putLe16(refusal, address);
            // The refusal is sent from the offered address, although m_address is not changed.
            sendAccess(src, true, refusal, address);
            break;
        }
        // Set before answering, because sendAccess() uses it as the source. The answer has 3 + 13
        // bytes, which with the MIC make 20, so it travels in two segments.
        m_address = address;
        Bytes answer { 0xC3, 0xD0, 0x07 };
        putLe16(answer, address);
        answer.push_back(m_record.quickMethod);
        Bytes product = bytesFromString(m_record.productId);
        product.resize(8, ' ');
        answer.insert(answer.end(), product.begin(), product.end());
        Bytes version = be16(m_record.version);
        answer.insert(answer.end(), version.begin(), version.end());
        sendAccess(src, true, answer);
        break;
    }
    case 0xC4: // key distribution
        // Network key in 0-15, IV index in 19-22 and application key in 28-43. They are put aside,
        // and the node goes on under its present keys until the switch.
        if (p.size() != 44 || !m_address)
            return;
        m_quickHomeNetKey = Bytes(p.begin(), p.begin() + 16);
        m_quickHomeIV = (std::uint32_t(p[19]) << 24) | (p[20] << 16) | (p[21] << 8) | p[22];
        m_quickHomeAppKey = Bytes(p.begin() + 28, p.end());
        break;
    case 0xC5: // receipt query
        // A receipt means that the keys are held, so a device that missed the distribution stays
        // silent and can be told apart.
        if (m_address && !m_quickHomeNetKey.empty() && m_record.fault != "noReceipt")
            sendAccess(src, true, Bytes { 0xC6, 0xD0, 0x07 });
        break;
    case 0xC7: // switch time: the simulator switches as soon as the message has been passed on
        // Sets a flag instead of switching at once: network() has yet to relay this very message
        // under the old keys, or devices further on would miss it.
        if (m_address && !m_quickHomeNetKey.empty())
            m_quickSwitch = true;
        break;
    default:
        break;
    }
}

// Turns the device into an ordinary node of the home network, keeping the address it was given.
// The temporary application key goes, and the home key takes index 0.
void SimNode::applyQuickKeys()
{
    m_quickSwitch = false;
    m_quickRunning = false;
    m_netKey = m_quickHomeNetKey;
    m_keys = deriveNetworkKeys(m_netKey);
    m_ivIndex = m_quickHomeIV;
    m_appKeys.clear();
    m_appKeys[0] = m_quickHomeAppKey;
    // No bind messages follow in quick provisioning, so the models are bound here, again without
    // the configuration server.
    for (int e = 0; e < int(m_models.size()); ++e)
        for (const SimModel& m : m_models[std::size_t(e)])
            if (m.id != 0x0000 || m.vendor)
                m_bound[{ e, m }] = true;
    m_world.advertisingChanged(m_index);
}

}
