#pragma once
// JVTaskConcurrentRunner: hands out remote proxies for its own queue, which runs
// real operations side by side, each on its own thread.
//
//   auto proxy = JVTaskConcurrentRunner::wrapTaskOperation(op);
//   proxy->setFinishCallback(...);
//   proxy->start();
//
// Thread-safety: sharedInstance() is made once, safely from any thread.

#include <memory>

#include "foundation/tasks/JVTaskRemoteOperationProxy.h"

class JVTaskConcurrentRunner {
public:
    JVTaskConcurrentRunner();

    static std::shared_ptr<JVTaskConcurrentRunner> sharedInstance();
    static std::shared_ptr<JVTaskRemoteOperationProxy> wrapTaskOperation(std::shared_ptr<NSOperation> operation);

    std::shared_ptr<JVTaskRemoteOperationProxy> wrapOperation(std::shared_ptr<NSOperation> operation);
    const std::shared_ptr<NSOperationQueue>& queue() const { return m_queue; }

private:
    std::shared_ptr<NSOperationQueue> m_queue;
};
