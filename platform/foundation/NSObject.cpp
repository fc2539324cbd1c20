/*
 * Gives objects a class test by name, a printable description and a table of values attached under
 * pointer keys. The table has its own lock, and values taken out of it are destroyed only after
 * that lock is released.
 */
#include "platform/foundation/NSObject.h"

#include <cstdio>

NSObject::~NSObject() = default;

bool NSObject::isKindOfClass(std::string_view name) const
{
    // Every object is an NSObject, registered class or not.
    if (name == NSObject::kClassName)
        return true;
    return ClassRegistry::shared().isSubclass(className(), name);
}

void NSObject::setAttached(const void* key, std::any value)
{
    if (!key)
        return;
    // An empty value means removal, handed on before the lock is taken because removeAttached
    // takes it itself.
    if (!value.has_value()) {
        removeAttached(key);
        return;
    }
    std::any previous; // destroyed after the lock: its destructor may use this object
    std::lock_guard lock(m_attachedLock);
    auto& slot = m_attached[key];
    // Moved aside first, so the assignment below does not destroy the old value under the lock.
    previous = std::move(slot);
    slot = std::move(value);
}

void NSObject::removeAttached(const void* key)
{
    std::any previous;
    std::lock_guard lock(m_attachedLock);
    auto it = m_attached.find(key);
    if (it == m_attached.end())
        return;
    previous = std::move(it->second);
    m_attached.erase(it);
}

void NSObject::removeAllAttached()
{
    std::map<const void*, std::any> previous; // destroyed after the lock, as above
    std::lock_guard lock(m_attachedLock);
    previous.swap(m_attached);
}

bool NSObject::hasAttached(const void* key) const
{
    std::lock_guard lock(m_attachedLock);
    return m_attached.contains(key);
}

std::string NSObject::description() const
{
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("<") + className() + ": " + address + ">";
}
