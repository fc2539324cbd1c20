/*
 * Prefixes each key with the signed-in user's uid and hands the call on to JVSDKUserDefault;
 * reading, storing and removing test the login first.
 */
#include "sdk/device/Service/JVSDKUserDefaultPreUser.h"

#include "foundation/sdk/JVSDKUserDefault.h"
#include "sdk/base/account/JarvoSmartUser.h"

namespace {

bool preUserSignedIn()
{
    return JarvoSmartUser::sharedInstance()->isLogin();
}

} // namespace

std::string JVSDKUserDefaultPreUser::getPreKey(std::string_view key)
{
    // The uid is read on every call, so an account switch changes the entry a key leads to: for
    // uid u1, seenGuide becomes u1_seenGuide.
    std::string uid = preUserSignedIn() ? JarvoSmartUser::sharedInstance()->uid() : std::string();
    return uid + "_" + std::string(key);
}

Value JVSDKUserDefaultPreUser::getPreUserDefault(std::string_view key)
{
    if (!preUserSignedIn())
        return Value();
    return JVSDKUserDefault::jvsdk_getUserDefault(getPreKey(key));
}

void JVSDKUserDefaultPreUser::setPreUserDefault(const Value& value, std::string_view key)
{
    if (preUserSignedIn())
        JVSDKUserDefault::jvsdk_setUserDefault(value, getPreKey(key));
}

void JVSDKUserDefaultPreUser::removePreUserDefault(std::string_view key)
{
    if (preUserSignedIn())
        JVSDKUserDefault::jvsdk_removeUserDefault(getPreKey(key));
}
