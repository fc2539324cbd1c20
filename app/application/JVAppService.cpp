/*
 * Sets up the app-wide services at launch and later feeds location and login changes into them.
 * configApp does part of the work in place and hands the social, white-list and icon-font steps to
 * a global queue, with the version check following on the main queue. Push set-up and the user
 * agent may have to wait, for a login or for the web engine, and the notice they wait for calls
 * the same method again. Delayed callbacks that need the service hold it weakly. The location part
 * runs between scheduledLocation and stopScheduledLocation, with m_slm telling whether it is on.
 */
#include "app/application/JVAppService.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "features/panel/web/JVHybridContainerProtocol.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/log/JVLogger.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleNotifyBlueprint.h"
#include "modulekit/services/JVSettingsProtocol.h"
#include "modulekit/services/JVSocialProtocol.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/app/UIDevice.h"
#include "platform/uikit/view/UIKeyboardManager.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"
#include "uikit/iconfont/JVIconfontService.h"
#include "uikit/permission/JVLocationItem.h"

JV_REGISTER_CLASS(JVAppService);
// The login notifies reach their handlers by selector name, so both are published here for the
// registResponder calls in setupPush to have something to run.
JV_REGISTER_SELECTOR(JVAppService, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess, &JVAppService::userDidLoginSuccess);
JV_REGISTER_SELECTOR(JVAppService, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess,
    &JVAppService::userDidAutoLoginSuccess);

std::shared_ptr<JVAppService> JVAppService::sharedInstance()
{
    // The shared_ptr itself is heap-allocated and never deleted, so static destruction at exit
    // cannot drop the last reference while other objects may still use the service.
    static const auto& instance = *new auto(std::make_shared<JVAppService>());
    return instance;
}

void JVAppService::configApp(const std::shared_ptr<UIApplication>& application, const Value& launchOptions)
{
    if (application)
        application->setApplicationIconBadgeNumber(0);
    setKeyBoardManager();
    setupPush();
    setUserAgent();
    // Services and configuration are looked up here, on the calling thread; the queued block only
    // uses the copies it captures.
    auto social = JVModule::serviceOfProtocol<JVSocialProtocol>();
    auto oem = JVCustomConfig::sharedInstance();
    using Getter = const JVCustomConfig::Text& (JVCustomConfig::*)() const;
    struct Platform {
        int type;
        Getter key, secret;
    };
    // Pairs a social platform's number with the configuration getters of its key and secret;
    // static, so the queued block can still read it after this call has returned.
    static constexpr std::array<Platform, 5> kPlatforms { {
        { 0, &JVCustomConfig::wxAppKey, &JVCustomConfig::wxAppSecret },
        { 2, &JVCustomConfig::qqAppKey, &JVCustomConfig::qqAppSecret },
        { 4, &JVCustomConfig::wbAppKey, &JVCustomConfig::wbAppSecret },
        { 5, &JVCustomConfig::fbAppKey, &JVCustomConfig::fbAppSecret },
        { 6, &JVCustomConfig::twAppKey, &JVCustomConfig::twAppSecret },
    } };
    auto hybrid = JVModule::serviceOfProtocol<JVHybridContainerProtocol>();
    auto iconfont = m_iconfontUpdate ? m_iconfontUpdate : [] { JVIconfontService::shareInstance()->updateIconfont(); };
    // Keys are registered before the launch call reaches the social service. A key or secret that
    // is not configured goes in as an empty string, so the platform is registered in either case.
    DispatchQueue::global()->async([social, oem, hybrid, iconfont, application, launchOptions] {
        if (social && oem)
            for (const auto& p : kPlatforms)
                social->registerWithType(p.type, ((*oem).*p.key)().value_or(""), ((*oem).*p.secret)().value_or(""));
        if (social)
            social->application_didFinishLaunchingWithOptions(application, launchOptions);
        if (hybrid)
            hybrid->updateWhiteList();
        iconfont();
    });
    // The settings service is looked up when the delay ends, and without one the check is dropped.
    DispatchQueue::main()->after(kVersionCheckDelay, [] {
        if (auto settings = JVModule::serviceOfProtocol<JVSettingsProtocol>())
            settings->appUpgradeViewCheckVersion();
    });
}

void JVAppService::setKeyBoardManager()
{
    auto keyboard = UIKeyboardManager::sharedManager();
    keyboard->setEnable(true);
    keyboard->setEnableAutoToolbar(false);
    keyboard->setShouldResignOnTouchOutside(true);
}

