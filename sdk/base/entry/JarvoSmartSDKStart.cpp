// JarvoSmartSDK, second part: the start, the push token and the calls the
// entry object forwards to its account and push services.
#include "sdk/base/entry/JarvoSmartSDK.h"

#include <cctype>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "foundation/sdk/JVSDKUserDefault.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/account/JVUserService.h"
#include "sdk/base/core/JVCoreSecurityImage.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/push/JVPushService.h"
#include "sdk/base/session/JarvoUser.h"

namespace {

constexpr const char* kSetupDocument = "docs/protocols.md, section 2.1";

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

std::string joined(const std::vector<std::string>& parts, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += (i ? "." : "") + parts[i];
    return out;
}

NSError imageError(const std::string& path, const std::string& what)
{
    return NSError(JarvoSmartSDK::kStartErrorDomain, 1,
        "Security image " + what + ": " + path + ". Please refer to: " + kSetupDocument);
}

// The image's bytes when it is there, readable and made for this app key.
Result<Bytes> readSecurityImage(const std::string& path, const std::string& appKey)
{
    if (path.empty())
        return std::unexpected(imageError("t_s.bmp", "not found in the app bundle"));
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::unexpected(imageError(path, errno == ENOENT ? "not found" : "cannot be read"));
    Bytes bytes;
    std::uint8_t buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.insert(bytes.end(), buffer, buffer + n);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::unexpected(imageError(path, "cannot be read"));
    if (!JVCoreSecurityImage::imageSecret(bytes, appKey))
        return std::unexpected(imageError(path, "holds no security record for this app key"));
    return bytes;
}

} // namespace

std::string JarvoSmartSDK::coreBundleIdentifier(const std::string& mainBundleId)
{
    if (JVSDKUtil::jvsdk_isHostApp())
        return mainBundleId.substr(0, mainBundleId.find(".Hoc"));
    auto parts = split(mainBundleId, '.');
    std::size_t drop = JVSDKUtil::jvsdk_isWatchKitExtension() ? 2 : 1;
    return joined(parts, parts.size() > drop ? parts.size() - drop : 0);
}

Status JarvoSmartSDK::startWithAppKey(const std::string& appKey, const std::string& secretKey)
{
    (void)uuid();

    std::string imagePath = configPath();
    if (imagePath.empty())
        imagePath = NSBundle::mainBundle()->pathForResource(env() == kEnvDaily ? "t_s_daily" : "t_s", "bmp").value_or("");
    JV_TRY(Bytes image, readSecurityImage(imagePath, appKey));

    auto environment = JVEnvConfig::sharedInstance();
    if (environment->bundleId().empty())
        JarvoSmartCore::setBundleId(coreBundleIdentifier(NSBundle::mainBundle()->bundleIdentifier()));
    JarvoSmartCore::setAppKey_imageData(appKey, secretKey, image);
    environment->setAppKey(appKey);
    environment->setSecretKey(secretKey);
    JVSDKSettings::sharedInstance()->setCredentials(appKey, secretKey);

    if (JarvoUser::isLogin())
        NSNotificationCenter::defaultCenter().post(kNotificationLoginSuccess);
    getServiceTime();
    return {};
}

void JarvoSmartSDK::getServiceTime()
{
    userService()->getServiceTimerWithSuccess(
        [](const Value& result) {
            double time = jvsdk_toDouble(result["time"]);
            if (time > 0)
                JVSDKUserDefault::jvsdk_setUserDefault(Value(time - Clock::current().wallNow()), JVTimeOffsetKey);
        },
        nullptr);
}

std::shared_ptr<JVPushService> JarvoSmartSDK::pushService()
{
    std::lock_guard guard(m_servicesLock);
    if (!m_pushService)
        m_pushService = std::make_shared<JVPushService>();
    return m_pushService;
}

