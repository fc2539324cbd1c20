// The diagnosis screen in a headless window: reached by its route, the
// three panels (reference pictures), the progress labels and bar host by
// host, copy and share of the log, the network alert's Help leading to the
// check-network page and from there to the screen, and the release
// debugger's fixed answers.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "features/diagnostics/netdiag/JVCheckNetworkViewController.h"
#include "features/diagnostics/netdiag/JVNetworkDiagnoLogView.h"
#include "features/diagnostics/netdiag/JVNetworkDiagnoPanels.h"
#include "features/diagnostics/netdiag/JVNetworkDiagnoViewController.h"
#include "features/diagnostics/netdiag/JVReleaseDebuggerImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "uikit/core/alert/JVAlertViewWindow.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextView.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/share/UIActivityViewController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"
#include "platform/webkit/WKWebView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// The web engine draws on a virtual display of this program's own, started
// before any test makes a web view (the check-network page). The engine
// keeps the data folders of the root it starts under for the whole program:
// the program's, not those of a test's root that goes with the test.
class VirtualDisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        display = testsupport::startVirtualDisplay();
        if (display)
            (void)WKWebView::startEngine();
    }
    static inline std::optional<std::string> display;
};
[[maybe_unused]] auto* const kVirtualDisplay = ::testing::AddGlobalTestEnvironment(new VirtualDisplayEnvironment);

constexpr const char* kReferences = "tests/features/diagnostics/netdiag/reference";

// Answers at once, or holds each ping until released.
struct Gate : JVNetDiagnoPackage {
    std::mutex lock;
    std::condition_variable changed;
    bool hold { false }, waiting { false }, open { false };
    Lookup lookup(const std::string& host) override
    {
        if (host.find("gone") != std::string::npos)
            return { {}, "2" };
        return { { "10.0.0.7" }, "3" };
    }
    void ping(const std::string& address, bool, const LineHandler& line) override
    {
        std::unique_lock guard(lock);
        waiting = true;
        changed.notify_all();
        changed.wait(guard, [this] { return !hold || open; });
        waiting = false;
        line("64 bytes from " + address + " icmp_seq=#0 type=ICMPv4TypeEchoReply time=1ms");
    }
    void traceRoute(const std::string&, int, long, int, std::uint16_t, const LineHandler& line) override
    {
        line("1\t10.0.0.1\t\t0.40ms\t0.50ms\t0.60ms\t");
    }
    void release()
    {
        std::lock_guard guard(lock);
        open = true;
        changed.notify_all();
    }
};

class NetDiagnoScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        clock = ManualClock::install(1'700'000'000.0);
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir.path() / "root").string());
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        resources.emplace();
        UIApplication::setSharedApplication(nullptr);
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        JVModuleManager::resetFramework();
        auto modules = JVModuleManager::sharedInstance();
        modules->registService(JVModuleRouteManager::kClassName, JVModuleRouteBlueprint::kProtocolName);
        module = std::make_shared<JVReleaseDebuggerImpl>();
        modules->registServiceForImpl(module);
        modules->registRouteForImpl(module);
        // The app's bundle for the help pages, once the framework read its own configuration.
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
        gate = std::make_shared<Gate>();
        JVNetworkDiagnoViewController::setPackageFactory([gate = gate] { return gate; });
        JVNetworkDiagnoViewController::setDomainsOverride(std::vector<JVNetDiagnoDomain> {
            { "api.example.com", "API Domain", 3 }, { "mqtt.example.com", "MQTT Domain", 2 }, { "gone.example.com", "Image Domain", 3 },
            { "www.example.com", "Official Web Domain", 3 }, { "www.search.example", "Google Domain", 3 },
            { "www.vendor.example", "Apple Domain", 3 } });
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }

    void TearDown() override
    {
        gate->release();
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle(3);
        if (nav && nav->presentedViewController())
            nav->dismissViewControllerAnimated(false);
        settle();
        window.reset();
        nav.reset();
        JVNetworkDiagnoViewController::setPackageFactory(nullptr);
        // A run still going ends (its service holds the package) before the next test.
        NSRunLoop::runUntil([&] { return gate.use_count() == 1; });
        JVNetworkDiagnoViewController::setDomainsOverride(std::nullopt);
        JXProgressUtils::setHelpPagePresenter(nullptr);
        JXProgressUtils::setNetworkErrorPresenter(nullptr);
        NSBundle::setMainBundle(nullptr);
        JVModuleManager::resetFramework();
        resources.reset();
        UIApplication::setSharedApplication(nullptr);
        UIScreen::mainScreen()->reset();
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
    }

    void settle(double seconds = 0.6)
    {
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
        clock->advance(0.01);
        NSRunLoop::runUntilIdle();
        window->layoutIfNeeded();
    }

    std::shared_ptr<JVNetworkDiagnoViewController> openScreen()
    {
        EXPECT_TRUE(JVModule::routeService()->openRoute("netdiagnosis_home", Value::dict({ { "any", 1 } })));
        settle();
        return std::dynamic_pointer_cast<JVNetworkDiagnoViewController>(nav->topViewController());
    }

    void waitForEnd(const std::shared_ptr<JVNetworkDiagnoViewController>& screen)
    {
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !screen->endView()->isHidden(); }));
        settle();
    }

    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> clock;
    std::string previousRoot;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVNavigationController> nav;
    std::shared_ptr<JVReleaseDebuggerImpl> module;
    std::shared_ptr<Gate> gate;
};

} // namespace

