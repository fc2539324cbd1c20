#include <gtest/gtest.h>

#include <sstream>

#include "foundation/config/JVConfigHub.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/log/JVLogDispatcher.h"
#include "foundation/log/JVLogLibraryProtocolImpl.h"
#include "foundation/log/JVLogSettings.h"
#include "foundation/log/JVLogger.h"
#include "foundation/log/JVLoggerImpl.h"
#include "modulekit/JVClassMethodTable.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleTaskManager.h"
#include "modulekit/modules/JVConfigHubModuleImpl.h"
#include "modulekit/modules/JVDomainQueryModuleImpl.h"
#include "modulekit/modules/JVDomainQueryTask.h"
#include "modulekit/modules/JVLogLibraryImpl.h"
#include "modulekit/modules/JVLogLibraryTask.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/foundation_config/CloudHostFixture.h"
#include "tools/cloud/CloudDomainCalls.h"

// The modules are found by name only; making each once (never run) keeps
// its object file, and so its registration, in the test program.
[[gnu::used]] static void linkModules()
{
    (void)std::make_shared<JVLogLibraryImpl>();
    (void)std::make_shared<JVLogLibraryTask>();
    (void)std::make_shared<JVConfigHubModuleImpl>();
    (void)std::make_shared<JVDomainQueryModuleImpl>();
    (void)std::make_shared<JVDomainQueryTask>();
}

namespace {

constexpr const char* kDomainApi = "jarvo.m.app.domain.query";
constexpr const char* kLinkApi = "jarvo.m.app.build.common.get";
constexpr const char* kConfigApi = "jarvo.m.pull.config.data.for.app";
constexpr const char* kPrivacyUrl = "https://example.com/privacy";

// What the main-thread launch tasks around the log library's saw.
struct Probe {
    bool fileLogBefore { true };
    bool fileLogAfter { false };
    std::string hubAppIdAfter;
};
Probe gProbe;

// Serial tasks on either side of the log library's priority.
class MMProbeBefore : public NSObject, public JVLaunchTaskProtocol {
    JV_CLASS(MMProbeBefore, NSObject)
public:
    static unsigned long runMode() { return 666; }
    static unsigned long priority() { return 1002; }
    void start() override { gProbe.fileLogBefore = JVLoggerImpl::getJarvoFileLog() != nullptr; }
};
JV_REGISTER_CLASS(MMProbeBefore);
JV_REGISTER_CLASS_METHOD(MMProbeBefore, "runMode", &MMProbeBefore::runMode);
JV_REGISTER_CLASS_METHOD(MMProbeBefore, "priority", &MMProbeBefore::priority);

class MMProbeAfter : public NSObject, public JVLaunchTaskProtocol {
    JV_CLASS(MMProbeAfter, NSObject)
public:
    static unsigned long runMode() { return 666; }
    static unsigned long priority() { return 1000; }
    void start() override
    {
        gProbe.fileLogAfter = JVLoggerImpl::getJarvoFileLog() != nullptr;
        gProbe.hubAppIdAfter = JVConfigHub::sharedInstance()->appId();
    }
};
JV_REGISTER_CLASS(MMProbeAfter);
JV_REGISTER_CLASS_METHOD(MMProbeAfter, "runMode", &MMProbeAfter::runMode);
JV_REGISTER_CLASS_METHOD(MMProbeAfter, "priority", &MMProbeAfter::priority);

class MMProbeModuleImpl : public NSObject, public JVModuleLaunchTaskRegisterProtocol {
    JV_CLASS(MMProbeModuleImpl, NSObject)
public:
    std::optional<std::vector<std::string>> registLaunchTasks() override
    {
        return std::vector<std::string> { "MMProbeAfter", "MMProbeBefore" };
    }
};
JV_REGISTER_CLASS(MMProbeModuleImpl);

// Listed as the app lists them, without the suffix where it resolves.
constexpr const char* kModules = R"({
  "modules": ["MMProbeModule", "JVDomainQueryModuleImpl", "JVConfigHubModule", "JVLogLibraryImpl"]
})";

constexpr const char* kCustom = R"({
  "config": {
    "appId": 4321,
    "appEncryptKeyProd": "demoappkey",
    "_archive_config": { "git_hash": "0123456789abcdef0123456789abcdef01234567" }
  }
})";

