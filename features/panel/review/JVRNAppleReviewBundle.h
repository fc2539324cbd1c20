#pragma once
// JVRNAppleReviewBundle: the store-review script app's bundle. It ships in
// the app as "rnReview.tar.gz" and is unpacked into the Documents folder
// "rnr"; its "main.jsbundle" runs only when its SHA-1 is the one recorded
// at unpacking and, when the brand configures one, the configured digest.
// An installed bundle whose digest differs from the configured one is
// replaced by the shipped archive (an app update brings a newer app).
//
//   JVRNAppleReviewBundle::setupWithRNTarFile(*bundle->pathForResource("rnReview", "tar.gz"), config->rnReviewSha1(), "JVApp");
//   auto bridge = JVRCTBridge with JVRNAppleReviewBundle::sharedInstance() as delegate
//
// Thread rule: setup on the main queue (it waits while the archive
// unpacks); the delegate calls from any thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/script/ScriptBridge.h"

// Key of the installed bundle's digest in the key-value store.
inline constexpr const char* kJVReviewBundleDigestKey = "jv_review_jsbundle_sha1";

class JVRNAppleReviewBundle : public ScriptBridgeDelegate {
public:
    static std::shared_ptr<JVRNAppleReviewBundle> sharedInstance();

    // Keeps the three values (an empty module name keeps the earlier one)
    // and installs the archive when needed.
    static void setupWithRNTarFile(const std::string& archivePath, const std::string& sha1, const std::string& moduleName);
    static std::string moduleName();
    static std::string installedBundlePath();
    // The installed bundle's script when it passes the digest checks.
    static std::optional<std::string> checkedBundleCode();

    std::string bundleURLForBridge(ScriptBridge& bridge) override;
    void loadSourceForBridge(ScriptBridge& bridge,
        std::function<void(std::optional<NSError>, ScriptSource)> done) override;
};
