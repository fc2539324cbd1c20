#include "sdk/camera/kit/factory/JarvoSmartCameraFactory.h"

#include <mutex>

namespace {

struct Makers {
    std::mutex lock;
    std::vector<std::shared_ptr<JarvoSmartCameraMaker>> list;
};

Makers& makers()
{
    static Makers& m = *new Makers();
    return m;
}

} // namespace

void JarvoSmartCameraFactory::registerCameraMaker(std::shared_ptr<JarvoSmartCameraMaker> maker)
{
    if (!maker)
        return;
    std::lock_guard guard(makers().lock);
    makers().list.push_back(std::move(maker));
}

std::vector<std::shared_ptr<JarvoSmartCameraMaker>> JarvoSmartCameraFactory::cameraMakers()
{
    std::lock_guard guard(makers().lock);
    return makers().list;
}

bool JarvoSmartCameraFactory::servesP2PType(const std::optional<std::int64_t>& type)
{
    for (const auto& maker : cameraMakers())
        if (maker->handleP2PType(type))
            return true;
    return false;
}

std::shared_ptr<JarvoSmartCameraType> JarvoSmartCameraFactory::cameraWithP2PType(const std::optional<std::int64_t>& type,
    const JarvoSmartCameraConfig& config, std::weak_ptr<JarvoSmartCameraDelegate> delegate)
{
    for (const auto& maker : cameraMakers())
        if (maker->handleP2PType(type))
            return maker->createCameraWithConfig(config, std::move(delegate));
    return nullptr;
}

JarvoSmartCameraConfig JarvoSmartCameraFactory::ipcConfigWithUid(const std::string& uid, const std::string& localKey,
    const Value& configData)
{
    JarvoSmartCameraConfig config;
    config.uid = uid;
    config.localKey = localKey;
    config.devId = configData["id"].stringValue();
    config.p2pId = configData["p2pId"].stringValue();
    config.password = configData["password"].stringValue();
    config.p2pSpecifiedType = configData["p2pSpecifiedType"].isNil() ? 0 : configData["p2pSpecifiedType"].intValue();
    config.p2pConfig = configData["p2pConfig"];
    return config;
}

void JarvoSmartCameraFactory::resetSocket()
{
    for (const auto& maker : cameraMakers())
        maker->resetSocket();
}
