#pragma once
// Small SDK values in the standard user defaults.
//
// Thread-safety: any thread.

#include <string_view>

#include "platform/foundation/Value.h"

class JVSDKUserDefault {
public:
    // Stores the value (nil removes the key) and writes the defaults out at once.
    static void jvsdk_setUserDefault(const Value& value, std::string_view key);
    // Nil when the key is not set.
    static Value jvsdk_getUserDefault(std::string_view key);
    // Removes the key; written out later with the next write.
    static void jvsdk_removeUserDefault(std::string_view key);
};
