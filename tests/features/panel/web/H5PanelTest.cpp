// The web panel on the engine: a bundle page sends "hybrid" commands and
// hears each answered once through JarvoWebView.onSuccess / onFailure; the
// pass-through is allow-listed and pinned to the panel's device; a page
// outside the bundle is never heard.

#include <gtest/gtest.h>

#include "features/panel/web/JVH5PanelViewController.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/webkit/WKBundleScheme.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"
#include "tools/cloud/CloudPanelCalls.h"
#include "tools/cloud/CloudStore.h"

using testsupport::HttpsTestServer;
using testsupport::HttpTestResponse;

namespace {

// The title goes from "panel" to "ready" when fireEvent is called with JarvoWebViewReady, so a
// test that waits for "ready" waits for the native side's event and not just for the load. Answers
// pile up in window.answers in arrival order, and the tests pick them by position. send() leaves
// by location.href, so a command reaches the native side as a navigation.
constexpr const char* kPanelPage = "<html><head><title>panel</title><script>"
                                   "window.answers = [];"
                                   "window.JarvoWebView = {"
                                   " onSuccess: function(id, o) { answers.push({id: id, ok: true, o: o}); },"
                                   " onFailure: function(id, o) { answers.push({id: id, ok: false, o: o}); },"
                                   " fireEvent: function(name, data) { if (name === 'JarvoWebViewReady') document.title = 'ready'; } };"
                                   "function send(u) { location.href = u; }"
                                   "</script></head><body>panel</body></html>";

// Each test starts with one panel already loaded and ready for "dev-web", a device of the
// signed-in user. Commands go out through run() or command(), and decided shows what reached the
// navigation handler.
class H5PanelTest : public ApiCloudFixture {
protected:
    testsupport::TempDir temp;
    std::shared_ptr<JVH5PanelViewController> screen;
    // Addresses the navigation handler was asked about since the recorder was put in. A test for
    // silence needs this: it shows the command did arrive before the missing answer is taken as a
    // refusal.
    std::vector<std::string> decided;

    void SetUp() override
    {
        // The base fixture goes first because the cloud and the sign-in used below come from it.
        ApiCloudFixture::SetUp();
        ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb must be installed";
        ASSERT_TRUE(WKWebView::startEngine());
        JVSLKVOperator::createKVInstance();
        signIn("uid-h5");
        auto home = cloud->store().createHome(CloudHome { 0, "uid-h5", "Home", "", 0, 0 });
        ASSERT_TRUE(home);
        ASSERT_TRUE(cloud->store().putDevice(CloudDevice { "dev-web", *home, "Plug", "p-web", "k", true, Value::dict() }));
        // A second device of the same product in a stranger's home. The allow-listed api call
        // below names it, to show that the panel's own device is asked for instead.
        auto other = cloud->store().createHome(CloudHome { 0, "someone", "Theirs", "", 0, 0 });
        ASSERT_TRUE(other);
        ASSERT_TRUE(cloud->store().putDevice(CloudDevice { "dev-theirs", *other, "Theirs", "p-web", "k", true, Value::dict() }));
        testsupport::writeFile(temp / "bundle/index.html", kPanelPage);

        // The ids, the device and the page address are all given before view() is called, since
        // the web view has to exist right after that call.
        screen = std::make_shared<JVH5PanelViewController>();
        screen->setDevId("dev-web");
        screen->setGwId("dev-web");
        auto model = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "dev-web" }, { "name", "Plug" },
            { "productId", "p-web" }, { "uiType", "H5" } }));
        model->setDps(Value::dict({ { "1", true } }));
        screen->setDevice(model);
        screen->setUrl((temp / "bundle/index.html").string());
        screen->view();
        ASSERT_TRUE(screen->webView());
        // The screen's own handler is kept and its decision handed back unchanged, so the recorder
        // only listens. Dropping that call would cut the screen off from the very navigations that
        // carry its commands.
        auto handler = screen->webView()->navigationDecisionHandler();
        screen->webView()->setNavigationDecisionHandler([this, handler](const WKNavigationAction& action) {
            decided.push_back(action.url);
            return handler(action);
        });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return screen->webView()->title() == "ready"; }, 30.0));
    }

    Value run(const std::string& script)
    {
        // Evaluation answers through a callback, so the run loop is turned until it has come. A
        // script that fails yields an empty Value, the same as a timeout, but only the timeout
        // fails the test.
        std::optional<Value> result;
        screen->webView()->evaluateJavaScript(script, [&](Result<Value> r) { result = r.value_or(Value()); });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return result.has_value(); }, 30.0)) << script;
        return result.value_or(Value());
    }

    // Sends one command and waits for its answer.
    Value command(const std::string& address, std::size_t count)
    {
        // toJSON() turns the address into a quoted script literal. The trailing ", 1" makes the
        // script's result a plain number instead of the undefined that send() returns.
        run("send(" + Value(address).toJSON() + "), 1");
        // count is the total of answers expected so far on this page, not per command: a third
        // command passes 3 and gets answers[2]. An extra answer would pass this ">=" and is caught
        // by the caller's own count.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return run("answers.length").intValue() >= std::int64_t(count); }, 30.0))
            << address << " answered " << screen->answeredCommands() << " decided " << decided.size()
            << " page " << screen->webView()->URL();
        return run("answers")[count - 1];
    }
};

