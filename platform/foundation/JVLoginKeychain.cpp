/*
 * Turns a service and key into one label that does two jobs: its hash names the record's file, and
 * the label itself is authenticated with the sealed bytes. A write fetches or creates the folder's
 * sealing key, seals the data and replaces the record through a temporary file. A read goes the
 * other way and yields nothing if a step fails. The calls that touch records hold m_lock
 * throughout, since the file helpers do no locking.
 */
#include "platform/foundation/JVLoginKeychain.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include "platform/foundation/Hex.h"
#include "platform/foundation/SandboxPaths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeychainDomain = "JVLoginKeychainErrorDomain";
constexpr std::size_t kKeychainKeySize = 32;
constexpr std::size_t kKeychainNonceSize = 12;
constexpr std::size_t kKeychainTagSize = 16;
constexpr fs::perms kKeychainOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

std::string keychainLabel(const std::string& service, const std::string& key) { return service + '\n' + key; }

std::optional<Bytes> keychainReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written to a private temporary file first, then moved over the record.
Status keychainWriteOwnerOnly(const fs::path& path, const Bytes& bytes)
{
    fs::path temp = path;
    temp += ".tmp";
    {
        // Creates the file empty so that its mode can be narrowed before any secret byte is in it.
        // The second open below truncates it but keeps that mode.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return makeError(kKeychainDomain, 1, "cannot write " + temp.string());
    }
    std::error_code ec;
    fs::permissions(temp, kKeychainOwnerOnly, fs::perm_options::replace, ec);
    if (ec)
        return makeError(kKeychainDomain, 2, "cannot restrict " + temp.string());
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the stream state
    // tested next.
    out.close();
    if (!out)
        return makeError(kKeychainDomain, 1, "cannot write " + temp.string());
    // The temporary file sits in the same folder, so the rename swaps the whole record at once and
    // a failure before it leaves the old one intact.
    fs::rename(temp, path, ec);
    if (ec)
        return makeError(kKeychainDomain, 3, "cannot replace " + path.string());
    return {};
}

// Lays the result out as nonce, ciphertext, tag: 5 plain bytes give 12 + 5 + 16 = 33, with the
// ciphertext at offset 12 and the tag at 17.
std::optional<Bytes> keychainSeal(const Bytes& key, const Bytes& plain, const std::string& aad)
{
    Bytes out(kKeychainNonceSize + plain.size() + kKeychainTagSize);
    // GCM must not reuse a nonce under the same key, so each seal draws a new one.
    if (RAND_bytes(out.data(), int(kKeychainNonceSize)) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    // The chain stops at the first failing step. The update with a null output feeds the label in
    // as authenticated data and must come before the plaintext.
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), out.data()) == 1
        && EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()), int(aad.size())) == 1
        && EVP_EncryptUpdate(ctx, out.data() + kKeychainNonceSize, &len, plain.data(), int(plain.size())) == 1
        && EVP_EncryptFinal_ex(ctx, out.data() + kKeychainNonceSize + len, &len) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, int(kKeychainTagSize), out.data() + kKeychainNonceSize + plain.size()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return out;
}

std::optional<Bytes> keychainOpen(const Bytes& key, const Bytes& sealed, const std::string& aad)
{
    // Less than 28 bytes cannot hold a nonce and a tag, and the subtraction below would wrap
    // around. Exactly 28 is a sealed empty value.
    if (sealed.size() < kKeychainNonceSize + kKeychainTagSize)
        return std::nullopt;
    std::size_t size = sealed.size() - kKeychainNonceSize - kKeychainTagSize;
    Bytes plain(size);
    Bytes tag(sealed.end() - kKeychainTagSize, sealed.end());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    // The tag has to be set before the final call, which checks it; until that succeeds the
    // decrypted bytes are unverified and must not be returned.
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) == 1
        && EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()), int(aad.size())) == 1
        && EVP_DecryptUpdate(ctx, plain.data(), &len, sealed.data() + kKeychainNonceSize, int(size)) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, int(kKeychainTagSize), tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx, plain.data() + len, &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return plain;
}

} // namespace

JVLoginKeychain::JVLoginKeychain(std::string directory)
    : m_directory(std::move(directory))
{
}

// Takes no lock, so the methods already holding the non-recursive m_lock can call it.
std::string JVLoginKeychain::directory() const
{
    return m_directory.empty() ? (fs::path(libraryDirectory()) / "Keychain").string() : m_directory;
}

std::string JVLoginKeychain::recordPath(const std::string& directory, const std::string& service, const std::string& key)
{
    std::string name = keychainLabel(service, key);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    // Hashing gives a fixed name of 64 hex digits whatever the label holds, so a slash in a
    // service or key cannot alter the path.
    SHA256(reinterpret_cast<const unsigned char*>(name.data()), name.size(), digest);
    return (fs::path(directory) / (hexEncode(Bytes(digest, digest + sizeof digest)) + ".record")).string();
}

Result<Bytes> JVLoginKeychain::sealingKey(const std::string& directory)
{
    std::error_code ec;
    fs::create_directories(directory, ec);
    fs::permissions(directory, fs::perms::owner_all, fs::perm_options::replace, ec);
    // This call resets ec, but a folder that could not be created makes it fail too, so one check
    // covers both steps.
    if (ec)
        return makeError(kKeychainDomain, 4, "cannot restrict " + directory);
    fs::path keyPath = fs::path(directory) / "sealing.key";
    if (auto existing = keychainReadFile(keyPath); existing && existing->size() == kKeychainKeySize)
        return *existing;
    Bytes key(kKeychainKeySize);
    if (RAND_bytes(key.data(), int(kKeychainKeySize)) != 1)
        return makeError(kKeychainDomain, 5, "no random key");
    // The key reaches its file before it is handed out, so no record is sealed under a key that
    // failed to be stored.
    JV_TRY_STATUS(keychainWriteOwnerOnly(keyPath, key));
    return key;
}

Status JVLoginKeychain::setData(const Bytes& data, const std::string& service, const std::string& key)
{
    std::lock_guard guard(m_lock);
    // Resolved once, so the sealing key and the record land in the same folder even if the data
    // root changes meanwhile.
    const std::string folder = directory();
    JV_TRY(Bytes sealingKeyBytes, sealingKey(folder));
    auto sealed = keychainSeal(sealingKeyBytes, data, keychainLabel(service, key));
    if (!sealed)
        return makeError(kKeychainDomain, 6, "cannot keychainSeal the record");
    return keychainWriteOwnerOnly(recordPath(folder, service, key), *sealed);
}

std::optional<Bytes> JVLoginKeychain::dataForKey(const std::string& service, const std::string& key)
{
    std::lock_guard guard(m_lock);
    const std::string folder = directory();
    // The record is read first, so looking up an absent one creates neither the folder nor a
    // sealing key.
    auto sealed = keychainReadFile(recordPath(folder, service, key));
    if (!sealed)
        return std::nullopt;
    auto sealingKeyBytes = sealingKey(folder);
    if (!sealingKeyBytes)
        return std::nullopt;
    return keychainOpen(*sealingKeyBytes, *sealed, keychainLabel(service, key));
}

Status JVLoginKeychain::removeDataForKey(const std::string& service, const std::string& key)
{
    std::lock_guard guard(m_lock);
    std::error_code ec;
    // Removing a file that does not exist sets no error, so deleting an absent record succeeds.
    fs::remove(recordPath(directory(), service, key), ec);
    if (ec)
        return makeError(kKeychainDomain, 7, "cannot remove the record");
    return {};
}
