/*
 * Redirects calls written with the engine's ordinary function names to pointers in a table, so the
 * calling source needs no special syntax. Each macro replaces the bare name with a member of the
 * table that javaScriptCore() returns, and the first such call can therefore trigger the load. A
 * header that declares these functions must come earlier, or its declarations would be rewritten
 * as well.
 */
#pragma once
// Sends ScriptEngine.cpp's calls of the script engine's functions through
// the table loaded on first use (JavaScriptCoreLibrary.h). Included last,
// after every header that declares them.

#include "platform/script/JavaScriptCoreLibrary.h"

// JSContextGetGroup(c) becomes (javaScriptCore().JSContextGetGroup)(c). The member keeps the
// function's name because the preprocessor does not expand a macro again inside its own
// replacement. With no parameter list, a macro also works where the function is only named, not
// called, and passes variadic arguments through unchanged. A newly used function needs a line here
// and an entry in JV_JAVASCRIPTCORE_FUNCTIONS.
#define JSContextGetGroup (javaScriptCore().JSContextGetGroup)
#define JSContextGroupSetExecutionTimeLimit (javaScriptCore().JSContextGroupSetExecutionTimeLimit)
#define JSGetMemoryUsageStatistics (javaScriptCore().JSGetMemoryUsageStatistics)
#define JSObjectGetProperty (javaScriptCore().JSObjectGetProperty)
#define JSStringCreateWithUTF8CString (javaScriptCore().JSStringCreateWithUTF8CString)
#define JSStringRelease (javaScriptCore().JSStringRelease)
#define JSValueIsNumber (javaScriptCore().JSValueIsNumber)
#define JSValueToNumber (javaScriptCore().JSValueToNumber)
#define jsc_context_clear_exception (javaScriptCore().jsc_context_clear_exception)
#define jsc_context_evaluate_with_source_uri (javaScriptCore().jsc_context_evaluate_with_source_uri)
#define jsc_context_get_exception (javaScriptCore().jsc_context_get_exception)
#define jsc_context_get_value (javaScriptCore().jsc_context_get_value)
#define jsc_context_new (javaScriptCore().jsc_context_new)
#define jsc_context_set_value (javaScriptCore().jsc_context_set_value)
#define jsc_context_throw (javaScriptCore().jsc_context_throw)
#define jsc_exception_get_backtrace_string (javaScriptCore().jsc_exception_get_backtrace_string)
#define jsc_exception_get_line_number (javaScriptCore().jsc_exception_get_line_number)
#define jsc_exception_get_message (javaScriptCore().jsc_exception_get_message)
#define jsc_exception_get_name (javaScriptCore().jsc_exception_get_name)
#define jsc_exception_get_source_uri (javaScriptCore().jsc_exception_get_source_uri)
#define jsc_options_set_boolean (javaScriptCore().jsc_options_set_boolean)
#define jsc_value_function_callv (javaScriptCore().jsc_value_function_callv)
#define jsc_value_get_type (javaScriptCore().jsc_value_get_type)
#define jsc_value_is_function (javaScriptCore().jsc_value_is_function)
#define jsc_value_new_function_variadic (javaScriptCore().jsc_value_new_function_variadic)
#define jsc_value_new_string_from_bytes (javaScriptCore().jsc_value_new_string_from_bytes)
#define jsc_value_new_typed_array (javaScriptCore().jsc_value_new_typed_array)
#define jsc_value_new_undefined (javaScriptCore().jsc_value_new_undefined)
#define jsc_value_to_string (javaScriptCore().jsc_value_to_string)
#define jsc_value_typed_array_get_data (javaScriptCore().jsc_value_typed_array_get_data)
// Its member is declared apart from that list, since this is a C++ function found by its mangled
// name.
#define jscContextGetJSContext (javaScriptCore().jscContextGetJSContext)
