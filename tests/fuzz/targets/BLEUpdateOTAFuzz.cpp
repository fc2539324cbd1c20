// What base and plus devices answer during the newer upgrade, and a
// BLE+Wi-Fi device's manufacturer data: any bytes give a record or
// nothing, and what the app would act on keeps its rules (an offset it
// proposes lies within the image; only an exact final answer succeeds).

#include "sdk/ble/codec/JVBLEUpdateOTARecords.h"
#include "sdk/ble/codec/JVBLEWifiAdvModel.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int bleUpdateOtaAnswer(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    static const Bytes image = [] {
        Bytes b(33);
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = std::uint8_t((i * 7 + 3) & 0xFF);
        return b;
    }();
    if (auto start = JVBLEUpdateOTARecords::parseStart(bytes)) {
        JV_FUZZ_CHECK(start->otaEncryption >= 0 && start->otaEncryption <= 3);
        JV_FUZZ_CHECK(start->otaEncryptId >= 0 && start->otaEncryptId <= 2);
        if (JVBLEUpdateOTARecords::sealsPackets(*start))
            JV_FUZZ_CHECK(JVBLEUpdateOTARecords::sealsFileInfo(*start));
    }
    if (auto ack = JVBLEUpdateOTARecords::parseFileInfoAck(bytes)) {
        JV_FUZZ_CHECK(ack->state >= 0 && ack->state <= 5);
        if (auto offset = JVBLEUpdateOTARecords::proposedOffset(*ack, image))
            JV_FUZZ_CHECK(*offset <= image.size());
    }
    if (JVBLEUpdateOTARecords::endSucceeded(bytes, 0))
        JV_FUZZ_CHECK(bytes.size() == 2 && bytes[1] == 0x00);
    if (auto offset = JVBLEUpdateOTARecords::parseOffset(bytes))
        JV_FUZZ_CHECK(bytes.size() >= 5 && bytes[0] == 0x00);
    if (auto opened = JVBLEUpdateOTARecords::open(bytes, "77ee99dbac352097299e2e9999ac42c6"))
        JV_FUZZ_CHECK(JVBLEUpdateOTARecords::seal(*opened, "77ee99dbac352097299e2e9999ac42c6").has_value());
    if (auto adv = JVBLEWifiAdvModel::fromManufacturerData(bytes)) {
        JV_FUZZ_CHECK(adv->bt_addr.size() == 12 && adv->productKey.size() + 9 == bytes.size());
        JV_FUZZ_CHECK(adv->uniqueId == adv->productKey + "_" + adv->bt_addr);
    }
    return 0;
}

}
