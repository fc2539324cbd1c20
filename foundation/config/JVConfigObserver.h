#pragma once
// JVConfigObserver: one registration for change reports of a key. The hub
// calls `callback` on the main queue after a remote update touched the key,
// with the raw value now held (nil when the key was removed).

#include <functional>
#include <string>

#include "platform/foundation/Value.h"

class JVConfigObserver {
public:
    using Callback = std::function<void(const std::string& group, const std::string& name, const std::string& key,
        const Value& value)>;

    JVConfigObserver(std::string group, std::string name, std::string key, Callback callback)
        : group(std::move(group)), name(std::move(name)), key(std::move(key)), callback(std::move(callback)) {}

    const std::string group;
    const std::string name;
    const std::string key;
    const Callback callback;
};
