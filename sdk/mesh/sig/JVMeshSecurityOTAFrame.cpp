/*
 * Turns commands into encrypted link frames and link values back into checked answers. Going out,
 * a frame is encoded with its CRC, filled with zeros, encrypted and put behind its key kind and
 * IV; coming in, open undoes this and readPlain checks the result, each failing step giving a Drop
 * reason. Decrypting with the wrong key gives no error of its own, since there is no padding to
 * check, so the length and CRC tests in readPlain have to catch it. The other builders make the
 * data part of single commands.
 */
#include "sdk/mesh/sig/JVMeshSecurityOTAFrame.h"

#include <openssl/evp.h>

#include <memory>

#include "sdk/ble/codec/JVBLECrc.h"

namespace {

void putU16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void putU32(Bytes& out, std::uint32_t v)
{
    putU16(out, std::uint16_t(v >> 16));
    putU16(out, std::uint16_t(v));
}

// No bounds check here: the caller must know that at + 1 lies inside b.
std::uint16_t readU16(const Bytes& b, std::size_t at) { return std::uint16_t((b[at] << 8) | b[at + 1]); }

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// AES-128-CBC without a padding scheme; the input is whole blocks.
std::optional<Bytes> cbc(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in)
{
    if (key.size() != 16 || iv.size() != 16 || in.size() % 16 != 0)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // With OpenSSL's default padding, encryption would add a block of its own and decryption would
    // reject the zeros at the end of the frame.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // One block more than the input leaves the cipher room to write; the resize below cuts the
    // buffer to what was written.
    Bytes out(in.size() + 16);
    int n = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), int(in.size())) != 1
        || EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
        return std::nullopt;
    out.resize(std::size_t(n + tail));
    return out;
}

Bytes md5(const Bytes& data)
{
    Bytes out(16);
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &n, EVP_md5(), nullptr);
    out.resize(n);
    return out;
}

} // namespace

Bytes JVMeshSecurityOTAFrame::encode(const JVMeshSecurityOTAPlain& frame)
{
    Bytes out;
    out.reserve(14 + frame.data.size());
    putU32(out, frame.sn);
    putU32(out, frame.ack);
    putU16(out, frame.command);
    // The length field has 16 bits, so the data must not exceed 65,535 bytes.
    putU16(out, std::uint16_t(frame.data.size()));
    out.insert(out.end(), frame.data.begin(), frame.data.end());
    putU16(out, OTACalcCRC(out.data(), int(out.size())));
    return out;
}

Bytes JVMeshSecurityOTAFrame::keyOf(const Bytes& material) { return md5(material); }

Bytes JVMeshSecurityOTAFrame::seal(const JVMeshSecurityOTAPlain& frame, int kind, const Bytes& material,
    const Bytes& iv)
{
    Bytes plain = encode(frame);
    // An empty command encodes to 14 bytes, is rounded up to 16 and gets 16 more, so the link
    // frame is 1 + 16 + 32 = 49 bytes. The receiver finds the end by the length field, not by the
    // zeros.
    plain.resize((plain.size() + 15) / 16 * 16 + 16, 0);
    auto sealed = cbc(true, keyOf(material), iv, plain);
    if (!sealed)
        return {};
    Bytes out { std::uint8_t(kind) };
    out.insert(out.end(), iv.begin(), iv.end());
    out.insert(out.end(), sealed->begin(), sealed->end());
    return out;
}

std::expected<JVMeshSecurityOTAAnswer, JVMeshSecurityOTAFrame::Drop> JVMeshSecurityOTAFrame::open(
    const Bytes& value, const Bytes& deviceMaterial, const Bytes& sessionMaterial)
{
    if (value.empty())
        return std::unexpected(Drop::TooShort);
    // The kind is judged before the length, so an unencrypted answer is reported as Plain however
    // short it is.
    int kind = value[0];
    if (kind == 0)
        return std::unexpected(Drop::Plain);
    if (kind != kKindDevice && kind != kKindSession)
        return std::unexpected(Drop::UnknownKind);
    if (value.size() < 1 + kIVSize)
        return std::unexpected(Drop::BadLength);
    Bytes iv(value.begin() + 1, value.begin() + 1 + kIVSize);
    Bytes cipher(value.begin() + 1 + kIVSize, value.end());
    auto plain = cbc(false, keyOf(kind == kKindDevice ? deviceMaterial : sessionMaterial), iv, cipher);
    if (!plain)
        return std::unexpected(Drop::BadLength);
    return readPlain(*plain, kind);
}

