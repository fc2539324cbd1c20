/*
 * Runs an operation on a queue while keeping the proxy's own state on the thread that started it.
 * didStart() wraps the operation and queues the wrapper, whose additional block and finish
 * callback each perform a report back on the local thread. A cancel crosses the other way, once
 * the remote thread is known. m_remoteThread and m_needCancel have no lock, so they must be
 * touched on the local thread only.
 */
#include "foundation/tasks/JVTaskRemoteOperationProxy.h"

#include "foundation/tasks/NSThreadJVTask.h"

std::shared_ptr<JVTaskRemoteOperationProxy> JVTaskRemoteOperationProxy::proxy(std::shared_ptr<NSOperation> operation,
    const std::shared_ptr<NSOperationQueue>& queue)
{
    if (!operation)
        return nullptr;
    return std::make_shared<JVTaskRemoteOperationProxy>(Private {}, std::move(operation), queue);
}

JVTaskRemoteOperationProxy::JVTaskRemoteOperationProxy(Private, std::shared_ptr<NSOperation> operation,
    std::weak_ptr<NSOperationQueue> queue)
    : m_remoteQueue(std::move(queue))
    , m_originRemoteOperation(std::move(operation))
{
}

void JVTaskRemoteOperationProxy::didStart()
{
    auto queue = m_remoteQueue.lock();
    if (!queue) {
        finish_withError(Value(), JVTaskOperationError(JVTaskOperationErrorQueueGone));
        return;
    }
    // Set before the next two calls, which copy it weakly into their closures.
    m_localThread = NSThread::currentThread();
    m_remoteOperation = wrapOperation(m_originRemoteOperation);
    // Must come before addOperation(): the queue may run the operation on another thread at once,
    // and an end without the callback would go unreported.
    installFinishCallbackOnRemoteOperation();
    queue->addOperation(m_remoteOperation);
}

std::shared_ptr<RemoteOperationInRemoteOperationProxy> JVTaskRemoteOperationProxy::wrapOperation(
    std::shared_ptr<NSOperation> operation)
{
    auto remote = RemoteOperationInRemoteOperationProxy::initWithOperation(std::move(operation));
    // Weak, because the block is handed to the remote operation itself and should not keep it
    // alive.
    std::weak_ptr<RemoteOperationInRemoteOperationProxy> weakRemote = remote;
    std::weak_ptr<JVTaskRemoteOperationProxy> weakProxy = weakFromThis<JVTaskRemoteOperationProxy>();
    std::weak_ptr<NSThread> weakLocal = m_localThread;
    remote->setAdditionalBlock([weakRemote, weakProxy, weakLocal] {
        auto proxy = weakProxy.lock();
        auto local = weakLocal.lock();
        if (proxy && local) {
            // Read here, on the thread that runs this block; inside the inner block it would give
            // the local thread.
            auto queueThread = NSThread::currentThread();
            performBlock(local, [proxy, queueThread] { proxy->reportRemoteOperationStartedOnThread(queueThread); });
        } else if (auto self = weakRemote.lock()) {
            // Without the proxy or its thread nobody can receive a result, so the remote operation
            // is ended with none.
            self->finish(Value());
        }
    });
    return remote;
}

void JVTaskRemoteOperationProxy::installFinishCallbackOnRemoteOperation()
{
    std::weak_ptr<NSThread> weakLocal = m_localThread;
    std::weak_ptr<JVTaskRemoteOperationProxy> weakProxy = weakFromThis<JVTaskRemoteOperationProxy>();
    m_remoteOperation->setFinishCallback([weakLocal, weakProxy](const Value& result, const std::optional<NSError>& error) {
        auto local = weakLocal.lock();
        if (!local)
            return;
        // Crosses threads as a value; the null marker stands for none.
        Value packed = result.isNil() ? Value::null() : result;
        // The proxy is locked only after the crossing, so a waiting report does not keep it alive.
        performBlock(local, [weakProxy, packed, error] {
            if (auto proxy = weakProxy.lock())
                proxy->reportRemoteOpertaionFinishedWithError(packed, error);
        });
    });
}

void JVTaskRemoteOperationProxy::reportRemoteOperationStartedOnThread(const std::shared_ptr<NSThread>& thread)
{
    if (!isExecuting())
        return;
    m_remoteThread = thread;
    // A cancel that came before the remote thread was known was only noted by didCancel(); it is
    // delivered now.
    if (m_needCancel) {
        cancelRemoteOperationOnRemoteThread(thread);
        m_needCancel = false;
    }
}

void JVTaskRemoteOperationProxy::reportRemoteOpertaionFinishedWithError(const Value& result,
    const std::optional<NSError>& error)
{
    Value value = result.isNull() ? Value() : result;
    std::optional<NSError> reported = error;
    // The operation's own error wins. If it succeeds but a cancel lands before this report, the
    // callback gets the value together with error 2.
    if (!reported && isCancelled())
        reported = JVTaskOperationError(JVTaskOperationErrorRemoteCancelled);
    finish_withError(value, reported);
}

void JVTaskRemoteOperationProxy::cancelRemoteOperationOnRemoteThread(const std::shared_ptr<NSThread>& thread)
{
    performBlock(thread, [remote = m_remoteOperation] {
        if (remote)
            remote->cancel();
    });
    // Must stay last: didCancel() passes m_remoteThread itself by reference, so an earlier reset
    // would empty `thread` before performBlock() used it.
    m_remoteThread.reset();
}

void JVTaskRemoteOperationProxy::didCancel()
{
    if (m_remoteThread)
        cancelRemoteOperationOnRemoteThread(m_remoteThread);
    else
        m_needCancel = true;
}
