#pragma once
// JVClassMethodTable: class methods that can be asked for by class name.
//
// The module framework meets classes only by name (from the module list and
// from declarations), and some of what it asks is asked of the class, not of
// an instance: a launch task's run mode and priority, a service's shared
// instance, a class method a mixed class forwards to its partner. A class
// publishes those static functions once, next to its definition:
//
//   class JVLogLaunchTask : public NSObject, public JVLaunchTaskProtocol {
//       JV_CLASS(JVLogLaunchTask, NSObject)
//   public:
//       static unsigned runMode() { return 666; }
//       static unsigned priority() { return 1000; }
//       void start() override;
//   };
//   JV_REGISTER_CLASS(JVLogLaunchTask);
//   JV_REGISTER_CLASS_METHOD(JVLogLaunchTask, "runMode", &JVLogLaunchTask::runMode);
//   JV_REGISTER_CLASS_METHOD(JVLogLaunchTask, "priority", &JVLogLaunchTask::priority);
//
// Lookup follows the class registry's superclass chain, as class methods are
// inherited. A function takes no argument or one, read from a Value; its
// result comes back as a Value (objects as objects). Exceptions pass through
// unchanged: a configuration fault raised by a shared-instance constructor
// must reach the launch.
//
// Thread-safety: registration and calls are safe from any thread; the
// function runs with no lock held.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/runtime/JVSelectorTable.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVClassMethodTable {
public:
    using Method = std::function<Value(const Value& argument)>;

    static JVClassMethodTable& shared();

    // Returns true so it can initialise a static; the first registration of
    // a selector for a class stays.
    bool registerMethod(std::string className, std::string selector, Method method);

    template<class Cls, class R>
    bool registerMethod(std::string selector, R (*function)())
    {
        return registerMethod(Cls::kClassName, std::move(selector), [function](const Value&) -> Value {
            if constexpr (std::is_void_v<R>) {
                function();
                return Value();
            } else {
                return jvruntime::box(function());
            }
        });
    }
    template<class Cls, class R, class P>
    bool registerMethod(std::string selector, R (*function)(P))
    {
        return registerMethod(Cls::kClassName, std::move(selector), [function](const Value& argument) -> Value {
            auto parameter = jvruntime::fromValue<std::remove_cvref_t<P>>(argument);
            if constexpr (std::is_void_v<R>) {
                function(parameter);
                return Value();
            } else {
                return jvruntime::box(function(parameter));
            }
        });
    }

    // The class itself or a superclass published `selector`.
    bool respondsToSelector(std::string_view className, std::string_view selector) const;
    // The function's result, or nullopt when the class does not answer.
    std::optional<Value> invoke(std::string_view className, std::string_view selector,
        const Value& argument = {}) const;

private:
    std::optional<Method> find(std::string_view className, std::string_view selector) const;

    mutable std::mutex m_lock;
    std::map<std::string, std::map<std::string, Method, std::less<>>, std::less<>> m_methods;
};

#define JV_REGISTER_CLASS_METHOD(Cls, selector, function)                         \
    [[maybe_unused]] static const bool JV_CONCAT(jv_class_method_, __COUNTER__) = \
        JVClassMethodTable::shared().registerMethod<Cls>(selector, function)
