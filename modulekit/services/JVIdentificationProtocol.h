#pragma once
// JVIdentificationProtocol: the gesture-pattern app lock's service.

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
};