TEST_F(NetDiagnoScreenTest, TheRouteOpensTheStartPanelAndTheRunEndsOnTheEndPanel)
{
    auto screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->debug);
    EXPECT_FALSE(screen->startView()->isHidden());
    EXPECT_TRUE(screen->progressView()->isHidden());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), kReferences, "netdiag_start"));

    gate->hold = true;
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("netdiag_start"));
    {
        std::unique_lock guard(gate->lock);
        gate->changed.wait(guard, [&] { return gate->waiting; });
    }
    NSRunLoop::runUntil([&] { return screen->progressView()->typeLabel->text() != ""; });
    settle();
    EXPECT_TRUE(screen->startView()->isHidden());
    EXPECT_FALSE(screen->progressView()->isHidden());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), kReferences, "netdiag_progress"));

    gate->release();
    waitForEnd(screen);
    EXPECT_TRUE(screen->progressView()->isHidden());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), kReferences, "netdiag_end"));
}

TEST_F(NetDiagnoScreenTest, ProgressShowsHostsFinishedAndTheStep)
{
    auto screen = openScreen();
    ASSERT_NE(screen, nullptr);
    auto progress = screen->progressView();
    const double full = 375 - 48;
    struct Step {
        std::string alias;
        JVNetDiagnoStep step;
        std::string domain, type;
        double width;
    };
    const std::string domain = jv_localized("network_diagnosis_log_domain");
    for (const auto& s : std::vector<Step> {
             { "API Domain", JVNetDiagnoStep::Lookup, domain + " API Domain(0/6)", jv_localized("network_diagnosis_log_nslookup") + "...", 0 },
             { "API Domain", JVNetDiagnoStep::Ping, domain + " API Domain(0/6)", jv_localized("network_diagnosis_log_ping") + "...", 0 },
             { "API Domain", JVNetDiagnoStep::TraceRoute, domain + " API Domain(0/6)", jv_localized("network_diagnosis_log_traceroute") + "...", 0 },
             { "MQTT Domain", JVNetDiagnoStep::Lookup, domain + " MQTT Domain(1/6)", jv_localized("network_diagnosis_log_nslookup") + "...", full / 6 },
             { "Apple Domain", JVNetDiagnoStep::Lookup, domain + " Apple Domain(2/6)", jv_localized("network_diagnosis_log_nslookup") + "...", full * 2 / 6 },
         }) {
        SCOPED_TRACE(s.domain + " " + s.type);
        screen->netDiagnoProgressWithAlias(s.alias, s.step);
        settle();
        EXPECT_EQ(progress->domainLabel->text(), s.domain);
        EXPECT_EQ(progress->typeLabel->text(), s.type);
        EXPECT_NEAR(progress->progressView->frame().size.width, s.width, 0.01);
    }
}

