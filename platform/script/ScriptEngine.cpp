/*
 * Runs script in one JavaScriptCore context and brackets each evaluation or global call with
 * enter() and leave(), so that one time budget covers the outermost call and everything nested in
 * it. While script runs, the engine calls shouldTerminate() about every 0.05 s; it records in
 * `ending` why the script must end, and takeException() later turns that, or an ordinary script
 * exception, into the returned ScriptException. Host functions come back in through invokeHost(),
 * which trades text and raises what throwError() left behind. A process-wide set of live contexts
 * feeds the memory report under its own mutex.
 */
#include "platform/script/ScriptEngine.h"

#include <atomic>
#include <cstring>
#include <list>
#include <mutex>
#include <set>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MemoryHolders.h"
#include "platform/foundation/MemoryTrim.h"
#include "platform/script/JavaScriptCoreCalls.h"

namespace {
// How often (real seconds) a running call looks at its limit and at stop().
constexpr double kWatchdogSlice = 0.05;

// The engines alive, for the memory report: each engine's heap, as the
// engine itself counts it (it takes its own lock, so any thread may ask).
struct LiveEngines {
    std::mutex lock;
    std::set<JSGlobalContextRef> contexts;

    LiveEngines()
    {
        MemoryHolders::set("script engines", [this] { return measure(); });
    }

    MemoryHolders::Held measure()
    {
        // Held through the whole sum: the destructor takes this lock to remove a context before
        // releasing it, so every context visited here is still alive.
        std::lock_guard<std::mutex> guard(lock);
        MemoryHolders::Held held { 0, contexts.size() };
        for (JSGlobalContextRef context : contexts)
            held.bytes += std::uint64_t(heapBytes(context));
        return held;
    }

    static double heapBytes(JSGlobalContextRef context)
    {
        JSObjectRef stats = JSGetMemoryUsageStatistics(context);
        if (!stats)
            return 0;
        double bytes = 0;
        // Two properties of the statistics object are added up; one that is missing or not a
        // number counts as nothing.
        for (const char* name : { "heapCapacity", "extraMemorySize" }) {
            JSStringRef key = JSStringCreateWithUTF8CString(name);
            JSValueRef value = JSObjectGetProperty(context, stats, key, nullptr);
            JSStringRelease(key);
            if (value && JSValueIsNumber(context, value))
                bytes += JSValueToNumber(context, value, nullptr);
        }
        return bytes;
    }
};

LiveEngines& liveEngines()
{
    // Never destroyed: an engine may outlive static destruction's order.
    static LiveEngines* shared = new LiveEngines;
    return *shared;
}

// Listed in every report, with nothing held before the first engine.
[[maybe_unused]] const bool kEnginesListed = (liveEngines(), true);
} // namespace

struct ScriptEngine::Impl {
    JSCContext* context { nullptr };
    // Host functions live as long as the context; their addresses are the
    // user data the engine hands back.
    std::list<HostFunction> functions;
    // Set by throwError() or by a caught C++ exception; invokeHost() empties it before throwing,
    // so one message is thrown once.
    std::optional<std::string> pendingThrow;

    std::atomic<double> limit { kDefaultCallTimeLimit };
    std::atomic<bool> stopped { false };
    // Of the outermost call now running, on the engine's thread.
    int depth { 0 };
    double callStart { 0 };
    // Watchdog looks since the outermost call began; times kWatchdogSlice, this is the script's
    // own running time.
    int slices { 0 };
    // Empty while nothing has cut the call short. Once set it stays until the outermost call is
    // over, so a further look during unwinding ends the script as well.
    std::optional<ScriptException::Ending> ending;

    // Called by the engine on its own thread once per slice a call runs.
    static bool shouldTerminate(JSContextRef context, void* data)
    {
        auto* impl = static_cast<Impl*>(data);
        // With the default limit of 10 s, about 200 slices must have been counted and 10 s must
        // have gone by on the platform clock. A limit of 0 skips the time test, yet the slices go
        // on so that stop() is still noticed.
        double limit = impl->limit.load();
        ++impl->slices;
        // Past the limit by its own running time and by the platform clock:
        // a test that moves the clock while a call runs never ends it early.
        if (impl->stopped.load())
            impl->ending = ScriptException::Ending::Stopped;
        else if (limit > 0 && impl->slices * kWatchdogSlice >= limit
            && Clock::current().monotonicNow() - impl->callStart >= limit)
            impl->ending = ScriptException::Ending::TimeLimit;
        if (impl->ending)
            return true;
        // The engine does not look again on its own once told to go on.
        watch(JSContextGetGroup(context), impl);
        return false;
    }

