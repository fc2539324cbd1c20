#include "modulekit/JVCustomConfig.h"

#include <filesystem>
#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/ProcessInfo.h"

JV_REGISTER_CLASS(JVCustomConfig);

// The key table: which custom.json key sets which property.
struct JVCustomConfigKeys {
    struct Flag {
        const char* key;
        bool JVCustomConfig::*member;
    };
    struct Text {
        const char* key;
        JVCustomConfig::Text JVCustomConfig::*member;
    };
    static constexpr Flag kFlags[] = {
        { "is_about_jarvo_need", &JVCustomConfig::m_needAboutJarvo },
        { "is_scan_support", &JVCustomConfig::m_needQRCode },
        { "is_gesture_support", &JVCustomConfig::m_needGesturePassword },
        { "is_scene_support", &JVCustomConfig::m_needScene },
        { "is_mall_support_self", &JVCustomConfig::m_needMall },
        { "is_ap_mode_support", &JVCustomConfig::m_needAPMode },
        { "use_third_login", &JVCustomConfig::m_needThirdLogin },
        { "is_about_menu_faq_need", &JVCustomConfig::m_needFAQ },
        { "is_about_menu_private_need", &JVCustomConfig::m_needPrivacy },
        { "is_support_service", &JVCustomConfig::m_needService },
        { "is_shortcut_scene_support", &JVCustomConfig::m_showIndexScene },
        { "is_speech_support", &JVCustomConfig::m_needSpeechRecognition },
        { "is_need_blemesh_support", &JVCustomConfig::m_needBleMesh },
        { "is_app_debug", &JVCustomConfig::m_appDebug },
        { "is_support_widget", &JVCustomConfig::m_needWidget },
        { "is_dashboard_enable", &JVCustomConfig::m_isDashboardEnable },
        { "hide_login_guide_page", &JVCustomConfig::m_hideLoginGuidePage },
        { "app_scan_device_function_close", &JVCustomConfig::m_scanDeviceClose },
        { "is_show_search", &JVCustomConfig::m_isShowSearch },
        { "ssl_pinning", &JVCustomConfig::m_sslPinning },
    };
    static constexpr Text kTexts[] = {
        { "source_version", &JVCustomConfig::m_sourceVersion },
        { "app_scheme", &JVCustomConfig::m_appScheme },
        { "mall_link_self", &JVCustomConfig::m_mallIndexUrl },
        { "mall_order_link_self", &JVCustomConfig::m_mallOrdersUrl },
        { "network_config_mode", &JVCustomConfig::m_networkConfigMode },
        { "appEncryptKeyProd", &JVCustomConfig::m_jvAppKey },
        { "appEncryptSecretProd", &JVCustomConfig::m_jvAppSecret },
        { "daily_app_key_ios", &JVCustomConfig::m_jvDailyAppKey },
        { "daily_app_secret_ios", &JVCustomConfig::m_jvDailyAppSecret },
        { "sppech_ifly_app_id_ios", &JVCustomConfig::m_iflyAppKey },
        { "speech_google_appkey_ios", &JVCustomConfig::m_ggAppKey },
        { "google_flip_client_id", &JVCustomConfig::m_ggClinetId },
        { "packageName", &JVCustomConfig::m_bundleId },
        { "apple_review_account", &JVCustomConfig::m_reviewAccount },
        { "apple_review_end_date", &JVCustomConfig::m_reviewEndDate },
        { "hub_page_button_style", &JVCustomConfig::m_loginStyle },
        { "qqMusicAppID", &JVCustomConfig::m_qqMusicAppKey },
        { "qqMusicLocalPrivateKey", &JVCustomConfig::m_qqMusicAppSecret },
        { "wxAppKey", &JVCustomConfig::m_wxAppKey },
        { "wxAppSecret", &JVCustomConfig::m_wxAppSecret },
        { "qqAppKey", &JVCustomConfig::m_qqAppKey },
        { "qqAppSecret", &JVCustomConfig::m_qqAppSecret },
        { "wbAppKey", &JVCustomConfig::m_wbAppKey },
        { "wbAppSecret", &JVCustomConfig::m_wbAppSecret },
        { "fbAppKey", &JVCustomConfig::m_fbAppKey },
        { "fbAppSecret", &JVCustomConfig::m_fbAppSecret },
        { "twAppKey", &JVCustomConfig::m_twAppKey },
        { "twAppSecret", &JVCustomConfig::m_twAppSecret },
        { "rnReviewSha1", &JVCustomConfig::m_rnReviewSha1 },
        { "speakerScheme", &JVCustomConfig::m_speakerScheme },
        // Read under their own names too; the derivations overwrite them.
        { "appGroupName", &JVCustomConfig::m_appGroupName },
        { "rightUrl", &JVCustomConfig::m_rightUrl },
        { "factoryInfoUrl", &JVCustomConfig::m_factoryInfoUrl },
    };
};

