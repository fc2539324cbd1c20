#pragma once
// JVPanelProtocolImpl: the panel service (JVPanelProtocol) over the
// factory, the preloader and the store.
//
// Thread-safety: main queue only.

#include <functional>

#include "features/panel/JVPanelProtocol.h"
#include "platform/foundation/NSObject.h"

class JVPanelProtocolImpl : public NSObject, public JVPanelProtocol {
    JV_CLASS(JVPanelProtocolImpl, NSObject)
public:
    // Where the open panel's events go (the script runtime's panel context
    // installs it); nothing is sent while none is set.
    using EventDispatcher = std::function<void(const std::string& name, const Value& data)>;
    static void setEventDispatcher(EventDispatcher dispatcher);

    void preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices) override;
    std::string panelRootDir() override;
    // The stored panels, the scripts' own storage and the image cache.
    void cleanPanelCache() override;
    bool gotoQRCodeViewController(std::function<void(const std::string& text)> completion) override;
    void gotoPanelViewConrollerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& userInfo) override;
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps) override;
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps,
        bool pushUntilLoaded, double waitAtLeastTime, double maxLoadingTime) override;
    // Mesh groups (kind 1) go to the proprietary mesh editor: without a mesh
    // kit there is no application key that would send them to the SIG one.
    void gotoAddGroupViewController(const std::shared_ptr<JarvoSmartGroupModel>& group) override;
    bool gotoDeviceInfoViewControllerWithDeviceId(const std::string& devId, bool isCamera) override;
    void dispatchEventName(const std::string& name, const Value& data) override;
    std::string rnVersionForApp() override;
};
