/*
 * Caches one web token in the shared instance and builds the requests that can carry it.
 * getUserToken answers from the cache or falls through to getUserTokenFromRemote, whose callbacks
 * update the cache before they run the caller's block. The request builders do not read that
 * cache: the caller passes the token in, and the trust check decides whether the app headers are
 * added.
 */
#include "features/panel/web/JVHybridUtil.h"

#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"
#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVTokenService.h"
#include "foundation/config/JVConfigObject.h"
#include "foundation/config/JVConfigUsage.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/base/account/JarvoSmartUser.h"

JV_CONFIG_USAGE("hybrid", "config");

std::shared_ptr<JVHybridUtil> JVHybridUtil::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVHybridUtil>());
    return instance;
}

void JVHybridUtil::reset()
{
    m_token.reset();
    m_updated = -1e18;
}

double JVHybridUtil::tokenExpireDuration() const
{
    auto* self = const_cast<JVHybridUtil*>(this);
    // The configuration object is made on first use, from a const method, hence the cast above.
    // Later calls reuse it and ask it for the value again.
    if (!self->m_expiry)
        self->m_expiry = JVConfigObject::create("tokenExpireTime", "config", "hybrid", JVConfigValueClass::number(),
            Value(kDefaultTokenExpiry));
    Value value = m_expiry->value();
    // A configured value that is not a number falls back to 900 s.
    return value.isNumber() ? value.doubleValue() : kDefaultTokenExpiry;
}

void JVHybridUtil::getUserToken(TokenBlock block)
{
    auto self = sharedInstance();
    TimeInterval age = Clock::current().wallNow() - self->m_updated;
    // The comparison is strict: with 900 s configured, a token aged 899 s is reused and one aged
    // exactly 900 s is fetched again.
    if (self->m_token && self->tokenExpireDuration() > age) {
        if (block)
            block(self->m_token, std::nullopt);
        return;
    }
    getUserTokenFromRemote(std::move(block));
}

void JVHybridUtil::getUserTokenFromRemote(TokenBlock block)
{
    JVTokenService::sharedInstance()->getTokenSuccess(
        [block](const std::string& token) {
            auto self = sharedInstance();
            self->m_token = token;
            self->m_updated = Clock::current().wallNow();
            if (block)
                block(token, std::nullopt);
        },
        [block](const NSError& error) {
            // The update time can stay as it is, because a missing token alone makes getUserToken
            // fetch.
            sharedInstance()->m_token.reset();
            if (block)
                block(std::nullopt, error);
        });
}

void JVHybridUtil::forceRefreshUserToken()
{
    auto self = sharedInstance();
    self->m_token.reset();
    // The fresh time does not make the empty cache look valid, since getUserToken tests m_token
    // before the age.
    self->m_updated = Clock::current().wallNow();
    if (JarvoSmartUser::sharedInstance()->isLogin())
        getUserTokenFromRemote(nullptr);
}

void JVHybridUtil::removeTrustedCookies(std::function<void()> done)
{
    WKWebView::removeCookies(
        [](const std::string& domain) {
            return JVHybridDomainRulesManager::matchRules("https://" + domain + "/") == JVHybridDomainRulesManager::kMatchTrusted;
        },
        [done = std::move(done)](Status) {
            if (done)
                done();
        });
}

Value JVHybridUtil::extraInfo()
{
    Value info = Value::dict();
    auto config = JVCustomConfig::sharedInstance();
    if (config && config->jvAppKey() && !config->jvAppKey()->empty())
        info.set("clientId", *config->jvAppKey());
    info.set("ttid", "appstore");
    info.set("appVer", JV_AppVersion());
    info.set("sysVer", UIDevice::currentDevice()->systemVersion());
    info.set("sdkVersion", kSdkVersion);
    info.set("platform", "iOS");
    return info;
}

std::shared_ptr<NSMutableURLRequest> JVHybridUtil::createURLRequestWithURL(const std::string& url,
    const std::optional<std::string>& token)
{
    NSMutableURLRequest request(url, kRequestTimeout);
    // The copy made by the next call takes over this policy, so it holds for the returned request
    // too.
    request.setCachePolicy(NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    return createURLRequestWithURLRequest(request, token);
}

std::shared_ptr<NSMutableURLRequest> JVHybridUtil::createURLRequestWithURLRequest(const NSURLRequest& request,
    const std::optional<std::string>& token)
{
    // Works on a new request, so the caller's stays unchanged. Only the properties set here carry
    // over; another one that has to survive must be added to this list.
    auto copy = std::make_shared<NSMutableURLRequest>(request.URL(), request.timeoutInterval());
    copy->setHTTPMethod(request.HTTPMethod());
    copy->setAllHTTPHeaderFields(request.allHTTPHeaderFields());
    copy->setHTTPBody(request.HTTPBody());
    copy->setCachePolicy(request.cachePolicy());
    // An untrusted page gets the plain copy: neither the token nor the processed mark is added.
    if (!debugTrustsEveryPage() && !JVHybridDomainRulesManager::pageIsTrusted(request.URL()))
        return copy;
    // Skips absent and empty values alike, so a header is not added with empty text.
    auto add = [&](const char* field, const std::optional<std::string>& value) {
        if (value && !value->empty())
            copy->addValue(*value, field);
    };
    auto user = JarvoSmartUser::sharedInstance();
    bool signedIn = user->isLogin();
    add(kProcessedHeader, std::string(kProcessedValue));
    add("jarvo-token", token);
    // Region and country code belong to the account, so both headers are left out while signed
    // out; the language and extra info do not depend on sign-in.
    add("jarvo-area-code", signedIn ? user->regionCode() : std::nullopt);
    add("jarvo-country-code", signedIn ? std::optional<std::string>(user->countryCode()) : std::nullopt);
    add("jarvo-lang", JV_SystemLanguageCode());
    add("jarvo-extra-info", extraInfo().toJSON(false));
    return copy;
}

bool JVHybridUtil::requestHasBeenProcessed(const NSURLRequest& request)
{
    // The whole value has to equal "appended"; the mere presence of the header is not enough.
    return request.valueForHTTPHeaderField(kProcessedHeader) == std::optional<std::string>(kProcessedValue);
}

bool JVHybridUtil::debugTrustsEveryPage()
{
    bool open = false;
    // The result is true only if the block has run by the time this call returns; otherwise the
    // page goes through the normal trust check.
    JVDebugExecute::debugSettingKey("DEBUG_HYBRID_OPEN", [&] { open = true; });
    return open;
}
