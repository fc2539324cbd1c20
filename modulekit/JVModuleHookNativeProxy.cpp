#include "modulekit/JVModuleHookNativeProxy.h"

#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModuleMixBridge.h"

JVModuleHookNativeProxy::JVModuleHookNativeProxy(const std::shared_ptr<NSObject>& hookImpl)
    : m_hookImpl(hookImpl)
{
}

std::shared_ptr<NSObject> JVModuleHookNativeProxy::hookImpl() const
{
    std::lock_guard lock(m_lock);
    return m_hookImpl.lock();
}

void JVModuleHookNativeProxy::setNative(std::string selector, const std::shared_ptr<NSObject>& native)
{
    std::lock_guard lock(m_lock);
    m_nativeMap[std::move(selector)] = native;
}

std::shared_ptr<NSObject> JVModuleHookNativeProxy::targetForSelector(std::string_view selector) const
{
    std::lock_guard lock(m_lock);
    auto it = m_nativeMap.find(selector);
    if (it != m_nativeMap.end())
        if (auto native = it->second.lock())
            return native;
    return m_hookImpl.lock();
}

std::shared_ptr<NSObject> JVModuleHookNativeProxy::nativeForSelector(std::string_view selector) const
{
    std::lock_guard lock(m_lock);
    auto it = m_nativeMap.find(selector);
    return it == m_nativeMap.end() ? nullptr : it->second.lock();
}

bool JVModuleHookNativeProxy::respondsToSelector(std::string_view selector) const
{
    auto target = targetForSelector(selector);
    return target && JVSelectorTable::shared().respondsToSelector(target->className(), selector);
}

std::shared_ptr<NSObject> JVModuleHookNativeProxy::nativeTargetOf(const std::shared_ptr<NSObject>& hooker,
    std::string_view selector)
{
    if (!hooker)
        return nullptr;
    // Straight to the native proxy: a hooking module that also has a mix
    // partner gets the partner as its bridge target.
    auto proxy = JVModuleMixBridge::shareInstance()->hookNativeProxyOfClass(hooker->className());
    return proxy ? proxy->nativeForSelector(selector) : nullptr;
}
