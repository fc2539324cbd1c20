#include "modulekit/navigation/JVNavigationBarItemProxy.h"

#include "platform/uikit/controllers/UINavigationController.h"

JVNavigationBarItemProxy::JVNavigationBarItemProxy(JVNavigationBarItemPtr target)
    : m_target(std::move(target))
{
}

JVNavigationBarItemProxy::~JVNavigationBarItemProxy()
{
    if (!m_needRefresh || !m_refresh)
        return;
    auto vc = m_vc.lock();
    if (!vc)
        return;
    auto nav = vc->navigationController();
    // A screen no longer on top shows none of its items.
    if (nav && nav->topViewController() == vc)
        m_refresh(*nav);
}

std::shared_ptr<JVNavigationBarItemProxy> JVNavigationBarItemProxy::proxyWithTarget(const JVNavigationBarItemPtr& item)
{
    auto plain = plainItem(item);
    if (!plain)
        return nullptr;
    return std::make_shared<JVNavigationBarItemProxy>(std::move(plain));
}

JVNavigationBarItemPtr JVNavigationBarItemProxy::item()
{
    if (!m_target)
        return nullptr;
    // Shares the proxy's ownership while pointing at the item.
    return JVNavigationBarItemPtr(shared_from_this(), m_target.get());
}

std::shared_ptr<JVNavigationBarItemProxy> JVNavigationBarItemProxy::proxyOf(const JVNavigationBarItemPtr& handle)
{
    if (!handle)
        return nullptr;
    auto proxy = handle->proxy();
    if (!proxy)
        return nullptr;
    bool sameOwner = !handle.owner_before(proxy) && !proxy.owner_before(handle);
    return sameOwner ? proxy : nullptr;
}

JVNavigationBarItemPtr JVNavigationBarItemProxy::plainItem(const JVNavigationBarItemPtr& handle)
{
    if (!handle)
        return nullptr;
    // An item nobody owns through a shared_ptr has no proxy behind it.
    auto own = handle->weak_from_this().lock();
    return own ? std::static_pointer_cast<JVNavigationBarItem>(own) : handle;
}
