#include "features/home/JVSmartHomeDataProtocolImpl.h"

#include "features/home/JVSmartHouseHomeBiz.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVModuleBaseBlueprint.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "sdk/device/Service/JVHomeCacheService.h"

JV_REGISTER_CLASS(JVSmartHomeDataProtocolImpl);
// The service is the one store every module already reads.
JV_REGISTER_CLASS_METHOD(JVSmartHomeDataProtocolImpl, JVModuleBaseBlueprint::kOneInstanceSelector,
    &JVSmartHomeDataProtocolImpl::sharedInstance);

std::shared_ptr<JVSmartHomeDataProtocolImpl> JVSmartHomeDataProtocolImpl::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVSmartHomeDataProtocolImpl>());
    return instance;
}

std::string JVSmartHomeDataProtocolImpl::suiteNameForBundle(const std::string& bundlePath,
    const std::string& bundleIdentifier)
{
    std::string appPath = bundlePath;
    if (appPath.ends_with("appex"))
        if (auto at = appPath.find("/PlugIns"); at != std::string::npos)
            appPath = appPath.substr(0, at);
    auto entries = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(appPath + "/PlugIns");
    if (!entries || entries->empty() || bundleIdentifier.empty())
        return "";
    return "group." + bundleIdentifier;
}

std::shared_ptr<NSUserDefaults> JVSmartHomeDataProtocolImpl::groupUserdefault()
{
    // The home biz reads and writes the current home in the app group's
    // defaults; one source for both, so a choice written here is the one
    // the home tab reads back.
    return JVSmartHouseHomeBiz::getGroupDefault();
}

std::int64_t JVSmartHomeDataProtocolImpl::currentHomeId()
{
    return groupUserdefault()->objectForKey(kCurrentHomeIdKey).intValue();
}

std::shared_ptr<JarvoSmartHomeModel> JVSmartHomeDataProtocolImpl::getCurrentHome()
{
    std::int64_t homeId = currentHomeId();
    return homeId > 0 ? JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(homeId) : nullptr;
}

void JVSmartHomeDataProtocolImpl::updateCurrentHomeId(std::int64_t homeId)
{
    if (auto saved = JVSmartHouseHomeBiz::updateCacheHomeId(homeId); !saved)
        JVSmartHouseHomeBiz::tellHomeChoiceNotSaved(saved.error());
}

void JVSmartHomeDataProtocolImpl::clearCurrentHome()
{
    auto defaults = groupUserdefault();
    defaults->removeObjectForKey(kCurrentHomeIdKey);
    defaults->synchronize();
}
