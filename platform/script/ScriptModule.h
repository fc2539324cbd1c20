#pragma once
// Native modules: objects a bridge makes for its scripts, reached there as
// NativeModules.<name>.<method>(args..., callbacks...).
//
// A module class registers by name when its library loads
// (JV_REGISTER_SCRIPT_MODULE); every bridge makes one instance of each. A
// module names its method queue: the main queue, another queue, or none
// (the bridge's own queue, for modules that touch nothing else). Methods are
// asynchronous; their callbacks settle the call: the first one called runs
// once and every other callback of that call is dropped.
//
//   class Greeter : public ScriptModule {
//       JV_CLASS(Greeter, ScriptModule)
//   public:
//       Greeter() { exportMethod("hello", [](const ScriptCall& c) { c.callback(1)({ "hi " + c[0].stringValue() }); }); }
//   };
//   JV_REGISTER_SCRIPT_MODULE(Greeter)
//
// Thread rule: a method runs on the module's method queue; callbacks and
// sendEventWithName may be called from any thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class ScriptBridge;

// One call's settlement; shared by its callbacks.
struct ScriptCallState;

// A script function handed to a native method. Empty when the script passed
// no function there. Calling it after the call settled does nothing.
class ScriptCallback {
public:
    ScriptCallback() = default;
    ScriptCallback(std::shared_ptr<ScriptCallState> state, std::int64_t id);
    explicit operator bool() const { return m_state != nullptr; }
    // Calls the function with `args` as its arguments; false when the call had
    // already settled (or the callback is empty).
    bool operator()(Value::Array args = {}) const;
    // The error convention: one object {"code", "message", "domain"}.
    bool operator()(const NSError& error) const;
    // Calls the function with a Uint8Array of `bytes`, then `more`.
    bool callWithBytes(Bytes bytes, Value::Array more = {}) const;

private:
    std::shared_ptr<ScriptCallState> m_state;
    std::int64_t m_id { 0 };
};

class ScriptCall {
public:
    ScriptCall(Value args, std::shared_ptr<ScriptCallState> state);
    // The argument at `index`; nil when missing or a function.
    const Value& operator[](std::size_t index) const;
    ScriptCallback callback(std::size_t index) const;
    std::size_t count() const { return m_args.count(); }
    // A promise method's two settling functions, its last two arguments:
    // resolve(value) and reject({code, message, domain}).
    ScriptCallback resolver() const { return count() >= 2 ? callback(count() - 2) : ScriptCallback(); }
    ScriptCallback rejecter() const { return count() >= 1 ? callback(count() - 1) : ScriptCallback(); }
    bool isSettled() const;

private:
    Value m_args;
    std::shared_ptr<ScriptCallState> m_state;
};

class ScriptModule : public NSObject {
    JV_CLASS(ScriptModule, NSObject)
public:
    using Method = std::function<void(const ScriptCall& call)>;

    // The name scripts see; the class name unless a module says otherwise.
    virtual std::string moduleName() const { return className(); }
    // nullptr: the bridge's own queue.
    virtual std::shared_ptr<DispatchQueue> methodQueue() const { return DispatchQueue::main(); }
    // Values scripts read as properties of the module object
    // (NativeModules.<name>.<key>): a dictionary, asked for once per bridge,
    // the first time a script reaches the module, on the bridge's script
    // queue; so it may read only what is safe to read from there. Nil: none.
    virtual Value constantsToExport() const { return {}; }

    std::vector<std::string> methodNames() const;
    // The methods that return a promise to scripts.
    std::vector<std::string> promiseMethodNames() const;
    // Runs the method now, on the calling thread; false when unknown.
    bool invoke(const std::string& name, const ScriptCall& call);

    std::shared_ptr<ScriptBridge> bridge() const { return m_bridge.lock(); }
    void setBridge(const std::shared_ptr<ScriptBridge>& bridge) { m_bridge = bridge; }

protected:
    void exportMethod(std::string name, Method method);
    // Scripts get a promise; the method settles it with call.resolver() or
    // call.rejecter(), once.
    void exportPromiseMethod(std::string name, Method method);

private:
    std::map<std::string, Method> m_methods;
    std::vector<std::string> m_promiseMethods;
    std::weak_ptr<ScriptBridge> m_bridge;
};

// A module with an event channel of its own, reached by scripts through
// new NativeEventEmitter(NativeModules.<name>).addListener(event, fn).
class ScriptEventEmitter : public ScriptModule {
    JV_CLASS(ScriptEventEmitter, ScriptModule)
public:
    virtual std::vector<std::string> supportedEvents() const { return {}; }
    // Sends on this module's channel; names it does not support are refused
    // with a warning. False when refused or there is no bridge.
    bool sendEventWithName(const std::string& name, const Value& body = {});
};

class ScriptModuleRegistry {
public:
    using Factory = std::function<std::shared_ptr<ScriptModule>()>;
    static void registerModule(const std::string& className, Factory factory);
    // Registered classes, in name order.
    static std::vector<std::pair<std::string, Factory>> modules();
};

#define JV_REGISTER_SCRIPT_MODULE(Cls)                                                                   \
    namespace {                                                                                          \
    const bool jvScriptModuleRegistered_##Cls = (ScriptModuleRegistry::registerModule(#Cls,              \
                                                     [] { return std::make_shared<Cls>(); }),           \
        true);                                                                                           \
    }
