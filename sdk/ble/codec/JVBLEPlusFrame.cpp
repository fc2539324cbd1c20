#include "sdk/ble/codec/JVBLEPlusFrame.h"

#include "foundation/crypto/AESCipher.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "platform/foundation/Hex.h"
#include "sdk/ble/codec/JVBLECrc.h"
#include "sdk/ble/codec/JVBLESecureKeys.h"
#include "sdk/ble/codec/JVBLEUtils.h"

namespace {

std::optional<Bytes> plusEcb(bool encrypt, const Bytes& data, const Bytes& key)
{
    if (key.size() != 16)
        return std::nullopt;
    AESCipher::Options o;
    o.operation = encrypt ? AESCipher::Operation::Encrypt : AESCipher::Operation::Decrypt;
    o.mode = AESCipher::Mode::ECB;
    o.pkcs7Padding = true;
    o.keyLength = 16;
    return AESCipher::run(o, data, key);
}

std::uint16_t plusCrc(const Bytes& prefix, const Bytes& frame, std::size_t size)
{
    Bytes covered = prefix;
    covered.insert(covered.end(), frame.begin(), frame.begin() + std::ptrdiff_t(size));
    return OTACalcCRC(covered.data(), int(covered.size()));
}

std::string plusDotted(std::uint8_t major, std::uint8_t minor)
{
    return std::to_string(major) + "." + std::to_string(minor);
}

} // namespace

Bytes JVBLEPlusFrame::encode(const JVBLEPlusFrameRecord& r, const Bytes& prefix)
{
    if (r.data.size() > kMaxData)
        return {};
    Bytes out { std::uint8_t(r.sequence >> 8), std::uint8_t(r.sequence), r.command, std::uint8_t(r.data.size()) };
    out.insert(out.end(), r.data.begin(), r.data.end());
    std::uint16_t crc = plusCrc(prefix, out, out.size());
    out.push_back(std::uint8_t(crc >> 8));
    out.push_back(std::uint8_t(crc));
    return out;
}

std::optional<JVBLEPlusFrameRecord> JVBLEPlusFrame::decode(const Bytes& plain, const Bytes& prefix)
{
    if (plain.size() < kOverhead)
        return std::nullopt;
    std::size_t n = plain[3];
    if (plain.size() != n + kOverhead)
        return std::nullopt;
    std::uint16_t crc = plusCrc(prefix, plain, plain.size() - 2);
    if (plain[plain.size() - 2] != std::uint8_t(crc >> 8) || plain.back() != std::uint8_t(crc))
        return std::nullopt;
    JVBLEPlusFrameRecord r;
    r.sequence = std::uint16_t((plain[0] << 8) | plain[1]);
    r.command = plain[2];
    r.data.assign(plain.begin() + 4, plain.begin() + 4 + std::ptrdiff_t(n));
    return r;
}

std::optional<Bytes> JVBLEPlusFrame::seal(const Bytes& plain, const Bytes& key, const Bytes& prefix)
{
    auto sealed = plusEcb(true, plain, key);
    if (!sealed)
        return std::nullopt;
    Bytes out = prefix;
    out.insert(out.end(), sealed->begin(), sealed->end());
    return out;
}

std::optional<JVBLEPlusFrameRecord> JVBLEPlusFrame::open(const Bytes& sealed, const Bytes& key, std::size_t prefixSize)
{
    if (sealed.size() <= prefixSize || (sealed.size() - prefixSize) % AESCipher::kBlockSize != 0)
        return std::nullopt;
    Bytes prefix(sealed.begin(), sealed.begin() + std::ptrdiff_t(prefixSize));
    Bytes body(sealed.begin() + std::ptrdiff_t(prefixSize), sealed.end());
    auto plain = plusEcb(false, body, key);
    if (!plain)
        return std::nullopt;
    return decode(*plain, prefix);
}

std::optional<JVBLEPlusDevInfo> JVBLEPlusDevInfo::parse(const Bytes& a)
{
    if (a.size() != 11 && a.size() != 27 && a.size() != 43)
        return std::nullopt;
    JVBLEPlusDevInfo info;
    info.sv = plusDotted(a[0], a[1]);
    info.pv = plusDotted(a[2], a[3]);
    info.bonded = (a[4] & 0x01) != 0;
    info.randomHex = hexEncode(Bytes(a.begin() + 5, a.begin() + 11));
    if (a.size() > 11)
        info.authKey = hexEncode(Bytes(a.begin() + 11, a.begin() + 27));
    return info;
}

int JVBLEPlusKeys::kindForCommand(std::uint8_t command, bool bonded)
{
    if (command == JVBLEPlusCommand::DeviceInfo)
        return bonded ? JVBLEPlusFrame::LoginKey : JVBLEPlusFrame::ServerKey;
    // A device not bonded to this app is reset only by one that holds the
    // cloud's key for it.
    if ((command == JVBLEPlusCommand::Pair || command == JVBLEPlusCommand::Reset) && !bonded)
        return JVBLEPlusFrame::PairKey;
    return JVBLEPlusFrame::FrameKey;
}

std::string JVBLEPlusKeys::pairKey(const std::string& key1Hex, const std::string& randomHex)
{
    return JVBLESecureKeys::derive(key1Hex + randomHex);
}

std::string JVBLEPlusKeys::loginKey(const std::string& password)
{
    return jvsdk_md5String(Bytes(password.begin(), password.end()));
}

std::string JVBLEPlusKeys::frameKey(const std::string& password, const std::string& randomHex)
{
    Bytes input(password.begin(), password.end());
    Bytes random = hexDecode(randomHex).value_or(Bytes {});
    input.insert(input.end(), random.begin(), random.end());
    return jvsdk_md5String(input);
}

std::string JVBLEPlusKeys::sessionKey(const std::string& randomHex, const std::string& password)
{
    auto random = hexDecode(randomHex);
    if (!random || random->size() != 6 || password.size() != 6)
        return {};
    Bytes input = *random;
    input.insert(input.end(), password.begin(), password.end());
    std::uint8_t key[16] = {};
    init_crc8(nullptr);
    made_session_key(input.data(), std::uint8_t(input.size()), key);
    return hexEncode(Bytes(key, key + 16));
}

Bytes JVBLEPlusKeys::pairRequest(const std::string& uuid, const std::string& password)
{
    Bytes out(uuid.begin(), uuid.end());
    out.insert(out.end(), password.begin(), password.end());
    return out;
}
