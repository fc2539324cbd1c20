/*
 * Runs the app's launch against a local cloud and checks that the foundation modules get their
 * settings, log key, user details and pages through the app's own hosts. The fixture gives each
 * test a fresh data root, a generated brand bundle and seeded cloud answers, and undoes all the
 * process-wide state afterwards. Most waiting is done by turning the run loop until a condition
 * holds, while delays are crossed by advancing the test's clock. The last two tests use no fixture
 * and check the shipped bundle's module and tab lists.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/AppDelegate.h"
#include "app/AppDomainPagePresenter.h"
#include "app/AppLogLibraryHost.h"
#include "app/AppLogSettingsProvider.h"
#include "foundation/config/JVConfigEncryptUtil.h"
#include "foundation/config/JVConfigHub.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/log/JVLogDispatcher.h"
#include "foundation/log/JVLogLibraryProtocol.h"
#include "foundation/log/JVLogSettings.h"
#include "foundation/log/JVLogger.h"
#include "foundation/log/JVLoggerImpl.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"
#include "modulekit/modules/JVConfigHubModuleImpl.h"
#include "modulekit/modules/JVDomainQueryModuleImpl.h"
#include "modulekit/modules/JVLogLibraryImpl.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudDomainCalls.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

// The program links the module library as an archive and the modules are
// found by name only; making each once (never run) keeps them in.
[[gnu::used]] static void linkLaunchServiceModules()
{
    (void)std::make_shared<JVLogLibraryImpl>();
    (void)std::make_shared<JVConfigHubModuleImpl>();
    (void)std::make_shared<JVDomainQueryModuleImpl>();
}

namespace {

constexpr const char* kLinkApi = "jarvo.m.app.build.common.get";
constexpr const char* kConfigApi = "jarvo.m.pull.config.data.for.app";
constexpr const char* kPrivacyUrl = "https://example.com/privacy";
// Sixteen characters, the length of an AES-128 key. The settings test passes the nine characters
// of "short-key" instead and expects the default key back.
constexpr const char* kBrandLogKey = "brandkey-16bytes";
// Sixty-four characters long. The settings test swaps in "short salt", which is ten, and expects
// the default salt.
constexpr const char* kBrandSalt = "brand-salt-0123456789-0123456789-0123456789-0123456789-012345678";

// The same three names as in the JSON below: this list is looked for in the shipped bundle, the
// JSON goes into the generated ones. A module added to one belongs in the other as well.
constexpr const char* kFoundationModuleNames[] = { "JVLogLibraryImpl", "JVConfigHubModuleImpl",
    "JVDomainQueryModuleImpl" };
constexpr const char* kFoundationModules =
    R"({"modules": ["JVLogLibraryImpl", "JVConfigHubModuleImpl", "JVDomainQueryModuleImpl"]})";

// Both arguments are pasted into the JSON as they are, without escaping, so a quote or a backslash
// in them would make the file unreadable.
std::string brandCustomJSON(const char* logKey = kBrandLogKey, const char* salt = kBrandSalt)
{
    return std::string(R"({"config": {"appId": 20261, "appEncryptKeyProd": "demoappkey",
        "appEncryptSecretProd": "demosecret", "_archive_config": {"git_hash": "0123456789abcdef"},
        "logEncryptionKey": ")") + logKey + R"(", "configEncryptionSalt": ")" + salt + R"("}})";
}

// Plays the analytics service and keeps what it is sent. It is registered by class name, because
// the host test names it as a string when it makes it a service.
class TAppEvents : public NSObject, public JarvoSmartAPMEventProtocol {
    JV_CLASS(TAppEvents, NSObject)
public:
    void event(const std::string& eventId, const Value& attributes) override
    {
        received.emplace_back(eventId, attributes);
    }
    std::vector<std::pair<std::string, Value>> received;
};
JV_REGISTER_CLASS(TAppEvents);

// Plays the web container: records what the "jarvoweb" route was asked.
class TWebModule : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(TWebModule, NSObject)
public:
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string&,
        const std::string&, const Value& params) override
    {
        // The parameters are kept whole and the route is reported as handled; the tests read the
        // title, the origin and the address from them.
        opened.push_back(params);
        return true;
    }
    std::vector<Value> opened;
};

// The state touched here is mostly process-wide: data root, user defaults, modules, hosts, main
// bundle and shared application. SetUp clears what an earlier test may have left, and TearDown
// clears it again for later ones.
class AppLaunchServicesTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        // Read before the root is moved, so that TearDown can put the old one back.
        m_previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
        NSUserDefaults::resetStandardUserDefaults();
        JarvoUser::clearUserInfo();
        JVModuleManager::resetFramework();
        resetAppHosts();
        makeBundle(brandCustomJSON());

        // Opened only after the data root has moved. The two removals below then make sure that
        // the region entry and the link list start out absent, since tests take their appearance
        // as proof of a fetch.
        JVSLKVOperator::createKVInstance();
        JVSLKVOperator::removeValueForKey("JVDomainQuery_domain/EU");
        JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::kURLCacheKey);
        // The cloud's answers are in place before a test can launch the app, because the launch
        // itself asks for the links.
        CloudDomainCalls::setDomains(*cloud, "EU",
            Value::dict({ { "faq", Value::array({ Value::dict({ { "appDomain", "help.example.com" },
                                        { "appPort", "443" }, { "uri", "faq" }, { "key", "mesh4" } }) }) } }));
        CloudDomainCalls::setAppLinks(*cloud, Value::dict({ { "privacy", kPrivacyUrl } }));
    }

    void TearDown() override
    {
        // A shown error alert keeps its own key window, which a later
        // test's launch would find still key.
        if (auto shown = JXProgressUtils::lastErrorAlert())
            shown->dismiss();
        // Forgets the recorded alert, so that an error text seen by the next test is its own.
        JXProgressUtils::recordErrorAlert(nullptr);
        // Logging stops and pending work runs out while the modules, hosts and data root are still
        // there; only then are they taken away.
        JVLoggerImpl::stopLog();
        NSRunLoop::runUntilIdle();
        JVModuleManager::resetFramework();
        resetAppHosts();
        UIApplication::setSharedApplication(nullptr);
        NSBundle::setMainBundle(nullptr);
        ProcessInfo::processInfo()->setDataRoot(m_previousRoot);
        NSUserDefaults::resetStandardUserDefaults();
        ApiCloudFixture::TearDown();
    }

    // Removes the hosts that a launch or a test installs. It runs before a test as well as after
    // it, so a host found after a launch was put there by that launch.
    static void resetAppHosts()
    {
        JVLogLibraryHost::install(nullptr);
        JVLogSettings::setProvider(nullptr);
        JVDomainQueryProtocolImpl::setPresenter(nullptr);
        JVCustomConfig::resetSharedInstance();
    }

    // The foundation's modules, with `custom` as custom.json (none when
    // empty).
    void makeBundle(const std::string& custom)
    {
        // Each call gets a folder of its own, so nothing read from an earlier bundle can be
        // mistaken for the new one. The settings test ends with Brand5.app: one from SetUp, three
        // from its cases and one for the final check.
        auto folder = m_dir / ("Brand" + std::to_string(++m_bundles) + ".app");
        testsupport::writeFile(folder / "Info.plist",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>CFBundleIdentifier</key><string>")
                + kBundleId
                + "</string><key>CFBundleShortVersionString</key><string>2.1.0</string>"
                  "<key>CFBundleVersion</key><string>77</string></dict></plist>\n");
        testsupport::writeFile(folder / "config_modules.json", kFoundationModules);
        if (!custom.empty())
            testsupport::writeFile(folder / "custom.json", custom);
        NSBundle::setMainBundle(NSBundle::bundleWithPath(folder.string()));
        // The configuration object is shared, so it is dropped after the bundle changes and the
        // next use reads the new custom.json.
        JVCustomConfig::resetSharedInstance();
    }

    // Launches the app as the platform does, until the launch task's link
    // refresh has landed.
    std::shared_ptr<UIApplication> launchApp()
    {
        auto app = std::make_shared<UIApplication>();
        // The delegate is set before the launch, as it receives the launch call.
        app->setDelegate(std::make_shared<AppDelegate>());
        UIApplication::setSharedApplication(app);
        EXPECT_TRUE(app->launch());
        // Waiting for the cached link keeps the launch's own refresh from running into a test's
        // later steps, such as an injected fault. A refresh that has not landed in 20 seconds is
        // reported, and the test goes on.
        EXPECT_TRUE(NSRunLoop::runUntil(
            [] { return JVDomainQueryRequest::getCacheURLList()["privacy"].stringValue() == kPrivacyUrl; }, 20.0));
        return app;
    }

    std::vector<std::string> logLines()
    {
        // Queued lines must reach the files before these are read, or the newest ones would be
        // missing.
        JVLogDispatcher::shared().flush();
        std::vector<std::string> out;
        auto fileLog = JVLoggerImpl::getJarvoFileLog();
        // Without a file log the result is simply empty, so callers need their own check that
        // something was found.
        if (!fileLog)
            return out;
        for (const auto& path : fileLog->logFileManager()->sortedLogFilePaths()) {
            std::istringstream in(testsupport::readFile(path));
            for (std::string line; std::getline(in, line);)
                out.push_back(line);
        }
        return out;
    }

    testsupport::TempDir m_dir;
    int m_bundles { 0 };
    std::string m_previousRoot;
};

} // namespace

TEST_F(AppLaunchServicesTest, LaunchStartsTheFoundationServicesThroughTheAppHosts)
{
    // Signing in comes before the launch, so the user and the EU region are known when the login
    // notification is sent below.
    signIn();
    launchApp();
    EXPECT_TRUE(std::dynamic_pointer_cast<AppLogLibraryHost>(JVLogLibraryHost::installed()));

    // The login notify fills the signed-in user's region entry, through the
    // SDK's signed request.
    JVModule::notifyService()->triggerNotify_withUserInfo("userDidLoginSuccess", Value());
    // SetUp removed this entry, so its presence means that the answer to the region query was
    // stored.
    ASSERT_TRUE(NSRunLoop::runUntil(
        [] { return !JVSLKVOperator::objectValueForKey_objectClass("JVDomainQuery_domain/EU", "NSDictionary").isNil(); },
        20.0));

    EXPECT_EQ(JVConfigHub::sharedInstance()->appId(), "20261");
    EXPECT_EQ(JVConfigEncryptUtil::salt(), kBrandSalt);

    auto alert = JVModule::serviceOfProtocol<JVLogLibraryProtocol>()->getAlertContent();
    // The alert shows the first seven characters of the commit hash: "0123456789abcdef" becomes
    // "0123456".
    EXPECT_NE(alert.find("Commit ID: 0123456\n"), std::string::npos) << alert;
    EXPECT_NE(alert.find("Client ID: demoappkey\n"), std::string::npos) << alert;
    EXPECT_NE(alert.find("User Account: uid-1@example.com"), std::string::npos) << alert;

    // Lines are sealed with the brand's key, not the built-in one.
    JVLOG(1, "AppLaunchTest", "sealed with the brand key");
    bool found = false;
    for (const auto& line : logLines()) {
        auto plain = jv_AES128DecryptWithKey(line, kBrandLogKey);
        // Each line has to open with the brand's key, which covers those written early in the
        // launch too; the flag then shows that the line logged above was among them.
        ASSERT_TRUE(plain) << "a line that the brand key does not open";
        found = found || plain->find("sealed with the brand key") != std::string::npos;
    }
    EXPECT_TRUE(found);
}

TEST_F(AppLaunchServicesTest, ForegroundEntriesUpdateConfigsOncePerInterval)
{
    auto app = launchApp();
    auto hub = JVConfigHub::sharedInstance();
    // The hub's first update follows its start by a few seconds.
    EXPECT_EQ(cloud->receivedCount(kConfigApi), 0u);
    clock->advance(JVConfigHubInternal::kSchedulerDelay);
    // Waits for the request to be counted and for the hub to finish, because a foreground entry
    // during a running update would not be a fair test of the interval.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->receivedCount(kConfigApi) == 1 && !hub->isUpdating(); }, 20.0));

    struct Step {
        double away;
        std::size_t updates;
    };
    // The second number is the running total, which starts at 1 from the first update. After 100
    // seconds away no update is due; another 90 make 190 since the last one, so the total becomes
    // 2; 30 seconds after that it stays at 2.
    const Step steps[] = { { 100, 1 }, { 90, 2 }, { 30, 2 } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.away);
        app->enterBackground();
        clock->advance(step.away);
        app->becomeActive();
        ASSERT_TRUE(
            NSRunLoop::runUntil([&] { return cloud->receivedCount(kConfigApi) == step.updates && !hub->isUpdating(); },
                20.0));
    }
}

TEST_F(AppLaunchServicesTest, PagesOpenThroughTheAppPresenter)
{
    auto app = launchApp();
    ASSERT_TRUE(std::dynamic_pointer_cast<AppDomainPagePresenter>(JVDomainQueryProtocolImpl::presenter()));
    auto window = std::dynamic_pointer_cast<AppDelegate>(app->delegate())->window();
    ASSERT_TRUE(window && window->isKeyWindow());
    // The window needs a root controller of its own, since the error alert at the end is presented
    // from it.
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    auto web = std::make_shared<TWebModule>();
    JVModule::routeService()->registRoute("jarvoweb", web);
    auto service = JVModule::serviceOfProtocol<JVDomainQueryProtocol>();
    ASSERT_TRUE(service);

    // Cached: no indicator, the page opens as the app's own with its title.
    int done = 0;
    service->gotoWebViewWithKey("privacy", "Privacy", [&] { ++done; },
        [](const NSError& e) { ADD_FAILURE() << e.localizedDescription(); });
    // No cloud answer is awaited: the launch has already cached the link, so running the pending
    // work is enough.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(JVProgressHUD::allHUDForView(window).empty());
    ASSERT_EQ(web->opened.size(), 1u);
    EXPECT_EQ(web->opened[0]["jv_navTitle"].stringValue(), "Privacy");
    // The origin "app" marks the page as opened by the app itself, not by an address from outside.
    EXPECT_EQ(web->opened[0][JVModuleRouteManager::kRouteOriginKey].stringValue(), "app");
    EXPECT_EQ(web->opened[0][JVModuleRouteManager::kWebURLKey].stringValue(), kPrivacyUrl);

    // Nothing cached and the refresh fails: the indicator shows while it
    // runs, then goes, and the error is shown.
    JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::kURLCacheKey);
    // Set only now, after the launch's own refresh has succeeded, so the failure falls on the
    // request made by the next call.
    cloud->injectFault(CloudFault::serverError(kLinkApi, "SYSTEM_BUSY", "links unavailable"));
    std::optional<NSError> failure;
    service->gotoWebViewWithKey("privacy", "Privacy", [&] { ++done; }, [&](const NSError& e) { failure = e; });
    // Looked up before the run loop turns again, while the request is still under way and the
    // indicator must be showing.
    auto huds = JVProgressHUD::allHUDForView(window);
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_EQ(huds[0]->type(), JVProgressHUDTypeLoadingDefault);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return failure.has_value(); }, 20.0));
    // Half a second on the test's clock gives the indicator time to go before its absence is
    // checked.
    clock->advance(0.5);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(JVProgressHUD::allHUDForView(window).empty());
    EXPECT_EQ(JXProgressUtils::shownErrorText(), failure->localizedDescription());
    // Both counts are still 1 from the cached opening, so the failed one neither reported success
    // nor opened a page.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(web->opened.size(), 1u);
    // The alert is dismissed without animation, so none is left on the root controller when the
    // test ends.
    if (auto alert = root->presentedViewController())
        alert->dismissViewControllerAnimated(false);
}

TEST_F(AppLaunchServicesTest, HostAnswersFromTheSDKTheUserAndTheModules)
{
    // The host is made directly, without a launch: its answers come from the shared configuration,
    // user and SDK at the time of each call, as the change after signing in shows.
    AppLogLibraryHost host;
    EXPECT_EQ(host.appKey(), "demoappkey");
    EXPECT_EQ(host.gitCommitHash(), "0123456789abcdef");
    // Signed out, the three user answers are missing values, not empty strings.
    EXPECT_EQ(host.userId(), std::nullopt);
    EXPECT_EQ(host.userName(), std::nullopt);
    EXPECT_EQ(host.regionCode(), std::nullopt);

    signIn();
    EXPECT_EQ(host.userId(), "uid-1");
    EXPECT_EQ(host.userName(), "uid-1@example.com");
    EXPECT_EQ(host.regionCode(), "EU");

    for (std::int64_t env : { 0, 1, 2 }) {
        // The loop ends with environment 2, and the request below is made with that setting.
        JarvoSmartSDK::sharedInstance()->setEnv(env);
        EXPECT_EQ(host.sdkEnvironment(), env);
    }

    // Signed like every SDK call: the cloud checks the signature.
    std::optional<Value> result;
    host.requestWithApiName(kEcho, Value::dict({ { "k", "v" } }), "1.0", [&](const Value& r) { result = r; },
        [](const NSError& e) { ADD_FAILURE() << e.localizedDescription(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return result.has_value(); }, 20.0));
    EXPECT_EQ((*result)["params"]["k"].stringValue(), "v");

    // Events go to the analytics service once a module serves one.
    host.sendEvent("e0", Value::dict({ { "n", 0 } }));
    JVModule::registService("TAppEvents", AppLogLibraryHost::kEventServiceProtocol);
    host.sendEvent("e1", Value::dict({ { "n", 1 } }));
    auto events = JVModule::moduleImplOfClass<TAppEvents>();
    ASSERT_TRUE(events);
    ASSERT_EQ(events->received.size(), 1u);
    EXPECT_EQ(events->received[0].first, "e1");
    EXPECT_EQ(events->received[0].second["n"].intValue(), 1);
}

TEST_F(AppLaunchServicesTest, HostWithoutOEMConfigurationAnswersEmpty)
{
    // An empty argument writes no custom.json at all. Both answers are then empty strings, unlike
    // the missing user values in the test above.
    makeBundle("");
    AppLogLibraryHost host;
    EXPECT_EQ(host.appKey(), "");
    EXPECT_EQ(host.gitCommitHash(), "");
}

TEST_F(AppLaunchServicesTest, SettingsComeFromTheOEMConfigurationWhenValid)
{
    struct Case {
        const char* name;
        std::string custom;
        std::string logKey;
        std::string salt;
    };
    // One row has usable values, one has values of the wrong length and one has no file; the last
    // two must both end at the built-in defaults.
    const Case cases[] = {
        { "brand values", brandCustomJSON(), kBrandLogKey, kBrandSalt },
        { "malformed values", brandCustomJSON("short-key", "short salt"), JVLogSettings::kDefaultLogEncryptionKey,
            JVConfigEncryptUtil::kDefaultSalt },
        { "no custom.json", "", JVLogSettings::kDefaultLogEncryptionKey, JVConfigEncryptUtil::kDefaultSalt },
    };
    // Installed once, ahead of the cases. The values still change with each bundle, so the
    // provider has to read the configuration when it is asked.
    AppLogSettingsProvider::install();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeBundle(c.custom);
        EXPECT_EQ(JVLogSettings::logEncryptionKey(), c.logKey);
        EXPECT_EQ(JVConfigEncryptUtil::salt(), c.salt);
    }
    // Only the foundation's settings are answered; other members of the
    // configuration, secrets among them, are not settings.
    makeBundle(brandCustomJSON());
    // Asked both at the provider and through the foundation's own lookup, with a bundle in place
    // that does contain this member.
    EXPECT_EQ(AppLogSettingsProvider::settingNamed("appEncryptSecretProd"), std::nullopt);
    EXPECT_EQ(JVLogSettings::providedValue("appEncryptSecretProd"), std::nullopt);
}

TEST(AppBundleTest, DefaultBrandLoadsTheFoundationModules)
{
    auto list = Value::fromJSON(testsupport::readFile(testsupport::sourceDir() / "app/bundle/config_modules.json"));
    ASSERT_TRUE(list);
    // Refers into the parsed list, which has to stay alive for as long as the names are compared.
    const auto& modules = (*list)["modules"].arrayValue();
    for (const char* name : kFoundationModuleNames) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(modules.begin(), modules.end(), Value(name)), modules.end());
    }
}

// A signed-in launch builds its root from the tab list; without one the user
// lands on an empty screen.
TEST(AppBundleTest, DefaultBrandTabsAreLoadedTabModules)
{
    auto config = Value::fromJSON(testsupport::readFile(testsupport::sourceDir() / "app/bundle/config_modules.json"));
    ASSERT_TRUE(config);
    const auto& modules = (*config)["modules"].arrayValue();
    const Value& tabs = (*config)["tabs"];
    ASSERT_TRUE(tabs.isArray());
    // An empty tab list would let the loop below pass without checking anything.
    ASSERT_GT(tabs.count(), 0u);
    for (const auto& tab : tabs.arrayValue()) {
        SCOPED_TRACE(tab.stringValue());
        EXPECT_NE(std::find(modules.begin(), modules.end(), tab), modules.end());
        // The tab is created by its name, the way a module list is used. A name with no class
        // behind it stops the test here, and a class that offers no tab fails the cast below.
        auto instance = ClassRegistry::shared().create(tab.stringValue());
        ASSERT_TRUE(instance);
        EXPECT_NE(dynamic_cast<JVModuleTabRegisterProtocol*>(instance.get()), nullptr);
    }
}
