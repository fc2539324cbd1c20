#include "features/camera/settings/JarvoSmartCameraSettingManager.h"

#include "features/camera/settings/JarvoSmartCameraDeviceSettingPage.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

std::shared_ptr<JarvoSmartCameraSettingManager> JarvoSmartCameraSettingManager::sharedManager()
{
    static const auto& shared = *new auto(makeWithCachePath(JarvoSmartCameraPanelConfigCache::defaultPath()));
    return shared;
}

std::shared_ptr<JarvoSmartCameraSettingManager> JarvoSmartCameraSettingManager::makeWithCachePath(const std::string& path,
    PageClasses classes)
{
    auto manager = std::make_shared<JarvoSmartCameraSettingManager>(path, std::move(classes));
    manager->observeSignOut();
    return manager;
}

JarvoSmartCameraSettingManager::JarvoSmartCameraSettingManager(std::string cachePath, PageClasses classes)
    : m_cache(std::move(cachePath))
    , m_classes(std::move(classes))
    , m_request(std::make_shared<JarvoSmartRequest>())
{
}

void JarvoSmartCameraSettingManager::observeSignOut()
{
    std::weak_ptr<JarvoSmartCameraSettingManager> weak = weak_from_this();
    NSNotificationCenter::defaultCenter().addObserver(shared_from_this(), kNotificationLogout, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->clearCache();
    });
}

void JarvoSmartCameraSettingManager::requestPanelConfigWithDeviceId(const std::string& devId, ConfigBlock complete)
{
    if (devId.empty()) {
        // Nothing to ask for; the caller still hears back once.
        if (complete)
            DispatchQueue::main()->async([complete] { complete(Value()); });
        return;
    }
    std::weak_ptr<JarvoSmartCameraSettingManager> weak = weak_from_this();
    m_request->requestWithApiName(kPanelConfigApi, Value::dict({ { "devId", devId } }), "1.0",
        [weak, devId, complete](const Value& result) {
            if (auto self = weak.lock())
                self->setConfig_forDeivce(result, devId);
            if (complete)
                complete(result.isDictionary() ? result : Value());
        },
        [complete](const NSError&) {
            if (complete)
                complete(Value());
        });
}

void JarvoSmartCameraSettingManager::setConfig_forDeivce(const Value& config, const std::string& devId)
{
    // A failed write keeps the entry in memory; the next change writes again.
    (void)m_cache.setConfig(config, devId);
}

bool JarvoSmartCameraSettingManager::isNewGeneration(const Value& config)
{
    return jv_int(config["settingPanelVersion"]) != 0;
}

std::uint64_t JarvoSmartCameraSettingManager::themeOfConfig(const Value& config)
{
    auto theme = jv_string(config["settingTheme"]);
    return theme && *theme == "1" ? JarvoSmartCameraSettingThemeLight : JarvoSmartCameraSettingThemeDark;
}

void JarvoSmartCameraSettingManager::updatePanelConfig(const Value& config)
{
    panelConfig()->setTheme(themeOfConfig(config));
}

JarvoSmartCameraSettingManager::PageResult JarvoSmartCameraSettingManager::makePage(const std::string& className,
    const std::string& devId, const std::shared_ptr<JarvoSmartDeviceModel>& device)
{
    auto page = ClassRegistry::shared().createAs<UIViewController>(className);
    auto settingPage = std::dynamic_pointer_cast<JarvoSmartCameraDeviceSettingPage>(page);
    if (!page || !settingPage)
        return std::unexpected(NSError(kErrorDomain, kErrorNotAvailable, "this app has no settings page " + className));
    settingPage->setDevId(devId);
    auto d = delegate();
    if (device && d && d->respondsTo(JarvoSmartCameraSettingOperation::CouldChangeAudioTalkMode))
        settingPage->setCouldChangeAudioMode(d->couldDeviceChangeAudioTalkMode(device));
    return page;
}

JarvoSmartCameraSettingManager::PageResult JarvoSmartCameraSettingManager::settingViewControllerWithDeviceId(
    const std::string& devId)
{
    auto object = JarvoSmartDevice::deviceWithDeviceId(devId);
    auto device = object ? object->deviceModel() : nullptr;
    if (!device)
        return std::unexpected(NSError(kErrorDomain, kErrorNoSuchDevice, "no such device in the home"));
    Value entry = m_cache.configForDevice(devId);
    if (device->uiName() == kNewGenerationUiName || m_forceNewVersion) {
        auto page = makePage(m_classes.setting, devId, device);
        if (!page)
            return page;
        panelConfig()->setTheme(JarvoSmartCameraSettingThemeDark);
        if (entry.isDictionary()) {
            updatePanelConfig(entry);
        } else {
            std::weak_ptr<JarvoSmartCameraSettingManager> weak = weak_from_this();
            requestPanelConfigWithDeviceId(devId, [weak](const Value& config) {
                if (auto self = weak.lock())
                    self->updatePanelConfig(config);
            });
        }
        return page;
    }
    if (entry.isDictionary() && isNewGeneration(entry)) {
        auto page = makePage(m_classes.setting, devId, device);
        if (page)
            updatePanelConfig(entry);
        return page;
    }
    if (!entry.isDictionary())
        requestPanelConfigWithDeviceId(devId, nullptr);
    auto page = makePage(m_classes.classicSetting, devId, device);
    if (page)
        panelConfig()->setTheme(JarvoSmartCameraSettingThemeLight);
    return page;
}

JarvoSmartCameraSettingManager::PageResult JarvoSmartCameraSettingManager::alarmSettingViewControllerWithDeviceId(
    const std::string& devId)
{
    Value entry = m_cache.configForDevice(devId);
    if (entry.isDictionary() && isNewGeneration(entry)) {
        auto page = makePage(m_classes.detect, devId, nullptr);
        if (page)
            updatePanelConfig(entry);
        return page;
    }
    auto page = makePage(m_classes.classicDetect, devId, nullptr);
    if (page)
        panelConfig()->setTheme(JarvoSmartCameraSettingThemeLight);
    return page;
}

JarvoSmartCameraSettingManager::PageResult JarvoSmartCameraSettingManager::stationSettingViewControllerWithDeviceId(
    const std::string& devId)
{
    auto page = makePage(m_classes.station, devId, nullptr);
    if (!page)
        return page;
    Value entry = m_cache.configForDevice(devId);
    if (entry.isDictionary() && isNewGeneration(entry))
        updatePanelConfig(entry);
    else
        panelConfig()->setTheme(JarvoSmartCameraSettingThemeDark);
    return page;
}

std::uint64_t JarvoSmartCameraSettingManager::panelThemeForDevice(const JarvoSmartDeviceModel& device) const
{
    if (device.uiName() == kNewGenerationUiName)
        return JarvoSmartCameraSettingThemeDark;
    Value entry = m_cache.configForDevice(device.devId());
    if (!entry.isDictionary() || !isNewGeneration(entry))
        return JarvoSmartCameraSettingThemeLight;
    return themeOfConfig(entry);
}
