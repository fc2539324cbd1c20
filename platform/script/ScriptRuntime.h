#pragma once
// Process-wide parts of the script runtime: the notification names it posts,
// the fatal-error hook, the log sink, and the bridge made last.
//
// The fatal-error hook receives every uncaught script exception (in a bundle,
// a callback, a timer, an event handler or a view handler) and every failed
// load, on the main queue. Without a hook the error is only logged.
//
//   if (!ScriptRuntime::fatalErrorHandler())
//       ScriptRuntime::setFatalErrorHandler([](const NSError& e, const std::string& stack) { ... });
//
// Thread rule: the setters and getters are safe from any thread; the hook
// and the log sink are called on the main queue and the bridge's queue
// respectively.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/NSError.h"

class ScriptBridge;

// Object: the root view. Posted on the main queue once its first frame is on.
inline constexpr const char* kScriptContentDidAppearNotification = "JVScriptContentDidAppearNotification";
// Object: the bridge; userInfo {"bridge"}. After the base bundle, and after
// each application script, ran.
inline constexpr const char* kScriptDidLoadNotification = "JVScriptDidLoadNotification";
// Object: the bridge; userInfo {"bridge", "error": {"domain", "code", "message", "stack"}}.
inline constexpr const char* kScriptDidFailToLoadNotification = "JVScriptDidFailToLoadNotification";
// Object: the bridge. Posted before a reload starts.
inline constexpr const char* kScriptBridgeWillReloadNotification = "JVScriptBridgeWillReloadNotification";
// Object: the bridge; userInfo {"module", "bridge"}. Posted for each native module the bridge made.
inline constexpr const char* kScriptModuleDidInitializeNotification = "JVScriptModuleDidInitializeNotification";

// Error domain of the runtime's own errors (script exceptions, load failures).
inline constexpr const char* kScriptErrorDomain = "JVScriptErrorDomain";
// Its code for a call that ran past the engine's time limit (1: a script
// exception, 2: a bundle that cannot be read).
inline constexpr int kScriptTimeLimitErrorCode = 3;

class ScriptRuntime {
public:
    using FatalErrorHandler = std::function<void(const NSError& error, const std::string& stack)>;
    using LogHandler = std::function<void(const std::string& level, const std::string& message)>;

    static void setFatalErrorHandler(FatalErrorHandler handler);
    static FatalErrorHandler fatalErrorHandler();
    // Raises a fatal error: the hook on the main queue, or the log.
    static void reportFatalError(const NSError& error, const std::string& stack);

    // console.* of scripts and the runtime's own warnings; stderr when unset.
    static void setLogHandler(LogHandler handler);
    static void log(const std::string& level, const std::string& message);

    // The bridge made or set up last (the platform's "current bridge").
    static std::shared_ptr<ScriptBridge> currentBridge();
    static void setCurrentBridge(const std::shared_ptr<ScriptBridge>& bridge);

    // True in builds that may show developer menus (debug builds).
    static constexpr bool developerMenusAvailable()
    {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }
};

// A bridge's developer settings. The developer menu and shake-to-show take
// effect only where developerMenusAvailable(); release builds keep them off
// whatever a caller sets.
class ScriptDevSettings {
public:
    bool isDevModeEnabled() const { return m_devMode && ScriptRuntime::developerMenusAvailable(); }
    void setIsDevModeEnabled(bool on) { m_devMode = on; }
    bool isShakeToShowDevMenuEnabled() const { return m_shake && ScriptRuntime::developerMenusAvailable(); }
    void setIsShakeToShowDevMenuEnabled(bool on) { m_shake = on; }

private:
    bool m_devMode { false };
    bool m_shake { false };
};
