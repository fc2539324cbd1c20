#pragma once
// JVSplashProtocol: the splash advertisement's service, asked by the
// application module whether a splash is due, for its screen, and whether
// it is showing (routes wait for it to end).

#include <functional>
#include <memory>

class UIViewController;

class JVSplashProtocol {
public:
    static constexpr const char* kProtocolName = "JVSplashProtocol";
    virtual ~JVSplashProtocol() = default;

    // Whether a splash is to be shown now; true at most once per process.
    virtual bool enableSplash() = 0;
    virtual std::shared_ptr<UIViewController> splashViewController() = 0;
    virtual bool isShowing() const = 0;
    // Run once the splash ended and the root screen was rebuilt; a new task
    // replaces the old one.
    virtual void setFinishTask(std::function<void()> task) = 0;
    // Reads again whether marketing splashes may show (after a push switch changed).
    virtual void refreshMarketingSplashSwitch() { }
};
