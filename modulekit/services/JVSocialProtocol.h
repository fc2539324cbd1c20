#pragma once
// JVSocialProtocol: the social platforms' service: their registration with
// the brand's keys, URLs and user activities they take, and the app's share
// sheet for a share request.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/uikit/app/UIApplicationDelegate.h"

class JVSocialShareModel;
class UIViewController;

class JVSocialProtocol {
public:
    static constexpr const char* kProtocolName = "JVSocialProtocol";
    virtual ~JVSocialProtocol() = default;

    // Registers platform `type` when both texts are non-empty.
    virtual void registerWithType(int type, const std::string& appKey, const std::string& appSecret) = 0;
    virtual bool application_openURL_options(const std::string& url, const Value& options) = 0;
    // The sheet that offers the brand's ways to share the model; null: none.
    virtual std::shared_ptr<UIViewController> shareViewControllerWith(const std::shared_ptr<JVSocialShareModel>& model)
    {
        (void)model;
        return nullptr;
    }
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
