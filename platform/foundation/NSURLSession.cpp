/*
 * Turns requests into tasks. Each factory method has planFor() merge the request with the
 * session's configuration into a URLLoadPlan, then sets where the body comes from and where the
 * reply goes, and makeTask() builds and lists the task; nothing is loaded until the task is
 * resumed. Tasks hold their session strongly while the session lists them weakly, so a session
 * outlives its tasks without a cycle and can still reach them to cancel. One lock guards that
 * list, the next identifier and the invalidated flag.
 */
#include "platform/foundation/NSURLSession.h"

#include "platform/foundation/CurlDriver.h"
#include "platform/foundation/SandboxPaths.h"

#include <algorithm>
#include <atomic>
#include <type_traits>

JV_REGISTER_ABSTRACT_CLASS(NSURLSession);

namespace {

// Numbers start at 1 because 0 means that a session has no pool of its own.
std::uint64_t newConnectionPool()
{
    static std::atomic<std::uint64_t> next { 1 };
    return next.fetch_add(1);
}

} // namespace

std::shared_ptr<NSURLSession> NSURLSession::sharedSession()
{
    // The pointer lives on the heap and is not freed, so the session is not torn down at process
    // exit while other threads may still use it.
    static const auto& shared = *new auto(std::make_shared<NSURLSession>(Private {},
        NSURLSessionConfiguration::defaultSessionConfiguration(), std::weak_ptr<NSURLSessionDelegate>(),
        DispatchQueue::serial("NSURLSession.shared")));
    return shared;
}

std::shared_ptr<NSURLSession> NSURLSession::sessionWithConfiguration(NSURLSessionConfiguration configuration)
{
    return sessionWithConfiguration_delegate_delegateQueue(std::move(configuration), {}, nullptr);
}

std::shared_ptr<NSURLSession> NSURLSession::sessionWithConfiguration_delegate_delegateQueue(
    NSURLSessionConfiguration configuration, std::weak_ptr<NSURLSessionDelegate> delegate,
    std::shared_ptr<DispatchQueue> delegateQueue)
{
    return std::make_shared<NSURLSession>(Private {}, std::move(configuration), std::move(delegate),
        delegateQueue ? std::move(delegateQueue) : DispatchQueue::main());
}

// The pool is chosen from m_configuration, not from the parameter, which has been moved from by
// then. This relies on m_configuration being declared before m_connectionPool in the class.
NSURLSession::NSURLSession(Private, NSURLSessionConfiguration configuration,
    std::weak_ptr<NSURLSessionDelegate> delegate, std::shared_ptr<DispatchQueue> delegateQueue)
    : m_configuration(std::move(configuration))
    , m_delegate(std::move(delegate))
    , m_delegateQueue(std::move(delegateQueue))
    , m_connectionPool(m_configuration.serverTrustHandler() ? newConnectionPool() : 0)
{
}

// Tasks own their session, so this runs only once no task is left that could use the pool.
NSURLSession::~NSURLSession()
{
    CurlDriver::closeConnectionPool(m_connectionPool);
}

// Takes its copy when the task is made, so later changes to the request do not reach the load.
std::unique_ptr<URLLoadPlan> NSURLSession::planFor(const NSURLRequest& request) const
{
    auto plan = std::make_unique<URLLoadPlan>();
    plan->url = request.URL();
    plan->method = request.HTTPMethod().empty() ? "GET" : request.HTTPMethod();
    // The session's fields go in first and the request's are written over them, which is what
    // makes the request win. The host overrides below follow the same order.
    plan->headers = m_configuration.HTTPAdditionalHeaders();
    for (const auto& [name, value] : request.allHTTPHeaderFields())
        plan->headers[name] = value;
    // HTTPBody() is virtual and may compute its result, so it is called once and the plan keeps
    // the bytes.
    plan->bodyBytes = request.HTTPBody();
    plan->maximumBodyBytes = request.maximumBodyBytes();
    plan->followRedirects = request.followsRedirects();
    plan->body = plan->bodyBytes.empty() ? URLLoadPlan::Body::None : URLLoadPlan::Body::Bytes;

    // Zero or less means no limit from that side. 15 and 60 give 15, 0 and 60 give 60, and 0 and 0
    // give 0, for which resume() arms no timer.
    TimeInterval requestTimeout = request.timeoutInterval();
    TimeInterval sessionTimeout = m_configuration.timeoutIntervalForRequest();
    if (requestTimeout <= 0)
        plan->timeout = sessionTimeout;
    else if (sessionTimeout <= 0)
        plan->timeout = requestTimeout;
    else
        plan->timeout = std::min(requestTimeout, sessionTimeout);

    plan->hostAddressOverrides = m_configuration.hostAddressOverrides();
    for (const auto& [host, address] : request.hostAddressOverrides())
        plan->hostAddressOverrides[host] = address;
    plan->downloadFolder = m_configuration.temporaryDirectory().empty()
        ? NSTemporaryDirectory() : m_configuration.temporaryDirectory();
    plan->trustedCertificatesPEM = m_configuration.additionalTrustedCertificatesPEM();
    plan->serverTrustHandler = m_configuration.serverTrustHandler();
    plan->serverTrustIdentity = m_configuration.serverTrustIdentity();
    plan->connectionPool = m_connectionPool;
    return plan;
}

