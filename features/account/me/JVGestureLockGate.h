#pragma once
// JVGestureLockGate: when the app lock comes up and what waits behind it.
// The lock window asks it at launch (enableGesture), on every return to
// the foreground (show) and after a right pattern (unlocked); the
// application module asks isScreenUnlock before it opens a route and hands
// the route to unlockTask while the lock is up.
//
//   auto gate = JVGestureLockGate::sharedInstance();
//   gate->setPresenter(present, dismiss);   // the window shows and hides the lock screen
//   gate->start();                          // watch foreground, background, session end
//
// The lock condition: a user is signed in, the lock is on, a pattern is
// stored, no lock is up, and the app spent kLockAfterSeconds or more away
// (platform clock, whole seconds). The away time counts from the later of
// going to the background and the last unlock, so a slow unlock never
// locks again at once. A lock that is the launch root counts as up: routes
// wait for it like for the window.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

class JVGestureLockGate : public std::enable_shared_from_this<JVGestureLockGate> {
public:
    static constexpr std::int64_t kLockAfterSeconds = 300;

    static std::shared_ptr<JVGestureLockGate> sharedInstance();

    void setPresenter(std::function<void()> present, std::function<void()> dismiss);

    void start();
    void stop();
    // The foreground handler: locks when the condition holds.
    bool show();
    // At launch: true when the lock is to be the root screen.
    bool enableGesture();
    bool isScreenUnlock() const { return !m_locked; }
    void unlockTask(std::function<void()> task) { m_task = std::move(task); }
    // The right pattern was drawn, or the session ended.
    void unlocked();
    void applicationDidEnterBackground();
    void sessionInvalid();

    bool isLocked() const { return m_locked; }
    std::int64_t lastTime() const { return m_lastTime; }
    void reset();

private:
    bool lockCondition() const;

    bool m_locked { false };
    std::int64_t m_lastTime { 0 };
    std::function<void()> m_task;
    std::function<void()> m_present;
    std::function<void()> m_dismiss;
    std::shared_ptr<int> m_observerOwner;
};
