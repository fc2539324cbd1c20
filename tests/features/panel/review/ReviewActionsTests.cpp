// The review app's home, scene, login and user-centre actions as the script
// app calls them: payload checks in their order, the sign-in gate, and the
// user record that never carries the session id.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "features/account/login/JVLoginProtocol.h"
#include "features/account/login/JVLoginProtocolImpl.h"
#include "features/panel/review/JVRCTReviewAccountManagers.h"
#include "features/panel/review/JVRCTReviewHomeManager.h"
#include "features/panel/review/JVRCTReviewManager.h"
#include "features/panel/review/JVRNAppleReviewModuleImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/services/JVPrivacyAndServiceModuleProtocol.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/script/ScriptEngine.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/scene/Objects/JarvoSmartScene.h"
#include "sdk/scene/Service/JarvoSmartSceneCacheService.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudVerificationCodes.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/sdk/base/account/AccountCloudFixture.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/alert/JVAlertView.h"
#include "tests/support/AppResources.h"

#include <type_traits>

namespace {

// The privacy module's legal pages, as the review app reaches them.
class ReviewLegalPages : public NSObject, public JVPrivacyAndServiceModuleProtocol {
    JV_CLASS(ReviewLegalPages, NSObject)
public:
    // The module manager is given only the class name, so a test has no instance to ask. The
    // record is therefore static, and TearDown empties it between tests.
    static inline std::vector<std::string> opened;
    void presentPrivacyAgreementVC(std::function<void()>) override { opened.push_back("consent"); }
    void pushServiceVC() override { opened.push_back("service"); }
    void pushPrivacyVC() override { opened.push_back("privacy"); }
};
JV_REGISTER_CLASS(ReviewLegalPages);

// The app's routes as a route module hears them.
class ReviewRoutes : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(ReviewRoutes, NSObject)
public:
    // Static, so TearDown can empty it without the instance. Each entry is a route's host and the
    // parameters it came with.
    static inline std::vector<std::pair<std::string, Value>> opened;
    // These are the routes this module answers for. An action whose route is not listed here would
    // get "not available" while this is the only route module.
    std::optional<std::vector<std::string>> registModuleRoutes() override
    {
        return std::vector<std::string> { "settingMoreService", "mall_user_center", "helpCenter", "messageCenter",
            "jvsh_house_manage", "user", "jv_user_setting", "scan", "smartCategory" };
    }
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
        const std::string&, const Value& params) override
    {
        // Works on a copy and takes the origin entry out, so tests compare only the parameters the
        // action itself passed.
        Value kept = params;
        kept.set("jv_routeOrigin", Value());
        opened.emplace_back(host, kept);
        // Returning true reports the route as handled, which the script sees as "ok".
        return true;
    }
};
JV_REGISTER_CLASS(ReviewRoutes);

// The review app's actions and a script that logs what it hears, over
// `Base`: a plain test, or one with the local cloud for the screens that
// load from it.
template<class Base> class ReviewActionsOver : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        // A plain test has no clock, so one is installed. The cloud fixtures already run on
        // theirs, and settle() has to move that same clock or the timers would not fire. `if
        // constexpr` is needed because `Base::clock` does not exist in a plain test.
        if constexpr (std::is_same_v<Base, ::testing::Test>)
            manualClock = ManualClock::install();
        else
            manualClock = Base::clock;
        // The user is process-wide state; a session left by another test would open the sign-in
        // gate.
        JarvoUser::clearUserInfo();
        // Receivers are emptied before the setup calls below. The other way round, it would wipe
        // out what they register.
        JVRCTReviewManager::setActionReceivers({});
        JVRCTReviewLoginManager::shareInstance()->setup();
        JVRCTReviewHomeManager().setup();
        JVRCTReviewSceneManager::setup();
        JVRCTReviewUserCenterManager::setup();
        auto path = dir.path() / "review.js";
        // The script turns each outcome into a log entry: ['ok', value], ['err', code, message] or
        // ['event', body]. The temporary stream closes at the end of this statement, so the file
        // is complete when the bridge loads it.
        std::ofstream(path) << R"JS(
            var log = [];
            function act(request) {
              NativeModules.JVRCTReviewManager.sendAction(request).then(function (v) { log.push(['ok', v]); },
                  function (e) { log.push(['err', e.code, e.message]); });
            }
            new NativeEventEmitter(NativeModules.JVRCTReviewManager).addListener('receiveEvent',
                function (e) { log.push(['event', e]); });
        )JS";
        bridge = ScriptBridge::make(path.string());
        // `act` and `log` must exist before a test evaluates code that uses them.
        bridge->waitForIdle();
        // Events are sent to the container's bridge, so without this the script would hear answers
        // but no events.
        JVRCTReviewManager::setReviewContainerBridge(bridge);
    }
    void TearDown() override
    {
        // Takes down alerts a test left open before its window goes away.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        if (window) {
            window->setRootViewController(nullptr);
            window->setHidden(true);
            window.reset();
        }
        // Drops the services and routes a test registered, so "not available" cases in later tests
        // still find no module.
        JVModuleManager::resetFramework();
        ReviewLegalPages::opened.clear();
        ReviewRoutes::opened.clear();
        bridge->invalidate();
        // Lets work already queued on the main loop finish while the fixture still exists.
        NSRunLoop::runUntilIdle();
        JVRCTReviewManager::setActionReceivers({});
        JarvoUser::clearUserInfo();
        Base::TearDown();
    }

    // What the script heard for one request.
    Value answerTo(const std::string& request) { return logAfter("log = []; act(" + request + ");"); }

    // The script's log once `code` has run and every answer has come.
    Value logAfter(const std::string& code)
    {
        // The code text is captured by value because the engine may run it after this statement
        // has returned.
        bridge->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
        auto module = bridge->moduleOfType<JVRCTReviewManager>();
        // A request goes from the script to the module's queue, on to the main loop and back to
        // the script. Each round drains these three in that order, and four rounds cover answers
        // that set off further steps. Nothing here waits for the network, so cloud answers may
        // still be missing from the returned log.
        for (int round = 0; round < 4; ++round) {
            bridge->waitForIdle();
            // An empty block run with sync returns only after the calls queued before it are done.
            module->methodQueue()->sync([] {});
            NSRunLoop::runUntilIdle();
        }
        // The whole log is read, and reading does not empty it. Calls to heard() therefore return
        // everything since the last "log = []", which is why tests reset the log before a step
        // they want to see alone.
        std::string out;
        bridge->performWithEngine([&](ScriptEngine& e) { e.evaluate("JSON.stringify(log)", "probe.js", &out); });
        // `out` is captured by reference, so this wait has to come before it is read or goes out
        // of scope.
        bridge->waitForIdle();
        return *Value::fromJSON(out);
    }

    // What the script heard since the last step, without a new request.
    Value heard() { return logAfter(""); }

    // A key window whose top screen is a plain screen in a navigation controller.
    std::shared_ptr<UINavigationController> showWindow()
    {
        auto nav = std::make_shared<UINavigationController>();
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        // Held in the member so the window outlives this call and TearDown can detach its screens
        // and hide it.
        window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        return nav;
    }

    // Moves the manual clock in steps of 0.1 seconds and drains the loop after each, so a timer or
    // animation that starts another gets its turn. At least `seconds` pass: settle(1) takes eleven
    // steps, because ten tenths add up to slightly less than 1 in a double.
    void settle(double seconds = 1)
    {
        for (double t = 0; t < seconds; t += 0.1) {
            manualClock->advance(0.1);
            NSRunLoop::runUntilIdle();
        }
        if (window)
            window->layoutIfNeeded();
    }

    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> manualClock;
    std::shared_ptr<ScriptBridge> bridge;
    std::shared_ptr<UIWindow> window;
};

