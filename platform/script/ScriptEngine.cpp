#include "platform/script/ScriptEngine.h"

#include <jsc/jsc.h>

#include <list>

struct ScriptEngine::Impl {
    JSCContext* context { nullptr };
    // Host functions live as long as the context; their addresses are the
    // user data the engine hands back.
    std::list<HostFunction> functions;
    std::optional<std::string> pendingThrow;

    std::optional<ScriptException> takeException()
    {
        JSCException* exception = jsc_context_get_exception(context);
        if (!exception)
            return std::nullopt;
        ScriptException result;
        if (const char* message = jsc_exception_get_message(exception))
            result.message = message;
        if (const char* name = jsc_exception_get_name(exception); name && *name)
            result.message = std::string(name) + ": " + result.message;
        if (const char* stack = jsc_exception_get_backtrace_string(exception))
            result.stack = stack;
        if (const char* uri = jsc_exception_get_source_uri(exception))
            result.sourceURL = uri;
        result.line = jsc_exception_get_line_number(exception);
        jsc_context_clear_exception(context);
        return result;
    }
};

namespace {

JSCValue* stringValue(JSCContext* context, const std::string& text)
{
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
    g_bytes_unref(bytes);
    return value;
}

std::string textOf(JSCValue* value)
{
    char* text = jsc_value_to_string(value);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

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
}

ScriptEngine::~ScriptEngine()
{
    g_object_unref(m_impl->context);
}

std::optional<ScriptException> ScriptEngine::evaluate(std::string_view code, const std::string& sourceURL,
    std::string* result)
{
    jsc_context_clear_exception(m_impl->context);
    JSCValue* value = jsc_context_evaluate_with_source_uri(m_impl->context, code.data(), gssize(code.size()),
        sourceURL.c_str(), 1);
    if (value) {
        if (result)
            *result = textOf(value);
        g_object_unref(value);
    }
    return m_impl->takeException();
}

void ScriptEngine::defineFunction(const std::string& name, HostFunction function)
{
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
    jsc_context_clear_exception(m_impl->context);
    JSCValue* function = jsc_context_get_value(m_impl->context, name.c_str());
    if (!function || !jsc_value_is_function(function)) {
        if (function)
            g_object_unref(function);
        return ScriptException { name + " is not a function", {}, {}, 0 };
    }
    std::vector<JSCValue*> params;
    params.reserve(args.size());
    for (const auto& arg : args)
        params.push_back(stringValue(m_impl->context, arg));
    JSCValue* returned = jsc_value_function_callv(function, guint(params.size()), params.data());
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
    m_impl->pendingThrow = message;
}

