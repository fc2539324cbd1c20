#pragma once
// JVSocialProtocol: the social platforms' service: their registration with
// the brand's keys, and URLs and user activities they take.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/app/UIApplicationDelegate.h"

class JVSocialProtocol {
public:
    static constexpr const char* kProtocolName = "JVSocialProtocol";
    virtual ~JVSocialProtocol() = default;

    // Registers platform `type` when both texts are non-empty.
    virtual void registerWithType(int type, const std::string& appKey, const std::string& appSecret) = 0;
    virtual bool application_openURL_options(const std::string& url, const Value& options) = 0;
    // nullopt: not answered.
    virtual std::optional<bool> application_continueUserActivity(const NSUserActivity& activity) { (void)activity; return std::nullopt; }
    // The app's launch and its options, handed on at start-up; nullopt:
    // not answered.
    virtual std::optional<bool> application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& application,
        const Value& launchOptions)
    {
        (void)application, (void)launchOptions;
        return std::nullopt;
    }
};
