/*
 * Seals pictures into blobs and opens them again, and separately remembers which key belongs to
 * which picture address. Sealing encodes the image, encrypts the bytes under a fresh IV and puts
 * the header in front; opening checks the length, takes the IV from the header, decrypts and
 * decodes. Both directions build their cipher settings in one helper, so a key selects the same
 * AES size each way. The coding calls never consult the key map: a caller looks the key up and
 * passes it in.
 */
#include "sdk/camera/coder/JVImageAESCoder.h"

#include <mutex>

#include "foundation/crypto/JVAESConfig.h"
#include "foundation/crypto/JVAESImpl.h"
#include "sdk/base/core/JVCoreCrypto.h"

namespace {

std::unexpected<NSError> coderError(JVImageAESCoderError code, std::string message)
{
    return makeError(JVImageAESCoderErrorDomain, code, std::move(message));
}

std::shared_ptr<JVAESConfig> configFor(const Bytes& key, const Bytes& iv)
{
    auto config = std::make_shared<JVAESConfig>();
    // A 16-byte key gives AES-128 and a 17-byte key AES-256; callers have already refused an empty
    // one.
    config->setKeySize(key.size() <= 16 ? JVAESConfig::kKeySize128 : JVAESConfig::kKeySize256);
    config->setMode(JVAESConfig::kModeCBC);
    config->setCBCIV(iv);
    return config;
}

struct KeyMap {
    std::mutex lock;
    std::map<std::string, std::string> keys;
};

KeyMap& keyMap()
{
    static KeyMap& map = *new KeyMap();
    return map;
}

bool hasTransparency(const UIImage& image)
{
    // The top byte of a pixel is its alpha, so 0x80FFFFFF counts as transparent. The scan stops at
    // the first such pixel, but an opaque picture is read in full.
    const int w = image.pixelWidth(), h = image.pixelHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((image.pixelAt(x, y) >> 24) != 0xFF)
                return true;
    return false;
}

} // namespace

std::optional<Bytes> JVImageAESCoder::_aesEncryptOperationWithEncryptData_keyData_ivData(const Bytes& data, const Bytes& key,
    const Bytes& iv)
{
    // An IV of any length other than 16 is refused, not just an empty one.
    if (data.empty() || key.empty() || iv.size() != kBlockSize)
        return std::nullopt;
    return JVAESImpl::encryptData_keyData_config(data, key, configFor(key, iv));
}

std::optional<Bytes> JVImageAESCoder::_aesDecryptOperationWithEncryptData_keyData_ivData(const Bytes& data, const Bytes& key,
    const Bytes& iv)
{
    if (data.empty() || key.empty() || iv.size() != kBlockSize)
        return std::nullopt;
    return JVAESImpl::decryptData_keyData_config(data, key, configFor(key, iv));
}

Bytes JVImageAESCoder::randomIV()
{
    return JVCoreCrypto::randomBytes(kBlockSize);
}

Bytes JVImageAESCoder::blobOf(const Bytes& iv, const Bytes& cipher, std::size_t plainLength)
{
    // Zero-filled first, so the reserved bytes are zeros. A 100-byte picture pads to 112 bytes of
    // cipher and makes a 176-byte blob.
    Bytes blob(kHeaderSize + cipher.size(), 0);
    std::copy(cipher.begin(), cipher.end(), blob.begin() + kHeaderSize);
    // The cap keeps a longer IV from running into the length field; a shorter one leaves zeros
    // behind it.
    std::copy(iv.begin(), iv.begin() + std::min(iv.size(), kBlockSize), blob.begin() + kIVOffset);
    const auto length = std::uint32_t(plainLength);
    // Lowest byte first: a length of 1000 (0x3E8) is stored as E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        blob[kLengthOffset + i] = std::uint8_t(length >> (8 * i));
    return blob;
}