// For actions that are answered without the cloud: payload checks, the sign-in gate, routes and
// events.
class ReviewActionsTest : public ReviewActionsOver<::testing::Test> {};
// Adds the local cloud with a ready session through signIn(), for homes, scenes, weather and the
// country list.
class ReviewActionsCloudTest : public ReviewActionsOver<ApiCloudFixture> {};
// Adds the account kit's cloud, where sign-in, codes and passwords go through real requests.
class ReviewLoginCloudTest : public ReviewActionsOver<AccountCloudFixture> {
protected:
    // One request, and what the script heard once the cloud answered.
    Value settledAnswer(const std::string& request)
    {
        Value answer = answerTo(request);
        EXPECT_TRUE(NSRunLoop::runUntil([&] {
            // An answer that is already there is kept; only an empty log is read again. The last
            // value read is what the caller gets, so on a timeout it is an empty array.
            answer = answer.count() ? answer : heard();
            return answer.count() > 0;
        }, 20.0)) << request;
        return answer;
    }
    // A piece of a script object literal, with the country in quotes, for pasting into a payload.
    static std::string country() { return std::string("countryCode: '") + kCountry + "'"; }
    // Account and password are pasted into the script text as they are, so neither may contain a
    // single quote.
    Value signInByPassword(const std::string& account, const std::string& password)
    {
        return settledAnswer("{target: 'login', action: 'loginByAccount', payload: {" + country() + ", account: '" + account
            + "', password: '" + password + "'}}");
    }
};

