#pragma once
// One load of a URL session: made suspended by the session, started with
// resume(), stopped with cancel(). It completes exactly once, on the
// session's delegate queue: through its completion handler when it was made
// with one, else through the session delegate.
//
//   auto task = session->dataTaskWithRequest_completionHandler(request,
//       [](const Bytes& data, const std::shared_ptr<NSURLResponse>& response,
//          const std::optional<NSError>& error) { ... });
//   task->resume();
//   task->cancel();   // completes with NSURLErrorCancelled unless already done
//
// A running task stays alive until it completes, so dropping the pointer
// does not stop it. Time-outs count idle seconds on the platform clock: a task that
// moves no byte for its time-out fails with NSURLErrorTimedOut.
//
// Thread-safety: every method may be called from any thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"

class NSURLSession;
struct URLLoadPlan;
struct URLLoadOutcome;

enum class NSURLSessionTaskState { Running, Suspended, Canceling, Completed };

// Timings of a finished task, in seconds, as libcurl measured them.
struct NSURLSessionTaskMetrics {
    int redirectCount { 0 };
    // Request-response exchanges: one plus the redirects followed.
    int transactionCount { 0 };
    TimeInterval taskInterval { 0 };
    // Of the last exchange; 0 when that exchange reused a connection.
    TimeInterval domainLookupDuration { 0 };
    TimeInterval connectDuration { 0 };
    TimeInterval secureConnectionDuration { 0 };
    bool reusedConnection { false };
};

using NSURLSessionDataCompletion = std::function<void(const Bytes& data,
    const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error)>;
// `location` is a file in the session's temporary folder; it is removed when
// the handler returns, so move it away inside the handler. Empty on failure.
using NSURLSessionDownloadCompletion = std::function<void(const std::string& location,
    const std::shared_ptr<NSURLResponse>& response, const std::optional<NSError>& error)>;

class NSURLSessionTask : public NSObject {
    JV_CLASS(NSURLSessionTask, NSObject)
public:
    ~NSURLSessionTask() override;

    std::uint64_t taskIdentifier() const { return m_identifier; }
    const std::shared_ptr<NSURLRequest>& originalRequest() const { return m_originalRequest; }
    // Set when the task completes (also with an error, when a status line
    // had arrived).
    std::shared_ptr<NSURLResponse> response() const;
    std::optional<NSError> error() const;
    NSURLSessionTaskState state() const;
    std::optional<NSURLSessionTaskMetrics> metrics() const;

    std::int64_t countOfBytesSent() const { return m_bytesSent; }
    std::int64_t countOfBytesReceived() const { return m_bytesReceived; }
    std::int64_t countOfBytesExpectedToSend() const;

    std::string taskDescription() const;
    void setTaskDescription(std::string description);

    void resume();
    void cancel();

protected:
    enum class Kind { Data, Upload, Download };
    NSURLSessionTask(Kind kind, std::shared_ptr<NSURLSession> session, std::shared_ptr<NSURLRequest> request,
        std::uint64_t identifier, std::unique_ptr<URLLoadPlan> plan);

private:
    friend class NSURLSession;
    friend class CurlDriver;

    // Called once by whoever ends the task; later calls are ignored.
    void finish(URLLoadOutcome outcome);
    void deliver(const URLLoadOutcome& outcome);
    void deliverData(Bytes chunk);
    void deliverDownloadProgress(std::int64_t written, std::int64_t total, std::int64_t expected);
    void noteActivity();
    void armTimeout(TimeInterval delay);
    void checkTimeout();

    Kind m_kind;
    std::shared_ptr<NSURLSession> m_session;
    std::shared_ptr<NSURLRequest> m_originalRequest;
    std::uint64_t m_identifier { 0 };
    std::unique_ptr<URLLoadPlan> m_plan;
    NSURLSessionDataCompletion m_dataCompletion;
    NSURLSessionDownloadCompletion m_downloadCompletion;

    mutable std::mutex m_lock;
    NSURLSessionTaskState m_state { NSURLSessionTaskState::Suspended };
    std::shared_ptr<NSURLResponse> m_response;
    std::optional<NSError> m_error;
    std::optional<NSURLSessionTaskMetrics> m_metrics;
    std::string m_taskDescription;

    std::atomic<std::int64_t> m_bytesSent { 0 };
    std::atomic<std::int64_t> m_bytesReceived { 0 };
    std::atomic<TimeInterval> m_lastActivity { 0 };
};

class NSURLSessionDataTask : public NSURLSessionTask {
    JV_CLASS(NSURLSessionDataTask, NSURLSessionTask)
protected:
    using NSURLSessionTask::NSURLSessionTask;
    friend class NSURLSession;
};

class NSURLSessionUploadTask : public NSURLSessionDataTask {
    JV_CLASS(NSURLSessionUploadTask, NSURLSessionDataTask)
protected:
    using NSURLSessionDataTask::NSURLSessionDataTask;
    friend class NSURLSession;
};

class NSURLSessionDownloadTask : public NSURLSessionTask {
    JV_CLASS(NSURLSessionDownloadTask, NSURLSessionTask)
protected:
    using NSURLSessionTask::NSURLSessionTask;
    friend class NSURLSession;
};
