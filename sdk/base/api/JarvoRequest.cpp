/*
 * Gathers the app, device and locale values of an API call once, when the request is created, and
 * leaves to build() what depends on the moment of sending: session, time, sealing, signature and
 * URL. The order inside build() matters, because the signing call receives the common parameters
 * and the business data as they stand at that point. queryString() and HTTPBody() then read the
 * state build() left behind, so they belong after it. The URL helpers at the end work on plain
 * text and touch no request state.
 */
#include "sdk/base/api/JarvoRequest.h"

#include <cstdio>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "foundation/sdk/JVSDKUserDefault.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSTimeZone.h"
#include "sdk/base/api/JVApiEnvironment.h"
#include "sdk/base/core/JVCoreHttpsSign.h"

JV_REGISTER_CLASS(JarvoRequest);

namespace {

constexpr std::string_view kReservedCharacters = "!#$%&'()*+,/:;=?[] ";

} // namespace

std::shared_ptr<JarvoRequest> JarvoRequest::requestWithApiName(const std::string& apiName, const std::string& version)
{
    auto request = std::make_shared<JarvoRequest>();
    request->setTimeoutInterval(JVApiEnvironment::current()->timeoutInterval());
    request->setCachePolicy(NSURLRequestCachePolicy::ReloadIgnoringLocalAndRemoteCacheData);
    request->initConfig(apiName, version);
    return request;
}

// An empty id keeps the one initConfig() made, so callers may pass one through without checking.
// The member and the "requestId" parameter must change together: the data key is derived from the
// member, while the parameter is what gets sent.
void JarvoRequest::reuseRequestId(const std::string& requestId)
{
    if (requestId.empty())
        return;
    m_requestId = requestId;
    addCommonParam(m_requestId, "requestId");
}

// The request id is made before the parameters because one of them carries it. Values that are nil
// leave their key out altogether, through the check in addCommonParam().
void JarvoRequest::initConfig(const std::string& apiName, const std::string& version)
{
    auto env = JVApiEnvironment::current();
    m_requestId = JVSDKDevice::jvsdk_generateUUID();
    std::string appKey = env->appKey();
    Value appVersion = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString");

    addCommonParam(apiName, "a");
    addCommonParam(version, "v");
    if (auto language = jvsdk_getAppleLanguages())
        addCommonParam(*language, "lang");
    // With an app key of "k1" this gives "sdk_appstore@k1", or plain "appstore" in the maker's own
    // app.
    addCommonParam(env->isJarvoApp() ? std::string("appstore") : "sdk_appstore@" + appKey, "ttid");
    addCommonParam(appVersion.isString() && !appVersion.stringValue().empty() ? appVersion : Value("2.0"),
        "appVersion");
    addCommonParam(kSdkVersion, "sdkVersion");
    addCommonParam(env->channel().value_or("sdk"), "channel");
    addCommonParam(env->appRnVersion(), "appRnVersion");
    addCommonParam(env->latitude(), "lat");
    addCommonParam(env->longitude(), "lon");
    addCommonParam(m_requestId, "requestId");
    addCommonParam(kEncryptedEt, "et");
    addCommonParam(appKey, "clientId");
    if (auto deviceId = env->deviceId())
        addCommonParam(*deviceId, "deviceId");
    addCommonParam(NSBundle::mainBundle()->bundleIdentifier(), "bundleId");
    addCommonParam(JVSDKDevice::jvsdk_systemName(), "os");
    addCommonParam(JVSDKDevice::jvsdk_systemVersion(), "osSystem");
    addCommonParam(JVSDKDevice::jvsdk_deviceNameString(), "platform");
    addCommonParam(NSTimeZone::localTimeZone().name(), "timeZoneId");
}

void JarvoRequest::addCommonParam(const Value& value, const std::string& key)
{
    if (value.isNil() || key.empty())
        return;
    m_commonParams.set(key, value);
}

// When postParams is set, build() replaces the whole dictionary with it, so a value added here
// does not survive that build.
void JarvoRequest::addBusinessParam(const Value& value, const std::string& key)
{
    if (value.isNil() || key.empty())
        return;
    if (!m_businessParams.isDictionary())
        m_businessParams = Value(Value::Dictionary {});
    m_businessParams.set(key, value);
}

void JarvoRequest::setBusinessParams(Value params)
{
    m_businessParams = params.isDictionary() ? std::move(params) : Value(Value::Dictionary {});
}

// The answer decides the shape of m_businessParams: plain values, or a single sealed "postData"
// entry. build(), queryString() and the batch entries each ask again, so the flags and the debug
// switch must not change between building a request and reading it.
bool JarvoRequest::requestShouldUseNormalEncrypt() const
{
    auto env = JVApiEnvironment::current();
    if (m_postEncrypt || m_forSpeech)
        return true;
    // The SDK's own reading of a loose value: any text but "null" is on.
    return env->debugMode() && env->isJarvoApp()
        && jvsdk_toBool(JVSDKUserDefault::jvsdk_getUserDefault("kDefaultDebugRequestEnable"));
}

std::optional<Bytes> JarvoRequest::sealBusinessParams(const Bytes& plain, const Bytes& key) const
{
    return jvsdk_aes128EncryptWithKeyData(plain, key);
}

