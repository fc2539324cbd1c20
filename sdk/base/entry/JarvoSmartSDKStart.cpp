// The SDK's start: what every request needs (the app's credentials, the
// security image's secret and the bundle identifier). Set-up that the
// start also triggers for a stored session lives with the session.

#include <filesystem>

#include "foundation/sdk/JVSDKUtil.h"
#include "platform/foundation/NSBundle.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/entry/JarvoSmartSDK.h"

namespace {

constexpr const char* kSetupDocumentation = "docs/protocols.md#security-image";

// The identifier the cloud knows the app by: the enterprise build's ".Hoc"
// and an extension's own last part are not part of it.
std::string cloudBundleIdentifier(const std::string& identifier)
{
    if (JVSDKUtil::jvsdk_isHostApp()) {
        auto at = identifier.find(".Hoc");
        return at == std::string::npos ? identifier : identifier.substr(0, at);
    }
    auto drop = JVSDKUtil::jvsdk_isWatchKitExtension() ? 2 : JVSDKUtil::jvsdk_isAppExtension() ? 1 : 0;
    std::string result = identifier;
    for (int i = 0; i < drop; ++i)
        if (auto dot = result.rfind('.'); dot != std::string::npos)
            result.resize(dot);
    return result;
}

} // namespace

Status JarvoSmartSDK::startWithAppKey(const std::string& appKey, const std::string& secretKey)
{
    (void)uuid();
    auto bundle = NSBundle::mainBundle();
    std::string image = configPath();
    if (image.empty() && bundle)
        image = bundle->pathForResource(env() == kEnvDaily ? "t_s_daily" : "t_s", "bmp").value_or("");
    std::error_code error;
    if (image.empty() || !std::filesystem::is_regular_file(image, error))
        return std::unexpected(NSError("JarvoSmartSDKException", 1,
            std::string("Security image not found. Please refer to: ") + kSetupDocumentation));

    auto envConfig = JVEnvConfig::sharedInstance();
    if (envConfig->bundleId().empty() && bundle)
        JarvoSmartCore::setBundleId(cloudBundleIdentifier(bundle->bundleIdentifier()));
    JarvoSmartCore::setAppKey(appKey, secretKey, image);
    envConfig->setAppKey(appKey);
    envConfig->setSecretKey(secretKey);
    JVSDKSettings::sharedInstance()->setAppKeys(appKey, secretKey);
    return {};
}
