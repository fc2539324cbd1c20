#pragma once
// JVSelectorTable: methods that can be called by name.
//
// Some behaviour is wired by data that names an operation as text: a table
// from notification names to handler names, a module notify, a call whose
// selector and arguments arrive in a dictionary. A class publishes the
// methods that may be reached that way, once, next to its definition:
//
//   class JVHomeListController : public NSObject {
//       JV_CLASS(JVHomeListController, NSObject)
//   public:
//       void refreshHomeManagementList();
//       void homeChanged(const NSNotification& note);
//       int64_t rowCount() const;
//   };
//   JV_REGISTER_CLASS(JVHomeListController);
//   JV_REGISTER_SELECTOR(JVHomeListController, "refreshHomeManagementList",
//                        &JVHomeListController::refreshHomeManagementList);
//   JV_REGISTER_SELECTOR(JVHomeListController, "homeChanged:", &JVHomeListController::homeChanged);
//
//   JVSelectorTable::shared().invoke(*controller, "homeChanged:", {note});
//
// Lookup follows the class registry's superclass chain, so a subclass
// answers what its superclass published. Arguments travel as std::any: a
// parameter of type P takes an argument that holds exactly P, or a Value
// read as P (numbers, texts, objects); missing arguments are P's default
// and extra ones are ignored. Results come back as a Value: nothing as nil,
// numbers, texts, data and objects as themselves, anything else in a
// JVBoxedValue.
//
// Thread-safety: registration and calls are safe from any thread; the
// method runs on the calling thread with no lock held.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/runtime/JVBoxedValue.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

// The domain of the error a call by name gives for a selector the receiver
// does not answer.
inline constexpr const char* kJVSelectorNotFound = "selector not found";

namespace jvruntime {

template<class T> struct IsSharedPtr : std::false_type {};
template<class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template<class T> struct IsObjectPtr : std::false_type {};
template<class T> struct IsObjectPtr<std::shared_ptr<T>> : std::is_base_of<NSObject, T> {};
template<class T> struct IsOptional : std::false_type {};
template<class T> struct IsOptional<std::optional<T>> : std::true_type {};

template<class D> D fromValue(const Value& v)
{
    if constexpr (std::is_same_v<D, Value>)
        return v;
    else if constexpr (std::is_same_v<D, bool>)
        return v.boolValue();
    else if constexpr (std::is_integral_v<D>)
        return static_cast<D>(v.intValue());
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<D>(v.doubleValue());
    else if constexpr (std::is_same_v<D, std::string>)
        return v.stringValue();
    else if constexpr (std::is_same_v<D, Bytes>)
        return v.dataValue();
    else if constexpr (IsSharedPtr<D>::value) {
        if constexpr (std::is_base_of_v<NSObject, typename D::element_type>)
            return v.objectAs<typename D::element_type>();
        else
            return D {};
    } else
        return D {};
}

template<class D> D argumentAs(const std::any& a)
{
    static_assert(std::is_default_constructible_v<D>, "parameters of methods called by name need a default value");
    if (const D* exact = std::any_cast<D>(&a))
        return *exact;
    if (const Value* v = std::any_cast<Value>(&a))
        return fromValue<D>(*v);
    if constexpr (IsSharedPtr<D>::value) {
        if constexpr (std::is_base_of_v<NSObject, typename D::element_type>)
            if (const auto* o = std::any_cast<std::shared_ptr<NSObject>>(&a))
                return std::dynamic_pointer_cast<typename D::element_type>(*o);
    }
    if constexpr (std::is_same_v<D, Value>) {
        if (const auto* o = std::any_cast<std::shared_ptr<NSObject>>(&a))
            return Value(*o);
        if (const auto* s = std::any_cast<std::string>(&a))
            return Value(*s);
    }
    return D {};
}

template<class R> Value box(R&& r)
{
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<D, Value>)
        return r;
    else if constexpr (std::is_same_v<D, bool>)
        return Value(bool(r));
    else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>)
        return Value(static_cast<long long>(r));
    else if constexpr (std::is_integral_v<D>)
        return Value(static_cast<unsigned long long>(r));
    else if constexpr (std::is_floating_point_v<D>)
        return Value(static_cast<double>(r));
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return Value(std::string(r));
    else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
        return r ? Value(std::string(r)) : Value();
    else if constexpr (std::is_same_v<D, Bytes>)
        return Value(r);
    else if constexpr (IsObjectPtr<D>::value)
        return Value(std::static_pointer_cast<NSObject>(r));
    else if constexpr (IsOptional<D>::value)
        return r ? box(*r) : Value();
    else
        return Value(std::static_pointer_cast<NSObject>(
            std::make_shared<JVBoxedValue>(std::any(D(std::forward<R>(r))), typeid(D).name())));
}

