/*
 * Hands device preparations to the preloader given at construction, whose job queue orders them,
 * so requests made here and directly on that preloader wait in the same line.
 */
#include "features/panel/bundles/JVPanelPreloadService.h"

std::shared_ptr<JVPanelPreloadService> JVPanelPreloadService::sharedInstance()
{
    static auto& instance = *new auto(std::make_shared<JVPanelPreloadService>(JVPanelPreloader::sharedInstance()));
    return instance;
}

JVPanelPreloadService::JVPanelPreloadService(std::shared_ptr<JVPanelPreloader> preloader)
    : m_preloader(std::move(preloader))
{
}

void JVPanelPreloadService::preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices)
{
    m_preloader->preloadPanelsByDevices(devices);
}

void JVPanelPreloadService::prependDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device, bool showProgress,
    std::function<void()> successHandler)
{
    // The error is dropped, so the handler runs after a failed preparation too. Scene 0 goes ahead
    // without asking the cloud which panel to use.
    m_preloader->preparePanelForDevice(device, 0, showProgress,
        [handler = std::move(successHandler)](const std::optional<NSError>&) {
            if (handler)
                handler();
        });
}

void JVPanelPreloadService::preloadPanels() { m_preloader->preloadAllProductPanels(); }
