#include "sdk/ble/codec/JVBLESecurityDevInfo.h"

#include <cstdio>

#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLESecureKeys.h"

namespace {

std::string secureInfoDotted(const Bytes& b, std::size_t at, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            out += ".";
        out += std::to_string(b[at + i]);
    }
    return out;
}

Bytes secureInfoVersion(const std::string& dotted, std::size_t count)
{
    Bytes out(count, 0);
    std::size_t part = 0;
    std::size_t at = 0;
    while (part < count && at <= dotted.size()) {
        std::size_t dot = dotted.find('.', at);
        std::string piece = dotted.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        out[part++] = std::uint8_t(std::atoi(piece.c_str()));
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    return out;
}

} // namespace

std::optional<JVBLESecurityDevInfo> JVBLESecurityDevInfo::parse(const Bytes& b)
{
    if (b.size() < kMinimum)
        return std::nullopt;
    JVBLESecurityDevInfo info;
    info.sv = secureInfoDotted(b, 0, 2);
    info.pv = secureInfoDotted(b, 2, 2);
    info.flag = (b[4] & 0x02) ? "1" : "0";
    info.bleType = b[4] & 0x01;
    info.bond = b[5] != 0;
    info.srand = hexEncode(Bytes(b.begin() + 6, b.begin() + 12));
    info.dv = secureInfoDotted(b, 12, 2);
    info.authKey = hexEncode(Bytes(b.begin() + 14, b.begin() + 46));
    double pv = JVBLESecureKeys::versionNumber(info.pv);
    if (pv >= 3 && b.size() >= kFull) {
        info.sv2 = secureInfoDotted(b, 46, 3);
        info.dv2 = secureInfoDotted(b, 49, 3);
        info.ability = (b[52] << 8) | b[53];
        std::string id;
        for (std::size_t i = 55; i < 77 && b[i] != 0; ++i)
            id.push_back(char(b[i]));
        info.devId = id;
        info.mcuSv = secureInfoDotted(b, 77, 3);
        info.mcuDv = secureInfoDotted(b, 80, 3);
    }
    if (pv >= 3.3 - 1e-9) {
        info.isSupportRegisterKey = true;
        info.authKey = info.authKey.substr(0, 32);
    }
    return info;
}

std::optional<JVBLESecurityDevInfo> JVBLESecurityDevInfo::fromHex(const std::string& hex)
{
    auto bytes = hexDecode(hex);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

Bytes JVBLESecurityDevInfo::answer(const JVBLESecurityDevInfo& info)
{
    Bytes out;
    auto put = [&out](const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); };
    put(secureInfoVersion(info.sv, 2));
    put(secureInfoVersion(info.pv, 2));
    out.push_back(std::uint8_t((info.flag == "1" ? 0x02 : 0) | (info.bleType & 0x01)));
    out.push_back(info.bond ? 1 : 0);
    Bytes srand = hexDecode(info.srand).value_or(Bytes {});
    srand.resize(6, 0);
    put(srand);
    put(secureInfoVersion(info.dv, 2));
    Bytes auth = hexDecode(info.authKey).value_or(Bytes {});
    auth.resize(32, 0);
    put(auth);
    if (JVBLESecureKeys::versionNumber(info.pv) >= 3) {
        put(secureInfoVersion(info.sv2, 3));
        put(secureInfoVersion(info.dv2, 3));
        out.push_back(std::uint8_t(info.ability >> 8));
        out.push_back(std::uint8_t(info.ability));
        out.push_back(0);
        Bytes id(info.devId.begin(), info.devId.end());
        id.resize(22, 0);
        put(id);
        put(secureInfoVersion(info.mcuSv, 3));
        put(secureInfoVersion(info.mcuDv, 3));
    }
    return out;
}
