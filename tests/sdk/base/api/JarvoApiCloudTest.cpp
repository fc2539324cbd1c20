/*
 * Drives calls through JarvoSmartRequest and JarvoApi against the fixture's cloud on loopback,
 * from sealing and signing over transport to the reply check and the single callback. Injected
 * faults steer the failing cases, and results are read from three sides: the Outcome the caller
 * got, the calls the cloud received, and the events or log lines recorded meanwhile. The cloud,
 * the resolver and the SDK's settings keep state between calls, so cases clear faults and received
 * calls before they count. The JarvoApiTables tests at the end need no cloud and check static
 * helpers directly.
 */
#include <algorithm>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "sdk/base/api/JVAPMDataHandler.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/base/pinning/JarvoCertificateManager.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSURLError.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/LogLinesCapture.h"

namespace {

class JarvoApiCloudTest : public ApiCloudFixture { };

// A request whose data cannot be sealed (the cipher refuses).
class UnsealableRequest : public JarvoRequest {
    JV_CLASS(UnsealableRequest, JarvoRequest)
protected:
    // An empty optional is how sealing reports a refusal; both inputs are ignored, so it fails for
    // any data.
    std::optional<Bytes> sealBusinessParams(const Bytes&, const Bytes&) const override { return std::nullopt; }
};

TEST_F(JarvoApiCloudTest, RoundTripDeliversTheResultOnTheMainThread)
{
    signIn();
    Value params = Value::dict({ { "name", "Kitchen" }, { "size", 3 } });
    Outcome outcome = call(kEcho, params, Value::dict({ { "gid", 77 } }));
    ASSERT_TRUE(outcome.result) << (outcome.error ? outcome.error->description() : "");
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ((*outcome.result)["params"], params);
    EXPECT_EQ((*outcome.result)["gid"].stringValue(), "77");
    EXPECT_TRUE((*outcome.result)["signedIn"].boolValue());
    auto received = cloud->receivedCalls(kEcho);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].encrypted);
    EXPECT_TRUE(received[0].signatureValid);
    EXPECT_TRUE(received[0].timeValid);
    // The header may carry a port after the name, so only its leading part is compared.
    EXPECT_EQ(received[0].hostHeader.substr(0, cloud->apiHost().size()), cloud->apiHost());
    // A finished call must leave the service's list, or the count would grow with each request.
    EXPECT_EQ(service->runningCallCount(), 0u);
}

// Each row spoils the answer to one echo call and checks what the caller is told. A server symbol
// with its own mapping gets its own code, as GW_OFFLINE gives 1505; one without falls back to 1501
// but keeps the server's message, here "new".
TEST_F(JarvoApiCloudTest, ReplyCheckTable)
{
    struct Case {
        const char* what;
        CloudFault fault;
        long code;
        const char* message;
    };
    const Case cases[] = {
        { "no sign on an encrypted reply", CloudFault::make(kEcho, CloudFault::Kind::UnsignedReply), 1501,
            "https response sign error" },
        { "wrong sign", CloudFault::make(kEcho, CloudFault::Kind::WrongSign), 1501, "https response sign error" },
        { "array reply", CloudFault::make(kEcho, CloudFault::Kind::ArrayReply), 1501, "https response is error" },
        { "server error symbol", CloudFault::serverError(kEcho, "GW_OFFLINE", "offline"), 1505, "offline" },
        { "unknown symbol", CloudFault::serverError(kEcho, "SOMETHING_NEW", "new"), 1501, "new" },
    };
    for (const auto& c : cases) {
        // Drops the fault of the row before, so that only this row's fault shapes the answer.
        cloud->clearFaults();
        cloud->injectFault(c.fault);
        // Made anew for each row, so the counts below cover this one call.
        Recorder events(JarvoSmartAPMEventNotification);
        Outcome outcome = call(kEcho, Value::dict({ { "k", 1 } }));
        ASSERT_TRUE(outcome.error) << c.what;
        EXPECT_EQ(outcome.calls, 1) << c.what;
        EXPECT_EQ(outcome.error->code(), c.code) << c.what;
        EXPECT_EQ(outcome.error->message(), c.message) << c.what;
        // Every call reports one API event; a sign error one more.
        std::size_t apiEvents = 0;
        std::size_t signEvents = 0;
        for (const auto& e : events.all()) {
            apiEvents += e["event"].stringValue() == JarvoApi::kAPIEvent;
            signEvents += e["event"].stringValue() == JarvoApi::kSignErrorEvent;
        }
        EXPECT_EQ(apiEvents, 1u) << c.what;
        // The code cannot decide this, since the array reply and the unknown symbol are 1501 too
        // without being sign errors; the message does. Wrapping the literal in std::string makes
        // the comparison one of text, not of pointers.
        EXPECT_EQ(signEvents, c.message == std::string("https response sign error") ? 1u : 0u) << c.what;
    }
}

