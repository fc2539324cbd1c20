/*
 * Forwards single values to the standard defaults, fetched again on each call, so nothing is
 * cached here and a read sees what other code stored under the same key.
 */
#include "foundation/sdk/JVSDKUserDefault.h"

#include "platform/foundation/NSUserDefaults.h"

void JVSDKUserDefault::jvsdk_setUserDefault(const Value& value, std::string_view key)
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(value, key);
    defaults->synchronize();
}

Value JVSDKUserDefault::jvsdk_getUserDefault(std::string_view key)
{
    return NSUserDefaults::standardUserDefaults()->objectForKey(key);
}

void JVSDKUserDefault::jvsdk_removeUserDefault(std::string_view key)
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(key);
}
