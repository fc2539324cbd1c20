#pragma once
// JVIdentificationProtocol: the gesture-pattern app lock's service.

#include <cstdint>
#include <functional>
#include <memory>

class UIViewController;

class JVIdentificationProtocol {
public:
    static constexpr const char* kProtocolName = "JVIdentificationProtocol";
    virtual ~JVIdentificationProtocol() = default;

    // The user switched the lock on.
    virtual bool enableGesture() = 0;
    virtual std::shared_ptr<UIViewController> gestureViewController() = 0;
    // The lock is not showing or has been passed.
    virtual bool isScreenUnlock() = 0;
    // Kept and run once the user unlocked; a new task replaces the old.
    virtual void unlockTask(std::function<void()> task) = 0;

    // Pushes the pattern screen (0 set, 1 unlock, 2 change, 3 turn off) on
    // the top screen's navigation controller.
    virtual void gotoGesturePasswordVCWithType(std::uint64_t) {}
    // From now on the lock comes back after long enough in the background.
    virtual void gesturePasswordWindowStart() {}
    // Whether the signed-in user has a pattern. The pattern itself is kept
    // only as a salted digest and never handed out.
    virtual bool hasGesturePasswd() { return false; }
    virtual bool enableGesturePasswd() { return false; }
    virtual void gesturePasswdIsEnable(bool) {}
};
