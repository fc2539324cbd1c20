#pragma once
// JVActivatorProtocol: the pairing module's service, through which other
// modules open the add-device pages. Found with
// JVModule::serviceOfProtocol<JVActivatorProtocol>().
//
//   if (auto pairing = JVModule::serviceOfProtocol<JVActivatorProtocol>()) pairing->gotoCategoryViewController();
//
// Thread-safety: main queue only.

#include <functional>
#include <memory>
#include <string>

class UIViewController;

class JVActivatorProtocol {
public:
    static constexpr const char* kProtocolName = "JVActivatorProtocol";
    virtual ~JVActivatorProtocol() = default;

    // Pushes the add-device root page on the top screen's navigation
    // controller; false when no user is signed in or nothing can push.
    virtual bool gotoCategoryViewController() = 0;
    // A stand-alone category browser for the parent product.
    virtual std::shared_ptr<UIViewController> manualActivatorViewController(const std::string& parentPid) = 0;
    virtual void startScanVCName(const std::string& vcName, std::function<void()> completion) = 0;
};
