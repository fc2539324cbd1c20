#pragma once
// NSObject: the base of every object that is created by class name, carries
// attached values, or travels inside a Value.
//
// Lifetime: objects are owned by std::shared_ptr; back links (delegates,
// observers, callbacks that capture their owner) hold std::weak_ptr. Create
// objects with std::make_shared or NSObject::create<T>().
//
// Classes that configuration names are registered with JV_REGISTER_CLASS
// beside their definition and declare their name and superclass with
// JV_CLASS inside the class body:
//
//   class JVHomeModule : public JVBaseModule {
//       JV_CLASS(JVHomeModule, JVBaseModule)
//   public: ...
//   };
//   JV_REGISTER_CLASS(JVHomeModule)          // in JVHomeModule.cpp
//
//   auto m = ClassRegistry::shared().create("JVHomeModule");
//   m->isKindOfClass("JVBaseModule");        // true
//
// Thread-safety: attached values are guarded by a per-object lock; the
// registry is safe to read from any thread once static initialisation ends.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Macros.h"

class NSObject : public std::enable_shared_from_this<NSObject> {
public:
    static constexpr const char* kClassName = "NSObject";
    virtual ~NSObject();

    virtual const char* className() const { return kClassName; }
    // True when this object's class is `name` or inherits from it, as the
    // registry's superclass chain tells.
    bool isKindOfClass(std::string_view name) const;
    bool isMemberOfClass(std::string_view name) const { return name == className(); }

    // Attached values (the platform's associated objects): per-object slots
    // keyed by the address of a static. Values live as long as the object.
    void setAttached(const void* key, std::any value);
    void removeAttached(const void* key);
    // Drops every attached value, whoever attached it.
    void removeAllAttached();
    bool hasAttached(const void* key) const;
    template<class T> std::optional<T> attached(const void* key) const
    {
        std::lock_guard lock(m_attachedLock);
        auto it = m_attached.find(key);
        if (it == m_attached.end())
            return std::nullopt;
        if (auto* p = std::any_cast<T>(&it->second))
            return *p;
        return std::nullopt;
    }

    // A readable one-line description for logs.
    virtual std::string description() const;

    template<class T> std::shared_ptr<T> sharedFromThis() { return std::static_pointer_cast<T>(shared_from_this()); }
    template<class T> std::weak_ptr<T> weakFromThis() { return std::static_pointer_cast<T>(shared_from_this()); }

private:
    mutable std::mutex m_attachedLock;
    std::map<const void*, std::any> m_attached;
};

#define JV_CLASS(Cls, Super)                                                 \
public:                                                                      \
    using super = Super;                                                     \
    static constexpr const char* kClassName = #Cls;                          \
    static constexpr const char* kSuperclassName = Super::kClassName;        \
    const char* className() const override { return kClassName; }            \
                                                                             \
private:

// The run-time class registry: class names to factories and superclasses.
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<NSObject>()>;

    static ClassRegistry& shared();

    // Returns true so it can initialise a static; a second registration of
    // one name keeps the first.
    bool registerClass(std::string name, std::string superclassName, Factory factory);
    bool hasClass(std::string_view name) const;
    // nullptr when the name is unknown or the class cannot be created.
    std::shared_ptr<NSObject> create(std::string_view name) const;
    template<class T> std::shared_ptr<T> createAs(std::string_view name) const
    {
        return std::dynamic_pointer_cast<T>(create(name));
    }
    // Superclass name, or empty for NSObject and unknown names.
    std::string superclassOf(std::string_view name) const;
    bool isSubclass(std::string_view name, std::string_view ancestor) const;
    std::vector<std::string> classNames() const;

private:
    struct Entry { std::string superclass; Factory factory; };
    mutable std::mutex m_lock;
    std::map<std::string, Entry, std::less<>> m_classes;
};

// Registers a default-constructible class declared with JV_CLASS.
#define JV_REGISTER_CLASS(Cls)                                                        \
    [[maybe_unused]] static const bool JV_CONCAT(jv_registered_, __COUNTER__) =          \
        ClassRegistry::shared().registerClass(Cls::kClassName, Cls::kSuperclassName, \
            []() -> std::shared_ptr<NSObject> { return std::make_shared<Cls>(); })

// Registers a class that cannot be created by name (abstract or needing
// arguments) so that isKindOfClass still knows its superclass.
#define JV_REGISTER_ABSTRACT_CLASS(Cls)                                                \
    [[maybe_unused]] static const bool JV_CONCAT(jv_registered_, __COUNTER__) =           \
        ClassRegistry::shared().registerClass(Cls::kClassName, Cls::kSuperclassName, nullptr)
