/*
 * Follows a route from text to the module that handles it. The first tests check the pieces alone:
 * turning a route into a URL, reading ports, percent encoding and query parsing. The fixture then
 * binds hosts to small handler modules, and openRoute is checked by what the handler received,
 * which every handler writes to one shared record. The application object can refuse a route
 * before a handler sees it, and the last tests cover that and the lifetime of bindings.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModuleApplicationBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceManager.h"
#include "modulekit/JVRouteURL.h"
#include "modulekit/NSURLJVRoute.h"
#include "tests/modulekit/ModuleTestSupport.h"

namespace {

// What one handler, or the application's check, was given. The scheme is optional so that a route
// written without one can be told from a route that has one.
struct RouteCall {
    std::string module;
    std::optional<std::string> scheme;
    std::string host;
    std::string path;
    Value params;
};

// One record shared by the handler modules, as a static that outlives each test. It must be reset
// before a call, or a route that reaches no handler would seem to have reached the previous one.
std::optional<RouteCall>& lastCall()
{
    static std::optional<RouteCall> call;
    return call;
}

class MKRouteModule : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(MKRouteModule, NSObject)
public:
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override
    {
        // className() gives the class of the actual object, so MKWebModule, which inherits this
        // handler unchanged, is recorded under its own name.
        lastCall() = RouteCall { className(), scheme, host, path, params };
        return m_answer;
    }
    // Returned to the caller as the outcome of the route, so a test can make a handler run and
    // still refuse.
    bool m_answer { true };
};
JV_REGISTER_CLASS(MKRouteModule);

class MKWebModule : public MKRouteModule {
    JV_CLASS(MKWebModule, MKRouteModule)
};
JV_REGISTER_CLASS(MKWebModule);

// Overrides only handleRouteWithSchema, the other spelling of the handler. The "legacy" route
// shows that a module with just this one is still called.
class MKSchemaOnlyModule : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(MKSchemaOnlyModule, NSObject)
public:
    std::optional<bool> handleRouteWithSchema(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override
    {
        lastCall() = RouteCall { className(), scheme, host, path, params };
        return true;
    }
};
JV_REGISTER_CLASS(MKSchemaOnlyModule);

// Declares the protocol but overrides neither handler. A route bound to it counts as not handled,
// the same result as for a route nobody registered.
class MKSilentModule : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(MKSilentModule, NSObject)
};
JV_REGISTER_CLASS(MKSilentModule);

// Stands in for the application object that may refuse a route. It keeps each question it is asked
// and answers with m_allow; the other methods return fixed values or do nothing.
class MKVetoApplication : public NSObject, public JVModuleApplicationBlueprint {
    JV_CLASS(MKVetoApplication, NSObject)
public:
    bool application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const Value&) override { return true; }
    void reloadRootViewController() override {}
    void resetRootViewController(const std::shared_ptr<UIViewController>&) override {}
    std::shared_ptr<UIViewController> currentRootViewController() override { return nullptr; }
    std::optional<bool> shouldOpenRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override
    {
        // Reuses RouteCall, with a fixed text in the module field since no module is involved yet.
        m_asked.push_back(RouteCall { "veto", scheme, host, path, params });
        return m_allow;
    }
    bool m_allow { true };
    std::vector<RouteCall> m_asked;
};
JV_REGISTER_CLASS(MKVetoApplication);

TEST(NSURLJVRouteTest, RoutesBecomeURLs)
{
    struct Case {
        Value route;
        std::optional<std::string> absolute; // nullopt: no URL
        std::string scheme;
        std::optional<std::string> host;
        std::string path;
    };
    // Put in front of routes that have no scheme, so that they can be parsed like any other URL.
    const std::string fake = kJVModuleRouteFakeScheme;
    // Spaces are encoded in a query but not in a host: "messageCenter?title=a b" becomes a URL
    // with a%20b, while "bad host/x" gives none. A query with a broken escape such as %ZZ is
    // dropped and the rest kept. absoluteString() keeps escapes that host() and path() decode, so
    // "my%20host/a%2Fb" reads as host "my host" and path "/a/b". Text outside ASCII in the host, a
    // second "#" and a Value that is not a string give no URL.
    const Case cases[] = {
        { Value("messageCenter"), fake + "://messageCenter", fake, "messageCenter", "" },
        { Value("messageCenter?title=a b"), fake + "://messageCenter?title=a%20b", fake, "messageCenter", "" },
        { Value("myapp://Detail/path?id=7"), "myapp://Detail/path?id=7", "myapp", "Detail", "/path" },
        { Value("://detail"), fake + "://detail", fake, "detail", "" },
        { Value("detail?next=a://b"), fake + "://detail?next=a%3A%2F%2Fb", fake, "detail", "" },
        { Value("detail?k=%ZZ"), fake + "://detail", fake, "detail", "" },
        { Value("my%20host/a%2Fb"), fake + "://my%20host/a%2Fb", fake, "my host", "/a/b" },
        { Value("host:8080/x"), fake + "://host:8080/x", fake, "host", "/x" },
        { Value("bad host/x"), std::nullopt, "", std::nullopt, "" },
        { Value("d\xC3\xA9tail"), std::nullopt, "", std::nullopt, "" },
        { Value("a#b#c"), std::nullopt, "", std::nullopt, "" },
        { Value(""), std::nullopt, "", std::nullopt, "" },
        { Value(7), std::nullopt, "", std::nullopt, "" },
    };
    for (const auto& c : cases) {
        // Adds the route to each failure message, since all cases share the same checks.
        SCOPED_TRACE(c.route.toJSON());
        auto url = jv_URLWithRoute(c.route);
        // Stops the test on a mismatch, so the code below never reads an absent URL or an absent
        // expected text.
        ASSERT_EQ(url.has_value(), c.absolute.has_value());
        if (!url)
            continue;
        EXPECT_EQ(url->absoluteString(), *c.absolute);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->path(), c.path);
    }
}

TEST(NSURLJVRouteTest, PortsAreReadOnlyWhenTheyAreNumbers)
{
    struct Case {
        const char* url;
        std::optional<long> port;
        const char* host;
    };
    // The URL parses in every case, and a port that cannot be used reads as absent: nothing after
    // the colon, "8x" and 99999999999 all give none, with the host still correct. User info before
    // "@" is not part of the host. An IPv6 address keeps its brackets, and the colons inside them
    // are not taken for the start of a port.
    const Case cases[] = {
        { "hybrid://app:3/pushActivatorEZModeView?%7B%7D", 3, "app" },
        { "https://user@example.test:8443/a", 8443, "example.test" },
        { "https://[::1]:9000/a", 9000, "[::1]" },
        { "https://[::1]/a", std::nullopt, "[::1]" },
        { "https://example.test/a", std::nullopt, "example.test" },
        { "https://example.test:/a", std::nullopt, "example.test" },
        { "https://example.test:8x/a", std::nullopt, "example.test" },
        { "https://example.test:99999999999/a", std::nullopt, "example.test" },
    };
    for (const auto& c : cases) {
        auto url = JVRouteURL::URLWithString(c.url);
        ASSERT_TRUE(url) << c.url;
        EXPECT_EQ(url->port(), c.port) << c.url;
        EXPECT_EQ(url->host(), std::optional<std::string>(c.host)) << c.url;
    }
}

TEST(NSURLJVRouteTest, PercentEncoding)
{
    // Letters, digits and "-._~" stay as they are, and everything else is encoded byte by byte, so
    // the two UTF-8 bytes C3 A9 become %C3%A9. "=", "&" and "/" are encoded too, which lets the
    // result stand as a single query value.
    const std::pair<const char*, const char*> cases[] = {
        { "a b", "a%20b" },
        { "\xC3\xA9", "%C3%A9" },
        { "-._~AZaz09", "-._~AZaz09" },
        { "a=b&c/d", "a%3Db%26c%2Fd" },
        { "", "" },
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(jv_routeUrlEncode(text), encoded) << text;
}

TEST(NSURLJVRouteTest, QueryParsing)
{
    struct Case {
        Value query;
        Value expected;
        // Cases that leave this out are decoded as UTF-8.
        NSStringEncoding encoding { NSUTF8StringEncoding };
    };
    // Both "&" and ";" separate pairs, and empty pieces between them are skipped. A piece needs
    // exactly one plain "=": "a=b=c" and "flag" are dropped, while "k=" gives an empty value.
    // Splitting comes before decoding, so "a%3D=b%3D%3D" yields the key "a=" with the value "b==".
    // For a repeated key the last value wins. Pairs that do not decode, such as %FF in UTF-8 or
    // the cut-off %4, are dropped one by one, which can leave an empty dictionary; a query that is
    // not a string gives a null Value instead.
    const Case cases[] = {
        { Value("a=1&b=2"), Value::dict({ { "a", "1" }, { "b", "2" } }) },
        { Value("a=1;;b=2&&c=3&;"), Value::dict({ { "a", "1" }, { "b", "2" }, { "c", "3" } }) },
        { Value("a=b=c&d=1"), Value::dict({ { "d", "1" } }) },
        { Value("a%3D=b%3D%3D"), Value::dict({ { "a=", "b==" } }) },
        { Value("flag&=v&k="), Value::dict({ { "", "v" }, { "k", "" } }) },
        { Value("a=1&a=2"), Value::dict({ { "a", "2" } }) },
        { Value("a=%E4%BD%A0"), Value::dict({ { "a", "\xE4\xBD\xA0" } }) },
        { Value("a=%FF&b=%G1&c=%4"), Value::dict() },
        { Value("a=%E9"), Value::dict({ { "a", "\xC3\xA9" } }), NSISOLatin1StringEncoding },
        { Value("a=%E9"), Value(), 99 },
        { Value(""), Value() },
        { Value(5), Value() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVModuleRouteManager::dictionaryFromQuery_usingEncoding(c.query, c.encoding), c.expected)
            << c.query.toJSON();
    // The shorter form takes no encoding argument, and it decodes escapes as well.
    EXPECT_EQ(jv_dictionaryFromRouteQuery(Value("x=%20")), Value::dict({ { "x", " " } }));
}

class JVModuleRouteManagerTest : public moduletest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // The record is static, so a call left over from an earlier test has to be cleared here.
        lastCall().reset();
        auto registry = JVModuleServiceManager::oneInstance();
        m_routes = JVModuleRouteManager::oneInstance();
        // The cast gives access to m_answer, which one test changes. The web module needs no cast
        // because it is only bound to a route.
        m_module = std::dynamic_pointer_cast<MKRouteModule>(registry->implOfModuleClass("MKRouteModule"));
        m_web = registry->implOfModuleClass("MKWebModule");
        m_routes->registRoute("MessageCenter", m_module);
        m_routes->registRoute("myapp://detail/ignored?x=1", m_module);
        // Web addresses are opened through this route, so without the binding no http or https
        // route would have a handler.
        m_routes->registRoute("jarvoweb", m_web);
        m_routes->registRoute("legacy", registry->implOfModuleClass("MKSchemaOnlyModule"));
        // The route table does not keep modules alive, and the fixture holds no pointer to this
        // module or the one before it. They depend on the registry that created them.
        m_routes->registRoute("silent", registry->implOfModuleClass("MKSilentModule"));
    }

    std::shared_ptr<JVModuleRouteManager> m_routes;
    std::shared_ptr<MKRouteModule> m_module;
    std::shared_ptr<NSObject> m_web;
};

TEST_F(JVModuleRouteManagerTest, OpeningRoutes)
{
    struct Case {
        const char* route;
        Value params;
        JVRouteOrigin origin;
        bool handled;
        const char* module; // nullptr: no handler called
        // Absent when the route was written without a scheme, so handlers do not see the one that
        // is added for parsing. It is absent for web addresses as well, since those arrive as the
        // web route.
        std::optional<std::string> scheme;
        // Given in the letter case of the route: "DETAIL" finds the module bound as "detail" but
        // reaches it unchanged.
        std::string host;
        std::string path;
        // Query values and the caller's params merged into one dictionary, plus the origin. The
        // caller's value replaces the one in the query, so "id=7" with { id: 8 } arrives as 8.
        Value expectedParams;
    };
    const char* app = JVModuleRouteManager::kRouteOriginApp;
    const char* external = JVModuleRouteManager::kRouteOriginExternal;
    const char* originKey = JVModuleRouteManager::kRouteOriginKey;
    const Case cases[] = {
        { "messagecenter", Value(), JVRouteOrigin::App, true, "MKRouteModule", std::nullopt, "messagecenter", "",
            Value::dict({ { originKey, app } }) },
        { "myapp://detail/path?id=7", Value::dict({ { "k", "v" } }), JVRouteOrigin::App, true, "MKRouteModule", "myapp",
            "detail", "/path", Value::dict({ { "id", "7" }, { "k", "v" }, { originKey, app } }) },
        { "myapp://DETAIL/path?id=7", Value::dict({ { "id", 8 } }), JVRouteOrigin::App, true, "MKRouteModule", "myapp",
            "DETAIL", "/path", Value::dict({ { "id", 8 }, { originKey, app } }) },
        { "HTTPS://example.com/a?b=c", Value::dict({ { "t", 1 } }), JVRouteOrigin::App, true, "MKWebModule", std::nullopt,
            "jarvoweb", "", Value::dict({ { "url", "HTTPS://example.com/a?b=c" }, { "t", 1 }, { originKey, app } }) },
        { "http://example.com/p", Value::dict({ { "url", "http://spoofed" } }), JVRouteOrigin::External, true, "MKWebModule",
            std::nullopt, "jarvoweb", "", Value::dict({ { "url", "http://example.com/p" }, { originKey, external } }) },
        { "detail?v=a%2520b", Value(), JVRouteOrigin::App, true, "MKRouteModule", std::nullopt, "detail", "",
            Value::dict({ { "v", "a b" }, { originKey, app } }) },
        { "detail?v=a==&w=a%3D%3D", Value(), JVRouteOrigin::App, true, "MKRouteModule", std::nullopt, "detail", "",
            Value::dict({ { "w", "a==" }, { originKey, app } }) },
        // Trust only goes down: a query or a caller cannot mark an outside route as the app's.
        { "detail?jv_routeOrigin=app", Value(), JVRouteOrigin::External, true, "MKRouteModule", std::nullopt, "detail", "",
            Value::dict({ { originKey, external } }) },
        { "detail", Value::dict({ { originKey, app } }), JVRouteOrigin::External, true, "MKRouteModule", std::nullopt,
            "detail", "", Value::dict({ { originKey, external } }) },
        { "detail?jv_routeOrigin=external", Value(), JVRouteOrigin::App, true, "MKRouteModule", std::nullopt, "detail", "",
            Value::dict({ { originKey, external } }) },
        { "jarvoSmart://jarvoweb?url=https%3A%2F%2Fevil.example", Value(), JVRouteOrigin::External, true, "MKWebModule",
            "jarvoSmart", "jarvoweb", "", Value::dict({ { "url", "https://evil.example" }, { originKey, external } }) },
        { "legacy", Value(), JVRouteOrigin::App, true, "MKSchemaOnlyModule", std::nullopt, "legacy", "",
            Value::dict({ { originKey, app } }) },
        { "silent", Value(), JVRouteOrigin::App, false, nullptr, std::nullopt, "", "", Value() },
        { "nobody", Value(), JVRouteOrigin::App, false, nullptr, std::nullopt, "", "", Value() },
        { "", Value(), JVRouteOrigin::App, false, nullptr, std::nullopt, "", "", Value() },
        { "bad route", Value(), JVRouteOrigin::App, false, nullptr, std::nullopt, "", "", Value() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        // Without this, a case that expects no handler would find the call of the case before it.
        lastCall().reset();
        EXPECT_EQ(m_routes->openRoute(c.route, c.params, c.origin), c.handled);
        if (!c.module) {
            EXPECT_FALSE(lastCall());
            continue;
        }
        ASSERT_TRUE(lastCall());
        EXPECT_EQ(lastCall()->module, c.module);
        EXPECT_EQ(lastCall()->scheme, c.scheme);
        EXPECT_EQ(lastCall()->host, c.host);
        EXPECT_EQ(lastCall()->path, c.path);
        // Compares the whole dictionary, so an extra key fails as well as a missing one. The JSON
        // text shows what arrived.
        EXPECT_EQ(lastCall()->params, c.expectedParams) << lastCall()->params.toJSON();
    }
}

TEST_F(JVModuleRouteManagerTest, HandlerAnswerIsTheResult)
{
    m_module->m_answer = false;
    EXPECT_FALSE(m_routes->openRoute("messageCenter", {}));
    // The handler did run, so false here is its own answer and not the result of a missing
    // binding.
    EXPECT_TRUE(lastCall());
}

TEST_F(JVModuleRouteManagerTest, ApplicationVetoStopsEveryRouteIncludingWebAddresses)
{
    auto registry = JVModuleServiceManager::oneInstance();
    // The application is found through the service registry, so registering it as the
    // implementation of this protocol is enough to have it asked about routes.
    registry->registService(JVModuleServiceInfo::of<JVModuleApplicationBlueprint, MKVetoApplication>());
    auto veto = std::dynamic_pointer_cast<MKVetoApplication>(registry->implOfModuleClass("MKVetoApplication"));

    veto->m_allow = false;
    EXPECT_FALSE(m_routes->openRoute("messageCenter?x=1", Value::dict({ { "y", 2 } })));
    // The refusal comes before the module is called, so no handler leaves a record.
    EXPECT_FALSE(lastCall());
    ASSERT_EQ(veto->m_asked.size(), 1u);
    EXPECT_EQ(veto->m_asked[0].scheme, std::nullopt);
    EXPECT_EQ(veto->m_asked[0].host, "messageCenter");
    // The application sees the params already merged: "x" from the query, as a string, and "y"
    // from the caller, still a number.
    EXPECT_EQ(veto->m_asked[0].params["x"].stringValue(), "1");
    EXPECT_EQ(veto->m_asked[0].params["y"].intValue(), 2);

    veto->m_allow = true;
    // Drops the question from the refused route, so that the indices below start with the web
    // address.
    veto->m_asked.clear();
    EXPECT_TRUE(m_routes->openRoute("https://example.com", {}));
    // Once for the address, once again for the web route it becomes.
    ASSERT_EQ(veto->m_asked.size(), 2u);
    EXPECT_EQ(veto->m_asked[0].scheme, "https");
    EXPECT_EQ(veto->m_asked[1].host, "jarvoweb");
}

TEST_F(JVModuleRouteManagerTest, FirstBindingStaysAndGoneModulesDropOut)
{
    auto other = std::make_shared<MKRouteModule>();
    // Hosts are compared without regard to letter case, so this is the same route as
    // "MessageCenter" and the earlier binding stays.
    m_routes->registRoute("messagecenter", other);
    EXPECT_EQ(m_routes->moduleOfRoute("MESSAGECENTER"), m_module);
    EXPECT_TRUE(m_routes->canOpenRoute("scheme://messageCenter/any?q=1"));

    auto shortLived = std::make_shared<MKRouteModule>();
    m_routes->registRoute("temporary", shortLived);
    EXPECT_TRUE(m_routes->canOpenRoute("temporary"));
    // The binding does not own the module. Releasing the last pointer makes the route unavailable
    // without a call to unregistRoute.
    shortLived.reset();
    EXPECT_FALSE(m_routes->canOpenRoute("temporary"));
    // A binding whose module is gone does not block the route, so the rule that the first one
    // stays applies only while that module lives.
    m_routes->registRoute("temporary", other);
    EXPECT_EQ(m_routes->moduleOfRoute("temporary"), other);

    m_routes->unregistRoute("MessageCenter");
    EXPECT_FALSE(m_routes->canOpenRoute("messageCenter"));
    EXPECT_FALSE(m_routes->canOpenRoute(""));
}

} // namespace
