#include "foundation/crypto/JVRSAKey.h"

#include <algorithm>
#include <array>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "platform/foundation/Base64.h"

namespace {

// Takes the library's queued error of a failed block, so it never leaks
// into the next call's.
void reportBlockFailure(const JVRSAKey::BlockFailure& failed)
{
    unsigned long status = ERR_get_error();
    ERR_clear_error();
    if (failed)
        failed(status);
}

struct KeyContextDeleter {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using ContextHandle = std::unique_ptr<EVP_PKEY_CTX, KeyContextDeleter>;

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

constexpr std::array<std::uint8_t, 15> kRSAEncryptionAlgorithm = {
    0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01, 0x05, 0x00,
};

// The text between a PEM block's marker lines, when both are there.
std::string_view pemBody(std::string_view text, std::string_view label, bool& found)
{
    const std::string begin = "-----BEGIN " + std::string(label) + "-----";
    const std::string end = "-----END " + std::string(label) + "-----";
    found = false;
    const std::size_t b = text.find(begin);
    if (b == std::string_view::npos)
        return text;
    const std::size_t bodyStart = b + begin.size();
    const std::size_t e = text.find(end, bodyStart);
    if (e == std::string_view::npos)
        return text;
    found = true;
    return text.substr(bodyStart, e - bodyStart);
}

int opensslPadding(std::uint32_t padding)
{
    switch (padding) {
    case JVRSAKey::kPaddingNone: return RSA_NO_PADDING;
    case JVRSAKey::kPaddingPKCS1: return RSA_PKCS1_PADDING;
    case JVRSAKey::kPaddingOAEP: return RSA_PKCS1_OAEP_PADDING;
    default: return -1;
    }
}

const char* digestName(MessageDigest::Algorithm algorithm)
{
    using A = MessageDigest::Algorithm;
    switch (algorithm) {
    case A::MD5: return "MD5";
    case A::SHA1: return "SHA1";
    case A::SHA224: return "SHA2-224";
    case A::SHA256: return "SHA2-256";
    case A::SHA384: return "SHA2-384";
    case A::SHA512: return "SHA2-512";
    case A::MD2:
    case A::MD4: return nullptr;
    }
    return nullptr;
}

std::string writePEM(int (*write)(BIO*, EVP_PKEY*), EVP_PKEY* key)
{
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get(), key) != 1)
        return {};
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return length > 0 ? std::string(data, std::size_t(length)) : std::string();
}

int writePublicPEM(BIO* bio, EVP_PKEY* key) { return PEM_write_bio_PUBKEY(bio, key); }
int writePrivatePEM(BIO* bio, EVP_PKEY* key)
{
    return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
}

} // namespace

void JVRSAKey::Deleter::operator()(evp_pkey_st* key) const { EVP_PKEY_free(key); }

JVRSAKey::JVRSAKey(Kind kind, Handle key)
    : m_kind(kind)
    , m_key(std::move(key))
{
}

JVRSAKey::~JVRSAKey() = default;

std::shared_ptr<JVRSAKey> JVRSAKey::make(Kind kind, Handle key)
{
    if (!key || !EVP_PKEY_is_a(key.get(), "RSA"))
        return nullptr;
    return std::shared_ptr<JVRSAKey>(new JVRSAKey(kind, std::move(key)));
}

int JVRSAKey::paddingOverhead(std::uint32_t padding)
{
    switch (padding) {
    case kPaddingPKCS1: return 11;
    case kPaddingOAEP: return 42;
    default: return 0;
    }
}

std::optional<Bytes> JVRSAKey::stripPublicKeyHeader(const Bytes& der)
{
    if (der.empty())
        return std::nullopt;
    if (der[0] != 0x30)
        return der;
    if (der.size() < 2)
        return std::nullopt;
    std::size_t i = der[1] > 0x80 ? 2 + std::size_t(der[1] - 0x80) : 2;
    if (i + 17 > der.size())
        return std::nullopt;
    if (!std::equal(kRSAEncryptionAlgorithm.begin(), kRSAEncryptionAlgorithm.end(), der.begin() + std::ptrdiff_t(i)))
        return std::nullopt;
    if (der[i + 15] != 0x03)
        return std::nullopt;
    const std::uint8_t bitStringLength = der[i + 16];
    i = bitStringLength > 0x80 ? i + 17 + std::size_t(bitStringLength - 0x80) : i + 17;
    if (i >= der.size() || der[i] != 0x00)
        return std::nullopt;
    return Bytes(der.begin() + std::ptrdiff_t(i) + 1, der.end());
}