std::optional<NSError> JarvoRequest::build()
{
    auto env = JVApiEnvironment::current();
    // Undoes the sealing of an earlier build(), which left only "postData" in the business
    // parameters. Without this a second build would seal the already sealed text again.
    if (!m_postParams.isNil())
        setBusinessParams(m_postParams);

    // Removed rather than left alone when empty, so a rebuild after the session ended does not
    // carry the old session id.
    std::string sid = env->sid();
    if (sid.empty())
        m_commonParams.remove("sid");
    else
        m_commonParams.set("sid", sid);
    char time[32];
    std::snprintf(time, sizeof time, "%.0f", jvsdk_serverTimeIntervalSince1970());
    m_commonParams.set("time", std::string(time));

    std::string appKey = env->appKey();
    std::string secret = env->secretKey();
    // One copy serves the data key, the signature and ecode(), so all three agree even if the
    // session changes meanwhile.
    m_ecode = env->ecode();

    std::string sign;
    if (requestShouldUseNormalEncrypt()) {
        // Replaces the value set by initConfig(), and must come before signing because the signing
        // call gets the common parameters.
        m_commonParams.set("et", kPlainEt);
        sign = JVCoreHttpsSign::sign(appKey, secret, m_ecode, m_commonParams, m_businessParams);
    } else {
        std::string payload;
        // Without business parameters nothing is sealed: the payload stays empty, the signature is
        // made over that empty text and no "postData" is sent.
        if (m_businessParams.count() > 0) {
            std::string key = JVCoreHttpsSign::dataKey(m_ecode, m_requestId);
            auto encrypted = sealBusinessParams(bytesFromString(m_businessParams.toJSON()), bytesFromString(key));
            if (!encrypted || encrypted->empty())
                return jvsdk_errorWithErrorCode(JVSDKErrorCommon, "the request's data could not be encrypted");
            payload = jvsdk_stringWithBase64Encode(*encrypted);
            // From here on the dictionary holds the base64 text, which is also exactly what is
            // signed below.
            m_businessParams = Value::dict({ { "postData", payload } });
        }
        sign = JVCoreHttpsSign::sign(appKey, secret, m_ecode, m_commonParams, Value(payload));
    }
    m_commonParams.set("sign", sign);

    m_configuredBase = m_forSpeech ? env->speechBaseUrl() : env->apiBaseUrl();
    std::string base = m_configuredBase;
    if (m_forSpeech && base.empty())
        base = m_configuredBase = kDefaultSpeechUrl;
    std::string relative = m_postEncrypt ? "log.json" : "api.json";
    // Speech calls carry their parameters in the URL, since the body may be taken up by the voice
    // data. This has to follow the signing, or the query would lack "sign".
    if (m_forSpeech)
        relative += "?" + queryString();
    if (auto address = env->addressForHost(base); address && !address->empty()) {
        // Cutting the bare host off the authority leaves the port: "name:8443" without "name" is
        // ":8443", which is put behind the address.
        std::string authority = hostOfURL(base, true);
        base = "https://" + *address + authority.substr(hostOfURL(base, false).size());
    }
    setURL(resolveURL(base, relative));
    return std::nullopt;
}

// Works on a copy of the common parameters, so "postData" never gets into the set that a later
// build() signs.
std::string JarvoRequest::queryString() const
{
    Value postData;
    if (m_businessParams.count() > 0) {
        if (!requestShouldUseNormalEncrypt())
            postData = m_businessParams["postData"];
        else if (m_postEncrypt)
            postData = JVCoreHttpsSign::logDataEncrypt(m_businessParams, JVApiEnvironment::current()->secretKey(),
                m_commonParams["requestId"].stringValue());
        else
            postData = m_businessParams.toJSON();
    }
    Value params = m_commonParams;
    if (!postData.isNil())
        params.set("postData", postData);
    std::string out;
    for (const auto& [key, value] : params.dictionaryValue()) {
        // Keys are ours, not the caller's input, but an encoded key can
        // never split a pair either.
        out += urlEncode(key);
        out += '=';
        out += urlEncode(JVCoreHttpsSign::textForm(value));
        out += '&';
    }
    return out;
}

Bytes JarvoRequest::HTTPBody() const
{
    if (m_forSpeech && !m_voiceData.empty())
        return m_voiceData;
    return bytesFromString(queryString());
}

std::string JarvoRequest::urlEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative, failing the comparison and
        // giving a bad table index. As unsigned it becomes "%C3". Because "%" is reserved too,
        // text that is already encoded is encoded again: "%20" becomes "%2520".
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || kReservedCharacters.find(c) != std::string_view::npos) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string JarvoRequest::resolveURL(std::string_view base, std::string_view relative)
{
    std::size_t scheme = base.find("://");
    std::size_t pathStart = scheme == std::string_view::npos ? std::string_view::npos : base.find('/', scheme + 3);
    std::string_view withoutQuery = base.substr(0, base.find_first_of("?#"));
    if (pathStart == std::string_view::npos || pathStart >= withoutQuery.size())
        return std::string(withoutQuery) + "/" + std::string(relative);
    std::size_t lastSlash = withoutQuery.rfind('/');
    return std::string(withoutQuery.substr(0, lastSlash + 1)) + std::string(relative);
}

std::string JarvoRequest::hostOfURL(std::string_view url, bool withPort)
{
    std::size_t scheme = url.find("://");
    std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string_view authority = url.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Drops any user information, so "user@name:8443" yields "name:8443".
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    if (withPort)
        return std::string(authority);
    // An IPv6 literal has colons of its own, so it is cut at the closing bracket, which is kept:
    // "[::1]:443" gives "[::1]".
    if (!authority.empty() && authority.front() == '[')
        return std::string(authority.substr(0, authority.find(']') + 1));
    return std::string(authority.substr(0, authority.rfind(':')));
}
