#include "foundation/runtime/NSObjectJVRuntime.h"

#include <algorithm>
#include <any>
#include <vector>

#include "foundation/helpers/JVTextScan.h"
#include "foundation/runtime/JVCrashProtection.h"
#include "foundation/runtime/JVWeakProxy.h"

void jv_setAssociate_withKey(NSObject& object, const Value& value, const void* key)
{
    if (!key)
        return;
    if (value.isNil())
        object.removeAttached(key);
    else
        object.setAttached(key, std::any(value));
}

void jv_setAssociate_withStringKey(NSObject& object, const Value& value, const char* key)
{
    jv_setAssociate_withKey(object, value, static_cast<const void*>(key));
}

void jv_setWeakAssociate_withKey(NSObject& object, const std::shared_ptr<NSObject>& value, const void* key)
{
    if (!key)
        return;
    auto proxy = JVWeakProxy<NSObject>::proxyWithTarget(value);
    jv_setAssociate_withKey(object, Value(std::static_pointer_cast<NSObject>(proxy)), key);
}

void jv_setWeakAssociate_withStringKey(NSObject& object, const std::shared_ptr<NSObject>& value, const char* key)
{
    jv_setWeakAssociate_withKey(object, value, static_cast<const void*>(key));
}

Value jv_getAssociateWithKey(const NSObject& object, const void* key)
{
    if (!key)
        return Value();
    return object.attached<Value>(key).value_or(Value());
}

Value jv_getAssociateWithStringKey(const NSObject& object, const char* key)
{
    return jv_getAssociateWithKey(object, static_cast<const void*>(key));
}

void jv_removeAllAssociate(NSObject& object)
{
    object.removeAllAttached();
}

std::string jv_className(const NSObject& object)
{
    return object.className();
}

std::string jv_superClass(std::string_view className)
{
    return ClassRegistry::shared().superclassOf(className);
}

Value jv_deepCopy(const Value& object)
{
    // Value copies its containers, texts and data; there is no shared
    // mutable state left to cut.
    return Value(object);
}

bool jv_respondsToSelector(const NSObject& object, std::string_view selector)
{
    return JVSelectorTable::shared().respondsToSelector(object.className(), selector);
}

Result<Value> jv_performSelector(NSObject& object, std::string_view selector)
{
    return jv_performSelector_withObjects(object, selector, Value());
}

Result<Value> jv_performSelector_withObjects(NSObject& object, std::string_view selector, const Value& objects)
{
    std::vector<std::pair<std::int64_t, const Value*>> ordered;
    for (const auto& [key, value] : objects.dictionaryValue())
        ordered.emplace_back(jvtext::leadingInt64(key), &value);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    JVSelectorTable::Arguments arguments;
    arguments.reserve(ordered.size());
    for (const auto& entry : ordered)
        arguments.emplace_back(*entry.second);
    auto result = JVSelectorTable::shared().invoke(object, selector, arguments);
    // The app's own classes survive a message they do not answer, on the
    // record; the caller still hears of it.
    if (!result && result.error().domain() == kJVSelectorNotFound && JVCrashProtection::isWhiteList(object.className()))
        JVCrashProtection::jvCrash_logCrashWithException(
            NSException { "NSInvalidArgumentException", result.error().localizedDescription(), Value(), {} });
    return result;
}
