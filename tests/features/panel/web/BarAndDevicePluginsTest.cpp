// The bar (plugin.nav), back swipe and bounce (plugin.ios), network state
// (plugin.net) and analytics (plugin.apm) plugins, called as the
// container calls them: each call ends once, events keep their callback,
// and a page that is not trusted reaches none of them.

#include <gtest/gtest.h>

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/plugins/JVHybridAPMPlugin.h"
#include "features/panel/web/plugins/JVHybridNavPlugin.h"
#include "features/panel/web/plugins/JVHybridNetPlugin.h"
#include "features/panel/web/plugins/JVHybridiOSPlugin.h"
#include "foundation/runtime/JarvoSmartAPMEventProtocol.h"
#include "foundation/runtime/JarvoSmartAPMTrackProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "tests/features/panel/web/PluginCalls.h"
#include "tests/features/panel/web/WebPageFixture.h"

namespace {

// Drives each plugin object directly through PluginCalls, which gathers every answer together with
// a flag telling whether the call ended, and compares the answers as JSON text. All tests but the
// last work on a container whose page is never opened; the last one loads real pages from the
// fixture's server and counts the messages the container refuses. The recorder writes one log line
// per analytics call, so one comparison checks order and arguments together. The icon loader, the
// reachability source and the module registrations outlive a test, so the tests that replace them
// put them back at their end.
class BarRecordingAnalytics : public NSObject, public JarvoSmartAPMEventProtocol, public JarvoSmartAPMTrackProtocol {
    JV_CLASS(BarRecordingAnalytics, NSObject)
public:
    std::vector<std::string> log;
    void event(const std::string& id, const Value& attributes) override { log.push_back("event " + id + " " + attributes.toJSON()); }
    void beginEvent(const std::string& id, const Value& a, const Value& i, const std::string& k) override { record("begin", id, a, i, k); }
    void trackEvent(const std::string& id, const Value& a, const Value& i, const std::string& k) override { record("stash", id, a, i, k); }
    void endEvent(const std::string& id, const Value& a, const Value& i, const std::string& k) override { record("end", id, a, i, k); }

private:
    // The identifier goes through Value so that it is logged as JSON, in quotes: a begin call for
    // "load" becomes begin load {"p":1} {"ms":20} "page-1". An empty identifier would still show
    // up as a pair of quotes.
    void record(const char* step, const std::string& id, const Value& a, const Value& i, const std::string& k)
    {
        log.push_back(std::string(step) + " " + id + " " + a.toJSON() + " " + i.toJSON() + " " + Value(k).toJSON());
    }
};

// The analytics test hands this class to JVModule::registService by its name as a string, so it
// has to be known under that name at run time.
JV_REGISTER_CLASS(BarRecordingAnalytics);

class BarAndDevicePluginsTest : public webtest::WebPageTest {
protected:
    webtest::PluginCalls calls;
    // One container per test, shared by every plugin the test makes. The bar checks read this same
    // object, which is how they see what a plugin did.
    std::shared_ptr<JVHybridContainerVC> container = JVHybridContainerVC::hybridVCWithUrl("https://localhost/x");

    // Hands over the container before the first call, since the plugins act on it. Calling this
    // twice gives two separate instances on one container; the network test uses them as two
    // pages.
    template<class P> std::shared_ptr<P> plugin()
    {
        auto made = std::make_shared<P>();
        made->setHybridContainerVC(container);
        return made;
    }
};

TEST_F(BarAndDevicePluginsTest, NavSetsTitleBarAndRightItemsWhoseTapsAreEvents)
{
    auto nav = plugin<JVHybridNavPlugin>();
    struct Case {
        Value title;
        std::string shown;
    };
    // The rows build on each other: the number and the dictionary are answered with success but
    // leave the "Help" of the first row standing, while an absent value clears the title.
    const Case titles[] = { { Value("Help"), "Help" }, { Value(5), "Help" }, { Value::dict(), "Help" }, { Value(), "" } };
    for (const auto& c : titles) {
        EXPECT_EQ(calls.once(*nav, "setTitle", c.title).toJSON(), R"({"success":true})");
        EXPECT_EQ(container->title(), c.shown) << c.title.toJSON();
    }
    calls.once(*nav, "setHidden", Value(true));
    EXPECT_TRUE(jv_topBarHidden(*container));
    // The bar is already hidden here, so a string read as false would show it again and fail the
    // next check.
    calls.once(*nav, "setHidden", Value("no"));
    EXPECT_TRUE(jv_topBarHidden(*container)) << "only a boolean counts";

    // A right item reports every tap and never ends its call.
    EXPECT_TRUE(nav->invoke("setRightItem", Value("Done"), calls.completion()));
    // The four titles and the two setHidden calls made six answers. The two taps below therefore
    // land at indexes 6 and 7.
    EXPECT_EQ(calls.answers.size(), 6u) << "a configuration answers nothing at once";
    auto item = jv_topBarRightItem(*container);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->normalTitle(), "Done");
    item->performAction();
    item->performAction();
    ASSERT_EQ(calls.answers.size(), 8u);
    for (std::size_t i : { 6u, 7u }) {
        EXPECT_EQ(calls.answers[i].first.toJSON(), R"({"success":true})");
        EXPECT_FALSE(calls.answers[i].second) << "the page's callback stays registered";
    }

