// The home screen's service as other modules reach it: the current home,
// the default-home check, and the firmware notice that shows once per user
// and opens the upgrade page the domain service names, and voice control.
#include <gtest/gtest.h>

#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/JVSmartHouseIndexProtocol.h"
#include "features/home/JarvoSmartHomeUtil.h"
#include "features/home/tab/JVSmartHouseImpl.h"
#include "foundation/domains/JVDomainQueryModel.h"
#include "foundation/domains/JVDomainQueryProtocol.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/services/JVSpeechProtocol.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Answers the upgrade page's lookup with what the test sets.
class StubDomains : public NSObject, public JVDomainQueryProtocol {
    JV_CLASS(StubDomains, NSObject)
public:
    void getDomainListWithBizCode(const std::string&, JVDomainQuery::ListSuccess, JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    void getDomainWithBizCode(const std::string& bizCode, const std::optional<std::string>& key, JVDomainQuery::EntrySuccess success,
        JVDomainQuery::Failure failure) override
    {
        asked.push_back(bizCode + "/" + key.value_or(""));
        if (error)
            failure(*error);
        else
            success(entry);
    }
    void getURLWithKey(const std::string&, JVDomainQuery::URLSuccess, JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    void gotoWebViewWithBizCode(const std::string&, const std::optional<std::string>&, const std::string&, const Value&,
        const std::optional<std::string>&, Done, JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    void gotoWebViewWithKey(const std::string&, const std::optional<std::string>&, Done, JVDomainQuery::Failure failure) override
    {
        failure(NSError("test", 1, "not asked"));
    }
    static inline std::shared_ptr<JVDomainQueryModel> entry;
    static inline std::optional<NSError> error;
    static inline std::vector<std::string> asked;
};
JV_REGISTER_CLASS(StubDomains);

// Counts the voice-control screens asked for.
class CountedSpeech : public NSObject, public JVSpeechProtocol {
    JV_CLASS(CountedSpeech, NSObject)
public:
    void showSpeechController() override { ++shown; }
    static inline int shown = 0;
};
JV_REGISTER_CLASS(CountedSpeech);

// Records the routes the notice opens.
class BrowserRecorder : public NSObject, public JVModuleRouteRegisterProtocol {
public:
    std::optional<std::vector<std::string>> registModuleRoutes() override { return std::vector<std::string> { "browser" }; }
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string&, const std::string&,
        const Value& params) override
    {
        opened.push_back(params["url"].stringValue());
        return true;
    }
    std::vector<std::string> opened;
};

struct HomeIndexServiceTest : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        JVSLKVOperator::createKVInstance();
        NSLocale::setCurrentLocaleIdentifier("en_DE");
        JVModuleManager::resetFramework();
        JVModuleManager::sharedInstance()->registServiceForImpl(std::make_shared<JVSmartHouseImpl>());
        JVModule::registService(StubDomains::kClassName, JVDomainQueryProtocol::kProtocolName);
        StubDomains::entry = JVDomainQueryModel::fromJSON(
            Value::dict({ { "appDomain", "help.kalvor.test" }, { "appPort", "443" }, { "uri", "/updevice/season" }, { "key", "season" } }));
        StubDomains::error.reset();
        StubDomains::asked.clear();
        JVModuleRouteManager::oneInstance()->registRoute("browser", browser);
        service = JVModule::serviceOfProtocol<JVSmartHouseIndexProtocol>();
        ASSERT_TRUE(service) << "the home module registers its service";
    }
    void TearDown() override
    {
        JVModuleRouteManager::oneInstance()->unregistRoute("browser");
        // The notice's once-per-user marks, so a repeated run starts unseen.
        for (const auto& uid : signedIn)
            JVSLKVOperator::removeValueForKey("ERRORKEY_Devices" + uid);
        signedIn.clear();
        JarvoUser::clearUserInfo();
        JVSmartHouseHomeBiz::clearCacheHome();
        JVHomeCacheService::sharedInstance()->reset();
        JVModuleManager::resetFramework();
        NSLocale::setCurrentLocaleIdentifier(std::nullopt);
        AlertTest::TearDown();
    }
    void signIn(const std::string& uid)
    {
        signedIn.push_back(uid);
        JarvoUser::resetWithUserInfo(Value::dict({ { "uid", uid }, { "sid", "sid-" + uid } }), 0);
    }
    static bool noticeShown() { return UITestDriver::findViewWithText(jv_localized("firmware_upgrade_exception_tip")) != nullptr; }
    void closeAlerts()
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }

    std::shared_ptr<JVSmartHouseIndexProtocol> service;
    std::vector<std::string> signedIn;
    std::shared_ptr<BrowserRecorder> browser { std::make_shared<BrowserRecorder>() };
};