void JVAppService::setUserAgent()
{
    // The engine starts with the first web page, not at launch (it costs a
    // process); its agent is known only then, before that page is made.
    if (!WKWebView::isEngineRunning()) {
        auto& center = NSNotificationCenter::defaultCenter();
        auto self = sharedFromThis<JVAppService>();
        // Removing first keeps one observer however often this is called before the engine starts.
        center.removeObserver(this, WKWebView::kEngineDidStartNotification);
        center.addObserver(self, WKWebView::kEngineDidStartNotification, [weak = weakFromThis<JVAppService>()](const NSNotification&) {
            if (auto service = weak.lock()) {
                // The observer has served once the engine is up, so it is removed before the
                // second pass through this method.
                NSNotificationCenter::defaultCenter().removeObserver(service.get(), WKWebView::kEngineDidStartNotification);
                service->setUserAgent();
            }
        });
        return;
    }
    std::string engine = WKWebView::engineUserAgent();
    if (engine.empty())
        return;
    std::string version = JV_MainBundleVersion();
    std::string system = UIDevice::currentDevice()->systemVersion();
    // The first pass only measures, the second writes. std::string has room for the terminator
    // past its size, hence size() + 1; a negative result from a failed format becomes 0. With
    // version "5.1.0" and system "17.0" the suffix is " JarvoSmart/5.1.0 JarvoSmartH5/1.0.0
    // JarvoHybrid/1.0.0 For IOS/17.0".
    int size = std::snprintf(nullptr, 0, kUserAgentSuffix, version.c_str(), "1.0.0", system.c_str());
    std::string suffix(static_cast<std::size_t>(std::max(size, 0)), '\0');
    std::snprintf(suffix.data(), suffix.size() + 1, kUserAgentSuffix, version.c_str(), "1.0.0", system.c_str());
    NSUserDefaults::registerDefaults(Value::dict({ { WKWebView::kUserAgentDefaultsKey, engine + suffix } }));
}

void JVAppService::scheduledLocation()
{
    // m_slm is the running mark: each root reset while signed in calls this again, and only the
    // first call starts anything.
    if (m_slm)
        return;
    m_locationManager = std::make_shared<CLLocationManager>();
    m_locationManager->setDelegate(std::static_pointer_cast<CLLocationManagerDelegate>(sharedFromThis<JVAppService>()));
    m_locationManager->requestWhenInUseAuthorization();
    m_slm = std::make_shared<JXScheduledLocationManager>();
    m_slm->setDelegate(std::static_pointer_cast<JXScheduledLocationManagerDelegate>(sharedFromThis<JVAppService>()));
    m_slm->getUserLocationWithInterval(kLocationInterval);
    // The location's timers and its manager's registration end with the
    // app, while what they reach is still there.
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(this, UIApplicationWillTerminateNotification);
    center.addObserver(sharedFromThis<JVAppService>(), UIApplicationWillTerminateNotification,
        [weak = weakFromThis<JVAppService>()](const NSNotification&) {
            if (auto service = weak.lock())
                service->stopScheduledLocation();
        });
}

void JVAppService::stopScheduledLocation()
{
    NSNotificationCenter::defaultCenter().removeObserver(this, UIApplicationWillTerminateNotification);
    // The timers stop before the managers are released. With m_slm empty again, isLocating is
    // false and scheduledLocation can start afresh; when nothing is running, only the observer is
    // removed.
    if (m_slm)
        m_slm->stopAllLocation();
    m_slm.reset();
    m_locationManager.reset();
}

void JVAppService::scheduledLocationManageDidUpdateLocations(const CLLocation& location)
{
    double latitude = location.latitude;
    double longitude = location.longitude;
    JarvoSmartSDK::sharedInstance()->updateLatitude(latitude, longitude);
    char lat[64];
    char lon[64];
    // "%f" gives six decimals, so 52.5200066 is stored as "52.520007"; the SDK call above gets the
    // full double.
    std::snprintf(lat, sizeof lat, "%f", latitude);
    std::snprintf(lon, sizeof lon, "%f", longitude);
    JVLocationItem::setLocationInfo(Value::dict({ { "latitude", lat }, { "longitude", lon } }));
}

void JVAppService::scheduledLocationManageDidFailWithError(const NSError& error)
{
    JVLOG(0, "JVSmartBasicModule", "Location Error %s", error.description().c_str());
}

void JVAppService::setupPush()
{
    auto notify = JVModule::notifyService();
    auto self = sharedFromThis<JVAppService>();
    // The login handlers call this method again, so the signed-in half below runs then and takes
    // back the registrations made here.
    if (!JarvoUser::isLogin()) {
        if (notify) {
            notify->registResponder(self, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess);
            notify->registResponder(self, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess);
        }
        return;
    }
    if (notify) {
        notify->unregistResponder(self, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess);
        notify->unregistResponder(self, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess);
    }
    DispatchQueue::main()->after(kPushRegistrationDelay, [weak = weakFromThis<JVAppService>()] {
        if (auto service = weak.lock())
            service->registRemoteNotification();
    });
}

void JVAppService::registRemoteNotification()
{
    constexpr unsigned kKinds = UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert;
    if (auto app = UIApplication::sharedApplication()) {
        app->registerForRemoteNotifications();
        app->registerUserNotificationSettings(UIUserNotificationSettings { kKinds, {} });
    }
    // The answer is not needed: the settings above already say what to show.
    UNUserNotificationCenter::currentNotificationCenter()->requestAuthorizationWithOptions(
        UNAuthorizationOptionBadge | UNAuthorizationOptionSound | UNAuthorizationOptionAlert, nullptr);
}
