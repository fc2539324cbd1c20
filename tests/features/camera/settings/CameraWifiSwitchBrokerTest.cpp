// The online Wi-Fi switch through mosquitto with camsim as the camera:
// the current network and the scanned list (same tId, the current network
// left out), a connect with a wrong password (result 2) and with the right
// one (the camera leaves, comes back on the new network, result 1), a
// stale answer sent again by the camera reaching no page, answers of
// another camera or protocol or without a body ignored, a camera that
// never answers timing out on the manual clock, the list's refresh, and
// requests that fail at once without a device or a random IV.

#include <gtest/gtest.h>

#include "uikit/core/JVUIKitFunctions.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/pairing/JVActivatorProtocol.h"
#include "features/panel/JVPanelMediator.h"
#include "foundation/localization/NSStringJVLocalized.h"

#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "features/camera/settings/pages/JarvoSmartSelectorViewController.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiConnectAttempt.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiFlowPages.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiHelper.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiItemCell.h"
#include "platform/uikit/controls/UIImageView.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiViewController.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/camera/CamSimProcess.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

constexpr const char* kWifiKey = "0123456789abcdef";

const char* kWifiCameras = R"([
 {"devId": "cam_wifi", "name": "Hall", "kind": "standard", "p2pType": 4, "password": "pw-hall",
  "localKey": "0123456789abcdef", "productId": "camsim_standard", "width": 160, "height": 96,
  "wifi": {"version": "2", "current": "Home-2G",
           "networks": [{"ssid": "Home-2G", "signal": 88, "freq": "2.4", "has_key": 1, "password": "home-pass-1"},
                        {"ssid": "Office", "signal": 45, "freq": "5", "has_key": 1, "password": "office-pass-2"},
                        {"ssid": "Home-2G", "signal": -60, "freq": "5", "has_key": 1, "password": "home-pass-1"},
                        {"ssid": "Garden", "signal": 20, "freq": "2.4", "has_key": 0, "password": ""}]}},
 {"devId": "cam_mute", "name": "Shed", "kind": "standard", "p2pType": 4, "password": "pw-shed",
  "localKey": "0123456789abcdef", "productId": "camsim_standard", "width": 160, "height": 96}
])";

class WifiAnswers : public JarvoSmartCameraSwitchWifiHelperDelegate {
public:
    void wifihelper_didReceiveWifiInfo(JarvoSmartCameraSwitchWifiHelper&, const JarvoSmartCameraWifiListItemModel& m) override
    {
        infos.push_back(m);
    }
    void wifihelper_didReceiveWifiList(JarvoSmartCameraSwitchWifiHelper&, const JarvoSmartCameraWifiListModel& m) override
    {
        lists.push_back(m);
    }
    void wifihelper_didReceiveWifiConnectResult(JarvoSmartCameraSwitchWifiHelper&,
        const JarvoSmartCameraWifiConnectResultModel& m) override
    {
        results.push_back(m);
    }
    std::vector<JarvoSmartCameraWifiListItemModel> infos;
    std::vector<JarvoSmartCameraWifiListModel> lists;
    std::vector<JarvoSmartCameraWifiConnectResultModel> results;
};

// What the publishes' blocks were called with. The counts outlive the
// object: a block may still come after the test stopped waiting for it.
struct Published {
    struct Counts {
        int successes { 0 };
        std::vector<NSError> errors;
    };
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
    JarvoSmartCameraSwitchWifiHelper::SuccessBlock ok()
    {
        return [counts = counts] { ++counts->successes; };
    }
    JarvoSmartCameraSwitchWifiHelper::FailureBlock failed()
    {
        return [counts = counts](const NSError& e) { counts->errors.push_back(e); };
    }
    int successes() const { return counts->successes; }
    const std::vector<NSError>& errors() const { return counts->errors; }
    int calls() const { return successes() + int(errors().size()); }
};

