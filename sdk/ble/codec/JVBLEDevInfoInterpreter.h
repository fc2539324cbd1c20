#pragma once
// JVBLEDevInfoInterpreter: reads what devices say of themselves, the
// manufacturer data of an advertisement and the base family's answer to the
// device-information command. Both are outside input: any bytes give a
// record or nothing, never a read past the end. docs/protocols.md 26.2, 26.4.
//
//   if (auto adv = JVBLEDevInfoInterpreter::parseManufacturerData(bytes)) ...
//   auto info = JVBLEDevInfoInterpreter::getBaseDevInfo(hexText, uuid);
//
// Thread-safety: pure.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "sdk/ble/codec/JVBLEAdvModel.h"

struct JVBLEDevInfo {
    std::string uuid;
    std::string authKey;
    std::string sv;
    std::string pv;
    std::string randomHex;
    bool isBound { false };
};

class JVBLEDevInfoInterpreter {
public:
    static constexpr std::uint16_t kCompanyId = 0x07D0;
    static constexpr std::size_t kMaxTextField = 32;

    // Nothing unless the bytes are a whole record under our company id.
    static std::optional<JVBLEAdvModel> parseManufacturerData(const Bytes& data);
    // The record that parseManufacturerData() reads back (for the nodes'
    // tests and benchmarks); empty when a text field is empty or too long.
    static Bytes manufacturerData(const JVBLEAdvModel& adv);
    // getBLEDeviceBroadcastInfo: the model of an advertisement dictionary
    // (keys as the central names them), with its RSSI.
    static std::optional<JVBLEAdvModel> getBLEDeviceBroadcastInfo(const Value& advertisementData, int rssi);
    // Base device information: 22 or 86 hex digits, else nothing.
    static std::optional<JVBLEDevInfo> getBaseDevInfo(const std::string& hex, const std::string& uuid);
};
