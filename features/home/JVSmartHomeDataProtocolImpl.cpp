#include "features/home/JVSmartHomeDataProtocolImpl.h"

#include <mutex>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "sdk/device/Service/JVHomeCacheService.h"

std::shared_ptr<JVSmartHomeDataProtocolImpl> JVSmartHomeDataProtocolImpl::sharedInstance()
{
    static auto instance = std::make_shared<JVSmartHomeDataProtocolImpl>();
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
    static std::once_flag once;
    static std::shared_ptr<NSUserDefaults> defaults;
    std::call_once(once, [] {
        auto bundle = NSBundle::mainBundle();
        std::string suite = bundle
            ? suiteNameForBundle(bundle->bundlePath(), bundle->infoDictionary()["CFBundleIdentifier"].stringValue())
            : "";
        defaults = suite.empty() ? NSUserDefaults::standardUserDefaults() : NSUserDefaults::initWithSuiteName(suite);
    });
    return defaults;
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
    if (homeId <= 0)
        return;
    auto defaults = groupUserdefault();
    defaults->setObject(Value(homeId), kCurrentHomeIdKey);
    defaults->synchronize();
}

void JVSmartHomeDataProtocolImpl::clearCurrentHome()
{
    auto defaults = groupUserdefault();
    defaults->removeObjectForKey(kCurrentHomeIdKey);
    defaults->synchronize();
}
