#pragma once
// JVLogSettings: the log library's settings that the brand's OEM
// configuration may set, with their defaults here.
//
// The log key encrypts every line of the log files; whatever reads the
// uploaded files must use the same key. The app installs a provider at
// start-up, before the log library starts, that answers settings from the
// OEM configuration:
//
//   JVLogSettings::setProvider([](std::string_view name) -> std::optional<std::string> {
//       return JVCustomConfig::sharedInstance()->stringSetting(name);
//   });
//
// A provider's answer is used only when it is a valid value (the log key
// must be 16 bytes); otherwise the default stays. Values are never logged.
//
// Thread-safety: every call is safe from any thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class JVLogSettings {
public:
    using Provider = std::function<std::optional<std::string>(std::string_view setting)>;

    // The OEM configuration key of the log encryption key.
    static constexpr const char* kLogEncryptionKeySetting = "logEncryptionKey";
    static constexpr const char* kDefaultLogEncryptionKey = "3c91d0a7b4e8f260";

    static void setProvider(Provider provider);
    // The provider's answer for any setting, unchecked; nullopt without a
    // provider. Callers validate and fall back to their own default.
    static std::optional<std::string> providedValue(std::string_view setting);
    // 16 characters; their UTF-8 bytes are the AES-128 key.
    static std::string logEncryptionKey();
};
