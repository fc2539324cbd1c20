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
    // A new root page for the parent product (empty: none), pushed on the
    // top screen's navigation controller, open on a section: 0 the
    // categories, 1 the nearby radar over them (not where the brand turned
    // nearby search off); another section opens the categories. False
    // when no user is signed in or nothing can push.
    virtual bool goActivatorRootView(const std::string& parentPid, long section) = 0;
    // Pairs a sub-product under a gateway of the home: behind a loading
    // indicator it finds the product among the gateway's sub-device
    // products and opens its flow through that gateway; an error (no such
    // gateway or product, the cloud's) is shown as a toast.
    virtual void subDevicePrepareViewWithGatewayId(const std::string& gwId, const std::string& subProductId) = 0;
};