class CameraWifiSwitchBroker : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        std::string passwordFile = (broker.dir.path() / "device-password").string();
        testsupport::writeFile(passwordFile, std::string(MqttTestBroker::kDevicePassword) + "\n");
        camsim = std::make_unique<CamSimProcess>(kWifiCameras, std::vector<std::string> { "--mqtt-host", "127.0.0.1",
            "--mqtt-port", std::to_string(broker.broker->port()), "--mqtt-ca", broker.caFile, "--mqtt-user",
            MqttTestBroker::kDeviceUser, "--mqtt-password-file", passwordFile });
        ASSERT_TRUE(camsim->ok()) << camsim->ready().toJSON();
        auto cache = JVHomeCacheService::sharedInstance();
        channel = devicekit::kitChannelTo(broker, cache);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(devicekit::deviceJSON("cam_wifi", 2.2, kWifiKey)),
                                    JarvoSmartDeviceModel::fromJSON(devicekit::deviceJSON("cam_mute", 2.2, kWifiKey)) },
            1);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_camera_wifi_801", "cam_wifi"));
        helper = JarvoSmartCameraSwitchWifiHelper::make("cam_wifi");
        helper->setDelegate(answers);
        // camsim's MQTT device may still be joining the broker: ask until it answers.
        for (int attempt = 0; attempt < 20 && answers->infos.empty(); ++attempt) {
            Published p;
            helper->fetchCurrentWifiInfoSuccess(p.ok(), p.failed());
            NSRunLoop::runUntil([&] { return !answers->infos.empty(); }, 3);
        }
        ASSERT_FALSE(answers->infos.empty()) << "camsim answers wifiInfo";
        answers->infos.clear();
    }
    void TearDown() override
    {
        helper.reset();
        NSRunLoop::runUntilIdle();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
    }
    // Waits (real time, bounded) for camsim's answer.
    bool arrives(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 20); }
    // The broker has answered every publish: its answer waits on the held
    // clock too, so a jump past the publish limit before it came would read
    // as a request never sent rather than a camera that never answers.
    bool publishesAnswered()
    {
        return arrives([] { return jvDeviceKitChannel()->unansweredPublishCount() == 0; });
    }
    JarvoSmartCameraWifiConnectResultModel connect(const std::string& ssid, const std::string& password)
    {
        std::size_t before = answers->results.size();
        Published p;
        helper->connectWifiWithssid(ssid, password, p.ok(), p.failed());
        // A camera that joins says "still connecting" (0) first: the outcome is the answer after it.
        EXPECT_TRUE(arrives([&] {
            return answers->results.size() > before && answers->results.back().resCode != 0 && p.calls() == 1;
        })) << ssid;
        EXPECT_EQ(p.successes(), 1);
        EXPECT_TRUE(p.errors().empty());
        lastCodes.clear();
        for (std::size_t i = before; i < answers->results.size(); ++i)
            lastCodes.push_back(answers->results[i].resCode);
        return answers->results.size() > before ? answers->results.back() : JarvoSmartCameraWifiConnectResultModel {};
    }

    // The result codes the last connect() heard, in order.
    std::vector<std::int64_t> lastCodes;
    MqttTestBroker broker;
    std::unique_ptr<CamSimProcess> camsim;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JarvoSmartCameraSwitchWifiHelper> helper;
    std::shared_ptr<WifiAnswers> answers { std::make_shared<WifiAnswers>() };
};

} // namespace

TEST_F(CameraWifiSwitchBroker, TheCurrentNetworkAndTheListShareATidAndTheListLeavesTheCurrentNetworkOut)
{
    std::string tId = helper->transactionId();
    Published info, list;
    helper->fetchCurrentWifiInfoSuccess(info.ok(), info.failed());
    helper->setOriginSsid("Home-2G");
    helper->fetchAvaliableWifiListSuccess(list.ok(), list.failed());
    // A publish's own confirmation may come after the camera's answer to it.
    ASSERT_TRUE(arrives([&] {
        return answers->infos.size() == 1 && answers->lists.size() == 1 && info.calls() == 1 && list.calls() == 1;
    }));
    EXPECT_EQ(info.successes(), 1);
    EXPECT_EQ(list.successes(), 1);
    EXPECT_EQ(answers->infos[0].ssid, "Home-2G");
    EXPECT_EQ(answers->infos[0].signal, 88);
    EXPECT_EQ(answers->infos[0].version, "2");
    std::vector<std::string> names;
    for (const auto& n : answers->lists[0].list)
        names.push_back(n.ssid + "/" + std::to_string(n.signal));
    EXPECT_EQ(names, (std::vector<std::string> { "Office/45", "Garden/20" })) << "both bands of the current network go";
    EXPECT_NE(helper->transactionId(), tId) << "an answer ends the transaction";
}

TEST_F(CameraWifiSwitchBroker, AWrongPasswordFailsAndTheRightOneMovesTheCamera)
{
    helper->setOriginSsid("Home-2G");
    helper->setCryptoMode("2");
    auto wrong = connect("Office", "office-pass-X");
    EXPECT_EQ(wrong.resCode, 2);
    EXPECT_EQ(wrong.ssid, "Office");
    EXPECT_EQ(lastCodes, (std::vector<std::int64_t> { 2 })) << "a refused network is never \"still connecting\"";

    auto unknown = connect("Nowhere", "whatever-123");
    EXPECT_EQ(unknown.resCode, 2);

    auto joined = connect("Office", "office-pass-2");
    EXPECT_EQ(joined.resCode, 1);
    EXPECT_EQ(lastCodes, (std::vector<std::int64_t> { 0, 1 })) << "still connecting, then joined";
    EXPECT_EQ(joined.ssid, "Office");
    EXPECT_EQ(helper->currentIV().size(), 16u);
    Published info;
    helper->fetchCurrentWifiInfoSuccess(info.ok(), info.failed());
    ASSERT_TRUE(arrives([&] { return !answers->infos.empty() && info.calls() == 1; }));
    EXPECT_EQ(answers->infos.back().ssid, "Office") << "the camera came back on the new network";
}