class FoundationModulesLaunchTest : public CloudHostFixture {
protected:
    void SetUp() override
    {
        CloudHostFixture::SetUp();
        gProbe = {};
        JVModuleManager::resetFramework();
        JVCustomConfig::resetSharedInstance();
        auto folder = m_bundleDir / "Modules.app";
        testsupport::writeFile(folder / "Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>CFBundleIdentifier</key><string>com.kalvor.smart</string></dict></plist>\n");
        testsupport::writeFile(folder / "config_modules.json", kModules);
        testsupport::writeFile(folder / "custom.json", kCustom);
        NSBundle::setMainBundle(NSBundle::bundleWithPath(folder.string()));

        // The basic module's task opens the store in the app.
        JVSLKVOperator::createKVInstance();
        JVSLKVOperator::removeValueForKey("JVDomainQuery_domain/EU");
        JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::kURLCacheKey);
        host->setRegion("EU");
        CloudDomainCalls::setDomains(*cloud, "EU",
            Value::dict({ { "faq", Value::array({ Value::dict({ { "appDomain", "help.example.com" },
                                        { "appPort", "443" }, { "uri", "/faq/" }, { "key", "mesh4" } }) }) } }));
        CloudDomainCalls::setAppLinks(*cloud, Value::dict({ { "privacy", kPrivacyUrl } }));
    }

    void TearDown() override
    {
        JVLoggerImpl::stopLog();
        JVModuleManager::resetFramework();
        NSBundle::setMainBundle(nullptr);
        JVCustomConfig::resetSharedInstance();
        CloudHostFixture::TearDown();
    }

    // The launch, until the background task's link refresh has landed, so
    // that no request of it outlives the test.
    void launch()
    {
        ASSERT_TRUE(JVModuleManager::sharedInstance()->application_didFinishLaunchingWithOptions(nullptr, {}));
        ASSERT_TRUE(NSRunLoop::runUntil(
            [] { return JVDomainQueryRequest::getCacheURLList()["privacy"].stringValue() == kPrivacyUrl; }, 20.0));
    }

    std::vector<Value> decodedLogLines()
    {
        JVLogDispatcher::shared().flush();
        std::vector<Value> out;
        auto fileLog = JVLoggerImpl::getJarvoFileLog();
        if (!fileLog)
            return out;
        for (const auto& path : fileLog->logFileManager()->sortedLogFilePaths()) {
            std::istringstream in(testsupport::readFile(path));
            for (std::string line; std::getline(in, line);)
                out.push_back(Value::fromJSON(jv_AES128DecryptWithKey(line, JVLogSettings::logEncryptionKey())
                                                  .value_or(""))
                                  .value_or(Value()));
        }
        return out;
    }

    testsupport::TempDir m_bundleDir;
};

} // namespace

TEST(FoundationTaskClassesTest, RunModeAndPriorityPickTheGroup)
{
    struct Case {
        const char* task;
        std::optional<std::int64_t> runMode;
        std::optional<std::int64_t> priority;
    };
    const Case cases[] = {
        { "JVLogLibraryTask", 666, 1001 },
        { "JVDomainQueryTask", std::nullopt, std::nullopt },
    };
    auto answer = [](const char* task, const char* selector) -> std::optional<std::int64_t> {
        auto value = JVClassMethodTable::shared().invoke(task, selector);
        return value ? std::optional(value->intValue()) : std::nullopt;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        EXPECT_EQ(answer(c.task, "runMode"), c.runMode);
        EXPECT_EQ(answer(c.task, "priority"), c.priority);
    }
    auto tasks = std::make_shared<JVModuleTaskManager>();
    tasks->registLaunchTaskFromArray({ "JVLogLibraryTask", "JVDomainQueryTask" });
    EXPECT_EQ(tasks->serialMainTaskArr(), std::vector<std::string> { "JVLogLibraryTask" });
    EXPECT_EQ(tasks->asyncGlobalTaskArr(), std::vector<std::string> { "JVDomainQueryTask" });
}

