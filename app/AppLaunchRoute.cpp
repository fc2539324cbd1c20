#include "app/AppLaunchRoute.h"

#include <algorithm>
#include <memory>

#include "features/home/JVSmartHomeDataProtocol.h"
#include "foundation/helpers/JVTextScan.h"
#include "modulekit/JVModule.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

std::vector<std::shared_ptr<NSTimer>>& pendingTimers()
{
    static std::vector<std::shared_ptr<NSTimer>> timers;
    return timers;
}

NSError refusal(const std::string& message) { return NSError("AppLaunchRoute", 1, message); }

} // namespace

bool AppLaunchRoute::acceptable(const std::string& url, const std::vector<std::string>& ownSchemes)
{
    if (url.empty() || url.size() > kMaxBytes)
        return false;
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    auto colon = url.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string scheme = jvtext::asciiLowercase(url.substr(0, colon));
    return std::find(ownSchemes.begin(), ownSchemes.end(), scheme) != ownSchemes.end();
}

Result<std::optional<std::string>> AppLaunchRoute::fromArguments(const std::vector<std::string>& arguments,
    const std::vector<std::string>& ownSchemes)
{
    std::optional<std::string> url;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--")
            break;
        if (arguments[i] != "--open")
            continue;
        if (i + 1 >= arguments.size())
            return std::unexpected(refusal("--open needs a URL"));
        url = arguments[++i];
    }
    if (url && !acceptable(*url, ownSchemes)) {
        std::string own = ownSchemes.empty() ? std::string("none") : ownSchemes.front() + "://";
        return std::unexpected(refusal("--open takes only the app's own links (" + own + "...), at most "
            + std::to_string(kMaxBytes) + " characters"));
    }
    return url;
}

bool AppLaunchRoute::sessionSettled()
{
    if (!JarvoUser::isLogin())
        return true;
    // Through the home module's service: the app library does not link the
    // home module's classes (a program of its own may leave them out).
    auto homes = JVModule::serviceOfProtocol<JVSmartHomeDataProtocol>();
    std::int64_t homeId = homes ? homes->currentHomeId() : 0;
    auto cache = JVHomeCacheService::sharedInstance();
    if (homeId <= 0 || !cache->getHomeInfoWithHomeId(homeId) || cache->getDeviceListWithHomeId(homeId).empty())
        return false;
    // The home tab is up: the panel opens over it, not under the splash.
    auto top = JV_TopViewController();
    return top && top->navigationController();
}

void AppLaunchRoute::openWhenReady(const std::string& url, Readiness ready)
{
    double deadline = Clock::current().monotonicNow() + kMaxWaitSeconds;
    // Held here until they fire: a timer lives as long as a reference to it,
    // and one the tick held itself would outlive an app that ends first.
    auto timer = std::make_shared<std::weak_ptr<NSTimer>>();
    auto tick = [url, ready, deadline, timer] {
        if (!ready() && Clock::current().monotonicNow() < deadline)
            return;
        if (auto running = timer->lock()) {
            running->invalidate();
            // Let go after this tick: the timer owns the code running now.
            DispatchQueue::main()->async([running] { std::erase(pendingTimers(), running); });
        }
        if (auto app = UIApplication::sharedApplication())
            app->openURL(url, Value::dict());
    };
    auto scheduled = NSTimer::scheduledTimer(kPollSeconds, true, tick);
    *timer = scheduled;
    pendingTimers().push_back(scheduled);
}
