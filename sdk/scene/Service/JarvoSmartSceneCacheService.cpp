#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"

#include "foundation/crypto/JVInstallKey.h"
#include "foundation/sdk/JVSDKFile.h"
#include "platform/foundation/NSFileManager.h"
#include "sdk/base/core/JVCoreCrypto.h"

namespace {

constexpr std::string_view kLabel = "jv/scene/cache/v1";

// The file's path also binds the seal, so a sealed file of another kind
// never opens as this one.
Bytes aad()
{
    return Bytes(JarvoSmartSceneCacheService::kRelativePath,
        JarvoSmartSceneCacheService::kRelativePath + std::string_view(JarvoSmartSceneCacheService::kRelativePath).size());
}

std::optional<Bytes> cacheKey()
{
    auto key = JVInstallKey::keyNamed("scene-cache");
    if (!key)
        return std::nullopt;
    return *key;
}

} // namespace

std::shared_ptr<JarvoSmartSceneCacheService> JarvoSmartSceneCacheService::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JarvoSmartSceneCacheService>());
    return instance;
}

void JarvoSmartSceneCacheService::updateSceneList(SceneList scenes)
{
    m_sceneList = std::move(scenes);
}

std::shared_ptr<JarvoSmartSceneModel> JarvoSmartSceneCacheService::getSceneModelWithSceneId(
    const std::string& sceneId) const
{
    if (sceneId.empty() || !m_sceneList)
        return nullptr;
    for (const auto& scene : *m_sceneList)
        if (scene && scene->sceneId == sceneId)
            return scene;
    return nullptr;
}

void JarvoSmartSceneCacheService::updateSceneListToDisk(const Value& rawScenes, std::int64_t homeId)
{
    auto key = cacheKey();
    auto path = JVSDKFile::sharedInstance().jvsdk_getAtDocumentPath(kRelativePath);
    auto folder = JVSDKFile::sharedInstance().jvsdk_getAtDocumentPath("scene");
    if (!key || !path || !folder)
        return;
    JVSDKFile::sharedInstance().jvsdk_mkdirAtPath(*folder);
    std::string json = Value::dict({ { std::to_string(homeId), rawScenes } }).toJSON();
    Bytes sealed = JVCoreCrypto::seal(*key, {}, kLabel, aad(), Bytes(json.begin(), json.end()));
    (void)NSFileManager::writeAtomically(*path, sealed);
}

std::optional<JarvoSmartSceneCacheService::SceneList> JarvoSmartSceneCacheService::loadSceneListFromDiskWithHomeId(
    std::int64_t homeId) const
{
    auto key = cacheKey();
    auto path = JVSDKFile::sharedInstance().jvsdk_getAtDocumentPath(kRelativePath);
    if (!key || !path)
        return std::nullopt;
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(*path);
    if (!bytes)
        return std::nullopt;
    auto plain = JVCoreCrypto::open(*key, {}, kLabel, aad(), *bytes);
    if (!plain)
        return std::nullopt;
    auto root = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
    if (!root || !root->isDictionary())
        return std::nullopt;
    SceneList scenes = JarvoSmartSceneModel::listFromJSON((*root)[std::to_string(homeId)]);
    if (scenes.empty())
        return std::nullopt;
    return scenes;
}

void JarvoSmartSceneCacheService::clear()
{
    m_sceneList.reset();
    if (auto path = JVSDKFile::sharedInstance().jvsdk_getAtDocumentPath(kRelativePath))
        (void)NSFileManager::defaultManager()->removeItemAtPath(*path);
}
