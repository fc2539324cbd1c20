#include <fstream>

#include "features/panel/script/JVRCTBridge.h"
#include "features/sweeper/laser/JVRCTLaserManager.h"
#include "platform/foundation/Base64.h"
#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptRootView.h"
#include "tests/sdk/sweeper/RobotWorldFixture.h"

namespace {

// The robot's world with a panel bridge of the robot whose script records
// the laser module's events and answers, and fetches announced map files.
class LaserPanelWorld : public RobotWorldFixture {
protected:
    void SetUp() override
    {
        RobotWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::string path = (dir / "laser-panel.js").string();
        std::ofstream(path) << R"JS(
            var log = [];
            var L = NativeModules.JVRCTLaserManager;
            function rec(tag) { return function () { log.push([tag].concat(Array.prototype.slice.call(arguments))); }; }
            DeviceEventEmitter.addListener('laserMqttEventData', rec('app'));
            var bucket = null;
            new NativeEventEmitter(L).addListener('laserMqttEventData', function (notice) {
              log.push(['module', notice]);
              if (Number(notice.mapType) !== 0 || !bucket) return;
              L.getCloudFileUrl(bucket, notice.mapPath, function (url) {
                fetch(url).then(function (r) { log.push(['fetched', r.status, r.contentType, r.base64]); },
                                function (e) { log.push(['fetchError', e.code]); });
              }, rec('urlError'));
            });
            AppRegistry.registerComponent('JVRCTApp', function () { return function (props, root) { root.render(h('View', null)); }; });
        )JS";
        bridge = JVRCTBridge::make(path);
        bridge->waitForIdle();
        root = ScriptRootView::make(bridge, "JVRCTApp", Value::dict());
        bridge->setRootView(root);
        context = std::make_shared<JVRCTPanelContext>();
        context->setDevId(kRobot);
        context->setGwId(kRobot);
        context->setRootView(root);
        bridge->setJv_panelContext(context);
        settle();
    }

    void TearDown() override
    {
        if (bridge) {
            root.reset();
            bridge->invalidate();
            settle();
        }
        RobotWorldFixture::TearDown();
    }

    void settle()
    {
        for (int round = 0; round < 20; ++round) {
            bridge->waitForIdle();
            if (NSRunLoop::runUntilIdle() == 0 && round > 1)
                return;
        }
    }

    void run(const std::string& code)
    {
        bridge->performWithEngine([code](ScriptEngine& e) { e.evaluate(code, "step.js"); });
        settle();
    }

    Value probe(const std::string& expression)
    {
        std::string out;
        settle();
        bridge->performWithEngine([&](ScriptEngine& e) { e.evaluate("JSON.stringify(" + expression + ")", "probe.js", &out); });
        settle();
        return Value::fromJSON(out).value_or(Value());
    }

    std::vector<Value> entries(const std::string& tag)
    {
        std::vector<Value> out;
        Value log = probe("log");
        for (const auto& e : log.arrayValue())
            if (e[0].stringValue() == tag)
                out.push_back(e);
        return out;
    }

    bool waitFor(const std::function<bool()>& done)
    {
        return eventually([&] {
            settle();
            return done();
        });
    }

    std::shared_ptr<JVRCTBridge> bridge;
    std::shared_ptr<ScriptRootView> root;
    std::shared_ptr<JVRCTPanelContext> context;
};

TEST_F(LaserPanelWorld, ARobotsNoticeReachesItsPanelTwiceAndItsFileIsFetched)
{
    ASSERT_NO_FATAL_FAILURE(startRobot());
    run(std::string("L.updateCloudConfig('") + kRobot + "', function (b) { bucket = b; log.push(['bucket', b]); }, rec('configError'));");
    ASSERT_TRUE(waitFor([&] { return !entries("bucket").empty() || !entries("configError").empty(); }));
    ASSERT_EQ(entries("bucket").size(), 1u) << probe("log").toJSON();
    EXPECT_EQ(entries("bucket")[0][1].stringValue(), "kalvor-robot");
    // Only the robot's own store may be fetched from.
    run("fetch('" + cloud.apiUrl() + "').then(function (r) { log.push(['wrongHost', r.status]); }, "
        "function (e) { log.push(['refused', e.code, e.domain]); });");
    ASSERT_TRUE(waitFor([&] { return !entries("refused").empty() || !entries("wrongHost").empty(); }));
    ASSERT_EQ(entries("refused").size(), 1u) << probe("log").toJSON();
    EXPECT_EQ(entries("refused")[0][1].intValue(), 1);

    ASSERT_NO_FATAL_FAILURE(command(Value::dict({ { "1", true } })));
    ASSERT_TRUE(waitFor([&] { return !entries("fetched").empty() || !entries("fetchError").empty(); }))
        << probe("log").toJSON();
    auto app = entries("app"), module = entries("module");
    ASSERT_FALSE(app.empty());
    ASSERT_FALSE(module.empty());
    EXPECT_EQ(app[0][1], module[0][1]) << "both roads carry the same body";
    EXPECT_EQ(app[0][1]["gwId"].stringValue(), kRobot);
    EXPECT_TRUE(app[0][1].contains("mapPath"));
    ASSERT_EQ(entries("fetched").size() >= 1, true) << probe("log").toJSON();
    auto fetched = entries("fetched")[0];
    EXPECT_EQ(fetched[1].intValue(), 200);
    auto bytes = base64Decode(fetched[3].stringValue());
    ASSERT_TRUE(bytes);
    ASSERT_GT(bytes->size(), 28u);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "KVLM");
}

} // namespace
