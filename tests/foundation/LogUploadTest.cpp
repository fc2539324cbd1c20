/*
 * Drives the log upload from signing to deletion against a local HTTPS server, with a fake host
 * standing in for the app. Log files go into a temporary directory under a manual clock, the fake
 * host answers the sign calls, and the server records the PUTs that follow. Sign replies wait on
 * the main queue, so a test has to run the run loop before it can see an outcome. The host, the
 * log setup and the sinks are shared by the whole process, so they are put back after use. Later
 * tests cover the event attributes, the alert text, the registered service class and the console
 * and debug logs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/log/JVLogDispatcher.h"
#include "foundation/log/JVLogLibraryHost.h"
#include "foundation/log/JVLogLibraryProtocolImpl.h"
#include "foundation/log/JVLoggerConsoleFormatter.h"
#include "foundation/log/JVLoggerDebugFileFormatter.h"
#include "foundation/log/JVLoggerImpl.h"
#include "foundation/log/JVLoggerService.h"
#include "foundation/log/JVLoggerUploadService.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::HttpTestRequest;
using testsupport::HttpTestResponse;

namespace {

// Plays the SDK's request facade and the app's other services. Sign calls
// are answered asynchronously on the main queue, as the facade does.
class FakeHost : public JVLogLibraryHost {
public:
    struct Call {
        std::string apiName;
        Value postData;
        std::string version;
    };
    // Answers a sign call with a result, or with an error.
    std::function<std::variant<Value, NSError>(const Call&)> answer;
    // Filled at the moment of the call, before any reply is delivered, so a test can count sign
    // calls without running the run loop.
    std::vector<Call> calls;
    std::vector<std::pair<std::string, Value>> events;
    std::string key { "appkey-123" };
    std::string commit;
    // While this is empty, events carry "UNKNOW" for both the uid and the account, whatever the
    // name is.
    std::optional<std::string> uid;
    std::optional<std::string> name;
    // The session the PUTs go through. It has to trust the test certificate authority, or the TLS
    // handshake with the local server fails.
    std::shared_ptr<NSURLSession> session;

    // The reply is worked out during the call and captured by value, but handed over later from
    // the main queue. Changing `answer` afterwards therefore does not alter replies already
    // queued, and neither callback runs before this method returns. `answer` must be set, since
    // calling an empty std::function throws.
    void requestWithApiName(const std::string& apiName, const Value& postData, const std::string& version,
        Success success, Failure failure) override
    {
        calls.push_back({ apiName, postData, version });
        auto reply = answer(calls.back());
        DispatchQueue::main()->async([reply, success, failure] {
            if (auto* result = std::get_if<Value>(&reply))
                success(*result);
            else
                failure(std::get<NSError>(reply));
        });
    }
    std::string appKey() const override { return key; }
    std::string gitCommitHash() const override { return commit; }
    std::optional<std::string> userId() const override { return uid; }
    std::optional<std::string> userName() const override { return name; }
    void sendEvent(const std::string& eventId, const Value& attributes) override { events.emplace_back(eventId, attributes); }
    std::shared_ptr<NSURLSession> uploadSession() const override { return session; }
};

// What one upload reported. The success callback fills `paths` and the failure callback fills
// `error`; both set `done`, which is what the run loop waits for.
struct Outcome {
    bool done { false };
    std::optional<std::vector<std::string>> paths;
    std::optional<NSError> error;
};

class LogUploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file names carry the time, so a fixed start makes them predictable: 1'700'000'000 is
        // 2023-11-14 22:13:20 UTC.
        m_clock = ManualClock::install(1'700'000'000.0);
        m_manager = std::make_shared<JVLogFileManager>((m_dir / "Logs").string(), "com.test.app");
        JVLoggerImpl::startLogWithFileManager(m_manager);

        // The server's certificate is issued by m_ca, which no system store knows, so the session
        // is told to trust it explicitly.
        auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
        config.setAdditionalTrustedCertificatesPEM(m_ca.certificatePem());
        m_host->session = NSURLSession::sessionWithConfiguration(config);
        // The default sign reply echoes the uploaded file name as the cloud key. The PUT for a
        // file then lands on "/oss/" plus that name, which is the path makeFile registers.
        m_host->answer = [this](const FakeHost::Call& call) -> std::variant<Value, NSError> {
            std::string file = call.postData["uploadFileName"].stringValue();
            return Value::dict({
                { "endUri", m_server.url("/oss/") },
                { "cloudkey", file },
                { "headers", Value::dict({ { "Content-Type", "text/plain" }, { "x-oss-date", "Tue, 14 Nov 2023" } }) },
            });
        };
        m_server.route("/oss/", HttpTestResponse::text(404, ""));
        JVLogLibraryHost::install(m_host);
    }
    void TearDown() override
    {
        // The installed host holds a lambda that points at this fixture, so it is taken out before
        // the fixture's members are destroyed.
        JVLogLibraryHost::install(nullptr);
        JVLoggerImpl::stopLog();
    }

    // A log file with `body`, a second later than the one before.
    JVLogFileInfo makeFile(const std::string& body)
    {
        // Without this step two files would be created at the same instant, leaving neither
        // distinct time stamps in their names nor a clear order of age. The first file of a test
        // gets 22:13:21, the second 22:13:22.
        m_clock->advance(1);
        auto info = m_manager->createNewLogFile();
        EXPECT_TRUE(info);
        testsupport::writeFile(info->filePath, body);
        // The status is looked up when the request arrives, not when the route is registered. A
        // test can thus create a file first and enter a refusal in m_status afterwards. The
        // contains check keeps operator[] from adding a zero status for paths that are not listed.
        m_server.route("/oss/" + underscored(info->fileName), [this](const HttpTestRequest& r) {
            return m_status.contains(r.path) ? HttpTestResponse::text(m_status[r.path], "denied")
                                             : HttpTestResponse::text(200, "");
        });
        return *info;
    }
    // Log file names contain a space, while the name sent for signing has an underscore there.
    // Routes and comparisons with the sent name need this form; paths on disk keep the space.
    static std::string underscored(std::string name)
    {
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    }
    // Runs a whole upload and returns its outcome. The callbacks write to the local `out` by
    // reference, so the wait has to finish before this returns. Tests that look at the state
    // between the call and the first reply start the service themselves.
    Outcome upload()
    {
        // Files the logger starts from now on get names of their own.
        m_clock->advance(1);
        Outcome out;
        JVLoggerUploadService::create()->uploadLogWithSuccess(
            [&](const std::vector<std::string>& paths) { out.done = true, out.paths = paths; },
            [&](const NSError& error) { out.done = true, out.error = error; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return out.done; }));
        return out;
    }
    // Copies out the PUT requests alone, in the order the server recorded them.
    std::vector<HttpTestRequest> puts() const
    {
        std::vector<HttpTestRequest> out;
        for (auto& r : m_server.requests())
            if (r.method == "PUT")
                out.push_back(r);
        return out;
    }

    testsupport::TempDir m_dir;
    std::shared_ptr<ManualClock> m_clock;
    std::shared_ptr<JVLogFileManager> m_manager;
    testsupport::TestCertificateAuthority m_ca;
    testsupport::HttpsTestServer m_server { m_ca.issueServerIdentity({ "127.0.0.1" }) };
    std::shared_ptr<FakeHost> m_host { std::make_shared<FakeHost>() };
    // Paths the server answers with another status than 200.
    std::map<std::string, int> m_status;
};

} // namespace

// There is no run loop here on purpose: the success callback has to fire inside the call itself.
// The flag is taken from paths.empty(), so a success that listed files would fail the test too.
TEST_F(LogUploadTest, WithoutFilesItSucceedsAtOnce)
{
    bool succeeded = false;
    JVLoggerUploadService::create()->uploadLogWithSuccess(
        [&](const std::vector<std::string>& paths) { succeeded = paths.empty(); }, [](const NSError&) { ADD_FAILURE(); });
    EXPECT_TRUE(succeeded) << "reported before returning";
    EXPECT_TRUE(m_host->calls.empty());
}

TEST_F(LogUploadTest, EveryFileIsSignedPutReportedAndDeleted)
{
    auto oldest = makeFile("aa01\nbb02\n");
    auto middle = makeFile("cc03\n");
    auto newest = makeFile("dd04\nee05\nff06\n");
    // Moves on to 22:13:24, so that a file the logger starts during the upload does not share the
    // newest file's name.
    m_clock->advance(1);

    Outcome out;
    JVLoggerUploadService::create()->uploadLogWithSuccess(
        [&](const std::vector<std::string>& paths) { out.done = true, out.paths = paths; },
        [&](const NSError& error) { out.done = true, out.error = error; });
    // The run loop has not run yet, so no reply has been delivered. Three recorded calls prove
    // that no file waits for the one before it.
    ASSERT_EQ(m_host->calls.size(), 3u) << "all sign calls go out at once";
    for (const auto& call : m_host->calls) {
        EXPECT_EQ(call.apiName, "jarvo.m.dravo.storage.upload.sign");
        EXPECT_EQ(call.version, "1.0");
        EXPECT_EQ(call.postData["type"], Value("text/plain"));
        EXPECT_EQ(call.postData["method"], Value("PUT"));
        EXPECT_EQ(call.postData["biz"], Value("pointlog"));
    }
    // The newest file is signed first. It was the third one made, three seconds after 22:13:20,
    // hence 22-13-23, and the space before the date has become an underscore.
    EXPECT_EQ(m_host->calls[0].postData["uploadFileName"], Value("com.test.app_2023-11-14--22-13-23-000.log"));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return out.done; }));

    ASSERT_FALSE(out.error) << out.error->description();
    // Success reports the local paths, newest first, although the files are gone by then.
    EXPECT_EQ(*out.paths, (std::vector<std::string> { newest.filePath, middle.filePath, oldest.filePath }));
    auto requests = puts();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& [info, body] : { std::pair { oldest, "aa01\nbb02\n" }, std::pair { middle, "cc03\n" },
             std::pair { newest, "dd04\nee05\nff06\n" } }) {
        // Each PUT is found by its path, so the test does not depend on the order in which the
        // uploads reach the server.
        auto it = std::find_if(requests.begin(), requests.end(),
            [&](const HttpTestRequest& r) { return r.path == "/oss/" + underscored(info.fileName); });
        ASSERT_NE(it, requests.end()) << info.fileName;
        EXPECT_EQ(it->body, body);
        // This header occurs only in the sign reply, so finding it on the PUT shows that the
        // reply's headers are passed on.
        EXPECT_EQ(it->header("x-oss-date"), "Tue, 14 Nov 2023");
        EXPECT_FALSE(fs::exists(info.filePath)) << "uploaded files are deleted";
    }
    ASSERT_EQ(m_host->events.size(), 3u);
    EXPECT_EQ(m_host->events[0].first, "108f91cdf7bf6c4e5934ee12b2535693");
    const Value& attributes = m_host->events[0].second;
    EXPECT_EQ(attributes["appId"], Value("appkey-123"));
    EXPECT_EQ(attributes["platform"], Value("iOS"));
    EXPECT_EQ(attributes["logVersion"], Value("1.1"));
    EXPECT_EQ(attributes["uid"], Value("UNKNOW"));
    EXPECT_EQ(attributes["account"], Value("UNKNOW"));
    // rfind with position 0 can match only at the start, so this tests that the URL begins with
    // the server's "/oss/" address.
    EXPECT_EQ(attributes["storageInfo"]["url"].stringValue().rfind(m_server.url("/oss/"), 0), 0u);
    EXPECT_EQ(attributes["date"].stringValue().size(), 8u);
}

// One refused file does not stop the others: the second is still sent, reported and deleted. The
// outcome as a whole is a failure and carries the host's error unchanged, with its domain, code
// and message.
TEST_F(LogUploadTest, AFailedSignKeepsThatFileOnly)
{
    auto keep = makeFile("keep\n");
    auto sent = makeFile("sent\n");
    // A copy of the default answer, taken before it is replaced, so that the new one can fall back
    // on it for the other file.
    auto signedAnswer = m_host->answer;
    m_host->answer = [&](const FakeHost::Call& call) -> std::variant<Value, NSError> {
        if (call.postData["uploadFileName"] == Value(underscored(keep.fileName)))
            return NSError("JarvoSmartErrorDomain", 1501, "sign refused");
        return signedAnswer(call);
    };
    auto out = upload();
    ASSERT_TRUE(out.error);
    EXPECT_EQ(*out.error, NSError("JarvoSmartErrorDomain", 1501, "sign refused"));
    EXPECT_TRUE(fs::exists(keep.filePath));
    EXPECT_FALSE(fs::exists(sent.filePath));
    EXPECT_EQ(puts().size(), 1u);
    EXPECT_EQ(m_host->events.size(), 1u);
}

// Both files reach the server, but only the accepted one is reported as an event and deleted. The
// HTTP status itself becomes the error code, here 403.
TEST_F(LogUploadTest, AnHTTPStatusOtherThan200IsAFailure)
{
    auto refused = makeFile("refused\n");
    auto accepted = makeFile("accepted\n");
    m_status["/oss/" + underscored(refused.fileName)] = 403;
    auto out = upload();
    ASSERT_TRUE(out.error) << "a refused PUT is not a success";
    EXPECT_EQ(out.error->domain(), kJVLogUploadErrorDomain);
    EXPECT_EQ(out.error->code(), 403);
    EXPECT_TRUE(fs::exists(refused.filePath));
    EXPECT_FALSE(fs::exists(accepted.filePath));
    EXPECT_EQ(m_host->events.size(), 1u);
    EXPECT_EQ(puts().size(), 2u);
}

TEST_F(LogUploadTest, ATransportErrorIsAFailure)
{
    auto dropped = makeFile("dropped\n");
    // Takes the place of the 200 route makeFile set up for this path, so the connection is dropped
    // without a response. The resulting error keeps the URL loading domain instead of getting the
    // upload's own.
    m_server.route("/oss/" + underscored(dropped.fileName), HttpTestResponse::drop());
    auto out = upload();
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->domain(), NSURLErrorDomain);
    EXPECT_TRUE(fs::exists(dropped.filePath));
}

// Each reply breaks one requirement: an https address, a cloud key, a dictionary as the reply, and
// header values without line breaks. The expected error belongs to the upload's own domain,
// whereas a failed connection would show up under NSURLErrorDomain, so the reply must have been
// turned down before any connection was tried.
TEST_F(LogUploadTest, BadSignRepliesSendNothing)
{
    struct Case {
        const char* name;
        Value reply;
    } cases[] = {
        { "plain http", Value::dict({ { "endUri", "http://127.0.0.1:9/" }, { "cloudkey", "x" } }) },
        { "no cloudkey", Value::dict({ { "endUri", "https://127.0.0.1:9/" } }) },
        { "reply not a dictionary", Value::array({ 1 }) },
        { "header injection", Value::dict({ { "endUri", "https://127.0.0.1:9/" }, { "cloudkey", "x" },
                                  { "headers", Value::dict({ { "X-A", "1\r\nX-Injected: 2" } }) } }) },
    };
    // One file serves all the cases, because a rejected reply has to leave it in place for the
    // next round.
    auto file = makeFile("content\n");
    for (const auto& c : cases) {
        m_host->answer = [&](const FakeHost::Call&) -> std::variant<Value, NSError> { return c.reply; };
        auto out = upload();
        ASSERT_TRUE(out.error) << c.name;
        EXPECT_EQ(out.error->domain(), kJVLogUploadErrorDomain) << c.name;
        EXPECT_EQ(out.error->code(), kJVLogUploadBadSignReplyError) << c.name;
        EXPECT_TRUE(fs::exists(file.filePath)) << c.name;
    }
    // Counts requests of every method, not just PUTs.
    EXPECT_EQ(m_server.requests().size(), 0u);
}

TEST_F(LogUploadTest, WithoutAHostTheUploadFails)
{
    // A file is needed here, because with nothing to upload the service reports success without
    // asking the host.
    makeFile("x\n");
    JVLogLibraryHost::install(nullptr);
    auto out = upload();
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->code(), kJVLogUploadNoHostError);
}

// The caller need not keep the service. The test's only strong reference ends with the inner block
// while the sign reply is still queued, so the pending work has to hold the service.
TEST_F(LogUploadTest, TheServiceLivesUntilItsLastCallback)
{
    makeFile("x\n");
    std::weak_ptr<JVLoggerUploadService> weak;
    bool done = false;
    {
        auto service = JVLoggerUploadService::create();
        weak = service;
        service->uploadLogWithSuccess([&](const std::vector<std::string>&) { done = true; }, [&](const NSError&) { done = true; });
    }
    EXPECT_FALSE(weak.expired());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done; }));
    // A second wait, since the last reference may be let go only after the callback has returned.
    // If it never expired, the service would be keeping itself alive.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return weak.expired(); }));
}

// Without a user id both fields read "UNKNOW". With an id but a missing or empty name the account
// reads "SOCIAL", and otherwise it is the name.
TEST_F(LogUploadTest, TheEventNamesTheAccount)
{
    struct Case {
        std::optional<std::string> uid;
        std::optional<std::string> name;
        const char* expectedUid;
        const char* expectedAccount;
    } cases[] = {
        { std::nullopt, std::nullopt, "UNKNOW", "UNKNOW" },
        { "u-1", std::nullopt, "u-1", "SOCIAL" },
        { "u-1", "", "u-1", "SOCIAL" },
        { "u-1", "ann@example.com", "u-1", "ann@example.com" },
    };
    // Made up, with a path that does not exist: the event is built from the description alone,
    // with no signing or PUT.
    JVLogFileInfo info { "/nowhere", "f.log", 1'700'000'000.0, 0 };
    for (const auto& c : cases) {
        m_host->uid = c.uid;
        m_host->name = c.name;
        // Each case expects exactly one event, at index 0, so those of the previous case have to
        // go.
        m_host->events.clear();
        auto service = JVLoggerUploadService::create();
        EXPECT_EQ(service->_getUserAccount(), c.expectedAccount);
        service->_eventWithFileInfo(info, "https://oss/x");
        ASSERT_EQ(m_host->events.size(), 1u);
        EXPECT_EQ(m_host->events[0].second["uid"], Value(c.expectedUid));
        EXPECT_EQ(m_host->events[0].second["account"], Value(c.expectedAccount));
        EXPECT_EQ(m_host->events[0].second["storageInfo"], Value::dict({ { "url", "https://oss/x" } }));
    }
}

// An empty commit hash or a missing or empty name drops its line entirely. A long hash is cut to
// seven characters, so "0123456789ab..." shows as "0123456", while the shorter "abc12" stays
// whole. The account line comes last and has no line feed, so the text ends with one only when
// that line is left out.
TEST_F(LogUploadTest, TheAlertTextLeavesOutWhatIsUnknown)
{
    struct Case {
        std::string commit;
        std::optional<std::string> name;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        bool endsWithLineFeed;
    } cases[] = {
        { "", std::nullopt, { "SDK Version: 3.16.5-rc.1\n", "Client ID: appkey-123\n" }, { "Commit ID", "User Account" }, true },
        { "0123456789abcdef0123456789abcdef01234567", "ann", { "Commit ID: 0123456\n", "User Account: ann" }, {}, false },
        { "abc12", "", { "Commit ID: abc12\n" }, { "User Account" }, true },
    };
    JVLogLibraryProtocolImpl service;
    for (const auto& c : cases) {
        m_host->commit = c.commit;
        // The same id in every case, so that the name alone decides whether the account line
        // appears.
        m_host->uid = "u";
        m_host->name = c.name;
        std::string text = service.getAlertContent();
        for (const auto& p : c.present)
            EXPECT_NE(text.find(p), std::string::npos) << p << " in\n" << text;
        for (const auto& a : c.absent)
            EXPECT_EQ(text.find(a), std::string::npos) << a << " in\n" << text;
        EXPECT_EQ(text.back() == '\n', c.endsWithLineFeed) << text;
        EXPECT_NE(text.find("App Version: "), std::string::npos);
        EXPECT_NE(text.find("Build ID: "), std::string::npos);
    }
}

TEST_F(LogUploadTest, TheServiceUploadsThroughItsProtocol)
{
    auto file = makeFile("via the service\n");
    m_clock->advance(1);
    // Created by its class name through the registry, so this also checks that the class is
    // registered and can be reached as this type.
    auto service = ClassRegistry::shared().createAs<JVLogLibraryProtocolImpl>("JVLogLibraryProtocolImpl");
    ASSERT_TRUE(service);
    bool done = false;
    std::vector<std::string> uploaded;
    service->uploadLogFileWithSuccess([&](const std::vector<std::string>& paths) { done = true, uploaded = paths; },
        [&](const NSError&) { done = true; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done; }));
    EXPECT_EQ(uploaded, std::vector<std::string> { file.filePath });

    // The deletion was logged at level 1, into a file of its own, which the
    // class entry now uploads.
    auto logged = m_manager->sortedLogFilePaths();
    ASSERT_EQ(logged.size(), 1u);
    // The logger made this file, not makeFile, so its 200 route has to be registered here.
    m_server.route("/oss/" + underscored(fs::path(logged[0]).filename().string()), HttpTestResponse::text(200, ""));
    // Both variables are reused. A stale `done` would end the next wait at once, and stale paths
    // could hide a failure, whose callback sets only `done`.
    done = false;
    uploaded.clear();
    JVLoggerService::uploadLogWithSuccess([&](const std::vector<std::string>& paths) { done = true, uploaded = paths; },
        [&](const NSError&) { done = true; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done; }));
    EXPECT_EQ(uploaded, logged);
}

// The service is given neither the formatter nor the sinks, which are registered only with the
// shared dispatcher. Before a debug file sink is added there, it has no text and no path to offer.
TEST_F(LogUploadTest, ConsoleLevelAndDebugLogs)
{
    JVLogLibraryProtocolImpl service;
    EXPECT_EQ(service.getAllLogString(), "");
    EXPECT_FALSE(service.getDebugLogPath());

    auto console = std::make_shared<JVConsoleLogSink>();
    auto consoleFormatter = std::make_shared<JVLoggerConsoleFormatter>();
    console->setLogFormatter(consoleFormatter);
    auto debugManager = std::make_shared<JVLogFileManager>((m_dir / "Debug").string(), "dbg");
    auto debugFile = std::make_shared<JVFileLogSink>(debugManager);
    debugFile->setLogFormatter(std::make_shared<JVLoggerDebugFileFormatter>());
    JVLogDispatcher::shared().addLogger(console, 0);
    JVLogDispatcher::shared().addLogger(debugFile, JVLogLevelAll);

    service.changeAndSaveConsoleLogLevel(3);
    EXPECT_EQ(consoleFormatter->consoleLevel(), JVLogFlagError);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(kJVLogCustomLevel), Value(3));
    // The level was saved in the standard user defaults, which outlive this test, so the key is
    // removed again.
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(kJVLogCustomLevel);

    JVLoggerService::logWithLevel(1, "Dbg", "f", "g", 1, "first file");
    // Closes the first file so that the next message opens another; the clock step then gives that
    // one a later name.
    debugFile->rollLogFile();
    m_clock->advance(1);
    JVLoggerService::logWithLevel(0, "Dbg", "f", "g", 1, "second file");
    // Makes sure both messages have been written before the files are read.
    JVLogDispatcher::shared().flush();

    std::string all = service.getAllLogString();
    auto newestPath = service.getDebugLogPath();
    // The sinks come off before the ASSERT lines, because a failing ASSERT leaves the test at once
    // and would leave them in the shared dispatcher. The results are read first, while the sinks
    // are still registered.
    JVLogDispatcher::shared().removeLogger(console);
    JVLogDispatcher::shared().removeLogger(debugFile);
    auto first = all.find("[INFO] <Dbg> first file\n");
    auto second = all.find("[DEBUG] <Dbg> second file\n");
    ASSERT_NE(first, std::string::npos) << all;
    ASSERT_NE(second, std::string::npos) << all;
    EXPECT_LT(first, second) << "oldest file first";
    // The sorted paths start with the newest file, the reverse of the order in which the combined
    // text is put together.
    EXPECT_EQ(newestPath, debugManager->sortedLogFilePaths().front());
}
