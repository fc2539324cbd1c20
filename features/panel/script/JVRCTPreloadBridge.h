#pragma once
// JVRCTPreloadBridge: a panel bridge started ahead of time on the app's base
// bundle ("ios.base.jsbundle"), so opening a panel only runs the panel's own
// script. One bridge is kept warm; taking it starts the next at once.
//
// Each warm bridge has a folder of its own in Documents,
// "__current_panel__" followed by a number no other bridge of the process
// used; just before a panel's script runs that folder becomes a link to the
// panel's folder in the store, and the script is read through it. The link
// goes when the bridge goes.
//
//   auto bridge = JVRCTPreloadBridge::getPreloadBaseJsBridge();
//   bridge->loadBizBundleURL("file:///.../panel/<uiId>_<ver>_biz/main.jsbundle");
//
// Thread rule: main queue.
#include <memory>
#include <string>

#include "features/panel/script/JVRCTBridge.h"

class JVRCTPreloadBridge : public JVRCTBridge {
    JV_CLASS(JVRCTPreloadBridge, JVRCTBridge)
public:
    static std::shared_ptr<JVRCTPreloadBridge> createPreloadBridge();
    static std::shared_ptr<JVRCTPreloadBridge> getPreloadBaseJsBridge();
    // Drops the warm bridge (tests, and logout).
    static void clearWarmBridge();

    ~JVRCTPreloadBridge() override;

    // The bridge's folder number, fixed on first use and never reused.
    const std::string& suffixId();
    // Documents/"__current_panel__<suffixId>".
    std::string bridgeFolder();

    // Links the bridge folder to the script's folder and runs the script on
    // this bridge; posts the script-did-load or script-failed-to-load
    // notification. A failure also stops the bridge and raises the fatal
    // error; a link that cannot be made sends panel event 3.
    void loadBizBundleURL(const std::string& fileURL);
    const std::string& bizBundleURL() const { return m_bizBundleURL; }

    // The developer reload: only with developer mode on and a script loaded.
    // The bridge starts again on the base bundle; kReloadDelay later the
    // panel's script goes in again and its root view runs once it loaded.
    static constexpr double kReloadDelay = 0.5;
    void reload();

private:
    std::string m_bizBundleURL;
    std::string m_suffixId;
};

// Gives every preloaded bridge the base bundle: its location in the bridge's
// folder, its bytes read from the app bundle once per process.
class JVRCTPanelBridgeDelegate : public ScriptBridgeDelegate {
public:
    static std::shared_ptr<JVRCTPanelBridgeDelegate> sharedInstance();
    std::string bundleURLForBridge(ScriptBridge& bridge) override;
    void loadSourceForBridge(ScriptBridge& bridge,
        std::function<void(std::optional<NSError>, ScriptSource)> done) override;
};
