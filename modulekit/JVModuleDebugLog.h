#pragma once
// Diagnostic lines of the module framework. They go to standard error only
// when the standard user defaults hold "JVModuleManager_Debug_Enable", so a
// release launch stays silent.

#include <string_view>

inline constexpr const char* kJVModuleManagerDebugEnableKey = "JVModuleManager_Debug_Enable";

bool JVModuleDebugEnabled();
void JVModuleDebugLog(std::string_view text);
