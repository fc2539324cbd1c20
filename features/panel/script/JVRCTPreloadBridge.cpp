/*
 * Keeps one script bridge started ahead on the base bundle and runs a panel's script on it when a
 * panel opens. Control goes from getPreloadBaseJsBridge, which hands out the warm bridge and
 * starts its successor, to loadBizBundleURL, which links the bridge's folder to the panel's, reads
 * the script through it and queues it. The bridge, its delegate and its destructor all build on
 * the one number that suffixId fixes. Results come back on the main queue as notifications, and
 * reload repeats the same load after a new set-up.
 */
#include "features/panel/script/JVRCTPreloadBridge.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "features/panel/screens/JVPanelLogHelper.h"
#include "features/panel/screens/JVPanelSDKInternalUtility.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/script/ScriptRootView.h"
#include "platform/script/ScriptRuntime.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<JVRCTPreloadBridge>& warmSlot()
{
    // The slot is allocated once and never freed, so no static destructor tears a bridge down
    // while the process exits.
    static std::shared_ptr<JVRCTPreloadBridge>& warm = *new std::shared_ptr<JVRCTPreloadBridge>();
    return warm;
}

std::atomic<std::uint64_t> folderCounter { 0 };

std::string pathOf(const std::string& url)
{
    // The prefix is seven characters long, and a plain path passes unchanged. Percent escapes are
    // not decoded.
    return url.starts_with("file://") ? url.substr(7) : url;
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string; nullopt means only that the file could not be opened.
    return text.str();
}

} // namespace

std::shared_ptr<JVRCTPreloadBridge> JVRCTPreloadBridge::createPreloadBridge()
{
    auto bridge = std::make_shared<JVRCTPreloadBridge>();
    bridge->setDelegate(JVRCTPanelBridgeDelegate::sharedInstance());
    bridge->devSettings().setIsDevModeEnabled(false);
    // setUp comes last so that the start finds the delegate, which supplies the base bundle,
    // already in place.
    bridge->setUp();
    return bridge;
}

std::shared_ptr<JVRCTPreloadBridge> JVRCTPreloadBridge::getPreloadBaseJsBridge()
{
    // The slot is empty on the first call and after clearWarmBridge; the caller then gets a bridge
    // that has only just started.
    if (!warmSlot())
        warmSlot() = createPreloadBridge();
    auto taken = warmSlot();
    // Noted before the replacement is made and put back after it, so starting a spare leaves the
    // runtime's current bridge as it was.
    auto current = ScriptRuntime::currentBridge();
    warmSlot() = createPreloadBridge();
    ScriptRuntime::setCurrentBridge(current);
    return taken;
}

void JVRCTPreloadBridge::clearWarmBridge()
{
    // Dropping the slot alone would only give up one reference, so the bridge is stopped first.
    if (warmSlot())
        warmSlot()->invalidate();
    warmSlot().reset();
}

JVRCTPreloadBridge::~JVRCTPreloadBridge()
{
    // A bridge that never used its folder has no number. Without this check bridgeFolder would
    // draw a new one to look for a link that was never made.
    if (m_suffixId.empty())
        return;
    std::error_code ec;
    fs::path folder = bridgeFolder();
    // symlink_status looks at the link and not at its target, so only the link goes and the
    // panel's own files stay.
    if (fs::is_symlink(fs::symlink_status(folder, ec)))
        fs::remove(folder, ec);
}

const std::string& JVRCTPreloadBridge::suffixId()
{
    // A number of its own: two open panels never share (or steal) a link.
    if (m_suffixId.empty())
        m_suffixId = std::to_string(folderCounter++);
    return m_suffixId;
}

std::string JVRCTPreloadBridge::bridgeFolder()
{
    return documentsDirectory() + "/__current_panel__" + suffixId();
}

