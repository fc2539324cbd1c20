// The camera kit's readers of outside bytes: sealed pictures, the cloud's
// camera configuration, the album's day catalogues and protocol-302
// signalling.

#include "sdk/camera/coder/JVImageAESCoder.h"
#include "sdk/camera/kit/album/JVMP4Duration.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "sdk/camera/kit/camera/JarvoSmartCameraConfigReader.h"
#include "sdk/camera/kit/factory/JarvoSmartCameraFactory.h"
#include "sdk/camera/kit/p2p/JVCameraSignalling.h"
#include "sdk/camera/kit/p2p/JarvoSmartCameraPpcsImpl.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

// A blob opens or fails with an error, never a header; what opens seals
// back under the same key to a blob that opens to the same bytes.
int cameraSealedPicture(const std::uint8_t* data, std::size_t size)
{
    Bytes blob(data, data + size);
    for (const std::string key : { "0123456789abcdef", "0123456789abcdef0123" }) {
        auto plain = JVImageAESCoder::decryptData_encryptKey(blob, key);
        if (!plain) {
            JV_FUZZ_CHECK(plain.error().domain() == JVImageAESCoderErrorDomain);
            continue;
        }
        JV_FUZZ_CHECK(!plain->empty() && plain->size() <= size - JVImageAESCoder::kHeaderSize);
        auto again = JVImageAESCoder::encryptData_encryptKey(*plain, key);
        JV_FUZZ_CHECK(again && again->size() > JVImageAESCoder::kHeaderSize);
        auto back = JVImageAESCoder::decryptData_encryptKey(*again, key);
        JV_FUZZ_CHECK(back && *back == *plain);
        (void)JVImageAESCoder::decryptImageWithData_encryptKey(blob, key);
    }
    return 0;
}

// The configuration answer: nothing secret survives into what is kept and
// logged, and the implementation's inputs are read without surprises.
int cameraConfig(const std::uint8_t* data, std::size_t size)
{
    auto parsed = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed)
        return 0;
    Value kept = JarvoSmartCameraConfigReader::withoutSecrets(*parsed);
    for (const char* secret : { "password", "p2pConfig", "p2pId" })
        JV_FUZZ_CHECK(kept[secret].isNil());
    auto config = JarvoSmartCameraFactory::ipcConfigWithUid("u", "k", *parsed);
    JV_FUZZ_CHECK(config.uid == "u" && config.localKey == "k");
    std::string server = JarvoSmartCameraPpcsImpl::serverStringOf(config.p2pConfig);
    JV_FUZZ_CHECK(server.empty() || server.find(':') != std::string::npos);
    return 0;
}

// A day catalogue names only bare file names of the album; what it holds
// writes back to a catalogue of as many items.
int cameraAlbumCatalogue(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    auto items = JarvoCameraPhotoStorage::decodeCatalogue(bytes);
    for (const auto& item : items) {
        JV_FUZZ_CHECK(JarvoCameraPhotoItem::isSafeName(item.filePath));
        JV_FUZZ_CHECK(item.thumbnail.empty() || JarvoCameraPhotoItem::isSafeName(item.thumbnail));
    }
    if (auto again = JarvoCameraPhotoStorage::encodeCatalogue(items))
        JV_FUZZ_CHECK(JarvoCameraPhotoStorage::decodeCatalogue(*again).size() == items.size());
    auto seconds = JVMP4Duration::secondsOfBytes(bytes);
    JV_FUZZ_CHECK(!seconds || *seconds >= 0);
    return 0;
}

// Signalling from the broker: only a dictionary reaches the framework, and
// what is logged of a text is its type and length, never its content.
int cameraSignal302(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    Value parsed = Value::fromJSON(text).value_or(Value());
    Value summary = JVCameraSignalling::logSummary(text, parsed);
    JV_FUZZ_CHECK(summary["length"].intValue() == std::int64_t(size));
    for (const auto& [key, value] : summary.dictionaryValue())
        JV_FUZZ_CHECK(key == "length" || key == "t");
    JV_FUZZ_CHECK(JVCameraSignalling::receive(parsed) == parsed.isDictionary());
    return 0;
}

} // namespace jvfuzz
