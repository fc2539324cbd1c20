// The plus family's input from devices in range: a notified value as a
// sealed frame under each kind (and the session that drops replays), as a
// plain frame, and as device information. Whatever opens or parses reads
// back the same.

#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLEPlusFrame.h"
#include "sdk/ble/transport/JVBLEPlusSession.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int blePlusFrame(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    static const Bytes key(16, 0x5A);
    for (std::size_t prefix : { std::size_t(0), std::size_t(6) }) {
        if (auto record = JVBLEPlusFrame::open(bytes, key, prefix)) {
            JV_FUZZ_CHECK(record->data.size() <= JVBLEPlusFrame::kMaxData);
            Bytes front(bytes.begin(), bytes.begin() + std::ptrdiff_t(prefix));
            Bytes plain = JVBLEPlusFrame::encode(*record, front);
            JV_FUZZ_CHECK(JVBLEPlusFrame::decode(plain, front) == record);
        }
    }
    if (auto record = JVBLEPlusFrame::decode(bytes))
        JV_FUZZ_CHECK(JVBLEPlusFrame::encode(*record) == bytes);
    if (auto info = JVBLEPlusDevInfo::parse(bytes))
        JV_FUZZ_CHECK(info->randomHex.size() == 12 && (info->authKey.empty() || info->authKey.size() == 32));
    JVBLEPlusSession session;
    session.setServerKeys("5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a", "a0b1c2d3e4f5");
    session.setPassword("a1b2c3");
    for (int kind : { 2, 4, 5, 9, 0, 15 }) {
        if (session.open(bytes, kind))
            JV_FUZZ_CHECK(!session.open(bytes, kind));
    }
    return 0;
}

}
