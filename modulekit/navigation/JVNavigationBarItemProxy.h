#pragma once
// JVNavigationBarItemProxy: stands behind a bar item that a top screen's
// bar getter hands out (jv_topBarRightItem and the like). The caller gets
// an ordinary JVNavigationBarItemPtr to the very item, but that pointer
// keeps the proxy alive; any setter sent to the item meanwhile marks the
// proxy, and when the last holder lets go the proxy runs the position's
// refresh on the screen's navigation controller, once, provided the screen
// is still on top. So one line changes a shown button:
//
//   jv_topBarRightItem(*self)->setNormalTitle("Done");   // refreshed on release
//
// The proxy keeps the item alive (unlike the weak link of the design),
// because the handed-out pointer must stay usable for as long as it is held.
// Setters on a list or back-item declaration replace a handed-out pointer
// by the plain item (plainItem), so storing one never keeps a proxy alive.
//
// Main thread only.

#include <memory>

#include "modulekit/navigation/JVNavigationBarItem.h"

class UINavigationController;
class UIViewController;

// A navigation controller's refresh operation (see JVNavigationBarRefresh.h).
using JVNavigationBarRefreshOperation = void (*)(UINavigationController&);

class JVNavigationBarItemProxy : public std::enable_shared_from_this<JVNavigationBarItemProxy> {
public:
    explicit JVNavigationBarItemProxy(JVNavigationBarItemPtr target);
    ~JVNavigationBarItemProxy();
    JVNavigationBarItemProxy(const JVNavigationBarItemProxy&) = delete;
    JVNavigationBarItemProxy& operator=(const JVNavigationBarItemProxy&) = delete;

    // A new proxy for the item, not yet bound to a screen; null for null.
    static std::shared_ptr<JVNavigationBarItemProxy> proxyWithTarget(const JVNavigationBarItemPtr& item);

    // The item as holders get it: it keeps this proxy alive.
    JVNavigationBarItemPtr item();
    // The proxy behind a handed-out pointer; null for a plain item pointer.
    static std::shared_ptr<JVNavigationBarItemProxy> proxyOf(const JVNavigationBarItemPtr& handle);
    static bool isProxy(const JVNavigationBarItemPtr& handle) { return proxyOf(handle) != nullptr; }
    // The item without any proxy behind it; null for null.
    static JVNavigationBarItemPtr plainItem(const JVNavigationBarItemPtr& handle);

    bool needRefresh() const { return m_needRefresh; }
    void setNeedRefresh(bool v) { m_needRefresh = v; }
    const JVNavigationBarItemPtr& proxyTarget() const { return m_target; }
    std::shared_ptr<UIViewController> proxyVC() const { return m_vc.lock(); }
    void setProxyVC(const std::shared_ptr<UIViewController>& vc) { m_vc = vc; }
    JVNavigationBarRefreshOperation proxySEL() const { return m_refresh; }
    void setProxySEL(JVNavigationBarRefreshOperation refresh) { m_refresh = refresh; }

private:
    JVNavigationBarItemPtr m_target;
    std::weak_ptr<UIViewController> m_vc;
    JVNavigationBarRefreshOperation m_refresh { nullptr };
    bool m_needRefresh { false };
};
