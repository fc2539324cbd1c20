#pragma once
// JVNaviItemActionDelegate: where a tap on a bar button the kit built goes.
// The item's own target and action, or the top screen's hook for that
// position (jv_naviBackItemAction and its siblings), by the kit's rules:
// a screen's own left, centre or right item runs its own action first; an
// inherited item asks the screen first; the back item falls back to the
// screen's back reaction (pop or dismiss). At most one handler runs.
//
//   JVNaviItemActionDelegate(nav).jv_rightItemAction(item);
//
// Main thread only.

#include <memory>

#include "modulekit/navigation/JVNavigationBarItem.h"

class UINavigationController;

class JVNaviItemActionDelegate {
public:
    explicit JVNaviItemActionDelegate(std::weak_ptr<UINavigationController> navi) : m_navi(std::move(navi)) {}

    std::shared_ptr<UINavigationController> jv_navi() const { return m_navi.lock(); }

    void jv_backItemAction(const JVNavigationBarItemPtr& item);
    void jv_leftItemAction(const JVNavigationBarItemPtr& item);
    void jv_rightItemAction(const JVNavigationBarItemPtr& item);
    void jv_centerItemAction(const JVNavigationBarItemPtr& item);

private:
    std::weak_ptr<UINavigationController> m_navi;
};