TEST_F(ReviewActionsTest, EachActionSettlesOnceWithItsFirstFailingCheck)
{
    // The app's login module is there; "logout" still finds nobody to sign out.
    JVModuleManager::sharedInstance()->registService(JVLoginProtocolImpl::kClassName, JVLoginProtocol::kProtocolName);
    struct Case {
        const char* request;
        const char* answer;
    };
    // The rows fix the order of the checks. The first has a usable password, so "wrong account"
    // can only come from the account check; the second has a valid number and fails on the empty
    // password. A type of '0' is refused because it must be a number. Signed out, the home actions
    // answer "please login" even when devId is empty or homeId is 0, so their gate comes before
    // the payload, while the scene actions check the payload first.
    const Case cases[] = {
        { R"({target: 'login', action: 'loginByAccount', payload: {countryCode: '1', account: 'letters', password: 'p4ssword'}})",
            R"([["err", "", "wrong account"]])" },
        { R"({target: 'login', action: 'loginByAccount', payload: {countryCode: '1', account: '5551234', password: ''}})",
            R"([["err", "", "wrong password"]])" },
        { R"({target: 'login', action: 'getVerifyCode', payload: {account: 'a@b.c', type: 0}})",
            R"([["err", "", "wrong countryCode"]])" },
        { R"({target: 'login', action: 'getVerifyCode', payload: {countryCode: '1', account: 'a@b.c', type: '0'}})",
            R"([["err", "", "wrong type"]])" },
        { R"({target: 'login', action: 'resetPassword', payload: {countryCode: '1', account: 'a@b.c', code: '1234'}})",
            R"([["err", "", "wrong newPassword"]])" },
        { R"({target: 'login', action: 'isLogin'})", R"([["ok", {"result": false}]])" },
        // Nobody to sign out: no sign-out and no event, one answer.
        { R"({target: 'login', action: 'logout'})", R"([["ok", {"result": false}]])" },
        { R"({target: 'home', action: 'getHomeList'})", R"([["err", "-1", "please login"]])" },
        { R"({target: 'home', action: 'switchDevice', payload: {devId: ''}})", R"([["err", "-1", "please login"]])" },
        { R"({target: 'scene', action: 'getSceneList', payload: {homeId: 0}})", R"([["err", "", "wrong homeId"]])" },
        { R"({target: 'scene', action: 'getSceneList', payload: {homeId: '0'}})", R"([["err", "", "wrong homeId"]])" },
        { R"({target: 'scene', action: 'executeScene', payload: {}})", R"([["err", "", "wrong sceneId"]])" },
        { R"({target: 'scene', action: 'handleAutoStatus', payload: {sceneId: '', enable: true}})",
            R"([["err", "", "wrong sceneId"]])" },
        { R"({target: 'home', action: 'getWeatherSketch', payload: {homeId: 0}})", R"([["err", "-1", "please login"]])" },
        { R"({target: 'userCenter', action: 'getUserInfo'})", R"([["err", "", "NO login"]])" },
        { R"({target: 'userCenter', action: 'getIsWatchShow'})", R"([["ok", {"isWatchShow": false}]])" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // The expected text is parsed and written again, so its spacing does not count, only the
        // content.
        EXPECT_EQ(answerTo(c.request).toJSON(), Value::fromJSON(c.answer)->toJSON());
    }
}

TEST_F(ReviewActionsTest, SignedInTheHomeGateOpensAndTheUserRecordLeavesOutTheSession)
{
    // Resetting the user record with a session id and a user id is enough to count as signed in;
    // no cloud is involved.
    JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "secret-session" }, { "uid", "u-review" },
                                     { "nickname", "Ann" }, { "email", "ann@example.com" }, { "tempUnit", 1 } }),
        0);
    ASSERT_TRUE(JarvoUser::isLogin());
    Value info = answerTo("{target: 'userCenter', action: 'getUserInfo'}");
    ASSERT_EQ(info.count(), 1u);
    EXPECT_EQ(info[0][0], Value("ok"));
    EXPECT_EQ(info[0][1]["uid"], Value("u-review"));
    EXPECT_EQ(info[0][1]["nickname"], Value("Ann"));
    // The stored number 1 reaches the script as the text "°C".
    EXPECT_EQ(info[0][1]["tempUnit"], Value("°C"));
    EXPECT_FALSE(info[0][1].contains("sid"));
    // Searching the whole answer also catches the session id under another key or nested deeper.
    EXPECT_EQ(info.toJSON().find("secret-session"), std::string::npos);

    // Signed out, this same request was stopped with "please login"; now the gate is open and the
    // empty devId is what fails.
    EXPECT_EQ(answerTo("{target: 'home', action: 'switchDevice', payload: {devId: ''}}").toJSON(),
        Value::fromJSON(R"([["err", "", "devId is nil"]])")->toJSON());
    EXPECT_EQ(answerTo("{target: 'home', action: 'getCurrentHomeDevices', payload: {homeId: '0'}}").toJSON(),
        Value::fromJSON(R"([["err", "", "wrong homeId"]])")->toJSON());
    // Both weather actions with zero as a number, zero as text and null: six requests, and each
    // must be refused for its homeId before anything is fetched.
    for (const char* action : { "getWeatherSketch", "getWeatherItems" })
        for (const char* id : { "0", "'0'", "null" }) {
            SCOPED_TRACE(std::string(action) + " " + id);
            EXPECT_EQ(answerTo(std::string("{target: 'home', action: '") + action + "', payload: {homeId: " + id + "}}").toJSON(),
                Value::fromJSON(R"([["err", "", "wrong homeId"]])")->toJSON());
        }
}

TEST_F(ReviewActionsTest, TheAppsSignOutAndProfileChangesReachTheScriptAsEvents)
{
    // Start-up makes only the login manager; whoever makes the user centre's
    // one instance turns its profile notification on.
    JVRCTReviewUserCenterManager::shareInstance();
    // A null event means the notification must not reach the script at all.
    struct Case {
        const char* notification;
        const char* event;
    };
    const Case cases[] = {
        { "JVUserDidLogOutNotification", R"({"target": "login", "event": "logoutNotification", "payload": {}})" },
        { "JXNotificationUpdateUserInfo", R"({"target": "userCenter", "event": "userInfoUpdateNotification", "payload": {}})" },
        { "JVUserDidLoginNotification", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notification);
        // Empties the log, so only what this notification causes is compared.
        logAfter("log = [];");
        NSNotificationCenter::defaultCenter().post(c.notification);
        // Exactly one event entry, or an empty log for the login notification; a doubled event
        // would fail as well.
        Value expected = c.event ? Value::array({ Value::array({ "event", *Value::fromJSON(c.event) }) }) : Value::array();
        EXPECT_EQ(heard().toJSON(), expected.toJSON());
    }
}

