#pragma once
// JVAppService: the app's own set-up at the end of launch: the icon badge,
// push registration (1.5 s after launch with a stored login, else after the
// next login), and the social platforms' keys from the OEM configuration.
//
//   JVAppService::sharedInstance()->configApp(application, launchOptions);
//
// Thread-safety: main thread only.

#include <memory>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class UIApplication;

class JVAppService : public NSObject {
    JV_CLASS(JVAppService, NSObject)
public:
    static constexpr double kPushRegistrationDelay = 1.5;

    static std::shared_ptr<JVAppService> sharedInstance();

    void configApp(const std::shared_ptr<UIApplication>& application, const Value& launchOptions);
    // Signed out: waits for the login notifies. Signed in: stops waiting and
    // registers for pushes a moment later.
    void setupPush();
    void registRemoteNotification();

    // Notify handlers.
    void userDidLoginSuccess() { setupPush(); }
    void userDidAutoLoginSuccess() { setupPush(); }
};
