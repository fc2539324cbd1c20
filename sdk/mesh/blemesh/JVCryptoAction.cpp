#include "sdk/mesh/blemesh/JVCryptoAction.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// One context per thread, set up with the key on each call: the cipher
// keeps no key between calls, so threads never share one.
EVP_CIPHER_CTX* threadContext()
{
    thread_local std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    return ctx.get();
}

void aesEncrypt(const std::uint8_t* key, const std::uint8_t* in, std::uint8_t* out)
{
    EVP_CIPHER_CTX* ctx = threadContext();
    int len = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key, nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, out, &len, in, 16);
}

JVMeshBlock E(const JVMeshBlock& key, const JVMeshBlock& block)
{
    JVMeshBlock out;
    aes_att_encryption(key.data(), block.data(), out.data());
    return out;
}

} // namespace

void aes_att_encryption(const std::uint8_t* key, const std::uint8_t* block, std::uint8_t* out)
{
    std::uint8_t k[16], b[16], o[16];
    for (int i = 0; i < 16; ++i) {
        k[i] = key[15 - i];
        b[i] = block[15 - i];
    }
    aesEncrypt(k, b, o);
    for (int i = 0; i < 16; ++i)
        out[i] = o[15 - i];
    OPENSSL_cleanse(k, sizeof k);
}

std::optional<JVMeshBlock> JVCryptoAction::padded(std::string_view text)
{
    if (text.size() > 16)
        return std::nullopt;
    JVMeshBlock block {};
    std::memcpy(block.data(), text.data(), text.size());
    return block;
}

bool JVCryptoAction::getRandPro(std::uint8_t* buffer, std::size_t n)
{
    std::memset(buffer, 0, n);
    for (std::size_t i = 0; i < n;) {
        std::uint8_t chunk[32];
        if (RAND_bytes(chunk, sizeof chunk) != 1)
            return false;
        // Rejecting 255 keeps the values uniform over 0-254.
        for (std::uint8_t c : chunk)
            if (c != 255 && i < n)
                buffer[i++] = c;
    }
    return true;
}

namespace {

std::optional<JVMeshBlock> nameXorPassword(std::string_view name, std::string_view password)
{
    auto n = JVCryptoAction::padded(name), p = JVCryptoAction::padded(password);
    if (!n || !p)
        return std::nullopt;
    JVMeshBlock x;
    for (int i = 0; i < 16; ++i)
        x[i] = (*n)[i] ^ (*p)[i];
    return x;
}

} // namespace

bool JVCryptoAction::encryptPair(std::string_view name, std::string_view password, const std::uint8_t* prand,
    std::uint8_t* result)
{
    auto x = nameXorPassword(name, password);
    if (!x)
        return false;
    JVMeshBlock k {};
    std::memcpy(k.data(), prand, 8);
    JVMeshBlock c = E(k, *x);
    std::uint8_t out[16];
    std::memcpy(out, prand, 8);
    std::memcpy(out + 8, c.data(), 8);
    bool same = CRYPTO_memcmp(prand, out, 16) == 0;
    std::memcpy(result, out, 16);
    return same;
}

bool JVCryptoAction::getSectionKey(std::string_view name, std::string_view password, const std::uint8_t* prandm,
    const std::uint8_t* prands, std::uint8_t* result)
{
    auto x = nameXorPassword(name, password);
    if (!x)
        return false;
    JVMeshBlock block;
    std::memcpy(block.data(), prandm, 8);
    std::memcpy(block.data() + 8, prands, 8);
    JVMeshBlock key = E(*x, block);
    std::memcpy(result, key.data(), 16);
    OPENSSL_cleanse(x->data(), 16);
    return true;
}

namespace {

JVMeshBlock integrity(const JVMeshBlock& k, const std::uint8_t* iv, const std::uint8_t* p, std::size_t n)
{
    JVMeshBlock b {};
    std::memcpy(b.data(), iv, 8);
    b[8] = std::uint8_t(n);
    b = E(k, b);
    for (std::size_t i = 0; i < n; ++i) {
        b[i % 16] ^= p[i];
        if (i == n - 1 || i % 16 == 15)
            b = E(k, b);
    }
    return b;
}

void counter(const JVMeshBlock& k, const std::uint8_t* iv, std::uint8_t* p, std::size_t n)
{
    JVMeshBlock a {};
    std::memcpy(a.data() + 1, iv, 8);
    JVMeshBlock s {};
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 16 == 0) {
            s = E(k, a);
            a[0]++;
        }
        p[i] ^= s[i % 16];
    }
}

} // namespace

bool JVCryptoAction::encryptionPpacket(const std::uint8_t* key, const std::uint8_t* iv, std::uint8_t* mic,
    std::size_t micLen, std::uint8_t* payload, std::size_t n)
{
    if (n > 255 || micLen > 16)
        return false;
    JVMeshBlock k;
    std::memcpy(k.data(), key, 16);
    JVMeshBlock b = integrity(k, iv, payload, n);
    std::memcpy(mic, b.data(), micLen);
    counter(k, iv, payload, n);
    return true;
}

bool JVCryptoAction::decryptionPpacket(const std::uint8_t* key, const std::uint8_t* iv, const std::uint8_t* mic,
    std::size_t micLen, std::uint8_t* payload, std::size_t n)
{
    if (n > 255 || micLen > 16)
        return false;
    JVMeshBlock k;
    std::memcpy(k.data(), key, 16);
    counter(k, iv, payload, n);
    JVMeshBlock b = integrity(k, iv, payload, n);
    return CRYPTO_memcmp(b.data(), mic, micLen) == 0;
}

bool JVCryptoAction::getNetworkInfo(std::uint8_t* out, std::uint8_t opcode, std::string_view text,
    const std::uint8_t* key)
{
    auto block = padded(text);
    if (!block)
        return false;
    return getNetworkInfoByte(out, opcode, block->data(), key);
}

bool JVCryptoAction::getNetworkInfoByte(std::uint8_t* out, std::uint8_t opcode, const std::uint8_t* block,
    const std::uint8_t* key)
{
    out[0] = opcode;
    aes_att_encryption(key, block, out + 1);
    return true;
}
