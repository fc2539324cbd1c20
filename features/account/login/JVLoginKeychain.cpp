/*
 * Stores each secret as its own AES-256-GCM file, sealed with one random key kept in the same
 * directory. A write goes from setData through sealingKey and seal to writeOwnerOnly; a read goes
 * from dataForKey through readFile and sealingKey to open. The service and key pair names the file
 * and is also authenticated with its content. The public calls hold m_lock throughout, and
 * sealingKey relies on that, as it takes no lock itself.
 */
#include "features/account/login/JVLoginKeychain.h"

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

constexpr const char* kDomain = "JVLoginKeychainErrorDomain";
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

// The line break keeps pairs such as "ab" + "c" and "a" + "bc" apart. Changing this format changes
// both file names and authenticated data, so stored records would no longer be found.
std::string label(const std::string& service, const std::string& key) { return service + '\n' + key; }

std::optional<Bytes> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written to a private temporary file first, then moved over the record.
Status writeOwnerOnly(const fs::path& path, const Bytes& bytes)
{
    fs::path temp = path;
    temp += ".tmp";
    {
        // This first open only creates an empty file. Its permissions are narrowed before the
        // second open writes the bytes, so the content does not sit in a file with wider rights.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return makeError(kDomain, 1, "cannot write " + temp.string());
    }
    std::error_code ec;
    fs::permissions(temp, kOwnerOnly, fs::perm_options::replace, ec);
    if (ec)
        return makeError(kDomain, 2, "cannot restrict " + temp.string());
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes, so the check must come after it to catch a write that fails late, as on a
    // full disk.
    out.close();
    if (!out)
        return makeError(kDomain, 1, "cannot write " + temp.string());
    fs::rename(temp, path, ec);
    if (ec)
        return makeError(kDomain, 3, "cannot replace " + path.string());
    return {};
}

// The result is nonce, ciphertext, tag. GCM keeps the length, so 5 plain bytes give 12 + 5 + 16 =
// 33, with the ciphertext at offset 12 and the tag at 17.
std::optional<Bytes> seal(const Bytes& key, const Bytes& plain, const std::string& aad)
{
    Bytes out(kNonceSize + plain.size() + kTagSize);
    // Each seal needs a fresh nonce: GCM loses its protection when one is repeated under the same
    // key.
    if (RAND_bytes(out.data(), int(kNonceSize)) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), out.data()) == 1
        && EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()), int(aad.size())) == 1
        && EVP_EncryptUpdate(ctx, out.data() + kNonceSize, &len, plain.data(), int(plain.size())) == 1
        && EVP_EncryptFinal_ex(ctx, out.data() + kNonceSize + len, &len) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, int(kTagSize), out.data() + kNonceSize + plain.size()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return out;
}

std::optional<Bytes> open(const Bytes& key, const Bytes& sealed, const std::string& aad)
{
    // Checked before the subtraction below, which would wrap round for fewer than 28 bytes.
    if (sealed.size() < kNonceSize + kTagSize)
        return std::nullopt;
    std::size_t size = sealed.size() - kNonceSize - kTagSize;
    Bytes plain(size);
    Bytes tag(sealed.end() - kTagSize, sealed.end());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    // The tag is compared in the final call, so the plain bytes may be returned only after it
    // succeeds. A wrong key, changed bytes or another record's label all end in nullopt.
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) == 1
        && EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()), int(aad.size())) == 1
        && EVP_DecryptUpdate(ctx, plain.data(), &len, sealed.data() + kNonceSize, int(size)) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, int(kTagSize), tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx, plain.data() + len, &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return plain;
}

} // namespace

JVLoginKeychain::JVLoginKeychain(std::string directory)
    : m_directory(directory.empty() ? (fs::path(libraryDirectory()) / "Keychain").string() : std::move(directory))
{
}

// Hashing gives a file name of fixed length, whatever characters the service and key contain.
std::string JVLoginKeychain::recordPath(const std::string& service, const std::string& key) const
{
    std::string name = label(service, key);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(name.data()), name.size(), digest);
    return (fs::path(m_directory) / (hexEncode(Bytes(digest, digest + sizeof digest)) + ".record")).string();
}

Result<Bytes> JVLoginKeychain::sealingKey()
{
    std::error_code ec;
    fs::create_directories(m_directory, ec);
    // Reuses ec: if the directory could not be created, this call fails as well and reports it.
    fs::permissions(m_directory, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec)
        return makeError(kDomain, 4, "cannot restrict " + m_directory);
    fs::path keyPath = fs::path(m_directory) / "sealing.key";
    // A key file of another size counts as absent and a new key replaces it. Records sealed with
    // an earlier key then no longer open.
    if (auto existing = readFile(keyPath); existing && existing->size() == kKeySize)
        return *existing;
    Bytes key(kKeySize);
    if (RAND_bytes(key.data(), int(kKeySize)) != 1)
        return makeError(kDomain, 5, "no random key");
    // The key is handed out only once it is on disk; otherwise a record could be sealed with a key
    // that is lost at exit.
    JV_TRY_STATUS(writeOwnerOnly(keyPath, key));
    return key;
}

Status JVLoginKeychain::setData(const Bytes& data, const std::string& service, const std::string& key)
{
    std::lock_guard guard(m_lock);
    JV_TRY(Bytes sealingKeyBytes, sealingKey());
    auto sealed = seal(sealingKeyBytes, data, label(service, key));
    if (!sealed)
        return makeError(kDomain, 6, "cannot seal the record");
    return writeOwnerOnly(recordPath(service, key), *sealed);
}

std::optional<Bytes> JVLoginKeychain::dataForKey(const std::string& service, const std::string& key)
{
    std::lock_guard guard(m_lock);
    // The record is read first, so looking up an absent one creates neither directory nor key.
    auto sealed = readFile(recordPath(service, key));
    if (!sealed)
        return std::nullopt;
    auto sealingKeyBytes = sealingKey();
    if (!sealingKeyBytes)
        return std::nullopt;
    return open(*sealingKeyBytes, *sealed, label(service, key));
}

Status JVLoginKeychain::removeDataForKey(const std::string& service, const std::string& key)
{
    std::lock_guard guard(m_lock);
    std::error_code ec;
    // Removing a record that does not exist is a success, since fs::remove sets no error for it.
    fs::remove(recordPath(service, key), ec);
    if (ec)
        return makeError(kDomain, 7, "cannot remove the record");
    return {};
}