// The home detail over the real kit and the local cloud: every device of
// the home, whether an online one is switched on, and the rooms with theirs.
TEST_F(ReviewActionsCloudTest, TheCurrentHomesDevicesAndRoomsComeFromTheCloudAndItBecomesCurrent)
{
    signIn("u-review-home");
    // Longitude comes before latitude here: Berlin lies at about 13.41 east and 52.52 north.
    auto home = cloud->store().createHome(CloudHome { 0, "u-review-home", "Flat", "Berlin", 13.41, 52.52 });
    ASSERT_TRUE(home);
    struct Lamp {
        const char* devId;
        bool online;
        bool on;
    };
    // "lamp-away" is offline although its stored value is on. If the stored value alone decided,
    // it would wrongly be reported as open.
    const Lamp lamps[] = { { "lamp-on", true, true }, { "lamp-off", true, false }, { "lamp-away", false, true } };
    CloudHomeStore homes(cloud->store());
    // Describes data point 1 as a writable Boolean. Its id matches the key "1" in the lamps'
    // values below, and the product carries the schema as JSON text, not as a nested value.
    Value schema = Value::array({ Value::dict({ { "id", 1 }, { "code", "switch_led" }, { "mode", "rw" }, { "type", "obj" },
        { "property", Value::dict({ { "type", "bool" } }) } }) });
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "review.lamp" }, { "name", "Lamp" },
        { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) } })));
    for (const auto& lamp : lamps) {
        ASSERT_TRUE(cloud->store().putDevice(CloudDevice { lamp.devId, *home, lamp.devId, "review.lamp", "0123456789abcdef",
            lamp.online, Value::dict({ { "1", lamp.on } }) }));
        // Data point 1 is the lamp's switch.
        ASSERT_TRUE(homes.putDeviceExtras(lamp.devId, Value::dict({ { "switchDp", "1" } })));
    }
    auto kitchen = homes.createRoom(*home, "Kitchen");
    ASSERT_TRUE(kitchen);
    // The room is read back, changed and stored whole, so its name and id stay as createRoom()
    // made them.
    auto room = homes.room(*kitchen);
    ASSERT_TRUE(room);
    // Only one of the three lamps is in the room, so the room's list must differ from the list of
    // all devices.
    room->set("devIds", Value::array({ "lamp-away" }));
    ASSERT_TRUE(homes.putRoom(*room));
    // Puts the home into the kit's cache directly, so the action can find it without the home list
    // being fetched first.
    JVHomeCacheService::sharedInstance()->updateHomesList({ JarvoSmartHomeModel::fromJSON(
        Value::dict({ { "gid", *home }, { "name", "Flat" } })) });

    Value answer = answerTo("{target: 'home', action: 'getCurrentHomeDevices', payload: {homeId: '" + std::to_string(*home) + "'}}");
    // answerTo() drains only local queues, and this detail needs several cloud answers, so the log
    // is read again until it has an entry.
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        answer = answer.count() ? answer : heard();
        return answer.count() > 0;
    }, 20.0));
    ASSERT_EQ(answer.count(), 1u) << answer.toJSON();
    ASSERT_EQ(answer[0][0], Value("ok")) << answer.toJSON();
    const Value& detail = answer[0][1];
    ASSERT_EQ(detail["allDevices"].count(), 3u) << detail.toJSON();
    for (const auto& lamp : lamps) {
        SCOPED_TRACE(lamp.devId);
        // The lamp is looked up by id, so the test does not depend on the list's order. If it is
        // missing, the entry stays nil and the assertion below stops the test.
        Value entry;
        for (const auto& candidate : detail["allDevices"].arrayValue())
            if (candidate["devId"] == Value(lamp.devId))
                entry = candidate;
        ASSERT_TRUE(entry.isDictionary());
        // For an offline device the key must be absent, not false, so the script can tell
        // "unknown" from "off".
        EXPECT_EQ(entry.contains("isOpen"), lamp.online) << "an offline device says nothing of its switch";
        if (lamp.online) {
            EXPECT_EQ(entry["isOpen"], Value(lamp.on));
        }
    }
    ASSERT_EQ(detail["rooms"].count(), 1u) << detail.toJSON();
    const Value& shown = detail["rooms"][0];
    EXPECT_EQ(shown["name"], Value("Kitchen"));
    EXPECT_EQ(shown["roomId"], Value(*kitchen));
    // The room's number is given under both "roomId" and "id".
    EXPECT_EQ(shown["id"], Value(*kitchen));
    ASSERT_EQ(shown["devices"].count(), 1u);
    EXPECT_EQ(shown["devices"][0]["devId"], Value("lamp-away"));
    // Asking for a home's detail also makes it the current home, a side effect other screens see.
    EXPECT_EQ(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(), *home);

    // The switch action turns the lamp on through the device kit; the
    // script hears once that it went through.
    Value switched = answerTo("{target: 'home', action: 'switchDevice', payload: {devId: 'lamp-off', switch: true}}");
    // Waits for both the script's answer and the changed value in the cloud, as either can come
    // first. The device is looked up afresh each time and checked before its values are read.
    EXPECT_TRUE(NSRunLoop::runUntil([&] {
        switched = switched.count() ? switched : heard();
        auto lamp = cloud->store().device("lamp-off");
        return switched.count() > 0 && lamp && lamp->dps["1"] == Value(true);
    }, 20.0)) << "the lamp's switch reached the cloud";
    // Comparing the whole log shows there was one answer and no second one.
    EXPECT_EQ(switched.toJSON(), Value::fromJSON(R"([["ok", null]])")->toJSON());
}

