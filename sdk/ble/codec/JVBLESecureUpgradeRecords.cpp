#include "sdk/ble/codec/JVBLESecureUpgradeRecords.h"

#include <cstdlib>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLECrc.h"

namespace {

void upgradePut32(Bytes& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(std::uint8_t(v >> s));
}

std::uint32_t upgradeGet32(const Bytes& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

} // namespace

std::optional<JVBLEOTAReqModel> JVBLESecureUpgradeRecords::parseStart(const Bytes& a, unsigned otaType)
{
    if (a.empty())
        return std::nullopt;
    JVBLEOTAReqModel m;
    m.isAllowUpdate = a[0] == 0x00;
    // The version byte reads as the decimal digits of its hex text.
    m.otaVersion = a.size() >= 2 ? std::atoi(hexEncode(Bytes { a[1] }).c_str()) : 0;
    if (a.size() >= 9 && a[2] == otaType)
        m.packetSize = std::uint16_t((a[7] << 8) | a[8]);
    return m;
}

std::optional<Bytes> JVBLESecureUpgradeRecords::fileInfo(unsigned otaType, const std::string& pid,
    const std::string& version, const Bytes& image)
{
    Bytes out;
    if (otaType <= 1)
        out.push_back(std::uint8_t(otaType));
    out.insert(out.end(), pid.begin(), pid.end());
    if (version.empty()) {
        out.insert(out.end(), { 0xFF, 0xFF, 0xFF, 0xFF });
    } else {
        Bytes parts;
        std::size_t at = 0;
        while (true) {
            std::size_t dot = version.find('.', at);
            std::string piece = version.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
            int v = std::atoi(piece.c_str());
            if (piece.empty() || v < 0 || v > 255 || parts.size() == 4)
                return std::nullopt;
            parts.push_back(std::uint8_t(v));
            if (dot == std::string::npos)
                break;
            at = dot + 1;
        }
        Bytes version4(4 - parts.size(), 0);
        version4.insert(version4.end(), parts.begin(), parts.end());
        out.insert(out.end(), version4.begin(), version4.end());
    }
    Bytes md5 = hexDecode(jvsdk_md5String(image)).value_or(Bytes(16, 0));
    out.insert(out.end(), md5.begin(), md5.end());
    upgradePut32(out, std::uint32_t(image.size()));
    upgradePut32(out, jvBLECrc32(image.data(), image.size()));
    return out;
}

std::optional<JVBLEOTAFileInfoAckModel> JVBLESecureUpgradeRecords::parseFileInfoAck(const Bytes& a)
{
    if (a.size() < 26)
        return std::nullopt;
    JVBLEOTAFileInfoAckModel m;
    m.type = a[0];
    m.state = a[1] <= 4 ? a[1] : 5;
    m.storageFileMd5.assign(a.begin() + 2, a.begin() + 18);
    m.storageFileLength = upgradeGet32(a, 18);
    m.storageFileCRC32 = upgradeGet32(a, 22);
    return m;
}

std::uint32_t JVBLESecureUpgradeRecords::resumeOffset(const JVBLEOTAFileInfoAckModel& ack, const Bytes& image)
{
    if (ack.storageFileLength == 0 || ack.storageFileLength > image.size())
        return 0;
    Bytes md5 = hexDecode(jvsdk_md5String(image)).value_or(Bytes {});
    if (ack.storageFileMd5 != md5)
        return 0;
    return jvBLECrc32(image.data(), ack.storageFileLength) == ack.storageFileCRC32 ? ack.storageFileLength : 0;
}

Bytes JVBLESecureUpgradeRecords::offsetRequest(unsigned otaType, std::uint32_t offset)
{
    Bytes out { std::uint8_t(otaType) };
    upgradePut32(out, offset);
    return out;
}

std::optional<std::uint32_t> JVBLESecureUpgradeRecords::parseOffset(const Bytes& a, unsigned otaType)
{
    if (a.size() < 5 || a[0] != otaType)
        return std::nullopt;
    return upgradeGet32(a, 1);
}

Bytes JVBLESecureUpgradeRecords::packet(unsigned otaType, std::uint16_t number, const Bytes& data)
{
    Bytes out { std::uint8_t(otaType), std::uint8_t(number >> 8), std::uint8_t(number),
        std::uint8_t(data.size() >> 8), std::uint8_t(data.size()) };
    std::uint16_t crc = OTACalcCRC(data.data(), int(data.size()));
    out.push_back(std::uint8_t(crc >> 8));
    out.push_back(std::uint8_t(crc));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool JVBLESecureUpgradeRecords::packetTaken(const Bytes& a)
{
    return a.size() >= 2 && a[1] == 0x00;
}

bool JVBLESecureUpgradeRecords::endSucceeded(const Bytes& a, unsigned otaType)
{
    return a.size() == 2 && a[0] == otaType && a[1] == 0x00;
}
