#pragma once
// The script engine's library (JavaScriptCore, GTK's build) loads when the
// first panel's script starts, not with the program: with the libraries it
// links, its loading and relocation cost every launch before main, and its
// pages stayed resident in sessions that never opened a panel. It is the
// same library the web engine links, so one engine serves the process.
//
// ScriptEngine.cpp calls it through JavaScriptCoreCalls.h, included last.

#include <JavaScriptCore/JSContextRef.h>
#include <JavaScriptCore/JSObjectRef.h>
#include <JavaScriptCore/JSStringRef.h>
#include <JavaScriptCore/JSValueRef.h>
#include <jsc/jsc.h>

#include <string>

#include "platform/foundation/LazyLibrary.h"

// The engine's watchdog is in its private interface, which Debian does not
// ship as a header; the library exports it. The GLib context's own engine
// context is reached the same way (a C++ name).
extern "C" {
typedef bool (*JVShouldTerminateCallback)(JSContextRef context, void* data);
void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit, JVShouldTerminateCallback callback,
    void* data);
JSObjectRef JSGetMemoryUsageStatistics(JSContextRef context);
}
JSGlobalContextRef jscContextGetJSContext(JSCContext* context);

#define JV_JAVASCRIPTCORE_FUNCTIONS(X) \
    X(JSContextGetGroup) X(JSContextGroupSetExecutionTimeLimit) X(JSGetMemoryUsageStatistics) \
    X(JSObjectGetProperty) X(JSStringCreateWithUTF8CString) X(JSStringRelease) X(JSValueIsNumber) \
    X(JSValueToNumber) X(jsc_context_clear_exception) X(jsc_context_evaluate_with_source_uri) \
    X(jsc_context_get_exception) X(jsc_context_get_value) X(jsc_context_new) X(jsc_context_set_value) \
    X(jsc_context_throw) X(jsc_exception_get_backtrace_string) X(jsc_exception_get_line_number) \
    X(jsc_exception_get_message) X(jsc_exception_get_name) X(jsc_exception_get_source_uri) \
    X(jsc_options_set_boolean) X(jsc_value_function_callv) X(jsc_value_get_type) X(jsc_value_is_function) \
    X(jsc_value_new_function_variadic) X(jsc_value_new_string_from_bytes) X(jsc_value_new_typed_array) \
    X(jsc_value_new_undefined) X(jsc_value_to_string) X(jsc_value_typed_array_get_data)

struct JavaScriptCoreLibrary {
    JV_JAVASCRIPTCORE_FUNCTIONS(JV_LAZY_MEMBER)
    decltype(&::jscContextGetJSContext) jscContextGetJSContext {};

    // The process's one copy, loaded on the first call; null when the
    // library or one of its functions is missing, and then loadError()
    // says which.
    static const JavaScriptCoreLibrary* shared();
    static const std::string& loadError();
};

// The loaded library, for code that runs once an engine was made (a
// missing library ends the process here, with its reason).
const JavaScriptCoreLibrary& javaScriptCore();
