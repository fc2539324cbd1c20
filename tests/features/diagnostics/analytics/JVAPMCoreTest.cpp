// The core's record, its filter rules and the facades' gates, seen through
// what reaches the store.

#include <regex>

#include "features/diagnostics/analytics/JVAPMLibraryImpl.h"
#include "features/diagnostics/analytics/JarvoSmartAPM.h"
#include "features/diagnostics/analytics/JarvoSmartAPMEvent.h"
#include "features/diagnostics/analytics/JarvoSmartAPMLogServices.h"
#include "features/diagnostics/analytics/JarvoSmartAPMTrack.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "tests/features/diagnostics/analytics/APMFixture.h"

namespace {

// Checks what the APM core writes to its store and what it turns away. Events come in through the
// facades, JVAPM::sendEvent or a posted notification, and must get past the started gate and the
// filter rules to become rows in the Origin table. The core works on its own thread, so a test
// calls settle() before it reads rows or state. Page tracking is checked by driving the appearance
// calls of view controllers by hand. Cases that need no running core are plain tests without the
// fixture.
class JVAPMCoreTest : public APMFixture { };

TEST(JVAPMFilterRules, FirstDecisiveRuleWins)
{
    struct Case {
        std::vector<std::string> rules;
        std::string event;
        bool passes;
    };
    // Rules are tried in order, and an event that no rule decides passes. A "!" rule refuses what
    // it matches and a matching wildcard lets it through, but a plain exact name decides nothing:
    // "tap" under { "tap", "!*" } goes on to "!*" and is refused, while "a.b" under { "a.*", "!*"
    // } passes at the first rule. Names match in full, so "!tap" does not touch "tapped".
    const Case cases[] = {
        { {}, "anything", true },
        { { "a.*" }, "a.b", true },
        { { "a.*" }, "x", true },
        { { "!a.*" }, "a.b", false },
        { { "!a.*" }, "x", true },
        { { "!*", "*" }, "a.b", false },
        { { "*", "!*" }, "a.b", true },
        { { "!tap" }, "tap", false },
        { { "!tap" }, "tapped", true },
        { { "tap" }, "tap", true },
        { { "tap", "!*" }, "tap", false },
        { { "a.*", "!*" }, "a.b", true },
        { { "a.*", "!*" }, "b.a", false },
    };
    JVAPMConfiguration configuration;
    for (const auto& c : cases) {
        // One configuration serves every row, so setEvents has to replace the earlier rules. If
        // "a.*" from the second row stayed, "a.b" would pass in the fourth, where it must be
        // refused.
        configuration.setEvents(c.rules);
        EXPECT_EQ(configuration.canEventBeHandled(c.event), c.passes) << c.event << " with " << c.rules.size() << " rules";
    }
    // A "request!:" rule carries a comma-separated list. Only the first such rule counts: "a,b"
    // gives two filters and the later "c" adds none.
    configuration.setEvents({ "x", "request!:a,b", "request!:c" });
    EXPECT_EQ(configuration.requestFilters(), (std::vector<std::string> { "a", "b" }));
}

TEST_F(JVAPMCoreTest, EventsBeforeStartAreLostAndTheFacadeRecordsUnderEvent)
{
    // Events sent before the start are not held back for it. Neither of these two turns up among
    // the rows.
    JVAPM::sendEvent("early", Value::dict());
    JarvoSmartAPMEvent().event("early-facade", Value::dict());
    startWithStub();
    JarvoSmartAPMEvent().event("tap_lamp", Value::dict({ { "k", 1 } }));
    // A name of nothing but spaces and a call with an empty second argument leave no row, so five
    // calls end in one.
    JVAPM::sendEvent("   ", Value::dict());
    JVAPM::sendEvent("plain", "", Value::dict(), "");
    settle();
    auto rows = store()->all(Table::Origin);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].event, "Event");
    EXPECT_EQ(rows[0].eventTag, "tap_lamp");
    EXPECT_EQ(rows[0].attributes, Value::dict({ { "k", 1 } }));
    // The id holds the clock's seconds and four letters or digits, and the timestamp is the same
    // instant in milliseconds. Both can be checked exactly because the test clock stands at
    // 1700000000.
    EXPECT_TRUE(std::regex_match(rows[0].eventID, std::regex("eid-1700000000-[a-zA-Z0-9]{4}"))) << rows[0].eventID;
    EXPECT_EQ(rows[0].timestamp, 1'700'000'000'000u);
}