// The whole parameter dictionary is one url-encoded JSON text after the "?", not a list of
// key=value pairs.
std::string query(const Value& parameters) { return "?" + jv_urlEncode(parameters.toJSON()); }

TEST_F(H5PanelTest, BundlePagesGetEveryCommandAnsweredOnce)
{
    // id is the call id the page must get back, and key picks the one field of the answer's object
    // that is compared with expected.
    struct Case {
        std::string address;
        std::int64_t id;
        bool ok;
        const char* key;
        Value expected;
    };
    // The rows also fix where the call id comes from: "x:3" with sid 5 answers 5, "x:8" without a
    // sid answers 8, neither gives 0, and the text "12" counts as 12. A dpId must be text: "1"
    // finds the data point, the number 1 does not.
    const Case cases[] = {
        { "hybrid://x:3/getDevInfo" + query(Value::dict({ { "sid", 5 } })), 5, true, "devId", Value("dev-web") },
        { "hybrid://x:8/getDevInfo", 8, true, "ret", Value("JV_SUCCESS") },
        { "hybrid://x/getDpData" + query(Value::dict({ { "dpId", "1" } })), 0, true, "value", Value(true) },
        { "hybrid://x/getDpData" + query(Value::dict({ { "dpId", 1 } })), 0, false, "ret", Value("no such data point") },
        { "hybrid://x/noSuchCommand", 0, false, "ret", Value("unknown command noSuchCommand") },
        { "hybrid://x/apiRequest" + query(Value::dict({ { "a", "jarvo.m.user.info.get" } })), 0, false, "ret",
            Value("api not allowed") },
        { "hybrid://x/apiRequest" + query(Value::dict({ { "a", "jarvo.m.device.get" }, { "sid", "12" },
              { "postData", Value::dict({ { "devId", "dev-theirs" } }) } })), 12, true, "devId", Value("dev-web") },
        { "hybrid://x/getDpHisTimeIndex" + query(Value::dict({ { "dpId", "1" } })), 0, true, "times",
            Value::array({ Value(1000) }) },
        { "hybrid://x/getDpHisTimeData" + query(Value::dict({ { "dpId", "1" }, { "start", "0" }, { "end", "2000" } })), 0,
            true, "list", Value::dict({ { "devId", "dev-web" }, { "dpId", "1" },
                { "dps", Value::array({ Value::dict({ { "timeStamp", 1000 }, { "value", true } }) }) } }) },
        { "hybrid://x/getDpHisTimeData" + query(Value::dict({ { "dpId", "1" }, { "start", "0" } })), 0, false, "ret",
            Value("dpId, start and end are needed") },
        { "hybrid://x/setWebViewTitle" + query(Value::dict({ { "titleName", "Plug" } })), 0, true, "ret", Value("JV_SUCCESS") },
    };
    std::size_t count = 0;
    // Must be stored before the history commands run. Its time of 1000 lies between the start of 0
    // and the end of 2000 asked for below, and is also the only entry expected from the time
    // index.
    CloudPanelCalls::addDpHistory(*cloud, "dev-web", "1", 1000, Value(true));
    for (const auto& c : cases) {
        Value answer = command(c.address, ++count);
        EXPECT_EQ(answer["id"].intValue(), c.id) << c.address;
        EXPECT_EQ(answer["ok"].boolValue(), c.ok) << c.address;
        EXPECT_EQ(answer["o"][c.key], c.expected) << c.address << " " << answer.toJSON();
    }
    // Counted on both sides: the screen's own counter and the page's array must each equal the
    // number of commands sent, so neither a doubled nor a dropped answer goes unseen.
    EXPECT_EQ(screen->answeredCommands(), count);
    EXPECT_EQ(run("answers.length").intValue(), std::int64_t(count)) << "one answer per command";
    EXPECT_EQ(screen->title(), "Plug");
    // The page asked for "dev-theirs", so this looks at what the cloud was really sent and not
    // only at the answer.
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.device.get").back().params["devId"].stringValue(), "dev-web")
        << "pinned to the panel's device";
}

