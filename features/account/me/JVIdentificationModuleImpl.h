#pragma once
// JVIdentificationModuleImpl: the app-lock module. It registers the
// service of JVIdentificationProtocol (JVIdentificationProtocolImpl), which
// the application module asks at launch and before opening routes: the
// lock screen as the launch root, whether the screen is unlocked, and the
// route that waits for the unlock. The lock over a running app is the
// unlock screen presented on top, taken away after the right pattern. The
// account pages open the pattern screen and flip the switch through it.
//
// Thread-safety: main thread only.

#include <memory>

#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/services/JVIdentificationProtocol.h"
#include "platform/foundation/NSObject.h"

class JVGesturePasswordViewController;

class JVIdentificationModuleImpl : public NSObject, public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVIdentificationModuleImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
};

class JVIdentificationProtocolImpl : public NSObject, public JVIdentificationProtocol {
    JV_CLASS(JVIdentificationProtocolImpl, NSObject)
public:
    JVIdentificationProtocolImpl();

    bool enableGesture() override;
    std::shared_ptr<UIViewController> gestureViewController() override;
    bool isScreenUnlock() override;
    void unlockTask(std::function<void()> task) override;
    void gotoGesturePasswordVCWithType(std::uint64_t type) override;
    void gesturePasswordWindowStart() override;
    bool hasGesturePasswd() override;
    bool enableGesturePasswd() override;
    void gesturePasswdIsEnable(bool enable) override;

    // The gate shows and hides the lock through this service (held weakly).
    void installPresenter();

private:
    std::shared_ptr<JVGesturePasswordViewController> m_lockController;
    bool m_isRoot { false };
};
