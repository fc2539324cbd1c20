/*
 * Encrypts 16-byte blocks with byte-reversed AES-128 and builds the login and packet routines on
 * that one primitive. proof and sessionKey both XOR the name with the password, the first using
 * the result as plaintext and the second as key. seal takes the MIC of the plain payload and then
 * runs the keystream over it; open removes the keystream first, so both compute the MIC over the
 * same plaintext.
 */
#include "tools/meshnode/MeshNodeCipher.h"

#include <cstring>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace meshnode {

namespace {

Block reversed(const Block& b)
{
    Block out;
    for (int i = 0; i < 16; ++i)
        out[i] = b[15 - i];
    return out;
}

Block aes(const Block& key, const Block& in, bool encrypt)
{
    Block out {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0);
    // With padding on, a decrypting update would hold its one block back for a final call, and out
    // would stay zero.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, out.data(), &len, in.data(), 16);
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

Block xorBlocks(const Block& a, const Block& b)
{
    Block out;
    for (int i = 0; i < 16; ++i)
        out[i] = a[i] ^ b[i];
    return out;
}

Block mic(const Block& k, const std::uint8_t* iv, const std::uint8_t* p, std::size_t n)
{
    Block b {};
    std::memcpy(b.data(), iv, 8);
    b[8] = std::uint8_t(n);
    b = encryptBlock(k, b);
    for (std::size_t i = 0; i < n; ++i) {
        b[i % 16] ^= p[i];
        // Closes a block when it is full or the payload ends: 20 bytes are chained as 16 and 4,
        // and an empty payload leaves just the encrypted header.
        if (i == n - 1 || i % 16 == 15)
            b = encryptBlock(k, b);
    }
    return b;
}

void counter(const Block& k, const std::uint8_t* iv, std::uint8_t* p, std::size_t n)
{
    Block a {};
    std::memcpy(a.data() + 1, iv, 8);
    Block s {};
    for (std::size_t i = 0; i < n; ++i) {
        // a[0] numbers the keystream blocks: in a 20-byte payload bytes 0 to 15 use block 0 and
        // bytes 16 to 19 use block 1.
        if (i % 16 == 0) {
            s = encryptBlock(k, a);
            a[0]++;
        }
        p[i] ^= s[i % 16];
    }
}

} // namespace

Block encryptBlock(const Block& key, const Block& block)
{
    return reversed(aes(reversed(key), reversed(block), true));
}

Block decryptBlock(const Block& key, const Block& block)
{
    return reversed(aes(reversed(key), reversed(block), false));
}

std::optional<Block> textBlock(const std::string& text)
{
    if (text.size() > 16)
        return std::nullopt;
    Block b {};
    std::memcpy(b.data(), text.data(), text.size());
    return b;
}

Bytes proof(const std::string& name, const std::string& password, const Bytes& random)
{
    Block k {};
    // random must hold at least 8 bytes; the rest of the key stays zero.
    std::memcpy(k.data(), random.data(), 8);
    Block c = encryptBlock(k, xorBlocks(textBlock(name).value_or(Block {}), textBlock(password).value_or(Block {})));
    Bytes out(16);
    std::copy(random.begin(), random.begin() + 8, out.begin());
    std::copy(c.begin(), c.begin() + 8, out.begin() + 8);
    return out;
}

Block sessionKey(const std::string& name, const std::string& password, const Bytes& phoneRandom, const Bytes& nodeRandom)
{
    Block block {};
    std::memcpy(block.data(), phoneRandom.data(), 8);
    std::memcpy(block.data() + 8, nodeRandom.data(), 8);
    return encryptBlock(xorBlocks(textBlock(name).value_or(Block {}), textBlock(password).value_or(Block {})), block);
}

void seal(const Block& key, const std::uint8_t* iv, std::uint8_t* out, std::uint8_t* payload, std::size_t n)
{
    Block b = mic(key, iv, payload, n);
    out[0] = b[0], out[1] = b[1];
    counter(key, iv, payload, n);
}

bool open(const Block& key, const std::uint8_t* iv, const std::uint8_t* expected, std::uint8_t* payload, std::size_t n)
{
    // Rewrites payload before the check, so it is changed even when the result is false.
    counter(key, iv, payload, n);
    Block b = mic(key, iv, payload, n);
    return CRYPTO_memcmp(b.data(), expected, 2) == 0;
}

}
