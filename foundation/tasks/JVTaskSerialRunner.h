#pragma once
// JVTaskSerialRunner: hands out remote proxies for its own queue, which runs
// one real operation at a time.
//
//   auto proxy = JVTaskSerialRunner::wrapTaskOperation(op);
//   proxy->setFinishCallback(...);
//   proxy->start();
//
// Thread-safety: sharedInstance() is made once, safely from any thread.

#include <memory>

#include "foundation/tasks/JVTaskRemoteOperationProxy.h"

class JVTaskSerialRunner {
public:
    JVTaskSerialRunner();

    static std::shared_ptr<JVTaskSerialRunner> sharedInstance();
    static std::shared_ptr<JVTaskRemoteOperationProxy> wrapTaskOperation(std::shared_ptr<NSOperation> operation);

    std::shared_ptr<JVTaskRemoteOperationProxy> wrapOperation(std::shared_ptr<NSOperation> operation);
    const std::shared_ptr<NSOperationQueue>& queue() const { return m_queue; }

private:
    std::shared_ptr<NSOperationQueue> m_queue;
};
