/*
 * Carries a script's call into a native module's method and the answer or events back out. A
 * ScriptCall reads the arguments and makes ScriptCallbacks; these share one ScriptCallState, whose
 * settled flag lets a single callback through and whose ids list the script functions to free with
 * it. ScriptModule keeps methods by name for invoke, while module factories sit in a process-wide
 * table under a lock.
 */
#include "platform/script/ScriptModule.h"

#include <atomic>
#include <mutex>

#include "platform/script/ScriptBridge.h"
#include "platform/script/ScriptCallState.h"

// Runs when the last ScriptCall or ScriptCallback sharing the state goes, so a method that stores
// a callback keeps the script functions alive. A settled call skips this, its ids having gone
// along with the invocation.
ScriptCallState::~ScriptCallState()
{
    // A call dropped without an answer still frees its script functions.
    if (!settled.load() && !ids.empty())
        if (auto b = bridge.lock())
            b->releaseCallbacks(ids);
}

ScriptCallback::ScriptCallback(std::shared_ptr<ScriptCallState> state, std::int64_t id)
    : m_state(std::move(state))
    , m_id(id)
{
}

bool ScriptCallback::operator()(Value::Array args) const
{
    // The atomic exchange picks one winner when success and failure callbacks race on two threads.
    // A true result means this callback settled the call; the script function does not run if the
    // bridge is already gone.
    if (!m_state || m_state->settled.exchange(true))
        return false;
    if (auto b = m_state->bridge.lock())
        b->invokeCallback(m_id, args, m_state->ids);
    return true;
}

bool ScriptCallback::callWithBytes(Bytes bytes, Value::Array more) const
{
    if (!m_state || m_state->settled.exchange(true))
        return false;
    if (auto b = m_state->bridge.lock())
        b->invokeCallbackWithBytes(m_id, std::move(bytes), more, m_state->ids);
    return true;
}

bool ScriptCallback::operator()(const NSError& error) const
{
    return (*this)(Value::Array { Value::dict({ { "code", Value(error.code()) }, { "message", error.message() },
        { "domain", error.domain() } }) });
}

ScriptCall::ScriptCall(Value args, std::shared_ptr<ScriptCallState> state)
    : m_args(std::move(args))
    , m_state(std::move(state))
{
}

const Value& ScriptCall::operator[](std::size_t index) const
{
    const Value& arg = m_args[index];
    // Script arguments ("Al", fn) arrive as ["Al", {"__jvCallback": 7}]: index 0 reads "Al", index
    // 1 reads nil here, and callback(1) gives function 7.
    if (arg.isDictionary() && arg.count() == 1 && arg.contains("__jvCallback"))
        return Value::nil();
    return arg;
}

ScriptCallback ScriptCall::callback(std::size_t index) const
{
    const Value& arg = m_args[index];
    if (!m_state || !arg.isDictionary() || arg.count() != 1 || !arg.contains("__jvCallback"))
        return {};
    return ScriptCallback(m_state, arg["__jvCallback"].intValue());
}

bool ScriptCall::isSettled() const
{
    return m_state && m_state->settled.load();
}

std::vector<std::string> ScriptModule::methodNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, method] : m_methods)
        names.push_back(name);
    return names;
}

bool ScriptModule::invoke(const std::string& name, const ScriptCall& call)
{
    auto found = m_methods.find(name);
    if (found == m_methods.end())
        return false;
    found->second(call);
    return true;
}

void ScriptModule::exportMethod(std::string name, Method method)
{
    m_methods[std::move(name)] = std::move(method);
}

void ScriptModule::exportPromiseMethod(std::string name, Method method)
{
    // Copied before the move below empties the name. The method goes into the common table too, so
    // invoke and methodNames cover it.
    m_promiseMethods.push_back(name);
    exportMethod(std::move(name), std::move(method));
}

std::vector<std::string> ScriptModule::promiseMethodNames() const
{
    return m_promiseMethods;
}

bool ScriptEventEmitter::sendEventWithName(const std::string& name, const Value& body)
{
    auto events = supportedEvents();
    if (std::find(events.begin(), events.end(), name) == events.end()) {
        ScriptRuntime::log("warn", "\"" + name + "\" is not a supported event of " + moduleName());
        return false;
    }
    auto b = bridge();
    if (!b)
        return false;
    b->sendModuleEvent(moduleName(), name, body);
    return true;
}

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, ScriptModuleRegistry::Factory> factories;
};

Registry& registry()
{
    // Built on first use, because registrations run from static initializers in no fixed order
    // across source files, and never deleted, so it outlives static destruction.
    static Registry& r = *new Registry();
    return r;
}

} // namespace

void ScriptModuleRegistry::registerModule(const std::string& className, Factory factory)
{
    std::lock_guard lock(registry().lock);
    registry().factories[className] = std::move(factory);
}

std::vector<std::pair<std::string, ScriptModuleRegistry::Factory>> ScriptModuleRegistry::modules()
{
    std::lock_guard lock(registry().lock);
    // A copy, so callers run the factories after the lock is released.
    return { registry().factories.begin(), registry().factories.end() };
}
