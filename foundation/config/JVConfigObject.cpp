#include "foundation/config/JVConfigObject.h"

#include "foundation/config/JVConfigHubInternal.h"
#include "foundation/helpers/JVTextScan.h"

JVConfigObject::JVConfigObject(std::string key, std::string name, std::string group, JVConfigValueClass valueClass,
    Value defaultValue, ChangeCallback callback, std::shared_ptr<JVConfigHubInternal> hub)
    : m_key(std::move(key))
    , m_name(std::move(name))
    , m_group(std::move(group))
    , m_valueClass(std::move(valueClass))
    , m_defaultValue(std::move(defaultValue))
    , m_callback(std::move(callback))
    , m_hub(hub ? std::move(hub) : JVConfigHubInternal::sharedInstance())
{
}

std::shared_ptr<JVConfigObject> JVConfigObject::create(const std::string& key, const std::string& name,
    const std::string& group, JVConfigValueClass valueClass, Value defaultValue, ChangeCallback callback,
    std::shared_ptr<JVConfigHubInternal> hub)
{
    auto object = std::make_shared<JVConfigObject>(key, name, group, std::move(valueClass), std::move(defaultValue),
        std::move(callback), std::move(hub));
    auto owner = object->m_hub.lock();
    object->m_value = convertConfigValue(owner->valueForKey(key, name, group), object->m_valueClass,
        object->m_defaultValue);
    std::weak_ptr<JVConfigObject> weak = object;
    object->m_observer = owner->addObserverForKey(key, name, group,
        [weak](const std::string&, const std::string&, const std::string&, const Value& raw) {
            if (auto self = weak.lock())
                self->hubDidUpdate(raw);
        });
    return object;
}

std::shared_ptr<JVConfigObject> JVConfigObject::createWithPath(const JVConfigPath& path, JVConfigValueClass valueClass,
    Value defaultValue, ChangeCallback callback, std::shared_ptr<JVConfigHubInternal> hub)
{
    return create(path.key, path.name, path.group, std::move(valueClass), std::move(defaultValue), std::move(callback),
        std::move(hub));
}

JVConfigObject::~JVConfigObject()
{
    if (auto hub = m_hub.lock(); hub && m_observer)
        hub->removeObserver(m_observer);
}

Value JVConfigObject::value() const
{
    std::lock_guard guard(m_lock);
    return m_value;
}

void JVConfigObject::hubDidUpdate(const Value& raw)
{
    Value next = convertConfigValue(raw, m_valueClass, m_defaultValue);
    Value old;
    {
        std::lock_guard guard(m_lock);
        old = std::exchange(m_value, next);
    }
    if (m_callback)
        m_callback(m_group, m_name, m_key, old, next);
}

Value JVConfigObject::convertConfigValue(const Value& raw, const JVConfigValueClass& valueClass,
    const Value& defaultValue)
{
    const std::string* text = raw.asString();
    if (!text)
        return defaultValue;
    Value converted;
    switch (valueClass.kind) {
    case JVConfigValueClass::Kind::String:
        converted = *text;
        break;
    case JVConfigValueClass::Kind::Number: {
        std::string lower = jvtext::asciiLowercase(*text);
        if (lower == "true")
            converted = true;
        else if (lower == "false")
            converted = false;
        else if (text->find('.') != std::string::npos)
            converted = jvtext::leadingDouble(*text);
        else
            converted = Value(static_cast<long long>(jvtext::leadingInt64(*text)));
        break;
    }
    case JVConfigValueClass::Kind::Dictionary:
    case JVConfigValueClass::Kind::Array: {
        auto parsed = Value::fromJSON(*text);
        bool wantDictionary = valueClass.kind == JVConfigValueClass::Kind::Dictionary;
        if (parsed && (wantDictionary ? parsed->isDictionary() : parsed->isArray()))
            converted = std::move(*parsed);
        break;
    }
    case JVConfigValueClass::Kind::Model:
        if (auto parsed = Value::fromJSON(*text); parsed && valueClass.mapper)
            converted = valueClass.mapper(*parsed);
        break;
    }
    return converted.isNil() ? defaultValue : converted;
}

std::string JVConfigObject::description() const
{
    Value v = value();
    std::string shown = v.isString() ? *v.asString() : v.toJSON();
    return "Group: " + m_group + "\nName: " + m_name + "\nKey: " + m_key + "\nValue: " + shown;
}