// The login actions over the account kit and the local cloud: a password
// sign-in by e-mail, then a code sent to the phone and checked.
TEST_F(ReviewLoginCloudTest, TheScriptSignsInAndChecksASentCodeThroughTheAccountKit)
{
    // The cloud must know the account before a password sign-in can succeed.
    makeAccount();
    // One request, and what the script heard once the cloud answered.
    auto settled = [&](const std::string& request) {
        Value answer = answerTo(request);
        EXPECT_TRUE(NSRunLoop::runUntil([&] {
            answer = answer.count() ? answer : heard();
            return answer.count() > 0;
        }, 20.0)) << request;
        return answer;
    };
    const std::string country = std::string("countryCode: '") + kCountry + "'";
    EXPECT_EQ(settled("{target: 'login', action: 'loginByAccount', payload: {" + country + ", account: '" + kEmail
                  + "', password: '" + kPassword + "'}}").toJSON(),
        Value::fromJSON(R"([["ok", null]])")->toJSON());
    EXPECT_TRUE(JarvoUser::isLogin());
    EXPECT_EQ(answerTo("{target: 'login', action: 'isLogin'}").toJSON(), Value::fromJSON(R"([["ok", {"result": true}]])")->toJSON());

    // A registration code for a number nobody has yet.
    const std::string newcomer = "15199990000";
    const std::string phone = "account: '" + newcomer + "'";
    EXPECT_EQ(settled("{target: 'login', action: 'getVerifyCode', payload: {" + country + ", " + phone + ", type: 1}}").toJSON(),
        Value::fromJSON(R"([["ok", null]])")->toJSON());
    // Takes the code from what the cloud sent to this number, so the test works with whatever code
    // was made up.
    std::string code = sentCode(newcomer);
    ASSERT_FALSE(code.empty());
    // Picks a code sure to be wrong: "000000", or "111111" if the real one happens to be "000000".
    std::string wrong = code == "000000" ? "111111" : "000000";
    auto check = [&](const std::string& tried) {
        return settled("{target: 'login', action: 'checkVerifyCode', payload: {" + country + ", " + phone + ", code: '" + tried
            + "', type: 1}}");
    };
    // The refusal comes with an empty code and message, unlike the local payload checks, which
    // name the field.
    EXPECT_EQ(check(wrong).toJSON(), Value::fromJSON(R"([["err", "", ""]])")->toJSON()) << "the cloud's refusal, as it came";
    // One wrong try does not use up the code; the right one still passes afterwards.
    EXPECT_EQ(check(code).toJSON(), Value::fromJSON(R"([["ok", {"result": true}]])")->toJSON());
}

