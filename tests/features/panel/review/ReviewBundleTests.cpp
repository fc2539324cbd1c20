#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "features/panel/review/JVRCTReviewManager.h"
#include "features/panel/review/JVRNAppleReviewBundle.h"
#include "features/panel/review/JVRNAppleReviewContainer.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "foundation/crypto/NSStringJVCrypto.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SandboxPaths.h"
#include "platform/script/ScriptRootView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UISwitch.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kReviewApp = R"JS(
AppRegistry.registerComponent('JVApp', function () {
  return function (props, root) {
    var text = 'waiting';
    function draw() { root.render(h('Text', { testID: 'review_text' }, text)); }
    new NativeEventEmitter(NativeModules.JVRCTReviewManager).addListener('receiveEvent', function (e) {
      if (e.target !== 'container' || e.event !== 'onShow') return;
      NativeModules.JVRCTReviewManager.sendAction({ target: 'home', action: 'getHomeList' })
        .then(function (homes) { text = homes.length + ' homes'; draw(); });
    });
    draw();
  };
});
)JS";

class ReviewBundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        JVSLKVOperator::createKVInstance();
        JVSLKVOperator::setStringValue_forKey(Value(""), kJVReviewBundleDigestKey);
        fs::remove_all(fs::path(documentsDirectory()) / "rnr");
        ScriptRuntime::setFatalErrorHandler([this](const NSError& e, const std::string&) { fatals.push_back(e); });
    }
    void TearDown() override
    {
        ScriptRuntime::setFatalErrorHandler(nullptr);
        fs::remove_all(fs::path(documentsDirectory()) / "rnr");
        JVRCTReviewManager::setActionReceivers({});
    }

    // A shipped archive holding `code` as main.jsbundle (and `extra` beside it).
    std::string archive(const std::string& name, const std::string& code, const std::string& extra = {})
    {
        fs::path staging = dir.path() / (name + "-staging");
        fs::create_directories(staging);
        std::ofstream(staging / "main.jsbundle") << code;
        std::string members = "main.jsbundle";
        if (!extra.empty()) {
            std::ofstream(staging / "extra.txt") << "x";
            members += " " + extra;
        }
        fs::path out = dir.path() / (name + ".tar.gz");
        std::string command = "tar -czf '" + out.string() + "' -C '" + staging.string() + "' " + members + " 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return out.string();
    }

    std::string installed()
    {
        std::ifstream in(JVRNAppleReviewBundle::installedBundlePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> clock;
    std::vector<NSError> fatals;
};

TEST_F(ReviewBundleTest, TheShippedAppIsInstalledOnceAndChecked)
{
    JVRNAppleReviewBundle::setupWithRNTarFile(archive("v1", "var v = 1;"), "", "JVApp");
    EXPECT_EQ(installed(), "var v = 1;");
    EXPECT_EQ(JVSLKVOperator::stringValueForKey(kJVReviewBundleDigestKey).stringValue(), jv_sha1String("var v = 1;"));
    EXPECT_FALSE(fs::exists(fs::path(cachesDirectory()) / "rnReview.tar.gz"));
    EXPECT_EQ(JVRNAppleReviewBundle::checkedBundleCode(), "var v = 1;");
    // Without a configured digest a second archive does not replace it.
    JVRNAppleReviewBundle::setupWithRNTarFile(archive("v2", "var v = 2;"), "", "");
    EXPECT_EQ(installed(), "var v = 1;");
    EXPECT_EQ(JVRNAppleReviewBundle::moduleName(), "JVApp");
}

TEST_F(ReviewBundleTest, ANewerShippedAppReplacesTheInstalledOne)
{
    JVRNAppleReviewBundle::setupWithRNTarFile(archive("v1", "var v = 1;"), jv_sha1String("var v = 1;"), "JVApp");
    ASSERT_EQ(installed(), "var v = 1;");
    JVRNAppleReviewBundle::setupWithRNTarFile(archive("v2", "var v = 2;"), jv_sha1String("var v = 2;"), "JVApp");
    EXPECT_EQ(installed(), "var v = 2;");
    EXPECT_EQ(JVRNAppleReviewBundle::checkedBundleCode(), "var v = 2;");
}

TEST_F(ReviewBundleTest, AReplacementThatFailsToUnpackLeavesTheWorkingAppInPlace)
{
    struct Case {
        const char* name;
        std::function<std::string()> replacement;
    };
    const Case cases[] = {
        { "not an archive", [this] {
             fs::path out = dir.path() / "garbage.tar.gz";
             std::ofstream(out) << "not gzip at all";
             return out.string();
         } },
        { "no app inside", [this] {
             fs::create_directories(dir.path() / "empty-staging");
             std::ofstream(dir.path() / "empty-staging" / "extra.txt") << "x";
             fs::path out = dir.path() / "empty.tar.gz";
             std::string command = "tar -czf '" + out.string() + "' -C '" + (dir.path() / "empty-staging").string()
                 + "' extra.txt 2>/dev/null";
             EXPECT_EQ(std::system(command.c_str()), 0);
             return out.string();
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fs::path(documentsDirectory()) / "rnr");
        JVRNAppleReviewBundle::setupWithRNTarFile(archive("v1", "var v = 1;"), jv_sha1String("var v = 1;"), "JVApp");
        ASSERT_EQ(JVRNAppleReviewBundle::checkedBundleCode(), "var v = 1;");
        JVRNAppleReviewBundle::setupWithRNTarFile(c.replacement(), jv_sha1String("var v = 2;"), "JVApp");
        EXPECT_EQ(installed(), "var v = 1;");
        EXPECT_EQ(JVSLKVOperator::stringValueForKey(kJVReviewBundleDigestKey).stringValue(), jv_sha1String("var v = 1;"));
        EXPECT_FALSE(fs::exists(fs::path(documentsDirectory()) / "rnr.unpacking"));
        // The brand going back to the working app runs it again.
        JVRNAppleReviewBundle::setupWithRNTarFile("", jv_sha1String("var v = 1;"), "JVApp");
        EXPECT_EQ(JVRNAppleReviewBundle::checkedBundleCode(), "var v = 1;");
    }
}

struct TamperCase {
    const char* name;
    const char* configured;     // the brand's digest; "" for none
    const char* installedAfter; // what the file holds at load time
};

TEST_F(ReviewBundleTest, ATamperedOrUnexpectedBundleNeverRuns)
{
    const TamperCase cases[] = {
        { "changed after installing", "", "var v = 'evil';" },
        { "not the configured app", "0000000000000000000000000000000000000000", "var v = 1;" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fs::path(documentsDirectory()) / "rnr");
        JVRNAppleReviewBundle::setupWithRNTarFile(archive("v1", "var v = 1;"), "", "JVApp");
        JVRNAppleReviewBundle::setupWithRNTarFile("", c.configured, "JVApp");
        std::ofstream(JVRNAppleReviewBundle::installedBundlePath(), std::ios::trunc) << c.installedAfter;
        EXPECT_EQ(JVRNAppleReviewBundle::checkedBundleCode(), std::nullopt);
        fatals.clear();
        auto container = JVRNAppleReviewContainer::initWithInitialProperties(Value::dict());
        container->view();
        container->bridge()->waitForIdle();
        EXPECT_FALSE(container->bridge()->isLoaded());
        ASSERT_EQ(fatals.size(), 1u);
        EXPECT_NE(fatals.front().message().find("check"), std::string::npos);
        container->bridge()->invalidate();
    }
}

TEST_F(ReviewBundleTest, AnArchiveReachingOutOfItsFolderIsRefused)
{
    // "../outside" from a staging folder next to the archive's own.
    fs::create_directories(dir.path() / "evil-staging");
    std::ofstream(dir.path() / "outside") << "x";
    std::ofstream(dir.path() / "evil-staging" / "main.jsbundle") << "var v = 1;";
    fs::path out = dir.path() / "evil.tar.gz";
    std::string command = "tar -czPf '" + out.string() + "' -C '" + (dir.path() / "evil-staging").string()
        + "' main.jsbundle ../outside 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    JVRNAppleReviewBundle::setupWithRNTarFile(out.string(), "", "JVApp");
    EXPECT_EQ(JVRNAppleReviewBundle::checkedBundleCode(), std::nullopt);
    EXPECT_FALSE(fs::exists(fs::path(documentsDirectory()) / "outside"));
}

TEST_F(ReviewBundleTest, TheContainerRunsTheAppWhichAsksForHomesWhenShown)
{
    JVRCTReviewManager::addReceiverForTarget("home", "getHomeList",
        [](const Value&, JVRCTReviewManager::Resolve resolve, JVRCTReviewManager::Reject) {
            resolve(Value::array({ Value::dict({ { "homeId", 1 } }), Value::dict({ { "homeId", 2 } }) }));
        });
    JVRNAppleReviewBundle::setupWithRNTarFile(archive("app", kReviewApp), jv_sha1String(kReviewApp), "JVApp");
    auto container = JVRNAppleReviewContainer::initWithInitialProperties(Value::dict());
    container->view()->setFrame(CGRect::make(0, 0, 375, 667));
    container->bridge()->waitForIdle();
    // The script app draws its own bar, under light status-bar content.
    EXPECT_EQ(container->preferredStatusBarStyle(), UIStatusBarStyle::LightContent);
    EXPECT_FALSE(container->prefersStatusBarHidden());
    EXPECT_TRUE(jv_topBarHidden(*container));
    EXPECT_FALSE(jv_topBarUseAlphaInsteadHidden(*container)) << "hidden, not faded";
    auto text = [&] {
        auto label = std::dynamic_pointer_cast<UILabel>(container->rootView()->viewWithAccessibilityIdentifier("review_text"));
        return label ? label->text() : "<none>";
    };
    EXPECT_EQ(text(), "waiting");
    container->viewWillAppear(false);
    auto module = container->bridge()->moduleOfType<JVRCTReviewManager>();
    for (int round = 0; round < 3; ++round) {
        container->bridge()->waitForIdle();
        module->methodQueue()->sync([] {});
    }
    container->bridge()->waitForIdle();
    EXPECT_EQ(text(), "2 homes");
    EXPECT_TRUE(fatals.empty());
    container->bridge()->invalidate();
}

TEST_F(ReviewBundleTest, TheAppShippedInTheBundlePassesTheBrandsDigestAndShowsTheHomes)
{
    // The brand's configured digest is the one of the archive it ships.
    std::ifstream config(testsupport::sourceDir() / "app/bundle/custom.json");
    auto brand = Value::fromJSON(std::string(std::istreambuf_iterator<char>(config), {}));
    ASSERT_TRUE(brand);
    JVRNAppleReviewBundle::setupWithRNTarFile((testsupport::sourceDir() / "app/bundle/rnReview.tar.gz").string(),
        (*brand)["rnReviewSha1"].stringValue(), "JVApp");
    ASSERT_TRUE(JVRNAppleReviewBundle::checkedBundleCode());

    Value switched;
    JVRCTReviewManager::addReceiverForTarget("login", "isLogin",
        [](const Value&, JVRCTReviewManager::Resolve resolve, JVRCTReviewManager::Reject) {
            resolve(Value::dict({ { "result", true } }));
        });
    JVRCTReviewManager::addReceiverForTarget("home", "getHomeList",
        [](const Value&, JVRCTReviewManager::Resolve resolve, JVRCTReviewManager::Reject) {
            resolve(Value::array({ Value::dict({ { "homeId", 7 }, { "name", "Cabin" } }) }));
        });
    JVRCTReviewManager::addReceiverForTarget("home", "getCurrentHomeDevices",
        [](const Value& payload, JVRCTReviewManager::Resolve resolve, JVRCTReviewManager::Reject) {
            EXPECT_EQ(payload["homeId"].intValue(), 7);
            resolve(Value::dict({ { "allDevices", Value::array({ Value::dict({ { "devId", "lamp1" }, { "name", "Porch lamp" },
                                                   { "isOpen", false } }) }) },
                { "rooms", Value::array() } }));
        });
    JVRCTReviewManager::addReceiverForTarget("home", "switchDevice",
        [&switched](const Value& payload, JVRCTReviewManager::Resolve resolve, JVRCTReviewManager::Reject) {
            switched = payload;
            resolve(Value());
        });

    auto container = JVRNAppleReviewContainer::initWithInitialProperties(Value::dict());
    container->view()->setFrame(CGRect::make(0, 0, 375, 667));
    container->bridge()->waitForIdle();
    auto module = container->bridge()->moduleOfType<JVRCTReviewManager>();
    auto settle = [&] {
        for (int round = 0; round < 4; ++round) {
            container->bridge()->waitForIdle();
            module->methodQueue()->sync([] {});
            NSRunLoop::runUntilIdle();
        }
    };
    EXPECT_TRUE(container->rootView()->viewWithAccessibilityIdentifier("review_signed_out"));
    container->viewWillAppear(false);
    settle();
    EXPECT_TRUE(container->rootView()->viewWithAccessibilityIdentifier("review_home_7"));
    auto power = std::dynamic_pointer_cast<UISwitch>(container->rootView()->viewWithAccessibilityIdentifier("review_switch_lamp1"));
    ASSERT_TRUE(power);
    EXPECT_FALSE(power->isOn());
    power->setOn(true, false);
    power->sendActionsForControlEvents(UIControlEventValueChanged);
    settle();
    EXPECT_EQ(switched["devId"], Value("lamp1"));
    EXPECT_EQ(switched["switch"], Value(true));
    EXPECT_TRUE(fatals.empty());
    container->bridge()->invalidate();
}

TEST_F(ReviewBundleTest, SignedOutTheShippedAppOffersTheCountryPickerAndTheLegalPages)
{
    std::ifstream config(testsupport::sourceDir() / "app/bundle/custom.json");
    auto brand = Value::fromJSON(std::string(std::istreambuf_iterator<char>(config), {}));
    ASSERT_TRUE(brand);
    JVRNAppleReviewBundle::setupWithRNTarFile((testsupport::sourceDir() / "app/bundle/rnReview.tar.gz").string(),
        (*brand)["rnReviewSha1"].stringValue(), "JVApp");
    ASSERT_TRUE(JVRNAppleReviewBundle::checkedBundleCode());

    std::vector<std::string> asked;
    JVRCTReviewManager::addReceiverForTarget("login", "isLogin",
        [](const Value&, JVRCTReviewManager::Resolve resolve, JVRCTReviewManager::Reject) {
            resolve(Value::dict({ { "result", false } }));
        });
    for (const char* action : { "countrySelect", "gotoUserAgreement", "gotoPrivacyPolicy" })
        JVRCTReviewManager::addReceiverForTarget("login", action,
            [&asked, action](const Value&, JVRCTReviewManager::Resolve resolve, JVRCTReviewManager::Reject) {
                asked.push_back(action);
                resolve(Value());
            });

    auto container = JVRNAppleReviewContainer::initWithInitialProperties(Value::dict());
    container->view()->setFrame(CGRect::make(0, 0, 375, 667));
    container->bridge()->waitForIdle();
    auto module = container->bridge()->moduleOfType<JVRCTReviewManager>();
    auto settle = [&] {
        for (int round = 0; round < 4; ++round) {
            container->bridge()->waitForIdle();
            module->methodQueue()->sync([] {});
            NSRunLoop::runUntilIdle();
        }
    };
    container->viewWillAppear(false);
    settle();
    auto press = [&](const char* identifier) {
        auto control = std::dynamic_pointer_cast<UIControl>(container->rootView()->viewWithAccessibilityIdentifier(identifier));
        if (!control)
            return false;
        control->sendActionsForControlEvents(UIControlEventTouchUpInside);
        settle();
        return true;
    };
    auto countryName = [&] {
        auto label = std::dynamic_pointer_cast<UILabel>(container->rootView()->viewWithAccessibilityIdentifier("review_country_name"));
        return label ? label->text() : std::string("(none)");
    };
    EXPECT_EQ(countryName(), "Choose");
    for (const char* identifier : { "review_country", "review_user_agreement", "review_privacy_policy" })
        ASSERT_TRUE(press(identifier)) << identifier;
    EXPECT_EQ(asked, (std::vector<std::string> { "countrySelect", "gotoUserAgreement", "gotoPrivacyPolicy" }));

    // The picker's choice comes back as an event and is shown.
    ASSERT_TRUE(JVRCTReviewManager::dispatchEvent("selectCountry", "login",
        Value::dict({ { "countryCode", "49" }, { "countryName", "Germany" } })));
    settle();
    EXPECT_EQ(countryName(), "Germany +49");
    EXPECT_TRUE(fatals.empty());
    container->bridge()->invalidate();
}

} // namespace