TEST_F(HomeIndexServiceTest, TheFirmwareNoticeShowsOncePerUser)
{
    struct Step {
        const char* uid;
        bool shown;
    };
    for (const Step step : { Step { "u-ann", true }, Step { "u-ann", false }, Step { "u-bob", true }, Step { "u-bob", false },
             Step { "u-ann", false } }) {
        SCOPED_TRACE(step.uid);
        signIn(step.uid);
        service->showErrorDialog();
        settle();
        EXPECT_EQ(noticeShown(), step.shown);
        closeAlerts();
    }
}

TEST_F(HomeIndexServiceTest, TheNoticesButtonOpensTheUpgradePageTheDomainServiceNames)
{
    struct Case {
        const char* what;
        const char* locale;
        bool lookupFails;
        bool entry;
        std::string opened;
    };
    const Case cases[] = {
        { "the domain service's page, in English", "en_DE", false, true, "https://help.kalvor.test:443/updevice/season?lang=en" },
        { "in China the brand's default page", "zh_CN", false, true, JarvoSmartHomeUtil::kDefaultUpgradePageUrl },
        { "no entry: the brand's default", "en_DE", false, false, JarvoSmartHomeUtil::kDefaultUpgradePageUrl },
        { "a failed lookup opens nothing", "en_DE", true, true, "" },
    };
    int user = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        signIn("u-" + std::to_string(++user));
        NSLocale::setCurrentLocaleIdentifier(std::string(c.locale));
        browser->opened.clear();
        if (c.lookupFails)
            StubDomains::error = NSError("JVDomainQuery", 500, "lookup failed");
        if (!c.entry)
            StubDomains::entry = nullptr;
        service->showErrorDialog();
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithText("Check now"));
        settle();
        EXPECT_EQ(StubDomains::asked.back(), "updevice/season");
        if (c.opened.empty())
            EXPECT_TRUE(browser->opened.empty());
        else
            EXPECT_EQ(browser->opened, std::vector<std::string> { c.opened });
        closeAlerts();
    }
}

TEST_F(HomeIndexServiceTest, WithoutACurrentHomeTheServiceAnswersHomeZero)
{
    JVSmartHouseHomeBiz::clearCacheHome();
    EXPECT_EQ(service->homeId(), 0);
    EXPECT_FALSE(service->onlyOneHome());
    JVHomeCacheService::sharedInstance()->updateHomesList({ JarvoSmartHomeModel::fromJSON(
        Value::dict({ { "gid", 5 }, { "name", jv_localized("jv_home_default_home_name") }, { "role", 2 } })) });
    JVHomeCacheService::sharedInstance()->drain();
    JVSmartHouseHomeBiz::updateCacheHomeId(5);
    EXPECT_EQ(service->homeId(), 5);
    EXPECT_TRUE(service->onlyOneHome()) << "the untouched default home";
}

TEST_F(HomeIndexServiceTest, SpeechControlOpensThroughTheServiceOnlyWhereASpeechModuleIs)
{
    CountedSpeech::shown = 0;
    service->showSpeech();
    EXPECT_EQ(CountedSpeech::shown, 0) << "no speech module yet: nothing opens, nothing fails";
    JVModule::registService(CountedSpeech::kClassName, JVSpeechProtocol::kProtocolName);
    service->showSpeech();
    EXPECT_EQ(CountedSpeech::shown, 1);
}

} // namespace
