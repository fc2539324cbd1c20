#pragma once
// JVActivatorModuleImpl: the pairing module. It serves JVActivatorProtocol
// (JVActivatorProtocolImpl) and the route "smartCategory" (the home's "+",
// the empty list's button, the app's shortcut), which opens the add-device
// root page for a signed-in user only, and the routes that pair a device
// named from elsewhere (JVActivatorRoutes).
//
// Thread-safety: main queue only.

#include "features/pairing/JVActivatorProtocol.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVActivatorProtocolImpl : public NSObject, public JVActivatorProtocol {
    JV_CLASS(JVActivatorProtocolImpl, NSObject)
public:
    bool gotoCategoryViewController() override;
    std::shared_ptr<UIViewController> manualActivatorViewController(const std::string& parentPid) override;
    // The nearby-device prompt for a screen (by class name): a background
    // Bluetooth search whose found-device dialog opens the radar page; the
    // completion runs once the dialog is done. Also reachable by name,
    // "startScanVCName:completion:", for modules that do not include this one.
    void startScanVCName(const std::string& vcName, std::function<void()> completion) override;
    // Also by name, "showUserGuideInVC:completion:".
    void showUserGuideInVC(const std::string& vcName, std::function<void(bool shown)> completion) override;
    // The sub-device radar of one gateway over the top screen (also by
    // name, "gotoSearchSubDeviceVC:"); false when nothing can push it.
    bool gotoSearchSubDeviceVC(const std::string& gwDevId);
    // Also by name, "goActivatorRootView:selectSection:".
    bool goActivatorRootView(const std::string& parentPid, long section) override;
    // Also by name, "subDevicePrepareViewWithGatewayId:subProductId:".
    void subDevicePrepareViewWithGatewayId(const std::string& gwId, const std::string& subProductId) override;
    // What the gateway pairs under it, by its kind (also by name,
    // "gotoSubDeviceCategoriesWithGatewayId:"): its products' page, or the
    // one product's flow.
    void gotoSubDeviceCategoriesWithGatewayId(const std::string& gwId);
};

class JVActivatorModuleImpl : public NSObject,
                              public JVModuleServiceRegisterProtocol,
                              public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVActivatorModuleImpl, NSObject)
public:
    static constexpr const char* kCategoryRoute = "smartCategory";
    // {"gwId"}: the radar of that gateway's sub-devices, for the home's
    // administrators.
    static constexpr const char* kSubDeviceSearchRoute = "activator_sub_device_search";

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;
};