std::expected<JVMeshSecurityOTAAnswer, JVMeshSecurityOTAFrame::Drop> JVMeshSecurityOTAFrame::readPlain(
    const Bytes& plain, int kind)
{
    // The length field ends at byte 12, so this much must be there before it can be read; only
    // then can the full size, 12 header bytes, n data bytes and 2 of CRC, be tested.
    if (plain.size() < 12)
        return std::unexpected(Drop::TooShort);
    std::size_t n = readU16(plain, 10);
    if (plain.size() < 14 + n)
        return std::unexpected(Drop::TooShort);
    // The CRC stands right after the data and covers header and data; zero filling behind it is
    // ignored.
    if (readU16(plain, 12 + n) != OTACalcCRC(plain.data(), int(12 + n)))
        return std::unexpected(Drop::BadCrc);
    JVMeshSecurityOTAAnswer answer;
    answer.kind = kind;
    answer.type = mapType(readU16(plain, 8));
    answer.data.assign(plain.begin() + 12, plain.begin() + 12 + std::ptrdiff_t(n));
    return answer;
}

std::uint16_t JVMeshSecurityOTAFrame::mapType(std::uint16_t code)
{
    // The gaps matter: 0x0010 is kept, while 0x0011 lies between two ranges and becomes 0.
    bool known = code <= 0x0006 || (code >= 0x000C && code <= 0x0010) || (code >= 0x0012 && code <= 0x0014)
        || code == 0x8001 || code == 0x8003 || code == 0x8011 || code == 0x8012;
    return known ? code : 0;
}

Bytes JVMeshSecurityOTAFrame::fileInfo(const std::string& productId, const Bytes& image)
{
    // The product id goes in without length or terminator, so its size shifts all that follows: 8
    // characters give 1 + 8 + 4 + 16 + 4 + 4 = 37 bytes. Digest, size and CRC-32 describe the
    // whole image, also when the upload later resumes part-way.
    Bytes out { 0x00 };
    out.insert(out.end(), productId.begin(), productId.end());
    out.insert(out.end(), { 0xFF, 0xFF, 0xFF, 0xFF });
    Bytes digest = md5(image);
    out.insert(out.end(), digest.begin(), digest.end());
    putU32(out, std::uint32_t(image.size()));
    putU32(out, jvBLECrc32(image.data(), image.size()));
    return out;
}

Bytes JVMeshSecurityOTAFrame::offsetRequest(std::uint32_t offset)
{
    Bytes out { 0x00 };
    putU32(out, offset);
    return out;
}

Bytes JVMeshSecurityOTAFrame::dataPacket(std::uint16_t number, const Bytes& chunk)
{
    Bytes out { 0x00 };
    putU16(out, number);
    putU16(out, std::uint16_t(chunk.size()));
    // This CRC covers the chunk alone and comes on top of the frame's own. A 50-byte chunk becomes
    // 57 bytes here, 71 once encoded and 113 on the link.
    putU16(out, OTACalcCRC(chunk.data(), int(chunk.size())));
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

const char* JVMeshSecurityOTAFrame::dropText(Drop drop)
{
    switch (drop) {
    case Drop::UnknownKind: return "answer with an unknown key kind";
    case Drop::Plain: return "unencrypted answer refused";
    case Drop::BadLength: return "decryptData length wrong";
    case Drop::TooShort: return "answer too short";
    case Drop::BadCrc: return "SEC BLE crc check failure";
    }
    return "";
}
