#pragma once
// The running app's bundle information, and the same facts of any bundle.
//
//   std::string version = JV_AppVersion();                // "1.0.0"
//   if (JV_IsExtensionBundle()) ...                       // in the notification extension
//
// The main bundle's Info dictionary is read once per main bundle and kept.
// Missing entries read as "" (texts) or nil (JV_MainBundleInfoWithKey).
//
// Thread-safety: callable from any thread.

#include <string>
#include <string_view>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Value.h"

Value JV_MainBundleInfoWithKey(std::string_view key);
std::string JV_MainBundleId();
std::string JV_MainBundleName();
std::string JV_MainBundleVersion();
std::string JV_AppVersion();
// True when the Info dictionary's "NSExtension" is a non-empty dictionary
// whose "NSExtensionPointIdentifier" is a text.
bool JV_IsExtensionBundle();

std::string jv_bundleId(const NSBundle& bundle);
// "CFBundleDisplayName" localised, then unlocalised, then "CFBundleName".
std::string jv_bundleName(const NSBundle& bundle);
// "CFBundleShortVersionString".
std::string jv_bundleVersion(const NSBundle& bundle);
