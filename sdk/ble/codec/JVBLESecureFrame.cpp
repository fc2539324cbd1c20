#include "sdk/ble/codec/JVBLESecureFrame.h"

#include "foundation/crypto/AESCipher.h"
#include "sdk/ble/codec/JVBLECrc.h"

namespace {

void secureFramePut32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

std::uint32_t secureFrameGet32(const Bytes& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8)
        | std::uint32_t(b[at + 3]);
}

std::optional<Bytes> secureFrameCbc(bool encrypt, const Bytes& data, const Bytes& key, const Bytes& iv)
{
    if (key.size() != 16 || iv.size() != 16)
        return std::nullopt;
    AESCipher::Options o;
    o.operation = encrypt ? AESCipher::Operation::Encrypt : AESCipher::Operation::Decrypt;
    o.mode = AESCipher::Mode::CBC;
    o.pkcs7Padding = true;
    o.keyLength = 16;
    o.iv = iv;
    return AESCipher::run(o, data, key);
}

} // namespace

Bytes JVBLESecureFrame::encode(const JVBLESecureFrameRecord& r)
{
    if (r.data.size() > 0xFFFF)
        return {};
    Bytes out;
    out.reserve(r.data.size() + kOverhead);
    secureFramePut32(out, r.sequence);
    secureFramePut32(out, r.acknowledgement);
    out.push_back(std::uint8_t(r.command >> 8));
    out.push_back(std::uint8_t(r.command));
    out.push_back(std::uint8_t(r.data.size() >> 8));
    out.push_back(std::uint8_t(r.data.size()));
    out.insert(out.end(), r.data.begin(), r.data.end());
    std::uint16_t crc = OTACalcCRC(out.data(), int(out.size()));
    out.push_back(std::uint8_t(crc >> 8));
    out.push_back(std::uint8_t(crc));
    return out;
}

std::optional<JVBLESecureFrameRecord> JVBLESecureFrame::decode(const Bytes& b)
{
    if (b.size() < kOverhead)
        return std::nullopt;
    std::size_t length = (std::size_t(b[10]) << 8) | b[11];
    if (b.size() != length + kOverhead)
        return std::nullopt;
    std::uint16_t crc = OTACalcCRC(b.data(), int(b.size() - 2));
    if (b[b.size() - 2] != std::uint8_t(crc >> 8) || b.back() != std::uint8_t(crc))
        return std::nullopt;
    JVBLESecureFrameRecord r;
    r.sequence = secureFrameGet32(b, 0);
    r.acknowledgement = secureFrameGet32(b, 4);
    r.command = std::uint16_t((b[8] << 8) | b[9]);
    r.data.assign(b.begin() + 12, b.end() - 2);
    return r;
}

std::optional<Bytes> JVBLESecureFrame::seal(const Bytes& plain, int kind, const Bytes& key, const Bytes& iv)
{
    if (kind < Plain || kind > Session || iv.size() != kIVSize)
        return std::nullopt;
    Bytes out { std::uint8_t(kind) };
    out.insert(out.end(), iv.begin(), iv.end());
    if (kind == Plain) {
        out.insert(out.end(), plain.begin(), plain.end());
        return out;
    }
    auto cipher = secureFrameCbc(true, plain, key, iv);
    if (!cipher)
        return std::nullopt;
    out.insert(out.end(), cipher->begin(), cipher->end());
    return out;
}

std::optional<JVBLESecureOpened> JVBLESecureFrame::open(const Bytes& sealed,
    const std::function<std::optional<Bytes>(int kind)>& keyOf, PlainLayout layout)
{
    if (sealed.empty() || sealed[0] > Session)
        return std::nullopt;
    JVBLESecureOpened opened;
    opened.kind = sealed[0];
    std::size_t at = 1;
    if (opened.kind != Plain || layout == IVAlways) {
        if (sealed.size() < 1 + kIVSize)
            return std::nullopt;
        opened.iv.assign(sealed.begin() + 1, sealed.begin() + 1 + kIVSize);
        at += kIVSize;
    }
    Bytes body(sealed.begin() + std::ptrdiff_t(at), sealed.end());
    Bytes plain;
    if (opened.kind == Plain) {
        plain = std::move(body);
    } else {
        if (body.empty() || body.size() % 16 != 0 || !keyOf)
            return std::nullopt;
        auto key = keyOf(opened.kind);
        if (!key)
            return std::nullopt;
        auto decrypted = secureFrameCbc(false, body, *key, opened.iv);
        if (!decrypted)
            return std::nullopt;
        plain = std::move(*decrypted);
    }
    auto record = decode(plain);
    if (!record)
        return std::nullopt;
    opened.record = std::move(*record);
    return opened;
}