TEST_F(NetDiagnoScreenTest, CopyAndShareTheLog)
{
    auto screen = openScreen();
    ASSERT_NE(screen, nullptr);
    screen->uploadDiagnoLog();
    settle();
    EXPECT_EQ(nav->presentedViewController(), nullptr) << "nothing to offer before a run";

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("netdiag_start"));
    waitForEnd(screen);
    const std::string log = screen->service()->disgnoLog();
    ASSERT_NE(log.find("Diagnosis finished!"), std::string::npos);
    EXPECT_NE(log.find("DNS analysis result: failed"), std::string::npos);

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("netdiag_upload"));
    settle();
    auto sheet = std::dynamic_pointer_cast<UIAlertController>(nav->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredStyle(), UIAlertControllerStyle::ActionSheet);
    EXPECT_NE(UITestDriver::findViewWithText("What to do with the log"), nullptr);
    ASSERT_EQ(sheet->actions().size(), 3u);
    EXPECT_EQ(sheet->actions()[2]->style(), UIAlertActionStyle::Cancel);
    UIPasteboard::generalPasteboard().setString(std::nullopt);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Copy log"));
    settle(3);
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), log);

    std::filesystem::remove(JVNetworkDiagnoViewController::logFilePath());
    for (int share = 0; share < 2; ++share) {
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("netdiag_upload")) << UITestDriver::viewDump();
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithText("Share log"));
        settle();
        std::ifstream file(JVNetworkDiagnoViewController::logFilePath());
        std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written, log);
        auto shareSheet = std::dynamic_pointer_cast<UIActivityViewController>(nav->presentedViewController());
        ASSERT_NE(shareSheet, nullptr);
        EXPECT_TRUE(shareSheet->hasFiles());
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("share_cancel"));
        settle();
    }
}

TEST_F(NetDiagnoScreenTest, FiveTapsOnTheIconShowTheLiveLog)
{
    auto screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const CGRect icon = screen->startView()->iconView->convertRect_toView(screen->startView()->iconView->bounds(), nullptr);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ icon.origin.x + 40, icon.origin.y + 40 }, 5));
    settle();
    ASSERT_NE(screen->textView(), nullptr);
    waitForEnd(screen);
    const std::string log = screen->service()->disgnoLog();
    EXPECT_EQ(screen->textView()->text(), log);

    // Six hosts' log runs past the screen: what shows is its last line.
    auto logView = screen->logView();
    ASSERT_NE(logView, nullptr);
    const double visible = logView->bounds().size.height;
    ASSERT_GT(visible, 100);
    EXPECT_GT(screen->textView()->frame().size.height, visible * 1.5);
    EXPECT_NEAR(logView->contentOffset().y + visible, logView->contentSize().height, 1);
    const std::size_t end = log.find_last_not_of('\n');
    ASSERT_NE(end, std::string::npos);
    const std::size_t lastLine = log.rfind('\n', end) + 1;
    // The lowest character in view (an ending line break draws nothing).
    std::optional<std::size_t> shown;
    for (double y = logView->contentOffset().y + visible - 4; !shown && y > logView->contentOffset().y + visible - 60; y -= 4)
        shown = screen->textView()->characterIndexAtPoint({ 12, y });
    ASSERT_TRUE(shown);
    EXPECT_GE(*shown, lastLine) << "the bottom of the view shows \"" << log.substr(std::min(*shown, log.size()), 40) << "\"";
    const auto top = screen->textView()->characterIndexAtPoint({ 12, logView->contentOffset().y + 12 });
    ASSERT_TRUE(top);
    EXPECT_GT(*top, 0u) << "the first lines have scrolled away";
}

