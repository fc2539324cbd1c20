#pragma once
// Private to URL loading: the one libcurl multi handle that carries every
// session's transfers, and the single worker thread that drives it.
//
// Tasks hand over their load plan with start() and end it early with stop();
// both only queue a command and wake the worker, so they never block. The
// worker owns every curl handle; it ends each task exactly once through
// NSURLSessionTask::finish(). Nothing outside NSURLSession and
// NSURLSessionTask uses this header.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLSessionConfiguration.h"
#include "platform/foundation/NSURLSessionTask.h"

// What one task loads, fixed when the task is made.
struct URLLoadPlan {
    enum class Body { None, Bytes, File };
    enum class Sink { Collect, Delegate, File };

    std::string url;
    std::string method;
    HTTPHeaderFields headers;
    Body body { Body::None };
    Bytes bodyBytes;
    std::string bodyFile;
    TimeInterval timeout { 60.0 };
    HostAddressMap hostAddressOverrides;
    Sink sink { Sink::Collect };
    std::string downloadFolder;
    std::string trustedCertificatesPEM;
    NSURLServerTrustHandler serverTrustHandler;
    // Non-empty: TLS sessions resumable among transfers of the same identity.
    std::string serverTrustIdentity;
    // Non-zero: connections kept only for transfers of the same pool (one
    // session's, when its handler checks them; with a trust identity, every
    // session's of that identity and authorities, each session's handler
    // checking a kept connection before it sends on it).
    std::uint64_t connectionPool { 0 };
    // Non-zero: a reply body longer fails the load as it arrives.
    std::size_t maximumBodyBytes { 0 };
    bool followRedirects { true };
};

// How it ended.
struct URLLoadOutcome {
    std::optional<NSError> error;
    std::shared_ptr<NSURLResponse> response;
    Bytes data;
    std::string downloadPath;
    std::optional<NSURLSessionTaskMetrics> metrics;
};

class CurlDriver {
public:
    static CurlDriver& shared();
    ~CurlDriver();
    // Ends the transfer thread before the program's statics go (it runs
    // trust checks of the SDK's that use them); transfers still running
    // never finish. Runs `whileWaiting` between short waits; false when the
    // thread did not end in time. True at once when no transfer was ever
    // started.
    static bool stopBeforeExit(double timeoutSeconds, const std::function<void()>& whileWaiting = {});

    void start(std::shared_ptr<NSURLSessionTask> task);
    // Closes a pool's connections once its running transfers have ended.
    static void closeConnectionPool(std::uint64_t id);
    // Ends a running transfer and finishes its task with `error`.
    void stop(std::shared_ptr<NSURLSessionTask> task, NSError error);
    // Nothing posted waits for the transfer thread, and curl waits on its
    // sockets: each transfer has done what it can before its server
    // answers. True when no transfer was ever started.
    static bool waitingOnPeers();

private:
    CurlDriver();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

NSError makeURLError(long code, const std::string& detail = {});