template<class R, class... P, class Self, class M, std::size_t... I>
Value call(Self* self, M method, const std::vector<std::any>& args, std::index_sequence<I...>)
{
    std::tuple<std::remove_cvref_t<P>...> values {
        (I < args.size() ? argumentAs<std::remove_cvref_t<P>>(args[I]) : std::remove_cvref_t<P> {})...
    };
    if constexpr (std::is_void_v<R>) {
        (self->*method)(std::get<I>(values)...);
        return Value();
    } else {
        return box((self->*method)(std::get<I>(values)...));
    }
}

} // namespace jvruntime

class JVSelectorTable {
public:
    using Arguments = std::vector<std::any>;
    using Method = std::function<Result<Value>(NSObject& receiver, const Arguments& arguments)>;

    static JVSelectorTable& shared();

    // Returns true so it can initialise a static; a second registration of
    // one selector for one class keeps the first.
    bool registerMethod(std::string className, std::string selector, std::size_t argumentCount, Method method);

    // Publishes a member function of `Cls` (or of a base of it) under
    // `selector`.
    template<class Cls, class Owner, class R, class... P>
    bool registerMethod(std::string selector, R (Owner::*method)(P...))
    {
        return registerTyped<Cls, R, P...>(std::move(selector), method);
    }
    template<class Cls, class Owner, class R, class... P>
    bool registerMethod(std::string selector, R (Owner::*method)(P...) const)
    {
        return registerTyped<Cls, R, P...>(std::move(selector), method);
    }

    bool respondsToSelector(std::string_view className, std::string_view selector) const;
    // The number of arguments the method takes, or nullopt when the class
    // does not answer the selector.
    std::optional<std::size_t> argumentCount(std::string_view className, std::string_view selector) const;

    // Calls the method the receiver's class (or its nearest superclass)
    // published under `selector`. Fails with kJVSelectorNotFound when there
    // is none.
    Result<Value> invoke(NSObject& receiver, std::string_view selector, const Arguments& arguments = {}) const;

private:
    struct Entry {
        std::size_t argumentCount { 0 };
        Method method;
    };

    template<class Cls, class R, class... P, class M>
    bool registerTyped(std::string selector, M method)
    {
        static_assert(std::is_base_of_v<NSObject, Cls>, "methods are published for NSObject classes");
        Method call = [method](NSObject& receiver, const Arguments& args) -> Result<Value> {
            auto* self = dynamic_cast<Cls*>(&receiver);
            if (!self)
                return makeError(kJVSelectorNotFound, 0, std::string("receiver is not a ") + Cls::kClassName);
            return jvruntime::call<R, P...>(self, method, args, std::index_sequence_for<P...> {});
        };
        return registerMethod(Cls::kClassName, std::move(selector), sizeof...(P), std::move(call));
    }

    std::optional<Entry> find(std::string_view className, std::string_view selector) const;

    mutable std::mutex m_lock;
    std::map<std::string, std::map<std::string, Entry, std::less<>>, std::less<>> m_methods;
};

// Publishes `method` of `Cls` under the selector text `selector`.
#define JV_REGISTER_SELECTOR(Cls, selector, method)                            \
    [[maybe_unused]] static const bool JV_CONCAT(jv_selector_, __COUNTER__) = \
        JVSelectorTable::shared().registerMethod<Cls>(selector, method)
