// The settings and about screens reached through their routes against the
// local cloud: rows, routes and the sound switch; the about rows by the
// brand's configuration; the version prompt by level, stored version and
// offer; the manual check; cache cleaning from the row; and the log
// upload, whose stored files decrypt line by line with openssl under the
// brand's key and hold no piece of a secret.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "features/account/me/JVUserCenterConfigProtocol.h"
#include "features/settings/JVAppUpgradeView.h"
#include "features/settings/JVJXAboutViewController.h"
#include "features/settings/JVSettingViewController.h"
#include "features/settings/JVSettingsKeys.h"
#include "sdk/base/api/JarvoApi.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogDispatcher.h"
#include "foundation/log/JVLogFileManager.h"
#include "foundation/log/JVLogLibraryProtocol.h"
#include "foundation/log/JVLogLibraryProtocolImpl.h"
#include "foundation/log/JVLogSettings.h"
#include "foundation/log/JVLogger.h"
#include "foundation/log/JVLoggerImpl.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/services/JVSettingsProtocol.h"
#include "platform/uikit/controls/UISwitch.h"
#include "tests/features/settings/SettingsScreenFixture.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "tools/cloud/CloudFault.h"

namespace fs = std::filesystem;

namespace {

// A brand that hides the rows named in `hidden` and leaves every other
// switch unanswered.
class BrandRowSwitches : public NSObject, public JVUserCenterConfigProtocol {
    JV_CLASS(BrandRowSwitches, NSObject)
public:
    // Static because the registry makes the object from its class name, so the test sets the names
    // without holding the instance. The set lasts beyond a test, so whoever fills it must clear
    // it.
    static inline std::set<std::string> hidden;
    // Says false for a hidden name and gives no answer otherwise, which leaves the row to the
    // app's default. With hidden = {"sound"}, answer("sound") is false and answer("push") is
    // nullopt.
    static std::optional<bool> answer(const char* name)
    {
        return hidden.count(name) ? std::optional<bool>(false) : std::nullopt;
    }
    std::optional<bool> showSound() override { return answer("sound"); }
    std::optional<bool> showPush() override { return answer("push"); }
    std::optional<bool> showLogout() override { return answer("logout"); }
    std::optional<bool> showNetworkDiag() override { return answer("network"); }
    std::optional<bool> showCleanCache() override { return answer("cache"); }
    std::optional<bool> showAboutEntrance() override { return answer("about"); }
    std::optional<bool> showRateUs() override { return answer("rate"); }
    std::optional<bool> showAboutFirm() override { return answer("firm"); }
    std::optional<bool> showPrivacyPolicy() override { return answer("privacy"); }
    std::optional<bool> showServiceAgreement() override { return answer("service"); }
    std::optional<bool> showLicense() override { return answer("license"); }
    std::optional<bool> showUploadLog() override { return answer("uploadLog"); }
    std::optional<bool> showVersion() override { return answer("version"); }
};
JV_REGISTER_CLASS(BrandRowSwitches);

// Stands in for the screens behind the push and network rows. It notes the host and claims the
// route without pushing anything, so the settings screen stays on top for the next tap.
class RowRoutes : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(RowRoutes, NSObject)
public:
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
        const std::string&, const Value&) override
    {
        opened.push_back(host);
        return true;
    }
    std::vector<std::string> opened;
};
JV_REGISTER_CLASS(RowRoutes);

// Adds what the upgrade and store tests need: links are recorded instead of opened, the app
// version is pinned, and the stored version and sound keys start out empty.
class SettingsScreens : public SettingsScreenFixture {
protected:
    void SetUp() override
    {
        SettingsScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto app = UIApplication::sharedApplication();
        ASSERT_TRUE(app);
        // The opener captures the test object; the fixture's TearDown drops the application before
        // that object is destroyed. Returning true reports the link as opened.
        app->setURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // Offers are compared with this version whatever the bundle says, until a test passes
        // nullopt to go back to the bundle's own.
        JVAppUpgradeView::sharedInstance()->setAppVersionForTesting("1.2.0");
        // The store outlives a test, so both keys are removed here and again in TearDown. A
        // leftover last version would silence a level 1 offer, and a leftover sound value would
        // break the fresh install check.
        JVSLKVOperator::removeValueForKey(JVSettingsKeys::kLastVersion);
        JVSLKVOperator::removeValueForKey(JVSettingsKeys::kSoundSwitch);
    }

