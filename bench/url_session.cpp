// Requests per second through NSURLSession against the loopback HTTPS server.
#include <benchmark/benchmark.h>

#include <atomic>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"

#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"

namespace {

using namespace testsupport;

struct Loopback {
    TestCertificateAuthority ca;
    HttpsTestServer server { ca.issueServerIdentity({ "127.0.0.1" }) };

    Loopback()
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        server.route("/api.json", HttpTestResponse::text(200, R"({"success":true,"result":{"ok":1}})"));
    }
};

Loopback& loopback()
{
    // Built on the first call and shared by both benchmarks. makeSession makes that call before
    // the timed loop, so issuing the certificate and setting up the server stay out of the
    // figures.
    static Loopback shared;
    return shared;
}

std::shared_ptr<NSURLSession> makeSession(bool pinned)
{
    auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
    // The server's certificate is issued by the fixture's own authority, so the session has to be
    // given that authority as well.
    config.setAdditionalTrustedCertificatesPEM(loopback().ca.certificatePem());
    if (pinned)
        config.setServerTrustHandler([](const NSURLServerTrust& trust) { return !trust.certificateChain.empty(); });
    return NSURLSession::sessionWithConfiguration(config);
}

// Sends `batch` POSTs at once and waits for all of them; false when any
// failed.
bool sendBatch(const std::shared_ptr<NSURLSession>& session, int batch)
{
    std::atomic<int> done { 0 };
    std::atomic<int> failed { 0 };
    for (int i = 0; i < batch; ++i) {
        auto request = NSMutableURLRequest::requestWithURL(loopback().server.url("/api.json"));
        request->setHTTPMethod("POST");
        request->setHTTPBody(bytesFromString("a=jarvo.m.device.list&v=1.0&postData=abc"));
        session->dataTaskWithRequest_completionHandler(request,
            [&](const Bytes&, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>& error) {
                // A failure is counted before the request counts as done: once done reaches batch,
                // failed is final. The other way round, the wait could end just before the last
                // failure was noted. Only an NSError counts; the HTTP status is not looked at.
                if (error)
                    failed++;
                done++;
            })->resume();
    }
    return NSRunLoop::runUntil([&] { return done.load() == batch; }, 60) && failed.load() == 0;
}

void BM_RequestsKeepAlive(benchmark::State& state)
{
    const int batch = int(state.range(0));
    auto session = makeSession(false);
    for (auto _ : state) {
        if (!sendBatch(session, batch)) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    // Counts requests, not batches: 100 iterations with Arg(16) give 1600 items.
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_RequestsKeepAlive)->Arg(1)->Arg(16)->Arg(64)->UseRealTime();

// A trust handler costs a fresh connection and handshake per request.
void BM_RequestsPinned(benchmark::State& state)
{
    const int batch = int(state.range(0));
    auto session = makeSession(true);
    for (auto _ : state) {
        if (!sendBatch(session, batch)) {
            state.SkipWithError("a request failed");
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_RequestsPinned)->Arg(1)->Arg(16)->UseRealTime();

} // namespace
