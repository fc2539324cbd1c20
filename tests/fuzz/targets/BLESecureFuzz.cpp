// The secure family's input from devices in range: sealed frames under any
// kind (and the session that drops replays), the device information, and
// the upgrade answers. Whatever opens or parses reads back the same.

#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLESecureFrame.h"
#include "sdk/ble/codec/JVBLESecureUpgradeRecords.h"
#include "sdk/ble/codec/JVBLESecurityDevInfo.h"
#include "sdk/ble/transport/JVBLESecureSession.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

std::optional<Bytes> fuzzSecureKey(int kind)
{
    if (kind < 1 || kind > 5)
        return std::nullopt;
    return Bytes(16, std::uint8_t(0x10 * kind));
}

} // namespace

// A notified value as a sealed frame of either layout, and through a
// session; an opened frame encodes back to its plain bytes.
int bleSecureFrame(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    for (auto layout : { JVBLESecureFrame::IVAlways, JVBLESecureFrame::IVOnlyWhenSealed }) {
        if (auto opened = JVBLESecureFrame::open(bytes, fuzzSecureKey, layout)) {
            Bytes plain = JVBLESecureFrame::encode(opened->record);
            JV_FUZZ_CHECK(JVBLESecureFrame::decode(plain) == opened->record);
            JV_FUZZ_CHECK(opened->kind >= 0 && opened->kind <= 5);
        }
    }
    if (auto record = JVBLESecureFrame::decode(bytes))
        JV_FUZZ_CHECK(JVBLESecureFrame::encode(*record) == bytes);
    JVBLESecureSession session;
    session.setSecretKey1("10101010101010101010101010101010", "");
    auto first = session.open(bytes);
    if (first)
        JV_FUZZ_CHECK(!session.open(bytes));
    return 0;
}

// The answer to command 0: a parsed record makes an answer that parses to
// the same random, versions and key.
int bleSecureDevInfo(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    auto info = JVBLESecurityDevInfo::parse(bytes);
    if (!info)
        return 0;
    JV_FUZZ_CHECK(info->srand.size() == 12);
    auto again = JVBLESecurityDevInfo::parse(JVBLESecurityDevInfo::answer(*info));
    JV_FUZZ_CHECK(again && again->srand == info->srand && again->pv == info->pv && again->bond == info->bond);
    JVBLESecureSession session;
    session.applyDeviceInfo(*info, true);
    return 0;
}

// The upgrade's answers; a resume offset never lies beyond the image.
int bleUpgradeAnswer(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    static const Bytes image(300, 0x5A);
    for (unsigned type : { 0u, 1u }) {
        if (auto start = JVBLESecureUpgradeRecords::parseStart(bytes, type))
            JV_FUZZ_CHECK(start->isAllowUpdate == (bytes[0] == 0));
        if (auto offset = JVBLESecureUpgradeRecords::parseOffset(bytes, type))
            JV_FUZZ_CHECK(bytes.size() >= 5);
        (void)JVBLESecureUpgradeRecords::endSucceeded(bytes, type);
    }
    if (auto ack = JVBLESecureUpgradeRecords::parseFileInfoAck(bytes)) {
        JV_FUZZ_CHECK(ack->state >= 0 && ack->state <= 5);
        JV_FUZZ_CHECK(JVBLESecureUpgradeRecords::resumeOffset(*ack, image) <= image.size());
    }
    (void)JVBLESecureUpgradeRecords::packetTaken(bytes);
    return 0;
}

}