TEST_F(FoundationModulesLaunchTest, LaunchRegistersServicesAndStartsTheLibrariesInPriorityOrder)
{
    launch();

    EXPECT_TRUE(std::dynamic_pointer_cast<JVLogLibraryProtocolImpl>(JVModule::serviceOfProtocol<JVLogLibraryProtocol>()));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<JVDomainQueryProtocolImpl>(JVModule::serviceOfProtocol<JVDomainQueryProtocol>()));

    // 1002 ran before the log library's 1001, 1000 after it; the hub had
    // started with the OEM app id when the modules loaded.
    EXPECT_FALSE(gProbe.fileLogBefore);
    EXPECT_TRUE(gProbe.fileLogAfter);
    EXPECT_EQ(gProbe.hubAppIdAfter, "4321");
    EXPECT_TRUE(JVConfigHub::sharedInstance()->isSetup());

    // The library writes info and above, one encrypted line each.
    JVLOG(0, "ModulesTest", "not kept %d", 1);
    JVLOG(1, "ModulesTest", "kept %d", 2);
    std::vector<Value> ours;
    for (const auto& line : decodedLogLines())
        if (line["module"].stringValue() == "ModulesTest")
            ours.push_back(line);
    ASSERT_EQ(ours.size(), 1u);
    EXPECT_EQ(ours[0]["level"].stringValue(), "INFO");
    EXPECT_EQ(ours[0]["payload"][1]["log"].stringValue(), "kept 2");
}

TEST_F(FoundationModulesLaunchTest, LinksAtLaunchDomainsAtEveryLogin)
{
    signIn();
    launch();
    EXPECT_EQ(cloud->receivedCount(kLinkApi), 1u);
    EXPECT_EQ(cloud->receivedCount(kDomainApi), 0u);
    EXPECT_TRUE(JVDomainQueryRequest::getCacheDomainList().isNil());

    for (const char* notify : { "userDidLoginSuccess", "userDidAutoLoginSuccess" }) {
        SCOPED_TRACE(notify);
        JVSLKVOperator::removeValueForKey("JVDomainQuery_domain/EU");
        std::size_t before = cloud->receivedCount(kDomainApi);
        JVModule::notifyService()->triggerNotify_withUserInfo(notify, Value());
        ASSERT_TRUE(NSRunLoop::runUntil(
            [] { return JVDomainQueryRequest::getCacheDomainList()["faq"][0]["key"].stringValue() == "mesh4"; },
            20.0));
        EXPECT_EQ(cloud->receivedCount(kDomainApi), before + 1);
    }

    // Lookups through the service now come from the caches.
    std::optional<std::string> url;
    JVModule::serviceOfProtocol<JVDomainQueryProtocol>()->getURLWithKey("privacy",
        [&](const std::optional<std::string>& u) { url = u; }, nullptr);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(url, kPrivacyUrl);
    EXPECT_EQ(cloud->receivedCount(kLinkApi), 1u);
}

TEST_F(FoundationModulesLaunchTest, RegistrationUpdatesConfigsAtOnceWhileTheModuleLives)
{
    auto& center = NSNotificationCenter::defaultCenter();
    std::size_t observersBefore = center.observerCount(kJVUserDidRegisterSuccessNotification);
    launch();
    EXPECT_EQ(center.observerCount(kJVUserDidRegisterSuccessNotification), observersBefore + 1);
    auto hub = JVConfigHub::sharedInstance();
    NSRunLoop::runUntilIdle();
    // The hub's own first update waits for the clock.
    EXPECT_EQ(cloud->receivedCount(kConfigApi), 0u);

    center.post(kJVUserDidRegisterSuccessNotification);
    EXPECT_TRUE(hub->isUpdating());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !hub->isUpdating(); }, 20.0));
    EXPECT_EQ(cloud->receivedCount(kConfigApi), 1u);
    auto reports = host->events(JV_EVENT_CONFIG_API);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0]["result"].boolValue());

    // A released module stops listening.
    JVModule::moduleService()->releaseImplOfModuelClass(JVConfigHubModuleImpl::kClassName);
    EXPECT_EQ(center.observerCount(kJVUserDidRegisterSuccessNotification), observersBefore);
    center.post(kJVUserDidRegisterSuccessNotification);
    EXPECT_FALSE(hub->isUpdating());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(cloud->receivedCount(kConfigApi), 1u);
}
