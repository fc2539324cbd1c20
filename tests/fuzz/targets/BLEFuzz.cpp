// Bluetooth input comes from any device in range and, for the air's link,
// from any local process: the subpackage decoder, the advertisement and
// device-information parsers, base frames, KLV and the link decoder take
// any bytes.

#include "platform/bluetooth/CBCentralManager.h"
#include "platform/bluetooth/JVAirLink.h"
#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLEBaseFrame.h"
#include "sdk/ble/codec/JVBLEDevInfoInterpreter.h"
#include "sdk/ble/codec/JVBLEKlv.h"
#include "sdk/ble/codec/JVBLETransmitter.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

// The first byte cuts the rest into subpackages; a completed frame is at
// most the largest frame and decodes (or not) as a base frame and KLV.
int bleSubpackage(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t cut = std::size_t(data[0] % 24) + 1;
    JVBLESubpackageDecoder decoder;
    for (std::size_t at = 1; at < size; at += cut) {
        std::size_t n = std::min(cut, size - at);
        if (decoder.decode(data + at, n) == JVBLESubpackageDecoder::Complete) {
            JV_FUZZ_CHECK(!decoder.frame().empty() && decoder.frame().size() <= JVBLESubpackage::kMaxFrame);
            if (auto record = JVBLEBaseFrame::decode(decoder.frame())) {
                JV_FUZZ_CHECK(JVBLEBaseFrame::encode(*record) == decoder.frame());
                (void)JVBLEKlv::decode(record->data);
            }
        }
    }
    return 0;
}

// Manufacturer data and the advertising data it arrives in; a parsed record
// writes back to the same bytes.
int bleAdvertisement(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    if (auto adv = JVBLEDevInfoInterpreter::parseManufacturerData(bytes)) {
        Bytes again = JVBLEDevInfoInterpreter::manufacturerData(*adv);
        JV_FUZZ_CHECK(JVBLEDevInfoInterpreter::parseManufacturerData(again) == adv);
    }
    Value dict = CBCentralManager::parseAdvertisingData(bytes);
    (void)JVBLEDevInfoInterpreter::getBLEDeviceBroadcastInfo(dict, -50);
    (void)JVBLEDevInfoInterpreter::getBaseDevInfo(hexEncode(bytes), "u");
    return 0;
}

// Base frames and KLV straight from bytes; what decodes encodes back.
int bleFrame(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    if (auto record = JVBLEBaseFrame::decode(bytes))
        JV_FUZZ_CHECK(JVBLEBaseFrame::encode(*record) == bytes);
    if (auto dps = JVBLEKlv::decode(bytes))
        JV_FUZZ_CHECK(dps->isDictionary());
    return 0;
}

// The air's link, cut by the first byte; every decoded message encodes
// within the limits.
int bleAirLink(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t cut = std::size_t(data[0]) + 1;
    JVAirLinkDecoder decoder;
    for (std::size_t at = 1; at < size; at += cut) {
        for (const auto& m : decoder.append(data + at, std::min(cut, size - at))) {
            Bytes wire = JVAirLink::encode(m);
            JV_FUZZ_CHECK(!wire.empty() && wire.size() <= JVAirLink::kMaxBody + 2);
        }
    }
    return 0;
}

} // namespace jvfuzz
