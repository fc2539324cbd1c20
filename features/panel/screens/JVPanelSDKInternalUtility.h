#pragma once
// JVPanelSDKInternalUtility: the bundles the panels' resources come from.
//
// The app's classes all live in its main bundle, so the panels' own bundle
// (the bundle of the code behind them) is the main bundle; their strings
// come from the resource bundle "JarvoSmartPanelSDK.bundle" inside it when
// the app ships one, else from the main bundle itself.
//
//   auto base = JVPanelSDKInternalUtility::rn_bundle()->pathForResource("ios.base", "jsbundle");
//
// Thread rule: main queue. bundleForStrings() is worked out once for each
// main bundle the process installs (once in the app).

#include <memory>

#include "platform/foundation/NSBundle.h"

class JVPanelSDKInternalUtility {
public:
    static constexpr const char* kStringsBundleName = "JarvoSmartPanelSDK";

    static std::shared_ptr<NSBundle> bundleForStrings();
    static std::shared_ptr<NSBundle> rn_bundle();
};
