// The panel's tracking events: the base parameter, overrides, unknown
// indexes, and the event a pushed panel sends.
#include <gtest/gtest.h>

#include <filesystem>

#include "features/panel/screens/JVBasePanelViewController.h"
#include "features/panel/screens/JVPanelLogHelper.h"
#include "features/panel/screens/JVPanelSDKInternalUtility.h"
#include "features/panel/screens/JVRNPanelVCPushHelper.h"
#include "platform/foundation/Dispatch.h"
#include "tests/support/TestSupport.h"

namespace {

// Keeps event ids with their attributes in the order they were sent, so a test can check both the
// content and that nothing else went out.
class RecordingEvents : public JarvoSmartAPMEventProtocol {
public:
    void event(const std::string& eventId, const Value& attributes) override { events.emplace_back(eventId, attributes); }
    std::vector<std::pair<std::string, Value>> events;
};

// Adds nothing to the base panel, so the event it sends comes from the base class and the push
// helper alone.
class PlainPanel : public JVBasePanelViewController {
    JV_CLASS(PlainPanel, JVBasePanelViewController)
};

// The lookup is shared by the whole process and captures `this`, so TearDown has to clear it
// before the fixture goes away.
struct PanelLogHelperTest : ::testing::Test {
    void SetUp() override
    {
        JVPanelLogHelper::setServiceLookup([this] { return sink; });
    }
    void TearDown() override { JVPanelLogHelper::setServiceLookup(nullptr); }
    std::shared_ptr<RecordingEvents> sink { std::make_shared<RecordingEvents>() };
};

TEST_F(PanelLogHelperTest, EventsCarryTheInterfaceVersionUnlessTheCallerOverridesIt)
{
    // No `identifier` means that the index must send nothing; `json` is then not looked at.
    struct Case {
        unsigned index;
        Value params;
        std::optional<std::string> identifier;
        std::string json;
    };
    // The given parameters are laid over the base one, so a caller's "rnVersion" of "9" replaces
    // "5.23". Parameters that are not a dictionary are dropped, yet the event still goes out.
    // Indexes 0 and 7 lie just outside the ones used here and send nothing.
    const std::vector<Case> cases {
        { 4, Value::dict({ { "uiId", "a" } }), "4UpsKDKPIjNZlnoqVNSGx", R"({"rnVersion":"5.23","uiId":"a"})" },
        { 1, Value("not a dictionary"), "4dE5EKaIZlxiUDzhSnryl", R"({"rnVersion":"5.23"})" },
        { 6, Value::dict({ { "rnVersion", "9" } }), "7959979a4579d4d45d28001f067717f8", R"({"rnVersion":"9"})" },
        { 7, Value::dict(), std::nullopt, "" },
        { 0, Value::dict(), std::nullopt, "" },
    };
    for (const auto& c : cases) {
        // The sink is shared by the loop, so an event left from the last case would upset the
        // count.
        sink->events.clear();
        JVPanelLogHelper::panel_trackEvent(c.index, c.params);
        if (!c.identifier) {
            EXPECT_TRUE(sink->events.empty()) << c.index;
            continue;
        }
        ASSERT_EQ(sink->events.size(), 1u) << c.index;
        EXPECT_EQ(sink->events[0].first, *c.identifier);
        EXPECT_EQ(sink->events[0].second.toJSON(), c.json);
    }
    // An unknown key comes back as itself; the second argument does not serve as a fallback text.
    EXPECT_EQ(JVPanelLocalizedString("no_such_key_for_panels", "ignored"), "no_such_key_for_panels");
}

TEST(PanelSDKBundlesTest, StringsComeFromThePanelsResourceBundleWhenTheAppShipsOne)
{
    // Both passes run in one process, so the remembered bundle has to follow a change of the main
    // bundle: the second pass must not get the first one's answer.
    for (bool shipped : { false, true }) {
        SCOPED_TRACE(shipped ? "shipped" : "not shipped");
        testsupport::TempDir app;
        // The directory has to exist before the first lookup, because the result is kept
        // afterwards.
        if (shipped)
            std::filesystem::create_directories(app.path() / "JarvoSmartPanelSDK.bundle");
        NSBundle::setMainBundle(NSBundle::bundleWithPath(app.path().string()));
        auto main = NSBundle::mainBundle();
        auto strings = JVPanelSDKInternalUtility::bundleForStrings();
        ASSERT_TRUE(strings);
        if (shipped)
            EXPECT_EQ(strings->bundlePath(), (app.path() / "JarvoSmartPanelSDK.bundle").string());
        else
            EXPECT_EQ(strings, main);
        EXPECT_EQ(JVPanelSDKInternalUtility::bundleForStrings(), strings) << "worked out once";
        EXPECT_EQ(JVPanelSDKInternalUtility::rn_bundle(), main);
        // Clears the main bundle while its directory still exists; `app` is removed at the end of
        // the pass.
        NSBundle::setMainBundle(nullptr);
    }
}

TEST_F(PanelLogHelperTest, APushedPanelReportsItsIdentity)
{
    auto clock = ManualClock::install(1'000.0);
    // The helper is a shared instance. A pusher that does nothing spares the test a navigation
    // controller.
    auto helper = JVRNPanelVCPushHelper::instance();
    helper->setPusher([](const std::shared_ptr<UIViewController>&) {});
    auto panel = std::make_shared<PlainPanel>();
    panel->setDevice(JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "d" }, { "productId", "p9" },
        { "uiId", "ui9" }, { "uiVersion", "2.1" }, { "uiPhase", "release" } })));
    // Not waiting lets one run loop pass finish the push, without moving the clock.
    JVRNPanelVCPushHelper::pushRNPanelVC(panel, false, 0, 0, nullptr);
    NSRunLoop::runUntilIdle();
    // Reset before the assertions, so that a failing one cannot leave this pusher behind for other
    // tests.
    helper->setPusher(nullptr);
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].first, JV_EVENT_PANEL_CLICKED);
    // This event goes out without the "rnVersion" base parameter, and the device id is not part of
    // it.
    EXPECT_EQ(sink->events[0].second.toJSON(), R"({"pId":"p9","uiId":"ui9","uiPhase":"release","uiVersion":"2.1"})");
}

} // namespace