    EXPECT_TRUE(nav->invoke("setRightItemAndBadge", Value::dict({ { "title", "Edit" }, { "badge", true } }), calls.completion()));
    item = jv_topBarRightItem(*container);
    // An assertion that stops the test, because the next lines go through both pointers.
    ASSERT_TRUE(item && item->decorateView());
    EXPECT_EQ(item->normalTitle(), "Edit");
    EXPECT_EQ(item->decorateView()->frame().size, CGSizeMake(8, 8));
    EXPECT_EQ(item->decorateLocation(), CGPointMake(1.04, 0.3));
    EXPECT_TRUE(nav->invoke("setRightItemAndBadge", Value::dict({ { "title", "Edit" } }), calls.completion()));
    EXPECT_EQ(jv_topBarRightItem(*container)->decorateView(), nullptr) << "no badge, no dot";
    // A bare string is enough for setRightItem but not here: this call needs a dictionary, and a
    // refused argument still ends the call.
    EXPECT_EQ(calls.once(*nav, "setRightItemAndBadge", Value("Edit")).toJSON(), R"({"errorCode":1202,"errorMsg":"","success":false})");

    // Removing: the call ends, the item goes, and old taps reach nobody.
    std::size_t before = calls.answers.size();
    EXPECT_EQ(calls.once(*nav, "setRightItem", Value::null()).toJSON(), R"({"success":true})");
    EXPECT_EQ(jv_topBarRightItem(*container), nullptr);
    // The pointer kept from before the removal lets the test tap an item that is no longer in the
    // bar. The count grows by one only, and that one is the answer to the removal itself.
    item->performAction();
    EXPECT_EQ(calls.answers.size(), before + 1);
}

TEST_F(BarAndDevicePluginsTest, AnIconThatArrivesAfterALaterConfigurationIsDropped)
{
    // Keeps each finish callback instead of loading anything, so the test decides when an icon
    // arrives, even after later calls.
    std::vector<std::pair<std::string, std::function<void(UIImagePtr)>>> pending;
    auto saved = JVHybridNavPlugin::iconLoader();
    JVHybridNavPlugin::iconLoader() = [&](const std::string& url, std::function<void(UIImagePtr)> done) {
        pending.push_back({ url, std::move(done) });
    };
    auto nav = plugin<JVHybridNavPlugin>();
    auto icon = UIImage::imageWithColor(UIColor::redColor(), CGSizeMake(64, 64));

    // The icon is asked for first, the title is set second, and only then is the icon delivered.
    // The late image must not replace the title that was configured after it.
    nav->invoke("setRightIcon", Value("https://localhost/late.png"), calls.completion());
    nav->invoke("setRightItem", Value("Done"), calls.completion());
    ASSERT_EQ(pending.size(), 1u);
    pending[0].second(icon);
    auto item = jv_topBarRightItem(*container);
    EXPECT_EQ(item->normalImage(), nullptr);
    EXPECT_EQ(item->normalTitle(), "Done");

    nav->invoke("setRightIcon", Value("https://localhost/icon.png"), calls.completion());
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].first, "https://localhost/icon.png");
    pending[1].second(icon);
    // The item was fetched before this second icon was asked for, so the check holds only if the
    // plugin updates the existing item in place. Image and title exclude each other: setting the
    // icon empties "Done".
    EXPECT_EQ(item->normalImage(), icon);
    EXPECT_EQ(item->normalTitle(), "");
    // The loaded image is 64 by 64, so the item's size is fixed by the plugin and not taken from
    // the image.
    EXPECT_EQ(item->size(), CGSizeMake(40, 40));
    // Keeps the icon in its own colours; a template image would be painted in the bar's tint.
    EXPECT_EQ(item->renderingMode(), UIImageRenderingMode::AlwaysOriginal);
    EXPECT_TRUE(calls.answers.empty()) << "configurations answer only taps";
    // The replacement loader refers to the local list above, so it must be gone before this test
    // returns.
    JVHybridNavPlugin::iconLoader() = saved;
}