TEST_F(JarvoApiCloudTest, ExpiredTimeCorrectsTheClockOffset)
{
    // The cloud's clock runs an hour ahead, so the time in the first call is refused. That call
    // still fails with 1504 and is not repeated by itself, but the difference of 3600 seconds is
    // stored as the offset that later calls use.
    cloud->setClockSkew(3600);
    Outcome outcome = call(kEcho);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), 1504);
    EXPECT_DOUBLE_EQ(JVSDKUserDefault::jvsdk_getUserDefault(JVTimeOffsetKey).doubleValue(), 3600.0);
    // The next call carries the corrected time and passes.
    Outcome again = call(kEcho);
    EXPECT_TRUE(again.result) << (again.error ? again.error->description() : "");
}

TEST_F(JarvoApiCloudTest, SessionErrorsClearTheSessionAndNotifyOnce)
{
    for (const char* symbol : { "USER_SESSION_INVALID", "USER_SESSION_LOSS" }) {
        // The pass before ended with the user signed out, so each symbol needs a session of its
        // own to clear.
        signIn(std::string("uid-") + symbol);
        cloud->clearFaults();
        cloud->injectFault(CloudFault::serverError(kEcho, symbol, "session"));
        Recorder invalid(JarvoSmartUserNotificationUserSessionInvalid);
        Outcome outcome = call(kEcho);
        ASSERT_TRUE(outcome.error) << symbol;
        // Both symbols end the session in the same way but stay distinct for the caller: invalid
        // is 1510, loss is 1509.
        EXPECT_EQ(outcome.error->code(), std::string(symbol) == "USER_SESSION_INVALID" ? 1510 : 1509);
        EXPECT_FALSE(JarvoUser::isLogin()) << symbol;
        EXPECT_EQ(invalid.all().size(), 1u) << symbol;
    }
}

TEST_F(JarvoApiCloudTest, TransportFailuresBecome1500)
{
    // The SDK's own tables, as the app ships them, in each language.
    const auto saved = NSBundle::mainBundle();
    // Messages are looked up in the main bundle, which is shared by the whole process; the saved
    // one goes back in after the loop.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    struct Case {
        const char* what;
        const char* language;
        CloudFault fault;
        std::string message;
        // What made the call fail, kept under the 1500: the reader's
        // refusal of a body that is no envelope, the transport's error.
        std::string underlyingDomain;
        long underlyingCode;
    };
    // Each fault runs in two languages: the message changes, while the 1500 and the underlying
    // error stay the same. The 502 fails when its HTML body is read, so the underlying error is
    // the reader's and the status shows only in the message.
    const Case cases[] = {
        { "bad gateway", "en-US", CloudFault::httpStatus(kEcho, 502, "<html>bad gateway</html>"), "Server error (502). Try again later.", "NSCocoaErrorDomain", 3840 },
        { "bad gateway", "zh-Hans-CN", CloudFault::httpStatus(kEcho, 502, "<html>bad gateway</html>"), "服务器错误（502），请稍后重试", "NSCocoaErrorDomain", 3840 },
        { "dropped", "en-US", CloudFault::make(kEcho, CloudFault::Kind::DropConnection), "Network error. Please check your connection.", NSURLErrorDomain, NSURLErrorNetworkConnectionLost },
        { "dropped", "zh-Hans-CN", CloudFault::make(kEcho, CloudFault::Kind::DropConnection), "网络错误，请检查网络连接", NSURLErrorDomain, NSURLErrorNetworkConnectionLost },
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so each row's language ends before the next one is set.
        testsupport::ScopedLanguage language(c.language);
        cloud->clearFaults();
        cloud->injectFault(c.fault);
        Outcome outcome = call(kEcho);
        ASSERT_TRUE(outcome.error) << c.what;
        EXPECT_EQ(outcome.error->code(), 1500) << c.what;
        EXPECT_EQ(outcome.error->message(), c.message) << c.what << " in " << c.language;
        ASSERT_NE(outcome.error->underlyingError(), nullptr) << c.what;
        EXPECT_EQ(outcome.error->underlyingError()->domain(), c.underlyingDomain) << c.what;
        EXPECT_EQ(outcome.error->underlyingError()->code(), c.underlyingCode) << c.what;
    }
    NSBundle::setMainBundle(saved);
}

