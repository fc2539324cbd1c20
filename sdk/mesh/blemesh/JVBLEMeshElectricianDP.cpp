#include "sdk/mesh/blemesh/JVBLEMeshBaseDeviceDP.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/helpers/NSObjectJVSDKConvert.h"

namespace {

long digitValue(char c)
{
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

bool allDigits(const std::string& text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

const std::vector<std::string>& JVBLEMeshElectricianDP::keyList() const
{
    static const std::vector<std::string> keys { "1", "41", "42", "43", "44", "45", "46", "47", "48", "49" };
    return keys;
}

std::string JVBLEMeshElectricianDP::hexToBinaryString(const std::string& hexIn)
{
    std::string hex = hexIn;
    if (hex.size() % 2)
        hex.insert(hex.begin(), '0');
    std::string out;
    for (char c : hex) {
        char u = char(std::toupper(static_cast<unsigned char>(c)));
        int v = (u >= '0' && u <= '9') ? u - '0' : (u >= 'A' && u <= 'F') ? u - 'A' + 10 : 0;
        for (int bit = 3; bit >= 0; --bit)
            out.push_back(char('0' + ((v >> bit) & 1)));
    }
    return out;
}

std::string JVBLEMeshElectricianDP::binaryToHexString(const std::string& binaryIn)
{
    std::string binary = binaryIn;
    if (binary.size() % 4)
        binary.insert(0, 4 - binary.size() % 4, '0');
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t at = 0; at < binary.size(); at += 4) {
        std::string group = binary.substr(at, 4);
        if (group.find_first_not_of("01") != std::string::npos)
            continue;
        out.push_back(digits[getDecimalByBinary(group)]);
    }
    return out;
}

JVBLEMeshCommand JVBLEMeshElectricianDP::subSwitchState() const
{
    std::vector<std::string> params { "01" };
    int mask = 0;
    for (int k = 1; k <= 6; ++k) {
        std::string key = std::to_string(41 + k);
        bool present = temp().contains(key);
        params.push_back(present && jvsdk_toBool(temp()[key]) ? "01" : "00");
        if (present)
            mask |= 1 << (8 - k);
    }
    params.push_back(hex2(mask));
    return make(181, std::move(params), "set Switch State");
}

std::optional<JVBLEMeshCommand> JVBLEMeshElectricianDP::encode(const std::string& key) const
{
    const Value& t = temp();
    if (key == "41") {
        std::string value = jvsdk_toString(t["41"]).value_or("");
        std::vector<std::string> params;
        if (value.size() == 30) {
            std::string bits;
            for (std::size_t g = 0; g < 6; ++g) {
                std::string group = value.substr(g * 5, 5);
                if (digitValue(group[0]) == 1 && group[0] == '1') {
                    std::string count = group.substr(1);
                    long n = std::strtol(count.c_str(), nullptr, 10);
                    // A count the 11-bit field cannot hold would shift every
                    // later sub-switch's bits: refuse the whole set.
                    if (!allDigits(count) || n > 2047)
                        return std::nullopt;
                    bits += "1" + decimalToBinary(n, 11);
                } else {
                    bits += std::string(12, '0');
                }
            }
            for (std::size_t at = 0; at < 72; at += 8)
                params.push_back(hex2(getDecimalByBinary(bits.substr(at, 8))));
        }
        return make(182, std::move(params), "set sub switch countdown");
    }
    if (key >= "42" && key <= "47" && key.size() == 2)
        return subSwitchState();
    if (key == "48") {
        std::string value = jvsdk_toString(t["48"]).value_or("");
        std::vector<std::string> params { "f1" };
        if (value.size() == 16) {
            for (std::size_t i = 0; i < 4; ++i)
                params.push_back(hex2(digitValue(value[i])));
            char time[16];
            std::snprintf(time, sizeof time, "%04lx", static_cast<unsigned long>(std::strtol(value.substr(4, 4).c_str(), nullptr, 10) & 0xFFFF));
            params.push_back(std::string(time + 2, 2));
            params.push_back(std::string(time, 2));
            params.push_back(binaryToHexString(value.substr(8, 8)));
        }
        return make(190, std::move(params), "set_timer");
    }
    if (key == "49") {
        std::string value = jvsdk_toString(t["49"]).value_or("");
        std::vector<std::string> params { "10", "02" };
        if (!value.empty())
            params.push_back(hex2(digitValue(value[0])));
        return make(191, std::move(params), "get_timer");
    }
    return JVBLEMeshBaseDeviceDP::encode(key);
}

std::optional<JVBLEMeshDPModel> JVBLEMeshElectricianDP::parseDataToDP(const Bytes& frame) const
{
    if (frame.size() < 20 || (frame[7] != 0xDB && frame[7] != 0xEB))
        return std::nullopt;
    JVBLEMeshDPModel model;
    model.address = std::uint32_t(frame[3]) << 8;
    model.dps = Value::dict();
    if (frame[7] == 0xDB) {
        for (int k = 0; k < 6; ++k)
            model.dps.set(std::to_string(42 + k), int(frame[10 + k]));
        return model;
    }
    if (frame[10] == 1) {
        std::string hex;
        for (std::size_t i = 11; i <= 19; ++i)
            hex += hex2(frame[i]);
        std::string bits = hexToBinaryString(hex);
        std::string value;
        for (std::size_t g = 0; g < 6; ++g) {
            std::string group = bits.substr(g * 12, 12);
            char count[16];
            std::snprintf(count, sizeof count, "%04lld", static_cast<long long>(getDecimalByBinary(group.substr(1))));
            value += group.substr(0, 1) + count;
        }
        model.dps.set("41", value);
    } else if (frame[10] == 2) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%x%x%x%x%04d", frame[11], frame[12], frame[13], frame[14],
            frame[16] * 256 + frame[15]);
        char mask[8];
        std::snprintf(mask, sizeof mask, "%x", frame[17]);
        model.dps.set("49", std::string(buf) + hexToBinaryString(mask));
    }
    return model;
}