template<class Task>
std::shared_ptr<Task> NSURLSession::makeTask(std::shared_ptr<NSURLRequest> request, std::unique_ptr<URLLoadPlan> plan,
    NSURLSessionDataCompletion dataCompletion, NSURLSessionDownloadCompletion downloadCompletion)
{
    constexpr auto kind = std::is_same_v<Task, NSURLSessionDownloadTask> ? NSURLSessionTask::Kind::Download
        : std::is_same_v<Task, NSURLSessionUploadTask>                   ? NSURLSessionTask::Kind::Upload
                                                                         : NSURLSessionTask::Kind::Data;
    std::lock_guard guard(m_lock);
    // Finished tasks leave dead entries behind. Dropping them on each new task keeps the list from
    // growing for the life of the session.
    std::erase_if(m_tasks, [](const auto& weak) { return weak.expired(); });
    // sharedFromThis() needs a session owned by a shared_ptr, which the factory methods ensure. An
    // invalidated session still makes tasks; resume() is where they fail.
    std::shared_ptr<Task> task(new Task(kind, sharedFromThis<NSURLSession>(), std::move(request), m_nextIdentifier++, std::move(plan)));
    // Set before the task is listed, where invalidateAndCancel() can reach it.
    task->m_dataCompletion = std::move(dataCompletion);
    task->m_downloadCompletion = std::move(downloadCompletion);
    m_tasks.push_back(task);
    return task;
}

std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithRequest(std::shared_ptr<NSURLRequest> request)
{
    // The plan is built before the request is moved into the task. The request is dereferenced
    // here, so it must not be null.
    auto plan = planFor(*request);
    plan->sink = URLLoadPlan::Sink::Delegate;
    return makeTask<NSURLSessionDataTask>(std::move(request), std::move(plan), nullptr, nullptr);
}

std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithRequest_completionHandler(
    std::shared_ptr<NSURLRequest> request, NSURLSessionDataCompletion completion)
{
    auto plan = planFor(*request);
    // An empty handler makes this the same as dataTaskWithRequest(): the reply goes to the
    // delegate in pieces. The test must come before the handler is moved away.
    plan->sink = completion ? URLLoadPlan::Sink::Collect : URLLoadPlan::Sink::Delegate;
    return makeTask<NSURLSessionDataTask>(std::move(request), std::move(plan), std::move(completion), nullptr);
}

std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithRequest_fromData_completionHandler(
    std::shared_ptr<NSURLRequest> request, Bytes body, NSURLSessionDataCompletion completion)
{
    auto plan = planFor(*request);
    plan->bodyBytes = std::move(body);
    // Set even for empty data, so an upload of zero bytes still counts as having a body, whereas
    // planFor() turns an empty body into None.
    plan->body = URLLoadPlan::Body::Bytes;
    plan->sink = completion ? URLLoadPlan::Sink::Collect : URLLoadPlan::Sink::Delegate;
    return makeTask<NSURLSessionUploadTask>(std::move(request), std::move(plan), std::move(completion), nullptr);
}

std::shared_ptr<NSURLSessionUploadTask> NSURLSession::uploadTaskWithRequest_fromFile_completionHandler(
    std::shared_ptr<NSURLRequest> request, std::string path, NSURLSessionDataCompletion completion)
{
    auto plan = planFor(*request);
    // planFor() copied the request's own body; it is dropped because the file replaces it.
    plan->bodyBytes.clear();
    plan->bodyFile = std::move(path);
    plan->body = URLLoadPlan::Body::File;
    plan->sink = completion ? URLLoadPlan::Sink::Collect : URLLoadPlan::Sink::Delegate;
    return makeTask<NSURLSessionUploadTask>(std::move(request), std::move(plan), std::move(completion), nullptr);
}

std::shared_ptr<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithRequest(std::shared_ptr<NSURLRequest> request)
{
    return downloadTaskWithRequest_completionHandler(std::move(request), nullptr);
}

std::shared_ptr<NSURLSessionDownloadTask> NSURLSession::downloadTaskWithRequest_completionHandler(
    std::shared_ptr<NSURLRequest> request, NSURLSessionDownloadCompletion completion)
{
    auto plan = planFor(*request);
    // The reply goes to a file with or without a handler; deliver() later decides who is told its
    // path.
    plan->sink = URLLoadPlan::Sink::File;
    return makeTask<NSURLSessionDownloadTask>(std::move(request), std::move(plan), nullptr, std::move(completion));
}

void NSURLSession::invalidateAndCancel()
{
    std::vector<std::shared_ptr<NSURLSessionTask>> live;
    {
        // The flag is set and the list taken in one locked step: a task made earlier is in the
        // list, and one made later finds the flag when it is resumed.
        std::lock_guard guard(m_lock);
        m_invalidated = true;
        for (const auto& weak : m_tasks)
            if (auto task = weak.lock())
                live.push_back(std::move(task));
        m_tasks.clear();
    }
    // The lock is released first, since it is not recursive and whatever a cancel leads to may
    // need it again.
    for (const auto& task : live)
        task->cancel();
    // After the cancels, which the transfer thread takes first.
    CurlDriver::closeConnectionPool(m_connectionPool);
}

bool NSURLSession::isInvalidated() const
{
    std::lock_guard guard(m_lock);
    return m_invalidated;
}