TEST_F(JarvoApiCloudTest, StatusFiveHundredWithAnEnvelopeIsReadAsAReply)
{
    // The body decides, not the status: the 502 with an HTML body becomes 1500 as a transport
    // failure, while this 500 holds a readable envelope and gets as far as the reply check, which
    // gives 1501.
    cloud->injectFault(CloudFault::httpStatus(kEcho, 500, "{\"success\":true,\"result\":{\"x\":1}}"));
    Outcome outcome = call(kEcho);
    // Read by the reply check, which refuses it for carrying no sign.
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), 1501);
}

TEST_F(JarvoApiCloudTest, AnAddressThatFailsFallsBackOnceToTheName)
{
    // 127.0.0.3 is on loopback but nothing listens there.
    resolveApiHostTo("127.0.0.3");
    auto dns = JarvoSmartHTTPDNS::sharedInstance();
    cloud->clearReceived();
    Recorder events(JarvoSmartAPMEventNotification);

    Outcome outcome = call(kEcho, Value::dict({ { "n", 1 } }));
    ASSERT_TRUE(outcome.result) << (outcome.error ? outcome.error->description() : "");
    EXPECT_TRUE(dns->isDegradated(cloud->apiHost()));
    auto received = cloud->receivedCalls(kEcho);
    // The failed attempt never reached the cloud, so one received call is right even though two
    // were tried.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].localAddress, "127.0.0.1");
    std::size_t degradeEvents = 0;
    for (const auto& e : events.all())
        degradeEvents += e["event"].stringValue() == JarvoApi::kDegradeEvent;
    EXPECT_EQ(degradeEvents, 1u);
    // Degraded: the next request goes by name straight away.
    auto request = JarvoRequest::requestWithApiName(kEcho, "1.0");
    // Building is enough to see which URL is chosen; this request is not sent.
    EXPECT_FALSE(request->build());
    EXPECT_EQ(request->URL(), cloud->apiUrl());
}

// The API events of the notifications recorded.
std::vector<Value> apiEventsIn(const std::vector<Value>& all)
{
    std::vector<Value> found;
    for (const auto& e : all)
        if (e["event"].stringValue() == JarvoApi::kAPIEvent)
            found.push_back(e);
    return found;
}

