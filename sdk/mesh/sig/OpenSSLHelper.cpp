#include "sdk/mesh/sig/OpenSSLHelper.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace {

constexpr std::size_t kKeySize = 16;

// Fetched once; libcrypto keeps them for the process.
const EVP_CIPHER* meshCipher(const char* name)
{
    return EVP_CIPHER_fetch(nullptr, name, nullptr);
}

const EVP_CIPHER* ccmCipher()
{
    // The static is initialised once even when threads race. A failed fetch stays null for the
    // process, so users of the cipher test for null.
    static const EVP_CIPHER* cipher = meshCipher("AES-128-CCM");
    return cipher;
}

const EVP_CIPHER* ecbCipher()
{
    static const EVP_CIPHER* cipher = meshCipher("AES-128-ECB");
    return cipher;
}

EVP_MAC* cmacAlgorithm()
{
    static EVP_MAC* mac = EVP_MAC_fetch(nullptr, "CMAC", nullptr);
    return mac;
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct MacContextFree {
    void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};

// One context per thread and use. A context keeps its cipher, nonce length
// and MIC length between calls, so a call only re-keys it: making or
// resetting a context costs more than the one block most calls encrypt.
struct MeshCipherContext {
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx;
    // Both lengths are -1 while nothing is set up. The ECB slot has no nonce and uses ivLength 0
    // to mark a context that already has its cipher and padding.
    int ivLength { -1 };
    int tagLength { -1 };
};

// Encryption and decryption have separate slots because the direction is part of the CCM setup
// that stays in the context.
enum ContextSlot { EcbSlot = 0, CcmEncryptSlot = 1, CcmDecryptSlot = 2 };

// The reference belongs to the calling thread and must not be handed to another. If allocation
// fails, ctx stays null and the next call tries again.
MeshCipherContext& threadCipherContext(ContextSlot slot)
{
    thread_local MeshCipherContext contexts[3];
    MeshCipherContext& context = contexts[slot];
    if (!context.ctx)
        context.ctx.reset(EVP_CIPHER_CTX_new());
    return context;
}

// Sets the CCM context up for this nonce and MIC length unless it already is.
bool prepareCCM(MeshCipherContext& context, bool encrypt, int ivLength, int tagLength)
{
    if (!context.ctx || !ccmCipher())
        return false;
    if (context.ivLength == ivLength && context.tagLength == tagLength)
        return true;
    // Cleared before the setup starts, so that a setup failing halfway is not taken for a finished
    // one by the next call.
    context.ivLength = -1;
    EVP_CIPHER_CTX* ctx = context.ctx.get();
    // CCM needs both lengths before the key and nonce are given, so this runs ahead of the keyed
    // init. For decryption the MIC length is not set here: the caller sets it together with the
    // MIC itself, for each message.
    if (EVP_CipherInit_ex(ctx, ccmCipher(), nullptr, nullptr, nullptr, encrypt ? 1 : 0) != 1
        || EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_IVLEN, ivLength, nullptr) != 1
        || (encrypt && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, tagLength, nullptr) != 1))
        return false;
    context.ivLength = ivLength;
    context.tagLength = tagLength;
    return true;
}

EVP_MAC_CTX* threadMacContext()
{
    thread_local std::unique_ptr<EVP_MAC_CTX, MacContextFree> ctx;
    // The context is made once per thread and reused, since EVP_MAC_init starts a new message with
    // a new key. Null comes back when the algorithm or the context could not be made.
    if (!ctx && cmacAlgorithm())
        ctx.reset(EVP_MAC_CTX_new(cmacAlgorithm()));
    return ctx.get();
}

bool validMIC(std::size_t size)
{
    return size == 4 || size == 8 || size == 16;
}

