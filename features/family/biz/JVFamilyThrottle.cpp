#include "features/family/biz/JVFamilyThrottle.h"

#include <map>
#include <memory>

#include "platform/foundation/Dispatch.h"

namespace {

struct Key {
    std::function<void()> pending;
    std::shared_ptr<NSTimer> timer;
};

std::map<std::string, Key>& keys()
{
    static std::map<std::string, Key> table;
    return table;
}

void fire(const std::string& name)
{
    auto it = keys().find(name);
    if (it == keys().end())
        return;
    if (!it->second.pending) {
        if (it->second.timer)
            it->second.timer->invalidate();
        keys().erase(it);
        return;
    }
    auto job = std::move(it->second.pending);
    it->second.pending = nullptr;
    job();
}

} // namespace

void JVFamilyThrottle::run(const std::string& key, double interval, std::function<void()> job)
{
    auto& entry = keys()[key];
    entry.pending = std::move(job);
    if (entry.timer)
        return;
    entry.timer = NSTimer::scheduledTimer(interval, true, [key] { fire(key); });
    fire(key);
}

bool JVFamilyThrottle::isActive(const std::string& key)
{
    return keys().contains(key);
}

void JVFamilyThrottle::reset()
{
    for (auto& [name, entry] : keys())
        if (entry.timer)
            entry.timer->invalidate();
    keys().clear();
}