TEST_F(JarvoApiCloudTest, TheApiEventCarriesTheCallAndItsTimings)
{
    // Records across all three calls, so the events are found by position: 0 is the good call, 1
    // the dropped connection, 2 the array reply.
    Recorder events(JarvoSmartAPMEventNotification);
    ASSERT_TRUE(call(kEcho, Value(), Value(), "2.1").result);
    cloud->injectFault(CloudFault::make(kEcho, CloudFault::Kind::DropConnection));
    ASSERT_TRUE(call(kEcho, Value(), Value(), "2.1").error);
    // A reply the check refuses still counts as a success: only the
    // transport failed the second call.
    cloud->injectFault(CloudFault::make(kEcho, CloudFault::Kind::ArrayReply));
    ASSERT_TRUE(call(kEcho, Value(), Value(), "2.1").error);

    auto api = apiEventsIn(events.all());
    ASSERT_EQ(api.size(), 3u);
    for (std::size_t i = 0; i < api.size(); ++i) {
        const Value& e = api[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(e["eventId"].stringValue(), "API_TAG_2");
        EXPECT_EQ(e["limit"].intValue(), 30);
        auto handler = e["handler"].objectAs<JVAPMDataHandler>();
        ASSERT_TRUE(handler);
        Value collected = Value::array({ Value::dict({ { "a", kEcho } }) });
        // The handler puts the collected list under "datas" and leaves its entries as they are.
        EXPECT_EQ(handler->handle(collected), Value::dict({ { "datas", collected } }));
        const Value& att = e["attributes"];
        EXPECT_EQ(att["a"].stringValue(), kEcho);
        EXPECT_EQ(att["v"].stringValue(), "2.1");
        // These calls went by name; a call sent to a resolved address reports true here.
        EXPECT_FALSE(att["isIP"].boolValue());
        EXPECT_EQ(att["rc"].intValue(), 0);
        EXPECT_GE(att["mc"].intValue(), 1);
        for (const char* key : { "at", "dt", "ct", "tt" }) {
            // These timings travel as text made of digits only, so a sign, a decimal point or a
            // unit would fail the check.
            ASSERT_TRUE(att[key].isString()) << key;
            const std::string text = att[key].stringValue();
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << key << " " << text;
        }
    }
    // A call that got a reply carries its duration in "t" and no "code". The dropped call, checked
    // below, is the reverse: a "code" and no "t".
    for (std::size_t i : { 0u, 2u }) {
        EXPECT_TRUE(api[i]["attributes"]["success"].boolValue()) << i;
        EXPECT_TRUE(api[i]["attributes"]["t"].isNumber()) << i;
        EXPECT_GE(api[i]["attributes"]["t"].intValue(), 0) << i;
        EXPECT_TRUE(api[i]["attributes"]["code"].isNil()) << i;
    }
    const Value& failed = api[1]["attributes"];
    // The type is checked first so that a missing "success" cannot pass for false.
    EXPECT_TRUE(failed["success"].isBool());
    EXPECT_FALSE(failed["success"].boolValue());
    // The event carries the transport's own code, not the 1500 the caller is given.
    EXPECT_EQ(failed["code"].intValue(), NSURLErrorNetworkConnectionLost);
    EXPECT_TRUE(failed["t"].isNil());
}

// In both cases the address itself works and the call is lost in a way that going by name would
// not mend, so there must be no second attempt and no degrading. The dropped connection can use
// the blocking helper; the cancelled call is started by hand, because it has to be cancelled while
// it is still running.
TEST_F(JarvoApiCloudTest, AddressFailuresThatWouldFailByNameTooAreNotRetried)
{
    struct Case {
        const char* what;
        long code;
    };
    const Case cases[] = {
        { "connection lost", NSURLErrorNetworkConnectionLost },
        { "cancelled", NSURLErrorCancelled },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fatal failure inside the helper returns only from the helper; this wrapper makes it
        // end the test as well.
        ASSERT_NO_FATAL_FAILURE(resolveApiHostTo("127.0.0.1"));
        auto dns = JarvoSmartHTTPDNS::sharedInstance();
        cloud->clearFaults();
        cloud->clearReceived();
        Recorder events(JarvoSmartAPMEventNotification);
        Outcome outcome;
        if (c.code == NSURLErrorCancelled) {
            cloud->injectFault(CloudFault::make(kEcho, CloudFault::Kind::Hold));
            // Shared with the callbacks, so it outlives this block if a wait below fails and the
            // test returns before the call has ended.
            auto seen = std::make_shared<Outcome>();
            service->requestWithApiName(kEcho, Value(), "1.0", [seen](const Value&) { seen->calls++; },
                [seen](const NSError& e) {
                    seen->calls++;
                    seen->error = e;
                });
            // Waits until the cloud holds the request. Cancelled any earlier, it might never have
            // arrived, and the count of one received call below would not hold.
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));
            service->cancel();
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return seen->calls > 0; }, 20.0));
            // Let go only after the callback has come, so the failure seen is the cancel and not
            // the cloud's answer.
            cloud->releaseHeld();
            ASSERT_TRUE(callsAnswered());
            // The cloud logs the call it held once it lets it go, whether or
            // not its caller is still there.
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return !cloud->receivedCalls(kEcho).empty(); }, 20.0));
            outcome = *seen;
        } else {
            cloud->injectFault(CloudFault::make(kEcho, CloudFault::Kind::DropConnection));
            outcome = call(kEcho);
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.error->code(), 1500);
        ASSERT_NE(outcome.error->underlyingError(), nullptr);
        // The caller's code is 1500 in both cases; only the underlying error tells a cancel from a
        // lost connection.
        EXPECT_EQ(outcome.error->underlyingError()->code(), c.code);
        // One attempt, by address; the host keeps its address.
        EXPECT_EQ(cloud->receivedCalls(kEcho).size(), 1u);
        EXPECT_FALSE(dns->isDegradated(cloud->apiHost()));
        auto all = events.all();
        std::size_t degradeEvents = 0;
        for (const auto& e : all)
            degradeEvents += e["event"].stringValue() == JarvoApi::kDegradeEvent;
        EXPECT_EQ(degradeEvents, 0u);
        auto api = apiEventsIn(all);
        ASSERT_EQ(api.size(), 1u);
        EXPECT_EQ(api[0]["attributes"]["code"].intValue(), c.code);
        // A cancelled task collects no timings.
        if (c.code != NSURLErrorCancelled) {
            EXPECT_TRUE(api[0]["attributes"]["isIP"].boolValue());
        }
    }
}

