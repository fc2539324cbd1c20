#pragma once
// The UI kit's additions to the navigation kit and the OEM configuration:
// a ready "Save" bar item, and the addresses of the web pages that explain
// linking the app to Alexa, Google Home and IFTTT.
//
//   vc->setJv_topBarRightItem(JVNavigationBarItem_saveItem(jv_localized("save")));
//   auto url = JVCustomConfig_getEchoUrl(*JVCustomConfig::sharedInstance());
//
// The guide pages' two hosts are settings of the OEM configuration:
// "guidePageHosts": {"release": "...", "test": "..."} in custom.json; the
// release host serves the release environment (2), the test host any
// other. Without a host there is no address (nullopt).
//
// Thread-safety: main thread only.

#include <optional>
#include <string>

#include "modulekit/JVCustomConfig.h"
#include "modulekit/navigation/JVNavigationBarItem.h"

// A bar item titled `title`, or the app's "save" text when nullopt, tinted
// with the theme's primary button colour. Callers add target and action.
JVNavigationBarItemPtr JVNavigationBarItem_saveItem(std::optional<std::string> title);

// `environment`: the SDK's (0 daily, 1 prepare, 2 release); `language`:
// the app language code ("en").
std::optional<std::string> JVCustomConfig_guidePageUrl(const JVCustomConfig& config, const std::string& path, long environment,
    const std::string& language);
std::optional<std::string> JVCustomConfig_getEchoUrl(const JVCustomConfig& config);
std::optional<std::string> JVCustomConfig_getGoogleHomeUrl(const JVCustomConfig& config);
std::optional<std::string> JVCustomConfig_getIftttUrl(const JVCustomConfig& config);
