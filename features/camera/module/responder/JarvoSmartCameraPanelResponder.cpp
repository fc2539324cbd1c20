/*
 * Turns what camera pages and settings screens ask for into a pushed page, a web page, a route or
 * a call to another module's service. Screens and web pages go through push, which handles a
 * missing page in one place. Two cached addresses are shared state: loadCloudServerDomain fills
 * them ahead of time, openDomainPage and the guide opener fetch and store them on a miss, and
 * userDidLogout clears them. install has to run before the settings can be opened, because it
 * fills in their screen makers.
 */
#include "features/camera/module/responder/JarvoSmartCameraPanelResponder.h"

#include "features/camera/module/JVCameraTopNavigation.h"
#include "features/camera/panel/JVCameraPageSetters.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/pairing/JVActivatorProtocol.h"
#include "features/panel/JVOTAGeneralProtocol.h"
#include "features/panel/JVPanelMediator.h"
#include "features/panel/JVTimerProtocol.h"
#include "features/panel/screens/JVPanelScreenSetters.h"
#include "features/panel/web/JVHybridContainerProtocol.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/camera/kit/cover/JVCameraPanelUtil.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIImageJVHelpers.h"

namespace {

// The early load and the on-demand lookup fill the same cached domain, so both have to ask with
// this same pair of keys.
constexpr const char* kCloudStoreBiz = "cloud_camera_store";
constexpr const char* kCloudStoreKey = "ipc_device_service";
constexpr const char* kPelmGuideKey = "pelm_transfer_guide";

// Looked up anew on each call and possibly null, so every caller tests the result before using it.
std::shared_ptr<JVDomainQueryProtocol> domains()
{
    return JVPanelMediator::serviceOfProtocol<JVDomainQueryProtocol>();
}

// Fills each "%@" of `format` with the next value.
std::string fill(const std::string& format, std::initializer_list<std::string> values)
{
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Inserted text goes straight to the output and is not scanned again, so a value that
        // itself contains "%@" cannot swallow the next one. Once the values run out, further "%@"
        // are copied literally; surplus values are ignored. A lone "%" at the end compares unequal
        // and is copied too.
        if (format.compare(i, 2, "%@") == 0 && next != values.end()) {
            out += *next++;
            // Skips the "@"; the loop's own increment passes the "%".
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace

std::shared_ptr<JarvoSmartCameraPanelResponder> JarvoSmartCameraPanelResponder::sharedResponder()
{
    // The shared_ptr itself is on the heap and never freed, so the responder is not destroyed at
    // process exit, and weak pointers taken from it still lock in late callbacks.
    static auto& responder = *new auto(std::make_shared<JarvoSmartCameraPanelResponder>());
    return responder;
}

// Registers the one responder with both the panel factory and the camera settings, then gives it
// the functions that make settings screens. Until this has run, the makers are empty and the
// settings openers end in push's log line.
void JarvoSmartCameraPanelResponder::install()
{
    JVCameraPanelSDK::sharedInstance()->setDelegate(sharedResponder());
    // The camera settings hand out their screens and leave through this responder.
    auto settings = JarvoSmartCameraSettingManager::sharedManager();
    settings->setDelegate(sharedResponder());
    // Flattens a failed result to a null screen, the one form of "no page" that push understands.
    auto page = [](JarvoSmartCameraSettingManager::PageResult result) { return result ? *result : Screen(); };
    auto& screens = sharedResponder()->settingScreens();
    // The manager is fetched when the maker is called, not captured, so the stored function holds
    // no pointer to it.
    screens.settings = [page](const std::string& devId) {
        return page(JarvoSmartCameraSettingManager::sharedManager()->settingViewControllerWithDeviceId(devId));
    };
    screens.alarmSettings = [page](const std::string& devId) {
        return page(JarvoSmartCameraSettingManager::sharedManager()->alarmSettingViewControllerWithDeviceId(devId));
    };
    screens.stationSettings = [page](const std::string& devId) {
        return page(JarvoSmartCameraSettingManager::sharedManager()->stationSettingViewControllerWithDeviceId(devId));
    };
    screens.panelTheme = [](const Device& device) {
        // A null device gets 1, the same answer themeOf falls back to.
        return device ? long(JarvoSmartCameraSettingManager::sharedManager()->panelThemeForDevice(*device)) : 1L;
    };
    screens.requestPanelConfig = [](const std::string& devId) {
        JarvoSmartCameraSettingManager::sharedManager()->requestPanelConfigWithDeviceId(devId, nullptr);
    };
}

// Returns whether the page was handed on. The null test comes before the replaceable pusher, so a
// pusher never receives a null screen; `what` serves only the log line.
bool JarvoSmartCameraPanelResponder::push(const Screen& screen, const std::string& what)
{
    if (!screen) {
        JVLOG(2, "Camera", "%s is not built into this app: nothing opened", what.c_str());
        return false;
    }
    if (m_pusher)
        return m_pusher(screen);
    auto nav = jv_cameraTopNavigation();
    // With no navigation controller on top the page is dropped without a log line, and only the
    // return value tells.
    if (!nav)
        return false;
    nav->pushViewController(screen, true);
    return true;
}

// Passes the id on only if the page implements JVPanelScreenSetters; a page that does not is still
// returned, without an id. A null page also fails the cast, so it comes back as null for push to
// report.
JarvoSmartCameraPanelResponder::Screen JarvoSmartCameraPanelResponder::pageOfClass(const std::string& className,
    const std::string& devId)
{
    auto page = ClassRegistry::shared().createAs<UIViewController>(className);
    if (auto ids = std::dynamic_pointer_cast<JVPanelScreenSetters>(page))
        ids->setDevId(devId);
    return page;
}

// Asks the settings' own theme function when install has set it. Otherwise the panel's name
// decides: "commonCamera2" gives 0, while another name or a null device gives 1.
long JarvoSmartCameraPanelResponder::themeOf(const Device& device) const
{
    if (m_settings.panelTheme)
        return m_settings.panelTheme(device);
    return device && device->uiName() == "commonCamera2" ? 0 : 1;
}

// Starts two independent lookups, so one can fail while the other still fills its address.
// Failures are silent here: the address stays as it was, and opening a page that needs it asks
// again.
void JarvoSmartCameraPanelResponder::loadCloudServerDomain()
{
    auto service = domains();
    if (!service)
        return;
    // The callbacks hold the responder weakly, so a pending lookup does not keep it alive.
    std::weak_ptr<JarvoSmartCameraPanelResponder> weak = sharedResponder();
    service->getDomainWithBizCode(kCloudStoreBiz, std::string(kCloudStoreKey),
        [weak](const std::shared_ptr<JVDomainQueryModel>& entry) {
            if (auto self = weak.lock(); self && entry)
                self->m_cloudServerDomain = entry->domainString();
        },
        [](const NSError&) { });
    service->getURLWithKey(kPelmGuideKey,
        [weak](const std::optional<std::string>& url) {
            if (auto self = weak.lock(); self && url)
                self->m_pelmGuideUrl = *url;
        },
        [](const NSError&) { });
}

void JarvoSmartCameraPanelResponder::userDidLogout()
{
    // Clearing both makes the next page ask the service again instead of reusing an address
    // fetched for the previous session.
    m_cloudServerDomain.reset();
    m_pelmGuideUrl.reset();
}

void JarvoSmartCameraPanelResponder::deviceGotoSettingPanel(const Device& device)
{
    // Calling an empty std::function would throw, so an unset maker is turned into a null screen,
    // which push logs under the given name. The two openers below follow the same pattern.
    if (device)
        push(m_settings.settings ? m_settings.settings(device->devId()) : nullptr, "the camera settings");
}

void JarvoSmartCameraPanelResponder::deviceGotoAlarmSettingPanel(const Device& device)
{
    if (device)
        push(m_settings.alarmSettings ? m_settings.alarmSettings(device->devId()) : nullptr, "the detection settings");
}

void JarvoSmartCameraPanelResponder::deviceGotoStationSettingPanel(const Device& device)
{
    if (device)
        push(m_settings.stationSettings ? m_settings.stationSettings(device->devId()) : nullptr, "the station settings");
}

void JarvoSmartCameraPanelResponder::device_checkOTAManual(const Device& device, bool manual)
{
    if (!device)
        return;
    // The firmware service gets the theme the other way round from themeOf: a dark page (0) passes
    // 1, a light one (1) passes 0.
    if (auto ota = JVPanelMediator::serviceOfProtocol<JVOTAGeneralProtocol>())
        ota->checkFirmwareUpgrade(device, manual, themeOf(device) == 0 ? 1 : 0);
}

// The order is fixed as domain, uuid, home id, and the formats have to place their "%@"
// accordingly. Only the uuid is encoded; the domain goes in as it is because it begins the
// address.
std::string JarvoSmartCameraPanelResponder::domainPageUrl(const std::string& format, const std::string& domain,
    const std::string& uuid, std::int64_t homeId)
{
    return fill(format, { domain, jv_urlEncode(uuid), std::to_string(homeId) });
}

// Opens at once when the domain is cached. Otherwise it shows a HUD, fetches the domain, stores it
// and then opens the page; a missing service, a failed lookup or an empty reply shows the
// localized text of warningKey instead.
void JarvoSmartCameraPanelResponder::openDomainPage(const Device& device, const std::string& format,
    const std::string& warningKey)
{
    if (!device)
        return;
    // Copied out before the lookup, so the reply builds its address from the values at the time of
    // the tap and need not hold the device.
    std::string uuid = device->uuid();
    std::int64_t homeId = device->homeId();
    if (m_cloudServerDomain) {
        gotoH5PanelWithUrl(domainPageUrl(format, *m_cloudServerDomain, uuid, homeId));
        return;
    }
    auto service = domains();
    if (!service) {
        JVProgressHUD::showWarningMessage(jv_localized(warningKey), nullptr, nullptr);
        return;
    }
    JVProgressHUD::showHUDToKeyWindow();
    std::weak_ptr<JarvoSmartCameraPanelResponder> weak = sharedResponder();
    service->getDomainWithBizCode(kCloudStoreBiz, std::string(kCloudStoreKey),
        [weak, format, uuid, homeId, warningKey](const std::shared_ptr<JVDomainQueryModel>& entry) {
            // Hidden before any early return, since an exit that skipped this would leave the HUD
            // covering the window.
            JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            if (!self)
                return;
            if (!entry) {
                JVProgressHUD::showWarningMessage(jv_localized(warningKey), nullptr, nullptr);
                return;
            }
            // Stored first, so later value-added pages take the cached path without a lookup.
            self->m_cloudServerDomain = entry->domainString();
            self->gotoH5PanelWithUrl(domainPageUrl(format, *self->m_cloudServerDomain, uuid, homeId));
        },
        [warningKey](const NSError&) {
            JVProgressHUD::hideHUDForKeyWindow();
            JVProgressHUD::showWarningMessage(jv_localized(warningKey), nullptr, nullptr);
        });
}

void JarvoSmartCameraPanelResponder::deviceGotoCloudServicePanel(const Device& device)
{
    // "serveType" is fixed text, so the format still has three placeholders in the order
    // domainPageUrl fills them.
    openDomainPage(device, "%@?deviceId=%@&serveType=cloud_storage&homeId=%@", "jv_network_error");
}

// Also the last step for the domain pages and the guide. Without a web container the null screen
// ends in push's log line.
void JarvoSmartCameraPanelResponder::gotoH5PanelWithUrl(const std::string& url)
{
    // The web container decides what it loads (its domain rules).
    auto web = JVPanelMediator::serviceOfProtocol<JVHybridContainerProtocol>();
    push(web ? web->hybridVCWithUrl(url) : nullptr, "the web container");
}

// Nothing is pushed from here: the pairing service opens its own view. If that service is absent
// the user sees a message, not just a log line.
void JarvoSmartCameraPanelResponder::deviceGotoActivatorPanelWithGatewayId(const std::string& gatewayId,
    const std::string& subProductId)
{
    if (auto pairing = JVPanelMediator::serviceOfProtocol<JVActivatorProtocol>()) {
        pairing->subDevicePrepareViewWithGatewayId(gatewayId, subProductId);
        return;
    }
    JXProgressUtils::show(jv_localized("jv_function_not_available"), "", nullptr, 2, nullptr);
}

void JarvoSmartCameraPanelResponder::deviceGotoCameraNewPlayBackPanel(const Device& device)
{
    if (device)
        push(pageOfClass("JVCameraNewPlaybackViewController", device->devId()), "the SD-card playback");
}

void JarvoSmartCameraPanelResponder::deviceGotoCameraCloudStoragePanel(const Device& device)
{
    if (device)
        push(pageOfClass("JVCameraCloudViewController", device->devId()), "the cloud playback");
}

void JarvoSmartCameraPanelResponder::deviceGotoCameraMessageCenterPanel(const Device& device)
{
    if (device)
        push(pageOfClass("JVCameraDetectViewController", device->devId()), "the camera's alarm messages");
}

// The theme is set before the push, so the album already knows it when it appears. A null page
// passes through the cast harmlessly and is reported by push.
void JarvoSmartCameraPanelResponder::deviceGotoPhotoLibrary(const Device& device)
{
    if (!device)
        return;
    auto page = pageOfClass("JVPhotoPickerController", device->devId());
    if (auto setters = std::dynamic_pointer_cast<JVCameraPageSetters>(page))
        setters->setIsBlackTheme(themeOf(device) == 0);
    push(page, "the camera album");
}

void JarvoSmartCameraPanelResponder::deviceGotoMultiPlayPanel(const Device& device)
{
    if (!device)
        return;
    // Made directly instead of through pageOfClass, since the grid takes a home and a preselected
    // camera rather than a single device id.
    auto page = ClassRegistry::shared().createAs<UIViewController>("JVMultiCameraViewController");
    if (auto setters = std::dynamic_pointer_cast<JVCameraPageSetters>(page)) {
        setters->setHomeId(device->homeId());
        setters->selectCamera(device->devId());
    }
    push(page, "the multi-camera grid");
}

// The device plays no part, as the guide is the same for all of them. It caches like
// openDomainPage, but the fetched address is used whole, with nothing filled in.
void JarvoSmartCameraPanelResponder::deviceGotoPelmUnspportGuidePanel(const Device&)
{
    if (m_pelmGuideUrl) {
        gotoH5PanelWithUrl(*m_pelmGuideUrl);
        return;
    }
    auto service = domains();
    if (!service) {
        JVProgressHUD::showWarningMessage(jv_localized("jv_network_error"), nullptr, nullptr);
        return;
    }
    JVProgressHUD::showHUDToKeyWindow();
    std::weak_ptr<JarvoSmartCameraPanelResponder> weak = sharedResponder();
    service->getURLWithKey(kPelmGuideKey,
        [weak](const std::optional<std::string>& url) {
            JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            if (!self)
                return;
            // A lookup can succeed and still bring no address; that counts as a failure and is not
            // cached.
            if (!url) {
                JVProgressHUD::showWarningMessage(jv_localized("jv_network_error"), nullptr, nullptr);
                return;
            }
            self->m_pelmGuideUrl = *url;
            self->gotoH5PanelWithUrl(*url);
        },
        [](const NSError&) {
            JVProgressHUD::hideHUDForKeyWindow();
            JVProgressHUD::showWarningMessage(jv_localized("jv_network_error"), nullptr, nullptr);
        });
}

// Prefers the camera's stored cover. A null device or a missing cover gives a plain black 1920 by
// 1080 picture, which keeps the 16:9 shape.
UIImagePtr JarvoSmartCameraPanelResponder::screenshotForDevice(const Device& device)
{
    if (device)
        if (auto cover = JVCameraPanelUtil::snapShootForDeivice(device->devId()))
            return cover;
    return jv_imageWithColor_size(UIColor::blackColor(), CGSize { 1920, 1080 });
}

void JarvoSmartCameraPanelResponder::deviceGotoValueAddedServicePanel(const Device& device)
{
    openDomainPage(device, "%@?deviceId=%@&homeId=%@", "jv_network_error");
}

void JarvoSmartCameraPanelResponder::deviceGotoValueAddedOrderServicePanel(const Device& device)
{
    // With domain D, uuid u1 and home 7 this gives "D/order?deviceId=u1&homeId=7"; the path has to
    // follow the first placeholder directly.
    openDomainPage(device, "%@/order?deviceId=%@&homeId=%@", "jv_network_error");
}

// Unlike most openers here it does not stop at a null device: the route then opens with an empty
// "devId".
void JarvoSmartCameraPanelResponder::deviceGotoSmartScenePanel(const Device& device)
{
    std::string devId = device ? device->devId() : std::string();
    JVPanelMediator::openRoute("jv_scene_device_related_scenes", Value::dict({ { "devId", devId } }));
    // Recorded after the route call and whatever its outcome; without the event service the step
    // is skipped.
    if (auto apm = std::dynamic_pointer_cast<JarvoSmartAPMEventProtocol>(
            JVPanelMediator::sharedInstance().serviceOf("JarvoSmartAPMEventProtocol")))
        apm->event(JV_EVENT_DEVICE_DETAIL_SCENE_AND_AUTOMATION, Value::dict());
}

std::string JarvoSmartCameraPanelResponder::feedbackRoute(const std::string& devId, const std::string& name)
{
    // The id and name are the route's query values: encoded, a name with
    // "&" or "=" cannot add or replace a key.
    return "jarvoSmart://helpCenter?bizCode=help_center&key=categorieLast&type=DEVICE_FAULT&hdId=" + jv_urlEncode(devId)
        + "&hdType=2&title=" + jv_urlEncode(name);
}

void JarvoSmartCameraPanelResponder::deviceGotoFeedbackPanel(const Device& device)
{
    if (device)
        JVPanelMediator::openRoute(feedbackRoute(device->devId(), device->name()), Value());
}

void JarvoSmartCameraPanelResponder::deviceGotoShareDevicePanel(const Device& device)
{
    if (device)
        JVPanelMediator::openRoute("jarvoSmart://jv_single_device_share?devId=" + jv_urlEncode(device->devId()), Value());
}

// Asks the domain service for a web page's address, adds the device's name, icon, app link and
// language as parameters, and opens it outside the app through UIApplication.
void JarvoSmartCameraPanelResponder::addDeviceToDesktop(const Device& device)
{
    auto service = domains();
    if (!device || !service)
        return;
    auto config = JVCustomConfig::sharedInstance();
    std::string scheme = config && config->appScheme() ? *config->appScheme() : std::string();
    std::string schemeUrl = scheme + "://panelEx?devId=" + jv_urlEncode(device->devId());
    Value params = Value::dict({ { "devName", jv_urlEncode(device->name()) }, { "icon", device->iconUrl() },
        { "schemeUrl", schemeUrl }, { "lang", JV_SystemLanguageCode().value_or("en") } });
    JVProgressHUD::showHUDToKeyWindow();
    // Captures only the parameters, as nothing is stored in the responder. A null entry or an
    // empty address ends quietly once the HUD is hidden.
    service->getDomainWithBizCode("screen", std::string("screen"),
        [params](const std::shared_ptr<JVDomainQueryModel>& entry) {
            JVProgressHUD::hideHUDForKeyWindow();
            if (!entry)
                return;
            std::string address = entry->urlStringWithParams(params);
            if (!address.empty())
                if (auto app = UIApplication::sharedApplication())
                    app->openURL(address);
        },
        [](const NSError&) { JVProgressHUD::hideHUDForKeyWindow(); });
}

void JarvoSmartCameraPanelResponder::device_gotoDpAlarm(const Device& device, const Value& config)
{
    if (!device)
        return;
    // The device's own id goes in as both "gwId" and "devId".
    if (auto timers = JVPanelMediator::serviceOfProtocol<JVTimerProtocol>())
        timers->gotoDpAlarm(Value::dict({ { "gwId", device->devId() }, { "devId", device->devId() }, { "config", config } }));
}

bool JarvoSmartCameraPanelResponder::couldDeviceChangeAudioTalkMode(const Device& device)
{
    // The null test short-circuits, so no device means false without asking the service.
    return device && JarvoSmartCameraService::sharedService().couldChangeAudioMode(device->devId());
}

// Needs no device and leaves the web view to the domain service. An app key missing from the
// configuration is passed as an empty string, an unknown language as "en".
void JarvoSmartCameraPanelResponder::gotoEchoPanel()
{
    auto service = domains();
    if (!service)
        return;
    auto config = JVCustomConfig::sharedInstance();
    std::string appKey = config && config->jvAppKey() ? *config->jvAppKey() : std::string();
    service->gotoWebViewWithBizCode("customapp", std::string("echo"), appKey,
        Value::dict({ { "lang", JV_SystemLanguageCode().value_or("en") } }), std::nullopt, nullptr, nullptr);
}