    static void watch(JSContextGroupRef group, Impl* impl)
    {
        JSContextGroupSetExecutionTimeLimit(group, kWatchdogSlice, &Impl::shouldTerminate, impl);
    }

    // Brackets every call into the engine; nothing when it must not start.
    std::optional<ScriptException> enter()
    {
        // Tested before depth goes up: a refused call leaves the count alone, and its caller
        // returns without leave().
        if (stopped.load())
            return ScriptException { "the script engine was stopped", {}, {}, 0, ScriptException::Ending::Stopped };
        // The outermost call alone starts the clock. A host function that calls the engine again
        // spends the same budget, so nesting cannot extend it.
        if (depth++ == 0) {
            callStart = Clock::current().monotonicNow();
            slices = 0;
            ending.reset();
        }
        return std::nullopt;
    }
    void leave() { --depth; }

    // Call it after leave(): depth is then 0 just for the outermost call, which alone reports and
    // clears `ending`. An early end takes precedence over whatever exception the context holds.
    std::optional<ScriptException> takeException()
    {
        JSCException* exception = jsc_context_get_exception(context);
        if (!exception && !(depth == 0 && ending))
            return std::nullopt;
        ScriptException result;
        if (depth == 0 && ending) {
            result.ending = *ending;
            result.message = *ending == ScriptException::Ending::TimeLimit
                ? "the script ran past its time limit"
                : "the script engine was stopped";
            ending.reset();
            if (exception)
                jsc_context_clear_exception(context);
            return result;
        }
        if (const char* message = jsc_exception_get_message(exception))
            result.message = message;
        // An error named TypeError with the message "x is undefined" gives "TypeError: x is
        // undefined".
        if (const char* name = jsc_exception_get_name(exception); name && *name)
            result.message = std::string(name) + ": " + result.message;
        if (const char* stack = jsc_exception_get_backtrace_string(exception))
            result.stack = stack;
        if (const char* uri = jsc_exception_get_source_uri(exception))
            result.sourceURL = uri;
        result.line = jsc_exception_get_line_number(exception);
        // Cleared last, because the strings read above belong to the exception, which the context
        // may release here.
        jsc_context_clear_exception(context);
        return result;
    }
};

