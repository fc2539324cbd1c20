#pragma once
// JVPanelPreloadService: a small entry to the panel preloader for callers
// that only want a device's panel ready before they go on (the pairing end
// page, a web page's "prepare" call), without the panel service.
//
//   JVPanelPreloadService::sharedInstance()->prependDevice(device, true, [] { open(); });
//
// The handler comes once on the main queue, whether or not the panel could
// be fetched: the caller opens the panel, whose own checks say what is
// missing.
//
// Thread-safety: main queue only.

#include <functional>
#include <memory>
#include <vector>

#include "features/panel/bundles/JVPanelPreloader.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVPanelPreloadService : public JarvoSmartRequest {
    JV_CLASS(JVPanelPreloadService, JarvoSmartRequest)
public:
    static std::shared_ptr<JVPanelPreloadService> sharedInstance();
    // Over another preloader (a test's own store and downloader).
    explicit JVPanelPreloadService(std::shared_ptr<JVPanelPreloader> preloader);

    void preloadAdd(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices);
    void prependDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device, bool showProgress,
        std::function<void()> successHandler);
    void preloadPanels();

private:
    std::shared_ptr<JVPanelPreloader> m_preloader;
};
