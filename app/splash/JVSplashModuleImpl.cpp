/*
 * Decides at launch whether an advertisement can be shown from what is already on disk, and renews
 * that stock for later launches. enableSplash() reads the cached list, filters it, asks for a
 * fresh list and keeps one pick in m_splash, which splashViewController() then hands to the
 * screen. The answer to the list call removes media no longer listed, rewrites the cache file and
 * starts the missing downloads. When the screen reports its end, the root is rebuilt and the
 * finish task runs.
 */
#include "app/splash/JVSplashModuleImpl.h"

#include <algorithm>
#include <random>

#include "app/splash/JVSplashMediaCache.h"
#include "app/splash/JVSplashViewController.h"
#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleApplicationBlueprint.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/base/session/JarvoUser.h"

JV_REGISTER_CLASS(JVSplashModuleImpl);

namespace {

// Shared by the whole process, not held per instance: once it is set, enableSplash() answers false
// until resetHandled().
bool g_handled = false;

std::string cacheFilePath() { return cachesDirectory() + "/" + JVSplashModuleImpl::kCacheFileName; }

// A missing file, broken JSON and a value that is not an array all read as nullopt. An empty array
// is a valid list with nothing in it.
std::optional<Value> readCacheFile()
{
    auto data = NSFileManager::defaultManager()->contentsAtPath(cacheFilePath());
    if (!data)
        return std::nullopt;
    auto parsed = Value::fromJSON(stringFromBytes(*data));
    if (!parsed || !parsed->isArray())
        return std::nullopt;
    return *parsed;
}

std::vector<JVSplashModel> modelsOf(const Value& list)
{
    std::vector<JVSplashModel> models;
    for (const auto& entry : list.arrayValue())
        if (entry.isDictionary())
            models.push_back(JVSplashModel::fromValue(entry));
    return models;
}

} // namespace

void JVSplashModuleImpl::resetHandled() { g_handled = false; }

std::optional<std::vector<JVModuleServiceInfo>> JVSplashModuleImpl::registModuleServices()
{
    auto& center = NSNotificationCenter::defaultCenter();
    for (const char* name : { "JVUserDidLoginSuccessNotification", "JVUserDidAutoLoginSuccessNotification" })
        center.addObserver(sharedFromThis<JVSplashModuleImpl>(), name, [weak = weakFromThis<JVSplashModuleImpl>()](const NSNotification&) {
            if (auto self = weak.lock())
                self->refreshMarketingSplashSwitch();
        });
    return std::vector { JVModuleServiceInfo::of<JVSplashProtocol, JVSplashModuleImpl>() };
}

JVSplashModuleImpl::Viewer JVSplashModuleImpl::currentViewer()
{
    Viewer viewer;
    // Signed out, the viewer has no uid and marketing off, so targeted and marketing
    // advertisements are both refused.
    if (!JarvoUser::isLogin())
        return viewer;
    viewer.uid = JarvoUser::sharedInstance()->uid();
    // The uid is part of the key, so each account on the device keeps its own switch; one that was
    // never stored reads as off.
    viewer.marketingOn
        = JVSLKVOperator::boolValueForKey_defaultValue(kMarketingKeyPrefix + *viewer.uid, Value(false)).boolValue();
    return viewer;
}

std::vector<JVSplashModel> JVSplashModuleImpl::eligibleSplashes(const Value& list, double nowMs, const Viewer& viewer,
    const JVSplashMediaCache& cache)
{
    std::vector<JVSplashModel> kept;
    for (auto splash : modelsOf(list)) {
        // The start is included and the end is not: with 1000 and 2000, it shows at 1000 and 1999
        // but not at 2000.
        if (!(splash.inForceDate <= nowMs && nowMs < splash.expireDate))
            continue;
        // A zero in any of the three makes the product 0 and drops the entry. Because the
        // comparison is negated, NaN is dropped as well.
        if (!(splash.duration * splash.width * splash.height > 0))
            continue;
        // Media not on disk rules the entry out for now; fetching it is left to
        // requestSplashData().
        if (splash.resourceUrl.empty() || !cache.diskImageDataExistsWithKey(splash.resourceUrl))
            continue;
        // An entry without a target user passes for everyone, signed in or not.
        if (!splash.targetUser.empty() && (!viewer.uid || *viewer.uid != splash.targetUser))
            continue;
        if (splash.isMarketingSplash() && !viewer.marketingOn)
            continue;
        splash.localUrl = cache.cachePathForKey(splash.resourceUrl);
        kept.push_back(std::move(splash));
    }
    return kept;
}

