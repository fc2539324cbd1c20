/*
 * Turns the device's advertisement and its device-info answer into records, and can build the
 * advertisement bytes back from a record. Lengths are checked before the bytes they cover are
 * read, and malformed input gives no record instead of a half-filled one.
 */
#include "sdk/ble/codec/JVBLEDevInfoInterpreter.h"

#include <cstdio>

#include "platform/foundation/Hex.h"

namespace {

std::string devInfoDotted(std::uint8_t a, std::uint8_t b)
{
    return std::to_string(a) + "." + std::to_string(b);
}

bool devInfoPrintable(const Bytes& text)
{
    for (std::uint8_t c : text)
        if (c < 0x21 || c > 0x7E)
            return false;
    return !text.empty();
}

} // namespace

std::optional<JVBLEAdvModel> JVBLEDevInfoInterpreter::parseManufacturerData(const Bytes& data)
{
    // 13 bytes are the 11 fixed ones plus two length bytes. The company id comes low byte first.
    if (data.size() < 13 || data[0] != (kCompanyId & 0xFF) || data[1] != (kCompanyId >> 8))
        return std::nullopt;
    JVBLEAdvModel adv;
    adv.bleType = data[2];
    adv.isActive = (data[3] & 0x01) != 0;
    adv.isSupport5G = (data[3] & 0x08) != 0;
    adv.bleProtocolV = data[4];
    // Six pairs of digits, five colons and the terminator make 18.
    char mac[18];
    std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", data[5], data[6], data[7], data[8], data[9],
        data[10]);
    adv.mac = mac;
    std::size_t at = 11;
    for (std::string* field : { &adv.productId, &adv.uuid }) {
        if (at >= data.size())
            return std::nullopt;
        std::size_t n = data[at++];
        // `at` is already past the length byte and at most data.size(), so the subtraction cannot
        // wrap. A product of 3 characters and a uuid of 2 need 11 + 1 + 3 + 1 + 2 = 18 bytes in
        // total.
        if (n == 0 || n > kMaxTextField || data.size() - at < n)
            return std::nullopt;
        Bytes text(data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
        if (!devInfoPrintable(text))
            return std::nullopt;
        *field = stringFromBytes(text);
        at += n;
    }
    if (at != data.size())
        return std::nullopt;
    return adv;
}

Bytes JVBLEDevInfoInterpreter::manufacturerData(const JVBLEAdvModel& adv)
{
    if (adv.productId.empty() || adv.productId.size() > kMaxTextField || adv.uuid.empty()
        || adv.uuid.size() > kMaxTextField)
        return {};
    Bytes out { std::uint8_t(kCompanyId & 0xFF), std::uint8_t(kCompanyId >> 8), std::uint8_t(adv.bleType),
        std::uint8_t((adv.isActive ? 0x01 : 0) | (adv.isSupport5G ? 0x08 : 0)), std::uint8_t(adv.bleProtocolV) };
    unsigned m[6] = {};
    // A MAC that does not yield six hex numbers is sent as zeros and does not fail the call.
    if (std::sscanf(adv.mac.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5]) != 6)
        std::fill(std::begin(m), std::end(m), 0u);
    for (unsigned b : m)
        out.push_back(std::uint8_t(b));
    for (const std::string* field : { &adv.productId, &adv.uuid }) {
        out.push_back(std::uint8_t(field->size()));
        out.insert(out.end(), field->begin(), field->end());
    }
    return out;
}

std::optional<JVBLEAdvModel> JVBLEDevInfoInterpreter::getBLEDeviceBroadcastInfo(const Value& advertisementData,
    int rssi)
{
    const Value& data = advertisementData["kCBAdvDataManufacturerData"];
    if (!data.isData())
        return std::nullopt;
    auto adv = parseManufacturerData(data.dataValue());
    // The signal strength is not part of the payload, so it is added from the scan result.
    if (adv)
        adv->rssi = rssi;
    return adv;
}

std::optional<JVBLEDevInfo> JVBLEDevInfoInterpreter::getBaseDevInfo(const std::string& hex, const std::string& uuid)
{
    // 22 digits are the short answer of 11 bytes, 86 the long one of 43. Either covers the fixed
    // indexes up to 10 used below.
    if (hex.size() != 22 && hex.size() != 86)
        return std::nullopt;
    auto bytes = hexDecode(hex);
    if (!bytes)
        return std::nullopt;
    const Bytes& b = *bytes;
    JVBLEDevInfo info;
    info.uuid = uuid;
    // The version bytes are printed in decimal: 01 0A becomes "1.10".
    info.sv = devInfoDotted(b[0], b[1]);
    info.pv = devInfoDotted(b[2], b[3]);
    info.isBound = (b[4] & 0x01) != 0;
    info.randomHex = hexEncode(Bytes(b.begin() + 5, b.begin() + 11));
    // Just the long answer carries the 16 key bytes, at 11 to 26; after a short one authKey is
    // left as it was constructed.
    if (b.size() == 43)
        info.authKey = hexEncode(Bytes(b.begin() + 11, b.begin() + 27));
    return info;
}
