#pragma once
// The current-home store every module reads through: the current home's id
// in the app group's user defaults under "kCurrentHomeIdKey" (the standard
// defaults when the app ships no plug-ins). Only ids above 0 are written;
// writes and removals are flushed at once. It posts nothing: the writer
// tells the screens itself.
//
//   auto store = JVSmartHomeDataProtocolImpl::sharedInstance();
//   store->updateCurrentHomeId(51);
//   auto home = store->getCurrentHome();      // the cached home model, or null
//
// The module framework serves this same instance for JVSmartHomeDataProtocol
// (registered by JVSmartHomeDataCenterImpl).
//
// Thread-safety: the user-defaults object is made once under a guard; the
// rest runs on the main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "features/home/JVSmartHomeDataProtocol.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"

class JVSmartHomeDataProtocolImpl : public NSObject, public JVSmartHomeDataProtocol {
    JV_CLASS(JVSmartHomeDataProtocolImpl, NSObject)
public:
    static constexpr const char* kCurrentHomeIdKey = "kCurrentHomeIdKey";

    static std::shared_ptr<JVSmartHomeDataProtocolImpl> sharedInstance();

    // "group.<CFBundleIdentifier>" when the app bundle (the containing app,
    // for an extension) has a non-empty "PlugIns" folder; "" otherwise.
    static std::string suiteNameForBundle(const std::string& bundlePath, const std::string& bundleIdentifier);

    std::shared_ptr<NSUserDefaults> groupUserdefault();
    // 0 when none is stored.
    std::int64_t currentHomeId() override;
    // The cached record of the stored id; null when the cache has none.
    std::shared_ptr<JarvoSmartHomeModel> getCurrentHome() override;
    void updateCurrentHomeId(std::int64_t homeId) override;
    void clearCurrentHome() override;
};
