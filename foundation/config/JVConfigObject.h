#pragma once
// JVConfigObject: one remotely configured value, converted to a class, with
// a default; it follows remote updates by itself.
//
//   auto wait = JVConfigObject::create("wait", "config", "mosaiq", JVConfigValueClass::number(), Value(180),
//       [](auto&, auto&, auto&, const Value& oldValue, const Value& newValue) { ... });
//   double seconds = wait->value().doubleValue();
//
// Only text converts (a JSON number in the data gives the default): to
// text as it is; to a number by "true"/"false" (any case), a leading double
// when it has ".", else a leading 64-bit integer; to a dictionary or array
// by parsing it as JSON of that kind; to a model through the class's
// mapper from the parsed JSON. No result means the default.
//
// The change callback and the value's updates run on the main queue. The
// registration with the hub ends when the object goes away.
//
// Thread-safety: value() may be read from any thread.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/config/JVConfigObserver.h"
#include "foundation/config/JVConfigPath.h"
#include "platform/foundation/Value.h"

class JVConfigHubInternal;

// The class values convert to.
struct JVConfigValueClass {
    enum class Kind { String, Number, Dictionary, Array, Model };
    Kind kind { Kind::String };
    // Model only: makes the instance from the parsed JSON; nil for none.
    std::function<Value(const Value& json)> mapper;

    static JVConfigValueClass string() { return { Kind::String, {} }; }
    static JVConfigValueClass number() { return { Kind::Number, {} }; }
    static JVConfigValueClass dictionary() { return { Kind::Dictionary, {} }; }
    static JVConfigValueClass array() { return { Kind::Array, {} }; }
    static JVConfigValueClass model(std::function<Value(const Value& json)> mapper)
    {
        return { Kind::Model, std::move(mapper) };
    }
};

class JVConfigObject : public std::enable_shared_from_this<JVConfigObject> {
public:
    using ChangeCallback = std::function<void(const std::string& group, const std::string& name,
        const std::string& key, const Value& oldValue, const Value& newValue)>;

    // With the shared hub unless `hub` is given.
    static std::shared_ptr<JVConfigObject> create(const std::string& key, const std::string& name,
        const std::string& group, JVConfigValueClass valueClass, Value defaultValue, ChangeCallback callback = {},
        std::shared_ptr<JVConfigHubInternal> hub = nullptr);
    static std::shared_ptr<JVConfigObject> createWithPath(const JVConfigPath& path, JVConfigValueClass valueClass,
        Value defaultValue, ChangeCallback callback = {}, std::shared_ptr<JVConfigHubInternal> hub = nullptr);
    ~JVConfigObject();

    static Value convertConfigValue(const Value& raw, const JVConfigValueClass& valueClass, const Value& defaultValue);

    Value value() const;
    const std::string& group() const { return m_group; }
    const std::string& name() const { return m_name; }
    const std::string& key() const { return m_key; }
    const Value& defaultValue() const { return m_defaultValue; }
    const std::shared_ptr<JVConfigObserver>& observer() const { return m_observer; }
    std::string description() const;

    // Prefer create(); public for std::make_shared.
    JVConfigObject(std::string key, std::string name, std::string group, JVConfigValueClass valueClass,
        Value defaultValue, ChangeCallback callback, std::shared_ptr<JVConfigHubInternal> hub);

private:
    void hubDidUpdate(const Value& raw);

    std::string m_key;
    std::string m_name;
    std::string m_group;
    JVConfigValueClass m_valueClass;
    Value m_defaultValue;
    ChangeCallback m_callback;
    // Weak: the hub may hold objects of its own (its tracker).
    std::weak_ptr<JVConfigHubInternal> m_hub;
    std::shared_ptr<JVConfigObserver> m_observer;
    mutable std::mutex m_lock;
    Value m_value;
};
