#include "sdk/ble/codec/JVBLEUpdateOTARecords.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLECrc.h"

namespace {

void otaPutLE32(Bytes& out, std::uint32_t v)
{
    for (int s = 0; s < 32; s += 8)
        out.push_back(std::uint8_t(v >> s));
}

std::uint32_t otaGetLE32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16)
        | (std::uint32_t(b[at + 3]) << 24);
}

std::uint32_t otaCrc(const Bytes& b, std::size_t n) { return jvBLECrc32(b.data(), std::min(n, b.size())); }

} // namespace

std::optional<JVBLEUpdateOTAStart> JVBLEUpdateOTARecords::parseStart(const Bytes& a)
{
    if (a.empty())
        return std::nullopt;
    JVBLEUpdateOTAStart s;
    s.isAllowUpdate = a[0] == 0x00;
    if (a.size() < 9)
        return s;
    s.otaVersion = std::atoi(hexEncode(Bytes { a[1] }).c_str());
    s.otaEncryption = a[3] <= 3 ? a[3] : 0;
    s.otaEncryptId = a[4] <= 2 ? a[4] : 0;
    s.packetSize = std::uint16_t(a[7] | (a[8] << 8));
    return s;
}

std::uint8_t JVBLEUpdateOTARecords::fileInfoCommand(const JVBLEUpdateOTAStart& s)
{
    if (s.otaEncryptId == 1 || s.otaEncryptId == 2) {
        if (s.otaEncryption == 1)
            return kFileInfoSealed;
        if (s.otaEncryption == 2)
            return kFileInfoPlain;
    }
    return kFileInfoCommand;
}

bool JVBLEUpdateOTARecords::sealsFileInfo(const JVBLEUpdateOTAStart& s) { return fileInfoCommand(s) == kFileInfoSealed; }

bool JVBLEUpdateOTARecords::sealsPackets(const JVBLEUpdateOTAStart& s)
{
    return s.otaEncryptId == 2 && s.otaEncryption == 1;
}

Bytes JVBLEUpdateOTARecords::fileInfo(const Bytes& image, const std::string& pid)
{
    Bytes body(pid.begin(), pid.end());
    body.insert(body.end(), { 0xFF, 0xFF, 0xFF, 0xFF });
    Bytes md5 = hexDecode(jvsdk_md5String(image)).value_or(Bytes(16, 0));
    body.insert(body.end(), md5.begin(), md5.end());
    otaPutLE32(body, std::uint32_t(image.size()));
    otaPutLE32(body, otaCrc(image, image.size()));
    body.resize(body.size() + 16, 0);
    Bytes out;
    otaPutLE32(out, std::uint32_t(body.size() * 2));
    otaPutLE32(out, otaCrc(body, body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::optional<JVBLEUpdateOTAFileInfoAck> JVBLEUpdateOTARecords::parseFileInfoAck(const Bytes& a)
{
    if (a.size() < 9)
        return std::nullopt;
    JVBLEUpdateOTAFileInfoAck ack;
    ack.state = a[0] <= 4 ? a[0] : 5;
    ack.fileInfoLength = otaGetLE32(a, 1);
    ack.fileInfoCRC32 = otaGetLE32(a, 5);
    ack.body.assign(a.begin() + 9, a.end());
    if (ack.body.size() >= 24) {
        ack.storageFileMd5 = hexEncode(Bytes(ack.body.begin(), ack.body.begin() + 16));
        ack.storageFileLength = otaGetLE32(ack.body, 16);
        ack.storageFileCRC32 = otaGetLE32(ack.body, 20);
    }
    return ack;
}

std::optional<std::uint32_t> JVBLEUpdateOTARecords::proposedOffset(const JVBLEUpdateOTAFileInfoAck& ack,
    const Bytes& image)
{
    if (ack.fileInfoLength != ack.body.size() || ack.body.size() < 24
        || ack.fileInfoCRC32 != otaCrc(ack.body, ack.body.size()))
        return std::nullopt;
    // Only a part of this very image, whole and checked, is kept.
    if (ack.storageFileMd5 != jvsdk_md5String(image) || ack.storageFileLength > image.size()
        || otaCrc(image, ack.storageFileLength) != ack.storageFileCRC32)
        return 0u;
    return ack.storageFileLength;
}

Bytes JVBLEUpdateOTARecords::offsetRequest(std::uint32_t offset)
{
    Bytes out;
    otaPutLE32(out, offset);
    out.resize(16, 0);
    return out;
}

std::optional<std::uint32_t> JVBLEUpdateOTARecords::parseOffset(const Bytes& a)
{
    if (a.size() < 5 || a[0] != 0x00)
        return std::nullopt;
    return otaGetLE32(a, 1);
}

Bytes JVBLEUpdateOTARecords::packet(std::uint16_t number, const Bytes& data)
{
    Bytes out { std::uint8_t(number), std::uint8_t(number >> 8), std::uint8_t(data.size()),
        std::uint8_t(data.size() >> 8) };
    otaPutLE32(out, otaCrc(data, data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool JVBLEUpdateOTARecords::packetTaken(const Bytes& a, std::uint16_t number)
{
    return a.size() == 3 && a[0] == 0x00 && a[1] == std::uint8_t(number) && a[2] == std::uint8_t(number >> 8);
}

bool JVBLEUpdateOTARecords::endSucceeded(const Bytes& a, std::uint8_t otaType)
{
    return a.size() == 2 && a[0] == otaType && a[1] == 0x00;
}

std::optional<Bytes> JVBLEUpdateOTARecords::seal(const Bytes& plain, const std::string& sessionKeyHex)
{
    auto key = hexDecode(sessionKeyHex);
    if (!key || key->size() != 16)
        return std::nullopt;
    Bytes text = bytesFromString(hexEncode(plain));
    text.push_back(0);
    return jvsdk_aes128EncryptWithKeyData(text, *key);
}

std::optional<Bytes> JVBLEUpdateOTARecords::open(const Bytes& sealed, const std::string& sessionKeyHex)
{
    auto key = hexDecode(sessionKeyHex);
    if (!key || key->size() != 16)
        return std::nullopt;
    auto text = jvsdk_aes128DecryptWithKeyData(sealed, *key);
    if (!text || text->empty() || text->back() != 0)
        return std::nullopt;
    text->pop_back();
    return hexDecode(stringFromBytes(*text));
}