    void TearDown() override
    {
        // Withdrawn while the cloud is still there, since the fixture's TearDown takes it down.
        CloudSettingsCalls::setUpgradeOffer(*cloud, Value());
        JVSLKVOperator::removeValueForKey(JVSettingsKeys::kLastVersion);
        JVSLKVOperator::removeValueForKey(JVSettingsKeys::kSoundSwitch);
        SettingsScreenFixture::TearDown();
    }

    // The automatic check as the app shell starts it, through the service.
    void automaticCheck()
    {
        // Taken before the check starts, so that only a call made by this check ends the wait. A
        // fatal assertion in here returns from this helper, not from the test that called it.
        std::size_t before = cloud->receivedCount("jarvo.m.app.version.upgrade");
        JVModule::serviceOfProtocol<JVSettingsProtocol>()->appUpgradeViewCheckVersion();
        ASSERT_TRUE(arrived([&] { return cloud->receivedCount("jarvo.m.app.version.upgrade") > before; }));
        // The answer's handler has run once the call is no longer in flight;
        // the prompt it queues follows on the main queue.
        ASSERT_TRUE(arrived([] { return JarvoApi::callsInFlight() == 0; }));
        // Gives the queued prompt its time on the main queue, so callers can look for it at once.
        settle();
    }

    // Two steps are needed, because a forced prompt stays open through the notification and goes
    // only when dismissed directly.
    void clearAlerts()
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (auto forced = JVAppUpgradeView::sharedInstance()->forcedAlert())
            forced->dismiss();
        settle();
    }

    // The level decides the behaviour tested below: 0 prompts nothing, 1 prompts until that
    // version is stored, 2 prompts even when it is stored, and 3 prompts and cannot be closed. The
    // title carries the version, so a test can tell which offer is on screen.
    static Value offer(const std::string& version, int level, const std::string& url = "https://apps.kalvor.test/app/id1620260")
    {
        return Value::dict({ { "version", version }, { "upgradeLevel", level }, { "title", "New version " + version },
            { "message", "Faster scenes" }, { "url", url } });
    }

    std::vector<std::string> opened;
};

TEST_F(SettingsScreens, SettingsRowsRoutesAndTheirLimits)
{
    ASSERT_TRUE(open("jv_user_setting"));
    ASSERT_TRUE(top<JVSettingViewController>());
    for (const char* text : { "Settings", "Sound", "Push notifications", "About", "Network diagnosis", "Clear cache", "Log out" })
        EXPECT_TRUE(shows(text)) << text;
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "settings"));

    ASSERT_TRUE(open("jv_user_setting"));
    // Three controllers: the fixture's root and two settings screens.
    EXPECT_EQ(nav->viewControllers().size(), 3u) << "each opening pushes a fresh screen";
    // A host that reaches the module but differs in letter case opens nothing, handled all the same.
    EXPECT_TRUE(open("ABOUT"));
    EXPECT_TRUE(top<JVSettingViewController>());

    // Rows whose screens no module offers say so; with one they open its route.
    ASSERT_TRUE(tapId("setting_push"));
    EXPECT_TRUE(shows("Not available"));
    // Removes the push row's message, so the next check can be met only by the network row's own.
    clearAlerts();
    ASSERT_TRUE(tapId("network"));
    EXPECT_TRUE(shows("Not available"));
    clearAlerts();
    // The routes are added while the same settings screen is open, so this also shows that a row
    // looks for its route when tapped, not when the screen is built.
    auto routes = std::make_shared<RowRoutes>();
    for (const char* route : { "push_setting", "netdiagnosis_home" })
        JVModule::routeService()->registRoute(route, routes);
    ASSERT_TRUE(tapId("setting_push"));
    ASSERT_TRUE(tapId("network"));
    // Holds exactly the two taps made after registration, in order; the earlier ones reached no
    // handler.
    EXPECT_EQ(routes->opened, (std::vector<std::string> { "push_setting", "netdiagnosis_home" }));
    EXPECT_FALSE(shows("Not available"));
    for (const char* route : { "push_setting", "netdiagnosis_home" })
        JVModule::routeService()->unregistRoute(route);

    ASSERT_TRUE(tapId("center_logout_button"));
    // The recording service only counts and leaves the session and the screen as they are, so the
    // next step can still tap a row here.
    EXPECT_EQ(login->signOuts, 1);

    ASSERT_TRUE(tapId("setting_about"));
    EXPECT_TRUE(top<JVJXAboutViewController>());
}

