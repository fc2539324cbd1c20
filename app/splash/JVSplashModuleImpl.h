#pragma once
// JVSplashModuleImpl: the splash advertisement module, the service of
// JVSplashProtocol. At a cold start it picks one advertisement among those
// of the cached list ("splash.json" in the caches folder) that are due on
// the platform clock, meant for this user, allowed by the user's marketing
// switch and whose media is already on disk; it never waits for the
// network. Each launch also refreshes the list from the cloud and prefetches
// new media on Wi-Fi, for the next launch.
//
//   if (splash->enableSplash()) root = splash->splashViewController();
//
// A tap on the advertisement opens its link ("jumpLink") as an outside
// route once the real root screen is in place.
//
// Thread-safety: main thread only (the list request starts on a global queue
// and answers on the main queue).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/splash/JVSplashModel.h"
#include "app/splash/JVSplashViewControllerProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/services/JVSplashProtocol.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVSplashMediaCache;
class JVSplashViewController;
class Reachability;

class JVSplashModuleImpl : public NSObject,
                           public JVModuleServiceRegisterProtocol,
                           public JVSplashProtocol,
                           public JVSplashViewControllerProtocol {
    JV_CLASS(JVSplashModuleImpl, NSObject)
public:
    static constexpr const char* kCacheFileName = "splash.json";
    static constexpr const char* kListApi = "jarvo.m.app.ad.list";
    static constexpr const char* kSwitchApi = "jarvo.m.msg.notice.nodisturb.status";
    static constexpr const char* kMarketingKeyPrefix = "JVMarketingSplashEnable_";
    static constexpr const char* kLoadEvent = "4cKGxVYbedZUV3xXheqwH";
    static constexpr const char* kTapEvent = "4nakeXvc5pFTzshtA8oZ9";

    // Who is looking: the signed-in uid (nullopt when signed out) and their
    // marketing switch.
    struct Viewer {
        std::optional<std::string> uid;
        bool marketingOn { false };
    };
    // The advertisements of `list` that may show at `nowMs`, in list order,
    // each with its cached media's path.
    static std::vector<JVSplashModel> eligibleSplashes(const Value& list, double nowMs, const Viewer& viewer,
        const JVSplashMediaCache& cache);
    // Forgets that a splash was handled in this process (tests).
    static void resetHandled();

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;

    // JVSplashProtocol.
    bool enableSplash() override;
    std::shared_ptr<UIViewController> splashViewController() override;
    bool isShowing() const override;
    void setFinishTask(std::function<void()> task) override { m_finishTask = std::move(task); }
    const std::function<void()>& finishTask() const { return m_finishTask; }

    void refreshMarketingSplashSwitch() override;
    // `cached`: the advertisements of the file; nullopt when there was none.
    void requestSplashData(const std::optional<std::vector<JVSplashModel>>& cached);
    void downloadResources(const std::vector<std::string>& urls);
    // The splash screen ended: rebuild the root, then run the finish task.
    void jv_splashViewController_displayFinish(JVSplashViewController& controller, const JVSplashModel& splash) override;

    // Sends the list call (API, version, parameters) and answers once on the
    // main queue; JarvoSmartRequest by default (tests hold the answer).
    using ListRequester = std::function<void(const std::string& api, const std::string& version, const Value& params,
        std::function<void(const Value& result)> success, std::function<void()> failure)>;
    void setListRequester(ListRequester requester) { m_listRequester = std::move(requester); }

    // Picks one of `count` (tests fix it); uniform at random by default.
    void setChooser(std::function<std::size_t(std::size_t count)> chooser) { m_chooser = std::move(chooser); }
    const std::optional<JVSplashModel>& splash() const { return m_splash; }

private:
    static Viewer currentViewer();

    std::function<void()> m_finishTask;
    std::optional<JVSplashModel> m_splash;
    std::shared_ptr<Reachability> m_reachability;
    std::weak_ptr<JVSplashViewController> m_currentSplashVC;
    std::function<std::size_t(std::size_t)> m_chooser;
    ListRequester m_listRequester;
};
