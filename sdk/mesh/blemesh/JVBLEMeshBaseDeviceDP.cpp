#include "sdk/mesh/blemesh/JVBLEMeshBaseDeviceDP.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/helpers/NSObjectJVSDKConvert.h"

const std::vector<std::string>& JVBLEMeshBaseDeviceDP::keyList() const
{
    static const std::vector<std::string> keys { "2" };
    return keys;
}

bool JVBLEMeshBaseDeviceDP::validateDP(const Value& dps)
{
    const auto& keys = keyList();
    for (const auto& [key, value] : dps.dictionaryValue()) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            m_temp = dps;
            return true;
        }
    }
    return false;
}

std::optional<JVBLEMeshCommand> JVBLEMeshBaseDeviceDP::toCommand() const
{
    const auto& keys = keyList();
    for (const auto& [key, value] : m_temp.dictionaryValue()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            continue;
        if (auto command = encode(key))
            return command;
    }
    return std::nullopt;
}

JVBLEMeshCommand JVBLEMeshBaseDeviceDP::make(std::uint64_t type, std::vector<std::string> params,
    std::string description)
{
    JVBLEMeshCommand command;
    command.commandType = type;
    command.dataParams = std::move(params);
    command.logDescription = std::move(description);
    return command;
}

std::string JVBLEMeshBaseDeviceDP::hex2(std::int64_t value)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02llx", static_cast<unsigned long long>(value & 0xFF));
    return buf;
}

std::optional<JVBLEMeshCommand> JVBLEMeshBaseDeviceDP::encode(const std::string& key) const
{
    if (key == "1") {
        bool on = jvsdk_toBool(m_temp["1"]);
        return make(176, { on ? "01" : "00" }, on ? "All_On" : "All_Off");
    }
    if (key == "2") {
        std::string text = jvsdk_toString(m_temp["2"]).value_or("");
        std::vector<std::string> params { "f0" };
        if (text.size() == 16) {
            auto number = [&](std::size_t at, std::size_t n) { return std::strtol(text.substr(at, n).c_str(), nullptr, 10); };
            char year[8];
            std::snprintf(year, sizeof year, "%04lx", static_cast<unsigned long>(number(0, 4) & 0xFFFF));
            params.push_back(std::string(year + 2, 2));
            params.push_back(std::string(year, 2));
            for (std::size_t at = 4; at < 16; at += 2)
                params.push_back(hex2(number(at, 2)));
        }
        return make(189, std::move(params), "Time_syn");
    }
    return std::nullopt;
}

std::optional<JVBLEMeshDPModel> JVBLEMeshBaseDeviceDP::parseDataToDP(const Bytes&) const
{
    return std::nullopt;
}

std::optional<JVBLEMeshDPModel> JVBLEMeshBaseDeviceDP::parseOnlineStateDataToDP(const Bytes& frame, bool isFirst, const std::string&) const
{
    if (frame.size() < 20 || frame[7] != 0xDC)
        return std::nullopt;
    std::size_t at = isFirst ? 10 : 14;
    JVBLEMeshDPModel model;
    model.address = std::uint32_t(frame[at]) << 8;
    model.isOnline = frame[at + 1] != 0;
    model.dps = Value::dict();
    return model;
}

std::int64_t JVBLEMeshBaseDeviceDP::getDecimalByBinary(const std::string& binary)
{
    std::int64_t value = 0;
    for (char c : binary)
        value = (value << 1) | (c == '1' ? 1 : 0);
    return value;
}

std::string JVBLEMeshBaseDeviceDP::decimalToBinary(std::int64_t value, std::size_t length)
{
    std::string digits;
    for (auto v = static_cast<std::uint64_t>(value); v; v >>= 1)
        digits.insert(digits.begin(), char('0' + (v & 1)));
    if (digits.size() < length)
        digits.insert(0, length - digits.size(), '0');
    return digits;
}

std::string JVBLEMeshBaseDeviceDP::productStr(unsigned product)
{
    switch (product) {
    case 1: return "01";
    case 2: return "02";
    case 4: return "04";
    case 8: return "08";
    case 16: return "10";
    default: return "";
    }
}