TEST_F(JarvoApiCloudTest, TheRealTimeLogCallWritesNoRequestLine)
{
    const char* realTimeLog = "m.dravo.app.real.time.log";
    signIn();
    // Opened after signing in, so the lines of the sign-in are not among those searched.
    testsupport::LogLinesCapture lines;
    Recorder events(JarvoSmartAPMEventNotification);
    Outcome logged = call(realTimeLog, Value::dict({ { "logs", Value::array() } }));
    // Success or failure does not matter here, only that the call is answered once.
    EXPECT_EQ(logged.calls, 1);
    EXPECT_EQ(cloud->receivedCalls(realTimeLog).size(), 1u);
    ASSERT_TRUE(call(kEcho).result);
    std::size_t echoLines = 0;
    for (const auto& line : lines.entries()) {
        const std::string message = line["message"].stringValue();
        if (message.find("[JVRequest] request:") == std::string::npos)
            continue;
        // Only the request line is held back for this call: it is still sent, and it still reports
        // an API event, as the end of the test shows.
        EXPECT_EQ(message.find(realTimeLog), std::string::npos) << message;
        echoLines += message.find(kEcho) != std::string::npos;
    }
    // The ordinary call does write its line, which shows that the capture works and that the
    // missing line above means something.
    EXPECT_EQ(echoLines, 1u);
    auto api = apiEventsIn(events.all());
    ASSERT_EQ(api.size(), 2u);
    EXPECT_EQ(api[0]["attributes"]["a"].stringValue(), realTimeLog);
}

