#pragma once
// JVAlertViewWindowObserver: keeps alert windows stacked, newest on top.
//
// It lists the alert windows that became visible, oldest first, holding
// each weakly. A new alert hides the key window under it (the alert's
// show does that); when the newest alert window goes away, the one it
// covered becomes key and visible again on the next turn of the main
// queue. Only windows whose class name contains "Alert" take part.
//
//   JVAlertViewWindowObserver::sharedInstance()->startObserving();   // once, at start-up
//
// Thread-safety: main thread only (the window notifications come there).

#include <memory>
#include <vector>

#include "platform/foundation/NSObject.h"

class UIWindow;

class JVAlertViewWindowContainer : public NSObject {
    JV_CLASS(JVAlertViewWindowContainer, NSObject)
public:
    JVAlertViewWindowContainer() = default;
    static std::shared_ptr<JVAlertViewWindowContainer> containerWithWindow(const std::shared_ptr<UIWindow>& window);
    std::shared_ptr<UIWindow> window() const { return m_window.lock(); }

private:
    std::weak_ptr<UIWindow> m_window;
};

class JVAlertViewWindowObserver : public NSObject {
    JV_CLASS(JVAlertViewWindowObserver, NSObject)
public:
    static std::shared_ptr<JVAlertViewWindowObserver> sharedInstance();

    // Observes every window's visible and hidden notifications (once).
    void startObserving();
    // Drops containers whose window is gone; the newest window left.
    std::shared_ptr<UIWindow> lastWindow();
    bool isWindowsArrayContains(const UIWindow* window) const;
    std::size_t windowCount() const { return m_windowsArray.size(); }

private:
    void windowDidBecomeVisible(const std::shared_ptr<UIWindow>& window);
    void windowDidBecomeHidden(const std::shared_ptr<UIWindow>& window);

    std::vector<std::shared_ptr<JVAlertViewWindowContainer>> m_windowsArray;
    bool m_observing { false };
};