// Takes the characters of string literals without their closing zero, so "smk2" gives exactly 4
// bytes.
Bytes concat(std::initializer_list<std::string_view> parts)
{
    Bytes out;
    for (std::string_view part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

} // namespace

Bytes MeshK2::toBytes() const
{
    Bytes out;
    out.reserve(33);
    out.push_back(nid);
    out.insert(out.end(), encryptionKey.begin(), encryptionKey.end());
    out.insert(out.end(), privacyKey.begin(), privacyKey.end());
    return out;
}

Bytes OpenSSLHelper::calculateSalt(const Bytes& m)
{
    return calculateCMAC(m, Bytes(kKeySize, 0));
}

// An empty result means failure, since a successful MAC is 16 bytes long. The derivations below
// rely on that to stop early.
Bytes OpenSSLHelper::calculateCMAC(const Bytes& data, const Bytes& key)
{
    if (key.size() != kKeySize)
        return {};
    EVP_MAC_CTX* ctx = threadMacContext();
    if (!ctx)
        return {};
    // A writable array, because the parameter constructor takes a non-const pointer. It has to
    // outlive the init call below.
    char cipherName[] = "AES-128-CBC";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_CIPHER, cipherName, 0),
        OSSL_PARAM_construct_end(),
    };
    Bytes out(16);
    std::size_t length = 0;
    if (EVP_MAC_init(ctx, key.data(), key.size(), params) != 1
        || EVP_MAC_update(ctx, data.data(), data.size()) != 1
        || EVP_MAC_final(ctx, out.data(), &length, out.size()) != 1 || length != 16)
        return {};
    return out;
}

Bytes OpenSSLHelper::calculateECB(const Bytes& block, const Bytes& key)
{
    if (key.size() != kKeySize || block.size() != 16 || !ecbCipher())
        return {};
    MeshCipherContext& context = threadCipherContext(EcbSlot);
    EVP_CIPHER_CTX* ctx = context.ctx.get();
    if (!ctx)
        return {};
    Bytes out(32);
    int length = 0;
    // The first call on a thread, or one after a failed init, passes the cipher. Later calls pass
    // null, which keeps the cipher and changes only the key.
    bool ready = context.ivLength == 0;
    if (EVP_EncryptInit_ex2(ctx, ready ? nullptr : ecbCipher(), key.data(), nullptr, nullptr) != 1) {
        context.ivLength = -1;
        return {};
    }
    if (!ready) {
        // With padding left on, the update would hold data back for a final call; without it the
        // one block comes out at once.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        context.ivLength = 0;
    }
    if (EVP_EncryptUpdate(ctx, out.data(), &length, block.data(), 16) != 1 || length != 16)
        return {};
    out.resize(16);
    return out;
}

Result<Bytes> OpenSSLHelper::calculateCCM(const Bytes& plaintext, const Bytes& key, const Bytes& nonce,
    std::size_t micSize, const Bytes& additionalData)
{
    if (key.size() != kKeySize)
        return std::unexpected(NSError(kErrorDomain, InvalidKey, "The key is not 16 bytes long"));
    if (nonce.size() < 7 || nonce.size() > 13)
        return std::unexpected(NSError(kErrorDomain, InvalidNonce, "The nonce is not 7 to 13 bytes long"));
    if (!validMIC(micSize))
        return std::unexpected(NSError(kErrorDomain, InvalidMICSize, "The MIC is not 4, 8 or 16 bytes long"));
    MeshCipherContext& context = threadCipherContext(CcmEncryptSlot);
    EVP_CIPHER_CTX* ctx = context.ctx.get();
    static const std::uint8_t kNone = 0;
    // The ciphertext is as long as the plaintext and the MIC follows it: 18 bytes with a 4-byte
    // MIC give 22.
    Bytes out(plaintext.size() + micSize);
    int length = 0;
    // The update with null input and output announces the message length. CCM works that length
    // into its first block, so it must come before additional data and plaintext.
    bool ok = prepareCCM(context, true, int(nonce.size()), int(micSize))
        && EVP_EncryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce.data()) == 1
        && EVP_EncryptUpdate(ctx, nullptr, &length, nullptr, int(plaintext.size())) == 1;
    if (ok && !additionalData.empty())
        ok = EVP_EncryptUpdate(ctx, nullptr, &length, additionalData.data(), int(additionalData.size())) == 1;
    // An empty plaintext may have a null data pointer, and null input has a meaning of its own in
    // this call, so a dummy byte's address is passed with length 0. The MIC can be fetched only
    // after the final call.
    ok = ok
        && EVP_EncryptUpdate(ctx, out.data(), &length, plaintext.empty() ? &kNone : plaintext.data(),
               int(plaintext.size()))
            == 1
        && EVP_EncryptFinal_ex(ctx, out.data() + length, &length) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_GET_TAG, int(micSize), out.data() + plaintext.size()) == 1;
    if (!ok) {
        context.ivLength = -1;
        return std::unexpected(NSError(kErrorDomain, CipherFailed, "AES-CCM encryption failed"));
    }
    return out;
}

