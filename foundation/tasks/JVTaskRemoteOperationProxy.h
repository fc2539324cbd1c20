#pragma once
// JVTaskRemoteOperationProxy: runs an operation on a background operation
// queue on behalf of a caller on another thread, and reports back there.
//
// The caller sets the proxy's finish callback and starts the proxy on a
// thread that keeps running its run loop until the callback has come (the
// main thread, usually); the callback then runs on that thread. Start,
// cancel and result travel between the two threads as performs on each
// thread's run loop.
//
//   auto proxy = JVTaskSerialRunner::wrapTaskOperation(fetchOperation);
//   proxy->setFinishCallback([](const Value& result, const std::optional<NSError>& error) { ... });
//   proxy->start();                       // on the main thread
//
// Errors of "task.operation.error": 1 cancelled before start, 2 cancelled
// while the real operation ended without an error, 3 the queue was gone at
// start. The real operation's own errors arrive unchanged. The real
// operation must end on the queue thread that started it or report its end
// through its callback; a proxy whose starting thread ends first never
// finishes.
//
// Thread-safety: start, cancel and the reports belong to the starting
// thread.

#include <memory>
#include <optional>

#include "foundation/tasks/JVTaskOperation.h"
#include "foundation/tasks/NSOperationQueue.h"
#include "foundation/tasks/RemoteOperationInRemoteOperationProxy.h"

class JVTaskRemoteOperationProxy : public JVTaskOperation {
    JV_CLASS(JVTaskRemoteOperationProxy, JVTaskOperation)
    struct Private { };

public:
    // Holds the queue weakly and the operation strongly.
    static std::shared_ptr<JVTaskRemoteOperationProxy> proxy(std::shared_ptr<NSOperation> operation,
        const std::shared_ptr<NSOperationQueue>& queue);
    JVTaskRemoteOperationProxy(Private, std::shared_ptr<NSOperation> operation, std::weak_ptr<NSOperationQueue> queue);

    std::shared_ptr<NSOperationQueue> remoteQueue() const { return m_remoteQueue.lock(); }
    const std::shared_ptr<NSOperation>& originRemoteOperation() const { return m_originRemoteOperation; }
    const std::shared_ptr<NSThread>& localThread() const { return m_localThread; }
    const std::shared_ptr<RemoteOperationInRemoteOperationProxy>& remoteOperation() const { return m_remoteOperation; }
    const std::shared_ptr<NSThread>& remoteThread() const { return m_remoteThread; }
    bool needCancel() const { return m_needCancel; }

    // Reports performed on the local thread.
    void reportRemoteOperationStartedOnThread(const std::shared_ptr<NSThread>& thread);
    // The null marker as result reads as no result.
    void reportRemoteOpertaionFinishedWithError(const Value& result, const std::optional<NSError>& error);
    void cancelRemoteOperationOnRemoteThread(const std::shared_ptr<NSThread>& thread);

protected:
    void didStart() override;
    void didCancel() override;
    std::shared_ptr<RemoteOperationInRemoteOperationProxy> wrapOperation(std::shared_ptr<NSOperation> operation);
    void installFinishCallbackOnRemoteOperation();

private:
    std::weak_ptr<NSOperationQueue> m_remoteQueue;
    std::shared_ptr<NSOperation> m_originRemoteOperation;
    std::shared_ptr<NSThread> m_localThread;
    std::shared_ptr<RemoteOperationInRemoteOperationProxy> m_remoteOperation;
    std::shared_ptr<NSThread> m_remoteThread;
    bool m_needCancel { false };
};
