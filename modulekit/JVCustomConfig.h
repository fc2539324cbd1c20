#pragma once
// JVCustomConfig: the brand's OEM configuration, read once from the main
// bundle's custom.json.
//
// The file holds one JSON object; when it has a key "config", that value is
// the configuration, otherwise the whole object is. Each known key sets one
// property (the key table in JVCustomConfig.cpp); a few properties are then
// derived from the bundle and the device language (the AP-mode prefixes,
// the legal and factory pages, the company name, the app group). Nothing
// writes the configuration after it is read.
//
//   if (auto oem = JVCustomConfig::sharedInstance())
//       JVConfigHub::startWithAppId(std::to_string(oem->appId()));
//
// Brand secrets (the app secret, the social platforms' secrets, the log
// line key "logEncryptionKey", the config store salt "configEncryptionSalt")
// are plain settings of the file, read through their getters or
// stringSetting(); nothing here ever logs them.
//
// Thread-safety: sharedInstance() is safe from any thread; the object is
// immutable.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class NSBundle;

class JVCustomConfig : public NSObject {
    JV_CLASS(JVCustomConfig, NSObject)
public:
    using Text = std::optional<std::string>;

    // What the derivations read besides the file: the app's bundle, the
    // running bundle's path (an extension's lies under the app's
    // "PlugIns"), the running bundle's identifier and the first preferred
    // localisation. current() reads the process's.
    struct Environment {
        std::shared_ptr<NSBundle> bundle;
        std::string runningBundlePath;
        std::string runningBundleIdentifier;
        std::string language;
        static Environment current();
    };

    // The main bundle's configuration, made on first use; nullptr when the
    // bundle has no custom.json or it holds no JSON object. A failed attempt
    // is tried again on the next call.
    static std::shared_ptr<JVCustomConfig> sharedInstance();
    // The file's bytes as above; nullptr when they are no configuration.
    static std::shared_ptr<JVCustomConfig> configWithJSONData(const Bytes& data);
    static std::shared_ptr<JVCustomConfig> configWithJSONData(const Bytes& data, const Environment& environment);
    // Forgets the shared configuration so the next call reads the bundle
    // again (tests that switch bundles).
    static void resetSharedInstance();

    // "appId", 0 when absent.
    std::int64_t appId() const { return m_appId; }
    // The SDK's app key and secret ("appEncryptKeyProd", "appEncryptSecretProd").
    const Text& jvAppKey() const { return m_jvAppKey; }
    const Text& jvAppSecret() const { return m_jvAppSecret; }
    const Text& jvDailyAppKey() const { return m_jvDailyAppKey; }
    const Text& jvDailyAppSecret() const { return m_jvDailyAppSecret; }
    // "packageName" and "app_scheme".
    const Text& bundleId() const { return m_bundleId; }
    const Text& appScheme() const { return m_appScheme; }
    // "git_hash" of the "_archive_config" object; empty when there is none.
    const std::string& gitCommitHash() const { return m_gitCommitHash; }
    // The whole configuration object.
    const Value& rawConfig() const { return m_rawConfig; }

    // Feature switches.
    bool needAboutJarvo() const { return m_needAboutJarvo; }
    bool needQRCode() const { return m_needQRCode; }
    bool needGesturePassword() const { return m_needGesturePassword; }
    bool needScene() const { return m_needScene; }
    bool needMall() const { return m_needMall; }
    bool needAPMode() const { return m_needAPMode; }
    bool needThirdLogin() const { return m_needThirdLogin; }
    bool needFAQ() const { return m_needFAQ; }
    bool needPrivacy() const { return m_needPrivacy; }
    bool needService() const { return m_needService; }
    bool showIndexScene() const { return m_showIndexScene; }
    bool needSpeechRecognition() const { return m_needSpeechRecognition; }
    bool needBleMesh() const { return m_needBleMesh; }
    bool appDebug() const { return m_appDebug; }
    bool needWidget() const { return m_needWidget; }
    bool isDashboardEnable() const { return m_isDashboardEnable; }
    bool hideLoginGuidePage() const { return m_hideLoginGuidePage; }
    bool scanDeviceClose() const { return m_scanDeviceClose; }
    bool isShowSearch() const { return m_isShowSearch; }
    // "ssl_pinning": certificate pinning for the cloud's hosts.
    bool sslPinning() const { return m_sslPinning; }