std::shared_ptr<JVUserService> JarvoSmartSDK::userService()
{
    std::lock_guard guard(m_servicesLock);
    if (!m_userService)
        m_userService = std::make_shared<JVUserService>();
    return m_userService;
}

void JarvoSmartSDK::setDeviceToken(Bytes token)
{
    setDeviceToken_withError(std::move(token), std::nullopt);
}

void JarvoSmartSDK::setDeviceToken_withError(Bytes token, std::optional<NSError> error)
{
    JVSDKSettings::sharedInstance()->setDeviceToken(std::move(token));
    {
        std::lock_guard guard(m_servicesLock);
        m_registrationError = error;
    }
    pushService()->registPushToken(pushToken(), error);
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(m_loginObserver.get(), kNotificationLoginSuccess);
    std::weak_ptr<JarvoSmartSDK> weak = sharedFromThis<JarvoSmartSDK>();
    center.addObserver(m_loginObserver, kNotificationLoginSuccess, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->registDeviceTokenForLogin();
    });
}

void JarvoSmartSDK::registDeviceTokenForLogin()
{
    std::optional<NSError> error;
    {
        std::lock_guard guard(m_servicesLock);
        error = m_registrationError;
    }
    pushService()->registPushToken(pushToken(), error);
}

void JarvoSmartSDK::setPushToken(const std::string& token)
{
    std::string lower;
    for (char c : token)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.starts_with("error") || lower.starts_with("bytes"))
        return;
    setDeviceToken(jvsdk_dataFromHexString(token));
}

bool JarvoSmartSDK::checkVersionUpgrade()
{
    return userService()->checkVersionUpgrade();
}

void JarvoSmartSDK::upgradeVersion(std::function<void()> success, std::function<void(const NSError&)> failure)
{
    userService()->upgradeVersion(std::move(success), std::move(failure));
}

void JarvoSmartSDK::getPushStatusWithSuccess(BoolSuccess success, Failure failure)
{
    pushService()->getPushStatusWithSuccess(
        [success = std::move(success)](const Value& result) {
            if (success)
                success(jvsdk_toInt(result["isPushEnable"]) == 1);
        },
        std::move(failure));
}

void JarvoSmartSDK::setPushStatusWithStatus(bool v, Done s, Failure f)
{
    pushService()->setPushStatusWithStatus(v, std::move(s), std::move(f));
}
void JarvoSmartSDK::getDevicePushStatusWithSuccess(BoolSuccess s, Failure f)
{
    pushService()->getDevicePushStatusWithSuccess(std::move(s), std::move(f));
}
void JarvoSmartSDK::setDevicePushStatusWithStauts(bool v, Done s, Failure f)
{
    pushService()->setDevicePushStatusWithStauts(v, std::move(s), std::move(f));
}
void JarvoSmartSDK::getFamilyPushStatusWithSuccess(BoolSuccess s, Failure f)
{
    pushService()->getFamilyPushStatusWithSuccess(std::move(s), std::move(f));
}
void JarvoSmartSDK::setFamilyPushStatusWithStauts(bool v, Done s, Failure f)
{
    pushService()->setFamilyPushStatusWithStauts(v, std::move(s), std::move(f));
}
void JarvoSmartSDK::getNoticePushStatusWithSuccess(BoolSuccess s, Failure f)
{
    pushService()->getNoticePushStatusWithSuccess(std::move(s), std::move(f));
}
void JarvoSmartSDK::setNoticePushStatusWithStauts(bool v, Done s, Failure f)
{
    pushService()->setNoticePushStatusWithStauts(v, std::move(s), std::move(f));
}
void JarvoSmartSDK::getMarketingPushStatusWithSuccess(BoolSuccess s, Failure f)
{
    pushService()->getMarketingPushStatusWithSuccess(std::move(s), std::move(f));
}
void JarvoSmartSDK::setMarketingPushStatusWithStauts(bool v, Done s, Failure f)
{
    pushService()->setMarketingPushStatusWithStatus(v, std::move(s), std::move(f));
}
