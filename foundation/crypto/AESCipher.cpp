/*
 * Runs one whole AES encryption or decryption per call through libcrypto's EVP interface. Mode and
 * key length pick a cipher from a table shared by all calls, while the key copy, IV, context and
 * output buffer belong to the single call. A rejected option or a failed cipher step ends in
 * nullopt, so partial output is not handed back.
 */
#include "foundation/crypto/AESCipher.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

struct CipherDeleter {
    void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Fetching is costly next to one block of AES, so each cipher is fetched once.
const EVP_CIPHER* cipherFor(AESCipher::Mode mode, std::size_t keyLength)
{
    static const auto fetch = [](const char* name) {
        return std::unique_ptr<EVP_CIPHER, CipherDeleter>(EVP_CIPHER_fetch(nullptr, name, nullptr));
    };
    // Built on first use, once even if several threads arrive together. The table keeps ownership
    // of what it hands out; a failed fetch leaves a null entry, which run rejects like a bad key
    // length.
    static const std::unique_ptr<EVP_CIPHER, CipherDeleter> ciphers[2][3] = {
        { fetch("AES-128-ECB"), fetch("AES-192-ECB"), fetch("AES-256-ECB") },
        { fetch("AES-128-CBC"), fetch("AES-192-CBC"), fetch("AES-256-CBC") },
    };
    int size;
    switch (keyLength) {
    case 16: size = 0; break;
    case 24: size = 1; break;
    case 32: size = 2; break;
    default: return nullptr;
    }
    return ciphers[mode == AESCipher::Mode::CBC ? 1 : 0][size].get();
}

} // namespace

std::optional<Bytes> AESCipher::run(const Options& options, const Bytes& data, const Bytes& key)
{
    const EVP_CIPHER* cipher = cipherFor(options.mode, options.keyLength);
    // libcrypto takes the length as an int, and the output may be one block longer than the input.
    if (!cipher || data.size() > std::size_t(INT_MAX) - kBlockSize)
        return std::nullopt;

    Bytes keyBytes(options.keyLength, 0);
    std::copy_n(key.begin(), std::min(key.size(), keyBytes.size()), keyBytes.begin());

    Bytes iv(kBlockSize, 0);
    if (options.mode == Mode::CBC && options.iv && !options.iv->empty()) {
        if (options.iv->size() != kBlockSize)
            return std::nullopt;
        iv = *options.iv;
    }

    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> ctx(EVP_CIPHER_CTX_new());
    const int encrypt = options.operation == Operation::Encrypt ? 1 : 0;
    const bool ready = ctx
        && EVP_CipherInit_ex2(ctx.get(), cipher, keyBytes.data(), options.mode == Mode::CBC ? iv.data() : nullptr,
               encrypt, nullptr)
            == 1;
    // The context holds its own schedule; the filled key copy is not needed.
    OPENSSL_cleanse(keyBytes.data(), keyBytes.size());
    if (!ready)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), options.pkcs7Padding ? 1 : 0);

    Bytes out(data.size() + kBlockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), int(data.size())) != 1
        || EVP_CipherFinal_ex(ctx.get(), out.data() + written, &finalWritten) != 1)
        return std::nullopt;
    // With padding, 20 bytes encrypt as 16 from Update plus 16 from Final; decrypting those 32
    // gives 16 plus 4.
    out.resize(std::size_t(written) + std::size_t(finalWritten));
    return out;
}
