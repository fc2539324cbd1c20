/*
 * Forwards static calls to one process-wide hub, which the first call creates. startWithAppId()
 * has to come before lookups and updates: until then a lookup gives an empty Value and an update
 * is refused. Observers may be added earlier, since registering does not check for set-up.
 */
#pragma once
// JVConfigHub: the configuration hub's facade; every call acts on the
// shared JVConfigHubInternal.
//
//   JVConfigHub::startWithAppId("1001");
//   Value raw = JVConfigHub::valueForKey("wait", "config", "mosaiq");
//
// Thread-safety: as JVConfigHubInternal.

#include "foundation/config/JVConfigHubInternal.h"

class JVConfigHub {
public:
    static void startWithAppId(const std::string& appId) { sharedInstance()->setupWithAppId(appId); }
    static Value valueForKey(const std::string& key, const std::string& name, const std::string& group)
    {
        return sharedInstance()->valueForKey(key, name, group);
    }
    static std::shared_ptr<JVConfigObserver> addObserverForKey(const std::string& key, const std::string& name,
        const std::string& group, JVConfigObserver::Callback callback)
    {
        return sharedInstance()->addObserverForKey(key, name, group, std::move(callback));
    }
    // Takes the pointer addObserverForKey() returned; another observer with equal fields is not
    // removed.
    static void removeObserver(const std::shared_ptr<JVConfigObserver>& observer)
    {
        sharedInstance()->removeObserver(observer);
    }
    static void updateConfigsImmediately() { JVConfigHubInternal::updateConfigsImmediately(); }
    static const std::vector<JVConfigMetaData>& p_getUserConfigUsage();
    static std::shared_ptr<JVConfigHubInternal> sharedInstance() { return JVConfigHubInternal::sharedInstance(); }
};
