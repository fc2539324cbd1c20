#include "tools/bleair/NodeSecure.h"

#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/rand.h>

#include <cstdlib>

#include "platform/foundation/Hex.h"
#include "tools/bleair/NodeProtocol.h"

namespace bleair {

namespace {

std::optional<Bytes> nodeCbc(bool encrypt, const Bytes& in, const Bytes& key, const Bytes& iv)
{
    if (key.size() != 16 || iv.size() != 16)
        return std::nullopt;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return std::nullopt;
    Bytes out(in.size() + 16);
    int n = 0, tail = 0;
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) == 1
        && EVP_CipherUpdate(ctx, out.data(), &n, in.data(), int(in.size())) == 1
        && EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    out.resize(std::size_t(n + tail));
    return out;
}

Bytes nodeSecureEncode(std::uint32_t seq, std::uint16_t command, const Bytes& data)
{
    Bytes out;
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(std::uint8_t(seq >> s));
    out.insert(out.end(), { 0, 0, 0, 0 });
    out.push_back(std::uint8_t(command >> 8));
    out.push_back(std::uint8_t(command));
    out.push_back(std::uint8_t(data.size() >> 8));
    out.push_back(std::uint8_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    std::uint16_t crc = nodeCrc16(out, out.size());
    out.push_back(std::uint8_t(crc >> 8));
    out.push_back(std::uint8_t(crc));
    return out;
}

} // namespace

std::string nodeMd5Hex(const Bytes& data)
{
    unsigned char digest[16];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    return hexEncode(Bytes(digest, digest + length));
}

Bytes nodeRandomBytes(std::size_t count)
{
    Bytes out(count);
    if (count && RAND_bytes(out.data(), int(count)) != 1)
        out.assign(count, 0x5A);
    return out;
}

NodeSecureSession::NodeSecureSession(const std::string& authKeyHex, const std::string& pv, const std::string& password)
    : m_authKey(hexDecode(authKeyHex).value_or(Bytes(32, 0)))
    , m_pv(pv)
    , m_random(nodeRandomBytes(6))
{
    m_authKey.resize(32, 0);
    Bytes shown = shownAuthKey();
    m_key1 = nodeMd5Hex(registersKeys() ? Bytes(shown.begin(), shown.begin() + 16) : shown);
    Bytes k2 = hexDecode(m_key1).value_or(Bytes {});
    k2.insert(k2.end(), m_random.begin(), m_random.end());
    m_key2 = nodeMd5Hex(k2);
    m_key4 = nodeMd5Hex(Bytes(password.begin(), password.end()));
    Bytes s(password.begin(), password.end());
    s.insert(s.end(), m_random.begin(), m_random.end());
    m_session = nodeMd5Hex(s);
}

bool NodeSecureSession::registersKeys() const { return std::strtod(m_pv.c_str(), nullptr) >= 3.3 - 1e-9; }

Bytes NodeSecureSession::shownAuthKey() const
{
    Bytes shown = m_authKey;
    if (registersKeys())
        std::fill(shown.begin() + 16, shown.end(), 0);
    return shown;
}

std::optional<Bytes> NodeSecureSession::keyOf(int kind) const
{
    switch (kind) {
    case 1:
        return hexDecode(m_key1);
    case 2:
        return hexDecode(m_key2);
    case 4:
        return hexDecode(m_key4);
    case 5:
        return hexDecode(m_session);
    default:
        // Key 3 is no key this device has.
        return std::nullopt;
    }
}

std::optional<NodeSecureFrame> NodeSecureSession::open(const Bytes& sealed)
{
    if (sealed.size() < 17 || sealed[0] > 5)
        return std::nullopt;
    int kind = sealed[0];
    Bytes iv(sealed.begin() + 1, sealed.begin() + 17);
    Bytes body(sealed.begin() + 17, sealed.end());
    Bytes plain;
    if (kind == 0) {
        plain = body;
    } else {
        auto key = keyOf(kind);
        if (!key)
            return std::nullopt;
        auto p = nodeCbc(false, body, *key, iv);
        if (!p)
            return std::nullopt;
        plain = *p;
    }
    if (plain.size() < 14 || plain.size() != std::size_t((plain[10] << 8) | plain[11]) + 14)
        return std::nullopt;
    std::uint16_t crc = nodeCrc16(plain, plain.size() - 2);
    if (plain[plain.size() - 2] != (crc >> 8) || plain.back() != (crc & 0xFF))
        return std::nullopt;
    std::uint32_t seq = (std::uint32_t(plain[0]) << 24) | (std::uint32_t(plain[1]) << 16) | (std::uint32_t(plain[2]) << 8) | plain[3];
    if (seq == 0 || (m_lastIn && seq <= *m_lastIn))
        return std::nullopt;
    m_lastIn = seq;
    return NodeSecureFrame { seq, std::uint16_t((plain[8] << 8) | plain[9]), Bytes(plain.begin() + 12, plain.end() - 2), kind };
}

Bytes NodeSecureSession::seal(std::uint16_t command, const Bytes& data, int kind)
{
    Bytes plain = nodeSecureEncode(++m_out, command, data);
    if (kind == 0) {
        Bytes out { 0 };
        out.insert(out.end(), plain.begin(), plain.end());
        return out;
    }
    auto key = keyOf(kind);
    Bytes iv = nodeRandomBytes(16);
    auto cipher = key ? nodeCbc(true, plain, *key, iv) : std::nullopt;
    if (!cipher)
        return {};
    Bytes out { std::uint8_t(kind) };
    out.insert(out.end(), iv.begin(), iv.end());
    out.insert(out.end(), cipher->begin(), cipher->end());
    return out;
}

}