bool JVSplashModuleImpl::enableSplash()
{
    // A developer's switch skips the advertisement (debug builds only).
    JVDebugExecute::debugSettingKey("DEBUG_SKIP_SPLASH", [] { g_handled = true; });
    if (g_handled)
        return false;
    // Set before the file is read, so a first call that finds nothing to show also uses up this
    // launch's chance.
    g_handled = true;
    auto file = readCacheFile();
    if (!file) {
        // Without a cached list there is no old media to compare, and the answer comes too late
        // for this launch.
        requestSplashData(std::nullopt);
        return false;
    }
    // The clock counts seconds while the model's dates are in milliseconds.
    double nowMs = Clock::current().wallNow() * 1000;
    auto kept = eligibleSplashes(*file, nowMs, currentViewer(), *JVSplashMediaCache::shared());
    // Passes every entry of the file, not just the eligible ones, so that media of expired or
    // foreign-user entries can be removed too once the cloud drops them.
    requestSplashData(modelsOf(*file));
    if (kept.empty())
        return false;
    std::size_t pick = 0;
    if (m_chooser) {
        // An answer out of range is cut to the last index: 7 with three candidates gives 2. The
        // list is not empty here, so the subtraction cannot wrap.
        pick = std::min(m_chooser(kept.size()), kept.size() - 1);
    } else {
        static std::mt19937 generator { std::random_device {}() };
        // The distribution includes both ends, hence the size minus one.
        pick = std::uniform_int_distribution<std::size_t>(0, kept.size() - 1)(generator);
    }
    m_splash = kept[pick];
    return true;
}

std::shared_ptr<UIViewController> JVSplashModuleImpl::splashViewController()
{
    // Set here as well, so that building the screen directly also counts as this launch's splash.
    g_handled = true;
    // With no pick stored, an empty model is used; its duration of 0 ends the screen at the first
    // timer tick.
    auto controller = std::make_shared<JVSplashViewController>(m_splash.value_or(JVSplashModel {}));
    controller->setDelegate(weakFromThis<JVSplashModuleImpl>());
    // Held weakly: the window owns the screen, and once it is released isShowing() sees an expired
    // pointer.
    m_currentSplashVC = controller;
    return controller;
}

bool JVSplashModuleImpl::isShowing() const
{
    auto app = UIApplication::sharedApplication();
    auto window = app ? app->keyWindow() : nullptr;
    auto root = window ? std::dynamic_pointer_cast<UIViewController>(window->rootViewController()) : nullptr;
    auto current = m_currentSplashVC.lock();
    // No splash is up: a key window without a root (an alert's or a
    // HUD's) must not read as one, which would hold every route back.
    if (!current)
        return false;
    // Matches the splash as the key window's root itself or as a direct child of it, as in a root
    // navigation controller.
    auto parent = current->parentViewController();
    return parent == root || std::static_pointer_cast<UIViewController>(current) == root;
}

void JVSplashModuleImpl::refreshMarketingSplashSwitch()
{
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName(kSwitchApi, Value::dict({ { "type", 4 } }), "1.0",
        [](const Value& result) {
            // The stored switch is the inverse of the answer: 1 stores false and 0 stores true. An
            // answer that is not a number leaves the stored value alone.
            if (JarvoUser::isLogin() && result.isNumber())
                JVSLKVOperator::setNumberValue(Value(!result.boolValue()),
                    kMarketingKeyPrefix + JarvoUser::sharedInstance()->uid());
        },
        [](const NSError&) {
            // A failed call turns marketing off for this user until a later call succeeds.
            if (JarvoUser::isLogin())
                JVSLKVOperator::setNumberValue(Value(false), kMarketingKeyPrefix + JarvoUser::sharedInstance()->uid());
        });
}