// A brand's switches hide rows of both screens. The push row belongs to the
// sound row's section: without it the row falls into the table's default
// section, which a table with named sections never shows.
TEST_F(SettingsScreens, ABrandsSwitchesHideSettingsAndAboutRows)
{
    JVModule::registService(BrandRowSwitches::kClassName, JVUserCenterConfigProtocol::kProtocolName);
    // A local object, so the clean-up also runs when an assertion leaves the test early. Without
    // it the static set would keep hiding rows for later users of the class.
    struct Unregister {
        ~Unregister()
        {
            BrandRowSwitches::hidden.clear();
            JVModule::moduleService()->unregistServiceOfProtocol(JVUserCenterConfigProtocol::kProtocolName);
        }
    } unregister;
    // Also resets the shared configuration, so from here on it is made with the brand's switches
    // already registered.
    writeBundle(true);
    const std::vector<std::string> settingsRows { "setting_sound", "setting_push", "setting_about", "network", "setting_clear",
        "center_logout" };
    const std::vector<std::string> aboutRows { "about_rate", "about_website", "about_privacy", "about_service", "about_license",
        "about_upload_log", "about_version" };
    // hidden uses the names given to answer(), gone uses the rows' identifiers, and the two need
    // not match: hiding "firm" takes away about_website.
    struct Case {
        std::string route;
        std::set<std::string> hidden;
        std::set<std::string> gone;
    } cases[] = {
        { "jv_user_setting", {}, {} },
        { "jv_user_setting", { "sound" }, { "setting_sound", "setting_push" } },
        { "jv_user_setting", { "push", "logout" }, { "setting_push", "center_logout" } },
        { "jv_user_setting", { "about", "network", "cache" }, { "setting_about", "network", "setting_clear" } },
        { "about", {}, {} },
        { "about", { "rate", "privacy", "version" }, { "about_rate", "about_privacy", "about_version" } },
        { "about", { "firm", "service", "license", "uploadLog" },
            { "about_website", "about_service", "about_license", "about_upload_log" } },
    };
    for (const auto& c : cases) {
        // Replaced whole before the screen opens, so nothing hidden by the previous case carries
        // over into this one.
        BrandRowSwitches::hidden = c.hidden;
        ASSERT_TRUE(open(c.route));
        // Checks each row of the screen both ways. With {"push", "logout"} hidden, setting_push
        // and center_logout must be missing while setting_sound and the others must still show.
        for (const auto& id : c.route == "about" ? aboutRows : settingsRows)
            EXPECT_EQ(showsId(id), !c.gone.count(id)) << c.route << " " << id << " hiding " << c.hidden.size();
        // Removes this case's screen without an animation, so its rows cannot be found in place of
        // the next one's.
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(SettingsScreens, TheSoundSwitchIsStoredAndReadByTheService)
{
    auto settings = JVModule::serviceOfProtocol<JVSettingsProtocol>();
    ASSERT_TRUE(settings);
    // Holds because SetUp removed the stored key; a missing value reads as off.
    EXPECT_FALSE(settings->soundEnabled()) << "off on a fresh install";
    ASSERT_TRUE(open("jv_user_setting"));
    auto toggle = std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("setting_sound_switch"));
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isOn());
    ASSERT_TRUE(tapId("setting_sound_switch"));
    // Read through the service, not the control, so it proves that the tap stored the value and
    // did not merely move the switch.
    EXPECT_TRUE(settings->soundEnabled());

    ASSERT_TRUE(open("jv_user_setting"));
    // Looked up again because the earlier pointer belongs to the first settings screen, which is
    // still on the stack below.
    toggle = std::dynamic_pointer_cast<UISwitch>(UITestDriver::findViewWithAccessibilityIdentifier("setting_sound_switch"));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isOn()) << "the next opening shows the stored state";
    ASSERT_TRUE(tapId("setting_sound_switch"));
    EXPECT_FALSE(settings->soundEnabled());
}