// Opened for debugging, the screen runs at once and shows the live log
// below the panel; at the end the panel's button and five taps on its
// icon still answer, and the taps lay a new log view over the first.
TEST_F(NetDiagnoScreenTest, InDebugModeTheRunStartsAsTheScreenLoads)
{
    gate->hold = true;
    JVModule::serviceOfProtocol<JVReleaseDebuggerProtocol>()->gotoNetworkDiagnose(true);
    settle();
    auto screen = std::dynamic_pointer_cast<JVNetworkDiagnoViewController>(nav->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->debug);
    {
        std::unique_lock guard(gate->lock);
        gate->changed.wait(guard, [&] { return gate->waiting; });
    }
    settle();
    EXPECT_TRUE(screen->startView()->isHidden()) << "no tap needed";
    EXPECT_FALSE(screen->progressView()->isHidden());
    auto live = screen->textView();
    ASSERT_NE(live, nullptr);
    EXPECT_NE(live->text().find("Start diagnosis..."), std::string::npos);

    gate->release();
    waitForEnd(screen);
    const std::string log = screen->service()->disgnoLog();
    EXPECT_EQ(live->text(), log);

    // The log lies under the end panel's button, which still answers.
    auto button = screen->endView()->button;
    EXPECT_GE(screen->logView()->convertRect_toView(screen->logView()->bounds(), nullptr).minY(),
        button->convertRect_toView(button->bounds(), nullptr).maxY());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("netdiag_upload"));
    settle();
    ASSERT_NE(std::dynamic_pointer_cast<UIAlertController>(nav->presentedViewController()), nullptr);
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("action_cancel")));
    settle();

    const CGRect icon = screen->endView()->iconView->convertRect_toView(screen->endView()->iconView->bounds(), nullptr);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ icon.origin.x + 40, icon.origin.y + 40 }, 5));
    settle();
    auto result = screen->textView();
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result, live) << "a new log view";
    EXPECT_EQ(result->text(), log);
    EXPECT_NE(live->superview(), nullptr) << "the first one stays under it";
}

TEST_F(NetDiagnoScreenTest, TheNetworkAlertsHelpLeadsToTheDiagnosis)
{
    JVNetworkHelpLaunchTask().start();
    JXProgressUtils::showError(NSError("JarvoSmartErrorDomain", kJXProgressNetworkErrorCode, "The network is unavailable"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Help"));
    settle();
    auto page = std::dynamic_pointer_cast<JVCheckNetworkViewController>(nav->topViewController());
    ASSERT_NE(page, nullptr);
    // The headless web engine may not load the page; its alert is not ours to test.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle(1);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("check_network_diagnosis")) << UITestDriver::viewDump();
    settle();
    auto screen = std::dynamic_pointer_cast<JVNetworkDiagnoViewController>(nav->topViewController());
    ASSERT_NE(screen, nullptr) << nav->viewControllers().size() << " " << nav->topViewController()->className();
    EXPECT_FALSE(screen->debug);
}

// Calls failing one after another while the network is gone: one network
// alert stands, not one per call; once it is closed the next failure shows
// it again, and a different text still shows over it.
TEST_F(NetDiagnoScreenTest, ASecondNetworkErrorWhileTheFirstIsUpIsNotStacked)
{
    JVNetworkHelpLaunchTask().start();
    NSError offline("JarvoSmartErrorDomain", kJXProgressNetworkErrorCode, "The network is unavailable");
    // The alert in front (a newer one covers the older).
    auto front = []() -> std::shared_ptr<JVAlertView> {
        auto key = UIWindow::keyWindow();
        auto controller = key ? std::dynamic_pointer_cast<JVAlertViewController>(key->rootViewController()) : nullptr;
        return controller ? controller->alertView() : nullptr;
    };
    auto alertWindows = [] {
        std::size_t n = 0;
        for (auto& w : UIWindow::windows())
            n += w->isKindOfClass(JVAlertViewWindow::kClassName) && !w->isHidden();
        return n;
    };
    JXProgressUtils::showError(offline);
    settle();
    auto first = front();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), "The network is unavailable");
    EXPECT_EQ(JXProgressUtils::lastErrorAlert(), first) << "kept in the kit's slot";
    for (int call = 0; call < 3; ++call)
        JXProgressUtils::showError(offline);
    settle();
    EXPECT_EQ(front(), first) << "no copy over it";
    EXPECT_EQ(alertWindows(), 1u);

    // Another text still shows, and the network alert may follow it.
    JXProgressUtils::showError(std::string("Plain"));
    settle();
    auto plain = front();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->title(), "Plain");
    JXProgressUtils::showError(std::string("Plain"));
    settle();
    EXPECT_EQ(front(), plain);

    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    JXProgressUtils::showError(offline);
    settle();
    auto later = front();
    ASSERT_TRUE(later);
    EXPECT_NE(later, first) << "closed, it shows again for a later failure";
    EXPECT_EQ(later->title(), "The network is unavailable");
}