TEST_F(BarAndDevicePluginsTest, IosTurnsBounceAndBackSwipeOnAndOff)
{
    auto web = WKWebView::make(CGRectMake(0, 0, 100, 100), {});
    ASSERT_TRUE(web);
    auto ios = plugin<JVHybridiOSPlugin>();
    // The plugin receives a reference, so the web view is declared before it and outlives it.
    ios->setWebView(*web);
    struct Case {
        const char* method;
        Value argument;
        const char* answer;
    };
    // The rows run in order on one plugin, and each read checks the write before it: the refused
    // "yes" leaves bouncing on, then false turns it off. The last row passes the number 1, which
    // is accepted as true and leads to the gesture type checked after the loop.
    const Case cases[] = {
        { "bouncesEnable", Value(), R"({"data":true,"success":true})" },
        { "setBouncesEnable", Value("yes"), R"({"errorCode":1202,"errorMsg":"","success":false})" },
        { "bouncesEnable", Value(), R"({"data":true,"success":true})" },
        { "setBouncesEnable", Value(false), R"({"success":true})" },
        { "bouncesEnable", Value(), R"({"data":false,"success":true})" },
        { "allowsBackGestures", Value(), R"({"data":true,"success":true})" },
        { "setAllowsBackGestures", Value::dict(), R"({"errorCode":1202,"errorMsg":"","success":false})" },
        { "setAllowsBackGestures", Value(false), R"({"success":true})" },
        { "allowsBackGestures", Value(), R"({"data":false,"success":true})" },
        { "setAllowsBackGestures", Value(1), R"({"success":true})" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(calls.once(*ios, c.method, c.argument).toJSON(), c.answer) << c.method << " " << c.argument.toJSON();
    EXPECT_EQ(jv_topBarPopGestureType(*container), 1u) << "true is the edge swipe";
}

TEST_F(BarAndDevicePluginsTest, NetReportsOnlyStatesThatDifferFromTheLastOneTold)
{
    auto network = std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi());
    Reachability::setSource(network);
    // The last reported state is shared by all instances. If it still held "WIFI" from earlier
    // use, the first observer would find nothing new and get no answer.
    JVHybridNetPlugin::lastReportedState().reset();
    // A collector for each page, so that it can be told which of them heard a change.
    webtest::PluginCalls first;
    webtest::PluginCalls second;
    auto page1 = plugin<JVHybridNetPlugin>();
    auto page2 = plugin<JVHybridNetPlugin>();

    page1->invoke("setStateObserver", Value(), first.completion());
    ASSERT_EQ(first.answers.size(), 1u);
    EXPECT_EQ(first.answers[0].first.toJSON(), R"({"data":"WIFI","success":true})");
    EXPECT_FALSE(first.answers[0].second);
    page2->invoke("setStateObserver", Value(), second.completion());
    // Lets queued notifications run first; without it the empty list would prove nothing.
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(second.answers.empty()) << "nothing changed since the last report";

    network->setState(NetworkState::notReachable());
    NSRunLoop::runUntilIdle();
    // Only the sum is checked, because either page may be the one that hears the change: one
    // answer for the first state and one for the loss of network make two.
    std::size_t told = first.answers.size() + second.answers.size();
    EXPECT_EQ(told, 2u) << "the first state, then the change told once in the app";

    // Passing false stops the observer, and this call, unlike the observing one, ends. Its answer
    // is one of the two added to the total below; the other is "WWAN" told to the second page.
    EXPECT_EQ(first.once(*page1, "setStateObserver", Value(false)).toJSON(), R"({"success":true})");
    network->setState(NetworkState::viaWWAN());
    NSRunLoop::runUntilIdle();
    ASSERT_FALSE(second.answers.empty());
    EXPECT_EQ(second.answers.back().first.toJSON(), R"({"data":"WWAN","success":true})");
    EXPECT_EQ(first.answers.size() + second.answers.size(), told + 2) << "the stopped page hears nothing";

    // Releases the only page still observing. The change to WiFi that follows then has nobody to
    // record it, so the last reported state stays at "WWAN".
    page2.reset();
    network->setState(NetworkState::viaWiFi());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(JVHybridNetPlugin::lastReportedState(), "WWAN") << "a released page observes nothing";
    Reachability::setSource(nullptr);
}

TEST_F(BarAndDevicePluginsTest, ApmPassesEventsAndTimedEventsToTheAnalyticsService)
{
    auto apm = plugin<JVHybridAPMPlugin>();
    EXPECT_EQ(calls.once(*apm, "event", Value::dict({ { "event", "e" } })).toJSON(), R"({"success":true})")
        << "without an analytics module the call still succeeds";
    // One class is registered for both protocols. The single log read at the end holds lines from
    // both, so both lead to the same instance.
    JVModule::registService("BarRecordingAnalytics", "JarvoSmartAPMEventProtocol");
    JVModule::registService("BarRecordingAnalytics", JarvoSmartAPMTrackProtocol::kProtocolName);
    struct Case {
        const char* method;
        Value argument;
        const char* answer;
    };
    Value full = Value::dict({ { "event", "load" }, { "attributes", Value::dict({ { "p", 1 } }) },
        { "infos", Value::dict({ { "ms", 20 } }) }, { "identifier", "page-1" } });
    // The first three rows lack a usable event name and must be refused before the service is
    // reached: the log below has four lines, one for each of the four rows that succeed.
    const Case cases[] = {
        { "event", Value::dict({ { "attributes", Value::dict() } }), R"({"errorCode":1202,"errorMsg":"","success":false})" },
        { "event", Value("e"), R"({"errorCode":1202,"errorMsg":"","success":false})" },
        { "endTrack", Value::dict({ { "identifier", "x" } }), R"({"errorCode":1202,"errorMsg":"","success":false})" },
        { "event", Value::dict({ { "event", "e" } }), R"({"success":true})" },
        { "beginTrack", full, R"({"success":true})" },
        { "stashTrack", full, R"({"success":true})" },
        { "endTrack", full, R"({"success":true})" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(calls.once(*apm, c.method, c.argument).toJSON(), c.answer) << c.method << " " << c.argument.toJSON();
    auto service = JVModule::moduleImplOfClass<BarRecordingAnalytics>();
    ASSERT_TRUE(service);
    // Missing attributes reach the service as null, and stashTrack arrives as trackEvent, which
    // the recorder logs as "stash".
    EXPECT_EQ(service->log, (std::vector<std::string> { "event e null", R"(begin load {"p":1} {"ms":20} "page-1")",
                                R"(stash load {"p":1} {"ms":20} "page-1")", R"(end load {"p":1} {"ms":20} "page-1")" }));
    // Drops the registrations, so that later tests start without this recorder.
    JVModuleManager::resetFramework();
}

TEST_F(BarAndDevicePluginsTest, APageThatIsNotTrustedReachesNoneOfThem)
{
    auto page = open(server->url("/trusted", "localhost"));
    ASSERT_TRUE(loaded(*page, "trusted"));
    // The page moves from the trusted host to another one inside the same container, which leaves
    // it able to send messages that must then be refused. The trailing ", 1" makes the script
    // evaluate to a plain number.
    run(*page, "location.href = " + Value(server->url("/second", "127.0.0.1")).toJSON() + ", 1");
    ASSERT_TRUE(loaded(*page, "second"));
    const char* untrustedCalls[] = { R"("plugin.popup.create", {url: "https://localhost/x"})", R"("plugin.ui.toast", "x")",
        R"("plugin.net.setStateObserver")", R"("plugin.apm.event", {event: "e"})", R"("plugin.ios.setBouncesEnable", false)",
        R"("plugin.nav.setRightItem", "x")", R"("appInfo.getAppInfo")", R"("phone.handlePhoneNumber", {phoneNumber: "1"})",
        R"("nav.gotoRouter", {router: "home"})", R"("page.handleOpen", {url: "https://localhost/x"})" };
    // Waiting for the refused count to reach the sent count after each call ties every refusal to
    // its own call. It also means that all messages have arrived before the empty answers and
    // routes are checked.
    std::size_t sent = 0;
    for (const char* call : untrustedCalls) {
        EXPECT_EQ(run(*page, std::string("ask(") + call + ")").stringValue(), "sent") << call;
        ++sent;
        ASSERT_TRUE(waitFor([&] { return page->refusedBridgeMessages() == sent; })) << call;
    }
    EXPECT_EQ(answers(*page).count(), 0u);
    EXPECT_TRUE(routes.empty());
}

} // namespace
