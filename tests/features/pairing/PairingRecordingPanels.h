#pragma once
// A panel service that records which devices' panels pairing opened
// (registered by class name once in each test program that uses it).
#include <string>
#include <vector>

#include "features/panel/JVPanelProtocol.h"
#include "modulekit/JVModuleManager.h"
#include "platform/foundation/NSObject.h"

// Records which devices' panels the end of pairing opens.
class PairingRecordingPanels : public NSObject, public JVPanelProtocol {
    JV_CLASS(PairingRecordingPanels, NSObject)
public:
    // The service of the module framework from now on, with nothing opened yet.
    static void install()
    {
        JVModuleManager::sharedInstance()->registService(kClassName, JVPanelProtocol::kProtocolName);
        opened().clear();
        preloaded().clear();
    }
    static std::vector<std::string>& opened()
    {
        static std::vector<std::string> list;
        return list;
    }
    // The devices whose panels were asked to load ahead.
    static std::vector<std::string>& preloaded()
    {
        static std::vector<std::string> list;
        return list;
    }
    void preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices) override
    {
        for (const auto& device : devices)
            preloaded().push_back(device ? device->devId() : "");
    }
    std::string panelRootDir() override { return {}; }
    void cleanPanelCache() override { }
    void gotoPanelViewConrollerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value&) override
    {
        opened().push_back(device ? device->devId() : "");
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value&, const Value&) override
    {
        opened().push_back(device ? device->devId() : "");
    }
    void gotoPanelViewControllerWithDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>&, const Value&, const Value&, bool, double, double) override
    {
        opened().push_back(device ? device->devId() : "");
    }
    void dispatchEventName(const std::string&, const Value&) override { }
    std::string rnVersionForApp() override { return {}; }
};

