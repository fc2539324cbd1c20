#pragma once
// The application module's protocol: the app's own launch work, its root
// screen, and the veto over every route. The module also answers the
// application-delegate messages it implements; they reach it by name
// through JVModule::applicationForwardingTarget().

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class UIApplication;
class UIViewController;
class UIWindow;

class JVModuleApplicationBlueprint {
public:
    static constexpr const char* kProtocolName = "JVModuleApplicationBlueprint";
    virtual ~JVModuleApplicationBlueprint() = default;

    virtual bool application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& application,
        const Value& launchOptions) = 0;
    virtual void reloadRootViewController() = 0;
    virtual void resetRootViewController(const std::shared_ptr<UIViewController>& controller) = 0;
    virtual std::shared_ptr<UIViewController> currentRootViewController() = 0;

    // Optional: the window the app wants as key window at launch.
    virtual std::optional<std::shared_ptr<UIWindow>> window() { return std::nullopt; }
    // Optional: false keeps a route from opening now (the module may open it
    // again later itself).
    virtual std::optional<bool> shouldOpenRouteWithScheme(const std::optional<std::string>& /*scheme*/,
        const std::string& /*host*/, const std::string& /*path*/, const Value& /*params*/)
    {
        return std::nullopt;
    }
};
