#pragma once
// ScriptBridge: one script context with its native modules, its own serial
// queue and its root views.
//
// A bridge starts when setUp() runs: it makes one instance of each
// registered native module (on the calling thread, the main one), then on
// its queue creates the context, runs the runtime's prelude, and loads the
// base bundle: from its delegate when it has one, else from the file of its
// bundle URL ("file:///path" or a plain path). Application scripts
// (enqueueApplicationScript) and everything scripts do later run on the
// same queue, one at a time, after the base bundle. Views never change
// there: renders go to the main queue (ScriptRootView).
//
//   auto bridge = ScriptBridge::make("file:///data/panel/lamp/main.jsbundle");
//   auto root = ScriptRootView::make(bridge, "JVRCTApp", Value::dict({{"devInfo", info}}));
//
// Thread rule: make, setUp, invalidate and the root-view calls on the main
// queue; sendAppEvent, enqueueApplicationScript and the accessors from any
// thread.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "platform/script/ScriptFetch.h"
#include "platform/script/ScriptPerformanceLogger.h"
#include "platform/script/ScriptRuntime.h"

class ScriptModule;
class ScriptRootView;
class ScriptEngine;
struct ScriptException;

struct ScriptSource {
    std::string url;
    std::string code;
};

// Gives a bridge its base bundle. loadSource must call `done` exactly once,
// from any thread.
class ScriptBridgeDelegate {
public:
    virtual ~ScriptBridgeDelegate() = default;
    virtual std::string bundleURLForBridge(ScriptBridge& bridge) = 0;
    virtual void loadSourceForBridge(ScriptBridge& bridge,
        std::function<void(std::optional<NSError> error, ScriptSource source)> done) = 0;
};

class ScriptBridge : public NSObject {
    JV_CLASS(ScriptBridge, NSObject)
public:
    // A bridge that loads its base bundle from `bundleURL`, set up at once.
    static std::shared_ptr<ScriptBridge> make(std::string bundleURL);
    // A bridge whose delegate gives the bundle, set up at once.
    static std::shared_ptr<ScriptBridge> make(std::shared_ptr<ScriptBridgeDelegate> delegate);

    ScriptBridge();
    ~ScriptBridge() override;

    void setBundleURL(std::string url) { m_bundleURL = std::move(url); }
    void setDelegate(std::shared_ptr<ScriptBridgeDelegate> delegate) { m_delegate = std::move(delegate); }
    // The delegate's location when there is a delegate.
    std::string bundleURL();

    // Starts (or, after invalidate, restarts) the bridge; it becomes the
    // runtime's current bridge.
    void setUp();
    // Stops the bridge: queued work is dropped, timers stop, modules go.
    void invalidate();
    bool isValid() const { return m_valid.load(); }
    // True once the base bundle ran.
    bool isLoaded() const { return m_loaded.load(); }

    // Runs `code` after the base bundle; `completion` (optional) is called
    // on the bridge's queue with the script's error, if any. A failing
    // script also posts the failed-to-load notification and raises the
    // fatal error.
    void enqueueApplicationScript(std::string code, std::string url,
        std::function<void(std::optional<NSError>)> completion = nullptr);

    // The global (app event) channel: DeviceEventEmitter listeners.
    void sendAppEvent(const std::string& name, const Value& body = {});
    // A module's own channel; used by ScriptEventEmitter.
    void sendModuleEvent(const std::string& moduleName, const std::string& name, const Value& body);

    std::vector<std::shared_ptr<ScriptModule>> modules() const;
    std::shared_ptr<ScriptModule> moduleForName(const std::string& name) const;
    template<class T> std::shared_ptr<T> moduleOfType() const
    {
        for (const auto& m : modules())
            if (auto t = std::dynamic_pointer_cast<T>(m))
                return t;
        return nullptr;
    }

    ScriptDevSettings& devSettings() { return m_devSettings; }
    // What the scripts' fetch() may reach (ScriptFetch.h); nothing at first.
    ScriptFetchPolicy& fetchPolicy() { return m_fetchPolicy; }
    ScriptPerformanceLogger& performanceLogger() { return m_performance; }
    std::shared_ptr<DispatchQueue> scriptQueue() const { return m_queue; }
    // Seconds one script call may run (ScriptEngine::kDefaultCallTimeLimit
    // unless set), for this bridge's engine now and after a restart.
    void setCallTimeLimit(double seconds);

    // Root views (ScriptRootView calls these).
    int registerRootView(const std::shared_ptr<ScriptRootView>& root);
    void unregisterRootView(int rootTag);
    void runApplication(const std::string& moduleName, int rootTag, const Value& initialProperties);
    void dispatchViewEvent(int rootTag, std::int64_t handlerId, const Value& body);

    // Called by callbacks (ScriptCallback).
    void invokeCallback(std::int64_t id, const Value::Array& args, const std::vector<std::int64_t>& release);
    void invokeCallbackWithBytes(std::int64_t id, Bytes bytes, const Value::Array& more,
        const std::vector<std::int64_t>& release);
    void releaseCallbacks(const std::vector<std::int64_t>& release);

    // Runs `task` on the bridge's queue once the base bundle ran, with the
    // engine; dropped when the bridge is invalidated first.
    void performWithEngine(std::function<void(ScriptEngine&)> task);

    // For tests and benchmarks: runs the bridge's queue and the main queue
    // until neither has work left. Main thread only.
    void waitForIdle();
    // For tests: expires once this bridge's engine has gone, which happens on
    // the bridge's queue some time after the bridge itself.
    std::weak_ptr<const void> engineLifetime() const
    {
        std::lock_guard lock(m_lock);
        return m_engine;
    }

private:
    struct Engine;
    void startOnQueue(std::uint64_t generation, std::optional<NSError> loadError, ScriptSource source);
    void enqueue(std::function<void(ScriptEngine&)> task);
    void runTask(std::uint64_t generation, const std::function<void(ScriptEngine&)>& task);
    void failed(const ScriptException& exception, bool isLoad);
    void postLoadNotification(bool ok, const std::optional<NSError>& error, const std::string& stack);
    void installHostFunctions(ScriptEngine& engine);

    std::string m_bundleURL;
    std::shared_ptr<ScriptBridgeDelegate> m_delegate;
    std::shared_ptr<DispatchQueue> m_queue;
    ScriptDevSettings m_devSettings;
    ScriptFetchPolicy m_fetchPolicy;
    ScriptPerformanceLogger m_performance;

    mutable std::mutex m_lock;
    std::shared_ptr<Engine> m_engine;
    std::vector<std::shared_ptr<ScriptModule>> m_modules;
    std::vector<std::function<void(ScriptEngine&)>> m_waiting;
    std::map<int, std::weak_ptr<ScriptRootView>> m_roots;
    int m_nextRootTag { 1 };
    std::atomic<std::uint64_t> m_generation { 0 };
    std::atomic<bool> m_valid { false };
    std::atomic<bool> m_loaded { false };
    std::atomic<double> m_callTimeLimit { 0 };
};
