#pragma once
// The home switcher's keeper: screens read the current home through it,
// change it, open the drop-down (JVHomeManageView) and register to hear
// when the user picked another home. It keeps no current home of its own:
// the id lives in the current-home store ("kCurrentHomeIdKey").
//
//   auto homes = JVHomeDataManager::sharedInstance();
//   homes->addDelegate(self);
//   homes->showHomeManageView();
//
// Changing the home stores the id, posts "kJVJXNotificationHomeIdDidChanged"
// and tells every delegate that answers; an id the cached list does not
// hold changes nothing.
//
// Thread-safety: main thread; the shared instance is made once.

#include <cstdint>
#include <memory>
#include <vector>

#include "features/home/switcher/JVHomeManagerDelegate.h"

class JVHomeManageView;
class JarvoSmartHomeManager;
class UIWindow;

class JVHomeDataManager : public std::enable_shared_from_this<JVHomeDataManager> {
public:
    static std::shared_ptr<JVHomeDataManager> sharedInstance();
    // A keeper with its own drop-down; sharedInstance() is the app's.
    static std::shared_ptr<JVHomeDataManager> create();

    std::shared_ptr<UIWindow> homeWindow();
    void setHomeWindow(std::shared_ptr<UIWindow> window) { m_homeWindow = std::move(window); }
    std::shared_ptr<JVHomeManageView> homeManageView() const { return m_homeManageView; }

    std::shared_ptr<JarvoSmartHomeModel> currentHome() const;
    void changeCurrentHome(std::int64_t homeId);
    void addDelegate(const std::shared_ptr<JVHomeManagerDelegate>& delegate);
    void showHomeManageView();

private:
    JVHomeDataManager();

    std::shared_ptr<UIWindow> m_homeWindow;
    std::vector<std::weak_ptr<JVHomeManagerDelegate>> m_delegates;
    std::shared_ptr<JVHomeManageView> m_homeManageView;
    std::shared_ptr<JarvoSmartHomeManager> m_homeManager;
};
