// Place names of a script panel's main native module over the real device
// kit and the local cloud's place list: the points in order, one shorter
// for a point far from every place, and the stored user location.
#include <gtest/gtest.h>

#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "tests/features/panel/script/CloudLampPanelFixture.h"
#include "tests/features/panel/script/PanelRecorderBridge.h"
#include "uikit/permission/JVLocationItem.h"

namespace {

// Puts the recorder panel on the real device kit, so a script call passes through the native
// module to the local cloud and its answer comes back into the script's log.
class PanelPlacesCloudTest : public CloudLampPanelFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        JVSLKVOperator::createKVInstance();
        usePanelApp();
        // A fatal failure inside putLamp would leave only putLamp; the macro makes SetUp stop too.
        ASSERT_NO_FATAL_FAILURE(
            putLamp({ "uid-places", "Desk lamp", "demo.lamp", "demolamp", "tools/cloud/bundles/demolamp_1.0.0" }));
        // Kit and error handler go in before the panel opens, so no panel script runs without
        // them.
        JVRCTPanelDeviceKit::setShared(std::make_shared<JVRCTPanelDeviceKitImpl>());
        ScriptRuntime::setFatalErrorHandler([this](const NSError& e, const std::string&) { fatals.push_back(e); });
        panel = PanelRecorderBridge::open(folder.path(), "lamp1");
    }

    void TearDown() override
    {
        // The bridge is closed first, while the handler with its bare this is still installed.
        panel.close();
        JVLocationItem::clearLocationInfo();
        ScriptRuntime::setFatalErrorHandler(nullptr);
        CloudLampPanelFixture::TearDown();
    }

    // Runs a call that ends by pushing onto `log`; the entries it pushed.
    Value answered(const std::string& call)
    {
        // The log is emptied in the same step that makes the call, so an earlier entry cannot end
        // the wait below.
        panel.run("log = []; " + call);
        // The answer arrives after run() has returned, so the run loop turns until an entry shows
        // up. After 20 seconds the check fails, but the log is still returned.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return !panel.probe("log.length").isNull() && panel.probe("log.length").intValue() > 0; }, 20.0));
        return panel.probe("log");
    }

    testsupport::TempDir folder;
    PanelRecorderBridge panel;
    std::vector<NSError> fatals;
};

TEST_F(PanelPlacesCloudTest, PointsBecomeTheCloudsPlacesInOrder)
{
    // Near the Bund, the middle of the Atlantic, near Alexanderplatz.
    Value log = answered("M.evilTransform([{latitude: 31.2401, longitude: 121.4901}, {latitude: 30.0, longitude: -40.0},"
                         " {latitude: 52.5218, longitude: 13.4131}], rec('places'))");
    ASSERT_EQ(log.arrayValue().size(), 1u) << log.toJSON();
    // The one entry is the tag followed by the callback's arguments, so [0][1] is the first
    // argument.
    const Value& places = log[0][1];
    ASSERT_EQ(places.arrayValue().size(), 2u) << "the ocean has no place: " << places.toJSON();
    EXPECT_EQ(places[0]["address"], *Value::fromJSON(R"(["The Bund", "Zhongshan East 1st Road, Shanghai, China"])"));
    EXPECT_EQ(places[0]["subAddress"], Value("Zhongshan East 1st Road"));
    EXPECT_GT(places[0]["longitude"].doubleValue(), 121.4901) << "GCJ-02 lies east of WGS-84 in Shanghai";
    EXPECT_EQ(places[1]["address"], *Value::fromJSON(R"(["Berlin", "Alexanderplatz, Berlin, Germany"])"));
    EXPECT_EQ(places[1]["latitude"], Value(52.5218));
    // The ocean point is looked up as well, which makes three requests for two places.
    EXPECT_EQ(cloud->receivedCount("jarvo.m.place.reverse"), 3u);
    EXPECT_TRUE(fatals.empty());
}

TEST_F(PanelPlacesCloudTest, TheStoredLocationIsNamedOrAnswersNothing)
{
    struct Case {
        const char* what;
        const char* latitude;
        const char* longitude;
        const char* expected; // the callback's arguments after its tag
    };
    const Case cases[] = {
        { "near a place", "48.8650", "2.3210",
            R"([{"latitude": 48.865, "longitude": 2.321, "address": ["Paris", "Place de la Concorde, Paris, France"]}])" },
        { "far from every place", "-60.0", "-120.0", "[]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The coordinates are stored as strings and answered as numbers: "48.8650" comes back as
        // 48.865.
        ASSERT_TRUE(JVLocationItem::setLocationInfo(Value::dict({ { "latitude", c.latitude }, { "longitude", c.longitude } })));
        Value log = answered("M.updateLocation({}, rec('here'))");
        ASSERT_EQ(log.arrayValue().size(), 1u) << log.toJSON();
        Value args = Value::array();
        // Starting at 1 skips the tag. A callback called without arguments logs just the tag and
        // gives [], which differs from a callback that was handed null.
        for (std::size_t i = 1; i < log[0].arrayValue().size(); ++i)
            args.append(log[0][i]);
        EXPECT_EQ(args, *Value::fromJSON(c.expected)) << args.toJSON();
    }
    EXPECT_TRUE(fatals.empty());
}

} // namespace
