#pragma once
// JVCustomConfig: the brand's OEM configuration, read once from the main
// bundle's custom.json.
//
// The file holds one JSON object; when it has a key "config", that value is
// the configuration, otherwise the whole object is. Nothing writes the
// configuration after it is read.
//
//   if (auto oem = JVCustomConfig::sharedInstance())
//       JVConfigHub::startWithAppId(std::to_string(oem->appId()));
//
// Brand secrets that the foundation reads as settings (the log line key
// "logEncryptionKey", the config store salt "configEncryptionSalt") are plain
// text members of the configuration, read with stringSetting(); they are
// never logged.
//
// Thread-safety: sharedInstance() is safe from any thread; the object is
// immutable.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVCustomConfig : public NSObject {
    JV_CLASS(JVCustomConfig, NSObject)
public:
    // The main bundle's configuration, made on first use; nullptr when the
    // bundle has no custom.json or it holds no JSON object. A failed attempt
    // is tried again on the next call.
    static std::shared_ptr<JVCustomConfig> sharedInstance();
    // The file's bytes as above; nullptr when they are no configuration.
    static std::shared_ptr<JVCustomConfig> configWithJSONData(const Bytes& data);
    // Forgets the shared configuration so the next call reads the bundle
    // again (tests that switch bundles).
    static void resetSharedInstance();

    // "appId", 0 when absent.
    std::int64_t appId() const { return m_appId; }
    // "appEncryptKeyProd" and "appEncryptSecretProd": the SDK's app key and
    // secret; nullopt when absent.
    const std::optional<std::string>& jvAppKey() const { return m_jvAppKey; }
    const std::optional<std::string>& jvAppSecret() const { return m_jvAppSecret; }
    // "packageName" and "app_scheme".
    const std::optional<std::string>& bundleId() const { return m_bundleId; }
    const std::optional<std::string>& appScheme() const { return m_appScheme; }
    // "git_hash" of the "_archive_config" object; empty when there is none.
    const std::string& gitCommitHash() const { return m_gitCommitHash; }
    // The whole configuration object.
    const Value& rawConfig() const { return m_rawConfig; }

    // The configuration's text member `key`; nullopt when absent or not text.
    std::optional<std::string> stringSetting(std::string_view key) const;

    explicit JVCustomConfig(Value config = Value());

private:
    Value m_rawConfig;
    std::int64_t m_appId { 0 };
    std::optional<std::string> m_jvAppKey;
    std::optional<std::string> m_jvAppSecret;
    std::optional<std::string> m_bundleId;
    std::optional<std::string> m_appScheme;
    std::string m_gitCommitHash;
};