TEST_F(H5PanelTest, APageOutsideTheBundleIsNeverHeard)
{
    testsupport::TestCertificateAuthority ca;
    auto identity = ca.issueServerIdentity({ "127.0.0.1" });
    HttpsTestServer server(identity);
    // The same page as in the bundle, served over https, so that its origin is the only thing that
    // differs from a page that is heard.
    server.route("/remote", HttpTestResponse::text(200, std::string(kPanelPage), { { "Content-Type", "text/html" } }));
    // Has to come before the navigation, because the server's certificate is issued by an
    // authority made up for this test.
    ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "127.0.0.1"));
    run("send(" + Value(server.url("/remote")).toJSON() + "), 1");
    // The bundle page already has the title "ready", so the title alone would be true at once. The
    // https address shows that the remote page has taken its place.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return screen->webView()->title() == "ready"
        && screen->webView()->URL().starts_with("https://"); }, 30.0));
    decided.clear();
    std::string address = "hybrid://x:3/getDevInfo";
    run("send(" + Value(address).toJSON() + "), 1");
    // First the command must be seen by the handler, then the loop runs dry so that an answer on
    // its way would arrive. Without both, a count of zero could simply mean that the test looked
    // too early.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return std::find(decided.begin(), decided.end(), address) != decided.end(); }, 30.0));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(screen->answeredCommands(), 0u);
    EXPECT_EQ(run("answers.length").intValue(), 0);
}

TEST_F(H5PanelTest, AFrameOfAnotherOriginInThePanelPageIsNeverHeard)
{
    testsupport::TestCertificateAuthority ca;
    auto identity = ca.issueServerIdentity({ "127.0.0.1" });
    HttpsTestServer server(identity);
    // The frame goes to whatever address it is sent, so the navigation starts in the frame and not
    // in the panel page. It reports "listening" only once its own listener is in place.
    server.route("/foreign", HttpTestResponse::text(200, "<script>addEventListener('message', function(e) { location.href = e.data; });"
                                                         "parent.postMessage('listening', '*');</script>",
        { { "Content-Type", "text/html" } }));
    ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "127.0.0.1"));
    // The page's listener is added before the frame is appended; the other way round the frame's
    // "listening" could be missed and the wait would run out.
    run("addEventListener('message', function(e) { if (e.data === 'listening') window.frameListens = true; });"
        "var f = document.createElement('iframe'); f.id = 'foreign'; f.src = " + Value(server.url("/foreign")).toJSON()
        + "; document.body.appendChild(f), 1");
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return run("window.frameListens === true").boolValue(); }, 30.0));
    std::string address = "hybrid://x:3/getDevInfo";
    decided.clear();
    run("document.getElementById('foreign').contentWindow.postMessage(" + Value(address).toJSON() + ", '*'), 1");
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return std::find(decided.begin(), decided.end(), address) != decided.end(); }, 30.0));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(screen->answeredCommands(), 0u);

    // The panel's own page is heard again once the frame is gone.
    run("document.getElementById('foreign').remove(), 1");
    // The expected total is still 1, because the frame's command added no answer to the page.
    Value answer = command(address, 1);
    EXPECT_EQ(answer["o"]["devId"].stringValue(), "dev-web");
}

TEST_F(H5PanelTest, EachDevicesPanelIsAnOriginOfItsOwn)
{
    // The device id is the host of the page's address, which is what separates the storage of two
    // panels. "dev-web" is used as it is, while "Dev_Other" is compared through hostFor.
    EXPECT_EQ(screen->webView()->URL(), "jvbundle://dev-web/index.html");
    run("localStorage.setItem('owner', 'dev-web'), 1");
    // This panel loads the very same file, so the device id alone makes its origin a different
    // one.
    auto other = std::make_shared<JVH5PanelViewController>();
    other->setDevId("Dev_Other");
    other->setUrl((temp / "bundle/index.html").string());
    other->view();
    ASSERT_TRUE(other->webView());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return other->webView()->title() == "ready"; }, 30.0));
    EXPECT_EQ(other->webView()->URL(), "jvbundle://" + WKBundleScheme::hostFor("Dev_Other") + "/index.html");
    std::optional<Value> seen;
    // A missing key gives null. A failed script is turned into "error" so that it cannot pass for
    // the null expected below.
    other->webView()->evaluateJavaScript("localStorage.getItem('owner')", [&](Result<Value> r) { seen = r.value_or(Value("error")); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return seen.has_value(); }, 30.0));
    EXPECT_EQ(*seen, Value::null()) << "one device's panel reads nothing of another's";
    EXPECT_EQ(run("localStorage.getItem('owner')").stringValue(), "dev-web");
    // Removes the key so that it does not stay behind in the storage of this origin.
    run("localStorage.clear(), 1");
}

} // namespace
