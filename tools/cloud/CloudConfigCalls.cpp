/*
 * Keeps the published versions of each configuration module and tells clients what they lack.
 * publish appends a version, and the pull handler compares the client's lastVersion with the
 * newest, then sends the newest data whole or as a diff. All of it lives in one map for the
 * process, keyed by the cloud's address and guarded by one mutex; an entry starts empty at
 * registration and goes when its cloud is destroyed.
 */
#include "tools/cloud/CloudConfigCalls.h"

#include <map>
#include <mutex>
#include <vector>

#include "tools/cloud/LocalCloud.h"

namespace {

struct Published {
    // Version n is at index n - 1.
    std::map<std::string, std::vector<Value>> versions;
};

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

// Use the map only with lock() held. The pointer serves as a key and is never followed.
std::map<const LocalCloud*, Published>& clouds()
{
    static std::map<const LocalCloud*, Published> c;
    return c;
}

} // namespace

// From {a: 1, b: 2} to {b: 3, c: 4} gives i {c: 4}, c {b: 3} and d {a: 1}. Only top-level keys are
// compared, so a nested dictionary that differs is sent whole.
Value CloudConfigCalls::diff(const Value& from, const Value& to)
{
    Value inserted = Value::dict(), changed = Value::dict(), deleted = Value::dict();
    for (const auto& [key, value] : to.dictionaryValue()) {
        if (!from.contains(key))
            inserted.set(key, value);
        else if (!(from[key] == value))
            changed.set(key, value);
    }
    for (const auto& [key, value] : from.dictionaryValue())
        if (!to.contains(key))
            deleted.set(key, value);
    return Value::dict({ { "i", inserted }, { "c", changed }, { "d", deleted } });
}

void CloudConfigCalls::registerInto(LocalCloud& cloud)
{
    {
        std::lock_guard guard(lock());
        clouds()[&cloud] = Published {};
    }
    cloud.whenDestroyed([key = &cloud] {
        std::lock_guard guard(lock());
        clouds().erase(key);
    });
    cloud.registerApi("jarvo.m.pull.config.data.for.app", CloudApiEntry { { "1.0" }, false, [](CloudCallContext& call) {
        const Value& input = call.params["input"];
        if (!input.isArray())
            return CloudReply::error("PARAM_ERROR", "input must be an array");
        Value output = Value::array();
        // Held through the loop, because the references below point into the shared map and a
        // publish could move the vector's elements.
        std::lock_guard guard(lock());
        const auto& published = clouds()[&call.cloud];
        for (const Value& entry : input.arrayValue()) {
            std::string module = entry["module"].stringValue();
            auto it = published.versions.find(module);
            if (it == published.versions.end() || it->second.empty())
                continue;
            long long latest = static_cast<long long>(it->second.size());
            long long held = entry["lastVersion"].intValue();
            // The client is up to date, so the module is left out of the output.
            if (held >= latest)
                continue;
            const Value& data = it->second.back();
            // A held version between 1 and latest - 1 makes held - 1 a valid index. With three
            // versions and lastVersion 1, the patch runs from index 0 straight to index 2;
            // lastVersion 0 gets the full data.
            bool full = held <= 0;
            Value patchData = full ? data : diff(it->second[std::size_t(held - 1)], data);
            output.append(Value::dict({
                { "module", module },
                { "version", latest },
                { "id", module + "#" + std::to_string(latest) },
                { "appVersion", entry["appVersion"] },
                { "isFull", full },
                { "data", patchData.toJSON() },
            }));
        }
        return CloudReply::ok(Value::dict({ { "output", output } }));
    } });
}

long long CloudConfigCalls::publish(LocalCloud& cloud, const std::string& module, const Value& data)
{
    std::lock_guard guard(lock());
    auto& versions = clouds()[&cloud].versions[module];
    versions.push_back(data);
    // The size after the append is the new version's number, so a module's first publish answers
    // 1.
    return static_cast<long long>(versions.size());
}