TEST_F(JVAPMCoreTest, TheLaunchTaskAddsCommonInformationAndTheFiltersApply)
{
    // Goes through the launch task instead of startWithStub, since the common information checked
    // below comes with it.
    JarvoSmartAPM::initAPM();
    JVAPM::start();
    settle();
    // The rule is matched against the event's name, not its tag: the "net" error is refused as
    // "Error", and "AutoTrack" matches no rule and passes.
    JVAPM::configuration().setEvents({ "!Error" });
    JarvoSmartAPMError().errorLogWithType("net", Value::dict());
    JarvoSmartAPMAutoTrack().autoTrack("button", Value::dict({ { "n", 2 } }));
    settle();
    auto rows = store()->all(Table::Origin);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].event, "AutoTrack");
    EXPECT_EQ(rows[0].eventTag, "button");
    EXPECT_EQ(rows[0].infos["env"], Value("Release"));
    // 1,700,000,000 seconds after the epoch, written in UTC whatever the machine's time zone.
    EXPECT_EQ(rows[0].infos["utc"], Value("2023-11-14 22:13:20"));
    EXPECT_EQ(rows[0].infos["session"], Value(JVAPM::sessionID()));
    EXPECT_EQ(JarvoSmartAPM::utcStr(0), "1970-01-01 00:00:00");
}

TEST_F(JVAPMCoreTest, SecretsInAttributesNeverReachTheStore)
{
    startWithStub();
    JarvoSmartAPMEvent().event("login", Value::dict({ { "password", "hunter2" }, { "sid", "session-secret-value" },
        { "localKey", "0123456789abcdef0123" }, { "screen", "home" } }));
    settle();
    auto rows = store()->all(Table::Origin);
    ASSERT_EQ(rows.size(), 1u);
    // Searches the whole JSON text, so a secret that survived under another key or deeper down
    // would be found as well.
    std::string text = rows[0].attributes.toJSON();
    for (const char* secret : { "hunter2", "session-secret-value", "0123456789abcdef0123" })
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // The rest of the dictionary must survive: cleaning removes the secret values, not the event.
    EXPECT_EQ(rows[0].attributes["screen"], Value("home"));
}

TEST_F(JVAPMCoreTest, TheNotificationRoadChoosesTheFormByItsKeys)
{
    startWithStub();
    auto& center = NSNotificationCenter::defaultCenter();
    center.post(JarvoSmartAPMEvent::kNotification, nullptr,
        Value::dict({ { "event", "sdk.plain" }, { "attributes", Value::dict({ { "a", 1 } }) } }));
    // A given eventId is used unchanged. The limit alone, with no handler beside it, does not keep
    // the event from being stored as a single row.
    center.post(JarvoSmartAPMEvent::kNotification, nullptr,
        Value::dict({ { "event", "sdk.id" }, { "eventId", "eid-given" }, { "limit", 5 } }));
    // Packs a batch into one attributes dictionary from the number of events and the list of them.
    auto handler = std::make_shared<JVAPMUnpackHandler>([](std::int64_t count, const Value& list) {
        return Value::dict({ { "count", count }, { "datas", list } });
    });
    // Two posts share one eventId, a limit of 1 and a handler. They end as a single row with count
    // 2, so neither is stored by itself.
    for (int i = 0; i < 2; ++i)
        center.post(JarvoSmartAPMEvent::kNotification, nullptr,
            Value::dict({ { "event", "sdk.batch" }, { "eventId", "batch-1" }, { "limit", 1 },
                { "attributes", Value::dict({ { "i", i } }) }, { "handler", Value(std::static_pointer_cast<NSObject>(handler)) } }));
    settle();
    auto rows = store()->all(Table::Origin);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].eventTag, "sdk.plain");
    EXPECT_EQ(rows[1].eventTag, "sdk.id");
    EXPECT_EQ(rows[1].eventID, "eid-given");
    EXPECT_EQ(rows[2].eventTag, "sdk.batch");
    EXPECT_EQ(rows[2].event, "Event");
    // A batch row gets an id of its own, made from the shared eventId with a prefix and a suffix,
    // unlike the single event above that keeps the given one.
    EXPECT_TRUE(rows[2].eventID.starts_with("eid-batch-1-")) << rows[2].eventID;
    EXPECT_EQ(rows[2].attributes["count"], Value(2));
}

TEST_F(JVAPMCoreTest, FacadesAreOffAfterStopAndOnAgainAfterStart)
{
    startWithStub();
    EXPECT_TRUE(JarvoSmartAPMEvent::isStarted() && JarvoSmartAPMTrack::isStarted() && JarvoSmartAPMError::isStarted()
        && JarvoSmartAPMAutoTrack::isStarted());
    // Held from before the stop, so that the empty sync below waits on the thread that was running
    // then. The gates are read only once the work left on it is through.
    auto old = JVAPM::APMThread();
    JVAPM::stop();
    old->sync([] {});
    // Negating the "or" demands that all four are off. One facade left on would fail it.
    EXPECT_FALSE(JarvoSmartAPMEvent::isStarted() || JarvoSmartAPMTrack::isStarted() || JarvoSmartAPMError::isStarted()
        || JarvoSmartAPMAutoTrack::isStarted());
    // Sent while stopped, so it is dropped rather than kept for the next start, as the empty table
    // at the end shows.
    JVAPM::sendEvent("after-stop", Value::dict());
    JVAPM::start();
    settle();
    EXPECT_TRUE(JarvoSmartAPMEvent::isStarted());
    EXPECT_EQ(store()->count(Table::Origin), 0u);
}

