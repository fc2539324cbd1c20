// SIG mesh input arrives from any device in Bluetooth range: network PDUs,
// lower transport segments, access messages, proxy PDUs and provisioning
// PDUs all take any bytes. Targets that need a valid network layer build it
// around the fuzzer's bytes with the Mesh Profile's sample keys, so the
// layers under the NetMIC are reached too. No target leaves timers behind:
// the layers get a scheduler that drops what it is given.

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/foundation/Dispatch.h"
#include "sdk/mesh/sig/AccessMessageParser.h"
#include "sdk/mesh/sig/LowerTransportLayer.h"
#include "sdk/mesh/sig/MeshProvisioner.h"
#include "sdk/mesh/sig/MeshProxyConnection.h"
#include "sdk/mesh/sig/MeshReassembler.h"
#include "sdk/mesh/sig/NetworkLayer.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

const Bytes kMeshFuzzNetKey { 0x7d, 0xd7, 0x36, 0x4c, 0xd8, 0x42, 0xad, 0x18, 0xc1, 0x7c, 0x2b, 0x82, 0x0c, 0x84,
    0xc3, 0xd6 };
const Bytes kMeshFuzzAppKey { 0x63, 0x96, 0x47, 0x71, 0x73, 0x4f, 0xbd, 0x76, 0xe3, 0xb4, 0x05, 0x19, 0xd1, 0xd9,
    0x4a, 0x48 };
const Bytes kMeshFuzzIV { 0x12, 0x34, 0x56, 0x78 };

MeshScheduler meshFuzzScheduler()
{
    return [](TimeInterval, Task) {};
}

class MeshFuzzStore : public MeshSecurityStore {
public:
    Result<std::optional<Bytes>> load() override { return record; }
    Status save(const Bytes& value) override
    {
        record = value;
        return {};
    }
    std::optional<Bytes> record;
};

class MeshFuzzBearer : public MeshBearer {
public:
    void writeData(const Bytes& value) override { JV_FUZZ_CHECK(!value.empty() && value.size() <= 20); }
    std::size_t maximumWriteLength() const override { return 20; }
};

// A network PDU from node 0x0005 to the phone (0x0001) around `transport`.
std::optional<Bytes> meshFuzzNetworkPDU(const Bytes& transport, bool ctl, std::uint32_t seq)
{
    NetworkPDUFields fields { ctl, 4, seq, Bytes { 0x00, 0x05 }, Bytes { 0x00, 0x01 }, transport, false };
    auto pdu = NetworkLayer::encode(kMeshFuzzNetKey, kMeshFuzzIV, fields);
    if (!pdu)
        return std::nullopt;
    return *pdu;
}

} // namespace

// Raw bytes as a network PDU; bytes that are built into a valid PDU decode
// back to what went in.
int sigmeshNetworkPDU(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    for (bool proxy : { false, true }) {
        if (auto fields = NetworkLayer::decode(kMeshFuzzNetKey, kMeshFuzzIV, bytes, proxy)) {
            auto again = NetworkLayer::encode(kMeshFuzzNetKey, kMeshFuzzIV, *fields);
            JV_FUZZ_CHECK(again && *again == bytes);
            (void)LowerTransportLayer::parse(fields->ctl, fields->transportPDU);
        }
    }
    if (size >= 2) {
        bool ctl = data[0] & 1;
        Bytes transport(data + 1, data + std::min<std::size_t>(size, 1 + NetworkLayer::kMaxTransportPDU));
        if (auto pdu = meshFuzzNetworkPDU(transport, ctl, data[0])) {
            auto fields = NetworkLayer::decode(kMeshFuzzNetKey, kMeshFuzzIV, *pdu, false);
            JV_FUZZ_CHECK(fields && fields->transportPDU == transport && fields->ctl == ctl);
        }
    }
    return 0;
}

// Records of [length, source, flags] followed by a lower transport PDU,
// fed to one reassembler; what completes fits 32 segments.
int sigmeshReassembly(const std::uint8_t* data, std::size_t size)
{
    auto reassembler = std::make_shared<MeshReassembler>(0x0001,
        [](std::uint16_t, const Bytes& parameters) { JV_FUZZ_CHECK(parameters.size() == 6); },
        MeshReassembler::kIncompleteTimeout, MeshReassembler::kAckDelay, meshFuzzScheduler());
    std::size_t at = 0;
    std::uint32_t seq = 1;
    while (at + 3 <= size) {
        std::size_t length = std::min<std::size_t>(data[at] % 20, size - at - 3);
        std::uint16_t src = std::uint16_t(data[at + 1] % 4 + 1);
        std::uint8_t flags = data[at + 2];
        Bytes pdu(data + at + 3, data + at + 3 + length);
        at += 3 + length;
        bool ctl = flags & 1;
        std::uint16_t dst = (flags & 2) ? 0xC000 : 0x0001;
        seq += flags >> 4;
        auto segment = LowerTransportLayer::parse(ctl, pdu);
        if (!segment)
            continue;
        if (flags & 4)
            (void)reassembler->acknowledgeCompleted(*segment, src, dst);
        else if (auto message = reassembler->append(*segment, src, dst, seq)) {
            JV_FUZZ_CHECK(message->upperTransportPDU.size() <= 32 * 12);
            JV_FUZZ_CHECK(message->src == src);
        }
        JV_FUZZ_CHECK(reassembler->pendingCount() <= MeshReassembler::kMaxPending);
    }
    return 0;
}