std::optional<Bytes> OpenSSLHelper::calculateDecryptedCCM(const Bytes& ciphertext, const Bytes& key,
    const Bytes& nonce, const Bytes& mic, const Bytes& additionalData)
{
    if (key.size() != kKeySize || nonce.size() < 7 || nonce.size() > 13 || !validMIC(mic.size()) || !ccmCipher())
        return std::nullopt;
    MeshCipherContext& context = threadCipherContext(CcmDecryptSlot);
    EVP_CIPHER_CTX* ctx = context.ctx.get();
    static const std::uint8_t kNone = 0;
    // The spare byte keeps the output pointer non-null for an empty ciphertext; with a null output
    // the update would not be taken as message data. It is cut off before returning.
    Bytes out(ciphertext.size() + 1);
    int length = 0;
    // The expected MIC changes with every message and is set before the key and nonce, even when
    // prepareCCM found the context ready.
    bool ok = prepareCCM(context, false, int(nonce.size()), int(mic.size()))
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_AEAD_SET_TAG, int(mic.size()), const_cast<std::uint8_t*>(mic.data()))
            == 1
        && EVP_DecryptInit_ex(ctx, nullptr, nullptr, key.data(), nonce.data()) == 1
        && EVP_DecryptUpdate(ctx, nullptr, &length, nullptr, int(ciphertext.size())) == 1;
    if (ok && !additionalData.empty())
        ok = EVP_DecryptUpdate(ctx, nullptr, &length, additionalData.data(), int(additionalData.size())) == 1;
    // CCM checks the tag inside this update: a wrong MIC fails it.
    ok = ok
        && EVP_DecryptUpdate(ctx, out.data(), &length, ciphertext.empty() ? &kNone : ciphertext.data(),
               int(ciphertext.size()))
            > 0;
    if (!ok) {
        // A failed check leaves the context mid-message: set it up afresh.
        context.ivLength = -1;
        return std::nullopt;
    }
    out.resize(ciphertext.size());
    return out;
}

// The salt is the key of the first CMAC, and its result is the key of the second. A salt that is
// not 16 bytes long therefore gives an empty result.
Bytes OpenSSLHelper::calculateK1(const Bytes& n, const Bytes& salt, const Bytes& p)
{
    Bytes t = calculateCMAC(n, salt);
    if (t.empty())
        return {};
    return calculateCMAC(p, t);
}

// Each round feeds the previous result, p and a counter byte into a CMAC under t. With a one-byte
// p the three inputs are 2, 18 and 18 bytes long. On an early failure both keys stay empty, which
// is how a caller can tell.
MeshK2 OpenSSLHelper::calculateK2(const Bytes& n, const Bytes& p)
{
    MeshK2 result;
    Bytes t = calculateCMAC(n, calculateSalt(concat({ "smk2" })));
    if (t.empty())
        return result;
    Bytes input = p;
    input.push_back(0x01);
    Bytes t1 = calculateCMAC(input, t);
    input = t1;
    input.insert(input.end(), p.begin(), p.end());
    input.push_back(0x02);
    Bytes t2 = calculateCMAC(input, t);
    input = t2;
    input.insert(input.end(), p.begin(), p.end());
    input.push_back(0x03);
    Bytes t3 = calculateCMAC(input, t);
    // Only the low 7 bits are kept, so a last byte of 0xE8 gives NID 0x68 and leaves the top bit
    // of the PDU's first byte free for the IV index.
    result.nid = t1.back() & 0x7F;
    result.encryptionKey = std::move(t2);
    result.privacyKey = std::move(t3);
    return result;
}

