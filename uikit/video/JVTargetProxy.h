#pragma once
// JVTargetProxy: one target of the player overlay's registry, held weakly,
// with its actions by name. An action is a member of the target's class
// taking the parameter dictionary (or nothing); a name is stored once.
//
// Thread-safety: the overlay's registry lock guards it.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/foundation/Value.h"

struct JVTargetProxy {
    using Call = std::function<void(void* target, const Value& params)>;

    std::weak_ptr<void> target;
    const void* identity { nullptr };
    std::map<std::string, Call> actions;

    static std::shared_ptr<JVTargetProxy> proxyWithTarget(const std::shared_ptr<void>& target)
    {
        auto proxy = std::make_shared<JVTargetProxy>();
        proxy->target = target;
        proxy->identity = target.get();
        return proxy;
    }

    std::set<std::string> actionNames() const
    {
        std::set<std::string> names;
        for (const auto& [name, call] : actions)
            names.insert(name);
        return names;
    }
};