TEST_F(SettingsScreens, AboutRowsFollowTheBrandAndTheLastCheck)
{
    // knownOffer says whether a check has already found an offer before the screen opens. An empty
    // build leaves out the brackets: "1.2.0" instead of "1.2.0 (45)".
    struct Case {
        bool needService;
        std::string build;
        bool knownOffer;
        std::vector<std::string> shown, hidden;
        std::string version;
    } cases[] = {
        { true, "45", false, { "about_rate", "about_website", "about_privacy", "about_service", "about_license", "about_upload_log", "about_version" },
            { "check_upgrade" }, "1.2.0 (45)" },
        { false, "", false, { "about_privacy", "about_license", "about_version" }, { "about_service", "check_upgrade" }, "1.2.0" },
        { false, "45", true, { "check_upgrade" }, {}, "1.2.0 (45)" },
    };
    for (const auto& c : cases) {
        writeBundle(c.needService, c.build);
        if (c.knownOffer) {
            // Level 0 raises no alert over the screen, yet the offer is known and brings the
            // check_upgrade row. This case is last in the table because the two before it expect
            // no such row.
            CloudSettingsCalls::setUpgradeOffer(*cloud, offer("1.3.0", 0));
            automaticCheck();
        }
        ASSERT_TRUE(open("about"));
        for (const auto& id : c.shown)
            EXPECT_TRUE(showsId(id)) << id;
        for (const auto& id : c.hidden)
            EXPECT_FALSE(showsId(id)) << id;
        EXPECT_TRUE(shows(c.version));
        EXPECT_TRUE(shows("Kalvor")) << "the company name at the bottom";
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    // The last case turned the service row off; it is turned on again for the reference picture.
    writeBundle(true);
    ASSERT_TRUE(open("about"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "about"));
}

TEST_F(SettingsScreens, TheVersionPromptByLevelStoredVersionAndOffer)
{
    struct Case {
        int level;
        const char* offered;
        bool storedSame;
        bool prompts;
    };
    std::vector<Case> cases;
    // Three levels, three offers and two stored states give 18 cases. Only 1.3.0 is newer than the
    // pinned 1.2.0, and level 1 also needs it not to be stored: level 1 with 1.3.0 stored stays
    // silent, level 2 with the same store prompts.
    for (int level : { 1, 2, 3 })
        for (const char* offered : { "1.3.0", "1.2.0", "1.1.9" })
            for (bool storedSame : { false, true })
                cases.push_back({ level, offered, storedSame, std::string(offered) == "1.3.0" && (level != 1 || !storedSame) });
    // Contains the app's own text but is older: no prompt.
    cases.push_back({ 2, "1.2.0.0", false, false });
    // Contains the text 1.2.0 as well, but its first part is 11, so it is newer and prompts.
    // Together with the case above it shows that a text search cannot decide.
    cases.push_back({ 2, "11.2.0", false, true });
    for (const auto& c : cases) {
        std::string label = "level " + std::to_string(c.level) + " offer " + c.offered + (c.storedSame ? " stored" : "");
        // The key is set or removed for every case, because a level 1 prompt in an earlier case
        // stores the version by being shown.
        if (c.storedSame)
            JVSLKVOperator::setStringValue_forKey(Value(c.offered), JVSettingsKeys::kLastVersion);
        else
            JVSLKVOperator::removeValueForKey(JVSettingsKeys::kLastVersion);
        CloudSettingsCalls::setUpgradeOffer(*cloud, offer(c.offered, c.level));
        automaticCheck();
        EXPECT_EQ(shows(std::string("New version ") + c.offered), c.prompts) << label;
        if (c.prompts && c.level == 1) {
            EXPECT_EQ(JVSLKVOperator::stringValueForKey(JVSettingsKeys::kLastVersion).stringValue(), c.offered)
                << label << ": remembered once shown";
        }
        // Neighbouring cases can offer the same version, so a prompt left open would pass for the
        // next one's. The first case prompts for 1.3.0, and the second, with 1.3.0 stored, must
        // show nothing.
        clearAlerts();
    }
}

// The check sends the app's own version, or an empty one when the bundle
// names none, and says it is the phone app.
TEST_F(SettingsScreens, TheCheckSendsTheBundlesVersionOrNone)
{
    // Lifts the version pinned in SetUp, so the check has to take it from the bundle.
    JVAppUpgradeView::sharedInstance()->setAppVersionForTesting(std::nullopt);
    writeBundle(true);
    automaticCheck();
    auto calls = cloud->receivedCalls("jarvo.m.app.version.upgrade");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().params["version"], Value("1.2.0"));
    EXPECT_EQ(calls.back().params["clientType"], Value("ios"));

    // Written by hand because writeBundle always names a version. The folder is a new one, as a
    // bundle keeps what it has read.
    auto folder = dir / "bundle-without-version";
    fs::create_directories(folder);
    std::ofstream(folder / "Info.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                            "<key>CFBundleIdentifier</key><string>com.kalvor.smart</string></dict></plist>";
    ProcessInfo::processInfo()->setBundleDirectory(folder.string());
    automaticCheck();
    calls = cloud->receivedCalls("jarvo.m.app.version.upgrade");
    // The parameter is sent empty, not left out, and the cloud still accepts the call.
    EXPECT_EQ(calls.back().params["version"], Value(""));
    EXPECT_EQ(calls.back().outcome, "success") << "an empty version is still a version";
}

TEST_F(SettingsScreens, ARecommendedOfferIsRememberedOnlyOnceAnswered)
{
    CloudSettingsCalls::setUpgradeOffer(*cloud, offer("1.3.0", 2));
    automaticCheck();
    ASSERT_TRUE(shows("New version 1.3.0"));
    // Differs from level 1, where showing the prompt is enough to store the version.
    EXPECT_TRUE(JVSLKVOperator::stringValueForKey(JVSettingsKeys::kLastVersion).isNil());
    ASSERT_TRUE(tap("Later"));
    // Declining is an answer too: it stores the offered version and, as the next line checks,
    // opens no link.
    EXPECT_EQ(JVSLKVOperator::stringValueForKey(JVSettingsKeys::kLastVersion).stringValue(), "1.3.0");
    EXPECT_TRUE(opened.empty());
}

TEST_F(SettingsScreens, TheForcedPromptStaysAndOpensOnlyHttps)
{
    CloudSettingsCalls::setUpgradeOffer(*cloud, offer("2.0.0", 3));
    automaticCheck();
    ASSERT_TRUE(shows("New version 2.0.0"));
    EXPECT_FALSE(shows("Later")) << "no way to close it";
    // Sent by itself instead of through clearAlerts(), which would also dismiss the forced prompt
    // and hide what is tested here.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
    ASSERT_TRUE(shows("New version 2.0.0")) << "clearing alerts leaves it";
    // Each tap opens the link once more and leaves the prompt up: one link after the first tap,
    // two after the second.
    for (int tapCount = 1; tapCount <= 2; ++tapCount) {
        ASSERT_TRUE(tap("Update now"));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(opened.size(), std::size_t(tapCount));
        EXPECT_TRUE(shows("New version 2.0.0")) << "the prompt stays after a tap";
    }
    EXPECT_EQ(opened.back(), "https://apps.kalvor.test/app/id1620260");
    clearAlerts();

    // Only https links open, and the scheme's letter case does not matter: HTTPS opens, while
    // http, javascript and an empty link do nothing.
    struct Case {
        const char* url;
        bool opens;
    } links[] = { { "http://apps.kalvor.test/app", false }, { "javascript:alert(1)", false }, { "", false },
        { "HTTPS://apps.kalvor.test/x", true } };
    for (const auto& link : links) {
        // Emptied for each link, so the check below speaks of this link alone.
        opened.clear();
        CloudSettingsCalls::setUpgradeOffer(*cloud, offer("2.0.0", 3, link.url));
        automaticCheck();
        ASSERT_TRUE(tap("Update now")) << link.url;
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(!opened.empty(), link.opens) << link.url;
        clearAlerts();
    }
}

TEST_F(SettingsScreens, TheManualCheckFromAbout)
{
    // A known offer is needed first, because the about screen shows the check_upgrade row only
    // then.
    CloudSettingsCalls::setUpgradeOffer(*cloud, offer("1.3.0", 0));
    automaticCheck();
    EXPECT_FALSE(shows("New version 1.3.0")) << "level 0 prompts nothing";
    ASSERT_TRUE(open("about"));
    ASSERT_TRUE(tapSending("check_upgrade", "jarvo.m.app.version.upgrade"));
    // The answer has landed by now, but the alert still needs clock time to appear, hence until()
    // and not a plain check.
    ASSERT_TRUE(until([&] { return showsId("check_upgrade_later"); }));
    settle();
    ASSERT_TRUE(tapId("check_upgrade_later"));
    EXPECT_FALSE(showsId("check_upgrade_later"));
    // Asking by hand prompts again, although the same offer was just put off with the later
    // button.
    ASSERT_TRUE(tapSending("check_upgrade", "jarvo.m.app.version.upgrade"));
    ASSERT_TRUE(until([&] { return showsId("check_upgrade_now"); }));
    settle();
    ASSERT_TRUE(tapId("check_upgrade_now"));
    NSRunLoop::runUntilIdle();
    // Exactly one link: the update button opened it and the later button opened none.
    EXPECT_EQ(opened.size(), 1u);

    // The offer went away: the same row now says there is nothing new.
    CloudSettingsCalls::setUpgradeOffer(*cloud, Value());
    ASSERT_TRUE(tapSending("check_upgrade", "jarvo.m.app.version.upgrade"));
    ASSERT_TRUE(until([&] { return shows("You have the latest version"); }));
    // Lets this message run out before the failed check puts up its own.
    settle(3);

    // A failed check says why instead of nothing.
    cloud->injectFault(CloudFault::serverError("jarvo.m.app.version.upgrade", "SYSTEM_ERROR", "upgrade service down"));
    // The injected error still counts as a received call, so tapSending succeeds; the failure is
    // seen in the server's message on screen.
    ASSERT_TRUE(tapSending("check_upgrade", "jarvo.m.app.version.upgrade"));
    EXPECT_TRUE(until([&] { return shows("upgrade service down"); }));
}

TEST_F(SettingsScreens, ClearingTheCacheFromItsRow)
{
    // 1048576 bytes are 1024 x 1024, shown as 1.00M. The three bytes of keep.zip vanish in two
    // decimals, so the row reads 1.00M before the cleaning and 0.00M after it, although that file
    // stays.
    std::ofstream(dir / "Caches" / "panel.tar.gz") << std::string(1048576, 'x');
    std::ofstream(dir / "Caches" / "keep.zip") << "zip";
    // Listens from before the tap, so the single notification counted below belongs to this
    // cleaning.
    ApiCloudFixture::Recorder cleared(JVSettingsKeys::kNotificationClearCache);
    ASSERT_TRUE(open("jv_user_setting"));
    ASSERT_TRUE(until([&] { return shows("1.00M  "); })) << "measured off the main queue, then shown";
    ASSERT_TRUE(tapId("setting_clear"));
    ASSERT_TRUE(until([&] { return shows("Cache cleared"); }));
    EXPECT_EQ(cleared.all().size(), 1u);
    EXPECT_TRUE(shows("0.00M  "));
    // Cleaning picks its files: the tar.gz archive goes and the zip beside it stays.
    EXPECT_FALSE(fs::exists(dir / "Caches" / "panel.tar.gz"));
    EXPECT_TRUE(fs::exists(dir / "Caches" / "keep.zip"));
}

// Runs openssl on one hex line of a stored log file.
std::string opensslDecrypt(const std::string& hexLine, const std::string& key, const fs::path& scratch)
{
    std::string bytes;
    // Two hex digits make a byte, so "4a" becomes 0x4a. The bound i + 1 keeps the pair inside the
    // line; a lone last digit is dropped and an empty line gives no bytes.
    for (std::size_t i = 0; i + 1 < hexLine.size(); i += 2)
        bytes.push_back(char(std::stoi(hexLine.substr(i, 2), nullptr, 16)));
    // The temporary stream closes at the end of the statement, so openssl reads the whole file.
    // Each call overwrites the one before.
    std::ofstream(scratch, std::ios::binary) << bytes;
    std::string keyHex;
    char buffer[3];
    // unsigned char keeps bytes above 0x7f from being sign-extended into more than two digits. The
    // buffer holds two digits and the terminator, so a 16-character key becomes the 32 digits that
    // a 128-bit key takes.
    for (unsigned char c : key) {
        std::snprintf(buffer, sizeof buffer, "%02x", c);
        keyHex += buffer;
    }
    // Every line is decrypted by its own run, so each must be complete by itself. Error output is
    // discarded; a failed run gives empty or garbled text, which the caller's JSON check then
    // rejects.
    std::string command = "openssl enc -d -aes-128-ecb -K " + keyHex + " -in '" + scratch.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[512];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            out.append(chunk, n);
        ::pclose(pipe);
    }
    return out;
}

