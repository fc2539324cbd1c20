/*
 * Looks up the share module's wording in its resource bundle, and wraps some of it in SDK errors
 * with one common code. Each named method only supplies a key, so the lookup and its fallback live
 * in a single place.
 */
#include "features/account/me/JVSocialConstants.h"

#include <filesystem>

#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSBundle.h"

std::string JVSocialConstants::text(const std::string& key)
{
    auto main = NSBundle::mainBundle();
    // Without a main bundle or the module's bundle the caller gets the key itself, so a missing
    // resource shows readable text and not an error.
    if (!main)
        return key;
    auto bundle = NSBundle::bundleWithPath((std::filesystem::path(main->bundlePath()) / kBundleName).string());
    return bundle ? bundle->localizedStringForKey(key, "", kTableName) : key;
}

NSError JVSocialConstants::jv_socialLoginError() { return jvsdk_errorWithErrorCode(kErrorCode, text("Login_error")); }
NSError JVSocialConstants::jv_socialNetworkError() { return jvsdk_errorWithErrorCode(kErrorCode, text("Network_error")); }
NSError JVSocialConstants::jv_socialQzoneShareNotSupported()
{
    // The whole English sentence is the lookup key, so changing its wording here also needs a
    // change in each language's table.
    return jvsdk_errorWithErrorCode(kErrorCode, text("Single photo sharing is not supported by Qzone"));
}

std::string JVSocialConstants::jv_socialNameQQ() { return text("QQ"); }
std::string JVSocialConstants::jv_socialNameQzone() { return text("Qzone"); }
std::string JVSocialConstants::jv_socialNameWeChat() { return text("WeChat"); }
std::string JVSocialConstants::jv_socialNameWeibo() { return text("Weibo"); }
std::string JVSocialConstants::jv_socialNameFacebook() { return text("Facebook"); }
std::string JVSocialConstants::jv_socialNameInstagram() { return text("Instagram"); }
std::string JVSocialConstants::jv_socialShareAppNotInstallTips() { return text("share_app_not_install_tips"); }
std::string JVSocialConstants::jv_socialTwitterAccountNotConnected()
{
    // Also a full-sentence key; it must match the table to the letter.
    return text("Twitter account not connected. Please go to Settings and log in to Twitter");
}
std::string JVSocialConstants::jv_socialWeiboShareUnbind() { return text("weibo_share_unBind"); }
std::string JVSocialConstants::jv_socialTwitterShareUnbind() { return text("twitter_share_unBind"); }
std::string JVSocialConstants::jv_socialFacebookShareUnbind() { return text("facebook_share_unBind"); }