std::optional<Bytes> JVRSAKey::stripPrivateKeyHeader(const Bytes& der)
{
    constexpr std::size_t kOctetStringAt = 22;
    constexpr std::size_t kLengthAt = 23;
    constexpr std::size_t kContentAt = 24;
    if (der.size() < kContentAt)
        return std::nullopt;
    if (der[kOctetStringAt] != 0x04)
        return der;
    const std::uint8_t lengthByte = der[kLengthAt];
    std::size_t start = kContentAt;
    std::size_t length = lengthByte;
    if (lengthByte & 0x80) {
        const std::size_t count = lengthByte & 0x7F;
        if (kContentAt + count > der.size())
            return std::nullopt;
        length = 0;
        for (std::size_t k = 0; k < count; ++k) {
            length = (length << 8) | der[kContentAt + k];
            if (length > der.size())
                return std::nullopt;
        }
        start = kContentAt + count;
    }
    if (length > der.size() - start)
        return std::nullopt;
    return Bytes(der.begin() + std::ptrdiff_t(start), der.begin() + std::ptrdiff_t(start + length));
}

std::shared_ptr<JVRSAKey> JVRSAKey::importPublicKey(std::string_view text, bool keyWithHeader)
{
    bool found = false;
    if (keyWithHeader)
        text = pemBody(text, "PUBLIC KEY", found);
    const std::optional<Bytes> der = base64Decode(text, { .ignoreUnknownCharacters = true });
    if (!der)
        return nullptr;
    const std::optional<Bytes> pkcs1 = stripPublicKeyHeader(*der);
    if (!pkcs1 || pkcs1->empty())
        return nullptr;
    const unsigned char* p = pkcs1->data();
    return make(Kind::Public, Handle(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, long(pkcs1->size()))));
}

std::shared_ptr<JVRSAKey> JVRSAKey::importPrivateKey(std::string_view text, bool keyWithHeader)
{
    if (keyWithHeader) {
        bool found = false;
        std::string_view body = pemBody(text, "RSA PRIVATE KEY", found);
        if (!found && text.find("-----BEGIN RSA PRIVATE KEY-----") == std::string_view::npos)
            body = pemBody(text, "PRIVATE KEY", found);
        text = body;
    }
    const std::optional<Bytes> der = base64Decode(text, { .ignoreUnknownCharacters = true });
    if (!der)
        return nullptr;
    const std::optional<Bytes> stripped = stripPrivateKeyHeader(*der);
    auto parse = [](const Bytes& bytes) {
        const unsigned char* p = bytes.data();
        return make(Kind::Private, Handle(d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, long(bytes.size()))));
    };
    std::shared_ptr<JVRSAKey> key = stripped && !stripped->empty() ? parse(*stripped) : nullptr;
    // A bare PKCS#1 key whose modulus happens to hold 0x04 at offset 22 looks
    // like PKCS#8 to the offset test; the untouched bytes still parse.
    if (!key && !der->empty() && (!stripped || *stripped != *der))
        key = parse(*der);
    return key;
}

std::pair<std::shared_ptr<JVRSAKey>, std::shared_ptr<JVRSAKey>> JVRSAKey::generateKeyPair(std::int64_t bits)
{
    if (bits < 512 || bits > 16384)
        return {};
    Handle pair(EVP_RSA_gen(unsigned(bits)));
    if (!pair)
        return {};
    unsigned char* spki = nullptr;
    const int length = i2d_PUBKEY(pair.get(), &spki);
    if (length <= 0)
        return {};
    const unsigned char* p = spki;
    Handle publicHalf(d2i_PUBKEY(nullptr, &p, length));
    OPENSSL_free(spki);
    auto publicKey = make(Kind::Public, std::move(publicHalf));
    auto privateKey = make(Kind::Private, std::move(pair));
    if (!publicKey || !privateKey)
        return {};
    return { publicKey, privateKey };
}

std::size_t JVRSAKey::blockSize() const
{
    const int size = EVP_PKEY_get_size(m_key.get());
    return size > 0 ? std::size_t(size) : 0;
}

