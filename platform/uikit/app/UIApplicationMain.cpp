/*
 * Starts an app from two class names: the arguments are parsed first, so a bad one exits with 1
 * before any object is made, then the shared application is settled, the delegate is built and
 * attached, and the window runner takes over.
 */
#include "platform/uikit/app/UIApplicationMain.h"

#include <cstdio>
#include <string>

#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIWindowRunner.h"

int UIApplicationMain(int argc, char** argv, std::string_view principalClassName, std::string_view delegateClassName)
{
    auto options = UIWindowRunner::parseArguments(argc, argv);
    if (!options) {
        std::fprintf(stderr, "%s\n", options.error().message().c_str());
        return 1;
    }
    if (!principalClassName.empty()) {
        auto app = ClassRegistry::shared().createAs<UIApplication>(principalClassName);
        if (!app) {
            std::fprintf(stderr, "no application class named %s\n", std::string(principalClassName).c_str());
            return 1;
        }
        UIApplication::setSharedApplication(app);
    }
    auto app = UIApplication::sharedApplication();
    auto object = ClassRegistry::shared().create(delegateClassName);
    auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(object);
    // Null both for an unknown name and for a registered class that is not a delegate.
    if (!delegate) {
        std::fprintf(stderr, "no application delegate class named %s\n", std::string(delegateClassName).c_str());
        return 1;
    }
    app->setDelegate(delegate);
    return UIWindowRunner::run(app, *options);
}