void JVSplashModuleImpl::requestSplashData(const std::optional<std::vector<JVSplashModel>>& cached)
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    // The same band heights as in JVSplashViewController::initUI(), so the cloud is told the area
    // left for media: a 667 high screen sends 547. Change both places together.
    double band = screen.height() <= 480 ? 100 : 120;
    Value params = Value::dict({ { "inputJson",
        Value::dict({ { "width", screen.width() }, { "height", screen.height() - band } }) } });
    auto weak = weakFromThis<JVSplashModuleImpl>();
    // The old list is captured by value, because the caller's copy is gone by the time the answer
    // arrives.
    auto onList = [weak, cached](const Value& result) {
        auto self = weak.lock();
        // An answer that is not an array leaves the cache file and the media as they were.
        if (!self || !result.isArray())
            return;
        auto fresh = modelsOf(result);
        auto cache = JVSplashMediaCache::shared();
        for (const auto& old : cached.value_or(std::vector<JVSplashModel> {})) {
            // Compared by media URL, not by id, so a file that a new advertisement reuses is not
            // deleted and fetched again.
            bool kept = std::ranges::any_of(fresh, [&](const auto& f) { return f.resourceUrl == old.resourceUrl; });
            if (!kept && !old.resourceUrl.empty())
                cache->removeImageForKey(old.resourceUrl);
        }
        Value list = Value::array();
        std::vector<std::string> missing;
        for (const auto& f : fresh) {
            // Entries go into the file even while their media is missing; eligibleSplashes() holds
            // them back until the download is on disk.
            list.append(f.toValue());
            if (!f.resourceUrl.empty() && !cache->diskImageDataExistsWithKey(f.resourceUrl))
                missing.push_back(f.resourceUrl);
        }
        auto fm = NSFileManager::defaultManager();
        (void)fm->createDirectoryAtPath(cachesDirectory(), true);
        fm->createFileAtPath(cacheFilePath(), bytesFromString(list.toJSON()));
        if (!missing.empty())
            self->downloadResources(missing);
    };
    // A requester that was set replaces the whole call, including the hop to the global queue.
    if (m_listRequester) {
        m_listRequester(kListApi, "2.0", params, onList, [] { });
        return;
    }
    DispatchQueue::global()->async([params, onList] {
        std::make_shared<JarvoSmartRequest>()->requestWithApiName(kListApi, params, "2.0", onList, [](const NSError&) { });
    });
}

void JVSplashModuleImpl::downloadResources(const std::vector<std::string>& urls)
{
    auto reachability = Reachability::reachabilityForInternetConnection();
    if (reachability->isReachableViaWiFi()) {
        JVSplashMediaCache::shared()->prefetchURLs(urls);
        return;
    }
    // Media only ever comes over Wi-Fi: wait for the first Wi-Fi report.
    m_reachability = reachability;
    auto weak = weakFromThis<JVSplashModuleImpl>();
    NSNotificationCenter::defaultCenter().addObserver(sharedFromThis<JVSplashModuleImpl>(),
        Reachability::kReachabilityChangedNotification, [weak, urls](const NSNotification&) {
            auto self = weak.lock();
            // Reports of other connections pass by and the wait goes on until one finds Wi-Fi.
            if (!self || !self->m_reachability || !self->m_reachability->isReachableViaWiFi())
                return;
            self->m_reachability->stopNotifier();
            // The observer stays registered, so clearing this pointer is what makes later reports
            // return early.
            self->m_reachability.reset();
            JVSplashMediaCache::shared()->prefetchURLs(urls);
        });
    reachability->startNotifier();
}

void JVSplashModuleImpl::jv_splashViewController_displayFinish(JVSplashViewController&, const JVSplashModel&)
{
    // The root is rebuilt first, so that a route opened by the finish task lands on the real
    // screens and not on the splash.
    if (auto application = JVModule::applicationService())
        application->reloadRootViewController();
    // Runs a copy, so a task that sets a new finish task does not destroy itself while running.
    if (auto task = m_finishTask)
        task();
}