std::optional<Bytes> JVRSAKey::encrypt(const Bytes& data, std::uint32_t padding, const BlockFailure& failed) const
{
    const int mode = opensslPadding(padding);
    const std::size_t block = blockSize();
    const std::size_t overhead = std::size_t(paddingOverhead(padding));
    if (data.empty() || mode < 0 || block <= overhead)
        return std::nullopt;
    const std::size_t chunkSize = block - overhead;

    ContextHandle ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, m_key.get(), nullptr));
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), mode) != 1)
        return std::nullopt;

    Bytes result;
    result.reserve((data.size() + chunkSize - 1) / chunkSize * block);
    Bytes chunk;
    Bytes out(block);
    for (std::size_t offset = 0; offset < data.size(); offset += chunkSize) {
        const std::size_t take = std::min(chunkSize, data.size() - offset);
        chunk.assign(data.begin() + std::ptrdiff_t(offset), data.begin() + std::ptrdiff_t(offset + take));
        // Raw RSA takes whole blocks: a short chunk is the same number
        // written with leading zero bytes.
        if (mode == RSA_NO_PADDING)
            chunk.insert(chunk.begin(), block - take, 0);
        std::size_t written = out.size();
        if (EVP_PKEY_encrypt(ctx.get(), out.data(), &written, chunk.data(), chunk.size()) != 1) {
            reportBlockFailure(failed);
            return std::nullopt;
        }
        result.insert(result.end(), out.begin(), out.begin() + std::ptrdiff_t(written));
    }
    return result;
}

std::optional<Bytes> JVRSAKey::decrypt(const Bytes& data, std::uint32_t padding, const BlockFailure& failed) const
{
    const int mode = opensslPadding(padding);
    const std::size_t block = blockSize();
    if (m_kind != Kind::Private || data.empty() || mode < 0 || block == 0)
        return std::nullopt;

    ContextHandle ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, m_key.get(), nullptr));
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), mode) != 1)
        return std::nullopt;

    Bytes result;
    Bytes out(block);
    for (std::size_t offset = 0; offset < data.size(); offset += block) {
        const std::size_t take = std::min(block, data.size() - offset);
        std::size_t written = out.size();
        if (EVP_PKEY_decrypt(ctx.get(), out.data(), &written, data.data() + offset, take) != 1) {
            reportBlockFailure(failed);
            return std::nullopt;
        }
        auto begin = out.begin();
        const auto end = out.begin() + std::ptrdiff_t(written);
        if (mode == RSA_NO_PADDING)
            begin = std::find_if(begin, end, [](std::uint8_t b) { return b != 0; });
        result.insert(result.end(), begin, end);
    }
    return result;
}

std::optional<Bytes> JVRSAKey::sign(const Bytes& data, MessageDigest::Algorithm digest) const
{
    const char* name = digestName(digest);
    if (m_kind != Kind::Private || !name)
        return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX* keyCtx = nullptr;
    if (!ctx || EVP_DigestSignInit_ex(ctx.get(), &keyCtx, name, nullptr, nullptr, m_key.get(), nullptr) != 1
        || EVP_PKEY_CTX_set_rsa_padding(keyCtx, RSA_PKCS1_PADDING) != 1)
        return std::nullopt;
    std::size_t length = 0;
    if (EVP_DigestSign(ctx.get(), nullptr, &length, data.data(), data.size()) != 1)
        return std::nullopt;
    Bytes signature(length);
    if (EVP_DigestSign(ctx.get(), signature.data(), &length, data.data(), data.size()) != 1)
        return std::nullopt;
    signature.resize(length);
    return signature;
}

bool JVRSAKey::verify(const Bytes& data, const Bytes& signature, MessageDigest::Algorithm digest) const
{
    const char* name = digestName(digest);
    if (!name || signature.empty())
        return false;
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX* keyCtx = nullptr;
    if (!ctx || EVP_DigestVerifyInit_ex(ctx.get(), &keyCtx, name, nullptr, nullptr, m_key.get(), nullptr) != 1
        || EVP_PKEY_CTX_set_rsa_padding(keyCtx, RSA_PKCS1_PADDING) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
}

std::string JVRSAKey::pem() const
{
    return m_kind == Kind::Private ? writePEM(writePrivatePEM, m_key.get()) : writePEM(writePublicPEM, m_key.get());
}

std::string JVRSAKey::publicKeyPEM() const { return writePEM(writePublicPEM, m_key.get()); }

std::optional<Bytes> JVRSAKey::encryptWithKeyText(const Bytes& data, std::string_view publicKey, bool keyWithHeader,
    std::uint32_t padding, const BlockFailure& failed)
{
    if (data.empty() || publicKey.empty())
        return std::nullopt;
    auto key = importPublicKey(publicKey, keyWithHeader);
    return key ? key->encrypt(data, padding, failed) : std::nullopt;
}

std::optional<Bytes> JVRSAKey::decryptWithKeyText(const Bytes& data, std::string_view privateKey, bool keyWithHeader,
    std::uint32_t padding, const BlockFailure& failed)
{
    if (data.empty() || privateKey.empty())
        return std::nullopt;
    auto key = importPrivateKey(privateKey, keyWithHeader);
    return key ? key->decrypt(data, padding, failed) : std::nullopt;
}