TEST_F(SettingsScreens, LogUploadStoresFilesThatDecryptToJsonWithoutSecrets)
{
    const std::string brandKey = "3c91d0a7b4e8f260";
    // Set before the logger starts, so the key is there from the first line written. The lambda
    // keeps its own copy of the key, and other settings get no answer.
    JVLogSettings::setProvider([brandKey](std::string_view name) -> std::optional<std::string> {
        if (name == JVLogSettings::kLogEncryptionKeySetting)
            return brandKey;
        return std::nullopt;
    });
    auto manager = std::make_shared<JVLogFileManager>((dir / "Logs").string(), "com.kalvor.smart");
    JVLoggerImpl::startLogWithFileManager(manager);
    // Registered by each log test itself, since the fixture empties the registry every time and
    // does not add this service.
    JVModuleManager::sharedInstance()->registService(JVLogLibraryProtocolImpl::kClassName, JVLogLibraryProtocol::kProtocolName);

    // Work that logs: cloud calls of a signed-in session.
    CloudSettingsCalls::setUpgradeOffer(*cloud, offer("1.3.0", 0));
    automaticCheck();
    JVLogger_impl(1, "JVSettingsModule", __FILE__, __func__, __LINE__, "about to upload logs");
    // Log lines are handed to the dispatcher; flushing puts them through before the upload
    // collects the files.
    JVLogDispatcher::shared().flush();

    ASSERT_TRUE(open("about"));
    ASSERT_TRUE(tapId("about_upload_log"));
    ASSERT_TRUE(shows("Upload logs"));
    // Counts the PUT requests made before the upload. More storage keys than this afterwards means
    // that at least one file was sent by the tap.
    std::size_t puts = 0;
    for (const auto& call : cloud->received())
        puts += call.method == "PUT" ? 1 : 0;
    ASSERT_TRUE(tap("Upload"));
    ASSERT_TRUE(until([&] { return shows("Logs uploaded"); }));

    std::vector<std::string> keys;
    // Takes the storage requests only and cuts the prefix, since the cloud looks objects up by
    // bare key: "/storage/a/b" gives "a/b".
    for (const auto& call : cloud->received())
        if (call.method == "PUT" && call.path.starts_with("/storage/"))
            keys.push_back(call.path.substr(std::string_view("/storage/").size()));
    ASSERT_GT(keys.size(), puts);
    std::size_t lines = 0;
    for (const auto& key : keys) {
        auto stored = cloud->storedObject(key);
        ASSERT_TRUE(stored) << key;
        std::istringstream text(std::string(stored->begin(), stored->end()));
        std::string line;
        while (std::getline(text, line)) {
            if (line.empty())
                continue;
            std::string plain = opensslDecrypt(line, brandKey, dir / "line.bin");
            auto record = Value::fromJSON(plain);
            ASSERT_TRUE(record && record->isDictionary()) << "line " << lines << " is not JSON: " << plain;
            EXPECT_TRUE(record->contains("payload"));
            // The first eight characters of the session id are searched for too, so a shortened id
            // in a log line would also be found.
            for (const std::string& secret : { std::string(kSecret), session.sid, session.sid.substr(0, 8) })
                EXPECT_EQ(plain.find(secret), std::string::npos) << "a piece of a secret in: " << plain;
            ++lines;
        }
    }
    // Without this the test would pass on empty files, as the loops above would have checked
    // nothing.
    EXPECT_GT(lines, 0u);
    // Both the logger and the settings provider are shared by the whole process, so they are put
    // back for the tests that follow.
    JVLoggerImpl::stopLog();
    JVLogSettings::setProvider(nullptr);
}

