#pragma once
// JVPanelProtocol: the panel service every other module uses to open device
// panels, preload their bundles, clear the panel cache and talk to the open
// panel. Found with JVModule::serviceOfProtocol<JVPanelProtocol>().
//
//   if (auto panels = JVModule::serviceOfProtocol<JVPanelProtocol>())
//       panels->gotoPanelViewControllerWithDevice(device, nullptr, Value(), Value(), true, 0.2, 0.5);
//
// Thread-safety: main queue only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"

class JVPanelProtocol {
public:
    static constexpr const char* kProtocolName = "JVPanelProtocol";
    virtual ~JVPanelProtocol() = default;

    virtual void preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices) = 0;
    virtual std::string panelRootDir() = 0;
    virtual void cleanPanelCache() = 0;
    // Opens the QR scanner through the scanner's own service; without a
    // completion the app handles the scanned text itself. False when no
    // scanner could open (a service without one answers false).
    virtual bool gotoQRCodeViewController(std::function<void(const std::string& text)> completion)
    {
        (void)completion;
        return false;
    }
    // The user info becomes the context properties (spelt so).
    virtual void gotoPanelViewConrollerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& userInfo) = 0;
    // Waits up to 0.4 s for the panel's content.
    virtual void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps) = 0;
    virtual void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, const Value& initialProps, const Value& contextProps,
        bool pushUntilLoaded, double waitAtLeastTime, double maxLoadingTime) = 0;
    // The information page of a cached device, through the device detail
    // module's service; false when none opened it.
    virtual bool gotoDeviceInfoViewControllerWithDeviceId(const std::string& devId, bool isCamera)
    {
        (void)devId, (void)isCamera;
        return false;
    }
    // Opens the editor of the group's kind through the group module's
    // service; nothing when no group module serves one.
    virtual void gotoAddGroupViewController(const std::shared_ptr<JarvoSmartGroupModel>& /*group*/) { }
    // Sends an event to the scripts of the open panel; nothing when none.
    virtual void dispatchEventName(const std::string& name, const Value& data) = 0;
    virtual std::string rnVersionForApp() = 0;
};
