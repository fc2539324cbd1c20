#include "tools/bleair/NodePlus.h"

#include <openssl/evp.h>

#include "platform/foundation/Hex.h"
#include "tools/bleair/NodeProtocol.h"
#include "tools/bleair/NodeSecure.h"

namespace bleair {

std::optional<Bytes> nodePlusEcb(bool encrypt, const Bytes& in, const Bytes& key)
{
    if (key.size() != 16)
        return std::nullopt;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return std::nullopt;
    Bytes out(in.size() + 16);
    int n = 0, tail = 0;
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) == 1
        && EVP_CipherUpdate(ctx, out.data(), &n, in.data(), int(in.size())) == 1
        && EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    out.resize(std::size_t(n + tail));
    return out;
}

namespace {

std::uint16_t nodePlusCrc(const Bytes& prefix, const Bytes& frame, std::size_t n)
{
    Bytes all = prefix;
    all.insert(all.end(), frame.begin(), frame.begin() + std::ptrdiff_t(n));
    return nodeCrc16(all, all.size());
}

} // namespace

NodePlusSession::NodePlusSession(const std::string& authKeyHex, const std::string& password)
    : m_key1(authKeyHex.substr(0, std::min<std::size_t>(32, authKeyHex.size())))
    , m_password(password)
    , m_random(nodeRandomBytes(6))
{
}

Bytes nodeUpgradeKey(const Bytes& random, const std::string& password)
{
    Bytes in = random;
    in.insert(in.end(), password.begin(), password.end());
    auto crc8 = [](std::uint8_t a) {
        for (int k = 0; k < 8; ++k)
            a = (a & 0x80) ? std::uint8_t((a << 1) ^ 0x07) : std::uint8_t(a << 1);
        return a;
    };
    Bytes key;
    for (std::size_t i = 0; i < 16 && !in.empty(); ++i) {
        // Past the input, the sums of its bytes from the start stand in.
        std::size_t first = i - std::min(i, in.size());
        std::uint8_t b = i < in.size() ? in[i] : std::uint8_t(in[first % in.size()] + in[(first + 1) % in.size()]);
        key.push_back(crc8(b));
    }
    return key;
}

Bytes NodePlusSession::upgradeKey() const { return nodeUpgradeKey(m_random, m_password); }

Bytes NodePlusSession::shownAuthKey() const
{
    return hexDecode(m_key1).value_or(Bytes(16, 0));
}

std::optional<Bytes> NodePlusSession::keyOf(int kind) const
{
    switch (kind) {
    case 9:
        return hexDecode(m_key1);
    case 2: {
        Bytes input = hexDecode(m_key1).value_or(Bytes {});
        input.insert(input.end(), m_random.begin(), m_random.end());
        return hexDecode(nodeMd5Hex(input));
    }
    case 4:
        return hexDecode(nodeMd5Hex(bytesFromString(m_password)));
    case 5: {
        Bytes input = bytesFromString(m_password);
        input.insert(input.end(), m_random.begin(), m_random.end());
        return hexDecode(nodeMd5Hex(input));
    }
    default:
        return std::nullopt;
    }
}

std::optional<NodePlusFrame> NodePlusSession::open(const Bytes& sealed, int kind)
{
    auto key = keyOf(kind);
    // Kind 9 carries the cloud's 6-byte random in front.
    std::size_t prefixSize = kind == 9 ? 6 : 0;
    if (!key || sealed.size() <= prefixSize)
        return std::nullopt;
    Bytes prefix(sealed.begin(), sealed.begin() + std::ptrdiff_t(prefixSize));
    auto plain = nodePlusEcb(false, Bytes(sealed.begin() + std::ptrdiff_t(prefixSize), sealed.end()), *key);
    if (!plain || plain->size() < 6 || plain->size() != std::size_t((*plain)[3]) + 6)
        return std::nullopt;
    std::uint16_t crc = nodePlusCrc(prefix, *plain, plain->size() - 2);
    if ((*plain)[plain->size() - 2] != (crc >> 8) || plain->back() != (crc & 0xFF))
        return std::nullopt;
    NodePlusFrame f;
    f.sequence = std::uint16_t(((*plain)[0] << 8) | (*plain)[1]);
    f.command = (*plain)[2];
    f.data.assign(plain->begin() + 4, plain->end() - 2);
    f.kind = kind;
    // After the last one taken: 1 to 32767 steps ahead on the 16-bit circle (0 follows 65535).
    if (m_lastIn) {
        auto ahead = std::uint16_t(f.sequence - *m_lastIn);
        if (ahead == 0 || ahead >= 0x8000)
            return std::nullopt;
    }
    m_lastIn = f.sequence;
    return f;
}

std::optional<Bytes> NodePlusSession::seal(std::uint8_t command, const Bytes& data, int kind)
{
    auto key = keyOf(kind);
    if (!key || data.size() > 255)
        return std::nullopt;
    ++m_out;
    Bytes plain { std::uint8_t(m_out >> 8), std::uint8_t(m_out), command, std::uint8_t(data.size()) };
    plain.insert(plain.end(), data.begin(), data.end());
    std::uint16_t crc = nodeCrc16(plain, plain.size());
    plain.push_back(std::uint8_t(crc >> 8));
    plain.push_back(std::uint8_t(crc));
    return nodePlusEcb(true, plain, *key);
}

}