TEST_F(SettingsScreens, AFailedLogUploadShowsItsError)
{
    // No key provider is set here, because this test looks at the message on screen and not at
    // what a stored file holds.
    auto manager = std::make_shared<JVLogFileManager>((dir / "Logs").string(), "com.kalvor.smart");
    JVLoggerImpl::startLogWithFileManager(manager);
    JVModuleManager::sharedInstance()->registService(JVLogLibraryProtocolImpl::kClassName, JVLogLibraryProtocol::kProtocolName);
    JVLogger_impl(1, "JVSettingsModule", __FILE__, __func__, __LINE__, "a line to upload");
    JVLogDispatcher::shared().flush();
    // The error hits the request for an upload signature, and its text must reach the user as the
    // server gave it.
    cloud->injectFault(CloudFault::serverError("jarvo.m.dravo.storage.upload.sign", "SYSTEM_ERROR", "storage is full"));
    ASSERT_TRUE(open("about"));
    ASSERT_TRUE(tapId("about_upload_log"));
    ASSERT_TRUE(tap("Upload"));
    EXPECT_TRUE(until([&] { return shows("storage is full"); }));
    EXPECT_FALSE(shows("Logs uploaded"));
    JVLoggerImpl::stopLog();
}

// Cancelled, the log alert only closes: no spinner, nothing uploaded.
TEST_F(SettingsScreens, ACancelledLogUploadSendsNothing)
{
    auto manager = std::make_shared<JVLogFileManager>((dir / "Logs").string(), "com.kalvor.smart");
    JVLoggerImpl::startLogWithFileManager(manager);
    JVModuleManager::sharedInstance()->registService(JVLogLibraryProtocolImpl::kClassName, JVLogLibraryProtocol::kProtocolName);
    JVLogger_impl(1, "JVSettingsModule", __FILE__, __func__, __LINE__, "a line not to upload");
    JVLogDispatcher::shared().flush();
    // Kept for the comparison at the end: an unchanged count shows that not even the first request
    // of an upload went out.
    std::size_t signs = cloud->receivedCount("jarvo.m.dravo.storage.upload.sign");
    ASSERT_TRUE(open("about"));
    ASSERT_TRUE(tapId("about_upload_log"));
    ASSERT_TRUE(shows(jv_localized("log_upload_btn")));
    ASSERT_TRUE(tap(jv_localized("cancel")));
    settle();
    EXPECT_FALSE(shows(jv_localized("log_upload_btn"))) << "the alert closed";
    // Looks on the key window, where a spinner would also outlive the closed alert.
    EXPECT_FALSE(JVProgressHUD::HUDForView(JXProgressUtils::getKeyWindow()));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.dravo.storage.upload.sign"), signs);
    JVLoggerImpl::stopLog();
}

