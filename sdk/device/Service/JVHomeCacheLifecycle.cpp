// The home cache's life with the account: login and logout, the archives'
// replay, and the topics it keeps subscribed.

#include <map>

#include "foundation/sdk/JVSDKFile.h"
#include "foundation/sdk/JVSDKUserDefault.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/session/JarvoUserRestored.h"
#include "sdk/device/Service/JVSessionTag.h"
#include "sdk/base/settings/JVSDKSettings.h"
#include "sdk/device/Service/JVAntiReplayService.h"
#include "sdk/device/Service/JVBLEOnlineStatus.h"
#include "sdk/device/Service/JVCommandFilterService.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVHomeCacheArchive.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVHomeCacheTopics.h"
#include "sdk/device/Service/JVMeshOnlineStatus.h"

// Dropping the cache's existing observers first makes a repeated call harmless: one login still
// runs loginAction once. The blocks hold the cache weakly, so a registration does not keep it
// alive.
void JVHomeCacheService::registerForLogin()
{
    auto cache = sharedInstance();
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(cache.get());
    std::weak_ptr<JVHomeCacheService> weak = cache;
    center.addObserver(cache, kNotificationLoginSuccess, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->loginAction();
    });
    center.addObserver(cache, kNotificationLogout, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->logoutAction();
    });
}

void JVHomeCacheService::loginAction()
{
    // The reset is queued ahead of the replay's updates, so they fill empty maps and nothing of
    // the previous session shows through.
    reset();
    std::string version = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
    Value stored = JVSDKUserDefault::jvsdk_getUserDefault(kDefaultLastAppVersion);
    // A missing stored version counts as a change too. With "2.0" stored and "2.1" running, the
    // archives of every account are deleted before the replay below could read them, so that login
    // replays nothing.
    if (stored.isNil() || stored.stringValue() != version) {
        JVSDKUserDefault::jvsdk_removeUserDefault(kDefaultLastAppVersion);
        clearLocalCache();
    }
    JVSDKUserDefault::jvsdk_setUserDefault(Value(version), kDefaultLastAppVersion);
    initLocalCacheData();
    jvDeviceKitChannel()->addDelegate(shared_from_this());
}

void JVHomeCacheService::logoutAction()
{
    jvDeviceKitChannel()->removeDelegate(shared_from_this());
    // The reset runs behind the updates already queued, so whatever they still write is wiped as
    // well.
    clearLocalCache();
    reset();
    // Everything learnt of this account's devices goes with it.
    JVBLEOnlineStatus::sharedInstance()->clear();
    JVMeshOnlineStatus::sharedInstance()->clear();
    JVAntiReplayService::sharedInstance()->reset();
    JVCommandFilterService::sharedInstance()->reset();
}

void JVHomeCacheService::clearLocalCache()
{
    JVHomeCacheArchive::removeAll();
}

void JVHomeCacheService::initLocalCacheData()
{
    auto user = JarvoUser::isLogin() ? JarvoUser::sharedInstance() : nullptr;
    JVSessionTag tag = JVSessionTag::current();
    // While this scope lives, enqueue() stamps the replay's updates with the tag, and those still
    // waiting when the session ends are dropped. It has to outlive the replayInto() call.
    JVSessionScope scope(tag);
    JVHomeCacheArchive::replayInto(*this, tag, JarvoUserWasRestored(user));
}

bool JVHomeCacheService::isJarvoApp()
{
    std::string appKey = JVSDKSettings::sharedInstance()->appKey();
    return appKey == kOwnShortAppKey || appKey == kOwnAppKey;
}

void JVHomeCacheService::mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t state,
    const std::optional<NSError>&)
{
    if (state == 2)
        subscribeAllTopic();
}

void JVHomeCacheService::subscribeAllTopic()
{
    if (!JarvoUser::isLogin())
        return;
    // Collecting by topic first means one subscription per topic, with the last entry's info
    // winning. Meshes share the device topic form, so a mesh whose id equals a device id replaces
    // that device's info. The lookups below are separate reads of the cache, not one snapshot.
    std::map<std::string, Value> topics;
    for (const auto& home : getHomeList())
        topics[JVHomeCacheTopics::homeTopic(home->homeId())] = Value::dict();
    if (std::string user = JVHomeCacheTopics::userTopic(); !user.empty())
        topics[user] = Value::dict();
    for (const auto& group : getAllGroupList())
        topics[JVHomeCacheTopics::groupTopic(group->groupId())] = JVHomeCacheTopics::groupInfo(*group);
    for (const auto& device : getAllDeviceList())
        topics[JVHomeCacheTopics::deviceTopic(device->devId())] = JVHomeCacheTopics::deviceInfo(*device);
    for (const auto& mesh : getAllMeshList())
        topics[JVHomeCacheTopics::deviceTopic(mesh->meshId())] = JVHomeCacheTopics::meshInfo(*mesh);
    for (const auto& [topic, info] : topics)
        JVHomeCacheTopics::subscribe(topic, info);
}