namespace {

std::mutex& sharedLock()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<JVCustomConfig>& sharedSlot()
{
    static std::shared_ptr<JVCustomConfig>& config = *new std::shared_ptr<JVCustomConfig>();
    return config;
}

std::optional<std::string> text(const Value& config, std::string_view key)
{
    if (const auto* s = config[key].asString())
        return *s;
    return std::nullopt;
}

// JSON booleans and numbers as themselves; texts "true"/"yes"/"1".
std::optional<bool> flag(const Value& value)
{
    if (value.isNumber() || value.isString())
        return value.boolValue();
    return std::nullopt;
}

std::vector<std::string> split(const std::string& value, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = value.find(separator, start);
        parts.push_back(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

bool nonEmpty(const JVCustomConfig::Text& t) { return t && !t->empty(); }

std::optional<std::string> nonEmptyFile(const std::shared_ptr<NSBundle>& bundle, const std::string& name,
    std::string_view type)
{
    auto path = bundle ? bundle->pathForResource(name, type) : std::nullopt;
    if (!path)
        return std::nullopt;
    auto data = NSFileManager::defaultManager()->contentsAtPath(*path);
    return data && !data->empty() ? path : std::nullopt;
}

constexpr double kReviewDayLength = 86400;

// The maker's own app keys: build settings, the same as the SDK's.
constexpr std::string_view kJarvoAppShortKey = "10";
constexpr std::string_view kJarvoAppKey = "kvsmartofficial2024a";

} // namespace

JVCustomConfig::Environment JVCustomConfig::Environment::current()
{
    Environment e;
    e.bundle = NSBundle::mainBundle();
    if (e.bundle) {
        e.runningBundlePath = e.bundle->bundlePath();
        e.runningBundleIdentifier = e.bundle->bundleIdentifier();
        auto preferred = e.bundle->preferredLocalizations();
        if (!preferred.empty())
            e.language = preferred.front();
    }
    return e;
}

JVCustomConfig::JVCustomConfig(Value config) : JVCustomConfig(std::move(config), Environment {}) { }

JVCustomConfig::JVCustomConfig(Value config, const Environment& environment) : m_rawConfig(std::move(config))
{
    const Value& appId = m_rawConfig["appId"];
    if (appId.isNumber() || appId.isString())
        m_appId = appId.intValue();
    for (const auto& f : JVCustomConfigKeys::kFlags)
        if (auto v = flag(m_rawConfig[f.key]))
            this->*f.member = *v;
    for (const auto& t : JVCustomConfigKeys::kTexts)
        this->*t.member = text(m_rawConfig, t.key);
    const Value& review = m_rawConfig["apple_review_template"];
    if (review.isString() || review.isNumber())
        m_reviewTemplate = review.stringValue();
    derive(environment);
}

void JVCustomConfig::derive(const Environment& environment)
{
    m_bundle = environment.bundle;
    m_runningBundleIdentifier = environment.runningBundleIdentifier;
    bool chinese = environment.language.starts_with("zh");

    if (auto ssid = text(m_rawConfig, "ap_mode_ssid"))
        m_apSsidPrefixs = split(*ssid, '|');
    else
        m_apSsidPrefixs = { "Nuvalo" };

    if (m_needPrivacy)
        m_rightUrl = m_bundle ? m_bundle->pathForResource("copyRight", "html") : std::nullopt;

    Text introCn = text(m_rawConfig, "custom_manufactory_intro_link");
    Text introEn = text(m_rawConfig, "custom_manufactory_intro_link_en");
    if (nonEmpty(introCn) || nonEmpty(introEn))
        m_factoryInfoUrl = (chinese ? introCn : introEn).value_or("");
    else if (auto page = nonEmptyFile(m_bundle, chinese ? "factory_info_cn" : "factory_info_en", "html"))
        m_factoryInfoUrl = page;

    m_companyName = text(m_rawConfig, chinese ? "company_name_cn" : "company_name_en");

    if (!m_sourceVersion && m_bundle) {
        Value version = m_bundle->objectForInfoDictionaryKey("CFBundleShortVersionString");
        if (version.isString())
            m_sourceVersion = version.stringValue();
    }

    // The app's plug-ins folder; an extension runs from inside it.
    std::string appPath = environment.runningBundlePath;
    if (appPath.ends_with("appex")) {
        if (auto at = appPath.find("/PlugIns"); at != std::string::npos)
            appPath = appPath.substr(0, at);
    }
    if (!appPath.empty() && m_bundleId) {
        std::error_code error;
        std::filesystem::directory_iterator plugIns(std::filesystem::path(appPath) / "PlugIns", error);
        if (!error && plugIns != std::filesystem::directory_iterator())
            m_appGroupName = "group." + *m_bundleId;
    }

    if (auto codes = text(m_rawConfig, "is_mobile_register_support"); codes && !codes->empty())
        m_mobileRegisterCountryCodes = split(*codes, ',');

    const Value& archive = m_rawConfig["_archive_config"];
    if (archive.isDictionary() && archive.count() > 0)
        m_gitCommitHash = text(archive, "git_hash").value_or("");
}

std::shared_ptr<JVCustomConfig> JVCustomConfig::configWithJSONData(const Bytes& data)
{
    return configWithJSONData(data, Environment::current());
}

std::shared_ptr<JVCustomConfig> JVCustomConfig::configWithJSONData(const Bytes& data, const Environment& environment)
{
    auto parsed = Value::fromJSON(stringFromBytes(data));
    if (!parsed || !parsed->isDictionary())
        return nullptr;
    Value config = parsed->contains("config") ? (*parsed)["config"] : *parsed;
    if (!config.isDictionary())
        return nullptr;
    return std::make_shared<JVCustomConfig>(std::move(config), environment);
}

std::shared_ptr<JVCustomConfig> JVCustomConfig::sharedInstance()
{
    std::lock_guard guard(sharedLock());
    auto& config = sharedSlot();
    if (config)
        return config;
    auto bundle = NSBundle::mainBundle();
    auto path = bundle ? bundle->pathForResource("custom", "json") : std::nullopt;
    if (!path)
        return nullptr;
    auto data = NSFileManager::defaultManager()->contentsAtPath(*path);
    if (!data)
        return nullptr;
    config = configWithJSONData(*data);
    return config;
}

void JVCustomConfig::resetSharedInstance()
{
    std::lock_guard guard(sharedLock());
    sharedSlot().reset();
}

bool JVCustomConfig::isJarvoApp() const
{
    return m_jvAppKey && (*m_jvAppKey == kJarvoAppShortKey || *m_jvAppKey == kJarvoAppKey);
}

bool JVCustomConfig::isEnterpriseApp() const
{
    return m_bundleId && m_runningBundleIdentifier == *m_bundleId + ".Hoc";
}

bool JVCustomConfig::inAppleReviewMode() const
{
    if (!nonEmpty(m_reviewEndDate))
        return false;
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyyMMdd");
    if (auto zone = NSTimeZone::timeZoneWithName("Asia/Shanghai"))
        formatter.setTimeZone(*zone);
    auto date = formatter.dateFromString(*m_reviewEndDate);
    double midnight = date ? date->timeIntervalSince1970() : 0;
    return date && Clock::current().wallNow() < midnight + kReviewDayLength;
}

Value JVCustomConfig::getAppEntitlements() const
{
    auto path = m_bundle ? m_bundle->pathForResource("entitlements", "plist") : std::nullopt;
    if (!path)
        return Value();
    auto data = NSFileManager::defaultManager()->contentsAtPath(*path);
    if (!data)
        return Value();
    auto plist = Value::fromPlist(*data);
    return plist && plist->isDictionary() ? *plist : Value();
}

std::optional<std::string> JVCustomConfig::stringSetting(std::string_view key) const { return text(m_rawConfig, key); }
