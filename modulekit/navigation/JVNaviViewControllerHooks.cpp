#include "modulekit/navigation/JVNaviViewControllerHooks.h"

#include <mutex>
#include <vector>

#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/UIViewControllerJVStatusBar.h"

void JVNaviViewControllerHooks::setTitle(UIViewController& controller, std::string title, const TitleSetter& platformSetTitle)
{
    jv_navi_swiz_setTitle(controller, std::move(title), platformSetTitle);
}

UIStatusBarStyle JVNaviViewControllerHooks::preferredStatusBarStyle(const UIViewController& controller)
{
    return jv_preferredStatusBarStyle(controller);
}

bool JVNaviViewControllerHooks::prefersStatusBarHidden(const UIViewController& controller)
{
    return jv_prefersStatusBarHidden(controller);
}

UIStatusBarAnimation JVNaviViewControllerHooks::preferredStatusBarUpdateAnimation(const UIViewController& controller)
{
    return jv_preferredStatusBarUpdateAnimation(controller);
}

namespace {

std::mutex& pageObserverLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<JVNaviViewControllerHooks::PageObserver>& pageObservers()
{
    static auto* observers = new std::vector<JVNaviViewControllerHooks::PageObserver>;
    return *observers;
}

} // namespace

void JVNaviViewControllerHooks::addPageObserver(PageObserver observer)
{
    std::lock_guard lock(pageObserverLock());
    pageObservers().push_back(std::move(observer));
}

void JVNaviViewControllerHooks::didAppear(UIViewController& controller)
{
    std::vector<PageObserver> observers;
    {
        std::lock_guard lock(pageObserverLock());
        observers = pageObservers();
    }
    for (const auto& observer : observers)
        observer(controller.className());
}

void JVNaviViewControllerHooks::install()
{
    static const bool once = [] {
        UIViewController::setHooks(std::make_shared<JVNaviViewControllerHooks>());
        return true;
    }();
    (void)once;
}
