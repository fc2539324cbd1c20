#pragma once
// The SDK's resource bundle ("JarvoSmartUtil.bundle" inside the main
// bundle) and its text lookup, in which the app's own strings win.
//
//   std::string text = jvsdk_localizedStringForKey("system_error");
//
// Thread-safety: any thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class NSBundle;

// nullptr when the main bundle holds no SDK bundle. Located once per main
// bundle.
std::shared_ptr<NSBundle> jvsdk_bundle();

// The main bundle's text when it differs from the key, else the SDK
// bundle's, else the key.
std::string jvsdk_localizedStringForKey(std::string_view key, std::string_view value = {},
    std::string_view table = {});

// The language the app shows, such as "en" or "zh-Hans".
std::optional<std::string> jvsdk_getAppleLanguages();