namespace {

// Builds from a length, not a terminator, so a zero byte within the text does not cut it short.
// The caller owns the result and must unref it.
JSCValue* stringValue(JSCContext* context, const std::string& text)
{
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
    g_bytes_unref(bytes);
    return value;
}

JSCValue* byteArrayValue(JSCContext* context, const Bytes& bytes)
{
    JSCValue* value = jsc_value_new_typed_array(context, JSC_TYPED_ARRAY_UINT8, bytes.size());
    gsize length = 0;
    // The copy is made only when the array has exactly the size asked for; empty input skips
    // memcpy and gives an empty Uint8Array.
    if (void* data = jsc_value_typed_array_get_data(value, &length); data && length == bytes.size() && length > 0)
        std::memcpy(data, bytes.data(), length);
    return value;
}

std::string textOf(JSCValue* value)
{
    char* text = jsc_value_to_string(value);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// One per defined function, freed by the engine through the destroy callback given in
// defineFunction().
struct HostCall {
    ScriptEngine::Impl* impl;
    ScriptEngine::HostFunction* function;
};

JSCValue* invokeHost(GPtrArray* args, gpointer userData)
{
    auto* call = static_cast<HostCall*>(userData);
    std::vector<std::string> texts;
    texts.reserve(args->len);
    for (guint i = 0; i < args->len; ++i)
        texts.push_back(textOf(static_cast<JSCValue*>(g_ptr_array_index(args, i))));
    std::optional<std::string> result;
    // A C++ exception must not travel through the engine's frames, so it becomes a script
    // exception with its what() text. It replaces a message that throwError() stored earlier in
    // the same call.
    try {
        result = (*call->function)(texts);
    } catch (const std::exception& e) {
        call->impl->pendingThrow = std::string("host function failed: ") + e.what();
    }
    JSCContext* context = call->impl->context;
    if (call->impl->pendingThrow) {
        std::string message = std::move(*call->impl->pendingThrow);
        call->impl->pendingThrow.reset();
        jsc_context_throw(context, message.c_str());
        // The throw above decides the outcome; this value only satisfies the signature.
        return jsc_value_new_undefined(context);
    }
    if (!result)
        return jsc_value_new_undefined(context);
    return stringValue(context, *result);
}

} // namespace

ScriptEngine::ScriptEngine()
    : m_impl(std::make_unique<Impl>())
{
    m_impl->context = jsc_context_new();
    // Each GLib context has an engine (a context group) of its own, so the
    // watchdog speaks for this engine only.
    Impl::watch(JSContextGetGroup(jscContextGetJSContext(m_impl->context)), m_impl.get());
    std::lock_guard<std::mutex> guard(liveEngines().lock);
    liveEngines().contexts.insert(jscContextGetJSContext(m_impl->context));
}

// The context leaves the set before it is released, so the memory report cannot ask a dead one.
// The host functions in Impl go only after the context.
ScriptEngine::~ScriptEngine()
{
    {
        std::lock_guard<std::mutex> guard(liveEngines().lock);
        liveEngines().contexts.erase(jscContextGetJSContext(m_impl->context));
    }
    g_object_unref(m_impl->context);
    MemoryTrim::soon();
}

std::optional<ScriptException> ScriptEngine::evaluate(std::string_view code, const std::string& sourceURL,
    std::string* result)
{
    if (auto refused = m_impl->enter())
        return refused;
    // An exception left from earlier would otherwise be taken for this call's.
    jsc_context_clear_exception(m_impl->context);
    JSCValue* value = jsc_context_evaluate_with_source_uri(m_impl->context, code.data(), gssize(code.size()),
        sourceURL.c_str(), 1);
    m_impl->leave();
    if (value) {
        // Turning the value into text can run the script's own toString(), so takeException()
        // comes after it and reports what that throws as well.
        if (result)
            *result = textOf(value);
        g_object_unref(value);
    }
    return m_impl->takeException();
}

void ScriptEngine::defineFunction(const std::string& name, HostFunction function)
{
    // A list keeps its elements in place as it grows, so the pointer in HostCall stays valid.
    // Defining a name again replaces the global but keeps the earlier function, which script may
    // still hold.
    m_impl->functions.push_back(std::move(function));
    auto* call = new HostCall { m_impl.get(), &m_impl->functions.back() };
    JSCValue* value = jsc_value_new_function_variadic(m_impl->context, name.c_str(), G_CALLBACK(invokeHost), call,
        [](gpointer data) { delete static_cast<HostCall*>(data); }, JSC_TYPE_VALUE);
    jsc_context_set_value(m_impl->context, name.c_str(), value);
    g_object_unref(value);
}

std::optional<ScriptException> ScriptEngine::callGlobal(const std::string& name, const std::vector<std::string>& args,
    std::string* result)
{
    return call(name, args, nullptr, result);
}

std::optional<ScriptException> ScriptEngine::callGlobalWithBytes(const std::string& name,
    const std::vector<std::string>& args, const Bytes& bytes)
{
    return call(name, args, &bytes, nullptr);
}

std::optional<ScriptException> ScriptEngine::call(const std::string& name, const std::vector<std::string>& args,
    const Bytes* bytes, std::string* result)
{
    if (auto refused = m_impl->enter())
        return refused;
    jsc_context_clear_exception(m_impl->context);
    JSCValue* function = jsc_context_get_value(m_impl->context, name.c_str());
    if (!function || !jsc_value_is_function(function)) {
        if (function)
            g_object_unref(function);
        // This return skips the normal path, so it balances enter() itself.
        m_impl->leave();
        return ScriptException { name + " is not a function", {}, {}, 0 };
    }
    std::vector<JSCValue*> params;
    params.reserve(args.size());
    for (const auto& arg : args)
        params.push_back(stringValue(m_impl->context, arg));
    // Bytes go last: with two texts in `args`, the script function gets them as its third
    // argument.
    if (bytes)
        params.push_back(byteArrayValue(m_impl->context, *bytes));
    JSCValue* returned = jsc_value_function_callv(function, guint(params.size()), params.data());
    m_impl->leave();
    // The call takes over none of these references, so each one made above is dropped here.
    for (JSCValue* param : params)
        g_object_unref(param);
    g_object_unref(function);
    if (returned) {
        if (result)
            *result = textOf(returned);
        g_object_unref(returned);
    }
    return m_impl->takeException();
}

void ScriptEngine::throwError(const std::string& message)
{
    // Waits here until the running host function returns to invokeHost(), so it has meaning only
    // during such a call and on the engine's thread.
    m_impl->pendingThrow = message;
}

void ScriptEngine::setCallTimeLimit(double seconds)
{
    // Negative values and NaN become 0, no limit. A running call reads the new value at its next
    // slice.
    m_impl->limit = seconds > 0 ? seconds : 0;
}

double ScriptEngine::callTimeLimit() const
{
    return m_impl->limit;
}

void ScriptEngine::stop()
{
    // Sets a flag that is never cleared. Running script sees it at the next slice; a host function
    // in progress is not interrupted and returns first.
    m_impl->stopped = true;
}
