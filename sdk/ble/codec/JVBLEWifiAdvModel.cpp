/*
 * Turns advertised manufacturer data into a record: fromAdvertisement only picks the bytes out of
 * the dictionary, and fromManufacturerData does the length check, the split and the text check.
 */
#include "sdk/ble/codec/JVBLEWifiAdvModel.h"

#include "platform/foundation/Hex.h"

namespace {

constexpr std::size_t kWifiAdvHead = 9;

} // namespace

std::optional<JVBLEWifiAdvModel> JVBLEWifiAdvModel::fromManufacturerData(const Bytes& data)
{
    if (data.size() < kWifiAdvHead)
        return std::nullopt;
    JVBLEWifiAdvModel m;
    m.pair_flag = data[0] == 0x84 && data[1] == 0x59;
    m.bt_addr = hexEncode(Bytes(data.begin() + 2, data.begin() + 8));
    m.deviceType = hexEncode(Bytes { data[8] });
    // The product key may be empty: exactly nine bytes still give a record, whose unique id then
    // starts with "_".
    for (std::size_t i = kWifiAdvHead; i < data.size(); ++i) {
        if (data[i] < 0x20 || data[i] > 0x7E)
            return std::nullopt;
        m.productKey.push_back(char(data[i]));
    }
    m.uniqueId = m.productKey + "_" + m.bt_addr;
    return m;
}

std::optional<JVBLEWifiAdvModel> JVBLEWifiAdvModel::fromAdvertisement(const Value& advertisementData)
{
    const Value& data = advertisementData["kCBAdvDataManufacturerData"];
    if (!data.isData())
        return std::nullopt;
    return fromManufacturerData(data.dataValue());
}
