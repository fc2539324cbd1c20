// The review app's home, scene, login and user-centre actions as the script
// app calls them: payload checks in their order, the sign-in gate, and the
// user record that never carries the session id.
#include <gtest/gtest.h>

#include <fstream>

#include "features/panel/review/JVRCTReviewAccountManagers.h"
#include "features/panel/review/JVRCTReviewHomeManager.h"
#include "features/panel/review/JVRCTReviewManager.h"
#include "platform/script/ScriptEngine.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/support/TestSupport.h"

namespace {

class ReviewActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        JarvoUser::clearUserInfo();
        JVRCTReviewManager::setActionReceivers({});
        JVRCTReviewLoginManager::shareInstance()->setup();
        JVRCTReviewHomeManager().setup();
        JVRCTReviewSceneManager::setup();
        JVRCTReviewUserCenterManager::setup();
        auto path = dir.path() / "review.js";
        std::ofstream(path) << R"JS(
            var log = [];
            function act(request) {
              NativeModules.JVRCTReviewManager.sendAction(request).then(function (v) { log.push(['ok', v]); },
                  function (e) { log.push(['err', e.code, e.message]); });
            }
        )JS";
        bridge = ScriptBridge::make(path.string());
        bridge->waitForIdle();
        JVRCTReviewManager::setReviewContainerBridge(bridge);
    }
    void TearDown() override
    {
        bridge->invalidate();
        NSRunLoop::runUntilIdle();
        JVRCTReviewManager::setActionReceivers({});
        JarvoUser::clearUserInfo();
    }

    // What the script heard for one request.
    Value answerTo(const std::string& request)
    {
        bridge->performWithEngine([request](ScriptEngine& e) { e.evaluate("log = []; act(" + request + ");", "step.js"); });
        auto module = bridge->moduleOfType<JVRCTReviewManager>();
        for (int round = 0; round < 4; ++round) {
            bridge->waitForIdle();
            module->methodQueue()->sync([] {});
            NSRunLoop::runUntilIdle();
        }
        std::string out;
        bridge->performWithEngine([&](ScriptEngine& e) { e.evaluate("JSON.stringify(log)", "probe.js", &out); });
        bridge->waitForIdle();
        return *Value::fromJSON(out);
    }

    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<ScriptBridge> bridge;
};

TEST_F(ReviewActionsTest, EachActionSettlesOnceWithItsFirstFailingCheck)
{
    struct Case {
        const char* request;
        const char* answer;
    };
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
        { R"({target: 'home', action: 'getHomeList'})", R"([["err", "-1", "please login"]])" },
        { R"({target: 'home', action: 'switchDevice', payload: {devId: ''}})", R"([["err", "-1", "please login"]])" },
        { R"({target: 'scene', action: 'getSceneList', payload: {homeId: 7}})", R"([["err", "", "not available"]])" },
        { R"({target: 'userCenter', action: 'getUserInfo'})", R"([["err", "", "NO login"]])" },
        { R"({target: 'userCenter', action: 'getIsWatchShow'})", R"([["ok", {"isWatchShow": false}]])" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(answerTo(c.request).toJSON(), Value::fromJSON(c.answer)->toJSON());
    }
}

TEST_F(ReviewActionsTest, SignedInTheHomeGateOpensAndTheUserRecordLeavesOutTheSession)
{
    JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "secret-session" }, { "uid", "u-review" },
                                     { "nickname", "Ann" }, { "email", "ann@example.com" }, { "tempUnit", 1 } }),
        0);
    ASSERT_TRUE(JarvoUser::isLogin());
    Value info = answerTo("{target: 'userCenter', action: 'getUserInfo'}");
    ASSERT_EQ(info.count(), 1u);
    EXPECT_EQ(info[0][0], Value("ok"));
    EXPECT_EQ(info[0][1]["uid"], Value("u-review"));
    EXPECT_EQ(info[0][1]["nickname"], Value("Ann"));
    EXPECT_EQ(info[0][1]["tempUnit"], Value("°C"));
    EXPECT_FALSE(info[0][1].contains("sid"));
    EXPECT_EQ(info.toJSON().find("secret-session"), std::string::npos);

    EXPECT_EQ(answerTo("{target: 'home', action: 'switchDevice', payload: {devId: ''}}").toJSON(),
        Value::fromJSON(R"([["err", "", "devId is nil"]])")->toJSON());
    EXPECT_EQ(answerTo("{target: 'home', action: 'getCurrentHomeDevices', payload: {homeId: '0'}}").toJSON(),
        Value::fromJSON(R"([["err", "", "wrong homeId"]])")->toJSON());
}

} // namespace