// The code roads over the account kit and the local cloud: a code the cloud
// sent signs in, resets the password or registers; a wrong one is the
// cloud's refusal and leaves no session.
TEST_F(ReviewLoginCloudTest, CodeSignInsResetsAndRegistrationReachTheCloudThroughTheAccountKit)
{
    makeAccount();
    // Both outcomes are whole logs with a single entry, so comparing with them also proves that
    // each request settled once.
    const Value ok = *Value::fromJSON(R"([["ok", null]])");
    const Value refused = *Value::fromJSON(R"([["err", "", ""]])");
    // `codeType` is the type the code is asked for with, `fields` the extra payload of the action
    // that spends it, and `cloudCall` the request this action must end in. An empty
    // `passwordAfter` means there is no password to try afterwards.
    struct Case {
        const char* what;
        std::string account;
        int codeType;
        const char* action;
        std::string fields;
        const char* cloudCall;
        bool signsIn;
        std::string passwordAfter;
    };
    // The rows run in this order against one cloud, so a reset stays in force for those after it.
    // The check after the loop relies on the reset by phone having happened.
    const Case cases[] = {
        { "code sign-in by phone", kMobile, 2, "loginByVerifyCode", "type: 2", "jarvo.m.user.mobile.code.login", true, "" },
        { "code sign-in by e-mail", kEmail, 2, "loginByVerifyCode", "type: 2", "jarvo.m.user.email.code.login", true, "" },
        { "reset by phone", kMobile, 3, "resetPassword", "newPassword: 'Second-Pw-Xq'", "jarvo.m.user.mobile.passwd.reset",
            false, "Second-Pw-Xq" },
        { "reset by e-mail", kEmail, 3, "resetPassword", "newPassword: 'Third-Pw-Zk'", "jarvo.m.user.email.password.reset",
            false, "Third-Pw-Zk" },
        { "registration of a newcomer", "15199990001", 1, "registerAccount", "password: 'New-Pw-Rq7'",
            "jarvo.m.user.username.register", true, "New-Pw-Rq7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts signed out; otherwise a session from the row before would hide whether
        // the wrong code left one.
        JarvoUser::clearUserInfo();
        // Past the cloud's pause between two codes for one name.
        clock->advance(CloudVerificationCodes::kResendInterval + 1);
        // Forgets the requests of earlier rows, so the count of two below belongs to this row
        // alone.
        cloud->clearReceived();
        const std::string account = "account: '" + c.account + "'";
        ASSERT_EQ(settledAnswer("{target: 'login', action: 'getVerifyCode', payload: {" + country() + ", " + account
                      + ", type: " + std::to_string(c.codeType) + "}}"),
            ok);
        std::string code = sentCode(c.account);
        ASSERT_FALSE(code.empty());
        auto send = [&](const std::string& tried) {
            return settledAnswer(std::string("{target: 'login', action: '") + c.action + "', payload: {" + country() + ", "
                + account + ", code: '" + tried + "', " + c.fields + "}}");
        };
        // The wrong code goes first: it must be refused and leave the user signed out, and the
        // real code must still work after it.
        EXPECT_EQ(send(code == "000000" ? "111111" : "000000"), refused);
        EXPECT_FALSE(JarvoUser::isLogin());
        EXPECT_EQ(send(code), ok);
        EXPECT_EQ(cloud->receivedCount(c.cloudCall), 2u) << "the wrong code and the right one";
        // A reset changes the password without opening a session, while a code sign-in and a
        // registration do open one.
        EXPECT_EQ(JarvoUser::isLogin(), c.signsIn);
        if (c.signsIn) {
            EXPECT_EQ(answerTo("{target: 'login', action: 'isLogin'}"), *Value::fromJSON(R"([["ok", {"result": true}]])"));
        }
        if (!c.passwordAfter.empty()) {
            // Signs out again, since a registration has just signed in; the session checked below
            // must come from the new password.
            JarvoUser::clearUserInfo();
            EXPECT_EQ(signInByPassword(c.account, c.passwordAfter), ok) << "the password the road set";
            EXPECT_TRUE(JarvoUser::isLogin());
        }
    }
    // Tried after all rows, with the account's first password: refused, so the reset replaced it
    // rather than adding a second one.
    EXPECT_EQ(signInByPassword(kMobile, kPassword), refused) << "the reset password replaced the old one";
}

// "logout" signs the user out through the login module; the script learns
// it from the event the sign-out posts.
TEST_F(ReviewLoginCloudTest, LogoutWhileSignedInSignsOutThroughTheLoginModuleAndTheScriptHearsIt)
{
    makeAccount();
    // Signing out goes through the registered login service. The password sign-in on the next line
    // does not depend on it, as the tests above sign in without registering it.
    JVModuleManager::sharedInstance()->registService(JVLoginProtocolImpl::kClassName, JVLoginProtocol::kProtocolName);
    ASSERT_EQ(signInByPassword(kEmail, kPassword), *Value::fromJSON(R"([["ok", null]])"));
    ASSERT_TRUE(JarvoUser::isLogin());
    // Leaves the sign-in's requests out of the count at the end.
    cloud->clearReceived();

    Value log = answerTo("{target: 'login', action: 'logout'}");
    const Value signedOut = Value::dict({ { "target", "login" }, { "event", "logoutNotification" }, { "payload", Value::dict() } });
    // Looks through all entries instead of comparing the whole log, because the action's own
    // answer may stand before or after the event. `log` is captured by reference, so each call
    // sees the latest reading.
    auto heardEvent = [&] {
        for (const auto& entry : log.arrayValue())
            if (entry[0] == Value("event") && entry[1] == signedOut)
                return true;
        return false;
    };
    // The event and the cleared session can come at different moments, so both must hold before
    // the wait ends.
    EXPECT_TRUE(NSRunLoop::runUntil([&] {
        log = heard();
        return heardEvent() && !JarvoUser::isLogin();
    }, 20.0)) << log.toJSON();
    EXPECT_FALSE(JarvoUser::isLogin());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.user.loginout"), 1u) << "the session ends in the cloud too";
}

// The scene and weather actions over the real kits and the local cloud: a
// home's scene listed, run, switched off, and the weather at the home.
TEST_F(ReviewActionsCloudTest, ScenesAndWeatherComeFromTheCloudThroughTheKits)
{
    signIn("u-review-scenes");
    auto home = cloud->store().createHome(CloudHome { 0, "u-review-scenes", "Flat", "Berlin", 13.41, 52.52 });
    ASSERT_TRUE(home);
    // Both scenes act on this lamp, which starts switched off.
    ASSERT_TRUE(cloud->store().putDevice(CloudDevice { "lamp-r", *home, "Desk lamp", "demo.lamp", "0123456789abcdef", true,
        Value::dict({ { "1", false } }) }));
    // The cached home carries its coordinates this time, for the weather requests at the end.
    JVHomeCacheService::sharedInstance()->updateHomesList({ JarvoSmartHomeModel::fromJSON(
        Value::dict({ { "gid", *home }, { "name", "Flat" }, { "lat", 52.52 }, { "lon", 13.41 } })) });
    std::string sceneId;
    // "Lights on" has no conditions and is run by hand, while "Evening" has a timer condition. The
    // second is the automation whose state is switched further down.
    for (const auto& [name, conditions] : { std::pair { "Lights on", Value::array() },
             std::pair { "Evening", Value::array({ Value::dict({ { "entityType", 6 }, { "entityId", "timer" },
                 { "entitySubIds", "timer" },
                 { "expr", Value::array({ Value::dict({ { "timezoneId", "UTC" }, { "loops", "1111111" }, { "time", "19:00" } }) }) } }) }) } }) {
        auto model = JarvoSmartSceneModel::fromJSON(Value::dict({ { "name", name }, { "conditions", conditions },
            { "actions", Value::array({ Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", "lamp-r" },
                { "executorProperty", Value::dict({ { "1", true } }) } }) }) } }));
        bool saved = false;
        // The callbacks capture locals by reference, which works because the wait below keeps this
        // iteration going until one has run. The failure callback sets `saved` too, so an error is
        // reported at once instead of after 20 seconds.
        JarvoSmartScene::addNewSceneWithSceneModel(*model, *home,
            [&](const std::shared_ptr<JarvoSmartSceneModel>& s) {
                saved = true;
                // Only the id of "Evening" is kept, and all later requests use it.
                if (s && s->name == "Evening")
                    sceneId = s->sceneId;
            },
            [&](const NSError& e) { ADD_FAILURE() << e.message(); saved = true; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return saved; }, 20.0));
    }
    ASSERT_FALSE(sceneId.empty());
    // Empties the log and sends the request in one script step, so a leftover answer cannot end
    // the wait early. It then polls heard(), since these answers come from the cloud.
    auto answered = [&](const std::string& request) {
        bridge->performWithEngine([request](ScriptEngine& e) { e.evaluate("log = []; act(" + request + ");", "step.js"); });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return heard().count() > 0; }, 20.0));
        return heard();
    };
    const std::string homeText = std::to_string(*home);

    Value listed = answered("{target: 'scene', action: 'getSceneList', payload: {homeId: '" + homeText + "'}}");
    ASSERT_EQ(listed.count(), 1u) << listed.toJSON();
    ASSERT_EQ(listed[0][0], Value("ok")) << listed.toJSON();
    ASSERT_EQ(listed[0][1].count(), 2u);
    // The list keeps the order of saving, so "Evening" is at index 1.
    const Value& evening = listed[0][1][1];
    EXPECT_EQ(evening["name"], Value("Evening"));
    EXPECT_EQ(evening["sceneId"], Value(sceneId));
    // The model was saved without an enabled value, and the scene starts switched off.
    EXPECT_EQ(evening["enabled"], Value(false)) << "saved off";
    EXPECT_EQ(evening["actions"][0]["entityId"], Value("lamp-r"));
    EXPECT_EQ(evening["conditions"].count(), 1u);

    // The count is taken just before the run, so the check is for one more trigger request
    // whatever came earlier.
    const std::size_t runsBefore = cloud->receivedCount("jarvo.m.linkage.rule.trigger");
    EXPECT_EQ(answered("{target: 'scene', action: 'executeScene', payload: {sceneId: '" + sceneId + "'}}").toJSON(),
        Value::fromJSON(R"([["ok", null]])")->toJSON());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.rule.trigger"), runsBefore + 1) << "the scene ran in the cloud";

    // On by a Boolean, off by a digit text, as scripts send them.
    for (const auto& [flag, enabled] : { std::pair { "true", true }, std::pair { "'0'", false } }) {
        SCOPED_TRACE(flag);
        EXPECT_EQ(answered("{target: 'scene', action: 'handleAutoStatus', payload: {sceneId: '" + sceneId + "', enable: "
                      + flag + "}}").toJSON(),
            Value::fromJSON(R"([["ok", null]])")->toJSON());
        // The list is asked for again so the state comes from the cloud and not from the switch's
        // answer. homeId goes as a number here and as text in the first listing; both are
        // accepted.
        Value relisted = answered("{target: 'scene', action: 'getSceneList', payload: {homeId: " + homeText + "}}");
        ASSERT_EQ(relisted[0][1].count(), 2u) << relisted.toJSON();
        EXPECT_EQ(relisted[0][1][1]["enabled"], Value(enabled)) << "the cloud keeps the automation's state";
    }

    Value sketch = answered("{target: 'home', action: 'getWeatherSketch', payload: {homeId: " + homeText + "}}");
    ASSERT_EQ(sketch[0][0], Value("ok")) << sketch.toJSON();
    // The weather itself is not fixed, so only the shape is checked: a condition text that is not
    // empty and an icon address containing "weather_".
    EXPECT_FALSE(sketch[0][1]["condition"].stringValue().empty()) << sketch.toJSON();
    EXPECT_NE(sketch[0][1]["iconUrl"].stringValue().find("weather_"), std::string::npos) << sketch.toJSON();
    Value items = answered("{target: 'home', action: 'getWeatherItems', payload: {homeId: " + homeText + "}}");
    ASSERT_EQ(items[0][0], Value("ok")) << items.toJSON();
    EXPECT_TRUE(items[0][1].isArray());
    // This cache is one shared instance, so it is emptied to keep these scenes out of later tests.
    JarvoSmartSceneCacheService::sharedInstance()->clear();
}

