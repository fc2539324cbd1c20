#pragma once
// CloudConfigCalls: "jarvo.m.pull.config.data.for.app" 1.0, the remote
// configuration service.
//
// Tests publish versions of a configuration; each call answers, for every
// "input" entry whose module has a version above "lastVersion", a full
// patch (when the client holds nothing or a version the cloud no longer
// knows) or an incremental one ("i", "c", "d" between the held and the
// latest data). The answer is {"output": [patch, ...]}.
//
//   CloudConfigCalls::publish(cloud, "jarvoclient:mosaiq:config", Value::dict({{"wait", "600"}}));
//
// No session is needed. Thread-safety: any thread.

#include <string>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudConfigCalls {
public:
    // Registers the call and forgets what was published on this cloud.
    static void registerInto(LocalCloud& cloud);
    // A new version (1, 2, ...) of the module "<scope>:<group>:<name>";
    // answers its number.
    static long long publish(LocalCloud& cloud, const std::string& module, const Value& data);
    // The incremental patch between two data dictionaries.
    static Value diff(const Value& from, const Value& to);
};