TEST_F(NetDiagnoScreenTest, TheCheckNetworkPageShowsTheBundlesHelpPage)
{
    ASSERT_TRUE(VirtualDisplayEnvironment::display) << "Xvfb must be installed";
    auto page = std::make_shared<JVCheckNetworkViewController>();
    nav->pushViewController(page, false);
    settle();
    ASSERT_NE(page->webView(), nullptr);
    // The engine loads and paints on its own threads: real time, not the test's clock.
    auto web = page->webView();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !web->isLoading() && web->lastSnapshot() != nullptr; }, 30.0))
        << "the page did not load: " << web->URL();
    EXPECT_TRUE(web->URL().starts_with("jvbundle:")) << web->URL();
    EXPECT_NE(web->URL().find("check_network_en.html"), std::string::npos) << web->URL();
    // A paint can come a snapshot before the last one settles.
    auto looks = [&] {
        settle(0.1);
        return testsupport::looksLikeReference(ViewRenderer::snapshot(*window, 1), "tests/features/diagnostics/netdiag/reference",
            "check_network");
    };
    NSRunLoop::runUntil(looks, 10.0);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/diagnostics/netdiag/reference",
        "check_network"));
}

// The help page in the language the app shows, in a bundle that has all
// three (the app's own has no Japanese tables, so it never picks "jp").
TEST(CheckNetworkPage, TheHelpPageFollowsTheLanguage)
{
    testsupport::TempDir dir;
    for (const char* lproj : { "en.lproj", "zh-Hans.lproj", "ja.lproj" })
        std::filesystem::create_directories(dir / lproj);
    std::filesystem::create_directories(dir / "JXViews.bundle" / "AppH5");
    for (const char* suffix : { "cn", "jp", "en" })
        std::ofstream(dir / "JXViews.bundle" / "AppH5" / ("check_network_" + std::string(suffix) + ".html")) << suffix;
    struct MainBundleBack {
        std::shared_ptr<NSBundle> previous = NSBundle::mainBundle();
        ~MainBundleBack() { NSBundle::setMainBundle(previous); }
    } back;
    NSBundle::setMainBundle(NSBundle::bundleWithPath(dir.path().string()));
    struct Case {
        const char* language;
        const char* page;
    };
    for (const auto& c : std::vector<Case> {
             { "zh-Hans-CN", "check_network_cn.html" },
             { "ja-JP", "check_network_jp.html" },
             { "en-US", "check_network_en.html" },
             { "fr-FR", "check_network_en.html" },
         }) {
        SCOPED_TRACE(c.language);
        testsupport::ScopedLanguage language(c.language);
        auto url = std::make_shared<JVCheckNetworkViewController>()->url();
        ASSERT_TRUE(url);
        EXPECT_EQ(std::filesystem::path(*url).filename(), c.page);
        EXPECT_EQ(std::filesystem::path(*url).parent_path().filename(), "AppH5");
    }
}

TEST_F(NetDiagnoScreenTest, TheReleaseDebuggerAnswersNoAndPushesOnlyWithANavigation)
{
    auto debugger = JVModule::serviceOfProtocol<JVReleaseDebuggerProtocol>();
    ASSERT_NE(debugger, nullptr);
    EXPECT_FALSE(debugger->needShowLaunchDebugAlert());
    EXPECT_EQ(debugger->debugAlertVC(), nullptr);
    EXPECT_FALSE(debugger->isShowingDebugAlertVC());
    bool ran = false;
    debugger->agreeTask([&] { ran = true; });
    settle();
    EXPECT_FALSE(ran);

    debugger->gotoNetworkDiagnose(false);
    settle();
    EXPECT_NE(std::dynamic_pointer_cast<JVNetworkDiagnoViewController>(nav->topViewController()), nullptr);
    debugger->gotoCheckNetwork();
    settle();
    EXPECT_NE(std::dynamic_pointer_cast<JVCheckNetworkViewController>(nav->topViewController()), nullptr);

    window->setRootViewController(std::make_shared<UIViewController>());
    settle();
    EXPECT_TRUE(JVModule::routeService()->openRoute("netdiagnosis_home", Value::dict({})));
    EXPECT_FALSE(JVReleaseDebuggerImpl::push(std::make_shared<UIViewController>())) << "no navigation: nothing pushed";
}