void JVRCTPreloadBridge::loadBizBundleURL(const std::string& fileURL)
{
    m_bizBundleURL = fileURL;
    fs::path script = pathOf(fileURL);
    fs::path panelFolder = script.parent_path();
    fs::path folder = bridgeFolder();
    std::error_code ec;
    if (fs::is_directory(panelFolder, ec)) {
        fs::create_directories(folder.parent_path(), ec);
        // A second load on this bridge, as in a reload, finds its earlier link here, and a new
        // link cannot be made over an existing name.
        if (fs::is_symlink(fs::symlink_status(folder, ec)))
            fs::remove(folder, ec);
        // The target is made absolute because a relative one would be resolved from the link's own
        // folder, not from the working directory.
        fs::create_directory_symlink(fs::absolute(panelFolder), folder, ec);
        if (ec) {
            ScriptRuntime::log("warn", "panel folder link failed: " + ec.message());
            // The script is still read through the bridge folder below.
            std::string domain = ec.category() == std::system_category() || ec.category() == std::generic_category()
                ? std::string("NSPOSIXErrorDomain")
                : std::string(ec.category().name());
            // An access error with value 13 in the generic category is sent as
            // "NSPOSIXErrorDomain,13".
            JVPanelLogHelper::panel_trackEvent(3, Value::dict({ { "errorCode", domain + "," + std::to_string(ec.value()) } }));
        }
    }
    std::string location = (folder / script.filename()).string();
    auto code = readFile(location);
    // Without a usable link the script is read from the store directly, yet the engine still gets
    // the location in the bridge folder as its source name.
    if (!code)
        code = readFile(script.string());
    auto self = std::static_pointer_cast<JVRCTPreloadBridge>(shared_from_this());
    std::weak_ptr<JVRCTPreloadBridge> weak = self;
    // The weak reference keeps a pending script from holding a closed panel's bridge alive; once
    // the bridge is gone nothing is posted.
    auto finish = [weak](std::optional<NSError> error) {
        DispatchQueue::main()->async([weak, error] {
            auto bridge = weak.lock();
            if (!bridge)
                return;
            Value info = Value::dict({ { "bridge", Value(bridge) } });
            if (error) {
                // A panel whose script failed runs nothing more on this bridge.
                bridge->invalidate();
                info.set("error", Value::dict({ { "domain", error->domain() }, { "code", Value(error->code()) },
                                      { "message", error->message() } }));
                NSNotificationCenter::defaultCenter().post(kScriptDidFailToLoadNotification, bridge, info);
                ScriptRuntime::reportFatalError(*error, {});
                return;
            }
            NSNotificationCenter::defaultCenter().post(kScriptDidLoadNotification, bridge, info);
        });
    };
    if (!code) {
        // Even this early failure is posted from a later main queue turn, after loadBizBundleURL
        // has returned.
        finish(NSError(kScriptErrorDomain, 2, "cannot read the panel script at " + script.string()));
        return;
    }
    enqueueApplicationScript(std::move(*code), "file://" + location, finish);
}

void JVRCTPreloadBridge::reload()
{
    // createPreloadBridge turns developer mode off, so this does nothing until it is switched on.
    if (!devSettings().isDevModeEnabled() || m_bizBundleURL.empty())
        return;
    auto self = std::static_pointer_cast<JVRCTPreloadBridge>(shared_from_this());
    NSNotificationCenter::defaultCenter().post(kScriptBridgeWillReloadNotification, self);
    std::weak_ptr<JVRCTPreloadBridge> weak = self;
    DispatchQueue::main()->async([weak] {
        auto bridge = weak.lock();
        if (!bridge)
            return;
        bridge->invalidate();
        // The base bundle's own load must not run the panel again.
        if (auto root = bridge->rootView())
            NSNotificationCenter::defaultCenter().removeObserver(root.get(), kScriptDidLoadNotification);
        bridge->setUp();
        // Once the base bundle had its time, the panel's script goes in and
        // its screen runs again when it has loaded.
        DispatchQueue::main()->after(kReloadDelay, [weak] {
            auto bridge = weak.lock();
            if (!bridge)
                return;
            if (auto root = bridge->rootView()) {
                std::weak_ptr<ScriptRootView> weakRoot = root;
                // Added before the load below so the did-load post cannot be missed. It takes the
                // place of the observer removed earlier, and its closure holds both objects
                // weakly.
                NSNotificationCenter::defaultCenter().addObserver(root, kScriptDidLoadNotification,
                    [weak, weakRoot](const NSNotification&) {
                        auto bridge = weak.lock();
                        auto root = weakRoot.lock();
                        if (bridge && root)
                            bridge->runApplication(root->moduleName(), root->rootTag(), root->initialProperties());
                    },
                    bridge);
            }
            // The argument refers to m_bizBundleURL itself, so the load assigns that string to
            // itself, which std::string allows.
            bridge->loadBizBundleURL(bridge->bizBundleURL());
        });
    });
}

std::shared_ptr<JVRCTPanelBridgeDelegate> JVRCTPanelBridgeDelegate::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVRCTPanelBridgeDelegate>());
    return instance;
}

std::string JVRCTPanelBridgeDelegate::bundleURLForBridge(ScriptBridge& bridge)
{
    auto* preload = dynamic_cast<JVRCTPreloadBridge*>(&bridge);
    std::string folder = documentsDirectory() + "/__current_panel__" + (preload ? preload->suffixId() : std::string());
    return "file://" + folder + "/ios.base.jsbundle";
}

void JVRCTPanelBridgeDelegate::loadSourceForBridge(ScriptBridge& bridge,
    std::function<void(std::optional<NSError>, ScriptSource)> done)
{
    // Read from the app once per process.
    static const std::optional<std::string> base = [] {
        auto path = JVPanelSDKInternalUtility::rn_bundle()->pathForResource("ios.base", "jsbundle");
        // A miss is remembered too: if the first read fails, later bridges get the error without
        // another try.
        return path ? readFile(*path) : std::nullopt;
    }();
    std::string url = bundleURLForBridge(bridge);
    // The URL is worked out before the hop because the bridge is only a reference and may be gone
    // when the block runs. It names the source; the bytes come from base.
    DispatchQueue::main()->async([done, url] {
        if (!base)
            done(NSError(kScriptErrorDomain, 2, "the app has no ios.base.jsbundle"), {});
        else
            done(std::nullopt, ScriptSource { url, *base });
    });
}
