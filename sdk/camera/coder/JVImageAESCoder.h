#pragma once
// JVImageAESCoder: the sealed picture format of cameras and the cloud, and
// the process-wide map from a picture's address to its key.
//
//   auto blob = JVImageAESCoder::encryptData_encryptKey(jpeg, key);       // Result<Bytes>
//   auto image = JVImageAESCoder::decryptImageWithData_encryptKey(*blob, key);
//
// Blob: 4 reserved bytes, the 16-byte CBC IV, the plain length (32-bit
// little-endian, informative), 40 reserved bytes, then the picture
// encrypted with AES-CBC and PKCS #7 padding. The key text's UTF-8 bytes
// are the AES key: up to 16 bytes is AES-128 (zero-filled), longer is
// AES-256 (zero-filled to 32 or cut after 32).
//
// Every failure is an error: an empty key or picture never yields a
// header-only blob, and a blob is checked for its length before anything
// is decrypted.
//
// Thread-safety: the coding calls keep no state; the key map takes a lock.

#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/graphics/UIImage.h"

inline constexpr const char* JVImageAESCoderErrorDomain = "JVImageAESCoderErrorDomain";
enum JVImageAESCoderError {
    JVImageAESCoderErrorNoKey = 1,
    JVImageAESCoderErrorNoData = 2,
    JVImageAESCoderErrorBadLength = 3,
    JVImageAESCoderErrorCipher = 4, // wrong key or damaged blob
    JVImageAESCoderErrorNotPicture = 5,
};

class JVImageAESCoder {
public:
    static constexpr std::size_t kHeaderSize = 64;
    static constexpr std::size_t kIVOffset = 4;
    static constexpr std::size_t kLengthOffset = 20;
    static constexpr std::size_t kBlockSize = 16;

    // The image the blob holds.
    static Result<UIImagePtr> decryptImageWithData_encryptKey(const Bytes& blob, const std::string& key);
    // The plain picture bytes the blob holds.
    static Result<Bytes> decryptData_encryptKey(const Bytes& blob, const std::string& key);
    static Result<Bytes> encryptData_encryptKey(const Bytes& plain, const std::string& key);
    // PNG when the picture has any transparency, else JPEG at quality 0.9.
    static Result<Bytes> encryptImageWithImage_encryptKey(const UIImage& image, const std::string& key);

    // A missing key removes the entry; an empty address is ignored.
    static void setEncryptKey_forImagePath(const std::optional<std::string>& key, const std::string& path);
    static std::optional<std::string> encryptKeyForImagePath(const std::string& path);
    static std::map<std::string, std::string> encryptKeyMap();
    // The address a picture's key is kept under: the text without its query.
    static std::string imagePathOfURL(const std::string& url);

    static Bytes randomIV();

    // One AES-CBC (PKCS #7) operation under the key rule above; nullopt when
    // the data, the key or the IV is empty or the operation fails.
    static std::optional<Bytes> _aesEncryptOperationWithEncryptData_keyData_ivData(const Bytes& data, const Bytes& key,
        const Bytes& iv);
    static std::optional<Bytes> _aesDecryptOperationWithEncryptData_keyData_ivData(const Bytes& data, const Bytes& key,
        const Bytes& iv);
    // The blob of a cipher made elsewhere.
    static Bytes blobOf(const Bytes& iv, const Bytes& cipher, std::size_t plainLength);
};