// A decrypted access PDU: opcode and parameters into a status object.
int sigmeshAccess(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    if (auto split = AccessMessageParser::splitOpcode(bytes)) {
        JV_FUZZ_CHECK(split->first.size() + split->second.size() == bytes.size());
        if (auto status = AccessMessageParser::parseData(split->second, split->first, Bytes { 0x00, 0x05 }))
            JV_FUZZ_CHECK(status->sourceAddress() == (Bytes { 0x00, 0x05 }));
    }
    // Every configuration status opcode over the same parameters.
    for (std::uint16_t opcode : { 0x02, 0x8003, 0x803E, 0x8019, 0x801F })
        (void)AccessMessageParser::parseData(bytes, opcode > 0xFF ? Bytes { std::uint8_t(opcode >> 8), std::uint8_t(opcode) }
                                                                  : Bytes { std::uint8_t(opcode) },
            Bytes { 0x00, 0x05 });
    (void)CompositionElement::initWithData(bytes);
    return 0;
}

// The proxy connection's receive path. Mode 0: raw notifications cut by the
// second byte. Mode 1: the rest in pieces, each built into a network PDU of
// the sample network from node 0x0005, so reassembly, acknowledgement,
// decryption and parsing all see the fuzzer's bytes.
int sigmeshProxy(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    auto manager = std::make_shared<MeshStateManager>();
    MeshState state;
    state.netKey = kMeshFuzzNetKey;
    state.ivIndex = kMeshFuzzIV;
    state.sourceAddress = Bytes { 0x00, 0x01 };
    state.appKeys = { { "JVAppKey", kMeshFuzzAppKey } };
    state.tempPairDeviceKey = kMeshFuzzAppKey;
    manager->setMeshState(state);
    auto counter = std::make_shared<SequenceNumber>(std::make_shared<MeshFuzzStore>());
    JV_FUZZ_CHECK(counter->open().has_value());
    auto link = MeshProxyConnection::create(manager, counter, std::make_shared<MeshFuzzBearer>(), meshFuzzScheduler());
    link->setStatusHandler([](std::shared_ptr<StatusMessageProtocol> status) { JV_FUZZ_CHECK(status != nullptr); });
    std::size_t cut = std::size_t(data[1] % 24) + 1;
    std::uint32_t seq = 1;
    for (std::size_t at = 2; at < size; at += cut) {
        Bytes piece(data + at, data + std::min(size, at + cut));
        if (data[0] & 1) {
            bool ctl = !piece.empty() && (piece[0] & 0x20);
            if (piece.size() > NetworkLayer::kMaxTransportPDU)
                piece.resize(NetworkLayer::kMaxTransportPDU);
            if (auto pdu = meshFuzzNetworkPDU(piece, ctl, seq++)) {
                Bytes value { 0x00 };
                value.insert(value.end(), pdu->begin(), pdu->end());
                link->handleRecivedData(value);
            }
        } else {
            link->handleRecivedData(piece);
        }
    }
    link->close();
    NSRunLoop::runUntilIdle();
    return 0;
}

// Notifications to a provisioner waiting for the device, cut by the first
// byte; whatever arrives, it ends at most once.
int sigmeshProvisioning(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static std::shared_ptr<MeshECDH> keys = [] {
        auto pair = MeshECDH::generate();
        return pair ? *pair : nullptr;
    }();
    auto provisioner = MeshProvisioner::create(std::make_shared<MeshFuzzBearer>(),
        [](const InviteCapabilities&, MeshProvisioner::DataAnswer answer) {
            answer(ProvisioningData { kMeshFuzzNetKey, Bytes { 0, 0 }, Bytes { 0 }, kMeshFuzzIV, Bytes { 0, 2 }, "" });
        },
        [] { return Result<std::shared_ptr<MeshECDH>>(keys); }, [](std::size_t n) { return Bytes(n, 0x5A); },
        meshFuzzScheduler());
    int completions = 0;
    provisioner->start([&completions](Result<Bytes>) { ++completions; });
    std::size_t cut = std::size_t(data[0] % 70) + 1;
    for (std::size_t at = 1; at < size; at += cut)
        provisioner->handleRecivedData(Bytes(data + at, data + std::min(size, at + cut)));
    provisioner->cancel();
    NSRunLoop::runUntilIdle();
    JV_FUZZ_CHECK(completions == 1);
    return 0;
}

} // namespace jvfuzz