TEST_F(CameraWifiSwitchBroker, AStaleAnswerReachesNoPage)
{
    Published info;
    helper->fetchCurrentWifiInfoSuccess(info.ok(), info.failed());
    ASSERT_TRUE(arrives([&] { return answers->infos.size() == 1 && info.calls() == 1; }));
    // The camera sends its last answer again, with the tId already answered.
    Value replayed = camsim->control("cam_wifi", Value::dict({ { "wifiReplay", true } }));
    ASSERT_TRUE(replayed["replayed"].isString()) << replayed.toJSON();
    // A list asked for after it: its answer comes behind the stale copy.
    Published list;
    helper->fetchAvaliableWifiListSuccess(list.ok(), list.failed());
    ASSERT_TRUE(arrives([&] { return answers->lists.size() == 1 && list.calls() == 1; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(answers->infos.size(), 1u) << "the stale wifiInfo was dropped";
}

// Only a protocol-801 answer of this camera with a body counts: one for
// another camera, one of another protocol and one without a body, each
// with the waiting tId, come first and change nothing.
TEST_F(CameraWifiSwitchBroker, AnswersOfAnotherCameraOrProtocolOrWithoutABodyAreIgnored)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId("cam_wifi");
    ASSERT_TRUE(device);
    std::string tId = helper->transactionId();
    Published info;
    helper->fetchCurrentWifiInfoSuccess(info.ok(), info.failed());
    Value forged = Value::dict({ { "respType", "wifiInfo" }, { "tId", tId },
        { "data", Value::dict({ { "ssid", "Forged" }, { "signal", 1 } }) } });
    for (const auto& message : { JarvoSmartMQTTMessageModel { 801, "", forged, "another_camera" },
             JarvoSmartMQTTMessageModel { 802, "", forged, "cam_wifi" },
             JarvoSmartMQTTMessageModel { 801, "", Value(forged.toJSON()), "cam_wifi" } })
        helper->device_didReceiveCustomMessage(*device, message);
    EXPECT_EQ(helper->transactionId(), tId) << "nothing answered the transaction";
    ASSERT_TRUE(arrives([&] { return answers->infos.size() == 1 && info.calls() == 1; }));
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(answers->infos.size(), 1u);
    EXPECT_EQ(answers->infos[0].ssid, "Home-2G") << "the camera's own answer";
}

TEST_F(CameraWifiSwitchBroker, ACameraThatNeverAnswersTimesOutOnTheManualClock)
{
    auto clock = ManualClock::install(1798376709.0);
    auto mute = JarvoSmartCameraSwitchWifiHelper::make("cam_mute");
    auto silent = std::make_shared<WifiAnswers>();
    mute->setDelegate(silent);
    std::vector<JarvoSmartCameraSwitchWifiConnectAttempt::State> states;
    auto attempt = JarvoSmartCameraSwitchWifiConnectAttempt::make("Office", "Home-2G",
        [&](auto state) { states.push_back(state); });
    Published p;
    mute->connectWifiWithssid("Office", std::string("office-pass-2"), p.ok(), p.failed());
    attempt->start();
    ASSERT_TRUE(arrives([&] { return p.calls() == 1; }));
    EXPECT_EQ(p.successes(), 1) << "the publish went out";
    clock->advance(119);
    EXPECT_TRUE(states.empty());
    clock->advance(1.5);
    EXPECT_EQ(states, std::vector { JarvoSmartCameraSwitchWifiConnectAttempt::State::TimedOut });
    EXPECT_TRUE(silent->results.empty());
}

TEST_F(CameraWifiSwitchBroker, RequestsThatCannotBeMadeFailAtOnceAndSendNothing)
{
    struct Case {
        const char* what;
        std::function<std::shared_ptr<JarvoSmartCameraSwitchWifiHelper>()> make;
        long code;
    };
    auto noRandom = [] {
        auto h = JarvoSmartCameraSwitchWifiHelper::make("cam_wifi");
        h->setRandomSource([](std::size_t) -> Result<Bytes> { return std::unexpected(NSError("test", 1, "no entropy")); });
        return h;
    };
    auto shortRandom = [] {
        auto h = JarvoSmartCameraSwitchWifiHelper::make("cam_wifi");
        h->setRandomSource([](std::size_t) -> Result<Bytes> { return Bytes(4, 1); });
        return h;
    };
    auto noDevice = [] { return JarvoSmartCameraSwitchWifiHelper::make("not-in-the-home"); };
    for (const auto& c : std::vector<Case> { { "random source fails", noRandom, JarvoSmartCameraSwitchWifiHelper::kErrorRandom },
             { "random source short", shortRandom, JarvoSmartCameraSwitchWifiHelper::kErrorRandom },
             { "no device", noDevice, JarvoSmartCameraSwitchWifiHelper::kErrorNoDevice } }) {
        auto h = c.make();
        auto seen = std::make_shared<WifiAnswers>();
        h->setDelegate(seen);
        Published p;
        h->connectWifiWithssid("Office", std::string("office-pass-2"), p.ok(), p.failed());
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(p.calls(), 1) << c.what;
        ASSERT_EQ(p.errors().size(), 1u) << c.what;
        EXPECT_EQ(p.errors()[0].code(), c.code) << c.what;
        EXPECT_TRUE(h->currentIV().empty()) << c.what << ": no IV was made up";
    }
    // Nothing reached the camera: a real connect after them is the first it answers.
    helper->setOriginSsid("Home-2G");
    auto result = connect("Garden", "");
    EXPECT_EQ(result.resCode, 1);
    EXPECT_EQ(answers->results.size(), 2u) << "still connecting and joined, nothing before them";
}

namespace {

// The Wi-Fi page in a key window, as the main settings page pushes it.
struct WifiPageWindow {
    WifiPageWindow(const std::string& devId, std::shared_ptr<ManualClock> manual = nullptr)
        : clock(std::move(manual))
    {
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        resources.emplace();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        page = std::make_shared<JarvoSmartCameraSwitchWifiViewController>();
        page->setDevId(devId);
        nav->pushViewController(page, false);
        // Answers reach the page on the main queue, which has not run yet:
        // these are the rows before any answer, however fast the camera.
        rowsBeforeAnswers = rows();
        NSRunLoop::runUntilIdle();
    }
    ~WifiPageWindow()
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // The alert's window goes once its closing animation has run.
        if (clock)
            clock->advance(2);
        NSRunLoop::runUntilIdle();
        nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
        page.reset();
        window.reset();
        nav.reset();
        resources.reset();
        UIScreen::mainScreen()->reset();
    }
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (const auto& s : page->datas())
            for (const auto& r : s->rowModels)
                out.push_back(r->leftText().value_or("") + "=" + r->rightText().value_or(""));
        return out;
    }
    std::shared_ptr<ManualClock> clock;
    std::vector<std::string> rowsBeforeAnswers;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JarvoSmartCameraSwitchWifiViewController> page;
};

// From the first page, once it knows the camera's network, to the list of
// the networks the camera scanned, as a user taps.
std::shared_ptr<JarvoSmartCameraSwitchWifiListViewController> openNetworkList(WifiPageWindow& screen)
{
    auto arrives = [](const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 20); };
    auto list = [&] { return std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiListViewController>(screen.nav->viewControllers().back()); };
    if (!arrives([&] { return screen.page->isWifiConnected().value_or(false); }))
        return nullptr;
    NSRunLoop::runUntilIdle();
    if (!UITestDriver::tapViewWithText("Choose another network") || !arrives([&] { return list() != nullptr; }))
        return nullptr;
    auto shown = list();
    if (!arrives([&] { return !shown->isLoading() && !shown->wifiData().empty(); }))
        return nullptr;
    NSRunLoop::runUntilIdle();
    return shown;
}

} // namespace