Bytes OpenSSLHelper::calculateK3(const Bytes& n)
{
    Bytes t = calculateCMAC(n, calculateSalt(concat({ "smk3" })));
    if (t.empty())
        return {};
    Bytes input = concat({ "id64" });
    input.push_back(0x01);
    Bytes full = calculateCMAC(input, t);
    // The result is the last 8 of the 16 CMAC bytes.
    return Bytes(full.end() - 8, full.end());
}

std::uint8_t OpenSSLHelper::calculateK4(const Bytes& n)
{
    Bytes t = calculateCMAC(n, calculateSalt(concat({ "smk4" })));
    if (t.empty())
        return 0;
    Bytes input = concat({ "id6" });
    input.push_back(0x01);
    // Keeps the low 6 bits: a last byte of 0xE6 gives 0x26.
    return calculateCMAC(input, t).back() & 0x3F;
}

namespace {

// PECB = e(privacy key, 0x0000000000 || IV index || privacy random).
Bytes meshPECB(const std::uint8_t* privacyRandom, const Bytes& ivIndex, const Bytes& privacyKey)
{
    if (ivIndex.size() != 4)
        return {};
    // Offsets 0 to 4 stay zero, the IV index fills 5 to 8 and the privacy random 9 to 15. The
    // caller must supply 7 readable bytes for the latter.
    Bytes plain(16, 0);
    std::copy(ivIndex.begin(), ivIndex.end(), plain.begin() + 5);
    std::copy(privacyRandom, privacyRandom + 7, plain.begin() + 9);
    return OpenSSLHelper::calculateECB(plain, privacyKey);
}

} // namespace

Bytes OpenSSLHelper::obfuscate(const Bytes& encryptedPart, std::uint8_t ctlTtl, const Bytes& seq,
    const Bytes& ivIndex, const Bytes& privacyKey, const Bytes& src)
{
    // The 7-byte minimum is what meshPECB reads from the encrypted part.
    if (encryptedPart.size() < 7 || seq.size() != 3 || src.size() != 2)
        return {};
    Bytes pecb = meshPECB(encryptedPart.data(), ivIndex, privacyKey);
    if (pecb.empty())
        return {};
    Bytes header { ctlTtl, seq[0], seq[1], seq[2], src[0], src[1] };
    for (std::size_t i = 0; i < 6; ++i)
        header[i] ^= pecb[i];
    return header;
}

std::optional<Bytes> OpenSSLHelper::deobfuscate(const Bytes& networkPDU, const Bytes& ivIndex,
    const Bytes& privacyKey)
{
    if (networkPDU.size() < 14)
        return std::nullopt;
    // The encrypted part starts after the first byte and the 6 header bytes. It travels unmasked,
    // so the receiver can compute the same mask.
    Bytes pecb = meshPECB(networkPDU.data() + 7, ivIndex, privacyKey);
    if (pecb.empty())
        return std::nullopt;
    Bytes header(networkPDU.begin() + 1, networkPDU.begin() + 7);
    for (std::size_t i = 0; i < 6; ++i)
        header[i] ^= pecb[i];
    return header;
}

// Bytes of b beyond the length of a are ignored.
Bytes OpenSSLHelper::xorBytes(const Bytes& a, const Bytes& b)
{
    if (b.size() < a.size())
        return {};
    Bytes out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        out[i] = a[i] ^ b[i];
    return out;
}

Bytes OpenSSLHelper::randomBytes(std::size_t count)
{
    Bytes out(count);
    // A failed generator gives an empty result rather than weak bytes, so a caller has to check
    // the size.
    if (count > 0 && RAND_bytes(out.data(), int(count)) != 1)
        return {};
    return out;
}
