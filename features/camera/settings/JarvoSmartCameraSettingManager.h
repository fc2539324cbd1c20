#pragma once
// JarvoSmartCameraSettingManager: the one entry to a camera's settings.
// For a device id it hands out the settings screen of the right generation
// (the row-model pages, or the classic pages when the cached panel
// configuration says version 0), the detection and alarm screen and the
// base-station screen, sets the settings theme from the configuration, and
// holds the delegate through which the pages leave the settings.
//
//   auto manager = JarvoSmartCameraSettingManager::sharedManager();
//   manager->requestPanelConfigWithDeviceId(devId, nullptr);   // refresh the cache
//   auto page = manager->settingViewControllerWithDeviceId(devId);
//   if (page) navigation->pushViewController(*page, true);
//
// Pages are made by class name; a generation whose pages are not linked
// into the program answers "not available" (code 2), an unknown device
// code 1. The configurations are kept in JarvoSmartCameraPanelConfigCache
// and forgotten at sign-out.
//
// Thread-safety: main thread only; the cloud answers on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "features/camera/settings/JarvoSmartCameraPanelConfigCache.h"
#include "features/camera/settings/JarvoSmartCameraSettingDelegate.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JarvoSmartRequest;

// The page classes of each screen, by name.
struct JarvoSmartCameraSettingPageClasses {
    std::string setting { "JarvoSmartCameraSettingViewController" };
    std::string classicSetting { "JVCameraSettingViewController" };
    std::string detect { "JarvoSmartCameraDetectSettingViewController" };
    std::string classicDetect { "JVMoveAlarmViewController" };
    std::string station { "JVIPCBaseStationSettingViewController" };
};

class JarvoSmartCameraSettingManager : public std::enable_shared_from_this<JarvoSmartCameraSettingManager> {
public:
    static constexpr const char* kErrorDomain = "JarvoSmartCameraSettingErrorDomain";
    static constexpr long kErrorNoSuchDevice = 1;
    static constexpr long kErrorNotAvailable = 2;
    static constexpr const char* kPanelConfigApi = "jarvo.m.ipc.ui.config.get";
    static constexpr const char* kNewGenerationUiName = "commonCamera2";

    using PageClasses = JarvoSmartCameraSettingPageClasses;

    using PageResult = Result<std::shared_ptr<UIViewController>>;
    // The configuration, or nil when the fetch failed or the id was empty.
    using ConfigBlock = std::function<void(const Value& config)>;

    static std::shared_ptr<JarvoSmartCameraSettingManager> sharedManager();
    // A manager over its own cache file and page classes (tests; the shared
    // one uses Documents and the classes above).
    static std::shared_ptr<JarvoSmartCameraSettingManager> makeWithCachePath(const std::string& path,
        PageClasses classes = {});

    // Fetches and caches the device's configuration; `complete` may be empty.
    void requestPanelConfigWithDeviceId(const std::string& devId, ConfigBlock complete);
    // Stores (a dictionary) or removes (anything else) one entry and rewrites the file.
    void setConfig_forDeivce(const Value& config, const std::string& devId);
    std::string panelConfigPath() const { return m_cache.path(); }
    const Value& configDict() const { return m_cache.entries(); }

    PageResult settingViewControllerWithDeviceId(const std::string& devId);
    PageResult alarmSettingViewControllerWithDeviceId(const std::string& devId);
    PageResult stationSettingViewControllerWithDeviceId(const std::string& devId);

    std::uint64_t panelThemeForDevice(const JarvoSmartDeviceModel& device) const;
    void updatePanelConfig(const Value& config);
    // Whether a configuration selects the row-model generation.
    static bool isNewGeneration(const Value& config);
    static std::uint64_t themeOfConfig(const Value& config);

    std::shared_ptr<JarvoSmartCameraSettingDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<JarvoSmartCameraSettingDelegate>& delegate) { m_delegate = delegate; }
    bool forceNewVersion() const { return m_forceNewVersion; }
    void setForceNewVersion(bool force) { m_forceNewVersion = force; }
    std::shared_ptr<JarvoSmartCameraSettingPanelConfig> panelConfig() const
    {
        return JarvoSmartCameraSettingPanelConfig::sharedConfig();
    }
    // The account's configurations go at sign-out.
    void clearCache() { m_cache.clear(); }
    JarvoSmartCameraPanelConfigCache& cache() { return m_cache; }

    JarvoSmartCameraSettingManager(std::string cachePath, PageClasses classes);

private:
    void observeSignOut();
    PageResult makePage(const std::string& className, const std::string& devId,
        const std::shared_ptr<JarvoSmartDeviceModel>& device);

    JarvoSmartCameraPanelConfigCache m_cache;
    PageClasses m_classes;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::weak_ptr<JarvoSmartCameraSettingDelegate> m_delegate;
    bool m_forceNewVersion { false };
};