    // Texts of the key table.
    const Text& sourceVersion() const { return m_sourceVersion; }
    const Text& mallIndexUrl() const { return m_mallIndexUrl; }
    const Text& mallOrdersUrl() const { return m_mallOrdersUrl; }
    const Text& networkConfigMode() const { return m_networkConfigMode; }
    const Text& iflyAppKey() const { return m_iflyAppKey; }
    const Text& ggAppKey() const { return m_ggAppKey; }
    const Text& ggClinetId() const { return m_ggClinetId; }
    const Text& reviewTemplate() const { return m_reviewTemplate; }
    const Text& reviewAccount() const { return m_reviewAccount; }
    const Text& reviewEndDate() const { return m_reviewEndDate; }
    const Text& loginStyle() const { return m_loginStyle; }
    const Text& qqMusicAppKey() const { return m_qqMusicAppKey; }
    const Text& qqMusicAppSecret() const { return m_qqMusicAppSecret; }
    const Text& wxAppKey() const { return m_wxAppKey; }
    const Text& wxAppSecret() const { return m_wxAppSecret; }
    const Text& qqAppKey() const { return m_qqAppKey; }
    const Text& qqAppSecret() const { return m_qqAppSecret; }
    const Text& wbAppKey() const { return m_wbAppKey; }
    const Text& wbAppSecret() const { return m_wbAppSecret; }
    const Text& fbAppKey() const { return m_fbAppKey; }
    const Text& fbAppSecret() const { return m_fbAppSecret; }
    const Text& twAppKey() const { return m_twAppKey; }
    const Text& twAppSecret() const { return m_twAppSecret; }
    const Text& rnReviewSha1() const { return m_rnReviewSha1; }
    const Text& speakerScheme() const { return m_speakerScheme; }

    // Derived.
    const std::vector<std::string>& apSsidPrefixs() const { return m_apSsidPrefixs; }
    const std::vector<std::string>& supportMobileRegisterCountryCodes() const { return m_mobileRegisterCountryCodes; }
    const Text& rightUrl() const { return m_rightUrl; }
    const Text& factoryInfoUrl() const { return m_factoryInfoUrl; }
    const Text& companyName() const { return m_companyName; }
    const Text& appGroupName() const { return m_appGroupName; }

    // jvAppKey is one of the maker's own keys.
    bool isJarvoApp() const;
    // The running bundle is the enterprise build: bundleId + ".Hoc".
    bool isEnterpriseApp() const;
    // Until the end of reviewEndDate ("yyyyMMdd") in Asia/Shanghai, read on
    // the platform clock; false without a date or for one that does not parse.
    bool inAppleReviewMode() const;
    // The bundle's "entitlements.plist"; nil when there is none.
    Value getAppEntitlements() const;

    // The configuration's text member `key`; nullopt when absent or not text.
    std::optional<std::string> stringSetting(std::string_view key) const;

    explicit JVCustomConfig(Value config = Value());
    JVCustomConfig(Value config, const Environment& environment);

private:
    void derive(const Environment& environment);

    Value m_rawConfig;
    std::shared_ptr<NSBundle> m_bundle;
    std::string m_runningBundleIdentifier;
    std::int64_t m_appId { 0 };
    std::string m_gitCommitHash;
    bool m_needAboutJarvo { false }, m_needQRCode { false }, m_needGesturePassword { false }, m_needScene { false },
        m_needMall { false }, m_needAPMode { false }, m_needThirdLogin { false }, m_needFAQ { false },
        m_needPrivacy { false }, m_needService { false }, m_showIndexScene { false }, m_needSpeechRecognition { false },
        m_needBleMesh { false }, m_appDebug { false }, m_needWidget { false }, m_isDashboardEnable { false },
        m_hideLoginGuidePage { false }, m_scanDeviceClose { false }, m_isShowSearch { false }, m_sslPinning { false };
    Text m_jvAppKey, m_jvAppSecret, m_jvDailyAppKey, m_jvDailyAppSecret, m_bundleId, m_appScheme, m_sourceVersion,
        m_mallIndexUrl, m_mallOrdersUrl, m_networkConfigMode, m_iflyAppKey, m_ggAppKey, m_ggClinetId,
        m_reviewTemplate, m_reviewAccount, m_reviewEndDate, m_loginStyle, m_qqMusicAppKey, m_qqMusicAppSecret,
        m_wxAppKey, m_wxAppSecret, m_qqAppKey, m_qqAppSecret, m_wbAppKey, m_wbAppSecret, m_fbAppKey, m_fbAppSecret,
        m_twAppKey, m_twAppSecret, m_rnReviewSha1, m_speakerScheme;
    std::vector<std::string> m_apSsidPrefixs;
    std::vector<std::string> m_mobileRegisterCountryCodes;
    Text m_rightUrl, m_factoryInfoUrl, m_companyName, m_appGroupName;

    friend struct JVCustomConfigKeys;
};
