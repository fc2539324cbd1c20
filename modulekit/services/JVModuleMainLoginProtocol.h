#pragma once
// JVModuleMainLoginProtocol: the login module's main screen, given as a
// controller or as the name of a controller class.

#include <memory>
#include <string>

class UIViewController;

class JVModuleMainLoginProtocol {
public:
    static constexpr const char* kProtocolName = "JVModuleMainLoginProtocol";
    virtual ~JVModuleMainLoginProtocol() = default;

    struct Screen {
        std::shared_ptr<UIViewController> controller;
        // A registered controller class, used when `controller` is null.
        std::string controllerClass;
    };
    virtual Screen mainLoginViewController() = 0;
};
