#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"

#include <mutex>

#include "foundation/helpers/JVFileUtils.h"
#include "platform/foundation/NSFileManager.h"
#include "sdk/base/core/JVCoreCrypto.h"

namespace {

constexpr const char* kService = "jv.cam.cover";
constexpr const char* kKeyName = "seal-key";
constexpr const char* kLabel = "jv/cam/cover/v1";

struct CoverStores {
    std::mutex lock;
    std::string directory;
    std::shared_ptr<JVLoginKeychain> keychain;
};

CoverStores& coverStores()
{
    static CoverStores& stores = *new CoverStores();
    return stores;
}

std::pair<std::string, std::shared_ptr<JVLoginKeychain>> current()
{
    auto& s = coverStores();
    std::lock_guard guard(s.lock);
    if (!s.keychain)
        s.keychain = std::make_shared<JVLoginKeychain>();
    return { s.directory.empty() ? JV_DocDirectory() : s.directory, s.keychain };
}

std::optional<Bytes> sealKey(JVLoginKeychain& keychain, bool create)
{
    static std::mutex making;
    std::lock_guard guard(making);
    if (auto key = keychain.dataForKey(kService, kKeyName); key && key->size() == 32)
        return key;
    if (!create)
        return std::nullopt;
    Bytes key = JVCoreCrypto::randomBytes(32);
    if (key.size() != 32 || !keychain.setData(key, kService, kKeyName))
        return std::nullopt;
    return key;
}

bool hasTransparency(const UIImage& image)
{
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if ((image.pixelAt(x, y) >> 24) != 0xFF)
                return true;
    return false;
}

} // namespace

bool JVCameraPanelUtil::isValidDeviceId(const std::string& devId)
{
    if (devId.empty() || devId.size() > 128 || devId == "." || devId == "..")
        return false;
    for (unsigned char c : devId)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.')
            return false;
    return true;
}

std::optional<std::string> JVCameraPanelUtil::imageFilePathForDevice(const std::string& devId)
{
    if (!isValidDeviceId(devId))
        return std::nullopt;
    return current().first + "/" + devId + "_pic";
}

Status JVCameraPanelUtil::saveSnapShoot_forDevice(const UIImagePtr& image, const std::string& devId)
{
    auto path = imageFilePathForDevice(devId);
    if (!path)
        return makeError(JVCameraCoverErrorDomain, JVCameraCoverErrorBadDevice, "not a device id");
    if (!image || image->pixelWidth() <= 0)
        return makeError(JVCameraCoverErrorDomain, JVCameraCoverErrorNoImage, "no picture");
    auto encoded = hasTransparency(*image) ? image->pngData() : image->jpegData(0.9);
    if (!encoded)
        return std::unexpected(encoded.error());
    auto [directory, keychain] = current();
    auto key = sealKey(*keychain, true);
    if (!key)
        return makeError(JVCameraCoverErrorDomain, JVCameraCoverErrorNoKey, "no cover key");
    Bytes sealed = JVCoreCrypto::seal(*key, bytesFromString(kService), kLabel, bytesFromString(devId), *encoded);
    auto fm = NSFileManager::defaultManager();
    if (!fm->fileExistsAtPath(directory))
        (void)fm->createDirectoryAtPath(directory, true);
    if (auto written = NSFileManager::writeAtomically(*path, sealed); !written)
        return makeError(JVCameraCoverErrorDomain, JVCameraCoverErrorWrite, written.error().message());
    return {};
}

UIImagePtr JVCameraPanelUtil::snapShootForDeivice(const std::string& devId)
{
    auto path = imageFilePathForDevice(devId);
    if (!path)
        return nullptr;
    auto fm = NSFileManager::defaultManager();
    if (!fm->fileExistsAtPath(*path))
        return nullptr;
    auto contents = fm->contentsAtPath(*path);
    auto [directory, keychain] = current();
    auto key = sealKey(*keychain, false);
    if (!contents || !key)
        return nullptr;
    auto plain = JVCoreCrypto::open(*key, bytesFromString(kService), kLabel, bytesFromString(devId), *contents);
    if (!plain)
        return nullptr;
    auto image = UIImage::decode(*plain);
    return image ? *image : nullptr;
}

void JVCameraPanelUtil::setStores(std::string directory, std::shared_ptr<JVLoginKeychain> keychain)
{
    auto& s = coverStores();
    std::lock_guard guard(s.lock);
    s.directory = std::move(directory);
    s.keychain = std::move(keychain);
}