TEST_F(SettingsScreens, RateUsOpensTheStorePageOfTheLookedUpApp)
{
    CloudSettingsCalls::setStoreApp(*cloud, "com.kalvor.smart", 1620260);
    ASSERT_TRUE(open("about"));
    ASSERT_TRUE(tapId("about_rate"));
    ASSERT_TRUE(until([&] { return !opened.empty(); }));
    // Joins two sources: the store page address from custom.json, which ends in "id", and the
    // number 1620260 from the cloud's lookup answer.
    EXPECT_EQ(opened.back(), "https://apps.kalvor.test/app/id1620260");
    EXPECT_EQ(cloud->receivedCount("/store/lookup"), 1u);
}

// An ad-hoc build cannot be rated: the row says so and looks nothing up.
TEST_F(SettingsScreens, AnAdHocBuildIsNotRated)
{
    // The store does know this identifier, so the refusal below cannot come from a lookup that
    // found nothing.
    CloudSettingsCalls::setStoreApp(*cloud, "com.kalvor.smart.Hoc", 1620261);
    // Replaces the bundle before the screen opens and changes the identifier in Info.plist alone.
    writeBundle(true, "45", "com.kalvor.smart.Hoc");
    ASSERT_TRUE(open("about"));
    ASSERT_TRUE(tapId("about_rate"));
    EXPECT_EQ(JXProgressUtils::shownErrorText(), jv_localized("jv_encourage_error_info"));
    EXPECT_TRUE(opened.empty());
    // No lookup was sent, so the build is turned down from its own identifier before the network
    // is used.
    EXPECT_EQ(cloud->receivedCount("/store/lookup"), 0u);
}

} // namespace
