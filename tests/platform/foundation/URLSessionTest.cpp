/*
 * Drives NSURLSession against a loopback HTTPS server and judges a load from both sides: what its
 * completion reported and what the server recorded or counted. The fixture gives a test a new
 * server and a base configuration; the test adjusts m_config first and calls session() after,
 * since a session works from the configuration as it stood when it was made. start() sets a load
 * going and copies its outcome into a shared Completion, while load() also waits for it.
 * Completions arrive on the main thread, so waits have to run NSRunLoop; a plain blocking wait
 * would hold back the delivery it waits for. The server works on threads of its own, which is why
 * closed connections and held replies are polled for, not read once.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>

#include "platform/foundation/WorkerActivity.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/HostLookups.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/URLLoadActivity.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/platform/foundation/SuiteAuthorities.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

// Real-time bound for waits on the transfer thread; generous for loaded
// sanitizer runs, never reached when things work.
constexpr double kWaitSeconds = 60;

// What a load handed to its completion handler. It is written and read on the main thread, so it
// needs no lock, and `calls` counts deliveries so that a second one is noticed even though it
// would overwrite the other fields.
struct Completion {
    int calls { 0 };
    Bytes data;
    // Filled by the download test's own handlers; recordCompletionInto leaves both strings empty.
    std::string location;
    std::string locationContent;
    // Null when the load ended without a response, and also when the response was not an HTTP one,
    // because the cast in recordCompletionInto then gives null.
    std::shared_ptr<NSHTTPURLResponse> response;
    std::optional<NSError> error;
    bool onMainThread { false };
};

std::string text(const Bytes& bytes) { return stringFromBytes(bytes); }

std::string lowercase(std::string s)
{
    // std::tolower is undefined for negative values other than EOF, so a char above 127 has to go
    // through unsigned char first.
    for (auto& ch : s)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// A missing response and a missing field both read as "", so a comparison with an expected value
// fails in the test and nothing null is dereferenced. Where the two must be told apart, ask the
// response itself.
std::string header(const std::shared_ptr<NSHTTPURLResponse>& response, std::string_view name)
{
    return response ? response->valueForHTTPHeaderField(name).value_or("") : "";
}

// The returned handler shares ownership of the record, so a completion that comes late still has
// somewhere valid to write, even after the test has let go of its own pointer.
NSURLSessionDataCompletion recordCompletionInto(const std::shared_ptr<Completion>& c)
{
    return [c](const Bytes& data, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
        c->calls++;
        c->data = data;
        c->response = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
        c->error = error;
        c->onMainThread = DispatchQueue::isMainThread();
    };
}

// Waits for the completion, then drains the main queue once more so that a
// second delivery would show up in `calls`.
void waitFor(const Completion& c)
{
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void. A
    // time-out therefore ends the helper and marks the test as failed, but the caller carries on
    // with `calls` still 0.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return c.calls > 0; }, kWaitSeconds));
    NSRunLoop::runUntilIdle();
}

std::shared_ptr<NSMutableURLRequest> request(const std::string& url, const std::string& method = "GET")
{
    auto r = NSMutableURLRequest::requestWithURL(url);
    r->setHTTPMethod(method);
    return r;
}

// A loopback port with nothing listening.
std::uint16_t closedPort()
{
    // The zeroed address asks for port 0, which has the kernel pick a free port; getsockname then
    // tells which one. The socket is closed without ever listening, so a connection to that port
    // is refused at once and does not hang.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the room available and writes back the length used, so it must
    // hold the full size before the call.
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    // The kernel fills in the port in network byte order.
    return ntohs(address.sin_port);
}

// The server presents s_identity, whose chain ends in s_ca, and the base configuration trusts
// s_ca. s_otherCA stands for an authority the server's chain does not lead to, for tests that need
// a refusal.
class URLSessionTest : public SuiteAuthorities {
protected:
    // Without the added authority every load from this server would end as
    // NSURLErrorServerCertificateUntrusted, since the system's own store does not know s_ca.
    void SetUp() override
    {
        m_server = std::make_unique<HttpsTestServer>(*s_identity);
        m_config.setAdditionalTrustedCertificatesPEM(s_ca->certificatePem());
    }

    // The order matters: held replies are let go while the server still exists, then the server is
    // destroyed, and the main queue is drained last so that completions already posted run inside
    // this test and not in the next one.
    void TearDown() override
    {
        m_server->releaseHeld();
        m_server.reset();
        NSRunLoop::runUntilIdle();
    }

    // Makes a new session per call. Changing m_config afterwards does not affect a session already
    // made; the test of handler sessions depends on this when it adds a handler after creating its
    // plain session.
    std::shared_ptr<NSURLSession> session() { return NSURLSession::sessionWithConfiguration(m_config); }

    std::shared_ptr<Completion> start(const std::shared_ptr<NSURLSession>& s, const std::shared_ptr<NSURLRequest>& r)
    {
        auto c = std::make_shared<Completion>();
        // The task pointer is dropped as soon as it is resumed, so the load has to reach its
        // completion without the test holding the task. Tests that cancel a task or read its
        // state, byte counts or metrics create it themselves and keep it.
        s->dataTaskWithRequest_completionHandler(r, recordCompletionInto(c))->resume();
        return c;
    }

    // For loads that can be left to finish. A test that has to act in mid-transfer, by moving the
    // clock or releasing a reply, uses start() and waits on the server's counters before it does
    // so.
    std::shared_ptr<Completion> load(const std::shared_ptr<NSURLSession>& s, const std::shared_ptr<NSURLRequest>& r)
    {
        auto c = start(s, r);
        waitFor(*c);
        return c;
    }

    // Held by pointer so that TearDown can destroy the server before it drains the main queue; a
    // plain member would live until after TearDown.
    std::unique_ptr<HttpsTestServer> m_server;
    NSURLSessionConfiguration m_config;
};


// One session makes the four requests in turn. The reply shows what came back through the client,
// and the server's record shows what went out, so a fault in one direction cannot hide behind the
// other.
TEST_F(URLSessionTest, RoundTripCarriesMethodHeadersAndBody)
{
    struct Case {
        std::string method;
        std::string body;
        std::string expectedContentType; // what the server sees
    };
    // A POST body without a Content-Type is sent as a form, while a PUT body gets no type at all.
    // The PUT string is given its length, 11, because it starts with a zero byte: built from a
    // plain C string it would be empty and the case would test nothing.
    const Case cases[] = {
        { "GET", "", "" },
        { "POST", "a=1&b=two", "application/x-www-form-urlencoded" },
        { "PUT", std::string("\x00\x01 binary \xff", 11), "" },
        { "DELETE", "", "" },
    };
    m_server->route("/echo", HttpTestResponse::echo());
    auto s = session();
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.method);
        auto r = request(m_server->url("/echo?q=1"), tc.method);
        r->setValue("token-123", "X-Custom");
        if (!tc.body.empty())
            r->setHTTPBody(bytesFromString(tc.body));
        auto c = load(s, r);

        EXPECT_EQ(c->calls, 1);
        EXPECT_TRUE(c->onMainThread);
        ASSERT_FALSE(c->error) << c->error->description();
        ASSERT_TRUE(c->response);
        EXPECT_EQ(c->response->statusCode(), 200);
        EXPECT_EQ(c->response->URL(), m_server->url("/echo?q=1"));
        EXPECT_EQ(header(c->response, "x-echo-method"), tc.method);
        // Response fields are looked up in lower case above and in capitals here, so both lookups
        // have to ignore case. The target must keep its query as well as its path.
        EXPECT_EQ(header(c->response, "X-ECHO-TARGET"), "/echo?q=1");
        EXPECT_EQ(text(c->data), tc.body);

        // Loads run one after another here, so the last request recorded is the one just
        // completed.
        auto seen = m_server->requests().back();
        EXPECT_EQ(seen.method, tc.method);
        EXPECT_EQ(seen.header("x-custom"), "token-123");
        EXPECT_EQ(seen.body, tc.body);
        EXPECT_EQ(seen.header("Content-Type"), tc.expectedContentType);
        // A client that sends Expect: 100-continue may hold back its body until the server
        // answers, which would add a wait to uploads.
        EXPECT_FALSE(seen.hasHeader("Expect"));
    }
}

TEST_F(URLSessionTest, SessionHeadersApplyUnlessTheRequestSetsTheField)
{
    m_server->route("/echo", HttpTestResponse::echo());
    m_config.setHTTPAdditionalHeaders({ { "X-App", "kalvor" }, { "Accept-Language", "en" } });
    auto r = request(m_server->url("/echo"));
    // Spelled in another case than the session's field on purpose: the two must count as one
    // field, with the request's value winning. X-App, which the request does not set, still comes
    // from the session.
    r->setValue("de", "accept-language");
    auto c = load(session(), r);
    ASSERT_FALSE(c->error);
    auto seen = m_server->requests().back();
    EXPECT_EQ(seen.header("X-App"), "kalvor");
    EXPECT_EQ(seen.header("Accept-Language"), "de");
}

TEST_F(URLSessionTest, HeaderValuesThatWouldSplitTheRequestAreNotSent)
{
    m_server->route("/echo", HttpTestResponse::echo());
    auto r = request(m_server->url("/echo"));
    // Written out as it stands, the CR LF would end the X-Evil line and make the rest a header of
    // its own. The whole field is left out, not just the part after the break, and the other
    // fields of the request still go.
    r->setValue("a\r\nX-Injected: yes", "X-Evil");
    r->setValue("fine", "X-Fine");
    auto c = load(session(), r);
    ASSERT_FALSE(c->error);
    auto seen = m_server->requests().back();
    EXPECT_FALSE(seen.hasHeader("X-Injected"));
    EXPECT_FALSE(seen.hasHeader("X-Evil"));
    EXPECT_EQ(seen.header("X-Fine"), "fine");
}

// A status such as 404 is an answer, not a failure of the load: the error stays empty and the body
// is delivered as for a 200.
TEST_F(URLSessionTest, HttpErrorStatusesCompleteWithTheResponse)
{
    for (int status : { 404, 500, 503 }) {
        SCOPED_TRACE(status);
        std::string body = "{\"status\":" + std::to_string(status) + "}";
        m_server->route("/fail", HttpTestResponse::text(status, body, { { "Content-Type", "application/json; charset=utf-8" } }));
        auto c = load(session(), request(m_server->url("/fail")));
        EXPECT_EQ(c->calls, 1);
        EXPECT_FALSE(c->error);
        ASSERT_TRUE(c->response);
        EXPECT_EQ(c->response->statusCode(), status);
        // The MIME type is the Content-Type without its parameters, so "; charset=utf-8" is gone.
        // The expected length is the declared one, 14 for {"status":404}.
        EXPECT_EQ(c->response->MIMEType(), "application/json");
        EXPECT_EQ(c->response->expectedContentLength(), std::int64_t(body.size()));
        EXPECT_EQ(text(c->data), body);
    }
}

TEST_F(URLSessionTest, ResponseHeadersIgnoreCaseAndJoinRepeats)
{
    // Two fields differing only in case are one field sent twice. Their values are joined with ",
    // " in the order they arrived, which gives "Accept, Origin".
    m_server->route("/h", HttpTestResponse::text(200, "", { { "X-Trace-Id", "abc" }, { "Vary", "Accept" }, { "vary", "Origin" } }));
    auto c = load(session(), request(m_server->url("/h")));
    ASSERT_TRUE(c->response);
    EXPECT_EQ(header(c->response, "x-trace-id"), "abc");
    EXPECT_EQ(header(c->response, "X-TRACE-ID"), "abc");
    EXPECT_EQ(header(c->response, "Vary"), "Accept, Origin");
    // Asked of the response directly, because header() would turn a missing field into the same ""
    // as an empty one.
    EXPECT_FALSE(c->response->valueForHTTPHeaderField("X-Missing"));
}

TEST_F(URLSessionTest, RedirectsAreFollowedToTheFinalURL)
{
    m_server->route("/old", HttpTestResponse::text(302, "moved", { { "Location", "/new" } }));
    m_server->route("/new", HttpTestResponse::text(200, "final"));
    auto s = session();
    auto c = std::make_shared<Completion>();
    // The task is kept because its metrics and state are read after completion.
    auto task = s->dataTaskWithRequest_completionHandler(request(m_server->url("/old")), recordCompletionInto(c));
    task->resume();
    waitFor(*c);
    ASSERT_FALSE(c->error);
    EXPECT_EQ(c->response->statusCode(), 200);
    EXPECT_EQ(c->response->URL(), m_server->url("/new"));
    // The 302 carried a body of its own, "moved", which must not be mixed into the data delivered
    // for the final URL.
    EXPECT_EQ(text(c->data), "final");
    ASSERT_TRUE(task->metrics());
    // Two transactions, /old and /new, make one redirect.
    EXPECT_EQ(task->metrics()->redirectCount, 1);
    EXPECT_EQ(task->metrics()->transactionCount, 2);
    EXPECT_EQ(task->state(), NSURLSessionTaskState::Completed);
}

TEST_F(URLSessionTest, WithoutFollowingARedirectIsTheAnswer)
{
    m_server->route("/old", HttpTestResponse::text(302, "moved", { { "Location", "/new" } }));
    m_server->route("/new", HttpTestResponse::text(200, "final"));
    auto r = request(m_server->url("/old"));
    // The 302 itself becomes the result, with Location exactly as the server sent it, still
    // relative, so a caller that goes on has to resolve it against the request's URL.
    r->setFollowsRedirects(false);
    auto c = load(session(), r);
    ASSERT_FALSE(c->error);
    EXPECT_EQ(c->response->statusCode(), 302);
    EXPECT_EQ(header(c->response, "Location"), "/new");
    EXPECT_EQ(m_server->requestCount("/new"), 0u) << "the caller decides whether to go on";
}

// The limit is inclusive: exactly 1000 bytes pass. For the failing cases the reply has 1048576
// bytes, and the count received must stay below 1000 + 65536 = 66536, which shows that the load
// was stopped on the way and not measured at its end.
TEST_F(URLSessionTest, ABodyOverTheLimitFailsWhileItArrives)
{
    constexpr std::size_t kLimit = 1000;
    std::string big(1 << 20, 'x');
    struct Case {
        const char* what;
        HttpTestResponse reply;
        bool fails;
    };
    const Case cases[] = {
        { "a declared length over the limit", HttpTestResponse::text(200, big), true },
        // No length: only counting what comes in can stop it.
        { "an undeclared length", HttpTestResponse::raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big), true },
        { "a body at the limit", HttpTestResponse::text(200, std::string(kLimit, 'y')), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_server->route("/body", c.reply);
        auto r = request(m_server->url("/body"));
        r->setMaximumBodyBytes(kLimit);
        auto s = session();
        auto done = std::make_shared<Completion>();
        auto task = s->dataTaskWithRequest_completionHandler(r, recordCompletionInto(done));
        task->resume();
        waitFor(*done);
        EXPECT_EQ(done->calls, 1);
        if (!c.fails) {
            EXPECT_FALSE(done->error);
            EXPECT_EQ(done->data.size(), kLimit);
            continue;
        }
        ASSERT_TRUE(done->error);
        EXPECT_EQ(done->error->code(), NSURLErrorDataLengthExceedsMaximum);
        // What had arrived before the limit was passed is not handed over, so a caller cannot
        // mistake a cut body for a whole one.
        EXPECT_TRUE(done->data.empty());
        // Stopped within one read of the limit, not after the whole megabyte.
        EXPECT_LT(task->countOfBytesReceived(), std::int64_t(kLimit + (64 << 10)));
    }
}

TEST_F(URLSessionTest, UploadsSendTheBodyFromBytesOrFile)
{
    m_server->route("/upload", HttpTestResponse::echo());
    TempDir dir;
    std::string large(200 * 1024, '\0');
    // The pattern repeats every 251 bytes, which does not divide the usual power-of-two block
    // sizes: losing a block of 4096 bytes shifts it by 4096 - 16 * 251 = 80, so a lost or
    // misplaced block shows in the comparison. It also includes zero bytes and values above 127.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = char(i * 31 % 251);
    writeFile(dir / "photo.jpg", large);

    auto s = session();
    auto put = request(m_server->url("/upload"), "PUT");
    put->setValue("image/jpeg", "Content-Type");

    auto fromBytes = std::make_shared<Completion>();
    auto bytesTask = s->uploadTaskWithRequest_fromData_completionHandler(put, bytesFromString("small body"), recordCompletionInto(fromBytes));
    // The size is known before the task is resumed: "small body" is 10 bytes, and the count sent
    // reaches the same number.
    EXPECT_EQ(bytesTask->countOfBytesExpectedToSend(), 10);
    bytesTask->resume();
    waitFor(*fromBytes);
    ASSERT_FALSE(fromBytes->error);
    EXPECT_EQ(m_server->requests().back().body, "small body");
    EXPECT_EQ(m_server->requests().back().header("Content-Type"), "image/jpeg");
    EXPECT_EQ(bytesTask->countOfBytesSent(), 10);

    auto fromFile = std::make_shared<Completion>();
    // The same request object serves the uploads from bytes, from a file and from a missing file;
    // the body belongs to the task, not to the request.
    s->uploadTaskWithRequest_fromFile_completionHandler(put, (dir / "photo.jpg").string(), recordCompletionInto(fromFile))->resume();
    waitFor(*fromFile);
    ASSERT_FALSE(fromFile->error);
    EXPECT_EQ(m_server->requests().back().method, "PUT");
    EXPECT_EQ(m_server->requests().back().body, large);
    EXPECT_EQ(text(fromFile->data), large);

    // A file that cannot be found is reported through the completion handler like other failures,
    // and no request goes out for it: the server's count stays at the two uploads before.
    auto missing = std::make_shared<Completion>();
    s->uploadTaskWithRequest_fromFile_completionHandler(put, (dir / "gone.jpg").string(), recordCompletionInto(missing))->resume();
    waitFor(*missing);
    ASSERT_TRUE(missing->error);
    EXPECT_EQ(missing->error->domain(), "NSURLErrorDomain");
    EXPECT_EQ(missing->error->code(), NSURLErrorFileDoesNotExist);
    EXPECT_EQ(m_server->requestCount("/upload"), 2u);
}

TEST_F(URLSessionTest, DownloadWritesATemporaryFileTheHandlerMoves)
{
    std::string payload(300 * 1024, '\0');
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = char('a' + i % 26);
    m_server->route("/file.bin", HttpTestResponse::text(200, payload));
    TempDir downloads;
    TempDir kept;
    // The test does not create "incoming", so the session has to make the directory before it can
    // write there.
    m_config.setTemporaryDirectory((downloads / "incoming").string());
    auto s = session();

    auto c = std::make_shared<Completion>();
    auto task = s->downloadTaskWithRequest_completionHandler(request(m_server->url("/file.bin")),
        [c, &kept](const std::string& location, const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error) {
            c->calls++;
            c->location = location;
            c->error = error;
            c->response = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
            // The file has to be moved before the handler returns, since it is removed after that.
            // rename does not copy between filesystems, so the target directory has to be on the
            // same one as the temporary directory.
            if (!location.empty())
                std::filesystem::rename(location, kept / "file.bin");
        });
    task->resume();
    waitFor(*c);
    ASSERT_FALSE(c->error);
    EXPECT_EQ(c->response->statusCode(), 200);
    EXPECT_EQ(std::filesystem::path(c->location).parent_path(), downloads / "incoming");
    EXPECT_EQ(readFile(kept / "file.bin"), payload);
    EXPECT_EQ(task->countOfBytesReceived(), std::int64_t(payload.size()));

    // A file the handler leaves behind is removed once it returns.
    auto left = std::make_shared<Completion>();
    s->downloadTaskWithRequest_completionHandler(request(m_server->url("/file.bin")),
        [left](const std::string& location, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>&) {
            left->calls++;
            left->location = location;
            // Read inside the handler, while the file still exists; afterwards only the path is
            // left to check.
            left->locationContent = readFile(location);
        })->resume();
    waitFor(*left);
    EXPECT_EQ(left->locationContent, payload);
    EXPECT_FALSE(std::filesystem::exists(left->location));
    // Covers both downloads: neither the moved file nor the one left behind may leave anything in
    // the directory.
    EXPECT_TRUE(std::filesystem::is_empty(downloads / "incoming"));
}

TEST_F(URLSessionTest, CancelBeforeResumeCompletesOnceAsCancelled)
{
    m_server->route("/echo", HttpTestResponse::echo());
    auto c = std::make_shared<Completion>();
    // The session is a temporary here, so the task has to deliver its completion without the test
    // holding on to the session.
    auto task = session()->dataTaskWithRequest_completionHandler(request(m_server->url("/echo")), recordCompletionInto(c));
    EXPECT_EQ(task->state(), NSURLSessionTaskState::Suspended);
    task->cancel();
    // Resuming a cancelled task must not start it, and the second cancel must not complete it
    // again. No connection reaches the server, which shows that nothing was begun and then broken
    // off.
    task->resume();
    task->cancel();
    waitFor(*c);
    EXPECT_EQ(c->calls, 1);
    ASSERT_TRUE(c->error);
    EXPECT_EQ(c->error->domain(), "NSURLErrorDomain");
    EXPECT_EQ(c->error->code(), NSURLErrorCancelled);
    EXPECT_FALSE(c->response);
    EXPECT_EQ(task->state(), NSURLSessionTaskState::Completed);
    EXPECT_EQ(m_server->acceptedConnections(), 0u);
}

TEST_F(URLSessionTest, CancelDuringTransferStopsItAndClosesTheConnection)
{
    m_server->route("/slow", HttpTestResponse::held(HttpTestResponse::text(200, "late")));
    auto c = std::make_shared<Completion>();
    auto task = session()->dataTaskWithRequest_completionHandler(request(m_server->url("/slow")), recordCompletionInto(c));
    task->resume();
    // A held reply proves that the request has reached the server, so the cancel meets a transfer
    // in progress. Cancelling earlier might only repeat the case of a task that never started.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return m_server->heldCount() == 1; }, kWaitSeconds));
    EXPECT_EQ(task->state(), NSURLSessionTaskState::Running);
    task->cancel();
    waitFor(*c);
    ASSERT_TRUE(c->error);
    EXPECT_EQ(c->error->code(), NSURLErrorCancelled);
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return m_server->openConnections() == 0; }, kWaitSeconds));
    // A late reply finds nobody to deliver to.
    m_server->releaseHeld();
    NSRunLoop::runUntilIdle();
    // Releasing the reply after the cancel must not bring a second completion.
    EXPECT_EQ(c->calls, 1);
}

// A server that takes connections but reads nothing, as a stopped program
// does: once the loads are said to wait on their server, all they sent is
// in its socket, so a time-out moved on from then ends a load already sent.
TEST_F(URLSessionTest, ALoadWaitingOnItsServerHasSentItsWholeRequest)
{
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Nobody accepts until later, yet the client can connect: the kernel completes the TCP
    // handshake for connections waiting in the backlog and takes their bytes into the socket's
    // buffer.
    ASSERT_EQ(::listen(listener, 4), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    const std::string body(3000, 'b');
    // Plain http, so the bytes in the socket can be compared as they are, with no TLS in between.
    auto r = request("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/still", "POST");
    r->setHTTPBody(bytesFromString(body));
    auto s = session();
    auto c = start(s, r);

    ASSERT_TRUE(NSRunLoop::runUntil([] { return URLLoadActivity::waitingOnPeers(); }, kWaitSeconds));
    EXPECT_EQ(c->calls, 0);
    // The flag makes the new connection non-blocking, so recv returns at once if nothing has
    // arrived; the string is then cut to empty and the checks fail without hanging.
    int connection = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    ASSERT_GE(connection, 0) << "connected before it waits";
    std::string sent(8192, '\0');
    // The buffer of 8192 bytes has room for the 3000-byte body and its headers, so one read can
    // show the entire request, from the request line to the last byte of the body.
    ssize_t got = ::recv(connection, sent.data(), sent.size(), MSG_PEEK);
    sent.resize(got > 0 ? std::size_t(got) : 0);
    EXPECT_TRUE(sent.starts_with("POST /still ")) << sent.substr(0, 40);
    EXPECT_TRUE(sent.ends_with("\r\n\r\n" + body)) << sent.size() << " bytes sent";
    ::close(connection);
    ::close(listener);
    // The connection is closed without a reply, which ends the load. Which error it gets is not
    // fixed here, only that it gets one.
    waitFor(*c);
    EXPECT_TRUE(c->error);
}

TEST_F(URLSessionTest, IdleTimeoutRunsOnTheManualClock)
{
    struct Case {
        const char* name;
        TimeInterval requestTimeout;
        TimeInterval sessionTimeout;
        TimeInterval expected;
    };
    // The shorter of the two time-outs applies, whichever side sets it: 15 of 15 and 60, then 5 of
    // 60 and 5.
    const Case cases[] = {
        { "request shorter", 15, 60, 15 },
        { "session shorter", 60, 5, 5 },
    };
    m_server->route("/slow", HttpTestResponse::held(HttpTestResponse::text(200, "late")));
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto clock = ManualClock::install();
        m_config.setTimeoutIntervalForRequest(tc.sessionTimeout);
        auto s = session();
        auto r = request(m_server->url("/slow"));
        r->setTimeoutInterval(tc.requestTimeout);

        // Just inside the time-out the reply still lands.
        auto inTime = start(s, r);
        // The clock may move only once the request is with the server; moved earlier, it could run
        // out while the load was still connecting.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return m_server->heldCount() == 1; }, kWaitSeconds));
        // Stops at 14.5 and 4.5 seconds on the manual clock, half a second short of the limit.
        clock->advance(tc.expected - 0.5);
        m_server->releaseHeld();
        waitFor(*inTime);
        ASSERT_FALSE(inTime->error) << inTime->error->description();
        EXPECT_EQ(text(inTime->data), "late");

        auto late = start(s, r);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return m_server->heldCount() == 1; }, kWaitSeconds));
        // Moves exactly to the limit, not past it, so the time-out has to fire at that moment
        // itself.
        clock->advance(tc.expected);
        // From the time-out on, the load's end is work in hand until its
        // completion is posted: the queues are never quiet before it lands.
        ASSERT_TRUE(NSRunLoop::runUntil([] {
            // Work in hand is looked at before and after the queue is run: a worker may post its
            // result and finish in between, and a single look could take that moment for quiet.
            // waitFor would not do here, as it would simply wait through such a gap.
            return WorkerActivity::tasksInHand() == 0 && NSRunLoop::runUntilIdle() == 0
                && WorkerActivity::tasksInHand() == 0;
        }, kWaitSeconds));
        EXPECT_EQ(late->calls, 1) << "the queues went quiet before the time-out reached the caller";
        ASSERT_TRUE(late->error);
        EXPECT_EQ(late->error->domain(), "NSURLErrorDomain");
        EXPECT_EQ(late->error->code(), NSURLErrorTimedOut);
        // The timed-out load gave up its connection.
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return m_server->openConnections() == 0; }, kWaitSeconds));
    }
}

TEST_F(URLSessionTest, TransportFailuresMapToURLErrors)
{
    struct Case {
        const char* name;
        std::string url;
        long code;
    };
    m_server->route("/drop", HttpTestResponse::drop());
    m_server->route("/garbage", HttpTestResponse::raw("HELLO THERE\r\n\r\n"));
    // A redirect's target has to pass the same scheme check as the URL a caller asks for.
    m_server->route("/to-ftp", HttpTestResponse::text(302, "", { { "Location", "ftp://127.0.0.1/file" } }));
    m_server->route("/loop", HttpTestResponse::text(302, "", { { "Location", "/loop" } }));
    // The target is an http URL, a scheme that can be loaded when asked for directly. What is
    // refused is the step down from https, which would send on in the clear what was asked for
    // over TLS.
    m_server->route("/to-http", HttpTestResponse::text(307, "",
        { { "Location", "http://127.0.0.1:" + std::to_string(m_server->port()) + "/plain" } }));
    // closedPort() runs while the server already holds its port, so the kernel cannot hand out
    // that same one.
    const Case cases[] = {
        { "nothing listening", "https://127.0.0.1:" + std::to_string(closedPort()) + "/", NSURLErrorCannotConnectToHost },
        { "connection dropped", m_server->url("/drop"), NSURLErrorNetworkConnectionLost },
        { "not HTTP", m_server->url("/garbage"), NSURLErrorBadServerResponse },
        { "not a URL", "https://", NSURLErrorBadURL },
        { "unsupported scheme", "ftp://127.0.0.1/file", NSURLErrorUnsupportedURL },
        { "redirect to an unsupported scheme", m_server->url("/to-ftp"), NSURLErrorUnsupportedURL },
        { "endless redirects", m_server->url("/loop"), NSURLErrorHTTPTooManyRedirects },
        { "redirect from https to http", m_server->url("/to-http"), NSURLErrorUnsupportedURL },
    };
    // One session takes the cases in turn, so a failed load must leave it fit for the next. Even a
    // URL that cannot be parsed fails through the completion and not when the request is made.
    auto s = session();
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto c = load(s, request(tc.url));
        EXPECT_EQ(c->calls, 1);
        ASSERT_TRUE(c->error);
        EXPECT_EQ(c->error->domain(), "NSURLErrorDomain");
        EXPECT_EQ(c->error->code(), tc.code) << c->error->description();
    }
}

TEST_F(URLSessionTest, UntrustedServersAreRefusedBeforeTheRequest)
{
    struct Case {
        const char* name;
        std::string trustedPEM;
    };
    const Case cases[] = {
        { "system store only", "" },
        { "another authority", s_otherCA->certificatePem() },
    };
    m_server->route("/secret", HttpTestResponse::echo());
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        m_config.setAdditionalTrustedCertificatesPEM(tc.trustedPEM);
        int asked = 0;
        // This handler accepts whatever it is shown, yet it is not asked at all: the chain is
        // checked against the authorities first, so a handler can narrow trust but not extend it.
        m_config.setServerTrustHandler([&asked](const NSURLServerTrust&) { ++asked; return true; });
        auto r = request(m_server->url("/secret"), "POST");
        r->setHTTPBody(bytesFromString("password=hunter2"));
        auto c = load(session(), r);
        ASSERT_TRUE(c->error);
        EXPECT_EQ(c->error->code(), NSURLErrorServerCertificateUntrusted) << c->error->description();
        EXPECT_FALSE(c->response);
        EXPECT_EQ(asked, 0) << "a handler never widens trust";
    }
    // Counted after both cases. The client gives up during the handshake, so the POST body with
    // the password never leaves it.
    EXPECT_EQ(m_server->requestCount("/secret"), 0u);
    EXPECT_EQ(m_server->completedHandshakes(), 0u);
}

TEST_F(URLSessionTest, TrustHandlerSeesTheChainAndCanRefuse)
{
    m_server->route("/api.json", HttpTestResponse::echo());
    std::vector<NSURLServerTrust> seen;
    std::mutex seenLock;
    bool accept = true;
    // The lock lets the handler run on another thread than the test's; the test reads the list
    // after the load has completed. The trust is recorded before the decision, so refused
    // connections are listed too.
    m_config.setServerTrustHandler([&](const NSURLServerTrust& trust) {
        std::lock_guard guard(seenLock);
        seen.push_back(trust);
        return accept && sha256Hex(trust.certificateChain.front()) == sha256Hex(s_identity->certificateDer);
    });
    auto post = request(m_server->url("/api.json"), "POST");
    post->setHTTPBody(bytesFromString("postData=abc"));

    auto accepted = load(session(), post);
    ASSERT_FALSE(accepted->error) << accepted->error->description();
    EXPECT_EQ(text(accepted->data), "postData=abc");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].host, "127.0.0.1");
    // The server's own certificate comes first and the authority last, which is why pinning looks
    // at front().
    ASSERT_EQ(seen[0].certificateChain.size(), 2u);
    EXPECT_EQ(seen[0].certificateChain.front(), s_identity->certificateDer);
    EXPECT_EQ(seen[0].certificateChain.back(), s_ca->certificateDer());
    EXPECT_EQ(m_server->requestCount("/api.json"), 1u);

    accept = false;
    // A new session is needed to have the handler asked again, since the first one could reuse the
    // connection already accepted.
    auto refused = load(session(), post);
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->domain(), "NSURLErrorDomain");
    EXPECT_EQ(refused->error->code(), NSURLErrorServerCertificateUntrusted);
    EXPECT_TRUE(refused->data.empty());
    EXPECT_FALSE(refused->response);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(m_server->requestCount("/api.json"), 1u) << "the refused request reached the server";
}

// A connection a handler accepted serves that session's later loads and no
// other transfer: not another session with the same handler, not a plain
// session, not one trusting other authorities.
TEST_F(URLSessionTest, HandlerSessionsKeepTheirCheckedConnectionsToThemselves)
{
    m_server->route("/ping", HttpTestResponse::text(200, "pong"));
    auto plain = session();
    ASSERT_FALSE(load(plain, request(m_server->url("/ping")))->error);
    ASSERT_FALSE(load(plain, request(m_server->url("/ping")))->error);
    EXPECT_EQ(m_server->acceptedConnections(), 1u) << "one session reuses its connection";

    std::atomic<int> asked { 0 };
    m_config.setServerTrustHandler([&asked](const NSURLServerTrust&) { ++asked; return true; });
    auto pinned = session();
    ASSERT_FALSE(load(pinned, request(m_server->url("/ping")))->error);
    ASSERT_FALSE(load(pinned, request(m_server->url("/ping")))->error);
    EXPECT_EQ(asked, 1) << "the handler is asked once per connection";
    EXPECT_EQ(m_server->acceptedConnections(), 2u);

    auto second = session();
    ASSERT_FALSE(load(second, request(m_server->url("/ping")))->error);
    EXPECT_EQ(asked, 2) << "another session with the same handler is asked again";
    EXPECT_EQ(m_server->acceptedConnections(), 3u);

    ASSERT_FALSE(load(plain, request(m_server->url("/ping")))->error);
    EXPECT_EQ(m_server->acceptedConnections(), 3u) << "the plain session kept its own connection";

    // The copy keeps the accepting handler and changes the authorities alone, so a refusal can
    // only come from the check of the chain.
    NSURLSessionConfiguration otherAuthority = m_config;
    otherAuthority.setAdditionalTrustedCertificatesPEM(s_otherCA->certificatePem());
    auto foreign = load(NSURLSession::sessionWithConfiguration(otherAuthority), request(m_server->url("/ping")));
    ASSERT_TRUE(foreign->error) << "a checked connection served a session that does not trust its authority";
    EXPECT_EQ(foreign->error->code(), NSURLErrorServerCertificateUntrusted);

    ASSERT_FALSE(load(pinned, request(m_server->url("/ping")))->error);
    ASSERT_FALSE(load(second, request(m_server->url("/ping")))->error);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(m_server->acceptedConnections(), 4u) << "only the foreign session's attempt opened one";
    // Three loads from the plain session, three from `pinned` and two from `second`; the foreign
    // one was refused before its request. The four connections are one for each of the four
    // sessions.
    EXPECT_EQ(m_server->requestCount("/ping"), 8u);
}

TEST_F(URLSessionTest, ARefusedConnectionIsNeverReused)
{
    m_server->route("/ping", HttpTestResponse::text(200, "pong"));
    std::atomic<int> asked { 0 };
    // Read when the handler is called, so the same session can turn from refusing to accepting
    // without being given a new handler.
    std::atomic<bool> accept { false };
    m_config.setServerTrustHandler([&](const NSURLServerTrust&) { ++asked; return accept.load(); });
    auto s = session();
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto refused = load(s, request(m_server->url("/ping")));
        ASSERT_TRUE(refused->error);
        EXPECT_EQ(refused->error->code(), NSURLErrorServerCertificateUntrusted);
    }
    EXPECT_EQ(asked, 2);
    accept = true;
    ASSERT_FALSE(load(s, request(m_server->url("/ping")))->error);
    ASSERT_FALSE(load(s, request(m_server->url("/ping")))->error);
    EXPECT_EQ(asked, 3) << "each refusal closed its connection; the accepted one stays";
    // Two refused attempts took a connection each, and the two accepted loads share the third. The
    // server therefore saw three connections but only two requests.
    EXPECT_EQ(m_server->acceptedConnections(), 3u);
    EXPECT_EQ(m_server->requestCount("/ping"), 2u);
}

TEST_F(URLSessionTest, ASessionsEndClosesTheConnectionsItsHandlerChecked)
{
    enum class End { Invalidated, Released };
    m_server->route("/ping", HttpTestResponse::text(200, "pong"));
    m_config.setServerTrustHandler([](const NSURLServerTrust&) { return true; });
    for (End end : { End::Invalidated, End::Released }) {
        SCOPED_TRACE(end == End::Invalidated ? "invalidated" : "released");
        auto s = session();
        ASSERT_FALSE(load(s, request(m_server->url("/ping")))->error);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return m_server->openConnections() == 1; }, kWaitSeconds));
        if (end == End::Invalidated)
            s->invalidateAndCancel();
        // In the "released" round this drops the test's last reference without invalidating first,
        // and the connection kept idle for reuse must still be closed.
        s.reset();
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return m_server->openConnections() == 0; }, kWaitSeconds))
            << m_server->openConnections() << " connections left open";
    }
}

TEST_F(URLSessionTest, HostOverrideKeepsTheNameForTLSAndHost)
{
    enum class Road { Session, Request, AddressWithHostHeader };
    struct Case {
        const char* name;
        Road road;
    };
    const Case cases[] = {
        { "session map", Road::Session },
        { "request map", Road::Request },
        { "address URL with Host header", Road::AddressWithHostHeader },
    };
    // Issued by the trusted authority but for another name, so the chain is good and the name
    // alone can cause the refusal.
    TestIdentity wrongName = s_ca->issueServerIdentity({ "other.test.local" });
    for (bool rightCertificate : { true, false }) {
        HttpsTestServer server(rightCertificate ? s_ca->issueServerIdentity({ "api.test.local" }) : wrongName);
        server.route("/api.json", HttpTestResponse::echo());
        for (const auto& tc : cases) {
            SCOPED_TRACE(std::string(tc.name) + (rightCertificate ? ", right name" : ", wrong name"));
            NSURLSessionConfiguration config = m_config;
            std::string host;
            config.setServerTrustHandler([&host](const NSURLServerTrust& trust) { host = trust.host; return true; });
            std::shared_ptr<NSMutableURLRequest> r;
            switch (tc.road) {
            case Road::Session:
                config.setHostAddressOverrides({ { "api.test.local", "127.0.0.1" } });
                r = request(server.url("/api.json", "api.test.local"));
                break;
            case Road::Request:
                // The URL spells the name in capitals and the override in lower case; the lookup
                // has to ignore case to find the address.
                r = request(server.url("/api.json", "API.test.local"));
                r->setHostAddressOverride("api.test.local", "127.0.0.1");
                break;
            case Road::AddressWithHostHeader:
                r = request(server.url("/api.json"));
                // The URL holds an address, so the name for TLS and for the certificate check has
                // to be taken from this field.
                r->setValue("api.test.local", "host");
                break;
            }
            auto c = load(NSURLSession::sessionWithConfiguration(config), r);
            if (!rightCertificate) {
                ASSERT_TRUE(c->error);
                // The handler would accept, but a wrong name is refused before it has a say, as an
                // unknown authority is.
                EXPECT_EQ(c->error->code(), NSURLErrorServerCertificateUntrusted);
                continue;
            }
            ASSERT_FALSE(c->error) << c->error->description();
            EXPECT_EQ(c->response->statusCode(), 200);
            EXPECT_EQ(host, "api.test.local");
            auto seen = server.requests().back();
            EXPECT_EQ(lowercase(seen.serverName), "api.test.local");
            // Host also carries the port here, so only the first 14 characters, the length of
            // "api.test.local", are compared.
            EXPECT_EQ(lowercase(seen.header("Host")).substr(0, 14), "api.test.local");
        }
        // Looked at after all three ways of naming the host, so none of them may have let a
        // request through.
        if (!rightCertificate) {
            EXPECT_TRUE(server.requests().empty());
        }
    }
}

// With the system's resolver off, a name nobody gave an address ends at
// once, before any connection; an address, "localhost" and a name with an
// override still load.
TEST_F(URLSessionTest, WithoutTheSystemResolverOnlyNamesGivenAnAddressLoad)
{
    enum class Given { Nothing, SessionOverride, RequestOverride };
    struct Case {
        const char* name;
        const char* host;
        Given given;
        bool loads;
    };
    const Case cases[] = {
        { "a made-up name", "pictures.kalvor.test", Given::Nothing, false },
        { "the name in the session's map", "pictures.kalvor.test", Given::SessionOverride, true },
        { "the name in the request's map", "pictures.kalvor.test", Given::RequestOverride, true },
        { "localhost", "localhost", Given::Nothing, true },
        { "an address", "127.0.0.1", Given::Nothing, true },
    };
    // The setting is process-wide and an ASSERT may leave the test early, so a destructor puts it
    // back. The old value is read as `restore` is made, which has to come before the resolver is
    // turned off.
    struct Restore {
        bool was;
        ~Restore() { HostLookups::setAskSystemResolver(was); }
    } restore { HostLookups::askSystemResolver() };
    HostLookups::setAskSystemResolver(false);
    // The certificate covers the three hosts used in the cases, so a load that fails does so over
    // the lookup and not over TLS.
    HttpsTestServer server(s_ca->issueServerIdentity({ "127.0.0.1", "localhost", "pictures.kalvor.test" }));
    server.route("/a.png", HttpTestResponse::echo());
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        NSURLSessionConfiguration config = m_config;
        if (tc.given == Given::SessionOverride)
            config.setHostAddressOverrides({ { tc.host, "127.0.0.1" } });
        auto r = request(server.url("/a.png", tc.host));
        if (tc.given == Given::RequestOverride)
            r->setHostAddressOverride(tc.host, "127.0.0.1");
        // The server is shared by the cases, so each one is measured against the count before it.
        std::size_t seen = server.requests().size();
        auto c = load(NSURLSession::sessionWithConfiguration(config), r);
        EXPECT_EQ(c->calls, 1);
        if (tc.loads) {
            ASSERT_FALSE(c->error) << c->error->description();
            EXPECT_EQ(c->response->statusCode(), 200);
            EXPECT_EQ(server.requests().size(), seen + 1);
        } else {
            ASSERT_TRUE(c->error);
            EXPECT_EQ(c->error->code(), NSURLErrorCannotFindHost);
            // Not the name server's "no such name": it was never asked.
            EXPECT_NE(c->error->message().find("not asked"), std::string::npos) << c->error->description();
            EXPECT_EQ(server.requests().size(), seen);
        }
    }
}

TEST_F(URLSessionTest, ManyConcurrentRequestsCompleteExactlyOnceEach)
{
    m_server->route("/echo", HttpTestResponse::echo());
    auto s = session();
    constexpr int kCount = 64;
    std::vector<std::shared_ptr<Completion>> completions;
    for (int i = 0; i < kCount; ++i) {
        auto r = request(m_server->url("/echo"), "POST");
        // Each body is different, so a reply delivered to the wrong request would show and not
        // only a missing one.
        r->setHTTPBody(bytesFromString("request-" + std::to_string(i)));
        completions.push_back(start(s, r));
    }
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        return std::all_of(completions.begin(), completions.end(), [](const auto& c) { return c->calls > 0; });
    }, kWaitSeconds));
    // Runs what is still queued after the last first delivery, so that a second completion for
    // some request would be counted.
    NSRunLoop::runUntilIdle();
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(completions[i]->calls, 1);
        EXPECT_FALSE(completions[i]->error);
        EXPECT_EQ(text(completions[i]->data), "request-" + std::to_string(i));
    }
    EXPECT_EQ(m_server->requestCount("/echo"), std::size_t(kCount));
}

// Notes the callbacks in the order they come. They may run on another thread than the test's, so
// both sides take the lock, and the test polls completed() to learn of the end.
class RecordingDelegate : public NSURLSessionDelegate {
public:
    void URLSession_dataTask_didReceiveData(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionDataTask>&, const Bytes& data) override
    {
        std::lock_guard guard(lock);
        events.push_back("data");
        body += stringFromBytes(data);
        // Once false this stays false, so a single callback on the wrong queue is remembered to
        // the end.
        onQueue = onQueue && queue->isCurrent();
    }
    void URLSession_task_didFinishCollectingMetrics(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionTask>&, const NSURLSessionTaskMetrics&) override
    {
        std::lock_guard guard(lock);
        events.push_back("metrics");
    }
    void URLSession_task_didCompleteWithError(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionTask>&, const std::optional<NSError>& error) override
    {
        std::lock_guard guard(lock);
        events.push_back(error ? "error" : "complete");
        onQueue = onQueue && queue->isCurrent();
        completions++;
    }
    void URLSession_downloadTask_didFinishDownloadingToURL(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionDownloadTask>&, const std::string& location) override
    {
        std::lock_guard guard(lock);
        events.push_back("file");
        // The file has to be read here, during the callback; it is gone from the temporary
        // directory afterwards.
        body = readFile(location);
    }
    int completed()
    {
        std::lock_guard guard(lock);
        return completions;
    }

    // Must be set before a task is resumed, since the callbacks use it without checking for null.
    std::shared_ptr<DispatchQueue> queue;
    std::mutex lock;
    std::vector<std::string> events;
    std::string body;
    bool onQueue { true };
    int completions { 0 };
};

TEST_F(URLSessionTest, DelegateGetsDataThenCompletionOnItsQueue)
{
    std::string payload(256 * 1024, 'x');
    m_server->route("/big", HttpTestResponse::text(200, payload));
    auto delegate = std::make_shared<RecordingDelegate>();
    delegate->queue = DispatchQueue::serial("test.url.delegate");
    auto s = NSURLSession::sessionWithConfiguration_delegate_delegateQueue(m_config, delegate, delegate->queue);
    s->dataTaskWithRequest(request(m_server->url("/big")))->resume();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return delegate->completed() > 0; }, kWaitSeconds));
    // The queue is serial, so this empty block runs after whatever was queued before it. Once it
    // returns, the completion callback has finished and a second one already queued would have
    // been counted.
    delegate->queue->sync([] { });

    std::lock_guard guard(delegate->lock);
    EXPECT_EQ(delegate->completions, 1);
    EXPECT_TRUE(delegate->onQueue);
    EXPECT_EQ(delegate->body, payload);
    // The body may arrive in several pieces, so the number of "data" events is open. At least one,
    // then "metrics" and "complete" as the last two, makes three.
    ASSERT_GE(delegate->events.size(), 3u);
    EXPECT_EQ(delegate->events.back(), "complete");
    EXPECT_EQ(delegate->events[delegate->events.size() - 2], "metrics");
}

TEST_F(URLSessionTest, DownloadWithoutHandlerHandsTheFileToTheDelegate)
{
    m_server->route("/file.bin", HttpTestResponse::text(200, "file body"));
    TempDir downloads;
    m_config.setTemporaryDirectory(downloads.path().string());
    auto delegate = std::make_shared<RecordingDelegate>();
    // No queue is passed to the session below, and its callbacks are then expected on the main
    // queue.
    delegate->queue = DispatchQueue::main();
    auto s = NSURLSession::sessionWithConfiguration_delegate_delegateQueue(m_config, delegate, nullptr);
    s->downloadTaskWithRequest(request(m_server->url("/file.bin")))->resume();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return delegate->completed() > 0; }, kWaitSeconds));
    NSRunLoop::runUntilIdle();

    EXPECT_EQ(delegate->completions, 1);
    EXPECT_TRUE(delegate->onQueue);
    EXPECT_EQ(delegate->body, "file body");
    // A download gives the delegate no "data" events; the bytes go to the file, which is handed
    // over between the metrics and the completion.
    EXPECT_EQ(delegate->events, (std::vector<std::string> { "metrics", "file", "complete" }));
    EXPECT_TRUE(std::filesystem::is_empty(downloads.path()));
}

TEST_F(URLSessionTest, InvalidateAndCancelEndsEveryTask)
{
    m_server->route("/slow", HttpTestResponse::held(HttpTestResponse::text(200, "late")));
    auto s = session();
    auto first = start(s, request(m_server->url("/slow")));
    auto second = start(s, request(m_server->url("/slow")));
    // Both requests have to be with the server before the session is invalidated, so that two
    // running transfers are ended.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return m_server->heldCount() == 2; }, kWaitSeconds));
    s->invalidateAndCancel();
    waitFor(*first);
    waitFor(*second);
    for (const auto& c : { first, second }) {
        ASSERT_TRUE(c->error);
        EXPECT_EQ(c->error->code(), NSURLErrorCancelled);
    }
    // A task started on a session already invalidated still gets its completion, as cancelled, and
    // sends nothing: the server's count stays at 2.
    auto late = start(s, request(m_server->url("/slow")));
    waitFor(*late);
    ASSERT_TRUE(late->error);
    EXPECT_EQ(late->error->code(), NSURLErrorCancelled);
    EXPECT_EQ(m_server->requestCount("/slow"), 2u);
}

} // namespace
