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
    // The new-user guide over the named screen when the pairing
    // configuration switches it on. The completion runs once: true after
    // the user closed the guide, false when none was shown, so a caller
    // that remembers the guide asks again next time.
    virtual void showUserGuideInVC(const std::string& vcName, std::function<void(bool shown)> completion) = 0;
};
