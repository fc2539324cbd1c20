#pragma once
// JVReleaseDebuggerProtocol: the launch debug alert of developer builds,
// and the way to the network check pages.

#include <functional>
#include <memory>

class UIViewController;

class JVReleaseDebuggerProtocol {
public:
    static constexpr const char* kProtocolName = "JVReleaseDebuggerProtocol";
    virtual ~JVReleaseDebuggerProtocol() = default;

    // Push the check-network page, or the network diagnosis screen.
    virtual void gotoCheckNetwork() { }
    virtual void gotoNetworkDiagnose(bool debug) { (void)debug; }
    virtual bool needShowLaunchDebugAlert() = 0;
    virtual std::shared_ptr<UIViewController> debugAlertVC() = 0;
    virtual bool isShowingDebugAlertVC() = 0;
    // Run once the alert was agreed; a new task replaces the old.
    virtual void agreeTask(std::function<void()> task) = 0;
};
