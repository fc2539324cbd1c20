#include "sdk/mesh/sig/JVSIGMeshSceneCompressUtil.h"

#include <cstdio>

#include "platform/foundation/Hex.h"

namespace scenepack {

constexpr std::size_t kUnitBytes = 13;

std::uint16_t be16(const Bytes& b, std::size_t at) { return std::uint16_t((b[at] << 8) | b[at + 1]); }

// 13 unit bytes to the 4 packed ones.
void packUnit(const Bytes& u, Bytes& out)
{
    std::uint16_t h = be16(u, 3), s = be16(u, 5), v = be16(u, 7), bright = be16(u, 9), temp = be16(u, 11);
    if (bright == 0 && temp == 0) {
        out.push_back(std::uint8_t(0x80 | ((h >> 8) & 0x01) << 4 | ((s >> 8) & 0x03) << 2 | ((v >> 8) & 0x03)));
        out.insert(out.end(), { std::uint8_t(h), std::uint8_t(s), std::uint8_t(v) });
    } else {
        out.push_back(std::uint8_t(((bright >> 8) & 0x03) << 2 | ((temp >> 8) & 0x03)));
        out.insert(out.end(), { std::uint8_t(bright), std::uint8_t(temp), 0x00 });
    }
}

std::string hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

std::string unpackUnit(const std::uint8_t* u)
{
    unsigned h = 0, s = 0, v = 0, bright = 0, temp = 0;
    if (u[0] & 0x80) {
        h = unsigned((u[0] >> 4) & 0x01) << 8 | u[1];
        s = unsigned((u[0] >> 2) & 0x03) << 8 | u[2];
        v = unsigned(u[0] & 0x03) << 8 | u[3];
    } else {
        bright = unsigned((u[0] >> 2) & 0x03) << 8 | u[1];
        temp = unsigned(u[0] & 0x03) << 8 | u[2];
    }
    return scenepack::hex4(h) + scenepack::hex4(s) + scenepack::hex4(v) + scenepack::hex4(bright) + scenepack::hex4(temp);
}

}

std::optional<Bytes> JVSIGMeshSceneCompressUtil::compressScene(std::string_view sceneHex)
{
    if (sceneHex.size() < 8)
        return std::nullopt;
    // Only whole bytes: a trailing odd digit belongs to a unit that is dropped anyway.
    auto bytes = hexDecode(sceneHex.substr(0, sceneHex.size() & ~std::size_t(1)));
    if (!bytes)
        return std::nullopt;
    Bytes out { std::uint8_t(((*bytes)[0] & 0x0F) << 4 | ((*bytes)[3] & 0x03) << 2), std::uint8_t((*bytes)[2] & 0x7F) };
    for (std::size_t at = 1; at + scenepack::kUnitBytes <= bytes->size(); at += scenepack::kUnitBytes)
        scenepack::packUnit(Bytes(bytes->begin() + std::ptrdiff_t(at), bytes->begin() + std::ptrdiff_t(at + scenepack::kUnitBytes)), out);
    return out;
}

std::optional<std::string> JVSIGMeshSceneCompressUtil::decompressScene(const Bytes& packed)
{
    if (packed.size() < 2)
        return std::nullopt;
    char head[16];
    std::snprintf(head, sizeof head, "%02d", (packed[0] >> 4) & 0x0F);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02x%02x%02x", packed[1] & 0x7F, packed[1] & 0x7F, (packed[0] >> 2) & 0x03);
    std::string text = head;
    for (std::size_t at = 2; at + 4 <= packed.size(); at += 4)
        text += prefix + scenepack::unpackUnit(&packed[at]);
    return text;
}

std::optional<Bytes> JVSIGMeshSceneCompressUtil::compressMusic(std::string_view musicHex)
{
    if (musicHex.size() < 13)
        return std::nullopt;
    int mode = hexDigitValue(musicHex[0]);
    auto hsv = hexDecode(musicHex.substr(1, 12));
    if (mode < 0 || !hsv)
        return std::nullopt;
    std::uint16_t h = scenepack::be16(*hsv, 0), s = scenepack::be16(*hsv, 2), v = scenepack::be16(*hsv, 4);
    return Bytes { std::uint8_t((mode & 0x01) << 7 | ((h >> 8) & 0x01) << 6 | ((s >> 8) & 0x03) << 2 | ((v >> 8) & 0x03)),
        std::uint8_t(h), std::uint8_t(s), std::uint8_t(v) };
}

std::optional<std::string> JVSIGMeshSceneCompressUtil::decompressMusic(const Bytes& packed)
{
    if (packed.size() < 4)
        return std::nullopt;
    unsigned h = unsigned((packed[0] >> 6) & 0x01) << 8 | packed[1];
    unsigned s = unsigned((packed[0] >> 2) & 0x03) << 8 | packed[2];
    unsigned v = unsigned(packed[0] & 0x03) << 8 | packed[3];
    char mode[4];
    std::snprintf(mode, sizeof mode, "%01x", (packed[0] >> 7) & 0x01);
    return mode + scenepack::hex4(h) + scenepack::hex4(s) + scenepack::hex4(v) + "0000" + "0000";
}
