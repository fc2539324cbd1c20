#pragma once
// AppLogSettingsProvider: answers the foundation's brand settings
// (JVLogSettings) from the OEM configuration: the log line key
// ("logEncryptionKey") and the configuration store salt
// ("configEncryptionSalt"). Other members of custom.json are not settings
// and are never handed out. Installed before the log library starts and
// before the configuration hub opens its stores.
//
//   AppLogSettingsProvider::install();
//
// Thread-safety: any thread.

#include <optional>
#include <string>
#include <string_view>

class AppLogSettingsProvider {
public:
    // The OEM configuration's value of a known setting; nullopt otherwise.
    static std::optional<std::string> settingNamed(std::string_view setting);
    static void install();
};