TEST_F(JarvoApiCloudTest, ARequestWhoseDataCannotBeSealedIsNeverSent)
{
    signIn();
    cloud->clearReceived();
    auto request = std::make_shared<UnsealableRequest>();
    // Created directly so that the overriding class is the one used; the name and version
    // therefore have to be set here before the request is posted.
    request->initConfig(kEcho, "1.0");
    request->setPostParams(Value::dict({ { "name", "Kitchen" } }));
    std::optional<NSError> failed;
    int answers = 0;
    auto api = JarvoApi::create();
    api->postWithRequest(request, [&](const Value&) { ++answers; },
        [&](const NSError& e) {
            ++answers;
            failed = e;
        });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
    // Gives a second callback, if one were queued, the chance to run before the answers are
    // counted.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(failed);
    // The refusal reaches the caller as an ordinary failure whose message names the cause.
    EXPECT_NE(failed->message().find("could not be encrypted"), std::string::npos) << failed->message();
    EXPECT_TRUE(cloud->receivedCalls(kEcho).empty());
    // The failure comes before a sign is added, so the request is left with none.
    EXPECT_FALSE(request->commonParams().contains("sign"));
    // A call that ends before it is sent must still be taken off the count of those in flight.
    EXPECT_EQ(JarvoApi::callsInFlight(), 0u);
}

TEST_F(JarvoApiCloudTest, AnAddressThatAnswersKeepsTheHostNameForTLS)
{
    resolveApiHostTo("127.0.0.2");
    auto dns = JarvoSmartHTTPDNS::sharedInstance();
    cloud->clearReceived();
    Outcome outcome = call(kEcho);
    ASSERT_TRUE(outcome.result) << (outcome.error ? outcome.error->description() : "");
    auto received = cloud->receivedCalls(kEcho);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].localAddress, "127.0.0.2");
    // The connection was made to an address, yet the handshake still names the host. Without that,
    // the certificate would have to match 127.0.0.2.
    EXPECT_EQ(received[0].serverName, cloud->apiHost());
    EXPECT_FALSE(dns->isDegradated(cloud->apiHost()));
}