TEST_F(JVAPMCoreTest, EachActivationStartsANewSession)
{
    startWithStub();
    std::string first = JVAPM::sessionID();
    // Session ids are told apart by the second, so the clock has to move before the next
    // activation.
    clock->advance(2.0);
    NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    settle();
    std::string second = JVAPM::sessionID();
    EXPECT_NE(first, second);
    // The id is the time of the activation in seconds: 1700000000 plus the 2 just advanced.
    EXPECT_EQ(second, "1700000002");
}

TEST(JVAPMPageView, PageNamesComeFromClassNames)
{
    struct Case {
        const char* className;
        const char* page;
    };
    // One underscore splits off a prefix: "Swift_Page" gives "Page", and "Trailing_" gives
    // nothing. With none, or with two as in "a_b_c", the whole name is kept.
    for (auto c : { Case { "JVHomeViewController", "JVHomeViewController" }, Case { "Swift_Page", "Page" },
             Case { "a_b_c", "a_b_c" }, Case { "Trailing_", "" } })
        EXPECT_EQ(JarvoSmartAPMPageView::pageName(c.className), c.page) << c.className;
}

class JVAPMTest_PageUnderTest : public UIViewController {
    JV_CLASS(JVAPMTest_PageUnderTest, UIViewController)
};

TEST_F(JVAPMCoreTest, TheControllerThatAppearedLastIsThePageOfCrashReports)
{
    startWithStub();
    // The current page is static and may still hold a name from an earlier test, so it is cleared
    // before the checks and again at the end.
    JarvoSmartAPMPageView::setJvCurrentVc("");
    auto page = std::make_shared<JVAPMTest_PageUnderTest>();
    // Beginning the transition only announces the page. Ending it is what makes the controller
    // count as appeared.
    page->beginAppearanceTransition(true, false);
    EXPECT_EQ(JarvoSmartAPMPageView::jvCurrentVc(), "") << "not before it has appeared";
    page->endAppearanceTransition();
    EXPECT_EQ(JarvoSmartAPMPageView::jvCurrentVc(), "PageUnderTest");
    // Still followed once the APM has stopped.
    resetAnalytics();
    auto plain = std::make_shared<UIViewController>();
    plain->beginAppearanceTransition(true, false);
    plain->endAppearanceTransition();
    EXPECT_EQ(JarvoSmartAPMPageView::jvCurrentVc(), "UIViewController");
    JarvoSmartAPMPageView::setJvCurrentVc("");
}

TEST_F(JVAPMCoreTest, APageFreedWhileOnScreenLeavesNoTimerBehind)
{
    startWithStub();
    // The count covers the whole process, so the test compares with the number found here instead
    // of zero.
    const std::size_t before = JarvoSmartAPMPageView::timedControllerCount();
    // Each controller is freed at the end of its pass without ever disappearing. Timers that
    // outlived them would raise the count by three.
    for (int i = 0; i < 3; ++i) {
        auto gone = std::make_shared<JVAPMTest_PageUnderTest>();
        gone->beginAppearanceTransition(true, false);
        gone->endAppearanceTransition();
    }
    EXPECT_EQ(JarvoSmartAPMPageView::timedControllerCount(), before) << "freed without disappearing";
    auto shown = std::make_shared<JVAPMTest_PageUnderTest>();
    shown->beginAppearanceTransition(true, false);
    shown->endAppearanceTransition();
    // Shows that the counter moves for a live page. Otherwise the check above would also hold if
    // nothing were ever timed.
    EXPECT_EQ(JarvoSmartAPMPageView::timedControllerCount(), before + 1);
    shown->beginAppearanceTransition(false, false);
    shown->endAppearanceTransition();
    EXPECT_EQ(JarvoSmartAPMPageView::timedControllerCount(), before);
    JarvoSmartAPMPageView::setJvCurrentVc("");
}

TEST(JVAPMModule, DeclaresTheServicesInOrderAndOneLaunchTask)
{
    JVAPMLibraryImpl module;
    auto services = module.registModuleServices();
    // Has to be fatal, because the loop below dereferences the optional.
    ASSERT_TRUE(services);
    std::vector<std::string> protocols;
    for (const auto& s : *services)
        protocols.push_back(s.protocol());
    // Compared as a list, so the order of registration and the exact spelling of each protocol
    // name both count.
    EXPECT_EQ(protocols, (std::vector<std::string> { "JarvoSmartAPMErrorProtocol", "JarvoSmartAPMEventProtocol",
                             "JarvoSmartAPMECrashProtocol", "JarvoSmartAPMTrackProtocol", "JarvoSmartAPMAutoTrackProtocol" }));
    EXPECT_EQ(module.registLaunchTasks(), (std::optional<std::vector<std::string>>(std::vector<std::string> { "JarvoSmartAPM" })));
    EXPECT_EQ(JarvoSmartAPM::runMode(), 666u);
    EXPECT_EQ(JarvoSmartAPM::priority(), 1000u);
}

} // namespace