std::optional<JVBLEMeshDPModel> JVBLEMeshElectricianDP::parseOnlineStateDataToDP(const Bytes& frame, bool isFirst,
    const std::string& pcc) const
{
    auto model = JVBLEMeshBaseDeviceDP::parseOnlineStateDataToDP(frame, isFirst, {});
    if (!model)
        return model;
    long n = pcc.size() >= 2 ? std::strtol(pcc.substr(0, 2).c_str(), nullptr, 10) : 0;
    if (n < 1 || n > 6)
        return model;
    std::uint8_t state = frame[isFirst ? 12 : 16];
    for (long k = 1; k <= n; ++k)
        model->dps.set(std::to_string(41 + k), ((state >> (8 - k)) & 1) != 0);
    return model;
}

// Actuator -----------------------------------------------------------------

const std::vector<std::string>& JVBLEMeshActuatorDP::keyList() const
{
    static const std::vector<std::string> keys { "150", "121", "122", "123", "124", "125", "126", "127", "128", "129", "130" };
    return keys;
}

std::optional<JVBLEMeshCommand> JVBLEMeshActuatorDP::encode(const std::string& key) const
{
    return setAlarm(key == "150");
}

std::optional<JVBLEMeshCommand> JVBLEMeshActuatorDP::setAlarm(bool alarm) const
{
    const auto& dps = temp().dictionaryValue();
    if (dps.size() >= 3 || dps.empty())
        return std::nullopt;
    std::vector<std::string> params;
    for (const auto& [key, value] : dps) {
        params.push_back(hex2(std::strtol(key.c_str(), nullptr, 10)));
        if (value.isString()) {
            params.push_back("03");
            params.push_back("01");
        } else if (value.isNumber()) {
            params.push_back("02");
            params.push_back("02");
        }
        std::int64_t v;
        if (alarm) {
            std::string text = value.isString() ? value.stringValue() : jvsdk_toString(value).value_or("");
            v = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
        } else {
            v = jvsdk_toInt(value);
        }
        char buf[16];
        if (value.isNumber())
            std::snprintf(buf, sizeof buf, "%04llx", static_cast<unsigned long long>(v & 0xFFFF));
        else
            std::snprintf(buf, sizeof buf, "%02llx", static_cast<unsigned long long>(v & 0xFF));
        params.push_back(buf);
    }
    return make(185, std::move(params), "setAlarmWithAddress");
}

std::optional<JVBLEMeshDPModel> JVBLEMeshActuatorDP::parseKlvReport(const Bytes& frame)
{
    if (frame.size() < 20 || (frame[7] != 0xDB && frame[7] != 0xEB))
        return std::nullopt;
    JVBLEMeshDPModel model;
    model.address = std::uint32_t(frame[3]) << 8;
    model.dps = Value::dict();
    if (frame[7] == 0xDB) {
        for (int k = 0; k < 7; ++k)
            model.dps.set(std::to_string(131 + k), int(frame[10 + k]));
        return model;
    }
    for (std::size_t at : { std::size_t(10), std::size_t(15) }) {
        std::uint8_t id = frame[at], type = frame[at + 1], len = frame[at + 2], v1 = frame[at + 3], v2 = frame[at + 4];
        std::string key = std::to_string(id);
        if (type == 2 && len == 2)
            model.dps.set(key, std::stoll(std::to_string(v1) + std::to_string(v2)));
        else if (type == 2 && len == 1)
            model.dps.set(key, int(v1));
        else if (type == 1)
            model.dps.set(key, v1 != 0);
    }
    return model;
}

std::optional<JVBLEMeshDPModel> JVBLEMeshActuatorDP::parseDataToDP(const Bytes& frame) const
{
    return parseKlvReport(frame);
}

// Sensor -------------------------------------------------------------------

const std::vector<std::string>& JVBLEMeshSensorDP::keyList() const
{
    static const std::vector<std::string> keys;
    return keys;
}

std::optional<JVBLEMeshDPModel> JVBLEMeshSensorDP::parseDataToDP(const Bytes& frame) const
{
    return JVBLEMeshActuatorDP::parseKlvReport(frame);
}