TEST_F(JarvoApiCloudTest, PinningAcceptsTheRightCertificateAndRefusesAWrongOne)
{
    auto pins = JarvoCertificateManager::sharedInstance();
    // Pinning is a switch on the shared SDK object, so it is turned off again at the end to keep
    // it out of other tests.
    JarvoSmartSDK::sharedInstance()->setUseSSLPinning(true);
    pins->setCertificateServiceURLs(cloud->url("/v1/certs_query"), cloud->url("/v1/certs_query"));

    // Builds a pin list for the API host that holds a single digest, so a match or a mismatch
    // hangs on that one value.
    auto entry = [&](const std::string& digest) {
        return JarvoCertificateModel::fromValue(Value::dict({ { "domain", cloud->apiHost() },
                                                    { "certs", Value::array({ Value::dict({ { "sha256", digest },
                                                                   { "eTime", 1'800'000'000.0 } }) }) } }))
            .value();
    };
    // Upper-case digests match too.
    std::string digest = cloud->serverIdentity().sha256;
    std::transform(digest.begin(), digest.end(), digest.begin(), ::toupper);
    pins->saveCerts({ entry(digest) });
    pins->fetchCertificate();
    Outcome accepted = call(kEcho);
    EXPECT_TRUE(accepted.result) << (accepted.error ? accepted.error->description() : "");

    // 64 characters is the length of a SHA-256 digest in hex, so this entry is well formed and
    // wrong only in its value.
    pins->saveCerts({ entry(std::string(64, 'a')) });
    pins->fetchCertificate();
    cloud->clearReceived();
    Outcome refused = call(kEcho);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), 1500);
    ASSERT_NE(refused.error->underlyingError(), nullptr) << "the refusal stays under the 1500";
    EXPECT_EQ(refused.error->underlyingError()->domain(), NSURLErrorDomain);
    EXPECT_EQ(refused.error->underlyingError()->code(), NSURLErrorServerCertificateUntrusted);
    // The certificate is refused during the handshake, before any request is written, so the cloud
    // never hears the call.
    EXPECT_EQ(cloud->receivedCount(kEcho), 0u);
    JarvoSmartSDK::sharedInstance()->setUseSSLPinning(false);
}

// Each attempt has its own URL session; later ones take up the connection
// an earlier one's handler accepted, with no handshake of their own.
TEST_F(JarvoApiCloudTest, LaterCallsTakeUpTheConnectionOfTheFirst)
{
    signIn();
    // HTTP-DNS looks the host up on a connection of its own; its first
    // handshake must not land among the calls counted.
    ASSERT_NO_FATAL_FAILURE(resolveApiHostTo("127.0.0.1"));
    cloud->clearReceived();
    ASSERT_TRUE(call(kEcho).result);
    // Taken after the first call, so its handshake is part of the baseline. Full and resumed ones
    // are added up because a resumed handshake would also mean a new connection; the three calls
    // that follow must leave the sum unchanged.
    std::size_t handshakes = cloud->fullHandshakes() + cloud->resumedHandshakes();
    for (int i = 0; i < 3; ++i) {
        Outcome outcome = call(kEcho);
        ASSERT_TRUE(outcome.result) << (outcome.error ? outcome.error->description() : "");
    }
    // Serves only the failure message: it lists each request the cloud heard, so that an extra
    // handshake can be traced to its call.
    std::string heard;
    for (const auto& r : cloud->received())
        heard += " " + r.path + (r.apiName.empty() ? "" : "(" + r.apiName + ")") + (r.tlsResumed ? "[resumed]" : "");
    EXPECT_EQ(cloud->fullHandshakes() + cloud->resumedHandshakes(), handshakes) << "a later call made a handshake;" << heard;
    auto received = cloud->receivedCalls(kEcho);
    // The first call and the three of the loop, each received once.
    ASSERT_EQ(received.size(), 4u);
    for (const auto& call : received)
        EXPECT_EQ(call.tlsGroup, "x25519");
    EXPECT_EQ(service->runningCallCount(), 0u);
}

TEST_F(JarvoApiCloudTest, SecretsNeverReachTheLog)
{
    CloudSession session = signIn();
    testsupport::LogLinesCapture lines;
    // The three calls end in different ways, and so reach different log lines: a good answer, an
    // error reply about the sign, and an answer of the wrong shape.
    Outcome ok = call(kEcho, Value::dict({ { "passwd", "5f933566e6a228758725650790720349" } }));
    ASSERT_TRUE(ok.result);
    cloud->injectFault(CloudFault::serverError(kEcho, "SING_VALIDATE_FALED", "bad sign"));
    call(kEcho);
    // An answer of the wrong shape is logged whole, so it is redacted too.
    cloud->injectFault(CloudFault::httpStatus(kEcho, 200, R"([{"localKey":"k","key":"0123456789abcdef0123456789abcdef"}])"));
    Outcome wrongShape = call(kEcho);
    ASSERT_TRUE(wrongShape.error);
    auto all = lines.entries();
    // With no lines captured, the loop below would pass without having checked anything.
    ASSERT_FALSE(all.empty());
    for (const auto& line : all) {
        std::string message = line["message"].stringValue();
        EXPECT_EQ(message.find(session.sid), std::string::npos) << message;
        EXPECT_EQ(message.find(session.ecode), std::string::npos) << message;
        EXPECT_EQ(message.find("5f933566e6a228758725650790720349"), std::string::npos) << message;
        EXPECT_EQ(message.find(kSecret), std::string::npos) << message;
        // Looks for the first 16 characters of the 32-character key, so a key that was cut short
        // in the log is found as well.
        EXPECT_EQ(message.find("0123456789abcdef"), std::string::npos) << message;
        EXPECT_EQ(line["module"].stringValue(), JVSDKLogModuleBaseKit);
        EXPECT_TRUE(line["isSDK"].boolValue());
    }
    // The signs are known only from what the cloud received, so each one is searched for in all
    // the lines.
    for (const auto& r : cloud->receivedCalls(kEcho))
        for (const auto& line : all)
            EXPECT_EQ(line["message"].stringValue().find(r.common["sign"].stringValue()), std::string::npos);
}

TEST_F(JarvoApiCloudTest, CancelEndsRunningCallsWith1500)
{
    // Cancelling with nothing running is allowed and does not keep the service from taking the
    // next call.
    service->cancel();
    cloud->injectFault(CloudFault::make(kEcho, CloudFault::Kind::Hold));
    auto outcome = std::make_shared<Outcome>();
    service->requestWithApiName(kEcho, Value(), "1.0", [outcome](const Value&) { outcome->calls++; },
        [outcome](const NSError& e) {
            outcome->calls++;
            outcome->error = e;
        });
    // The call has to be held by the cloud first, so that it is certainly running when the count
    // is read and the cancel comes.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));
    EXPECT_EQ(service->runningCallCount(), 1u);
    service->cancel();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return outcome->calls > 0; }, 20.0));
    cloud->releaseHeld();
    // The held answer is released after the cancel was reported; running the loop until idle would
    // let a late second callback show up in the count of one.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->error->code(), 1500);
    EXPECT_EQ(service->runningCallCount(), 0u);
}

TEST(JarvoApiTables, IsValidIP)
{
    for (const char* ok : { "192.168.1.1", "1.0.0.0", "255.255.255.255", "127.0.0.1" })
        EXPECT_TRUE(JarvoApi::isValidIP(ok)) << ok;
    for (const char* bad : { "0.1.2.3", "01.2.3.4", "256.1.1.1", "1.2.3", "a.b.c.d", "", "1.2.3.4.5", "api.kalvor.test" })
        EXPECT_FALSE(JarvoApi::isValidIP(bad)) << bad;
}

TEST(JarvoApiTables, AddressFailuresRetriedByName)
{
    // Aborted, cancelled, connection lost, offline: the name would fail too.
    for (long code : { 53L, -999L, -1005L, -1009L })
        EXPECT_FALSE(JarvoApi::retriesByNameAfter(code)) << code;
    // Neighbouring codes fall on different sides: 54 is retried and 53 is not, -1004 is and -1005
    // is not. A changed range or an off-by-one shows up here.
    for (long code : { -1L, -1001L, -1003L, -1004L, -1200L, -1202L, 54L })
        EXPECT_TRUE(JarvoApi::retriesByNameAfter(code)) << code;
}

TEST(JarvoApiTables, MaskingAndRedaction)
{
    // The mask gives away the length and nothing else: ten letters become "10 characters". An
    // empty value has its own text, so it can be told from a hidden one.
    EXPECT_EQ(JarvoApi::maskedForLog("abcdefghij"), "(10 characters, masked)");
    EXPECT_EQ(JarvoApi::maskedForLog(""), "(empty)");
    Value in = Value::dict({ { "sid", "s" }, { "sign", "x" }, { "name", "n" }, { "passwd", "p" }, { "code", "123456" },
        { "countryCode", "49" },
        { "list", Value::array({ Value::dict({ { "localKey", "k" }, { "devId", "d" } }) }) } });
    // Keys are matched whole: "code" is redacted, while "countryCode" keeps its 49. The search
    // goes down through arrays and dictionaries, so localKey inside the list is covered and the
    // devId beside it stays readable.
    Value out = JarvoApi::redactedForLog(in);
    EXPECT_EQ(out["name"].stringValue(), "n");
    EXPECT_EQ(out["countryCode"].stringValue(), "49");
    EXPECT_EQ(out["list"][0]["devId"].stringValue(), "d");
    for (const char* key : { "sid", "sign", "passwd", "code" })
        EXPECT_EQ(out[key].stringValue(), "<redacted>") << key;
    EXPECT_EQ(out["list"][0]["localKey"].stringValue(), "<redacted>");
    // The name on this list is the call whose request line is held back from the log; an ordinary
    // name is not on it.
    EXPECT_TRUE(JarvoApi::whiteListCheck("m.dravo.app.real.time.log"));
    EXPECT_FALSE(JarvoApi::whiteListCheck("jarvo.m.x"));
}

} // namespace
