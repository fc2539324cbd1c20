/*
 * Holds the process-wide hook, log sink and current bridge behind one mutex. Fatal errors hop to
 * the main queue and go to the hook, or to the log when there is none; the log in turn falls back
 * to stderr.
 */
#include "platform/script/ScriptRuntime.h"

#include <cstdio>
#include <mutex>

#include "platform/foundation/Dispatch.h"

namespace {

struct RuntimeState {
    std::mutex lock;
    ScriptRuntime::FatalErrorHandler fatal;
    ScriptRuntime::LogHandler log;
    // Weak, so being current does not keep a bridge alive.
    std::weak_ptr<ScriptBridge> current;
};

RuntimeState& state()
{
    // Never deleted, so it can still be used during static destruction.
    static RuntimeState& s = *new RuntimeState();
    return s;
}

} // namespace

void ScriptRuntime::setFatalErrorHandler(FatalErrorHandler handler)
{
    std::lock_guard lock(state().lock);
    state().fatal = std::move(handler);
}

ScriptRuntime::FatalErrorHandler ScriptRuntime::fatalErrorHandler()
{
    std::lock_guard lock(state().lock);
    return state().fatal;
}

void ScriptRuntime::reportFatalError(const NSError& error, const std::string& stack)
{
    // The hook is looked up when the block runs, so one set after the report but before then still
    // receives it.
    DispatchQueue::main()->async([error, stack] {
        if (auto handler = fatalErrorHandler())
            handler(error, stack);
        else
            log("error", "unhandled script error: " + error.description() + (stack.empty() ? "" : "\n" + stack));
    });
}

void ScriptRuntime::setLogHandler(LogHandler handler)
{
    std::lock_guard lock(state().lock);
    state().log = std::move(handler);
}

void ScriptRuntime::log(const std::string& level, const std::string& message)
{
    // Copied out and called unlocked, so a handler may itself call log or setLogHandler without
    // deadlock.
    LogHandler handler;
    {
        std::lock_guard lock(state().lock);
        handler = state().log;
    }
    if (handler)
        handler(level, message);
    else
        std::fprintf(stderr, "[script %s] %s\n", level.c_str(), message.c_str());
}

std::shared_ptr<ScriptBridge> ScriptRuntime::currentBridge()
{
    std::lock_guard lock(state().lock);
    return state().current.lock();
}

void ScriptRuntime::setCurrentBridge(const std::shared_ptr<ScriptBridge>& bridge)
{
    std::lock_guard lock(state().lock);
    state().current = bridge;
}