TEST_F(ReviewActionsTest, TheLegalPagesOpenThroughThePrivacyServiceAndSettleOnce)
{
    const char* agreement = "{target: 'login', action: 'gotoUserAgreement'}";
    const char* privacy = "{target: 'login', action: 'gotoPrivacyPolicy'}";
    // Without the privacy module there is no page to open.
    for (const char* request : { agreement, privacy })
        EXPECT_EQ(answerTo(request).toJSON(), Value::fromJSON(R"([["err", "", "not available"]])")->toJSON()) << request;
    // The failed requests must not have opened a page on the side.
    EXPECT_TRUE(ReviewLegalPages::opened.empty());

    // From here on the privacy service is found by its protocol, and the same two requests
    // succeed.
    JVModuleManager::sharedInstance()->registService(ReviewLegalPages::kClassName,
        JVPrivacyAndServiceModuleProtocol::kProtocolName);
    EXPECT_EQ(answerTo(agreement).toJSON(), Value::fromJSON(R"([["ok", null]])")->toJSON());
    EXPECT_EQ(answerTo(privacy).toJSON(), Value::fromJSON(R"([["ok", null]])")->toJSON());
    // One page per request, in order. The agreement opens the service page, and the consent dialog
    // is not used.
    EXPECT_EQ(ReviewLegalPages::opened, (std::vector<std::string> { "service", "privacy" }));
}

TEST_F(ReviewActionsTest, EachUserCentreGotoOpensItsOwnRouteOnce)
{
    // Pairs each action with its route and the parameters it must pass. Only the help centre sends
    // any; the others must send an empty dictionary.
    struct Case {
        const char* action;
        const char* route;
        Value params;
    } cases[] = {
        { "gotoMoreService", "settingMoreService", Value::dict() },
        { "gotoJVMall", "mall_user_center", Value::dict() },
        { "gotoHelpCenter", "helpCenter", Value::dict({ { "bizCode", "help_center" }, { "key", "main_page" } }) },
        { "gotoMessageCenter", "messageCenter", Value::dict() },
        { "gotoHouseManager", "jvsh_house_manage", Value::dict() },
        { "gotoUserInfo", "user", Value::dict() },
        { "gotoUserSetting", "jv_user_setting", Value::dict() },
        { "gotoJVScan", "scan", Value::dict() },
    };
    // Without a module for the route, the script hears so.
    EXPECT_EQ(answerTo("{target: 'userCenter', action: 'gotoJVScan'}").toJSON(),
        Value::fromJSON(R"([["err", "", "not available"]])")->toJSON());

    // Routes are registered with a live instance, unlike services, which are registered by class
    // name.
    auto routes = std::make_shared<ReviewRoutes>();
    JVModuleManager::sharedInstance()->registRouteForImpl(routes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Emptied for each row, so a count of one means this action opened its route exactly once.
        ReviewRoutes::opened.clear();
        EXPECT_EQ(answerTo(std::string("{target: 'userCenter', action: '") + c.action + "'}").toJSON(),
            Value::fromJSON(R"([["ok", null]])")->toJSON());
        ASSERT_EQ(ReviewRoutes::opened.size(), 1u);
        EXPECT_EQ(ReviewRoutes::opened[0].first, c.route);
        EXPECT_EQ(ReviewRoutes::opened[0].second.toJSON(), c.params.toJSON());
    }
}

