#pragma once
// URL sessions: HTTP(S) loads on libcurl.
//
// A session makes tasks from requests: data tasks (the reply body in
// memory), upload tasks (a body from bytes or a file) and download tasks
// (the body in a temporary file). Every task of every session runs on one
// shared curl multi handle driven by one worker thread, so many loads at
// once cost no thread each. Results arrive on the session's delegate queue
// (the main queue unless another is given): exactly once per task, through
// the task's completion handler or, for tasks made without one, through the
// delegate, which the session holds weakly.
//
//   auto session = NSURLSession::sessionWithConfiguration(config);
//   auto request = NSMutableURLRequest::requestWithURL(url);
//   request->setHTTPMethod("POST");
//   request->setHTTPBody(body);
//   session->dataTaskWithRequest_completionHandler(request,
//       [](const Bytes& data, const std::shared_ptr<NSURLResponse>& response,
//          const std::optional<NSError>& error) {
//           if (error) return report(*error);          // transport failure
//           auto http = std::static_pointer_cast<NSHTTPURLResponse>(response);
//           use(http->statusCode(), data);             // 404 and 500 land here too
//       })->resume();
//
// Errors are in NSURLErrorDomain (NSURLError.h). A status of 400 or more is
// not an error. Redirects are followed (at most 16; http and https only,
// and never from https to http).
// No proxy, cookie store or cache is used.
//
// Thread-safety: every method may be called from any thread. A delegate
// queue should be serial so that a task's calls keep their order.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSURLError.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"
#include "platform/foundation/NSURLSessionConfiguration.h"
#include "platform/foundation/NSURLSessionTask.h"

class NSURLSession;

// All methods are optional. Data and completion calls go only to tasks made
// without a completion handler; metrics and download progress go to every
// task.
class NSURLSessionDelegate {
public:
    virtual ~NSURLSessionDelegate() = default;

    virtual void URLSession_dataTask_didReceiveData(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionDataTask>&, const Bytes&) { }
    // Bytes of a download's body as they are written to its file, to every
    // download task (with or without a completion handler): the bytes of
    // this write, of all writes so far, and the reply's Content-Length
    // (-1 when it names none).
    virtual void URLSession_downloadTask_didWriteData(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionDownloadTask>&, std::int64_t, std::int64_t, std::int64_t) { }
    // The file is removed when this returns.
    virtual void URLSession_downloadTask_didFinishDownloadingToURL(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionDownloadTask>&, const std::string&) { }
    virtual void URLSession_task_didFinishCollectingMetrics(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionTask>&, const NSURLSessionTaskMetrics&) { }
    virtual void URLSession_task_didCompleteWithError(const std::shared_ptr<NSURLSession>&,
        const std::shared_ptr<NSURLSessionTask>&, const std::optional<NSError>&) { }
};

class NSURLSession : public NSObject {
    JV_CLASS(NSURLSession, NSObject)
    struct Private { };

public:
    // The process-wide session: default configuration, results on its own
    // serial queue.
    static std::shared_ptr<NSURLSession> sharedSession();
    static std::shared_ptr<NSURLSession> sessionWithConfiguration(NSURLSessionConfiguration configuration);
    // A null queue means the main queue.
    static std::shared_ptr<NSURLSession> sessionWithConfiguration_delegate_delegateQueue(
        NSURLSessionConfiguration configuration, std::weak_ptr<NSURLSessionDelegate> delegate,
        std::shared_ptr<DispatchQueue> delegateQueue);

    NSURLSession(Private, NSURLSessionConfiguration configuration, std::weak_ptr<NSURLSessionDelegate> delegate,
        std::shared_ptr<DispatchQueue> delegateQueue);
    ~NSURLSession() override;

    const NSURLSessionConfiguration& configuration() const { return m_configuration; }
    std::shared_ptr<NSURLSessionDelegate> delegate() const { return m_delegate.lock(); }
    const std::shared_ptr<DispatchQueue>& delegateQueue() const { return m_delegateQueue; }

    std::shared_ptr<NSURLSessionDataTask> dataTaskWithRequest(std::shared_ptr<NSURLRequest> request);
    std::shared_ptr<NSURLSessionDataTask> dataTaskWithRequest_completionHandler(
        std::shared_ptr<NSURLRequest> request, NSURLSessionDataCompletion completion);
    // The body comes from `body` (the request's own body is not sent).
    std::shared_ptr<NSURLSessionUploadTask> uploadTaskWithRequest_fromData_completionHandler(
        std::shared_ptr<NSURLRequest> request, Bytes body, NSURLSessionDataCompletion completion);
    // The body is read from the file while it is sent; a missing file fails
    // the task with NSURLErrorFileDoesNotExist.
    std::shared_ptr<NSURLSessionUploadTask> uploadTaskWithRequest_fromFile_completionHandler(
        std::shared_ptr<NSURLRequest> request, std::string path, NSURLSessionDataCompletion completion);
    std::shared_ptr<NSURLSessionDownloadTask> downloadTaskWithRequest(std::shared_ptr<NSURLRequest> request);
    std::shared_ptr<NSURLSessionDownloadTask> downloadTaskWithRequest_completionHandler(
        std::shared_ptr<NSURLRequest> request, NSURLSessionDownloadCompletion completion);

    // Cancels every task of the session and closes the connections its
    // trust handler checked; tasks made later fail with NSURLErrorCancelled
    // when resumed.
    void invalidateAndCancel();
    bool isInvalidated() const;

private:
    std::unique_ptr<URLLoadPlan> planFor(const NSURLRequest& request) const;
    template<class Task> std::shared_ptr<Task> makeTask(std::shared_ptr<NSURLRequest> request, std::unique_ptr<URLLoadPlan> plan,
        NSURLSessionDataCompletion dataCompletion, NSURLSessionDownloadCompletion downloadCompletion);

    NSURLSessionConfiguration m_configuration;
    std::weak_ptr<NSURLSessionDelegate> m_delegate;
    std::shared_ptr<DispatchQueue> m_delegateQueue;

    mutable std::mutex m_lock;
    std::vector<std::weak_ptr<NSURLSessionTask>> m_tasks;
    std::uint64_t m_nextIdentifier { 1 };
    bool m_invalidated { false };
    // Where the connections its trust handler checked are kept (0: none).
    const std::uint64_t m_connectionPool;
};