Result<Bytes> JVImageAESCoder::encryptData_encryptKey(const Bytes& plain, const std::string& key)
{
    if (key.empty())
        return coderError(JVImageAESCoderErrorNoKey, "no key");
    if (plain.empty())
        return coderError(JVImageAESCoderErrorNoData, "no picture bytes");
    // A new IV each time makes the same picture under the same key give different blobs.
    Bytes iv = randomIV();
    auto cipher = _aesEncryptOperationWithEncryptData_keyData_ivData(plain, bytesFromString(key), iv);
    if (!cipher)
        return coderError(JVImageAESCoderErrorCipher, "the picture could not be encrypted");
    return blobOf(iv, *cipher, plain.size());
}

Result<Bytes> JVImageAESCoder::decryptData_encryptKey(const Bytes& blob, const std::string& key)
{
    if (key.empty())
        return coderError(JVImageAESCoderErrorNoKey, "no key");
    // A header, then whole blocks, at least one (PKCS #7 always pads).
    if (blob.size() < kHeaderSize + kBlockSize || (blob.size() - kHeaderSize) % kBlockSize != 0)
        return coderError(JVImageAESCoderErrorBadLength, "not a sealed picture of a possible length");
    // The shortest blob to get here is 80 bytes, so both ranges lie inside it. The stored length
    // is not read; the plain size comes from removing the padding.
    Bytes iv(blob.begin() + kIVOffset, blob.begin() + kIVOffset + kBlockSize);
    Bytes cipher(blob.begin() + kHeaderSize, blob.end());
    auto plain = _aesDecryptOperationWithEncryptData_keyData_ivData(cipher, bytesFromString(key), iv);
    if (!plain || plain->empty())
        return coderError(JVImageAESCoderErrorCipher, "the picture does not open under this key");
    return std::move(*plain);
}

Result<UIImagePtr> JVImageAESCoder::decryptImageWithData_encryptKey(const Bytes& blob, const std::string& key)
{
    JV_TRY(Bytes plain, decryptData_encryptKey(blob, key));
    auto image = UIImage::decode(plain);
    // Bytes can decrypt and still be no picture, which gets its own error code.
    if (!image || !*image)
        return coderError(JVImageAESCoderErrorNotPicture, "the opened bytes are no picture");
    return *image;
}

Result<Bytes> JVImageAESCoder::encryptImageWithImage_encryptKey(const UIImage& image, const std::string& key)
{
    // Checked before encoding, so a missing key costs no pixel scan or compression.
    if (key.empty())
        return coderError(JVImageAESCoderErrorNoKey, "no key");
    // JPEG has no alpha channel, so a transparent picture must go out as PNG.
    auto encoded = hasTransparency(image) ? image.pngData() : image.jpegData(0.9);
    if (!encoded || encoded->empty())
        return coderError(JVImageAESCoderErrorNoData, "the picture could not be encoded");
    return encryptData_encryptKey(*encoded, key);
}

std::string JVImageAESCoder::imagePathOfURL(const std::string& url)
{
    // Without a question mark, find gives npos and the whole text is kept. The map calls do not
    // trim addresses themselves, so callers must do it for both storing and looking up.
    return url.substr(0, url.find('?'));
}

void JVImageAESCoder::setEncryptKey_forImagePath(const std::optional<std::string>& key, const std::string& path)
{
    if (path.empty())
        return;
    auto& map = keyMap();
    std::lock_guard guard(map.lock);
    // An empty key erases the entry, so a lookup never returns an empty key.
    if (key && !key->empty())
        map.keys[path] = *key;
    else
        map.keys.erase(path);
}

std::optional<std::string> JVImageAESCoder::encryptKeyForImagePath(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    auto& map = keyMap();
    std::lock_guard guard(map.lock);
    auto found = map.keys.find(path);
    if (found == map.keys.end())
        return std::nullopt;
    return found->second;
}

std::map<std::string, std::string> JVImageAESCoder::encryptKeyMap()
{
    auto& map = keyMap();
    std::lock_guard guard(map.lock);
    // A copy taken under the lock; later changes to the map do not show in it.
    return map.keys;
}
