/*
 * Takes one load from suspended to a single answer. resume() hands the task to CurlDriver,
 * cancel() and the idle time-out ask the driver to stop it, and the ends meet in finish(), where
 * the first outcome wins and deliver() is posted to the session's delegate queue. Body chunks and
 * progress are posted to that same queue, so a serial queue keeps them in order. The task's own
 * lock guards its state and results; two process-wide sets, each with its own lock, record which
 * tasks are under way and which ends are in transit.
 */
#include "platform/foundation/NSURLSessionTask.h"

#include <filesystem>
#include <mutex>
#include <unordered_set>

#include "platform/foundation/CurlDriver.h"
#include "platform/foundation/NSURLError.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/foundation/URLLoadActivity.h"
#include "platform/foundation/WorkerActivity.h"

JV_REGISTER_ABSTRACT_CLASS(NSURLSessionTask);
JV_REGISTER_ABSTRACT_CLASS(NSURLSessionDataTask);
JV_REGISTER_ABSTRACT_CLASS(NSURLSessionUploadTask);
JV_REGISTER_ABSTRACT_CLASS(NSURLSessionDownloadTask);

namespace {

// Tasks resumed and not yet answered.
std::mutex g_runningLock;
// Plain pointers, so being listed keeps no task alive. The destructor removes its entry, or a
// later task at the same address would be taken for this one.
std::unordered_set<const NSURLSessionTask*> g_runningTasks;

void noteRunning(const NSURLSessionTask* task, bool running)
{
    std::lock_guard guard(g_runningLock);
    if (running)
        g_runningTasks.insert(task);
    else
        g_runningTasks.erase(task);
}

// Tasks whose end (a cancel, a time-out) went to the transfer thread and
// has not yet been posted to their queue: counted as work in hand, since
// no peer is waited for any more.
std::mutex g_endingLock;
std::unordered_set<const NSURLSessionTask*> g_endingTasks;

// Only the first insertion calls handOver() and only a real removal calls handedOn(), so the two
// stay paired. A time-out followed by a cancel notes the end twice but counts it once. Callers may
// hold the task's lock: the order is the task's lock first, then this one.
void noteEndHandedOver(const NSURLSessionTask* task)
{
    std::lock_guard guard(g_endingLock);
    if (g_endingTasks.insert(task).second)
        WorkerActivity::handOver();
}

void noteEndHandedOn(const NSURLSessionTask* task)
{
    std::lock_guard guard(g_endingLock);
    if (g_endingTasks.erase(task) > 0)
        WorkerActivity::handedOn();
}

void removeFile(const std::string& path)
{
    if (path.empty())
        return;
    // With an error code, a file that is already gone does not throw.
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace

NSURLSessionTask::NSURLSessionTask(Kind kind, std::shared_ptr<NSURLSession> session,
    std::shared_ptr<NSURLRequest> request, std::uint64_t identifier, std::unique_ptr<URLLoadPlan> plan)
    : m_kind(kind)
    , m_session(std::move(session))
    , m_originalRequest(std::move(request))
    , m_identifier(identifier)
    , m_plan(std::move(plan))
{
}

NSURLSessionTask::~NSURLSessionTask()
{
    // Never answered (its queue went away first): no longer under way either.
    noteRunning(this, false);
    noteEndHandedOn(this);
}

std::shared_ptr<NSURLResponse> NSURLSessionTask::response() const
{
    std::lock_guard guard(m_lock);
    return m_response;
}

std::optional<NSError> NSURLSessionTask::error() const
{
    std::lock_guard guard(m_lock);
    return m_error;
}

NSURLSessionTaskState NSURLSessionTask::state() const
{
    std::lock_guard guard(m_lock);
    return m_state;
}

std::optional<NSURLSessionTaskMetrics> NSURLSessionTask::metrics() const
{
    std::lock_guard guard(m_lock);
    return m_metrics;
}

std::int64_t NSURLSessionTask::countOfBytesExpectedToSend() const
{
    switch (m_plan->body) {
    case URLLoadPlan::Body::None:
        return 0;
    case URLLoadPlan::Body::Bytes:
        return std::int64_t(m_plan->bodyBytes.size());
    case URLLoadPlan::Body::File: {
        // The size is read from disk on each call, so it follows changes to the file; -1 means it
        // could not be read.
        std::error_code ec;
        auto size = std::filesystem::file_size(m_plan->bodyFile, ec);
        return ec ? -1 : std::int64_t(size);
    }
    }
    return 0;
}

std::string NSURLSessionTask::taskDescription() const
{
    std::lock_guard guard(m_lock);
    return m_taskDescription;
}

void NSURLSessionTask::setTaskDescription(std::string description)
{
    std::lock_guard guard(m_lock);
    m_taskDescription = std::move(description);
}

// Only a suspended task starts. A second call, or one after cancel(), does nothing.
void NSURLSessionTask::resume()
{
    {
        std::lock_guard guard(m_lock);
        if (m_state != NSURLSessionTaskState::Suspended)
            return;
        m_state = NSURLSessionTaskState::Running;
        // Under the task's lock, so its end (which takes it) comes after.
        noteRunning(this, true);
    }
    auto self = sharedFromThis<NSURLSessionTask>();
    // Done after the task's lock is released, because finish() takes it.
    if (m_session->isInvalidated()) {
        finish({ .error = makeURLError(NSURLErrorCancelled, "the session was invalidated") });
        return;
    }
    // Must come before the timer and the transfer start, since checkTimeout() measures idle time
    // from this stamp.
    noteActivity();
    if (m_plan->timeout > 0)
        armTimeout(m_plan->timeout);
    CurlDriver::shared().start(std::move(self));
}

// A running task is ended through the driver. One never resumed is unknown to the driver, so it is
// finished here, and its handler still gets NSURLErrorCancelled.
void NSURLSessionTask::cancel()
{
    bool running = false;
    {
        std::lock_guard guard(m_lock);
        if (m_state == NSURLSessionTaskState::Completed || m_state == NSURLSessionTaskState::Canceling)
            return;
        running = m_state == NSURLSessionTaskState::Running;
        m_state = NSURLSessionTaskState::Canceling;
        // Under the lock: the end finish() posts comes after, and hands it on.
        if (running)
            noteEndHandedOver(this);
    }
    NSError cancelled = makeURLError(NSURLErrorCancelled);
    if (running)
        CurlDriver::shared().stop(sharedFromThis<NSURLSessionTask>(), std::move(cancelled));
    else
        finish({ .error = std::move(cancelled) });
}

// May be called more than once, as when a cancel crosses a load that is just ending. A late
// outcome is dropped, and its file is deleted because no handler will see it.
void NSURLSessionTask::finish(URLLoadOutcome outcome)
{
    {
        std::lock_guard guard(m_lock);
        if (m_state == NSURLSessionTaskState::Completed) {
            removeFile(outcome.downloadPath);
            noteEndHandedOn(this);
            return;
        }
        m_state = NSURLSessionTaskState::Completed;
        m_response = outcome.response;
        m_error = outcome.error;
        m_metrics = outcome.metrics;
    }
    // The results are stored before this, so the accessors already answer when the handler runs.
    // The block holds the task, and through it the session, until delivery.
    m_session->delegateQueue()->async([self = sharedFromThis<NSURLSessionTask>(), outcome = std::move(outcome)] {
        self->deliver(outcome);
    });
    // After the post, so the end counts as work in hand until the queue has it.
    noteEndHandedOn(this);
}

// Runs on the delegate queue with no lock held, so handlers may call back into the task. Metrics
// come first, then the body or file, then the completion call.
void NSURLSessionTask::deliver(const URLLoadOutcome& outcome)
{
    auto self = sharedFromThis<NSURLSessionTask>();
    auto delegate = m_session->delegate();
    if (delegate && outcome.metrics)
        delegate->URLSession_task_didFinishCollectingMetrics(m_session, self, *outcome.metrics);

    bool hadCompletion = m_dataCompletion || m_downloadCompletion;
    if (m_kind == Kind::Download) {
        if (m_downloadCompletion)
            m_downloadCompletion(outcome.downloadPath, outcome.response, outcome.error);
        else if (delegate && !outcome.error && !outcome.downloadPath.empty())
            delegate->URLSession_downloadTask_didFinishDownloadingToURL(m_session,
                std::static_pointer_cast<NSURLSessionDownloadTask>(self), outcome.downloadPath);
        // Removed as soon as the handler or delegate returns, so a receiver that wants the file
        // must move or copy it before returning. With neither present, the file is simply deleted.
        removeFile(outcome.downloadPath);
    } else if (m_dataCompletion) {
        m_dataCompletion(outcome.data, outcome.response, outcome.error);
    }
    if (!hadCompletion && delegate)
        delegate->URLSession_task_didCompleteWithError(m_session, self, outcome.error);

    // Handlers often capture their task; dropping them breaks that cycle.
    m_dataCompletion = nullptr;
    m_downloadCompletion = nullptr;
    // Comes last, so runningTaskCount() includes a task until its handler has returned.
    noteRunning(this, false);
}

std::size_t URLLoadActivity::runningTaskCount()
{
    std::lock_guard guard(g_runningLock);
    return g_runningTasks.size();
}

// The delegate is looked up when the block runs, not when it is posted; if it has gone by then,
// the chunk is dropped.
void NSURLSessionTask::deliverData(Bytes chunk)
{
    m_session->delegateQueue()->async([self = sharedFromThis<NSURLSessionTask>(), chunk = std::move(chunk)] {
        if (auto delegate = self->m_session->delegate())
            delegate->URLSession_dataTask_didReceiveData(self->m_session,
                std::static_pointer_cast<NSURLSessionDataTask>(self), chunk);
    });
}

// For download tasks only, as the cast below is not checked.
void NSURLSessionTask::deliverDownloadProgress(std::int64_t written, std::int64_t total, std::int64_t expected)
{
    m_session->delegateQueue()->async([self = sharedFromThis<NSURLSessionTask>(), written, total, expected] {
        if (auto delegate = self->m_session->delegate())
            delegate->URLSession_downloadTask_didWriteData(self->m_session,
                std::static_pointer_cast<NSURLSessionDownloadTask>(self), written, total, expected);
    });
}

// Only moves the stamp; the pending timer is left alone, and checkTimeout() makes up the
// difference. The monotonic clock keeps changes to the system time out of the count.
void NSURLSessionTask::noteActivity()
{
    m_lastActivity = Clock::current().monotonicNow();
}

// Holds the task weakly, so a waiting timer does not keep a finished task alive.
void NSURLSessionTask::armTimeout(TimeInterval delay)
{
    DispatchQueue::global()->after(delay, [weak = weakFromThis<NSURLSessionTask>()] {
        if (auto self = weak.lock())
            self->checkTimeout();
    });
}

// Ends the load or waits for the remainder. With a time-out of 15 and the last bytes at second 10,
// the timer at second 15 finds 5 idle seconds and re-arms for 10; at second 25 it finds 15 and
// stops the load.
void NSURLSessionTask::checkTimeout()
{
    if (state() == NSURLSessionTaskState::Completed)
        return;
    TimeInterval idle = Clock::current().monotonicNow() - m_lastActivity;
    TimeInterval timeout = m_plan->timeout;
    // Float noise must not re-arm a timer for a few nanoseconds.
    if (idle + 1e-6 >= timeout) {
        {
            // The task may have completed since the first check. Noting an end after that would
            // leave it counted until the task is destroyed, because finish() has already run.
            std::lock_guard guard(m_lock);
            if (m_state == NSURLSessionTaskState::Completed)
                return;
            noteEndHandedOver(this);
        }
        // The state stays as it was until finish() runs, so a cancel can still come in between;
        // whichever outcome reaches finish() first is reported.
        CurlDriver::shared().stop(sharedFromThis<NSURLSessionTask>(), makeURLError(NSURLErrorTimedOut));
    }
    else
        armTimeout(timeout - idle);
}