// Takes one request through three states: signed out it is stopped at the gate, signed in without
// a route module it is "not available", and with the module it opens the page.
TEST_F(ReviewActionsTest, TheNoHomePageOpensThroughItsRouteForASignedInUser)
{
    const std::string request = "{target: 'home', action: 'pushGetDefaultHomePage'}";
    EXPECT_EQ(answerTo(request).toJSON(), Value::fromJSON(R"([["err", "-1", "please login"]])")->toJSON());
    JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s" }, { "uid", "u-review" } }), 0);
    EXPECT_EQ(answerTo(request).toJSON(), Value::fromJSON(R"([["err", "", "not available"]])")->toJSON())
        << "no module opens the page";

    // The review module's own route pushes the no-home page on the top navigation.
    auto nav = showWindow();
    auto module = std::make_shared<JVRNAppleReviewModuleImpl>();
    JVModuleManager::sharedInstance()->registRouteForImpl(module);
    EXPECT_EQ(answerTo(request).toJSON(), Value::fromJSON(R"([["ok", null]])")->toJSON());
    // Lets the push finish before the top screen is looked at.
    settle();
    EXPECT_TRUE(nav->topViewController()->isKindOfClass("JVHomeIndexEmptyController"));
}

TEST_F(ReviewActionsTest, TheCategoryGotoOpensTheAddDevicePagesOnlyForASignedInUser)
{
    const char* request = "{target: 'home', action: 'goCategroy'}";
    auto routes = std::make_shared<ReviewRoutes>();
    // The route is registered before the signed-out try, so the refusal can only come from the
    // sign-in gate and not from a missing module.
    JVModuleManager::sharedInstance()->registRouteForImpl(routes);
    ReviewRoutes::opened.clear();
    EXPECT_EQ(answerTo(request).toJSON(), Value::fromJSON(R"([["err", "-1", "please login"]])")->toJSON());
    // The gate must stop the request before the route is opened, not only answer with an error.
    EXPECT_TRUE(ReviewRoutes::opened.empty());

    JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s" }, { "uid", "u-review" } }), 0);
    EXPECT_EQ(answerTo(request).toJSON(), Value::fromJSON(R"([["ok", null]])")->toJSON());
    ASSERT_EQ(ReviewRoutes::opened.size(), 1u);
    EXPECT_EQ(ReviewRoutes::opened[0].first, "smartCategory");
    ReviewRoutes::opened.clear();
}

// This fixture shows no window unless asked, so the picker has nothing to be presented on and the
// script gets an error instead of waiting forever.
TEST_F(ReviewActionsTest, TheCountryPickerNeedsAScreenToShowOn)
{
    EXPECT_EQ(answerTo("{target: 'login', action: 'countrySelect'}").toJSON(),
        Value::fromJSON(R"([["err", "", "not available"]])")->toJSON());
}

TEST_F(ReviewActionsCloudTest, ACountryTappedInThePickerReachesTheScriptAndThePickerCloses)
{
    // Loads the app's texts for the length of this test; the title below is compared with its
    // English wording.
    testsupport::ScopedAppTexts texts;
    auto nav = showWindow();
    // The answer "ok" means the picker was opened. The choice itself comes later, as an event.
    EXPECT_EQ(answerTo("{target: 'login', action: 'countrySelect'}").toJSON(), Value::fromJSON(R"([["ok", null]])")->toJSON());
    settle();
    // The picker is presented inside a navigation controller of its own, so it has to be unwrapped
    // before use.
    auto presented = std::dynamic_pointer_cast<UINavigationController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    auto picker = std::dynamic_pointer_cast<JXSelectCountryViewController>(presented->topViewController());
    ASSERT_TRUE(picker);
    auto title = jv_topBarCenterItem(*picker);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->normalTitle(), "Choose country/region");

    // The list is the cloud's; the user searches for a country and taps it.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !picker->dataSource().empty(); }, 20.0));
    settle();
    // Drops the "ok" of the opening request, so the final check sees only what the choice causes.
    logAfter("log = [];");
    // The tap puts the cursor in the search field; typed text goes to the field that has the
    // focus.
    ASSERT_TRUE(UITestDriver::tapView(*picker->searchBar()->jv_textField()));
    settle(0.5);
    ASSERT_TRUE(UITestDriver::typeText("Germany"));
    // With a single match, row 0 must be Germany, so the tap below needs no search through the
    // rows.
    ASSERT_EQ(picker->searchResults().size(), 1u);
    auto table = picker->tableView();
    // The table makes its cells during layout, so without this there might be no cell to tap for
    // the new results.
    table->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapView(*table->cellForRowAtIndexPath({ 0, 0 })));
    settle();
    // The script gets the dialling code as text without a plus sign, together with the name shown,
    // in exactly one event.
    EXPECT_EQ(heard().toJSON(), Value::fromJSON(R"([["event", {"target": "login", "event": "selectCountry",
        "payload": {"countryCode": "49", "countryName": "Germany"}}]])")->toJSON());
    EXPECT_FALSE(nav->presentedViewController()) << "the pick closes the picker";
}

} // namespace