TEST_F(CameraWifiSwitchBroker, TheWifiPageShowsTheCamerasNetworkFromItsAnswer)
{
    WifiPageWindow screen("cam_wifi");
    EXPECT_EQ(screen.rowsBeforeAnswers, (std::vector<std::string> { "Current network=", "Signal=" })) << "before the answer";
    ASSERT_TRUE(arrives([&] { return screen.page->isWifiConnected().has_value(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(screen.rows(),
        (std::vector<std::string> { "Current network=Home-2G", "Signal=88%", "Choose another network=" }));
    EXPECT_EQ(screen.page->wifiHelper()->originSsid(), "Home-2G");
    EXPECT_EQ(screen.page->wifiHelper()->cryptoMode(), "2");
    EXPECT_TRUE(UITestDriver::findViewWithText("Home-2G"));
}

TEST_F(CameraWifiSwitchBroker, TheWifiPageReadsAWiredCameraAndTheSignalsSignAndTellsASwitchOnce)
{
    WifiPageWindow screen("cam_wifi");
    ASSERT_TRUE(arrives([&] { return screen.page->isWifiConnected().has_value(); }));
    NSRunLoop::runUntilIdle();
    auto& helper = *screen.page->wifiHelper();
    struct Case {
        std::int64_t network, signal;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases {
        { 1, 30, { "Current network=Wired", "Signal=100%" } },
        { 0, 0, { "Current network=Yard", "Signal=0db", "Choose another network=" } },
        { 0, -55, { "Current network=Yard", "Signal=-55db", "Choose another network=" } },
        { 0, 1, { "Current network=Yard", "Signal=1%", "Choose another network=" } },
        { 2, -70, { "Current network=Wired", "Signal=100%" } },
    };
    for (const auto& c : cases) {
        JarvoSmartCameraWifiListItemModel info;
        info.ssid = "Yard";
        info.version = "3";
        info.network = c.network;
        info.signal = c.signal;
        screen.page->wifihelper_didReceiveWifiInfo(helper, info);
        EXPECT_EQ(screen.rows(), c.rows) << "network " << c.network << " signal " << c.signal;
        EXPECT_EQ(screen.page->isWifiConnected(), std::optional<bool>(c.network == 0));
        EXPECT_EQ(helper.originSsid(), "Yard");
        EXPECT_EQ(helper.cryptoMode(), "3");
    }
    EXPECT_FALSE(UITestDriver::findViewWithText("The camera is on the new network")) << "no switch, no message";
    // Back from a switch that worked: the next answer tells it, and only that one.
    JarvoSmartCameraWifiListItemModel office;
    office.ssid = "Office";
    office.signal = 45;
    screen.page->setIfNeedShowSuccess(true);
    screen.page->wifihelper_didReceiveWifiInfo(helper, office);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(UITestDriver::findViewWithText("The camera is on the new network"));
    JXProgressUtils::hideHUDForView(screen.page->view(), false);
    screen.page->wifihelper_didReceiveWifiInfo(helper, office);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(UITestDriver::findViewWithText("The camera is on the new network"));
}

// A long network name stays on one line beside its title, which keeps
// its whole width; the name gives way.
TEST_F(CameraWifiSwitchBroker, ALongNetworkNameStaysOnOneLineBesideItsTitle)
{
    WifiPageWindow screen("cam_wifi");
    ASSERT_TRUE(arrives([&] { return screen.page->isWifiConnected().has_value(); }));
    NSRunLoop::runUntilIdle();
    JarvoSmartCameraWifiListItemModel info;
    info.ssid = "The-guest-network-of-the-garden-s";
    info.signal = 70;
    screen.page->wifihelper_didReceiveWifiInfo(*screen.page->wifiHelper(), info);
    NSRunLoop::runUntilIdle();
    screen.page->view()->window()->layoutIfNeeded();
    auto name = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithText(info.ssid));
    ASSERT_TRUE(name);
    EXPECT_LT(name->frame().size.height, 1.5 * name->font()->lineHeight()) << "one line";
    auto title = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithText(jv_localized("ipc_settings_switch_wf_current")));
    ASSERT_TRUE(title);
    EXPECT_GE(title->frame().size.width, title->sizeThatFits({ 1000, 100 }).width - 0.5) << "the title is whole";
    EXPECT_LE(title->frame().maxX() + 8, name->frame().origin.x + 0.5) << "side by side";
}

TEST_F(CameraWifiSwitchBroker, ACameraThatNeverTellsItsNetworkIsReportedAfterAMinute)
{
    auto clock = ManualClock::install(1798376709.0);
    WifiPageWindow screen("cam_mute", clock);
    ASSERT_TRUE(publishesAnswered());
    clock->advance(59);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(UITestDriver::findViewWithText("The camera does not answer. Check that it is online and try again."));
    clock->advance(1.5);
    NSRunLoop::runUntilIdle();
    clock->advance(0.5);
    EXPECT_TRUE(UITestDriver::findViewWithText("The camera does not answer. Check that it is online and try again."));
    EXPECT_FALSE(screen.page->isWifiConnected().has_value());
}

TEST_F(CameraWifiSwitchBroker, ComingBackToTheFirstPageAsksAgainAndWaitsAFreshMinute)
{
    auto clock = ManualClock::install(1798376709.0);
    WifiPageWindow screen("cam_mute", clock);
    const char* unreachable = "The camera does not answer. Check that it is online and try again.";
    ASSERT_TRUE(publishesAnswered());
    clock->advance(40);
    NSRunLoop::runUntilIdle();
    // Away on the next page: the first page's wait stops.
    auto list = std::make_shared<JarvoSmartCameraSwitchWifiListViewController>();
    list->setDevId("cam_mute");
    list->setWifiHelper(screen.page->wifiHelper());
    screen.nav->pushViewController(list, false);
    NSRunLoop::runUntilIdle();
    clock->advance(30);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(UITestDriver::findViewWithText(unreachable)) << "no alert while the page is away";
    screen.nav->popViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(publishesAnswered());
    clock->advance(59);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(UITestDriver::findViewWithText(unreachable)) << "a fresh minute from coming back";
    clock->advance(1.5);
    NSRunLoop::runUntilIdle();
    clock->advance(0.5);
    EXPECT_TRUE(UITestDriver::findViewWithText(unreachable));
}

TEST_F(CameraWifiSwitchBroker, AUserSwitchesTheCameraToAnotherNetworkPageByPage)
{
    WifiPageWindow screen("cam_wifi");
    auto top = [&] { return screen.nav->viewControllers().back(); };
    auto list = openNetworkList(screen);
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    for (const auto& n : list->wifiData())
        names.push_back(n.ssid);
    EXPECT_EQ(names, (std::vector<std::string> { "Office", "Garden" })) << "the current network is left out";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Office"));
    ASSERT_TRUE(arrives([&] { return std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiPwdViewController>(top()) != nullptr; }));
    auto pwd = std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiPwdViewController>(top());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(pwd->ssidName(), "Office");
    // Too short: refused on the page, nothing sent.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("wifi_switch_password"));
    ASSERT_TRUE(UITestDriver::typeText("short"));
    EXPECT_EQ(pwd->passWord(), "short");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("wifi_switch_connect"));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(top(), pwd);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("wifi_switch_password"));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(UITestDriver::deleteBackward());
    ASSERT_TRUE(UITestDriver::typeText("office-pass-2"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("wifi_switch_connect"));
    // The camera leaves, joins Office and comes back: the flow returns to its first page.
    ASSERT_TRUE(arrives([&] { return top() == screen.page; })) << top()->className() << " on top";
    ASSERT_TRUE(arrives([&] {
        for (const auto& s : screen.page->datas())
            for (const auto& r : s->rowModels)
                if (r->rightText() == "Office")
                    return true;
        return false;
    })) << "the first page asks again and shows the new network";
}

TEST_F(CameraWifiSwitchBroker, TheListsRefreshButtonScansAgainAndAScanThatCannotLeaveEndsTheWait)
{
    WifiPageWindow screen("cam_wifi");
    auto list = openNetworkList(screen);
    ASSERT_TRUE(list);
    // The camera scans again and its list replaces the last one.
    list->wifihelper_didReceiveWifiList(*screen.page->wifiHelper(), JarvoSmartCameraWifiListModel {});
    ASSERT_TRUE(list->wifiData().empty());
    ASSERT_TRUE(UITestDriver::tapViewWithText("Refresh"));
    ASSERT_TRUE(arrives([&] { return !list->isLoading() && list->wifiData().size() == 2u; })) << "the new list arrives";
    // Without the camera the request cannot leave: the page stops waiting at once.
    jvSetDeviceKitChannel(nullptr);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Refresh"));
    ASSERT_TRUE(arrives([&] { return !list->isLoading(); })) << "a refresh that never left keeps the button usable";
    jvSetDeviceKitChannel(channel);
}

TEST_F(CameraWifiSwitchBroker, ARefreshWhileAScanIsOnItsWaySendsNothing)
{
    WifiPageWindow screen("cam_wifi");
    auto list = openNetworkList(screen);
    ASSERT_TRUE(list);
    // Every scan the camera answers, as the app hears it.
    struct ScanEar : JarvoSmartDeviceDelegate {
        void device_didReceiveCustomMessage(JarvoSmartDevice&, const JarvoSmartMQTTMessageModel& message) override
        {
            if (message.data["respType"].stringValue() == "wifiList")
                ++heard;
        }
        int heard { 0 };
    };
    auto ear = std::make_shared<ScanEar>();
    auto camera = JarvoSmartDevice::deviceWithDeviceId("cam_wifi");
    ASSERT_TRUE(camera);
    camera->addDelegate(ear, 801);
    const int* scans = &ear->heard;
    // Two taps of the button before anything is answered.
    list->refreshWifiList();
    ASSERT_TRUE(list->isLoading());
    list->refreshWifiList();
    ASSERT_TRUE(arrives([&] { return !list->isLoading(); }));
    // One more scan after it: the camera answers in order, so a second scan
    // from the ignored tap would have been heard before this one.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Refresh"));
    ASSERT_TRUE(arrives([&] { return !list->isLoading() && *scans >= 2; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(*scans, 2);
}

TEST_F(CameraWifiSwitchBroker, BeforeAnyScanTheListHoldsOnlyANetworkTypedByHand)
{
    auto clock = ManualClock::install(1798376709.0);
    WifiPageWindow screen("cam_mute", clock);
    // A wider phone than the design's: the list's figures grow with it.
    struct WideScreen {
        WideScreen() { UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 414, 896)); }
        ~WideScreen() { UIScreen::mainScreen()->reset(); }
    } wide;
    auto list = std::make_shared<JarvoSmartCameraSwitchWifiListViewController>();
    list->setDevId("cam_mute");
    list->setWifiHelper(screen.page->wifiHelper());
    screen.nav->pushViewController(list, false);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(publishesAnswered());
    auto handRows = [&] {
        std::vector<std::string> out;
        for (const auto& r : list->datas().at(1)->rowModels)
            out.push_back(r->leftText().value_or(""));
        return out;
    };
    EXPECT_TRUE(list->isLoading()) << "the camera has not answered";
    ASSERT_EQ(list->datas().size(), 2u);
    EXPECT_EQ(handRows(), std::vector<std::string> { "Enter a network by name" });
    // The camera's own network is a blank row until the camera names it.
    auto current = [&] {
        return std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiItemCell>(
            list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    };
    ASSERT_TRUE(current());
    EXPECT_TRUE(current()->signalIcon()->isHidden()) << "no signal before the answer";
    EXPECT_TRUE(current()->statusImgView()->isHidden()) << "no check before the answer";
    EXPECT_EQ(current()->ssidLabel()->text(), "");
    // Rows and headers are sized for the screen's width, the header's title
    // small and faded at its foot.
    const double scale = 414.0 / 375;
    ASSERT_EQ(JV_ScreenWidth(), 414);
    for (long section = 0; section < 2; ++section) {
        SCOPED_TRACE(section);
        const auto& model = list->datas()[std::size_t(section)];
        EXPECT_NEAR(model->headerHeight(), 42 * scale, 0.5);
        for (const auto& row : model->rowModels)
            EXPECT_NEAR(row->rowHeight(), 48 * scale, 0.5);
        auto header = list->tableView_viewForHeaderInSection(*list->tableView(), section);
        ASSERT_EQ(header->subviews().size(), 1u);
        auto title = std::dynamic_pointer_cast<UILabel>(header->subviews()[0]);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), model->headerTitle().value_or(""));
        EXPECT_NEAR(title->font()->pointSize(), 12 * scale, 0.5);
        EXPECT_NEAR(title->textColor()->alpha(), 0.5 * JarvoSmartCameraSettingPanelConfig::sharedConfig()->textColor()->alpha(), 1e-6);
        EXPECT_NEAR(title->frame().origin.x, 16 * scale, 0.5);
        EXPECT_NEAR(title->frame().maxY(), model->headerHeight() - 8 * scale, 0.5);
    }
    JarvoSmartCameraWifiListItemModel own;
    own.ssid = "Hall-5G";
    own.signal = 90;
    list->wifihelper_didReceiveWifiInfo(*screen.page->wifiHelper(), own);
    NSRunLoop::runUntilIdle();
    list->tableView()->layoutIfNeeded();
    ASSERT_TRUE(current());
    EXPECT_FALSE(current()->signalIcon()->isHidden());
    EXPECT_FALSE(current()->statusImgView()->isHidden()) << "the camera's network wears the check";
    EXPECT_EQ(current()->ssidLabel()->text(), "Hall-5G");
    // A camera that sees no network: the wait ends and the typed entry still opens.
    list->wifihelper_didReceiveWifiList(*screen.page->wifiHelper(), JarvoSmartCameraWifiListModel {});
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(list->isLoading());
    EXPECT_EQ(handRows(), std::vector<std::string> { "Enter a network by name" });
    auto tapped = UITestDriver::tapViewWithText("Enter a network by name");
    ASSERT_TRUE(tapped) << tapped.error().description();
    ASSERT_TRUE(arrives([&] {
        return std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiPwdViewController>(screen.nav->viewControllers().back())
            != nullptr;
    }));
    auto pwd = std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiPwdViewController>(screen.nav->viewControllers().back());
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(pwd->nameField()) << "a network typed by hand asks for its name";
}

TEST_F(CameraWifiSwitchBroker, ATimeOutOffersTheAddDevicePageOrSaysItIsNotAvailable)
{
    auto clock = ManualClock::install(1798376709.0);
    WifiPageWindow screen("cam_mute", clock);
    auto helper = screen.page->wifiHelper();
    auto connection = std::make_shared<JarvoSmartCameraSwitchWifiConnectionViewController>();
    connection->setDevId("cam_mute");
    connection->start(helper, "Office");
    screen.nav->pushViewController(connection, false);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(publishesAnswered());
    clock->advance(121);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(connection->attempt()->state(), JarvoSmartCameraSwitchWifiConnectAttempt::State::TimedOut);
    // This program has no pairing service: the page says so and stays.
    EXPECT_FALSE(connection->goAddDevice());
    EXPECT_EQ(screen.nav->viewControllers().back(), connection);
    // Giving up goes back to the page below the switch's first page.
    connection->popToDeviceSettingPage();
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(screen.nav->viewControllers().size(), 1u);
}

namespace {

// The pairing module as the app registers it, reduced to its root page:
// it pushes a page of its own on the navigation controller it is handed.
class PairingRoot : public NSObject, public JVActivatorProtocol {
public:
    explicit PairingRoot(std::shared_ptr<UINavigationController> nav)
        : m_nav(std::move(nav))
    {
    }
    bool gotoCategoryViewController() override { return false; }
    std::shared_ptr<UIViewController> manualActivatorViewController(const std::string&) override { return nullptr; }
    void startScanVCName(const std::string&, std::function<void()>) override { }
    void showUserGuideInVC(const std::string&, std::function<void(bool)> completion) override
    {
        if (completion)
            completion(false);
    }
    bool goActivatorRootView(const std::string& parentPid, long section) override
    {
        calls.push_back(parentPid + "@" + std::to_string(section));
        root = std::make_shared<UIViewController>();
        m_nav->pushViewController(root, false);
        return true;
    }
    void subDevicePrepareViewWithGatewayId(const std::string&, const std::string&) override { }

    std::vector<std::string> calls;
    std::shared_ptr<UIViewController> root;

private:
    std::shared_ptr<UINavigationController> m_nav;
};

} // namespace

// With the pairing module there, the time-out's offer opens its root page,
// and the password and connection pages leave the stack under it: back
// from pairing lands on the network list.
TEST_F(CameraWifiSwitchBroker, ATimeOutsOfferOpensPairingOverTheNetworkList)
{
    auto clock = ManualClock::install(1798376709.0);
    WifiPageWindow screen("cam_mute", clock);
    auto pairing = std::make_shared<PairingRoot>(screen.nav);
    auto& mediator = JVPanelMediator::sharedInstance();
    mediator.setIsJVModule(false);
    mediator.registService(JVActivatorProtocol::kProtocolName, pairing);
    struct PutBack {
        ~PutBack()
        {
            JVPanelMediator::sharedInstance().unregistServiceOfProtocol(JVActivatorProtocol::kProtocolName);
            JVPanelMediator::sharedInstance().setIsJVModule(true);
        }
    } putBack;
    auto helper = screen.page->wifiHelper();
    auto list = std::make_shared<JarvoSmartCameraSwitchWifiListViewController>();
    list->setDevId("cam_mute");
    list->setWifiHelper(helper);
    screen.nav->pushViewController(list, false);
    auto pwd = std::make_shared<JarvoSmartCameraSwitchWifiPwdViewController>();
    pwd->setDevId("cam_mute");
    pwd->setWifiHelper(helper);
    pwd->setIsManual(true);
    screen.nav->pushViewController(pwd, false);
    auto connection = std::make_shared<JarvoSmartCameraSwitchWifiConnectionViewController>();
    connection->setDevId("cam_mute");
    connection->start(helper, "Office");
    screen.nav->pushViewController(connection, false);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(publishesAnswered());
    clock->advance(121);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(connection->attempt()->state(), JarvoSmartCameraSwitchWifiConnectAttempt::State::TimedOut);
    const std::string offer = jv_localized("ipc_settings_switch_wf_connecting_timeout_config");
    ASSERT_TRUE(arrives([&] { return bool(UITestDriver::tapViewWithText(offer)); })) << UITestDriver::viewDump();
    ASSERT_TRUE(arrives([&] { return !pairing->calls.empty(); }));
    EXPECT_EQ(pairing->calls, std::vector<std::string> { "@0" }) << "the categories, for no parent product";
    NSRunLoop::runUntilIdle();
    auto stack = screen.nav->viewControllers();
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(stack[1], screen.page);
    EXPECT_EQ(stack[2], list) << "the list stays under pairing";
    EXPECT_EQ(stack[3], pairing->root);
}

TEST_F(CameraWifiSwitchBroker, APickedNightVisionIsWrittenAndShownOnceTheCameraReportsIt)
{
    auto model = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("cam_wifi");
    model->setDps(Value::dict({ { "108", "0" } }));
    model->setSchemaArray(JarvoSmartSchemaModel::arrayFromValue(*Value::fromJSON(
        R"([{"id": 108, "code": "basic_nightvision", "mode": "rw", "type": "obj",
            "property": {"type": "enum", "range": ["0", "1", "2"]}}])")));
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    UIScreen::mainScreen()->setSafeAreaInsets({});
    testsupport::ScopedAppResources resources;
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    window->setRootViewController(nav);
    auto page = std::make_shared<JarvoSmartCameraSettingViewController>();
    page->setDevId("cam_wifi");
    nav->pushViewController(page, false);
    NSRunLoop::runUntilIdle();
    std::shared_ptr<JarvoSmartCameraSettingRowModel> night;
    for (const auto& s : page->datas())
        for (const auto& r : s->rowModels)
            if (JarvoSmartCameraSettingRows::keyOf(*r) == "ipc_basic_night_vision")
                night = r;
    ASSERT_TRUE(night);
    night->performAction();
    ASSERT_TRUE(arrives([&] { return std::dynamic_pointer_cast<JarvoSmartSelectorViewController>(nav->viewControllers().back()) != nullptr; }));
    auto picker = std::dynamic_pointer_cast<JarvoSmartSelectorViewController>(nav->viewControllers().back());
    picker->selectionAction(*picker->datas().front()->rowModels[1]);
    ASSERT_TRUE(arrives([&] { return night->rightText() == std::optional<std::string>("On"); })) << "camsim reported 108";
    ASSERT_TRUE(arrives([&] { return nav->viewControllers().back() == page; })) << "the picker closes";
    // No cloud runs here, so the page's offline-reminder call fails and may
    // have left a warning waiting on the clock: it goes now, and the page
    // goes before the run loop turns again, so a failure still on its way
    // finds no page to warn on.
    JVProgressHUD::hideAllHUDFor(page->view());
    nav->popToRootViewControllerAnimated(false);
    picker.reset();
    night.reset();
    page.reset();
    NSRunLoop::runUntilIdle();
    UIScreen::mainScreen()->reset();
}

TEST_F(CameraWifiSwitchBroker, WhileTheCameraSwitchesOnlyTheQuitAlertLeavesTheConnectionPage)
{
    auto clock = ManualClock::install(1798376709.0);
    WifiPageWindow screen("cam_mute", clock);
    auto connection = std::make_shared<JarvoSmartCameraSwitchWifiConnectionViewController>();
    connection->setDevId("cam_mute");
    connection->start(screen.page->wifiHelper(), "Office");
    screen.nav->pushViewController(connection, false);
    auto settle = [&] {
        NSRunLoop::runUntilIdle();
        clock->advance(1);
        NSRunLoop::runUntilIdle();
    };
    settle();
    // A swipe from the left edge, which pops other pages, leaves this one in place.
    ASSERT_TRUE(UITestDriver::drag({ 4, 400 }, { 254, 400 }, 10, 1.0));
    settle();
    EXPECT_EQ(screen.nav->viewControllers().back(), connection) << "swiping back does nothing";
    // The back button asks; cancel keeps waiting for the camera.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 18, 42 }));
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText("The camera is still joining the network. Leave this page?"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    EXPECT_EQ(screen.nav->viewControllers().back(), connection);
    EXPECT_EQ(connection->attempt()->state(), JarvoSmartCameraSwitchWifiConnectAttempt::State::Waiting);
    // Confirming goes back to the page below the switch's first page.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 18, 42 }));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("OK"));
    settle();
    EXPECT_EQ(screen.nav->viewControllers().size(), 1u);
}
