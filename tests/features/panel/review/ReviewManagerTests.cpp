#include <gtest/gtest.h>

#include <fstream>

#include "features/panel/review/JVRCTReviewManager.h"
#include "features/panel/review/JVRNAppleReviewManager.h"
#include "platform/script/ScriptEngine.h"
#include "tests/support/TestSupport.h"

inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << value.toJSON();
}

namespace {

class ReviewManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        JVRCTReviewManager::setActionReceivers({});
        JVRCTReviewManager::addReceiverForTarget("home", "getHomeList",
            [](const Value& payload, JVRCTReviewManager::Resolve resolve, JVRCTReviewManager::Reject) {
                resolve(Value::array({ Value::dict({ { "homeId", 9 }, { "asked", payload["who"] } }) }));
            });
        review = start();
        JVRCTReviewManager::setReviewContainerBridge(review);
    }
    void TearDown() override
    {
        for (auto& b : { review, other })
            if (b)
                b->invalidate();
        NSRunLoop::runUntilIdle();
        JVRCTReviewManager::setActionReceivers({});
    }

    std::shared_ptr<ScriptBridge> start()
    {
        auto path = dir.path() / ("app" + std::to_string(++made) + ".js");
        std::ofstream(path) << R"JS(
            var log = [];
            var R = NativeModules.JVRCTReviewManager;
            function act(request) {
              R.sendAction(request).then(function (v) { log.push(['ok', v]); },
                                         function (e) { log.push(['err', e.code, e.message]); });
            }
            new NativeEventEmitter(R).addListener('receiveEvent', function (e) { log.push(['event', e]); });
        )JS";
        auto bridge = ScriptBridge::make(path.string());
        bridge->waitForIdle();
        return bridge;
    }

    Value logOf(const std::shared_ptr<ScriptBridge>& bridge, const std::string& code)
    {
        bridge->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
        auto module = bridge->moduleOfType<JVRCTReviewManager>();
        for (int round = 0; round < 3; ++round) {
            bridge->waitForIdle();
            module->methodQueue()->sync([] {});
        }
        bridge->waitForIdle();
        std::string out;
        bridge->performWithEngine([&](ScriptEngine& e) { e.evaluate("JSON.stringify(log)", "probe.js", &out); });
        bridge->waitForIdle();
        return *Value::fromJSON(out);
    }

    testsupport::TempDir dir;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<ScriptBridge> review, other;
    int made { 0 };
};

struct ActionCase {
    const char* name;
    const char* request;
    bool fromPanelBridge;
    const char* expected;
};

TEST_F(ReviewManagerTest, ActionsSettleTheirPromise)
{
    const ActionCase cases[] = {
        { "a registered action resolves", "{target: 'home', action: 'getHomeList', payload: {who: 'me'}}", false,
            R"([["ok", [{"homeId": 9, "asked": "me"}]]])" },
        { "no action", "{target: 'home'}", false, R"([["err", "101", "target/action can not be null"]])" },
        { "another bridge", "{target: 'home', action: 'getHomeList'}", true,
            R"([["err", "102", "the current script context is not the review container's"]])" },
        { "no handler", "{target: 'home', action: 'nope'}", false, R"([["err", "103", "(target:home, action:nope) not found"]])" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (other)
            other->invalidate();
        other = start();
        auto bridge = c.fromPanelBridge ? other : review;
        EXPECT_EQ(logOf(bridge, std::string("log = []; act(") + c.request + ")"), *Value::fromJSON(c.expected));
    }
}

TEST_F(ReviewManagerTest, ALaterHandlerReplacesTheFirst)
{
    JVRCTReviewManager::addReceiverForTarget("home", "getHomeList",
        [](const Value&, JVRCTReviewManager::Resolve, JVRCTReviewManager::Reject reject) {
            reject("7", "replaced", NSError("d", 7, "replaced"));
        });
    EXPECT_EQ(logOf(review, "act({target: 'home', action: 'getHomeList'})"), *Value::fromJSON(R"([["err", "7", "replaced"]])"));
    EXPECT_EQ(JVRCTReviewManager::actionReceivers().size(), 1u);
}

TEST_F(ReviewManagerTest, EventsReachOnlyTheReviewApp)
{
    EXPECT_TRUE(JVRCTReviewManager::dispatchEvent("onShow", "container"));
    EXPECT_FALSE(JVRCTReviewManager::dispatchEvent("", "container"));
    EXPECT_EQ(logOf(review, ""), *Value::fromJSON(R"([["event", {"target": "container", "event": "onShow", "payload": {}}]])"));
    review->invalidate();
    review.reset();
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(JVRCTReviewManager::dispatchEvent("onHide", "container"));
}

TEST_F(ReviewManagerTest, TheSchemaActionAnswersWhetherTheRouteOpened)
{
    JVRNAppleReviewManager::setup();
    // No route service in this program: the route cannot open, and the
    // script still hears so.
    EXPECT_EQ(logOf(review, "act({target: 'system', action: 'schema', payload: {url: 'jv_empty_home'}})"),
        *Value::fromJSON(R"([["ok", false]])"));
}

} // namespace
