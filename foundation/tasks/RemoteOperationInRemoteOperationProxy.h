#pragma once
// RemoteOperationInRemoteOperationProxy: the wrapper a JVTaskRemoteOperationProxy
// puts into the target queue. On the queue's thread it runs its
// additionalBlock, then starts the real operation, and keeps that thread's
// run loop turning (with the shared port as its source) until the real
// operation has ended; then it finishes with that operation's result and
// error. While it runs, the thread has the real operation's quality of
// service.
//
// Thread-safety: runs on one queue thread; the real operation's end may be
// reported from any thread.

#include <memory>
#include <mutex>
#include <optional>

#include "foundation/tasks/JVTaskOperationWrapper.h"
#include "foundation/tasks/JVTaskRunLoop.h"

class RemoteOperationInRemoteOperationProxy : public JVTaskOperationWrapper {
    JV_CLASS(RemoteOperationInRemoteOperationProxy, JVTaskOperationWrapper)
    struct Private { };

public:
    static std::shared_ptr<RemoteOperationInRemoteOperationProxy> initWithOperation(std::shared_ptr<NSOperation> operation);
    RemoteOperationInRemoteOperationProxy(Private, std::shared_ptr<NSOperation> operation);

    // Runs on the queue thread just before the real operation starts.
    void setAdditionalBlock(Task block);

    bool innerOperationExecuting() const;
    Value innerOperationResult() const;
    std::optional<NSError> innerOperationError() const;

    // The real operation's end: keeps its result and error and stops the
    // waiting run loop. Before the wrapper has started, an ordinary finish.
    void finish_withError(const Value& result, const std::optional<NSError>& error) override;

protected:
    void willStart() override;
    void didStart() override;
    void threadPriorityProtect(const std::function<void()>& block);

private:
    mutable std::mutex m_lock;
    Task m_additionalBlock;
    bool m_innerOperationExecuting { false };
    Value m_innerOperationResult;
    std::optional<NSError> m_innerOperationError;
    std::shared_ptr<JVTaskRunLoop> m_spinningLoop;
};
