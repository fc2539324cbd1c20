#pragma once
// The one shared instance of a framework class, made on first use from any
// thread. The framework can be started over (tests, the start-up benchmark):
// reset() drops the instance, and holders of the old one keep it alive.
// T's constructor must not ask for its own shared instance.

#include <memory>
#include <mutex>

template<class T>
class JVModuleSingleton {
public:
    static std::shared_ptr<T> get()
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.instance)
            s.instance = std::make_shared<T>();
        return s.instance;
    }

    static void reset()
    {
        auto& s = state();
        std::shared_ptr<T> old;
        {
            std::lock_guard lock(s.mutex);
            old.swap(s.instance);
        }
    }

private:
    struct State {
        std::mutex mutex;
        std::shared_ptr<T> instance;
    };
    static State& state()
    {
        // Leaked: instances may be asked for while other statics go away.
        static auto* s = new State();
        return *s;
    }
};
