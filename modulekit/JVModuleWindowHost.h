#pragma once
// JVModuleWindowHost: what the module manager needs of the application to
// give it a key window at launch. The application layer implements it over
// the platform's application and window classes and hands it to
// JVModuleManager::setWindowHost() before the launch message.

#include <memory>

class UIWindow;

class JVModuleWindowHost {
public:
    virtual ~JVModuleWindowHost() = default;
    virtual bool hasKeyWindow() const = 0;
    // The application delegate's window.
    virtual std::shared_ptr<UIWindow> delegateWindow() const = 0;
    virtual void setDelegateWindow(const std::shared_ptr<UIWindow>& window) = 0;
    // A new window with the main screen's bounds and a white background.
    virtual std::shared_ptr<UIWindow> makeWhiteScreenWindow() = 0;
    // Key, not yet visible.
    virtual void makeKeyWindow(const std::shared_ptr<UIWindow>& window) = 0;
};
