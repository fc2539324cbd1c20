/*
 * Encrypts pictures into self-contained blobs and serves them by random id. addWithKey() and
 * addKeptWithKey() seal a picture under a new id and return its address with the key behind an
 * "@"; add() only supplies a fresh key. Blobs lie in a map under m_lock, and addKeptWithKey() also
 * puts them in the object store, where blob() looks when the map has no such id. handleGet()
 * serves the blob still encrypted, so the reader must undo it with the key, as open() does.
 */
#include "tools/cloud/CloudSealedPictures.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "tools/cloud/CloudStore.h"
#include "tools/cloud/LocalCloud.h"

namespace {

// Draws only letters and digits, so an id or key made here holds no "@" or "/" and the text
// "address@key" can be split again.
std::string randomText(std::size_t length)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    Bytes raw(length);
    RAND_bytes(raw.data(), int(raw.size()));
    std::string out;
    for (auto b : raw)
        out.push_back(letters[b % 62]);
    return out;
}

} // namespace

// Lays out a 64-byte header and then the ciphertext: the IV at bytes 4 to 19, the picture's length
// at 20 to 23, low byte first, zeros elsewhere. The IV must hold at least 16 bytes. A 20-byte
// picture pads to 32, which gives a blob of 96.
Bytes CloudSealedPictures::seal(const Bytes& picture, const std::string& key, const Bytes& iv)
{
    // Key: the text's bytes, zero-filled to 16 (AES-128) or, when longer,
    // to 32 and cut there (AES-256).
    Bytes k(key.begin(), key.end());
    const bool wide = k.size() > 16;
    k.resize(wide ? 32 : 16, 0);
    Bytes cipher(picture.size() + 16);
    int n = 0, tail = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, wide ? EVP_aes_256_cbc() : EVP_aes_128_cbc(), nullptr, k.data(), iv.data());
    EVP_EncryptUpdate(ctx, cipher.data(), &n, picture.data(), int(picture.size()));
    EVP_EncryptFinal_ex(ctx, cipher.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    cipher.resize(std::size_t(n + tail));
    Bytes blob(64, 0);
    std::copy(iv.begin(), iv.begin() + 16, blob.begin() + 4);
    for (int i = 0; i < 4; ++i)
        blob[20 + i] = std::uint8_t(std::uint32_t(picture.size()) >> (8 * i));
    blob.insert(blob.end(), cipher.begin(), cipher.end());
    return blob;
}

std::optional<Bytes> CloudSealedPictures::open(const Bytes& blob, const std::string& key)
{
    // Even an empty picture pads to one whole block, so 64 + 16 = 80 is the least size.
    if (blob.size() < 80 || (blob.size() - 64) % 16 != 0 || key.empty())
        return std::nullopt;
    Bytes k(key.begin(), key.end());
    const bool wide = k.size() > 16;
    k.resize(wide ? 32 : 16, 0);
    Bytes plain(blob.size() - 64 + 16);
    int n = 0, tail = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    bool ok = EVP_DecryptInit_ex(ctx, wide ? EVP_aes_256_cbc() : EVP_aes_128_cbc(), nullptr, k.data(), blob.data() + 4) == 1
        && EVP_DecryptUpdate(ctx, plain.data(), &n, blob.data() + 64, int(blob.size() - 64)) == 1
        && EVP_DecryptFinal_ex(ctx, plain.data() + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    // The padding alone tells the plain length; the length in the header is not read here.
    plain.resize(std::size_t(n + tail));
    return plain;
}

std::string CloudSealedPictures::add(const Bytes& picture)
{
    return addWithKey(picture, randomText(32));
}

std::string CloudSealedPictures::addWithKey(const Bytes& picture, const std::string& key)
{
    Bytes iv(16);
    RAND_bytes(iv.data(), int(iv.size()));
    std::string id = randomText(24);
    {
        std::lock_guard guard(m_lock);
        m_blobs[id] = seal(picture, key, iv);
    }
    return m_cloud.url(std::string(kPrefix) + id) + "@" + key;
}

std::string CloudSealedPictures::addKeptWithKey(const Bytes& picture, const std::string& key)
{
    Bytes iv(16);
    RAND_bytes(iv.data(), int(iv.size()));
    std::string id = randomText(24);
    Bytes sealed = seal(picture, key, iv);
    (void)m_cloud.store().putObject(std::string(kStoredPrefix) + id, sealed, "application/octet-stream", m_cloud.now());
    {
        std::lock_guard guard(m_lock);
        m_blobs[id] = std::move(sealed);
    }
    return m_cloud.url(std::string(kPrefix) + id) + "@" + key;
}

std::optional<Bytes> CloudSealedPictures::blob(const std::string& id) const
{
    {
        std::lock_guard guard(m_lock);
        auto found = m_blobs.find(id);
        if (found != m_blobs.end())
            return found->second;
    }
    // A kept picture of an earlier run of the cloud.
    if (id.empty() || id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
        return std::nullopt;
    // Reached with the lock released, and only for ids of letters and digits, so the store is
    // asked for a name directly under the prefix.
    return m_cloud.store().object(std::string(kStoredPrefix) + id);
}

CloudHttpReply CloudSealedPictures::handleGet(const CloudHttpRequest& request) const
{
    auto stored = request.path.starts_with(kPrefix) ? blob(request.path.substr(kPrefix.size())) : std::nullopt;
    if (!stored)
        return CloudHttpReply::text(404, "no such picture");
    CloudHttpReply reply = CloudHttpReply::text(200, stringFromBytes(*stored));
    reply.contentType = "application/octet-stream";
    return reply;
}
