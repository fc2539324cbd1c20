// The readers of what the cloud sends a camera's player and pages: a
// storage object (sealed, then its clip), the message list, the
// "address@key" splitter and the picture loader's opening of a download.

#include <algorithm>

#include "platform/foundation/Value.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/camera/coder/JVImageAESCoder.h"
#include "sdk/camera/framework/JVCloudClip.h"
#include "sdk/camera/framework/JVCloudPlayback.h"
#include "sdk/camera/kit/image/JVEncryptWebImageManager.h"
#include "sdk/camera/kit/message/JarvoSmartCameraMessageModel.h"
#include "sdk/camera/kit/message/JarvoSmartSealedAddress.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

namespace {

// A parsed clip keeps the rules the player counts on.
void checkClip(const JVCloudClip& clip, std::size_t size)
{
    JV_FUZZ_CHECK(!clip.units.empty());
    // Pictures: a size and a rate, and the first picture a key frame. Sound
    // alone: neither, and nothing but sound.
    auto video = std::find_if(clip.units.begin(), clip.units.end(), [](const JVCloudClip::Unit& u) { return !u.audio; });
    if (clip.hasVideo()) {
        JV_FUZZ_CHECK(clip.width > 0 && clip.height > 0 && clip.fps > 0);
        JV_FUZZ_CHECK(video != clip.units.end() && video->keyFrame);
    } else {
        JV_FUZZ_CHECK(clip.width == 0 && clip.height == 0 && clip.fps == 0);
    }
    for (const auto& unit : clip.units)
        JV_FUZZ_CHECK(!(unit.audio && unit.keyFrame));
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < clip.units.size(); ++i) {
        JV_FUZZ_CHECK(!clip.units[i].data.empty() && clip.units[i].data.size() <= JVCloudClip::kMaxUnitBytes);
        JV_FUZZ_CHECK(i == 0 || clip.units[i - 1].timeMs <= clip.units[i].timeMs);
        bytes += clip.units[i].data.size() + 13;
    }
    JV_FUZZ_CHECK(bytes + 10 == size);
}

} // namespace

// The input as a clip, and as a sealed object: either opens whole or not at all.
int cameraCloudObject(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    if (auto clip = JVCloudClip::parse(bytes))
        checkClip(*clip, size);
    const Bytes secret = { 's', 'e', 'c', 'r', 'e', 't' }, devId = { 'c', 'a', 'm' }, name = { 'c', 'a', 'm', '/', '1' };
    if (auto plain = JVCoreCrypto::open(secret, devId, JVCloudPlayback::kSegmentLabel, name, bytes)) {
        JV_FUZZ_CHECK(size >= 64 && plain->size() <= size - 48);
        if (auto clip = JVCloudClip::parse(*plain))
            checkClip(*clip, plain->size());
    }
    return 0;
}

// A list reply decodes to at most one message per dictionary element.
int cameraMessageList(const std::uint8_t* data, std::size_t size)
{
    auto value = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    std::size_t dictionaries = 0;
    for (const auto& item : value->arrayValue())
        dictionaries += item.isDictionary() ? 1 : 0;
    auto messages = JarvoSmartCameraMessageModel::messageModesWithDataArray(*value);
    JV_FUZZ_CHECK(messages.size() == dictionaries);
    for (const auto& m : messages)
        JV_FUZZ_CHECK(m.attachVideos.isNil() || m.attachVideos.isArray());
    auto schemes = JarvoSmartCameraMessageSchemeModel::messageSchemeModesWithDataArray(*value);
    JV_FUZZ_CHECK(schemes.size() == dictionaries);
    return 0;
}

// What splits joins back to the text; the key is never part of the address.
int cameraSealedAddress(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto sealed = JarvoSmartSealedAddress::parse(text);
    if (!sealed)
        return 0;
    JV_FUZZ_CHECK(sealed->address + "@" + sealed->key == text);
    JV_FUZZ_CHECK(sealed->address.starts_with("https://") && sealed->address.find('@') == std::string::npos);
    JV_FUZZ_CHECK(sealed->key.size() >= 16 && sealed->key.size() <= 64);
    return 0;
}

// A download keeps its bytes for the disk only when it opened (sealed) or
// decoded (plain), and then exactly as they came.
int cameraImageDownload(const std::uint8_t* data, std::size_t size)
{
    Bytes body(data, data + size);
    Bytes keep;
    auto keyed = JVEncryptWebImageManager::decode(std::string("0123456789abcdef"), body, keep);
    JV_FUZZ_CHECK(keep.empty() || (keyed && keep == body));
    if (keyed)
        JV_FUZZ_CHECK(size > JVImageAESCoder::kHeaderSize);
    auto plain = JVEncryptWebImageManager::decode(std::nullopt, body, keep);
    JV_FUZZ_CHECK(keep.empty() || (plain && keep == body));
    return 0;
}

} // namespace jvfuzz
